// TLocateReturnDialog: the form window's search dialog ("Search"), the one
// its Locate command (F5, the main window's Locate button) shows. It lists
// the returns of the window's return table in a grid with the form's
// columns (LocateColumns), searched on an index the user picks: an
// incremental search edit moves the grid to the nearest key of that index
// as the user types (in capitals). The four indicators Void, Efile, 1096
// and Printed can be ticked in the grid unless the table is open
// read-only; each tick is posted to the return at once, without the
// window's checks before a post, and no other column can be changed there.
// OK answers the `Counter` of the chosen return; "&Edit" answers it too,
// asking the window to edit that return; Cancel answers nothing; "&Help"
// shows the help topic the window gives it and leaves the dialog open.
//
// The dialog reads the returns through a cursor of its own on the same
// table (the "shadow" of the window's table), so its grid and its searches
// never move the window's data set; the caller positions the window on the
// answer and reads SearchIndex() to start the next search there.
//
// Qt's user-interface thread only; a QApplication must exist.
#pragma once

#include "formkit/window/data_set_search_grid.h"
#include "formkit/description/form_description.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/data_set_table_model.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace formkit {

// The grid's columns, as the form's description `grid` sets them, for
// returns that have the fields `hasField` answers true for: name, Taxpayer
// ID, ID #, Account, Zip, Ext, CFSP (when the grid shows it), or the
// form's own columns when the grid names them, then the indicators Void,
// Efile, 1096 and Printed as check boxes. Account, Void
// and Printed are the columns of the form's `roles`; a role the form lacks,
// or a field the table lacks, has no column.
std::vector<platform::ui::TDataSetColumn> LocateColumns(const LocateGrid& grid, const RoleColumns& roles,
                                                        const std::function<bool(std::string_view)>& hasField);

// What the dialog answers on OK or Edit.
struct LocateChoice {
    int32_t Counter = 0;
    // "&Edit" was pressed: the window edits the return.
    bool Edit = false;
};

class TLocateReturnDialog : public QDialog {
public:
    static constexpr std::string_view kObjectName = "LocateDialog";
    static constexpr std::string_view kCaption = "Search";
    // The index searched on when none is given.
    static constexpr std::string_view kDefaultIndex = "IX_NAME1";
    static constexpr int kGridHeight = TDataSetSearchGrid::kGridHeight;

    // Opens the shadow cursor on the table and database of `returns`
    // (which need not be open; read-only when it is) on `index` (empty or
    // an index the table lacks: kDefaultIndex) and fills the grid as the
    // form's `grid` and `roles` say; the grid starts on the return whose Counter is
    // `startCounter` (0 or not found: the first). The engine's error when
    // the table cannot be opened passes on. `dialogs` (search and tick
    // errors) must outlive the dialog.
    TLocateReturnDialog(const zod::TZODTable& returns, const LocateGrid& grid, const RoleColumns& roles,
                        std::string_view index, int32_t startCounter, platform::ui::Dialogs& dialogs, QWidget* parent = nullptr);
    ~TLocateReturnDialog() override;
    TLocateReturnDialog(const TLocateReturnDialog&) = delete;
    TLocateReturnDialog& operator=(const TLocateReturnDialog&) = delete;

    // Shows the dialog modally; the chosen return on OK or Edit,
    // std::nullopt on Cancel or when the table has no returns. A tick
    // still being edited is posted when the dialog closes.
    std::optional<LocateChoice> Choose();

    // Moves the grid to the nearest key at or after `text` on the search
    // index; an empty text or an empty table does nothing. A search error
    // (letters searched on "ID #") leaves the grid where it was.
    void Search(std::string_view text) { search_->Search(text); }
    // Searches on `index` from now on (the selector shows it); the grid
    // follows its order.
    void SetSearchIndex(std::string_view index);
    // The index searched on now.
    std::string SearchIndex() const;
    // The Counter of the grid's current return; 0 when there is none.
    int32_t CurrentCounter();
    // Whether a tick in the grid changed a return.
    bool Ticked() const noexcept { return ticked_; }

    QTableView& Grid() const noexcept { return search_->Grid(); }
    QLineEdit& SearchEdit() const noexcept { return *searchEdit_; }
    QComboBox& IndexSelector() const noexcept { return *indexSelector_; }
    QPushButton& OkButton() const noexcept { return *okButton_; }
    QPushButton& CancelButton() const noexcept { return *cancelButton_; }
    QPushButton& EditButton() const noexcept { return *editButton_; }
    QPushButton& HelpButton() const noexcept { return *helpButton_; }
    // What "&Help" does (the window's help topic); unset: the button is
    // hidden.
    void SetHelp(std::function<void()> help);
    platform::ui::TDataSetTableModel& Model() const noexcept { return search_->Model(); }

private:
    void BuildControls(const LocateGrid& grid, const RoleColumns& roles);
    void PostPendingTick();

    platform::ui::Dialogs& dialogs_;
    std::unique_ptr<zod::TZODTable> shadow_;
    // Goes before the cursor it shows.
    std::unique_ptr<TDataSetSearchGrid> search_;
    QLineEdit* searchEdit_ = nullptr;
    QComboBox* indexSelector_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* editButton_ = nullptr;
    QPushButton* helpButton_ = nullptr;
    std::function<void()> help_;
    bool edit_ = false;
    bool ticked_ = false;
};

} // namespace formkit
