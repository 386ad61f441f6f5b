// The logged-users window: its grid over ActiveUsers with this run's row
// coloured, the one-second refresh, the legend, and the Session
// Verification.
#include "shell/logged_users_window.h"

#include "datamodel/data_module.h"
#include "datamodel/main_window_services.h"
#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "datamodel/text_routines.h"
#include "engine/access/query.h"
#include "engine/access/table.h"
#include "platform/base/exception.h"
#include "platform/base/format.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/form_widget_routines.h"
#include "platform/widgets/data_set_table_model.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_text.h"
#include "platform/widgets/window_placement.h"
#include "shell/hint_text.h"

#include <QColor>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <string>
#include <utility>

namespace shell {
namespace {

// The column of the session GUID in the grid.
constexpr int kLoggedUsersGuidColumn = 3;

// The colour of this run's row and of the legend.
QColor LoggedUsersAqua() { return QColor(0, 255, 255); }

} // namespace

// The grid's rows as the table model reads them, with the row of this
// run's session aqua with black text.
class TfmLoggedUsers::SessionColors : public QIdentityProxyModel {
public:
    SessionColors(const datamodel::ProgramValues& program, QObject* parent)
        : QIdentityProxyModel(parent), program_(program) {}

    QVariant data(const QModelIndex& index, int role) const override {
        if ((role == Qt::BackgroundRole || role == Qt::ForegroundRole) && index.isValid() && OwnRow(index.row()))
            return role == Qt::BackgroundRole ? QVariant(LoggedUsersAqua()) : QVariant(QColor(Qt::black));
        return QIdentityProxyModel::data(index, role);
    }

private:
    bool OwnRow(int row) const {
        const QVariant guid = QIdentityProxyModel::data(index(row, kLoggedUsersGuidColumn), Qt::DisplayRole);
        const std::string text = datamodel::TrimStr(platform::ui::FromQString(guid.toString()));
        return !text.empty() && text == datamodel::TrimStr(program_.SessionGuid);
    }

    const datamodel::ProgramValues& program_;
};

TfmLoggedUsers::TfmLoggedUsers(datamodel::TQLDM& dm, const platform::ui::Services& services,
                               LoggedUsersToolPanel toolPanel, QWidget* parent)
    : QDialog(parent), dm_(dm), services_(services), toolPanel_(std::move(toolPanel)) {
    setObjectName(QStringLiteral("fmLoggedUsers"));
    setWindowTitle(platform::ui::ToQString(kCaption));
    model_ = std::make_unique<platform::ui::TDataSetTableModel>(
        dm_.ActiveUsers(),
        std::vector<platform::ui::TDataSetColumn>{{"UserID", 24, "Logged User", false},
                                                  {"ClientID", 15, "Active Client", false},
                                                  {"LogonDate", 19, "Logon Date", false},
                                                  {"MyGuid", 45, "Session ID", false}},
        services_.dialogs);
    colors_ = std::make_unique<SessionColors>(dm_.Program(), nullptr);
    colors_->setSourceModel(model_.get());
    BuildControls();
    UpdateLegend();

    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("Timer1"));
    timer_->setInterval(kRefreshMs);
    connect(timer_, &QTimer::timeout, this,
            platform::ui::GuardedHandler(services_.dialogs, [this](auto&&...) { Timer1Timer(); }));
}

TfmLoggedUsers::~TfmLoggedUsers() {
    timer_->stop();
    grid_->setModel(nullptr);
    colors_->setSourceModel(nullptr);
    if (panelCollapsed_ && toolPanel_.Restore) {
        try {
            toolPanel_.Restore();
        } catch (...) {
            // The window goes in any case.
        }
    }
}

QAbstractItemModel& TfmLoggedUsers::GridModel() const noexcept { return *colors_; }

void TfmLoggedUsers::BuildControls() {
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("wwDBGrid1"));
    grid_->setModel(colors_.get());
    platform::ui::SetUpRecordGrid(*grid_);
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    grid_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grid_->horizontalHeader()->setStretchLastSection(true);
    // A column holds its width in characters (between an average letter
    // and a digit) or its title, whichever is wider.
    const QFontMetrics metrics = grid_->fontMetrics();
    const int charWidth = (metrics.averageCharWidth() + metrics.horizontalAdvance(QLatin1Char('0')) + 1) / 2;
    const QFontMetrics titleMetrics = grid_->horizontalHeader()->fontMetrics();
    int gridWidth = 0;
    for (int column = 0; column < static_cast<int>(model_->Columns().size()); ++column) {
        const platform::ui::TDataSetColumn& columnDef = model_->Columns()[static_cast<size_t>(column)];
        const int width = std::max(columnDef.Width * charWidth + 8,
                                   titleMetrics.horizontalAdvance(platform::ui::ToQString(columnDef.Title)) + 12);
        grid_->setColumnWidth(column, width);
        gridWidth += width;
    }

    // The legend sits centred in the bottom panel, between the buttons.
    legend_ = new QLabel(platform::ui::ToQString(kLegend), this);
    legend_->setObjectName(QStringLiteral("Legend"));
    legend_->setAlignment(Qt::AlignCenter);
    legend_->setAutoFillBackground(true);
    legend_->setFrameShape(QFrame::Panel);
    legend_->setFrameShadow(QFrame::Sunken);
    QPalette legendPalette = legend_->palette();
    legendPalette.setColor(QPalette::Window, LoggedUsersAqua());
    legendPalette.setColor(QPalette::WindowText, Qt::black);
    legend_->setPalette(legendPalette);

    verifyButton_ = new QPushButton(QStringLiteral("&Verify"), this);
    verifyButton_->setObjectName(QStringLiteral("bVerify"));
    SetHint(*verifyButton_, kVerifyHint);
    verifyButton_->setAutoDefault(false);
    closeButton_ = new QPushButton(QStringLiteral("&Close"), this);
    closeButton_->setObjectName(QStringLiteral("bClose"));
    closeButton_->setDefault(true);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(verifyButton_);
    bottom->addStretch(1);
    bottom->addWidget(legend_);
    bottom->addStretch(1);
    bottom->addWidget(closeButton_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(grid_, 1);
    layout->addLayout(bottom);
    resize(gridWidth + 16 + grid_->frameWidth() * 2 + 20, 300);
    platform::widgets::FitToScreen(*this);

    connect(verifyButton_, &QPushButton::clicked, this,
            platform::ui::GuardedHandler(services_.dialogs, [this](auto&&...) { bVerifyClick(); }));
    connect(closeButton_, &QPushButton::clicked, this, [this] { accept(); });
}

void TfmLoggedUsers::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!panelCollapsed_ && toolPanel_.Collapse) {
        toolPanel_.Collapse();
        panelCollapsed_ = true;
    }
    raise();
    activateWindow();
    // The rows of runs that are gone are not shown.
    zod::TZODTable& users = dm_.ActiveUsers();
    if (!users.GetExclusive() && users.Active() && dm_.ClearGoneSessions() > 0) Reload();
    timer_->start();
}

void TfmLoggedUsers::Timer1Timer() {
    zod::TZODTable& users = dm_.ActiveUsers();
    if (users.GetExclusive() || !users.Active()) return;
    dm_.ClearGoneSessions();
    users.Refresh();
    Reload();
}

void TfmLoggedUsers::Reload() {
    model_->Refresh();
    UpdateLegend();
}

void TfmLoggedUsers::UpdateLegend() { legend_->setVisible(model_->rowCount() > 1); }

void TfmLoggedUsers::bVerifyClick() {
    platform::ui::Dialogs& dialogs = services_.dialogs;
    dialogs.Beep(platform::ui::DialogBeep::Default);
    if (!datamodel::ConfirmProceed(dialogs, kVerifyQuestion)) return;

    zod::TZODTable& users = dm_.ActiveUsers();
    bool busy = false;
    // What runs in every case: no transaction left, the default cursor, the
    // table open and shared again.
    auto finish = [&] {
        dm_.Rollback();
        if (busy) dm_.MainWindow().SetBusyCursor(false);
        busy = false;
        users.Close();
        users.SetExclusive(false);
        users.Open();
    };
    try {
        users.Close();
        users.SetExclusive(true);
        dm_.MainWindow().SetBusyCursor(true);
        busy = true;
        try {
            users.Open();
        } catch (const platform::Exception&) {
            datamodel::ErrorAbort(dialogs, kExclusiveDenied);
        }
        dm_.StartTransaction();
        zod::TZODQuery& query = dm_.ZODWorkQuery();
        query.ClearSQL();
        query.AddSQL(platform::Format(kDeleteOthersFormat, "ACTIVEUSERS", "MYGUID",
                                      datamodel::DoubledQuotes(dm_.Program().SessionGuid)));
        query.ExecSQL();
        dm_.Commit();
    } catch (...) {
        // The first error is the one the user sees.
        try {
            finish();
        } catch (...) {
        }
        try {
            Reload();
        } catch (...) {
        }
        throw;
    }
    finish();
    Reload();
    datamodel::ShowMessageBox(dialogs, kCompleted, kVerifyCaption, 1, 1, 2);
}

} // namespace shell
