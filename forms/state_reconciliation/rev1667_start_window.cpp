// The REV-1667 client picker (see rev1667_start_window.h).
#include "forms/state_reconciliation/rev1667_start_window.h"

#include "datamodel/data_module.h"
#include "engine/access/query.h"
#include "formkit/window/wait_cursor.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_text.h"
#include "shell/hint_text.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>
#include <utility>

namespace formkit {
namespace {

// The label blinks this often while it says there is no client.
constexpr int kRev1667BlinkMs = 500;

// Closes the work query on every way out.
class Rev1667QueryCloser {
public:
    // Keeps a reference only, so the query must outlive the closer.
    explicit Rev1667QueryCloser(zod::TZODQuery& query) : query_(query) {}
    ~Rev1667QueryCloser() {
        // A destructor that lets an exception out ends the program, and this one may run while
        // another exception is already on its way up.
        try {
            query_.Close();
        } catch (const std::exception&) {
            // Closing a query that failed to open changes nothing.
        }
    }
    Rev1667QueryCloser(const Rev1667QueryCloser&) = delete;
    Rev1667QueryCloser& operator=(const Rev1667QueryCloser&) = delete;

private:
    zod::TZODQuery& query_;
};

} // namespace

// `services` has been moved from once the initializers are done, so the body must use services_.
TfmRev1667Start::TfmRev1667Start(Rev1667Services services, QWidget* parent)
    : QDialog(parent), services_(std::move(services)) {
    setObjectName(QStringLiteral("fmRev1667Start"));
    setWindowTitle(platform::ui::ToQString(kCaption));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* layout = new QVBoxLayout(this);
    label_ = new QLabel(platform::ui::ToQString(kPrompt), this);
    label_->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(label_);

    listView_ = new QTableWidget(0, 3, this);
    listView_->setObjectName(QStringLiteral("ListView"));
    listView_->setHorizontalHeaderLabels(
        {QStringLiteral("Client ID"), QStringLiteral("Client Name"), QStringLiteral("PA State ID")});
    listView_->horizontalHeaderItem(2)->setTextAlignment(Qt::AlignCenter);
    listView_->verticalHeader()->hide();
    listView_->setSelectionBehavior(QAbstractItemView::SelectRows);
    listView_->setSelectionMode(QAbstractItemView::SingleSelection);
    listView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    listView_->setShowGrid(true);
    listView_->setColumnWidth(0, 90);
    listView_->setColumnWidth(1, 260);
    listView_->horizontalHeader()->setStretchLastSection(true);
    listView_->setMinimumSize(520, 240);
    layout->addWidget(listView_);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    bSelect_ = new QPushButton(QStringLiteral("&Select"), this);
    bSelect_->setObjectName(QStringLiteral("bSelect"));
    // Stays disabled until ListViewClick finds a selected row.
    bSelect_->setEnabled(false);
    bCancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
    bCancel_->setObjectName(QStringLiteral("bCancel"));
    buttons->addWidget(bSelect_);
    buttons->addWidget(bCancel_);
    layout->addLayout(buttons);

    blink_ = new QTimer(this);
    blink_->setInterval(kRev1667BlinkMs);
    // The current colour is read back from the palette, so no separate flag is needed: a label
    // that is not red turns red, and a red one turns black at the next tick, half a second later.
    connect(blink_, &QTimer::timeout, this, [this] {
        QPalette palette = label_->palette();
        const bool red = palette.color(QPalette::WindowText) == QColor(Qt::red);
        palette.setColor(QPalette::WindowText, red ? QColor(Qt::black) : QColor(Qt::red));
        label_->setPalette(palette);
    });

    platform::ui::Dialogs& dialogs = services_.Desktop.dialogs;
    connect(listView_, &QTableWidget::itemSelectionChanged, this, [this] { ListViewClick(); });
    // Both ways of choosing run the same method. They go through GuardedHandler because they reach
    // the database, and Qt does not support exceptions leaving a slot.
    connect(listView_, &QTableWidget::cellDoubleClicked, this,
            platform::ui::GuardedHandler(dialogs, [this](int, int) { bSelectClick(); }));
    connect(bSelect_, &QPushButton::clicked, this,
            platform::ui::GuardedHandler(dialogs, [this](auto&&...) { bSelectClick(); }));
    connect(bCancel_, &QPushButton::clicked, this, [this] { reject(); });
}

TfmRev1667Start::~TfmRev1667Start() = default;

void TfmRev1667Start::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous event comes from the window system, for example when the window is restored.
    // Reloading then would lose the user's selection.
    if (event->spontaneous()) return;
    raise();
    activateWindow();
    platform::ui::RunGuarded(services_.Desktop.dialogs, [this] { LoadClientList(); });
}

void TfmRev1667Start::LoadClientList() {
    const WaitCursor hourglass;
    listView_->clearContents();
    listView_->setRowCount(0);
    // A reload may follow an empty list, so the blinking is stopped and the default palette put
    // back. Otherwise the prompt could stay red.
    blink_->stop();
    label_->setText(platform::ui::ToQString(kPrompt));
    label_->setPalette(QPalette());
    zod::TZODQuery& query = services_.DataModule.ZODWorkQuery();
    // The work query is shared and may still be open with another statement, so it is closed and
    // emptied before its SQL is set.
    query.Close();
    query.ClearSQL();
    query.SetSQL(kClientQuery);
    // Made before Open, so the query is closed if opening or reading a row throws. The items hold
    // their own copies of the text and do not need the query afterwards.
    const Rev1667QueryCloser closer(query);
    query.Open();
    for (query.First(); !query.Eof(); query.Next()) {
        const int row = listView_->rowCount();
        listView_->insertRow(row);
        listView_->setItem(row, 0,
                           new QTableWidgetItem(platform::ui::ToQString(query.FieldByName("CLIENTID").AsString())));
        listView_->setItem(row, 1,
                           new QTableWidgetItem(platform::ui::ToQString(query.FieldByName("NAME1").AsString())));
        auto* stateId = new QTableWidgetItem(platform::ui::ToQString(query.FieldByName("STATEID").AsString()));
        stateId->setTextAlignment(Qt::AlignCenter);
        listView_->setItem(row, 2, stateId);
    }
    if (listView_->rowCount() == 0) {
        label_->setText(platform::ui::ToQString(kNoClients));
        blink_->start();
    }
    // Called directly so that the button matches the new list even if filling it sent no selection
    // signal.
    ListViewClick();
}

bool TfmRev1667Start::Selected(std::string& id, std::string& stateId) const {
    const QList<QTableWidgetItem*> items = listView_->selectedItems();
    // The list selects whole rows, one at a time, so all selected items share a row and the first
    // one is enough to find it.
    if (items.isEmpty()) return false;
    const int row = items.front()->row();
    id = platform::ui::FromQString(listView_->item(row, 0)->text());
    stateId = platform::ui::FromQString(listView_->item(row, 2)->text());
    return true;
}

void TfmRev1667Start::ListViewClick() {
    std::string id;
    std::string stateId;
    // The two strings are needed just for the call; what counts here is whether a row is selected.
    bSelect_->setEnabled(Selected(id, stateId));
    bSelectMouseMove();
}

void TfmRev1667Start::bSelectMouseMove() {
    std::string id;
    std::string stateId;
    // Without a selection the previous hint is left as it was, on a disabled button.
    if (!bSelect_->isEnabled() || !Selected(id, stateId)) return;
    shell::SetHint(*bSelect_, "Select client " + id + "|");
}

void TfmRev1667Start::bSelectClick() {
    std::string id;
    std::string stateId;
    if (!Selected(id, stateId)) return;
    // Must come before the window is made: its SetClient looks up the client's PA1667 row and does
    // not add one.
    services_.DataModule.PostPA1667Totals(id, "", 0, 0, 0);
    {
        // The block destroys the window, which closes PA1667, before the list takes the focus
        // back. The result of exec is not needed, since the window posts its own changes.
        TfmRev1667 window(services_, this);
        window.SetClient(id);
        window.SetAccountId(stateId);
        window.exec();
    }
    listView_->setFocus(Qt::OtherFocusReason);
}

} // namespace formkit
