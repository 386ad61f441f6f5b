// TLocateReturnDialog: the form window's own small search dialog, the one
// its Locate command (F5, the main window's Locate button) shows when the
// form brings no search of its own. It lists the returns of the window's
// return table in a read-only grid ("ID #", "Name", "Taxpayer ID"), sorted
// by name, and an incremental search edit moves the grid to the nearest
// name as the user types (the typed text is upper-cased). OK answers the
// `Counter` of the chosen return; Cancel answers nothing.
//
// The dialog reads the returns through a cursor of its own on the same
// table (the "shadow" of the window's table), opened read-only on the
// name index, so its grid and its searches never move the window's data
// set; the caller positions the window on the answer.
//
// Qt's user-interface thread only; a QApplication must exist.
#pragma once

#include "formkit/data_set_search_grid.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/data_set_table_model.h"

#include <QDialog>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QLineEdit;
class QPushButton;

namespace formkit {

class TLocateReturnDialog : public QDialog {
public:
    static constexpr std::string_view kObjectName = "LocateDialog";
    // The caption is this prefix + the form window's caption.
    static constexpr std::string_view kCaptionPrefix = "LOCATE ";
    // The index the grid is sorted by and the search searches on.
    static constexpr std::string_view kSearchIndex = "IX_NAME1";
    static constexpr int kGridHeight = TDataSetSearchGrid::kGridHeight;

    // Opens the shadow cursor on the table and database of `returns`
    // (which need not be open) and fills the grid; the grid starts on the
    // return whose Counter is `startCounter` (0 or not found: the first).
    // The engine's error when the table cannot be opened passes on.
    // `dialogs` (search errors) must outlive the dialog.
    TLocateReturnDialog(const zod::TZODTable& returns, std::string_view windowCaption, int32_t startCounter,
                        platform::ui::Dialogs& dialogs, QWidget* parent = nullptr);
    ~TLocateReturnDialog() override;
    TLocateReturnDialog(const TLocateReturnDialog&) = delete;
    TLocateReturnDialog& operator=(const TLocateReturnDialog&) = delete;

    // Shows the dialog modally; the Counter of the chosen return on OK,
    // std::nullopt on Cancel or when the table has no returns.
    std::optional<int32_t> Choose();

    // Moves the grid to the nearest name at or after `text` (compared
    // without case); an empty text or an empty table does nothing. A
    // search error leaves the grid where it was.
    void Search(std::string_view text) { search_->Search(text); }
    // The Counter of the grid's current return; 0 when there is none.
    int32_t CurrentCounter();

    QTableView& Grid() const noexcept { return search_->Grid(); }
    QLineEdit& SearchEdit() const noexcept { return *searchEdit_; }
    QPushButton& OkButton() const noexcept { return *okButton_; }
    QPushButton& CancelButton() const noexcept { return *cancelButton_; }
    platform::ui::TDataSetTableModel& Model() const noexcept { return search_->Model(); }

private:
    void BuildControls(std::string_view windowCaption);

    platform::ui::Dialogs& dialogs_;
    std::unique_ptr<zod::TZODTable> shadow_;
    // Goes before the cursor it shows.
    std::unique_ptr<TDataSetSearchGrid> search_;
    QLineEdit* searchEdit_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};

} // namespace formkit
