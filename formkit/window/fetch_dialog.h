// TFetchDialog: the form window's search dialog over a table of another
// client (the originals of a correction, the list of other clients). It
// shows the table's rows in a read-only grid with the given columns, lets
// the user choose the field the rows are sorted and searched by, moves the
// grid to the nearest key as the user types, and closes with OK or
// Cancel. Two user buttons (hidden unless captioned) run the caller's
// handlers, which may close the dialog themselves (CloseWithOk).
//
// The dialog reads the table it is given (open, owned by the caller) and
// moves it: after a click on a user button or OK the table stands on the
// grid's chosen row. The table and the dialog service must outlive the
// dialog. The hints of every control but the buttons are empty.
//
// Qt's user-interface thread only; a QApplication must exist.
#pragma once

#include "formkit/window/data_set_search_grid.h"
#include "platform/ui/dialogs.h"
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

namespace formkit {

// One entry of the "Search by" choice: its caption and the index of the
// table it sorts by.
struct FetchSearchChoice {
    std::string Caption;
    std::string IndexName;
};

class TFetchDialog : public QDialog {
public:
    static constexpr int kGridHeight = TDataSetSearchGrid::kGridHeight;

    // Builds the dialog over `table` (open) with `columns`; `searchBy` may
    // be empty (no choice offered: the table's current index is searched).
    // The grid starts on the table's current row.
    TFetchDialog(zod::TZODTable& table, std::vector<platform::ui::TDataSetColumn> columns,
                 std::vector<FetchSearchChoice> searchBy, platform::ui::Dialogs& dialogs, QWidget* parent = nullptr);
    ~TFetchDialog() override;
    TFetchDialog(const TFetchDialog&) = delete;
    TFetchDialog& operator=(const TFetchDialog&) = delete;

    void SetCaption(std::string_view caption);
    // Captions and shows the two user buttons; an empty caption hides its
    // button.
    void SetUserButtons(std::string_view first, std::string_view second);
    void SetOkCancelVisible(bool visible);
    // Typed search text is turned into capitals.
    void SetUpperCaseInput(bool value) noexcept { upperCase_ = value; }

    // The handlers of the user buttons; they run with the table on the
    // chosen row, and an exception leaving them is shown as an event
    // handler's error (the dialog stays open).
    std::function<void()> OnUserButton1;
    std::function<void()> OnUserButton2;
    // Called with the index the user chose to sort by.
    std::function<void(const std::string& indexName)> OnSortChange;

    // Moves the table to the grid's current row; false when the grid has
    // no row.
    bool PositionOnChoice() { return search_->PositionOnChoice(); }
    // Closes the dialog with OK.
    void CloseWithOk() { accept(); }
    // Moves the grid to the nearest key at or after `text` on the table's
    // current index; an empty text or a failing search leaves it where it
    // was.
    void Search(std::string_view text) { search_->Search(text); }
    // Refills the grid from the table (after it changed index).
    void Reload() { search_->Reload(); }

    QTableView& Grid() const noexcept { return search_->Grid(); }
    QComboBox& SearchBy() const noexcept { return *searchBy_; }
    QLineEdit& SearchEdit() const noexcept { return *searchEdit_; }
    QPushButton& UserButton1() const noexcept { return *userButton1_; }
    QPushButton& UserButton2() const noexcept { return *userButton2_; }
    QPushButton& OkButton() const noexcept { return *okButton_; }
    QPushButton& CancelButton() const noexcept { return *cancelButton_; }
    platform::ui::TDataSetTableModel& Model() const noexcept { return search_->Model(); }

private:
    void BuildControls(std::vector<platform::ui::TDataSetColumn> columns);
    void SearchEdited(const QString& text);
    void SortChosen(int index);
    void RunUserButton(const std::function<void()>& handler);

    zod::TZODTable& table_;
    platform::ui::Dialogs& dialogs_;
    std::vector<FetchSearchChoice> searchChoices_;
    std::unique_ptr<TDataSetSearchGrid> search_;
    bool upperCase_ = false;
    QComboBox* searchBy_ = nullptr;
    QLineEdit* searchEdit_ = nullptr;
    QPushButton* userButton1_ = nullptr;
    QPushButton* userButton2_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};

// Runs a fetch dialog and answers its result (QDialog::Accepted or
// Rejected); empty: shown modally. Tests hand in their own to drive the
// shown dialog.
using FetchDialogRun = std::function<int(TFetchDialog& dialog)>;

// `run` when given, else the dialog's exec().
int RunFetchDialog(TFetchDialog& dialog, const FetchDialogRun& run);

} // namespace formkit
