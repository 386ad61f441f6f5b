// TDetailGrid: the detail rows of the current return of a master/detail
// form (form_detail.h), in a grid under the form's boxes. Its table is the
// block's detail table of the window's client, linked to the window's data
// source by the return's key, so that it shows the rows of the return the
// window stands on and follows every move. A person adds a row with Insert
// (it joins the current return, which must be stored and browsed): a new
// last row opens for typing, not yet stored. The row being typed is posted,
// after the block's required texts, when the grid moves to another row,
// on Enter or F8 in the grid, when the return moves to another and when
// the window closes; Escape in the grid drops it, and a new row nothing
// was typed into is dropped wherever it would be posted, so that an Insert
// abandoned stores nothing. Delete deletes the selected row (a new row is
// just dropped). A locked form (its return table
// read-only) opens the detail table read-only and leaves the grid and its
// buttons off.
//
// A block with record-dialog boxes (DetailBlock::dialogFields) shows its
// rows read-only with their count and a "&Manage" button instead: the
// button, or a double click on the grid, opens the record dialog
// (detail_record_dialog.h) while the return is stored and browsed.
//
// The window makes it after its boxes and calls Follow whenever its data
// source changes state or record; the grid's panel is a child of the
// window. The return table, the data source and the dialog service must
// outlive it. Qt's user-interface thread only.
#pragma once

#include "formkit/description/form_detail.h"
#include "platform/ui/dialogs.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QTableView;
class QWidget;

namespace platform {
class TDataSet;
class TDataSource;
} // namespace platform
namespace platform::ui {
class TDataSetTableModel;
} // namespace platform::ui
namespace zod {
class TZODTable;
} // namespace zod

namespace formkit {

class RecordView;
class TDetailRecordDialog;

class TDetailGrid {
public:
    static constexpr int kGridHeight = 132;

    // The grid of `detail` over the year database's table `tableName`,
    // linked to `source` (the window's data source over `returns`); its
    // panel, named "DetailPanel", is made in `parent` at `top`, `width`
    // pixels wide. The table opens with the first Follow.
    TDetailGrid(const DetailBlock& detail, zod::TZODTable& returns, platform::TDataSource& source,
                std::string tableName, platform::ui::Dialogs& dialogs, bool confirmDeletes, QWidget& parent,
                int top, int width);
    ~TDetailGrid();
    TDetailGrid(const TDetailGrid&) = delete;
    TDetailGrid& operator=(const TDetailGrid&) = delete;

    // The return table opened, closed, locked or moved: the detail table
    // opens (read-only with the returns) or closes with it, and the grid
    // shows the current return's rows.
    void Follow();
    // Reads the rows again (after a command wrote them through cursors of
    // its own).
    void Reload();
    // Shows the rows in the order of the detail index `index` (a row being
    // typed is posted first).
    void SetIndexName(const std::string& index);
    // The Insert button: a new row of the current return is shown, not
    // yet stored, and its first cell edited (a row being typed is posted
    // first). Nothing unless the return is stored and browsed.
    void InsertRow();
    // The Delete button: the selected row is deleted (after ConfirmDelete
    // when deletes are confirmed).
    void DeleteRow();
    // The "&Manage" button of a block with a record dialog: the dialog
    // shown modally over the current return's rows, the grid read again
    // afterwards. Nothing unless the return is stored and browsed.
    void Manage();
    // Whether Manage would show the record dialog now: a block with one,
    // the detail table open, the return stored and browsed, no dialog
    // already shown (the "&Manage" button is enabled).
    bool CanManage() const;
    // The record dialog while Manage shows it, else nullptr.
    TDetailRecordDialog* RecordDialog() const noexcept { return dialog_; }
    // Posts the row being typed into, if any; a new row nothing was typed
    // into is dropped instead. A refused post (a required text left empty)
    // shows its message, keeps the row being typed and raises the silent
    // platform::EAbort.
    void PostPending();
    // Drops the row being typed into, if any: a new row goes, an edited
    // one shows its stored values again.
    void CancelPending();

    zod::TZODTable& Table() const noexcept { return *table_; }

    // Told while the record dialog shows: the rows when it opens and
    // whenever their state changes, nullptr once it has closed (the
    // window's status box follows the rows meanwhile).
    std::function<void(const platform::TDataSet* rows)> DialogRowsState;
    // Whether the window truncates taxpayer ids now: the computed columns
    // then hold DetailColumn::calculateTruncated. Empty: never.
    std::function<bool()> TruncatingTINs;
    QTableView& Grid() const noexcept { return *grid_; }
    QWidget& Panel() const noexcept { return *panel_; }
    // Whether the detail table takes changes now.
    bool Writable() const;

private:
    void OpenTable();
    void MakeModel();
    void CheckRequiredTexts();
    // Drops a new row nothing was typed into (no change, or every column
    // left blank); answers whether it did.
    bool DropUntypedRow();
    bool RowIsBlank() const;
    // Whether the new row still holds the start values its hooks gave it.
    bool RowAsStarted() const;
    // The texts of the grid's columns in the current row.
    std::vector<std::string> ColumnTexts() const;
    // The block's hooks' checks of the row being posted (DetailHooks).
    void CheckHooks();
    // Before a row is inserted: keeps a copy of the return's most recently
    // added row (the highest Counter) for its start values.
    void RememberLatestRow();
    // A row inserted: its start values (DetailHooks::NewRow).
    void StartNewRow();
    // Whether the rows are edited in the record dialog, not in the grid.
    bool HasDialog() const noexcept { return !detail_.dialogFields.empty(); }
    // A key the grid got with no cell being edited: Escape drops the row
    // being typed, Enter and F8 post it. Answers whether it took the key.
    bool GridKeyPressed(int key);
    void UpdateButtons();
    std::string MasterKey() const;

    const DetailBlock& detail_;
    zod::TZODTable& returns_;
    platform::ui::Dialogs& dialogs_;
    bool confirmDeletes_;
    std::unique_ptr<zod::TZODTable> table_;
    std::unique_ptr<platform::ui::TDataSetTableModel> model_;
    QWidget* panel_ = nullptr;
    QTableView* grid_ = nullptr;
    QPushButton* insert_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* manage_ = nullptr;
    QLabel* count_ = nullptr;
    TDetailRecordDialog* dialog_ = nullptr;
    // The return's most recently added row when the row being inserted
    // was begun.
    std::unique_ptr<RecordView> latest_;
    // The key whose rows the grid shows.
    std::string shownKey_;
    // The column texts of the new row after its start values.
    std::vector<std::string> startTexts_;
};

} // namespace formkit
