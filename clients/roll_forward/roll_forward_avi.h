// TRollForwardAvi: the progress window of the program's long copy jobs
// (client roll-forward and import, every form window's text import,
// roll-forward, export, print-and-mail file and per-form backup, the ACA
// imports). It shows a copy animation, a progress bar counted in parts and
// a Cancel button, and at the end reports the imported (or exported) and
// excluded totals in a message that depends on the kind of job.
//
// The program makes one at start and keeps it for the run. A job uses it
// on the user-interface thread, in this order (ProgressJob in
// roll_forward_avi_job.h does the bracket):
//   1. SetResultKind (the kind is back to Import after every close);
//   2. show() (not modally): the window comes to the top, centred on the
//      screen, its bar and counts at 0, the working-on text and Cancelled
//      cleared, the caption by kind, the button "Cancel", the animation
//      playing; the caller may then set another caption ("Importing " +
//      file name) and the bar's total (SetTotalParts);
//   3. per record: QCoreApplication::processEvents() (so that a click on
//      Cancel is handled), stop when Cancelled(); SetWorkingOn,
//      SetPartsComplete, and the counts (SetImportedCount,
//      SetExcludedCount or CountImported, CountExcluded);
//   4. Finish() while the window shows (also after a cancel): the closing
//      message of the kind unless the job was cancelled, then the window
//      closes.
//
// The user cannot close the window while a job runs: the close request of
// the window system and Escape are refused until Finish (the title bar has
// no close button either). Cancel asks "Okay to cancel this process?"
// (datamodel::ConfirmCancelProcess); Yes shows "Canceling...", turns the
// button into "Wait" and sets Cancelled, which the job polls.
//
// While the window shows it owns the prompts of the dialog service
// (platform/widgets/prompt_owner.h): Cancel's question and the closing
// message come in front of it, never behind it.
//
// The closing message is the program's information dialog with OK, after
// the default beep, placed by the dialog service: for imports, exports and
// client backups its top-left corner at the Cancel button's screen position
// 15 pixels lower; for print-and-mail and master files at the window's
// top-left corner plus 15 pixels both ways.
//
// Qt's user-interface thread only; the dialog service must outlive the
// window.
#pragma once

#include "platform/widgets/prompt_owner.h"

#include <QDialog>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class QHideEvent;
class QLabel;
class QProgressBar;
class QPushButton;
class QShowEvent;

namespace platform::ui {
class Dialogs;
} // namespace platform::ui

namespace clients {

class TCopyFileAnimation;

// The kinds of job the window reports on; the numbers are the result kinds
// the callers set.
enum class RollForwardKind : int32_t {
    Import = 0,       // "Importing"; "Import complete!"
    Export = 1,       // "Exporting"; "Export complete!"
    PrintAndMail = 2, // "Creating..."; "Print and Mail file successfully created!"
    ClientBackup = 3, // "Creating backup..."; "Client backup file successfully created!"
    MasterFile = 4,   // "Importing"; "Master file has been successfully created!"
};

class TRollForwardAvi : public QDialog {
public:
    static constexpr std::string_view kWorkingOnCaption = "Working on: ";
    static constexpr std::string_view kCancelCaption = "Cancel";
    static constexpr std::string_view kCancelingText = "Canceling...";
    static constexpr std::string_view kWaitCaption = "Wait";
    // How far the closing message sits from its anchor, in pixels.
    static constexpr int kMessageOffset = 15;

    // Makes the window, hidden, captioned "Importing", with the kind
    // Import. Every prompt goes through `dialogs`.
    explicit TRollForwardAvi(platform::ui::Dialogs& dialogs, QWidget* parent = nullptr);
    ~TRollForwardAvi() override;
    TRollForwardAvi(const TRollForwardAvi&) = delete;
    TRollForwardAvi& operator=(const TRollForwardAvi&) = delete;

    // The kind of the next job; set it before showing the window.
    void SetResultKind(RollForwardKind kind) noexcept { kind_ = kind; }
    RollForwardKind ResultKind() const noexcept { return kind_; }
    // The caption a kind shows with: "Importing", "Exporting",
    // "Creating...", "Creating backup...", "Importing".
    static std::string_view KindCaption(RollForwardKind kind) noexcept;
    // The closing message of `kind` with the two counts (decimal).
    static std::string ClosingMessage(RollForwardKind kind, int32_t imported, int32_t excluded);

    // Set by Cancel after the user confirmed it; cleared when shown.
    bool Cancelled() const noexcept { return cancelled_; }

    // The counts Finish reports: records imported (exported in the export
    // kinds) and excluded. Zeroed when the window shows.
    int32_t ImportedCount() const noexcept { return imported_; }
    int32_t ExcludedCount() const noexcept { return excluded_; }
    void SetImportedCount(int32_t count) noexcept { imported_ = count; }
    void SetExcludedCount(int32_t count) noexcept { excluded_ = count; }
    void CountImported(int32_t count = 1) noexcept { imported_ += count; }
    void CountExcluded(int32_t count = 1) noexcept { excluded_ += count; }

    // The progress bar, counted in parts: the total (a total of 0 or less
    // shows an empty bar) and the parts complete (kept within 0 and the
    // total). Showing the window sets the parts complete to 0.
    void SetTotalParts(int32_t total);
    void SetPartsComplete(int32_t parts);
    // One more part complete.
    void StepPart() { SetPartsComplete(parts_ + 1); }
    int32_t TotalParts() const noexcept { return total_; }
    int32_t PartsComplete() const noexcept { return parts_; }

    // Puts `text` into the working-on line, unless the job was cancelled
    // (the line then keeps "Canceling..."). The line is laid out in the
    // window but not shown.
    void SetWorkingOn(std::string_view text);
    std::string WorkingOn() const;

    // The Cancel button: asks ConfirmCancelProcess; Yes sets the
    // working-on text "Canceling...", the button caption "Wait" and
    // Cancelled. Nothing is asked again once cancelled.
    void CancelClick();

    // Ends the display: stops the animation, lets the window close, shows
    // the kind's closing message unless Cancelled (beep, then the
    // information dialog at the place the kind gives), and closes the
    // window, which sets the kind back to Import. The window closes also
    // when the message fails; the failure passes on.
    void Finish();
    // Ends the display as Finish does, without a closing message: for a job
    // that ended with an error the user has been shown.
    void FinishQuietly();
    // True from Finish (or FinishQuietly) until the window shows again.
    bool CanClose() const noexcept { return canClose_; }

    // The controls, for the tests.
    TCopyFileAnimation& Animation() const noexcept { return *animation_; }
    QProgressBar& ProgressBar() const noexcept { return *progressBar_; }
    QLabel& WorkingOnLabel() const noexcept { return *workingOnLabel_; }
    QLabel& WorkingOnText() const noexcept { return *workingOnText_; }
    QPushButton& CancelButton() const noexcept { return *cancelButton_; }

    // Closing by any way (Escape, the window system, close()) is refused
    // until Finish; a close sets the kind back to Import.
    void done(int result) override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void BuildControls();
    // Stops the animation and allows the close; then closes.
    void EndDisplay();
    void CloseNow();

    platform::ui::Dialogs& dialogs_;
    RollForwardKind kind_ = RollForwardKind::Import;
    bool cancelled_ = false;
    bool canClose_ = true;
    int32_t imported_ = 0;
    int32_t excluded_ = 0;
    int32_t total_ = 0;
    int32_t parts_ = 0;

    TCopyFileAnimation* animation_ = nullptr; // the controls are owned by the window
    QProgressBar* progressBar_ = nullptr;
    QLabel* workingOnLabel_ = nullptr;
    QLabel* workingOnText_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    // Engaged while the window shows.
    std::optional<platform::ui::PromptOwnerScope> promptOwner_;
};

} // namespace clients
