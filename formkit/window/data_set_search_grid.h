// TDataSetSearchGrid: the grid over a table that the form window's search
// dialogs share (TLocateReturnDialog, TFetchDialog): the
// table model over the table (each row's values read when the grid first
// shows the row), the grid set up as a record grid (white, one
// row selected, titles centred, last column stretched, at most
// kGridHeight high), columns as wide as their characters and their title,
// the grid kept on the table's current row, and the typed search that
// moves the table to the nearest key on its current index. The grid is
// read-only unless AllowTicks: then its check-box columns (and only those)
// can be ticked, and each tick is posted to the table at once; no other
// column is ever written through the grid.
//
// The grid is a child of the dialog that makes it; the model belongs to
// this object, which must go before the table it shows (and before the
// dialog's children are deleted: a member of the dialog does). The table
// and the dialog service must outlive it.
//
// Qt's user-interface thread only; a QApplication must exist.
#pragma once

#include "platform/ui/dialogs.h"
#include "platform/widgets/data_set_table_model.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QLayout;
class QLineEdit;
class QString;
class QTableView;
class QWidget;

namespace zod {
class TZODTable;
} // namespace zod

namespace formkit {

class TDataSetSearchGrid {
public:
    static constexpr int kGridHeight = 209;

    // Fills the model from `table` (open) and makes the grid, named
    // "Grid", as a child of `parent`; it does not yet select a row.
    TDataSetSearchGrid(zod::TZODTable& table, std::vector<platform::ui::TDataSetColumn> columns,
                       platform::ui::Dialogs& dialogs, QWidget& parent);
    ~TDataSetSearchGrid();
    TDataSetSearchGrid(const TDataSetSearchGrid&) = delete;
    TDataSetSearchGrid& operator=(const TDataSetSearchGrid&) = delete;

    // Lays out `dialog` (the grid's parent): `searchRow` above the grid,
    // `buttons` below it, and sizes it to the grid: as wide as the columns
    // and a margin (at most 1000 pixels), the grid's height and room for
    // the two rows. The dialog takes the two layouts.
    void LayOutDialog(QWidget& dialog, QLayout* searchRow, QLayout* buttons);
    // Selects the table's current row in the grid and scrolls to it; no row
    // (an empty table): clears the selection.
    void SelectCurrentRow();
    // Refills the grid from the table (after it changed index or rows) and
    // selects its current row.
    void Reload();
    // Moves the table to the nearest key at or after `text` on its current
    // index and the grid with it; an empty text or an empty table does
    // nothing, and a failing search leaves both where they were.
    void Search(std::string_view text);
    // Moves the table to the grid's current row (the first when none is
    // current); false, and nothing moved, when the grid has no row.
    bool PositionOnChoice();
    // Lets the user tick the check-box columns (`allow`), or nothing.
    void AllowTicks(bool allow);

    QTableView& Grid() const noexcept { return *grid_; }
    platform::ui::TDataSetTableModel& Model() const noexcept { return *model_; }

private:
    void SizeColumns();

    zod::TZODTable& table_;
    std::unique_ptr<platform::ui::TDataSetTableModel> model_;
    QTableView* grid_ = nullptr;
};

// The text typed into a search edit: `text` as it stands, or in capitals
// when `upperCase`, which then also shows the capitals in `edit` with the
// caret where it was.
std::string TypedSearchText(QLineEdit& edit, const QString& text, bool upperCase);

} // namespace formkit
