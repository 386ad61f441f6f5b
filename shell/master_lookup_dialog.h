// The lookup windows of the taxpayer masters: TMasterLookupDialog shows a
// table in a grid with an incremental search, lets the user pick a row and
// delete rows, and (when its configuration allows) edit cells. The two
// configurations in use are the recipient list (editable, with the
// withholding check box) and the employee list (read-only);
// RecipientLookup and EmployeeLookup wrap them as the data module's lookup
// functions (handed to the data module when it is made).
//
// The dialog works on the table it is given: the grid's current row is the
// table's current record, the search moves the table with FindNearest on
// the index of the search column, and the index the table had is restored
// when the dialog closes (the table stays on its record). A grid edit
// stays pending until the grid moves to another row or the dialog closes,
// which posts it.
//
// The Help button needs the help file's location and the installation
// glyph's hint, which the main window knows: they come in a
// MasterLookupHelp given to the dialog (and to the two lookup functions).
//
// Qt's user-interface thread only; a QApplication must exist.
#pragma once

#include "platform/ui/services.h"

#include "datamodel/data_module.h"
#include "platform/widgets/data_set_table_model.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace zod {
class TZODTable;
}

namespace shell {

// What the Help button needs from the main window.
struct MasterLookupHelp {
    std::string HelpFile;          // the help file's installed location ("" when none)
    std::string InstallationHint;  // the installation glyph's hint ("~folder~" prefix included)
    bool InstalledProgram = true;  // ProgramValues::InstalledProgram: no installation advice
};

// The columns of a lookup window and what it allows.
struct TMasterLookupConfig {
    std::vector<platform::ui::TDataSetColumn> Columns;
    bool EditingAllowed = false;
    // The name the delete confirmation shows for the table's current row.
    std::function<std::string(zod::TZODTable& table)> DeleteName;
};

// Recipient: TIN, name, address and the withholding flag; editable. The
// delete confirmation names the row by its trimmed Name1.
TMasterLookupConfig RecipientLookupConfig();
// Employee: SSN, name parts and city, state, zip; read-only. The delete
// confirmation names the row by trimmed FirstName, a blank, trimmed
// LastName.
TMasterLookupConfig EmployeeLookupConfig();

class TMasterLookupDialog : public QDialog {
public:
    static constexpr std::string_view kCaption = "Lookup...";
    static constexpr std::string_view kSelectCaption = "&Select";
    static constexpr std::string_view kDeleteCaption = "Delete";
    static constexpr std::string_view kHelpCaption = "Help";
    static constexpr std::string_view kHelpUnavailableCaption = "Unable to load HTML Help!";
    static constexpr int kHelpContext = 1720;
    static constexpr int kHeight = 209;

    // `table` must be open and outlive the dialog.
    // `services` must outlive the dialog.
    TMasterLookupDialog(zod::TZODTable& table, TMasterLookupConfig config, MasterLookupHelp help,
                        const platform::ui::Services& services, QWidget* owner = nullptr);
    ~TMasterLookupDialog() override;
    TMasterLookupDialog(const TMasterLookupDialog&) = delete;
    TMasterLookupDialog& operator=(const TMasterLookupDialog&) = delete;

    // Shows the dialog modally; true when the user chose a row (the table
    // is on it), false when cancelled.
    bool Choose();

    // ---- The steps the controls run (public for the tests and for
    // callers that drive the dialog).
    // The search-by entries: the titles of the columns that lead an index of
    // the table, in column order.
    std::vector<std::string> SearchColumnTitles() const;
    // Makes the search use the column of that search-by entry: the table
    // takes the column's index and the grid its order. Out of range: nothing.
    void SetSearchColumn(int entry);
    int SearchColumn() const noexcept { return searchEntry_; }
    // Moves the table and the grid to the nearest row for `text` on the
    // current index; an empty text does nothing.
    void Search(std::string_view text);
    // Asks to delete the current row and deletes it on Yes; nothing without
    // rows.
    void DeleteClick();
    // The installation advice, then the help topic of the lookup windows.
    void HelpClick();
    // A click on a column title: searches by that column when it leads an
    // index.
    void TitleClick(int column);

    // Closing posts a pending grid edit (an error is shown and the edit
    // dropped) and, when accepted, leaves the table on the grid's row.
    void done(int result) override;

    QTableView& Grid() const noexcept { return *grid_; }
    QLineEdit& SearchEdit() const noexcept { return *searchEdit_; }
    QComboBox& SearchBy() const noexcept { return *searchBy_; }
    QPushButton& SelectButton() const noexcept { return *selectButton_; }
    QPushButton& CancelButton() const noexcept { return *cancelButton_; }
    QPushButton& DeleteButton() const noexcept { return *deleteButton_; }
    QPushButton& HelpButton() const noexcept { return *helpButton_; }
    platform::ui::TDataSetTableModel& Model() const noexcept { return *model_; }

private:
    struct SearchEntry {
        int Column;
        std::string IndexName;
    };

    void BuildControls();
    void SizeColumns();
    void ShowCurrentRow();
    void GridRowChanged(int row);
    void UpdateButtons();
    void PostPendingEdit();

    zod::TZODTable& table_;
    TMasterLookupConfig config_;
    MasterLookupHelp help_;
    platform::ui::Services services_;
    std::string originalIndexName_;
    std::string originalIndexFieldNames_;
    std::vector<SearchEntry> searchEntries_;
    int searchEntry_ = -1;
    std::unique_ptr<platform::ui::TDataSetTableModel> model_;
    QTableView* grid_ = nullptr;
    QLineEdit* searchEdit_ = nullptr;
    QComboBox* searchBy_ = nullptr;
    QPushButton* selectButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* deleteButton_ = nullptr;
    QPushButton* helpButton_ = nullptr;
    bool followingTable_ = false;
};

// The data module's lookup functions: each shows its dialog modally over
// `owner` on the table it is given and answers true with the table on the
// chosen row, false when cancelled.
// `services` must outlive the functions.
datamodel::TQLDM::MasterLookup RecipientLookup(const platform::ui::Services& services, QWidget* owner,
                                               MasterLookupHelp help = {});
datamodel::TQLDM::MasterLookup EmployeeLookup(const platform::ui::Services& services, QWidget* owner,
                                              MasterLookupHelp help = {});

} // namespace shell
