// TfmTwoPass: "Rollup Option", asked by the text import and the FIRE
// import of the form windows once the user has agreed to import a file:
// append every record as a new return, or roll records up into the returns
// already on file for the same taxpayer (appending the others), and whether
// the existing records are erased first.
//
// The 1098-C window offers the items as "Append &ALL VINS" and "Append
// &UNIQUE VINS" instead (UseVinOptions); the 3921, 3922, 1095-B and 1095-C
// windows lock the option group, so that only the erase choice remains
// (LockRollupOption). Both hold for one showing: closing undoes them, so
// each caller sets them again before every use (AskRollupOption does).
// Each showing selects the first item (the second in VIN mode) and clears
// the erase box; closing has the main window save its "Import"
// preferences.
//
// The program makes it once at start ("fmTwoPass") and keeps it. Qt's
// user-interface thread only; the services must outlive the dialog.
#pragma once

#include "formkit/description/form_description.h"
#include "formkit/window/import_dialog_parts.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QRadioButton;

namespace formkit {

class TfmTwoPass : public ImportOptionDialog {
public:
    static constexpr std::string_view kObjectName = "fmTwoPass";
    static constexpr std::string_view kCaption = "Rollup Option";
    static constexpr std::string_view kGroupCaption = " Select Rollup Option ";
    static constexpr std::string_view kAppendCaption = "&Append";
    static constexpr std::string_view kRollupCaption = "&Rollup (or Append)";
    static constexpr std::string_view kAppendAllVinsCaption = "Append &ALL VINS";
    static constexpr std::string_view kAppendUniqueVinsCaption = "Append &UNIQUE VINS";
    static constexpr std::string_view kEraseCaption = "&Erase existing records";
    static constexpr std::string_view kErasedHint = "Existing records will be erased prior to importing|";
    static constexpr std::string_view kNotErasedHint = "Existing records will NOT be erased prior to importing|";
    // The preferences section saved when the dialog closes.
    static constexpr std::string_view kImportSection = "Import";
    static constexpr int32_t kHelpContext = 1990;
    // The items of the option group.
    static constexpr int kAppend = 0; // every record a new return
    static constexpr int kRollup = 1; // into the taxpayer's return on file, else appended

    explicit TfmTwoPass(ImportDialogServices services, QWidget* parent = nullptr);

    // ---- Before showing (undone when the dialog closes).
    // The 1098-C window: the VIN texts of the items, VIN mode on.
    void UseVinOptions();
    // The option group disabled: only the erase choice remains.
    void LockRollupOption();
    bool VinMode() const noexcept { return vinMode_; }
    // The item texts as designed.
    const std::string& AppendCaption() const noexcept { return appendCaption_; }
    const std::string& RollupCaption() const noexcept { return rollupCaption_; }

    // The chosen item: kAppend or kRollup (-1 when none is selected).
    int ItemIndex() const;
    void SetItemIndex(int index);
    // True: the return table is emptied before importing.
    bool EraseExisting() const;

    // The erase box was clicked: its hint follows its state.
    void EraseExistingClick();
    // The option group was clicked: OK is enabled exactly when an item is
    // selected.
    void OptionGroupClick();
    // HelpClick (and F1) shows the dialog's topic: no control has one.

    QGroupBox& OptionGroup() const noexcept { return *RadioGroup1_; }
    QRadioButton& Item(int index) const noexcept { return index == kRollup ? *rollup_ : *append_; }
    QCheckBox& EraseBox() const noexcept { return *chEraseExisting_; }

    // Every way out: the group enabled again, the item texts restored, VIN
    // mode off, and the "Import" preferences saved (a failure to save is
    // shown, the dialog closes all the same).
    void done(int result) override;

protected:
    void FormShow() override;

private:
    bool vinMode_ = false;
    std::string appendCaption_;
    std::string rollupCaption_;
    QGroupBox* RadioGroup1_ = nullptr;
    QButtonGroup* items_ = nullptr;
    QRadioButton* append_ = nullptr;
    QRadioButton* rollup_ = nullptr;
    QCheckBox* chEraseExisting_ = nullptr;
};

// How a form's window asks: the VIN texts, the locked group.
struct RollupRequest {
    bool VinOptions = false;
    bool LockRollup = false;

    friend bool operator==(const RollupRequest&, const RollupRequest&) = default;
};

// The request of the window of `form` (its description's importRollup).
RollupRequest RollupRequestFor(const FormDescription& form);

// What the import reads after OK.
struct RollupChoice {
    int ItemIndex = TfmTwoPass::kAppend;
    bool EraseExisting = false;
    bool Rollup() const noexcept { return ItemIndex == TfmTwoPass::kRollup; }

    friend bool operator==(const RollupChoice&, const RollupChoice&) = default;
};

// The caller's side: sets the request up, shows the dialog and answers the
// choice, or std::nullopt when it was not left with OK.
std::optional<RollupChoice> AskRollupOption(TfmTwoPass& dialog, RollupRequest request);

} // namespace formkit
