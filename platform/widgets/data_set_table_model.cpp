// The table model over a data set: reading the rows, positioning the data
// set on a row, and writing edited cells back through the data set.
#include "platform/widgets/data_set_table_model.h"

#include "platform/base/exception.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/qt_text.h"

#include <exception>
#include <string_view>
#include <utility>

namespace platform::ui {
namespace {

// Keeps the data set's controls disabled for a scope.
class DataSetModelControlsOff {
public:
    // Controls go off in the constructor and on again in the destructor, so each return or
    // exception between them still re-enables them.
    explicit DataSetModelControlsOff(TDataSet& dataSet) : dataSet_(dataSet) { dataSet_.DisableControls(); }
    ~DataSetModelControlsOff() { dataSet_.EnableControls(); }
    // A copy would call EnableControls twice for a single DisableControls.
    DataSetModelControlsOff(const DataSetModelControlsOff&) = delete;
    DataSetModelControlsOff& operator=(const DataSetModelControlsOff&) = delete;

private:
    TDataSet& dataSet_;
};

} // namespace

// Call this from inside a catch block: the bare throw picks up the exception being handled, and
// with none in flight it would end the process.
void ShowDataSetError(Dialogs& dialogs) noexcept {
    try {
        throw;
    } catch (const EAbort&) {
        // The user has been told already.
    } catch (const std::exception& error) {
        // The function is noexcept, so a failure while showing the message has to be swallowed
        // here or it would terminate the program.
        try {
            dialogs.ShowMessageBox(MessageDialog(DialogType::Error, error.what(), DialogButtons::Ok));
        } catch (...) {
        }
    } catch (...) {
    }
}

// The data set and the dialogs are held by reference and must outlive the model. Rows are loaded
// at once, so an exception from Refresh leaves the constructor.
TDataSetTableModel::TDataSetTableModel(TDataSet& dataSet, std::vector<TDataSetColumn> columns, Dialogs& dialogs,
                                       QObject* parent, TRead read)
    : QAbstractTableModel(parent), dataSet_(dataSet), columns_(std::move(columns)), dialogs_(dialogs), read_(read) {
    Refresh();
}

// Answers the cached cells of a row, filling them on first use, or nullptr when they cannot be
// read now. The row must be in range. The pointer refers into rows_, so it must not be kept across
// a change of the rows.
const std::vector<TDataSetTableModel::Cell>* TDataSetTableModel::CellsOf(int row) const {
    Row& shown = rows_[static_cast<size_t>(row)];
    // With no columns an empty cell list is the complete result, not a sign of an unread row.
    if (!shown.Cells.empty() || columns_.empty()) return &shown.Cells;
    // A row not read yet (TRead::OnDemand): read it where the data set can
    // go and come back without posting anything.
    if (shown.Bookmark.empty() || !dataSet_.Active() || dataSet_.State() != dsBrowse) return nullptr;
    try {
        // Declared inside the try, so controls are enabled again before the handler runs.
        DataSetModelControlsOff controlsOff(dataSet_);
        const TBookmark current = dataSet_.GetBookmark();
        if (current != shown.Bookmark) dataSet_.GotoBookmark(shown.Bookmark);
        shown.Cells = ReadCells();
        // Goes back to where the data set stood, unless it never moved or had no position to
        // return to.
        if (!current.empty() && current != shown.Bookmark) dataSet_.GotoBookmark(current);
    } catch (...) {
        // A record gone behind the model's back shows blank until the
        // next Refresh.
        return nullptr;
    }
    return &shown.Cells;
}

// Reads the record the data set stands on now; the caller must have positioned it first.
std::vector<TDataSetTableModel::Cell> TDataSetTableModel::ReadCells() const {
    std::vector<Cell> cells;
    cells.reserve(columns_.size());
    for (const TDataSetColumn& column : columns_) {
        Cell cell;
        // An unknown field name leaves a blank, unchecked cell, which keeps cell positions in step
        // with columns_.
        if (const TField* field = dataSet_.FindField(column.FieldName); field != nullptr) {
            if (column.CheckBox)
                cell.Checked = field->AsBoolean();
            else
                cell.Text = ToQString(field->DisplayText());
        }
        cells.push_back(std::move(cell));
    }
    return cells;
}

// Rebuilds the rows by walking the data set from first to last; an inactive data set gives an
// empty table.
void TDataSetTableModel::Refresh() {
    beginResetModel();
    rows_.clear();
    if (dataSet_.Active()) {
        try {
            dataSet_.CheckBrowseMode();
            DataSetModelControlsOff controlsOff(dataSet_);
            const TBookmark current = dataSet_.GetBookmark();
            dataSet_.First();
            while (!dataSet_.Eof()) {
                // In on-demand mode the cell list stays empty, which CellsOf takes as not read
                // yet; the bookmark lets it find the record later.
                rows_.push_back({dataSet_.GetBookmark(),
                                 read_ == TRead::Everything ? ReadCells() : std::vector<Cell>()});
                dataSet_.Next();
            }
            // The former record may no longer exist, so its bookmark is tested before the jump.
            if (!current.empty() && dataSet_.BookmarkValid(current))
                dataSet_.GotoBookmark(current);
            else
                dataSet_.First();
        } catch (...) {
            // The reset must be closed before the exception leaves, or attached views would stay
            // in the middle of a reset.
            endResetModel();
            throw;
        }
    }
    endResetModel();
}

int TDataSetTableModel::ShowNewRecord() {
    if (!dataSet_.Active() || dataSet_.State() != dsInsert) return -1;
    // A second call during the same insert finds the row already shown and adds no other.
    if (const int shown = NewRow(); shown >= 0) return shown;
    const int row = static_cast<int>(rows_.size());
    // Views must hear of the insertion before rows_ grows. With three rows, row is 3 and the
    // announced range is 3 to 3.
    beginInsertRows(QModelIndex(), row, row);
    // The empty bookmark marks this as the new row, and it stays that way until Refresh reloads
    // the rows.
    rows_.push_back({TBookmark(), ReadCells()});
    endInsertRows();
    return row;
}

// Looking at the last row is enough, because ShowNewRecord appends the new row at the end.
int TDataSetTableModel::NewRow() const {
    if (!rows_.empty() && rows_.back().Bookmark.empty()) return static_cast<int>(rows_.size()) - 1;
    return -1;
}

void TDataSetTableModel::PositionDataSet(int row) {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return;
    const TBookmark& bookmark = rows_[static_cast<size_t>(row)].Bookmark;
    // The new row is the record being inserted, where the data set stands.
    if (bookmark.empty()) return;
    const TBookmark current = dataSet_.GetBookmark();
    // Skipping the jump lets several cells of one record be written in a single edit without
    // moving the data set in between.
    if (!current.empty() && current == bookmark) return;
    dataSet_.GotoBookmark(bookmark);
}

// Finds the row by comparing bookmarks one by one; -1 means the data set is inactive, has no
// current record, or stands on one that is not shown.
int TDataSetTableModel::CurrentRow() {
    if (!dataSet_.Active()) return -1;
    if (dataSet_.State() == dsInsert) return NewRow();
    const TBookmark current = dataSet_.GetBookmark();
    if (current.empty()) return -1;
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].Bookmark == current) return static_cast<int>(i);
    return -1;
}

// Stores the current record's values under the given row, so the data set must already stand on
// that row's record.
void TDataSetTableModel::RefreshRowFromDataSet(int row) {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return;
    rows_[static_cast<size_t>(row)].Cells = ReadCells();
    // The whole row is announced, since writing one field may change others.
    dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int TDataSetTableModel::rowCount(const QModelIndex& parent) const {
    // A table has no child items, so a valid parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TDataSetTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant TDataSetTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
    const TDataSetColumn& column = columns_[static_cast<size_t>(index.column())];
    const std::vector<Cell>* cells = CellsOf(index.row());
    // An unreadable row still shows an empty box in check-box columns and blanks elsewhere.
    if (cells == nullptr) return column.CheckBox && role == Qt::CheckStateRole ? QVariant(Qt::Unchecked) : QVariant();
    const Cell& cell = (*cells)[static_cast<size_t>(index.column())];
    if (column.CheckBox) {
        if (role == Qt::CheckStateRole) return cell.Checked ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    if (role == Qt::DisplayRole || role == Qt::EditRole) return cell.Text;
    return {};
}

QVariant TDataSetTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && section >= 0 && section < columnCount()) {
        if (role == Qt::DisplayRole) return ToQString(columns_[static_cast<size_t>(section)].Title);
        if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        return {};
    }
    // Row numbers count from 1: section 0 shows 1.
    if (orientation == Qt::Vertical && role == Qt::DisplayRole) return section + 1;
    return {};
}

Qt::ItemFlags TDataSetTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (editingAllowed_) {
        if (columns_[static_cast<size_t>(index.column())].CheckBox)
            result |= Qt::ItemIsUserCheckable;
        else
            result |= Qt::ItemIsEditable;
    }
    return result;
}

bool TDataSetTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!editingAllowed_ || !index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return false;
    const bool checkBox = columns_[static_cast<size_t>(index.column())].CheckBox;
    // A check-box column accepts nothing but a check state, and a text column nothing but edited
    // text.
    if ((checkBox && role != Qt::CheckStateRole) || (!checkBox && role != Qt::EditRole)) return false;
    try {
        return WriteField(index.row(), index.column(), value, role);
    } catch (...) {
        // The record keeps whatever the data set left; show it as stored.
        try {
            // A failed edit is cancelled, but an insert is left open with the values entered so
            // far.
            if (dataSet_.State() == dsEdit) dataSet_.Cancel();
            // ReadCells takes the current record, so refreshing while the data set stands
            // elsewhere would show another record's values in this row.
            if (CurrentRow() == index.row()) RefreshRowFromDataSet(index.row());
        } catch (...) {
        }
        // The inner handler has finished by now, so the rethrow there finds the original write
        // error again.
        ShowDataSetError(dialogs_);
        return false;
    }
}

bool TDataSetTableModel::WriteField(int row, int column, const QVariant& value, int role) {
    const TDataSetColumn& spec = columns_[static_cast<size_t>(column)];
    // A new row whose insert has ended (stored or dropped) takes no more.
    if (rows_[static_cast<size_t>(row)].Bookmark.empty() && dataSet_.State() != dsInsert) return false;
    // Positioning comes before Edit, so that the edit opens on this row's record.
    PositionDataSet(row);
    TField& field = dataSet_.FieldByName(spec.FieldName);
    if (dataSet_.State() != dsEdit && dataSet_.State() != dsInsert) dataSet_.Edit();
    // Qt::Checked is 2, so 2 stores true while 0 and the partial state 1 store false.
    if (role == Qt::CheckStateRole)
        field.SetAsBoolean(value.toInt() == Qt::Checked);
    else
        field.SetAsString(FromQString(value.toString()));
    if (postMode_ == TPostMode::Immediately) dataSet_.Post();
    // Reading back after the write shows the field's own display text rather than what was typed.
    RefreshRowFromDataSet(row);
    return true;
}

} // namespace platform::ui
