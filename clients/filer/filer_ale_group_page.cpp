// The ALE Group page of the filer edit window (see filer_ale_group_page.h):
// its grid, status line and "&Manage" button, and the run of the record
// dialog with the main window's message window around it.
#include "clients/filer/filer_ale_group_page.h"

#include "clients/ale_group_dialog.h"
#include "clients/filer/filer_ale_group_grid_model.h"
#include "clients/filer/filer_window.h"

#include "datamodel/data_module.h"
#include "engine/access/table.h"
#include "platform/dataset/data_link.h"
#include "platform/widgets/form_widget_routines.h"
#include "platform/widgets/data_set_table_model.h"
#include "platform/widgets/named_widget.h"
#include "platform/widgets/qt_text.h"
#include "shell/hint_text.h"

#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <string>

namespace clients {

namespace filer_ale_group_page {
namespace {

using platform::ui::ToQString;

// The status line's texts of the data set's states.
std::string_view AleStateText(platform::TDataSetState state) {
    switch (state) {
    case platform::dsInactive: return "Inactive";
    case platform::dsEdit: return "Edit";
    case platform::dsInsert: return "Insert";
    case platform::dsSetKey: return "SetKey";
    // Browse, and any state not listed above, shows as "Browse".
    default: return "Browse";
    }
}

// Shows `text` in the main window's message window for a scope and hides
// it afterwards, also when the scope ends with an error.
class AleMessageWindowScope {
public:
    // Only a reference to the function is kept, so it must outlive the scope; a temporary would be
    // gone when the destructor calls it. An empty function shows nothing.
    AleMessageWindowScope(const std::function<void(std::string_view)>& show, std::string_view text) : show_(show) {
        if (show_) show_(text);
    }
    ~AleMessageWindowScope() {
        // An exception that left the destructor while another error is on its way would end the
        // program.
        try {
            if (show_) show_("");
        } catch (...) {
        }
    }
    AleMessageWindowScope(const AleMessageWindowScope&) = delete;
    AleMessageWindowScope& operator=(const AleMessageWindowScope&) = delete;

private:
    const std::function<void(std::string_view)>& show_;
};

// Draws the filer's own row in its colours also while it is selected.
class AleGridDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // The model gives a background only for the filer's row. Without the selected flag the
        // style paints that colour instead of the highlight. The base call comes first because it
        // fills in the option changed here.
        if (index.data(Qt::BackgroundRole).isValid()) option->state &= ~QStyle::State_Selected;
    }
};

} // namespace
} // namespace filer_ale_group_page

// Follows the ALEGroup data source for the status line's state pane.
class FilerAleGroupPage::StateLink final : public platform::TDataLink {
public:
    explicit StateLink(FilerAleGroupPage& page) : page_(page) {}

protected:
    // Opening or closing the table and starting or ending an edit both lead to the same fresh
    // reading of the state.
    void ActiveChanged() override { page_.ShowDataSetState(); }
    void EditingChanged() override { page_.ShowDataSetState(); }

private:
    FilerAleGroupPage& page_;
};

using platform::ui::ToQString;

// The order matters: the grid needs the model, and the link is attached only once the label it
// writes to exists. The two calls at the end fill the status line for the first time.
FilerAleGroupPage::FilerAleGroupPage(TqlClient& window, QWidget& page) : window_(window), page_(page) {
    datamodel::TQLDM& dm = window_.Services().DataModule;
    model_ = std::make_unique<AleGroupGridModel>(dm.ALEGroup(), window_.Services().Dialogs);
    BuildControls();
    stateLink_ = std::make_unique<StateLink>(*this);
    stateLink_->SetDataSource(&dm.ALEGroupDS());
    ShowDataSetState();
    UpdateStatus();
}

FilerAleGroupPage::~FilerAleGroupPage() {
    // The link goes first, so that no change of the data set reaches the page while it is being
    // taken apart.
    stateLink_.reset();
    // The view goes with the page's widgets, after the model.
    if (grid_ != nullptr) grid_->setModel(nullptr);
}

void FilerAleGroupPage::BuildControls() {
    // The widgets belong to page_, which deletes them; the members of this class are plain
    // pointers that do not own them.
    grid_ = new QTableView(&page_);
    grid_->setObjectName(QStringLiteral("grdALEGroup"));
    // Must precede the connection to selectionModel() below, since setting a model gives the view
    // a new selection model.
    grid_->setModel(model_.get());
    platform::ui::SetUpRecordGrid(*grid_);
    // Wide enough for the filer's own row, which is drawn bold.
    QFont bold = grid_->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // The rounded mean of the average character and the digit zero: widths of 7 and 8 give (7 + 8
    // + 1) / 2 = 8 pixels.
    const int charWidth = (metrics.averageCharWidth() + metrics.horizontalAdvance(QLatin1Char('0')) + 1) / 2;
    for (int column = 0; column < model_->columnCount(); ++column) {
        // The TIN column is hidden but stays in the model, where IsFilerRow reads it.
        if (column >= AleGroupGridModel::kVisibleColumns) {
            grid_->setColumnHidden(column, true);
            continue;
        }
        const auto& def = model_->Columns()[static_cast<size_t>(column)];
        const int titleWidth = metrics.horizontalAdvance(ToQString(def.Title)) + 16;
        // With 8 pixels a character, the EIN column of 11 characters gets 11 * 8 + 8 = 96 pixels,
        // or more if its bold title needs it.
        grid_->setColumnWidth(column, std::max(def.Width * charWidth + 8, titleWidth));
    }
    grid_->horizontalHeader()->setStretchLastSection(true);
    // The view does not take ownership of a delegate, so the grid is made its parent and deletes
    // it.
    grid_->setItemDelegate(new filer_ale_group_page::AleGridDelegate(grid_));
    // The data set follows the row a person selects, as the record dialog
    // opens on it.
    QObject::connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, grid_,
                     [this](const QModelIndex& current) {
                         // The current row is invalid when the grid loses it, for example when the
                         // model is reset; the data set then stays where it is.
                         if (!current.isValid()) return;
                         // Errors are shown here because an exception must not pass through Qt's
                         // signal and event handling.
                         try {
                             model_->PositionDataSet(current.row());
                         } catch (...) {
                             platform::ui::ShowDataSetError(window_.Services().Dialogs);
                         }
                     });
    QObject::connect(grid_, &QTableView::doubleClicked, grid_, [this](const QModelIndex& index) {
        try {
            if (index.isValid()) model_->PositionDataSet(index.row());
        } catch (...) {
            platform::ui::ShowDataSetError(window_.Services().Dialogs);
            // The dialog stays closed when the data set could not be moved, as it would open on a
            // different member from the one clicked.
            return;
        }
        ManageMembers(true);
    });

    auto* status = new QFrame(&page_);
    status->setObjectName(QStringLiteral("sbALEGroup"));
    auto* statusRow = new QHBoxLayout(status);
    statusRow->setContentsMargins(0, 0, 0, 0);
    const auto makePane = [status, statusRow](const char* name, int minimumWidth) {
        auto* pane = platform::ui::Named(new QLabel(status), name);
        pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        pane->setMinimumWidth(minimumWidth);
        statusRow->addWidget(pane);
        return pane;
    };
    lbCount_ = makePane("pnCount", 12 * charWidth);
    shell::SetHint(*lbCount_, "Total ALE Group Members|");
    lbState_ = makePane("pnState", 10 * charWidth);
    statusRow->addStretch(1);

    bManage_ = new QPushButton(QStringLiteral("&Manage"), &page_);
    bManage_->setObjectName(QStringLiteral("bManage"));
    // An auto-default button in a dialog can be pressed by the Enter key, which would open the
    // record dialog by accident.
    bManage_->setAutoDefault(false);
    shell::SetHint(*bManage_, "Add, Change, Delete|Aggregated ALE Group Members");
    QObject::connect(bManage_, &QPushButton::clicked, bManage_, [this] { ManageMembers(false); });

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(status, 1);
    bottom->addWidget(bManage_);
    auto* frame = new QVBoxLayout(&page_);
    frame->addWidget(grid_, 1);
    frame->addLayout(bottom);
}

void FilerAleGroupPage::Entered() {
    const FilerWindowServices& services = window_.Services();
    try {
        datamodel::TQLDM& dm = services.DataModule;
        zod::TZODTable& client = dm.Client();
        std::string id;
        // Without a current filer the id stays empty, and the filter is set with that.
        if (client.Active() && !client.IsEmpty()) id = client.FieldByName("Id").AsString();
        if (dm.ALEGroup().Active()) dm.FilterALEGroupByClient(id);
        RefreshGrid();
    } catch (...) {
        platform::ui::ShowDataSetError(services.Dialogs);
    }
}

QWidget* FilerAleGroupPage::FocusTarget() { return bManage_; }

void FilerAleGroupPage::RefreshGrid() {
    zod::TZODTable& client = window_.Services().DataModule.Client();
    std::string tin;
    if (client.Active() && !client.IsEmpty()) tin = client.FieldByName("TIN").AsString();
    model_->Refresh();
    // Follows Refresh, so that the repaint it may ask for covers the new rows. An empty TIN
    // removes the mark.
    model_->SetFilerTIN(tin);
    const int current = model_->CurrentRow();
    // Selecting a row also fires currentRowChanged, which positions the data set on the record it
    // is already at. A negative row means there is none to select.
    if (current >= 0) grid_->selectRow(current);
    UpdateStatus();
}

void FilerAleGroupPage::ManageMembers(bool byDoubleClick) {
    const FilerWindowServices& services = window_.Services();
    datamodel::TQLDM& dm = services.DataModule;
    try {
        zod::TZODTable& group = dm.ALEGroup();
        if (!group.Active()) return;
        // A double click gives true for any group; the button gives true only when the group has
        // no members yet.
        const bool autoEdit = byDoubleClick || group.IsEmpty();
        {
            // The inner block ends before the grid is read again, so the message is hidden by
            // then. The dialog, declared later, is destroyed first.
            const filer_ale_group_page::AleMessageWindowScope message(services.ShowMessageWindow, kDialogMessage);
            TfmALEGroup dialog(dm, services.Dialogs, autoEdit, &window_);
            dialog.exec();
        }
        RefreshGrid();
    } catch (...) {
        platform::ui::ShowDataSetError(services.Dialogs);
    }
}

void FilerAleGroupPage::UpdateStatus() {
    // Counts the model's rows and not the data set's, so it must run after Refresh. The maximum is
    // only text here and is not enforced.
    lbCount_->setText(ToQString(std::to_string(model_->rowCount()) + " of " + std::string(kMaxMembersText)));
}

void FilerAleGroupPage::ShowDataSetState() {
    // The label is null until BuildControls has made it; a call before that does nothing.
    if (lbState_ == nullptr) return;
    lbState_->setText(ToQString(filer_ale_group_page::AleStateText(window_.Services().DataModule.ALEGroup().State())));
}

} // namespace clients
