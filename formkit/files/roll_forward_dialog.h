// TqlRollForwardDlg: "Roll Forward", the options of a form window's
// roll-forward of the client's returns from the prior-year database: which
// returns come along (voids or not), whether amounts start afresh for the
// new calendar year, whether the recipients' notes are erased, and the
// per-form "Other" choice (the 1098's "Other" box, the 1095-C's
// transmittal). It names the form, the prior-year database file (a click
// shows it in full) and the number of prior-year returns; with none, Begin
// is disabled, the red notice "There are no returns on file for 2023"
// shows and the count blinks.
//
// The roll-forward makes one dialog per run through AskRollForward (or by
// hand: the setters, SetCaption, ShowModal, Choices) and frees it after.
// Qt's user-interface thread only; the services must outlive the dialog.
#pragma once

#include "formkit/description/form_description.h"
#include "formkit/window/import_dialog_parts.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class QCheckBox;
class QLabel;
class QPushButton;

namespace formkit {

// What the user chose.
struct RollForwardChoices {
    bool ExcludeVoids = true;
    bool ZeroNumerics = true;
    bool EraseNotes = false;
    // chOther: the 1098 window leaves its "Other" box behind; the 1095-C
    // window rolls the 1094-C transmittal forward.
    bool Other = false;

    friend bool operator==(const RollForwardChoices&, const RollForwardChoices&) = default;
};

class TqlRollForwardDlg : public ImportOptionDialog {
public:
    static constexpr std::string_view kObjectName = "qlRollForwardDlg";
    static constexpr std::string_view kCaption = "Roll Forward";
    // The caption a form window gives it: form name and client id.
    static constexpr std::string_view kCaptionFormat = "Roll Forward %s for Filer \"%s\"";
    static constexpr std::string_view kNoReturnsFormat = "There are no returns on file for %s";
    static constexpr std::string_view kExcludeVoidsCaption = "Exclude returns marked VOID.";
    static constexpr std::string_view kZeroNumericsCaption = "Initialize for a new calendar year.";
    static constexpr std::string_view kOtherCaption = "1098 ONLY - Do not roll forward data in the \"Other\" box.";
    static constexpr std::string_view kTransmittalCaption = "Roll forward transmittal 1094-C.";
    static constexpr std::string_view kEraseNotesCaption = "Erase each recipient's note register.";
    static constexpr std::string_view kDatabaseInfoCaption = "Prior Year Database";
    // Help topics: the dialog's and its boxes'.
    static constexpr int32_t kHelpContext = 1780;
    static constexpr int32_t kExcludeVoidsHelp = 437;
    static constexpr int32_t kZeroNumericsHelp = 439;
    static constexpr int32_t kZeroNumerics1095Help = 440;
    static constexpr int32_t kOtherHelp = 460;
    static constexpr int32_t kEraseNotesHelp = 3740;
    // The main window's pictures of Begin and Help.
    static constexpr int kBeginImage = 58;
    static constexpr int kHelpImage = 37;
    // The count of no returns is lit this long, then dark as long.
    static constexpr int kBlinkMs = 1500;

    explicit TqlRollForwardDlg(ImportDialogServices services, QWidget* parent = nullptr);

    // ---- What the caller fills in before showing it.
    // Label2: the form ("1099-MISC" ...).
    void SetFormName(std::string_view formName);
    // Label4: the prior-year database file (a click shows it in full).
    void SetDatabaseFile(std::string_view fileName);
    // Label6: the number of the client's prior-year returns.
    void SetReturnCount(int64_t count);
    // The window's caption.
    void SetCaption(std::string_view caption);
    // A form whose "Other" box may stay behind (RollForwardDialogChoices::
    // otherBox): chOther enabled.
    void EnableOther();
    // The 1095-C window: chOther enabled, relabelled "Roll forward
    // transmittal 1094-C.", without help of its own, checked.
    void UseTransmittalOption();
    // A form without void returns to exclude (RollForwardDialogChoices::
    // withoutVoids): the showing clears and disables chExcludeVoids and
    // clears chZeroNumerics, whose help is then the 1095's.
    void UseFormWithoutVoids() noexcept { withoutVoids_ = true; }
    // A form whose amounts are not initialized by default
    // (RollForwardDialogChoices::keepNumerics): the showing clears
    // chZeroNumerics.
    void KeepNumerics() noexcept { keepNumerics_ = true; }

    // The trimmed text of Label2.
    std::string GetFormName() const;
    const std::string& DatabaseFile() const noexcept { return databaseFile_; }

    // ShowModal's showing applies the per-form rules and the rules of no
    // returns (see the .cpp); Begin is its OK. Every way out stops the
    // blinking.
    RollForwardChoices Choices() const;

    // A click on the database label: its full name in an information box
    // titled "Prior Year Database".
    void DatabaseLabelClick();

    // The count label blinks (no returns).
    bool CountBlinking() const;
    LabelBlinker& CountBlinker() const noexcept { return *countBlinker_; }

    QLabel& FormLabel() const noexcept { return *Label2_; }
    LinkLabel& DatabaseLabel() const noexcept { return *Label4_; }
    QLabel& CountLabel() const noexcept { return *Label6_; }
    QLabel& NoReturnsLabel() const noexcept { return *Label7_; }
    QCheckBox& ExcludeVoidsBox() const noexcept { return *chExcludeVoids_; }
    QCheckBox& ZeroNumericsBox() const noexcept { return *chZeroNumerics_; }
    QCheckBox& OtherBox() const noexcept { return *chOther_; }
    QCheckBox& EraseNotesBox() const noexcept { return *chEraseNotes_; }
    QPushButton& BeginButton() const noexcept { return *OKBtn_; }

protected:
    void FormShow() override;

private:
    void BuildControls();
    void LayOut();

    std::string databaseFile_;
    bool withoutVoids_ = false;
    bool keepNumerics_ = false;
    QLabel* formCaption_ = nullptr;
    QLabel* Label2_ = nullptr;
    QLabel* databaseCaption_ = nullptr;
    LinkLabel* Label4_ = nullptr;
    QLabel* countCaption_ = nullptr;
    QLabel* Label6_ = nullptr;
    QLabel* Label7_ = nullptr;
    LabelBlinker* countBlinker_ = nullptr;
    QCheckBox* chExcludeVoids_ = nullptr;
    QCheckBox* chZeroNumerics_ = nullptr;
    QCheckBox* chOther_ = nullptr;
    QCheckBox* chEraseNotes_ = nullptr;
};

// What a form window hands its roll-forward question.
struct RollForwardRequest {
    std::string FormName;     // "1099-MISC" ...
    std::string DatabaseFile; // the prior-year database file
    int64_t ReturnCount = 0;  // the client's prior-year returns
    std::string ClientId;     // the active client (for the caption)
    // The form's own choices (its description's rollForwardDialog).
    RollForwardDialogChoices Form = {};
};

// The window's caption for `formName` and `clientId`:
// Roll Forward 1099-MISC for Filer "ACME".
std::string RollForwardCaption(std::string_view formName, std::string_view clientId);

// The whole question of a form window's roll-forward: makes the dialog
// over `services` (owned by `parent`'s window while shown), fills it in,
// applies the form's choices (request.Form: chOther for otherBox, the
// transmittal choice for transmittalOption, the amounts kept for
// keepNumerics, no voids for withoutVoids), shows it and answers the
// choices; std::nullopt when the user did not Begin (the import is then
// abandoned).
std::optional<RollForwardChoices> AskRollForward(const ImportDialogServices& services,
                                                 const RollForwardRequest& request, QWidget* parent = nullptr);

} // namespace formkit
