// TfmFilterDialog: the filter dialog of the form windows' Tools > Filtering
// command. The user states conditions on the money boxes of the form's
// returns (a field, an operator, an amount; at most one per field) and may
// ask to clear every VOID indicator first; the form window then voids the
// returns that meet all conditions. The dialog only collects the
// conditions and turns them into one filter expression (GetFilterText);
// the window runs the SQL.
//
// How a form window uses it: set the caption (its own caption +
// kCaptionSuffix), Reset, AddCurrencyFields over its return table, a form
// with a type of wager also FillWagerTypes, exec(); on Accepted read ResetVoids,
// FilterLineCount and GetFilterText.
//
// Made once by the program start (object name "fmFilterDialog") and kept
// until the program ends. Qt's user-interface thread only; the main
// window's services and `services` must outlive the dialog.
#pragma once

#include "formkit/window/filter_conditions.h"

#include <QDialog>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QEvent;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QShowEvent;
class QToolButton;

namespace datamodel {
class MainWindowServices;
} // namespace datamodel
namespace platform {
class TDataSet;
} // namespace platform
namespace platform::ui {
struct Services;
class Dialogs;
} // namespace platform::ui

namespace formkit {

class TfmFilterDialog : public QDialog {
public:
    static constexpr std::string_view kObjectName = "fmFilterDialog";
    static constexpr std::string_view kCaption = "Record Filter";
    // What the form window puts after its own caption.
    static constexpr std::string_view kCaptionSuffix = " Filtering Constraints";
    static constexpr std::string_view kFieldsCaption = "Currency Fields";
    static constexpr std::string_view kFieldsFocusedCaption = "Select A Currency Field";
    static constexpr std::string_view kAllWagers = "All Wagers";
    static constexpr std::string_view kWagerTypeHint = "Select the type of wager to be filtered|";
    // The amount's room, in characters.
    static constexpr int kAmountLength = 11;

    TfmFilterDialog(datamodel::MainWindowServices& mainWindow, const platform::ui::Services& services,
                    QWidget* parent = nullptr);
    ~TfmFilterDialog() override;
    TfmFilterDialog(const TfmFilterDialog&) = delete;
    TfmFilterDialog& operator=(const TfmFilterDialog&) = delete;

    // ---- What the form window does before it shows the dialog.
    // Empties the field list, the listed conditions and the conditions;
    // amount 0; no operator; "Clear VOID Indicators" unchecked; the type
    // list emptied, without hint, hidden.
    void Reset();
    // Adds `field` to the field list.
    void AddField(std::string_view field);
    // Adds every field of `dataSet` that is a currency field and not
    // calculated, in the order of its fields (the data set's fields must
    // exist: an open table or one with persistent fields).
    void AddCurrencyFields(const platform::TDataSet& dataSet);
    // Adds a type to the type list: `caption` shown, `value` what the
    // filter compares the type column (FillWagerTypes) with.
    void AddTypeItem(std::string_view caption, std::string_view value);
    void SetTypeHint(std::string_view hint);
    // The types of wager of the form's box of column `typeColumn`, which
    // the filter then compares: "All Wagers" (no value), then one per item
    // of the box ("caption<TAB>value"), the wager hint, the first type
    // chosen.
    void FillWagerTypes(std::string_view typeColumn, std::span<const std::string_view> boxItems);

    // ---- What the form window reads after OK.
    // Whether "Clear VOID Indicators" is checked.
    bool ResetVoids() const;
    // The number of lines of the listed conditions.
    int FilterLineCount() const;
    // The filter expression (FilterConditions::FilterText with the chosen
    // type's value when a type other than the first is chosen).
    std::string GetFilterText() const;
    const FilterConditions& Conditions() const noexcept { return conditions_; }
    // The listed conditions, one per line.
    std::vector<std::string> FilterLines() const;

    // ---- The commands of the controls.
    // A field of the list was chosen.
    void FieldClick();
    // Operator button `code` was pressed (or released).
    void OperatorClick(int code);
    // Accept: the chosen field gets the chosen operator and amount; its line
    // is added to the list.
    void AcceptClick();
    // Reject: the chosen field's condition is removed.
    void RejectClick();
    // Refresh: the listed conditions are made again from the conditions.
    void RefreshClick();
    // Appends the line of condition entry `entry` to the listed conditions.
    void ShowCondition(int entry);
    // Begin is enabled when conditions are listed and exist, or when "Clear
    // VOID Indicators" is checked.
    void UpdateBeginButton();

    // The amount of the amount edit, in cents (0 for text that is no
    // amount), and setting it (shown as ",0.00;(,0.00)").
    int64_t Amount() const;
    void SetAmount(int64_t cents);

    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void UpdateButtons();
    void ReleaseOperators();
    int DownOperator() const;
    std::string SelectedField() const;
    void AmountEnter();
    void TypeListShown(bool shown);

    datamodel::MainWindowServices& mainWindow_;
    platform::ui::Dialogs& dialogs_;
    FilterConditions conditions_;
    std::vector<std::string> typeValues_;
    // The column the type list's values are compared with.
    std::string typeColumn_;
    std::string typeHint_;

    QGroupBox* gbFields_ = nullptr;
    QListWidget* lbFields_ = nullptr;
    QCheckBox* chResetVoids_ = nullptr;
    QButtonGroup* operators_ = nullptr;
    QLineEdit* edValue_ = nullptr;
    QToolButton* sbAccept_ = nullptr;
    QToolButton* sbReject_ = nullptr;
    QPlainTextEdit* memoFilter_ = nullptr;
    QPushButton* bRefresh_ = nullptr;
    QComboBox* cbType_ = nullptr;
    QPushButton* bOkay_ = nullptr;
    QPushButton* bCancel_ = nullptr;
};

} // namespace formkit
