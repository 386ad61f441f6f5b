// The detail rows' grid of a master/detail form (see detail_grid.h).
#include "formkit/window/detail_grid.h"

#include "formkit/window/detail_record_dialog.h"
#include "datamodel/message_routines.h"
#include "datamodel/string_resources.h"
#include "engine/access/table.h"
#include "formkit/description/form_description.h"
#include "formkit/description/form_hooks.h"
#include "platform/base/exception.h"
#include "platform/base/format.h"
#include "platform/dataset/data_link.h"
#include "platform/dataset/field.h"
#include "platform/dataset/field_factory.h"
#include "platform/dataset/field_type.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"
#include "platform/widgets/data_set_table_model.h"
#include "platform/widgets/form_widget_routines.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_text.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace formkit {
namespace {

// Hands the key presses the grid itself gets (no cell editor open) to
// `pressed`, which answers whether it took the key.
class DetailGridKeys final : public QObject {
public:
    // The grid becomes the parent of this object, so the filter is deleted with it and the caller
    // need not keep the pointer.
    DetailGridKeys(QWidget& grid, std::function<bool(int key)> pressed)
        : QObject(&grid), pressed_(std::move(pressed)) {
        grid.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // A key its cell editor passed on to it is the editor's.
        if (event->type() == QEvent::KeyPress && watched == QApplication::focusWidget()) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // The keypad bit is masked out so that Enter on the keypad counts as a plain key; a
            // key with Shift, Ctrl or Alt goes on to the grid. Answering true ends the event here,
            // so the grid does not act on a key that was taken.
            if ((key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && pressed_(key->key())) return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(int key)> pressed_;
};

// A copy of a row's columns, read after the data set moved on.
class DetailRowCopy final : public RecordView {
public:
    // Names are stored in capitals and looked up in capitals, so their case does not matter. A
    // null field keeps its entry with an empty text, false and 0. Flag and Amount are filled for
    // Boolean and currency fields only: an integer field holding 5 gives the text "5" but the
    // amount 0.
    explicit DetailRowCopy(const platform::TDataSet& row) {
        for (int at = 0; at < row.FieldCount(); ++at) {
            const platform::TField& field = row.Fields()[at];
            Column& column = columns_[platform::AnsiUpperCase(field.FieldName())];
            if (field.IsNull()) continue;
            column.Text = field.AsString();
            if (field.DataType() == platform::ftBoolean) column.Flag = field.AsBoolean();
            if (field.DataType() == platform::ftCurrency) column.Amount = field.AsCurrency();
        }
    }
    std::string Text(std::string_view field) const override { return Find(field).Text; }
    bool Flag(std::string_view field) const override { return Find(field).Flag; }
    int64_t Amount(std::string_view field) const override { return Find(field).Amount; }

private:
    struct Column {
        std::string Text;
        bool Flag = false;
        int64_t Amount = 0;
    };
    const Column& Find(std::string_view field) const {
        // Find answers a reference, so an unknown column needs an object that outlives the call.
        // It reads just like a null field.
        static const Column none;
        const auto found = columns_.find(platform::AnsiUpperCase(field));
        return found != columns_.end() ? found->second : none;
    }
    std::map<std::string, Column> columns_;
};

// The table's own columns and the grid's computed ones, made before the
// table first opens (a table with fields of its own opens only those), and
// the calculation that fills the computed ones row by row. Nothing for a
// grid without computed columns.
void AddComputedColumns(zod::TZODTable& table, const DetailBlock& detail, const std::function<bool()>& truncating) {
    const auto computed = [](const DetailColumn& column) { return column.calculate != nullptr; };
    // The field count also guards against a second run: OpenTable comes through here at each
    // opening, and once the fields are added the later calls leave them as they are.
    if (table.FieldCount() != 0 || std::none_of(detail.columns.begin(), detail.columns.end(), computed)) return;
    // Reads the column definitions while the table is still closed; the loop below makes one field
    // from each.
    table.InitFieldDefs();
    std::vector<std::unique_ptr<platform::TField>> fields;
    for (const auto& def : table.FieldDefs()) {
        std::unique_ptr<platform::TField> field = platform::CreateFieldForType(def->DataType, def->Size);
        field->SetFieldName(def->Name);
        field->SetRequired(def->Required);
        field->SetFieldKind(def->InternalCalcField ? platform::fkInternalCalc : platform::fkData);
        fields.push_back(std::move(field));
    }
    for (const DetailColumn& column : detail.columns) {
        if (!computed(column)) continue;
        std::unique_ptr<platform::TField> field = platform::CreateFieldForType(platform::ftString, column.size);
        field->SetFieldName(std::string(column.field));
        field->SetFieldKind(platform::fkCalculated);
        fields.push_back(std::move(field));
    }
    // The fields are added only after all of them were made. If making one raises, the table still
    // has no fields, and the next opening starts from the beginning.
    for (std::unique_ptr<platform::TField>& field : fields) table.AddField(std::move(field));
    // The calculation holds references to `detail` and `truncating`, so both must live as long as
    // the table can calculate rows. `truncating` is asked for each row, so a change of its answer
    // shows when the rows are next calculated, without adding fields again.
    table.OnCalcFields = [&detail, &truncating](platform::TDataSet& row) {
        const DataSetRecordView view(row);
        const bool truncate = truncating && truncating();
        for (const DetailColumn& column : detail.columns) {
            if (column.calculate == nullptr) continue;
            // A column without a truncating variant uses its plain calculation even while
            // truncation is on.
            const auto calculate =
                truncate && column.calculateTruncated != nullptr ? column.calculateTruncated : column.calculate;
            row.FieldByName(column.field).SetAsString(calculate(view));
        }
    };
}

} // namespace

TDetailGrid::TDetailGrid(const DetailBlock& detail, zod::TZODTable& returns, platform::TDataSource& source,
                         std::string tableName, platform::ui::Dialogs& dialogs, bool confirmDeletes,
                         QWidget& parent, int top, int width)
    : detail_(detail), returns_(returns), dialogs_(dialogs), confirmDeletes_(confirmDeletes),
      table_(std::make_unique<zod::TZODTable>()) {
    // The table is only set up here and not opened. Follow opens it once the returns are active,
    // so until then there is no model, and the buttons start disabled.
    table_->SetDatabaseName(returns.GetDatabaseName());
    table_->SetTableName(std::move(tableName));
    table_->SetIndexName(detail.index);
    table_->SetMasterSource(&source);
    table_->SetMasterFields(std::string(detail.masterKey));
    // The two insert events work as a pair. Before the insert the table can still be walked to
    // find the latest row; after it the new row exists and can be filled from that copy, which is
    // kept in latest_ in between.
    table_->BeforeInsert = [this](platform::TDataSet&) { RememberLatestRow(); };
    table_->AfterInsert = [this](platform::TDataSet&) { StartNewRow(); };
    table_->BeforePost = [this](platform::TDataSet& row) {
        // The hook goes first because it may fill or change fields; the two checks after it then
        // judge the values that are about to be stored.
        if (detail_.hooks != nullptr) detail_.hooks->BeforePost(row);
        CheckRequiredTexts();
        CheckHooks();
    };

    panel_ = new QWidget(&parent);
    panel_->setObjectName(QStringLiteral("DetailPanel"));
    panel_->setGeometry(0, top, width, kGridHeight);
    auto* layout = new QHBoxLayout(panel_);
    layout->setContentsMargins(4, 2, 4, 2);
    grid_ = new QTableView(panel_);
    grid_->setObjectName(QStringLiteral("DetailGrid"));
    platform::ui::SetUpRecordGrid(*grid_);
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    grid_->horizontalHeader()->setStretchLastSection(true);
    new DetailGridKeys(*grid_, [this](int key) { return GridKeyPressed(key); });
    // Escape in the cell editor of a new row nothing was typed into drops
    // the row.
    QObject::connect(grid_->itemDelegate(), &QAbstractItemDelegate::closeEditor, panel_,
                     platform::ui::GuardedHandler(dialogs_, [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                         // RevertModelCache is the hint Qt gives when an editor is left with
                         // Escape. Other ways of closing an editor keep the row, even if it is
                         // still untouched.
                         if (hint == QAbstractItemDelegate::RevertModelCache) DropUntypedRow();
                     }));
    layout->addWidget(grid_, 1);
    auto* buttons = new QVBoxLayout();
    if (HasDialog()) {
        // The rows are typed in the record dialog; the grid only shows them.
        grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        count_ = new QLabel(panel_);
        count_->setObjectName(QStringLiteral("lbDetailCount"));
        count_->setAlignment(Qt::AlignCenter);
        manage_ = new QPushButton(QStringLiteral("&Manage"), panel_);
        manage_->setObjectName(QStringLiteral("bDetailManage"));
        buttons->addWidget(count_);
        buttons->addWidget(manage_);
        QObject::connect(manage_, &QPushButton::clicked, panel_,
                         platform::ui::GuardedHandler(dialogs_, [this](bool) { Manage(); }));
        QObject::connect(grid_, &QAbstractItemView::doubleClicked, panel_,
                         platform::ui::GuardedHandler(dialogs_, [this](const QModelIndex&) { Manage(); }));
    }
    insert_ = new QPushButton(QStringLiteral("&Insert"), panel_);
    insert_->setObjectName(QStringLiteral("bDetailInsert"));
    delete_ = new QPushButton(QStringLiteral("De&lete"), panel_);
    delete_->setObjectName(QStringLiteral("bDetailDelete"));
    // Both buttons exist in either case, so UpdateButtons can use them without a test. With a
    // record dialog they stay out of the layout and hidden. count_ and manage_ are made only for
    // the dialog and are null otherwise.
    if (HasDialog()) {
        insert_->hide();
        delete_->hide();
    } else {
        buttons->addWidget(insert_);
        buttons->addWidget(delete_);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);
    QObject::connect(insert_, &QPushButton::clicked, panel_,
                     platform::ui::GuardedHandler(dialogs_, [this](bool) { InsertRow(); }));
    QObject::connect(delete_, &QPushButton::clicked, panel_,
                     platform::ui::GuardedHandler(dialogs_, [this](bool) { DeleteRow(); }));
    UpdateButtons();
}

TDetailGrid::~TDetailGrid() {
    // The model refers to the table and the grid to the model, so they are taken apart from the
    // outside in: the grid lets go, the model is destroyed, and the table is closed last.
    if (grid_ != nullptr) grid_->setModel(nullptr);
    model_.reset();
    try {
        // A row being typed is dropped before the link to the return is cut, so neither that step
        // nor the closing meets a table in insert or edit state.
        if (table_->State() == platform::dsEdit || table_->State() == platform::dsInsert) table_->Cancel();
        table_->SetMasterSource(nullptr);
        table_->Close();
    } catch (...) {
        // The window goes; a row not posted is dropped with it.
    }
}

// An empty text stands for three cases: the returns are closed, they lack the key column, or the
// key is still null. InsertRow and CanManage refuse to work on it, so no detail row is started
// without a return to belong to.
std::string TDetailGrid::MasterKey() const {
    if (!returns_.Active()) return {};
    const platform::TField* key = returns_.FindField(detail_.masterKey);
    return key != nullptr && !key->IsNull() ? key->AsString() : std::string();
}

bool TDetailGrid::Writable() const { return table_->Active() && !table_->GetReadOnly(); }

void TDetailGrid::OpenTable() {
    // The order matters. Read-only is set while the table is closed, which is why Follow closes it
    // when the returns' setting differs. The computed fields must be there before the opening, and
    // the model comes after it because MakeModel asks the fields for their types. The model is
    // made once and kept through later closings.
    table_->SetReadOnly(returns_.GetReadOnly());
    AddComputedColumns(*table_, detail_, TruncatingTINs);
    table_->Open();
    if (!model_) MakeModel();
    model_->SetEditingAllowed(!table_->GetReadOnly());
}

void TDetailGrid::MakeModel() {
    std::vector<platform::ui::TDataSetColumn> columns;
    for (const DetailColumn& column : detail_.columns) {
        const platform::TField* field = table_->FindField(column.field);
        // A Boolean column shows as a check box. A column the table does not have is still shown,
        // as an ordinary text column.
        const bool tick = field != nullptr && field->DataType() == platform::ftBoolean;
        columns.push_back({std::string(column.field), column.width, std::string(column.title), tick});
    }
    model_ = std::make_unique<platform::ui::TDataSetTableModel>(*table_, std::move(columns), dialogs_);
    model_->SetPostMode(platform::ui::TDataSetTableModel::TPostMode::OnRowChange);
    // setModel gives the grid a new selection model, so the connection to currentRowChanged
    // further down can only be made after this.
    grid_->setModel(model_.get());
    const int charWidth = grid_->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    for (int i = 0; i < static_cast<int>(detail_.columns.size()); ++i)
        grid_->setColumnWidth(i, detail_.columns[static_cast<std::size_t>(i)].width * charWidth + 12);
    // Leaving a row posts what was typed into it.
    QObject::connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, panel_,
                     platform::ui::GuardedHandler(dialogs_, [this](const QModelIndex& current, const QModelIndex&) {
                         // Moving to the row the table already stands on is not leaving it.
                         // InsertRow selects the new row this way right after Append, and posting
                         // there would end the insert before anything was typed.
                         if (!current.isValid() || current.row() != model_->CurrentRow()) PostPending();
                     }));
}

void TDetailGrid::Follow() {
    if (!returns_.Active()) {
        if (table_->Active()) {
            // With the returns closed a pending row has no return any more, so it is cancelled and
            // not posted.
            if (table_->State() != platform::dsBrowse) table_->Cancel();
            table_->Close();
        }
        // Forgetting the key makes sure the rows are read again when a return is shown later, even
        // if it is the same one.
        shownKey_.clear();
        if (model_) model_->Refresh();
        UpdateButtons();
        return;
    }
    // Closing here makes `opened` true below, so the table comes back with the new read-only
    // setting and the grid is refilled.
    if (table_->Active() && table_->GetReadOnly() != returns_.GetReadOnly()) table_->Close();
    const bool opened = !table_->Active();
    if (opened) OpenTable();
    const std::string key = MasterKey();
    // The rows follow the return's key, which a new return gets only after
    // its insert began: rows shown that the table no longer holds are read
    // again (a row being typed is kept).
    const bool stale = table_->State() == platform::dsBrowse && model_->rowCount() != table_->RecordCount();
    // Refilling is skipped when nothing changed. A new return first has an empty key; when it gets
    // key 57, the key differs from shownKey_ and the rows are read. With the same key, three rows
    // shown against two in the table also lead to a refill.
    if (opened || key != shownKey_ || stale) {
        shownKey_ = key;
        model_->Refresh();
    }
    UpdateButtons();
}

void TDetailGrid::Reload() {
    // Follow opens the table and fills the grid, so nothing is left to refresh. Otherwise the rows
    // are read again even under an unchanged key, which Follow would not do.
    if (!table_->Active()) return Follow();
    table_->Refresh();
    shownKey_ = MasterKey();
    model_->Refresh();
    UpdateButtons();
}

void TDetailGrid::SetIndexName(const std::string& index) {
    // A row being typed is stored or dropped before the order of the rows changes. If posting
    // raises, the index stays as it was.
    PostPending();
    table_->SetIndexName(index);
    if (model_) model_->Refresh();
    UpdateButtons();
}

void TDetailGrid::UpdateButtons() {
    const bool writable = Writable();
    // Rows can only be inserted under a stored return: while the return itself is being typed or
    // edited, Insert stays disabled. Delete asks only for a writable table with at least one row.
    const bool browsing = returns_.Active() && returns_.State() == platform::dsBrowse && !returns_.IsEmpty();
    insert_->setEnabled(writable && browsing && !HasDialog());
    delete_->setEnabled(writable && model_ && model_->rowCount() > 0 && !HasDialog());
    if (model_) model_->SetEditingAllowed(writable && !HasDialog());
    if (manage_ != nullptr) manage_->setEnabled(CanManage());
    // While a row is being typed the old number stays: "3" is still shown during the fourth row
    // and becomes "4" after it is posted.
    if (count_ != nullptr)
        count_->setText(table_->Active() && table_->State() == platform::dsBrowse
                            ? QString::number(table_->RecordCount())
                            : count_->text());
}

void TDetailGrid::InsertRow() {
    if (!Writable() || returns_.State() != platform::dsBrowse || MasterKey().empty()) return;
    // An unfinished row is settled first, so there is at most one pending row. If its post raises,
    // no new row is begun and the user stays with the old one.
    PostPending();
    // The new record takes the return's key in its link as a default
    // (the table follows the window's data source), so that a row nothing
    // is typed into counts as untouched; its start values come with the
    // insert (StartNewRow).
    table_->Append();
    const int row = model_->ShowNewRecord();
    UpdateButtons();
    // A negative row means the grid could not show the new record, so there is no cell to edit.
    if (row < 0) return;
    const QModelIndex first = model_->index(row, 0);
    grid_->setCurrentIndex(first);
    grid_->setFocus();
    // Opens the editor of the first column at once, so the user can type without a click.
    grid_->edit(first);
}

void TDetailGrid::DeleteRow() {
    if (!Writable() || !model_ || model_->rowCount() == 0) return;
    const QModelIndex current = grid_->currentIndex();
    // With no current cell the first row is meant.
    const int row = current.isValid() ? current.row() : 0;
    // The new row is not stored: deleting it drops it.
    if (table_->State() == platform::dsInsert && row == model_->CurrentRow()) return CancelPending();
    if (!datamodel::ConfirmDelete(dialogs_, "this " + std::string(detail_.rowNoun), confirmDeletes_)) return;
    // Pending changes are cancelled only after the user agreed, so answering no keeps what was
    // typed. It has to happen before the table moves to the row to delete.
    if (table_->State() != platform::dsBrowse) CancelPending();
    // Delete works on the table's current record, which need not be the row selected in the grid.
    model_->PositionDataSet(row);
    table_->Delete();
    model_->Refresh();
    UpdateButtons();
}

void TDetailGrid::PostPending() {
    // An untouched new row is dropped before anything is posted. Otherwise the required-text check
    // would hold the user on an empty row that was only opened and left.
    if (DropUntypedRow()) return;
    if (!table_->Active()) return;
    if (table_->State() != platform::dsEdit && table_->State() != platform::dsInsert) return;
    // Posting runs the BeforePost handler with its hook and checks. When it raises, the refill
    // below is skipped.
    table_->Post();
    if (model_) model_->Refresh();
    UpdateButtons();
}

void TDetailGrid::CancelPending() {
    if (!table_->Active() || table_->State() == platform::dsBrowse) return;
    table_->Cancel();
    if (model_) model_->Refresh();
    UpdateButtons();
}

bool TDetailGrid::DropUntypedRow() {
    if (!table_->Active() || table_->State() != platform::dsInsert) return false;
    // A new row counts as untyped in three cases: the table saw no change, its columns are all
    // blank, or they still hold what the hook put in. If the hook sets a number to 4, the row is
    // neither unmodified nor blank, but it equals startTexts_ and is dropped. A stored row in edit
    // state never gets this far, even when it was emptied.
    if (table_->Modified() && !RowIsBlank() && !RowAsStarted()) return false;
    CancelPending();
    return true;
}

bool TDetailGrid::RowIsBlank() const {
    for (const DetailColumn& column : detail_.columns) {
        const platform::TField* field = table_->FindField(column.field);
        if (field == nullptr || field->IsNull()) continue;
        // An unticked box counts as blank, and so does a text of spaces. Only the grid's own
        // columns are looked at, so a key taken over from the return does not make the row count
        // as filled unless it is one of them.
        const bool blank = field->DataType() == platform::ftBoolean ? !field->AsBoolean()
                                                                     : platform::TrimStr(field->AsString()).empty();
        if (!blank) return false;
    }
    return true;
}

bool TDetailGrid::GridKeyPressed(int key) {
    // While no row is pending the keys are left to the grid, where Enter and Escape keep their
    // usual effect.
    if (!table_->Active() || table_->State() == platform::dsBrowse) return false;
    switch (key) {
    case Qt::Key_Escape:
        // This runs inside an event filter, and an exception must not travel through Qt's event
        // loop. The key counts as taken even when the action failed.
        platform::ui::RunGuarded(dialogs_, [this] { CancelPending(); });
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F8:
        platform::ui::RunGuarded(dialogs_, [this] { PostPending(); });
        return true;
    default:
        return false;
    }
}

void TDetailGrid::RememberLatestRow() {
    latest_.reset();
    if (detail_.hooks == nullptr) return;
    // Starting below 0 lets a row without a counter, read as 0, still be the latest when there is
    // no better one. Only a higher value replaces the choice: with counters 2, 5, 5 the second row
    // is copied and the third is not.
    int64_t highest = -1;
    for (table_->First(); !table_->Eof(); table_->Next()) {
        const platform::TField* counter = table_->FindField("Counter");
        const int64_t value = counter != nullptr && !counter->IsNull() ? counter->AsInteger() : 0;
        if (value > highest) {
            highest = value;
            // A copy is needed because the table moves on to the next row and then to the new
            // record. In an empty table latest_ stays null, and the hook gets a null pointer.
            latest_ = std::make_unique<DetailRowCopy>(*table_);
        }
    }
}

void TDetailGrid::StartNewRow() {
    startTexts_.clear();
    if (detail_.hooks == nullptr) return;
    // The hook sees the new row to fill, the return it belongs to and the copy of the latest row,
    // which is released right after.
    detail_.hooks->NewRow(*table_, DataSetRecordView(returns_), latest_.get());
    latest_.reset();
    // Taken after the hook has filled the row, so that DropUntypedRow can tell start values from
    // typed ones. Without hooks the list stays empty.
    startTexts_ = ColumnTexts();
}

bool TDetailGrid::CanManage() const {
    // The test of dialog_ keeps a second dialog from opening over the first and disables the
    // button while one shows.
    return HasDialog() && dialog_ == nullptr && table_->Active() && returns_.Active() &&
           returns_.State() == platform::dsBrowse && !returns_.IsEmpty() && !MasterKey().empty();
}

void TDetailGrid::Manage() {
    if (!CanManage()) return;
    // The dialog starts with no row pending from the grid; if this post raises, it does not open.
    PostPending();
    TDetailRecordDialog dialog(detail_, *this, dialogs_, panel_->window());
    dialog_ = &dialog;
    UpdateButtons();
    // The rows' state told while the dialog shows.
    platform::TDataSource rowsState;
    if (DialogRowsState) {
        rowsState.SetDataSet(table_.get());
        rowsState.OnStateChange = [this](platform::TDataSource&) { DialogRowsState(table_.get()); };
        // Tells the listener the state at the start; later changes reach it through rowsState.
        DialogRowsState(table_.get());
    }
    // Puts everything back when exec returns and also when it raises. It is declared after the
    // dialog and rowsState, so it is destroyed before them and can still use both.
    struct Closed {
        TDetailGrid& grid;
        platform::TDataSource& rowsState;
        ~Closed() {
            // First of all, so that the steps below find no dialog: UpdateButtons can enable
            // Manage again.
            grid.dialog_ = nullptr;
            // A destructor must not let an exception out, so an error in these steps is handled
            // here.
            platform::ui::RunGuarded(grid.dialogs_, [this] {
                // The cancel comes while the listener is still connected, so it can hear of the
                // change before it is told, with a null, that the dialog is gone.
                if (grid.table_->Active() && grid.table_->State() != platform::dsBrowse) grid.table_->Cancel();
                rowsState.OnStateChange = nullptr;
                rowsState.SetDataSet(nullptr);
                if (grid.DialogRowsState) grid.DialogRowsState(nullptr);
                grid.model_->Refresh();
                grid.UpdateButtons();
            });
        }
    } closed{*this, rowsState};
    dialog.exec();
}

std::vector<std::string> TDetailGrid::ColumnTexts() const {
    std::vector<std::string> texts;
    for (const DetailColumn& column : detail_.columns) {
        const platform::TField* field = table_->FindField(column.field);
        // Null and empty text read the same here, so clearing a field that started as null leaves
        // the row equal to its start.
        texts.push_back(field != nullptr && !field->IsNull() ? field->AsString() : std::string());
    }
    return texts;
}

// An empty list means that no start values were recorded, and then no row counts as started.
bool TDetailGrid::RowAsStarted() const { return !startTexts_.empty() && ColumnTexts() == startTexts_; }

void TDetailGrid::CheckHooks() {
    if (detail_.hooks == nullptr) return;
    const std::optional<DetailCheckFailure> failure = detail_.hooks->Check(DataSetRecordView(*table_));
    if (!failure) return;
    // The failing field is looked for where the user is typing: in the record dialog while it
    // shows, otherwise in the grid, by column name without regard to case. A field that is not a
    // column of the grid moves nothing.
    if (dialog_ != nullptr) {
        dialog_->FocusField(failure->FocusField);
    } else if (model_) {
        for (std::size_t at = 0; at < detail_.columns.size(); ++at) {
            if (!platform::AnsiSameText(detail_.columns[at].field, failure->FocusField)) continue;
            const QModelIndex current = grid_->currentIndex();
            const int row = current.isValid() ? current.row() : model_->CurrentRow();
            if (row >= 0) grid_->setCurrentIndex(model_->index(row, static_cast<int>(at)));
            grid_->setFocus();
        }
    }
    // The message comes after the focus was set, so the user finds the cursor on the field once it
    // is answered.
    datamodel::ErrorAbort(dialogs_, failure->Text);
}

void TDetailGrid::CheckRequiredTexts() {
    for (const RequiredText& required : detail_.required) {
        const platform::TField* field = table_->FindField(required.field);
        // A text of spaces fails like an empty one, and so does a required field the table does
        // not have.
        if (field != nullptr && !platform::TrimStr(field->AsString()).empty()) continue;
        datamodel::ErrorAbort(dialogs_, platform::Format(datamodel::LoadStr(datamodel::kStrFieldRequiresInput),
                                                         required.caption));
    }
}

} // namespace formkit
