// TfmSelectRangeDlg: the range selection dialog of the form windows' bulk
// indicator commands (Print, Void, Corrected, Efile, 1096 ... set and
// clear). The user picks a field of the form's return table, retrieves the
// field's distinct values into the grid, marks a start value and an end
// value (From, To, or the grid's popup) and confirms with Begin; the
// dialog then holds in RangeFilter the condition the caller appends to the
// WHERE clause of its UPDATE: "" for the whole table, else " AND (...)"
// with every text value written as a text literal of our SQL engine.
//
// How a form window uses it: set the caption (the command's title),
// SetFormType, SetTableName, SetFilterField, exec(); on Accepted read
// RangeFilter. The dialog reads through the data module's work query,
// which it shares with other short-lived users: it closes that query when
// it closes and when the field changes.
//
// Made once by the program start (object name "fmSelectRangeDlg") and kept
// until the program ends. Qt's user-interface thread only; the work query,
// the main window's services and `services` must outlive the dialog.
#pragma once

#include "formkit/description/range_field_lists.h"
#include "formkit/window/range_condition.h"

#include <QDialog>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QAction;
class QComboBox;
class QEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QShowEvent;
class QTableView;
class QToolButton;

namespace datamodel {
class MainWindowServices;
} // namespace datamodel
namespace platform::ui {
struct Services;
class Dialogs;
class HelpViewer;
} // namespace platform::ui
namespace zod {
class TZODQuery;
} // namespace zod

namespace formkit {

class RangeValueModel;

// What "Show Codes" needs from the main window.
struct RangeCodesHelp {
    std::string HelpFile;          // the help file's installed location ("" when none)
    std::string InstallationHint;  // the installation glyph's hint ("~folder~" prefix included)
    bool InstalledProgram = true;  // ProgramValues::InstalledProgram: no installation advice
};

class TfmSelectRangeDlg : public QDialog {
public:
    static constexpr std::string_view kObjectName = "fmSelectRangeDlg";
    static constexpr std::string_view kCaption = "Select Range Dialog";
    static constexpr std::string_view kShowCodesCaption = "TIN Response Code";
    static constexpr std::string_view kHelpUnavailableCaption = "Unable to load HTML Help!";
    static constexpr int kTinCodesHelpContext = 2960;
    // Records a page move of the navigator passes.
    static constexpr int kPageRecords = 20;

    // `workQuery` is the data module's work query on the year database.
    TfmSelectRangeDlg(zod::TZODQuery& workQuery, datamodel::MainWindowServices& mainWindow,
                      const platform::ui::Services& services, RangeCodesHelp help, QWidget* parent = nullptr);
    ~TfmSelectRangeDlg() override;
    TfmSelectRangeDlg(const TfmSelectRangeDlg&) = delete;
    TfmSelectRangeDlg& operator=(const TfmSelectRangeDlg&) = delete;

    // The whole use by a form window: caption, SetFormType, SetTableName,
    // SetFilterField, shown modally; the range condition when it closed
    // with OK ("" for the whole table), std::nullopt for anything else.
    std::optional<std::string> AskRange(std::string_view caption, std::string_view formType,
                                        std::span<const RangeField> fields, std::string_view tableName,
                                        std::string_view filterField);

    // ---- What the form window sets before it shows the dialog.
    // Stores `formName`, refills the field list: "ID Number" (Counter),
    // selected, then the form's own `fields` (its description's
    // rangeFields); none leaves "ID Number" alone.
    void SetFormType(std::string_view formName, std::span<const RangeField> fields);
    // The return table whose values are listed (table prefix + client id).
    void SetTableName(std::string_view tableName);
    // The first field of the window's current index: stored, and selected
    // in the list when the list has it (compared without regard to case).
    void SetFilterField(std::string_view fieldName);

    const std::string& FormType() const noexcept { return formType_; }
    const std::string& TableName() const noexcept { return tableName_; }
    const std::string& FilterField() const noexcept { return filterField_; }
    // The columns of the list's entries, parallel to the list.
    const std::vector<std::string>& FieldNames() const noexcept { return fieldNames_; }

    // ---- The range. Record numbers count the retrieved values from 1;
    // 0 is not set.
    int RangeStart() const noexcept { return rangeStart_; }
    int RangeEnd() const noexcept { return rangeEnd_; }
    // Store a record number and repaint the grid.
    void SetRangeStart(int recordNo);
    void SetRangeEnd(int recordNo);
    // Start and end 0.
    void ResetRange();
    // From, To and Reset are enabled, and the grid is a tab stop, exactly
    // while the value list is open.
    void UpdateRangeButtons();
    // The description the message boxes show (DescribeRangeText over the
    // list's caption and the chosen values).
    std::string DescribeRange() const;
    // Builds the condition of the chosen range (RangeConditionText over
    // the selected field; amounts as numbers when the field is a currency
    // field) and stores it with SetRangeFilter.
    void BuildRangeFilter();
    void SetRangeFilter(std::string text) { rangeFilter_ = std::move(text); }
    // The condition Begin built; kept until the next Begin.
    const std::string& RangeFilter() const noexcept { return rangeFilter_; }

    // The record number of the grid's current row; 0 when the value list
    // is closed or empty.
    int CurrentRecord() const;
    // The value of record `recordNo` as text; "" beyond the list.
    std::string RecordValue(int recordNo) const;
    // Whether the value list is open (the work query holds its values).
    bool ValuesOpen() const;

    // ---- The commands of the controls.
    // Retrieve: the distinct values of the selected field, in order, into
    // the grid; the range is reset. The engine's error passes on after the
    // cursor and the buttons are restored.
    void RetrieveClick();
    // From (To): marks the current record as the start (end); on the record
    // that is already the start (end) it clears it. A start beyond the end
    // clears the end; an end before the start clears the start.
    void StartRangeClick();
    void EndRangeClick();
    void ResetClick();
    // Display: the description in an information box.
    void DisplayClick();
    // Begin: asks "Okay to proceed?" with the caption and the description;
    // Yes builds the condition and closes with Accepted, No stays.
    void OkayClick();
    // Show Codes: the installation advice, then the help topic of the TIN
    // matching response codes.
    void ShowCodesClick();
    // The user chose another field: the value list closes and the range is
    // forgotten.
    void FilterChange();

    // Closing restarts the main window's message timer, closes the work
    // query and resets the range.
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void CloseValues();
    void MoveBy(int records);
    void MoveTo(int row);
    void UpdateShowCodes();
    void UpdatePopup();
    void IncrementalSearch(const QString& typed);
    std::string SelectedField() const;
    bool PreviewKey(int key);

    zod::TZODQuery& workQuery_;
    datamodel::MainWindowServices& mainWindow_;
    platform::ui::Dialogs& dialogs_;
    platform::ui::HelpViewer& help_;
    RangeCodesHelp codesHelp_;

    std::string formType_;
    std::string tableName_;
    std::string filterField_;
    std::vector<std::string> fieldNames_;
    int rangeStart_ = 0;
    int rangeEnd_ = 0;
    std::string rangeFilter_;

    RangeValueModel* model_ = nullptr;
    QComboBox* cbFilters_ = nullptr;
    QTableView* grid_ = nullptr;
    QLineEdit* search_ = nullptr;
    QToolButton* imSearch_ = nullptr;
    QToolButton* navFirst_ = nullptr;
    QToolButton* navPriorPage_ = nullptr;
    QToolButton* navPrior_ = nullptr;
    QToolButton* navNext_ = nullptr;
    QToolButton* navNextPage_ = nullptr;
    QToolButton* navLast_ = nullptr;
    QPushButton* bRetrieve_ = nullptr;
    QPushButton* bStartRange_ = nullptr;
    QPushButton* bEndRange_ = nullptr;
    QPushButton* bReset_ = nullptr;
    QPushButton* bDisplayRange_ = nullptr;
    QPushButton* bOkay_ = nullptr;
    QPushButton* bCancel_ = nullptr;
    QPushButton* bTinCodes_ = nullptr;
    QLabel* paneSelectFilter_ = nullptr;
    QMenu* popup_ = nullptr;
    QAction* popupStart_ = nullptr;
    QAction* popupEnd_ = nullptr;
};

} // namespace formkit
