// TGDIDlg, "GDI Print Options": the print-options dialog of computer-drawn
// forms. It holds the user's choice of copies (A, B, C, D, 1, 2, the 3-up
// or 4-up sheet, the pressure-seal mailer, the transmittal), hands them out
// copy by copy to the form window's job loop (PrepareNextCopy, then the
// loop reads OverlayList, CopyLabel, FourUp, PressureSeal, the PDF fields),
// shows progress and messages, pauses between batches and lets the user
// cancel. The dialog prints nothing: its Print button runs the handler the
// form window binds (SetPrintHandler).
//
// How a form window uses it:
//   TGDIDlg dlg(services, client, window);
//   dlg.SetTagOnCopy2(...);        // 1099-MISC, 1099-NEC
//   dlg.SetAccountColumn(description.roles.account);
//   dlg.SetPdfNaming(description.printing.pdfNaming);
//   dlg.SetTerritoryCode(...);     // W-2
//   dlg.SetPrinterInfo(info);      // before SetupForForm (1095 "Save to PDF")
//   dlg.SetSingleRecord(counter);
//   dlg.SetupForForm(name, *description.printing.gdiCopies);
//   dlg.SetCanMarkPrinted(tableCanModify);
//   dlg.SetCopyARowOffset(...) ... dlg.SetSummaryColOffset(...);
//   dlg.SetPrintHandler([&] { JobLoop(dlg); });
//   dlg.exec();
// The job loop (each Print click):
//   n = CountCheckedCopies(); SetPrinting(true);
//   while (n > 0) { PrepareNextCopy(); if (!Cancelled()) SetStatusText(
//     "Printing copy " + CopyLabel()); ... per record: processEvents,
//     Cancelled(), StepMeter(), IsRecordSelected(counter) ...;
//     batches: WaitBetweenJobs(); UncheckPrintedCopy(); n = ... }
//   SetPrinting(false);
//
// The caller owns the dialog (a modal dialog on the window's stack); it is
// not deleted on close, so the window may read it after exec().
//
// Every message goes through the Dialogs service; the one-second pause
// before each copy and the batch countdown run on the injectable clock
// (the countdown's ticks are driven by WaitBetweenJobs, or by CountdownTick
// directly). The labels' blinking is a plain Qt timer (BlinkTick).
//
// Qt's user-interface thread only; a QApplication must exist. Every
// reference handed in must outlive the dialog.
#pragma once

#include "formkit/printing/gdi_copy_layouts.h"
#include "platform/print/print_fonts.h"
#include "platform/widgets/prompt_owner.h"
#include "shell/pdf_naming_choices.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QPointer>

class QCheckBox;
class QCloseEvent;
class QDial;
class QEvent;
class QGroupBox;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QShowEvent;
class QTimer;
class QToolButton;

namespace datamodel {
class MainWindowServices;
struct ProgramValues;
struct TPrinterInfo;
} // namespace datamodel
namespace platform {
class Clock;
} // namespace platform
namespace platform::settings {
class SettingsStore;
} // namespace platform::settings
namespace platform::ui {
class Dialogs;
class HelpViewer;
class ScreenProbe;
} // namespace platform::ui
namespace shell {
class TfmLTCOption;
class TfmOffset;
class TfmPDFOptions;
} // namespace shell

namespace formkit {

// What the Help button needs from the main window.
struct GdiHelpSource {
    std::string HelpFile;          // the help file's installed location ("" when none)
    std::string InstallationHint;  // the installation glyph's hint ("~folder~" prefix included)
    bool InstalledProgram = true;  // ProgramValues::InstalledProgram: no installation advice
};

// The services the dialog works with; each must outlive the dialog.
struct GdiPrintServices {
    platform::ui::Dialogs& Dialogs;
    // The pause before each copy and the batch countdown.
    platform::Clock& Clock;
    platform::ui::HelpViewer& Help;
    // The screen height the nudge window is placed by.
    platform::ui::ScreenProbe& Screen;
    // The nudge window's per-form nudge and the PDF writer's settings.
    platform::settings::SettingsStore& Settings;
    // Message timer, status pane, tray balloon, SaveSettings("Desktop").
    datamodel::MainWindowServices& MainWindow;
    // The preferences (PrefTimeDelay, PrefVReg, PrefAscending,
    // PrefTruncateSSN, PrefSSAApproved, PrefAdjustClipping,
    // PrefNewJobPerPage, PrefBatchSize, PrefW24UPH, PrefPdfOutputFolder,
    // PrefOHOffset, PrefOVOffset); the dialog updates some when it closes.
    datamodel::ProgramValues& Program;
    // The PDF options dialog and the 1099-LTC addressee dialog the program
    // keeps.
    shell::TfmPDFOptions& PdfOptions;
    shell::TfmLTCOption& LtcOption;
    // The run's SelectedPdfFolder: the folder PDF copies are written to.
    std::string& SelectedPdfFolder;
    // Points the main window's Explore command at a folder; may be empty.
    std::function<void(std::string_view folder)> SetExplorerFolder;
    // The data module's LoadIndicia, run when the dialog is shown; may be
    // empty.
    std::function<void()> LoadIndicia;
    // The print fonts that are not installed; empty: fontconfig is asked
    // (platform::print::MissingPrintFonts).
    std::function<std::vector<platform::print::PrintFontFamily>()> MissingFonts;
    GdiHelpSource HelpSource;
};

// The active client as the dialog shows and uses it.
struct GdiClientInfo {
    std::string Id;
    std::string Name;
    std::string Contact;   // contact for questions
    std::string Telephone; // telephone for questions
    // The client's tax year ("2024"); the tax year text is made from it.
    std::string TaxYear;
    // The client's notes (the W-2 looks for "W2TAGC" in them).
    std::string Notes;
};

class TGDIDlg : public QDialog {
public:
    static constexpr std::string_view kObjectName = "GDIDlg";
    static constexpr std::string_view kCaption = "GDI Print Options";
    static constexpr std::string_view kJobCanceled = "Job canceled";
    static constexpr std::string_view kJobAborted = "Job aborted";
    static constexpr std::string_view kDistinctPdfs = "Copies can be written to distinct PDFs";
    static constexpr std::string_view kSelectPdfFolderTitle = "Select the Folder for PDF Files";
    static constexpr std::string_view kPrinterGroupCaption = " Target Printer ";
    static constexpr std::string_view kClientGroupCaption = " Client Information ";
    static constexpr std::string_view kFormsGroupCaption = " Designated Forms ";
    static constexpr std::string_view kMessagesGroupCaption = " Messages ";
    static constexpr std::string_view kHelpUnavailableCaption = "Unable to load HTML Help!";
    static constexpr std::string_view kKnobHint =
        "Time Delay Control:~Number of seconds to wait between batches.~~In order to increase (decrease) the time "
        "delay,~spin the dial clockwise (counterclockwise)|";
    // The program's settings key whose sub-keys name the forms whose tax
    // year prints as two blanks and two digits.
    static constexpr std::string_view kProgramKey = "QUILLORY";
    static constexpr int32_t kHelpContext = 814;
    static constexpr int32_t kPdfHelpContext = 2860;
    // The main window's menu images of the help button and the print order.
    static constexpr int kHelpImage = 37;
    static constexpr int kAscendingImage = 125;
    static constexpr int kDescendingImage = 126;
    // The knob's range and the delay used when its position is outside
    // 1 to 60.
    static constexpr int kKnobMinimum = 10;
    static constexpr int kKnobMaximum = 60;
    static constexpr int kDefaultTimeDelay = 10;
    // The pause before each copy, and the countdown's tick.
    static constexpr uint32_t kCopyPauseMs = 1000;
    // The longest sleep of that pause between two event passes.
    static constexpr uint32_t kCopyPauseSliceMs = 50;
    static constexpr uint32_t kCountdownTickMs = 1000;
    // Frames of the countdown animation.
    static constexpr int kAnimationFrames = 6;
    // The nudge window's left edge.
    static constexpr int kNudgeLeft = 25;
    // The half period of the blinking labels.
    static constexpr int kBlinkIntervalMs = 500;

    TGDIDlg(const GdiPrintServices& services, GdiClientInfo client, QWidget* owner = nullptr);
    ~TGDIDlg() override;
    TGDIDlg(const TGDIDlg&) = delete;
    TGDIDlg& operator=(const TGDIDlg&) = delete;

    // ---- Set-up, by the form window before the dialog is shown.

    // Upper-cases and trims `code`; keeps it when it starts with G, N, P, S
    // or V, else keeps "" (W-2 only; before SetupForForm).
    void SetTerritoryCode(std::string_view code);
    const std::string& TerritoryCode() const noexcept { return territoryCode_; }
    // The Counter of the only record to print; 0 or less prints all. From
    // 1 on, "[ SINGLE RECORD ]" shows and blinks.
    void SetSingleRecord(int32_t counter);
    int32_t SingleRecordCounter() const noexcept { return singleRecordCounter_; }
    // 1099-MISC, 1099-NEC, before SetupForForm: B INSTRUCTIONS prints the
    // Copy 2 tag ("Tag on Copy 2").
    void SetTagOnCopy2(bool flag) { tagOnCopy2_ = flag; }
    bool TagOnCopy2() const noexcept { return tagOnCopy2_; }
    // The printer labels (name, server, location, port) from the printer
    // information; the PDF printer shows no server and no port. Set before SetupForForm: the 1095 PDF copy depends on
    // IsPdfPrinter.
    void SetPrinterInfo(const datamodel::TPrinterInfo& info);
    // The copy boxes of form `formName` from its row `copies`
    // (gdi_copy_layouts.h, the form description's gdiCopies): captions,
    // overlay lists, tags, sheets and options; the truncate box from
    // PrefTruncateSSN; the tax year text. `copies` must outlive the
    // dialog.
    void SetupForForm(std::string_view formName, const GdiFormCopies& copies);
    // The column of the recipient's account number (the form's account
    // role); "" when the form has none: the PDF options then offer no
    // naming by account.
    void SetAccountColumn(std::string_view column) { accountColumn_ = std::string(column); }
    // The ways of naming PDF files the form offers beside the account
    // column (the description's pdfNaming), for "PDF Output Options".
    void SetPdfNaming(const shell::PdfNamingChoices& choices) { pdfNaming_ = choices; }
    // Whether the form's table can be modified (Mark as printed).
    void SetCanMarkPrinted(bool flag);
    bool CanMarkPrinted() const noexcept { return canMarkPrinted_; }
    // The offsets of preprinted Copy A and of preprinted transmittals, in
    // inches; each shows in its label as "##0.0000;(##0.0000);0.00".
    void SetCopyARowOffset(float value);
    void SetCopyAColOffset(float value);
    void SetSummaryRowOffset(float value);
    void SetSummaryColOffset(float value);
    float CopyARowOffset() const noexcept { return copyARowOffset_; }
    float CopyAColOffset() const noexcept { return copyAColOffset_; }
    float SummaryRowOffset() const noexcept { return summaryRowOffset_; }
    float SummaryColOffset() const noexcept { return summaryColOffset_; }
    // 1095 windows: the four offset labels stay hidden for good.
    void HideOffsetLabels();
    bool OffsetLabelsHidden() const noexcept { return offsetLabelsHidden_; }
    // 1095 windows, before SetupForForm: hides Fed Copy A, SSA Approved and
    // the three INSTRUCTIONS boxes (SetupForForm then shows the "Force
    // Part" box).
    void HideCopyOptions();
    // 1095 windows: print the continuation sheet of the IRS copy.
    void SetContinuationSheet(bool flag) { continuationSheet_ = flag; }
    bool ContinuationSheet() const noexcept { return continuationSheet_; }
    // The Print button's click: the window's job loop. The handler may run
    // several times while the dialog stays open; an exception it raises
    // passes on to the caller of the click (the message loop shows it).
    void SetPrintHandler(std::function<void()> handler) { printHandler_ = std::move(handler); }

    // ---- Operations of the job loop.

    // The checked boxes among A, B, C, D, 1, 2 and 4-up, plus 1 for a
    // checked Pressure Seal unless the form is "W-2C"; Summary never
    // counts.
    int32_t CountCheckedCopies() const;
    // Pauses one second (the clock), processes pending events, then makes
    // the first checked box current, in the order A, B, C, D, 1, 2, 4-up,
    // Pressure Seal, Summary: CopyLabel, OverlayList (with the copy's
    // INSTRUCTIONS entry for B, C and 2 when that box is enabled and
    // checked), FourUp, PressureSeal, and the PDF questions for a copy
    // written per recipient (the PDF printer only). A cancelled PDF or
    // 1099-LTC question sets Cancelled with "Job canceled".
    void PrepareNextCopy();
    // Ends the copy just printed: per-recipient PDF off, the meter's
    // caption emptied, the first checked of A, B, C, D, 1, 2 unchecked;
    // when none of them is checked, a checked Pressure Seal, else a checked
    // 4-up. Summary is never unchecked here.
    void UncheckPrintedCopy();
    // Printing := busy, Cancelled := false; " Designated Forms " disabled
    // while busy; Cancel reads "Cancel" while busy, "Close" otherwise; the
    // buttons updated. Closing is refused while busy.
    void SetPrinting(bool busy);
    // The meter's total, its completed count back to 0.
    void SetMeterTotal(int32_t total);
    // Completed + 1, shown as the meter's caption.
    void StepMeter();
    // The message line; pending events are processed after the change.
    void SetStatusText(std::string_view text);
    void ClearStatusText();
    // True when SingleRecordCounter <= 0 or equals `counter`.
    bool IsRecordSelected(int32_t counter) const noexcept;
    // The batch pause: the countdown of TimeDelay seconds, processing
    // events until it reaches 0 or the run is cancelled.
    void WaitBetweenJobs();
    // The trimmed printer label is the PDF printer's name ("RODURID").
    bool IsPdfPrinter() const;
    // Fed Copy A is checked.
    bool IsFedCopyA() const;
    // Whether recipient TINs print truncated on the current copy.
    bool TruncateTINs() const;
    bool TruncateTINsW2() const;
    bool TruncateTINsW2C() const;
    // The rule of the form's kind of copies: a wage statement's
    // (TruncateTINsW2: never Copy A nor Copy 1), a corrected wage
    // statement's (TruncateTINsW2C), else TruncateTINs.
    bool TruncateTINsOfCopy() const;
    // The nudge in inches: PrefOHOffset and PrefOVOffset x 1/32.
    float GetHorzNudge() const;
    float GetVertNudge() const;

    // ---- State read by the job loop.
    bool Cancelled() const noexcept { return cancelled_; }
    bool Printing() const noexcept { return printing_; }
    const std::string& FormName() const noexcept { return formName_; }
    const std::string& CopyLabel() const noexcept { return copyLabel_; }
    // The overlay ids of the current copy in drawing order; empty: values
    // only at the preprinted positions.
    const std::vector<std::string>& OverlayList() const noexcept { return overlayList_; }
    // The sheet of the copy PrepareNextCopy chose (a copy with its
    // instructions page fills a sheet with the two).
    const CopySheet& Sheet() const noexcept { return sheet_; }
    bool FourUp() const noexcept { return fourUp_; }
    bool PressureSeal() const noexcept { return pressureSeal_; }
    bool InstructionsAdded() const noexcept { return instructionsAdded_; }
    // The current copy is written as one PDF per recipient.
    bool PdfPerCopy() const noexcept { return pdfPerCopy_; }
    // The field naming each recipient's PDF; "" no per-recipient output.
    const std::string& PdfNameField() const noexcept { return pdfNameField_; }
    bool PdfCombine() const noexcept { return pdfCombine_; }
    bool PdfEncrypted() const noexcept { return pdfEncrypted_; }
    const std::string& TaxYearText() const noexcept { return taxYearText_; }
    bool SubstituteCopy() const noexcept { return substituteCopy_; }
    bool IncludeIdOption() const noexcept { return includeIdOption_; }
    bool BInstructionsAvailable() const noexcept { return bInstructionsAvailable_; }
    bool CInstructionsAvailable() const noexcept { return cInstructionsAvailable_; }
    bool Copy2InstructionsAvailable() const noexcept { return copy2InstructionsAvailable_; }
    // The boxes the job loop reads.
    bool SummaryChecked() const;
    bool MarkPrintedChecked() const;
    bool InfoCopyChecked() const;
    bool SequenceChecked() const;
    // 1095: "Force Part IV" / "Force Part III".
    bool BInstructionsChecked() const;

    // ---- Batch pause.
    // The knob's position, or 10 when it is not within 1 to 60.
    int TimeDelay() const noexcept;
    int KnobPosition() const noexcept { return knobPosition_; }
    // Moves the knob as turning it does (the value need not lie in the
    // knob's range: a preference of 0 or 61 stays as it is).
    void SetKnobPosition(int position);
    int Countdown() const noexcept { return countdown_; }
    int AnimationFrame() const noexcept { return animationFrame_; }
    // One second of the countdown: Countdown - 1, the next frame; at 0 the
    // countdown stops.
    void CountdownTick();
    void StartCountdown();
    void StopCountdown();
    bool CountdownRunning() const noexcept { return countdownRunning_; }

    // ---- Commands of the controls, as a click runs them.
    // Print: clears the red arrow and runs the print handler.
    void PrintClick();
    // Cancel/Close: while printing asks ConfirmOperatorAbort; Yes cancels
    // ("Job aborted"). Idle: closes the dialog.
    void CancelClick();
    void HelpClick();
    // The nudge window back at left 25, or below the dialog.
    void NudgeClick();
    // Toggles the print order (ignored while printing); a change is kept
    // in PrefAscending and saved.
    void PrintOrderClick();
    // The box rules (each ends with UpdateButtons and ClearStatusText);
    // a click on the box runs them after its check state changed. The
    // transmittal prints alone: when a click unchecks it or the copies
    // for the other, the message line says so.
    void BoxClick(GdiBox box);
    void FedCopyAClick();
    void SsaApprovedClick();
    void MarkPrintedClick();
    // Print and Mark as printed and Fed Copy A in step with the boxes.
    void UpdateButtons();
    // The blinking labels' half period.
    void BlinkTick();
    // Whether the blinking labels show their text now.
    bool BlinkLit() const noexcept { return blinkLit_; }

    // ---- The controls (for the form window's and tests' reading).
    QCheckBox& Box(GdiBox box) const noexcept { return *boxes_[GdiBoxIndex(box)]; }
    QCheckBox& FedCopyA() const noexcept { return *chIRSCopy_; }
    QCheckBox& SsaApproved() const noexcept { return *chApproved_; }
    QCheckBox& InfoCopy() const noexcept { return *chInfoCopy_; }
    QCheckBox& Sequence() const noexcept { return *chSequence_; }
    QCheckBox& MarkPrinted() const noexcept { return *chMarkPrinted_; }
    QCheckBox& SuppressTin() const noexcept { return *chSuppressTIN_; }
    QPushButton& PrintButton() const noexcept { return *bPrint_; }
    QPushButton& CancelButton() const noexcept { return *bCancel_; }
    QPushButton& HelpButton() const noexcept { return *bHelp_; }
    QToolButton& NudgeButton() const noexcept { return *btNudge_; }
    QToolButton& PrintOrderButton() const noexcept { return *sbPrintOrder_; }
    QGroupBox& FormsGroup() const noexcept { return *gbForms_; }
    QProgressBar& Meter() const noexcept { return *meter_; }
    QDial& Knob() const noexcept { return *knob_; }
    QLabel& MessageLabel() const noexcept { return *lbMessage_; }
    QLabel& PrinterLabel() const noexcept { return *lbPrinter_; }
    QLabel& ServerLabel() const noexcept { return *lbServer_; }
    QLabel& PortLabel() const noexcept { return *lbPort_; }
    QLabel& LocationLabel() const noexcept { return *lbLocation_; }
    QLabel& VRegLabel() const noexcept { return *lbVReg_; }
    QLabel& NewJobPerPageLabel() const noexcept { return *lbNewJobPerPage_; }
    QLabel& ClippingLabel() const noexcept { return *lbClipping_; }
    QLabel& TimeDelayLabel() const noexcept { return *lbTimeDelay_; }
    QLabel& SecondsLabel() const noexcept { return *lbSeconds_; }
    QLabel& TimeOutLabel() const noexcept { return *lbTimeOut_; }
    QLabel& AnimationImage() const noexcept { return *image1_; }
    QLabel& ClientIdLabel() const noexcept { return *lbClientID_; }
    QLabel& ClientNameLabel() const noexcept { return *lbClientName_; }
    QLabel& ContactLabel() const noexcept { return *lbContact_; }
    QLabel& TelephoneLabel() const noexcept { return *lbTelephone_; }
    QLabel& FourUpFormatLabel() const noexcept { return *lb4upformat_; }
    QLabel& SingleRecordLabel() const noexcept { return *lbSingleRecord_; }
    QLabel& RedArrow() const noexcept { return *imRedArrow_; }
    QLabel& CopyARowOffsetLabel() const noexcept { return *lbCopyARowOffset_; }
    QLabel& CopyAColOffsetLabel() const noexcept { return *lbCopyAColOffset_; }
    QLabel& SummaryRowOffsetLabel() const noexcept { return *lbSummaryRowOffset_; }
    QLabel& SummaryColOffsetLabel() const noexcept { return *lbSummaryColOffset_; }
    QTimer& Blinker() const noexcept { return *blinkTimer_; }
    // The nudge window while it is open (nullptr otherwise).
    shell::TfmOffset* NudgeWindow() const noexcept;
    // The hint a box shows on a right click (its overlay ids), "" when the
    // box has no overlay display.
    std::string OverlayDisplayText(GdiBox box) const;

    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Esc and the Cancel button: CancelClick.
    void reject() override;
    // Closing: refused while printing; otherwise the preferences the dialog
    // changed are kept and saved, the PDF writer's settings reset and the
    // nudge window closed.
    void done(int result) override;

private:
    void BuildControls();
    void ShowOverlayPopup(GdiBox box);
    void UpdateInstructionBoxes();
    void ShowBlinking(QLabel& label, bool shown);
    void ApplySetup(const GdiCopySetup& setup);
    void SetPdfPerCopy(bool flag);
    void SetIncludeIdOption(bool flag);
    void SetSubstituteCopy(bool flag);
    void CancelJob(std::string_view message);
    void OverlayListFromHint(GdiBox box);
    // Whether the form's copies are of `variant`.
    bool CopyVariantIs(GdiCopyVariant variant) const noexcept {
        return copies_ != nullptr && copies_->Variant == variant;
    }
    bool AppendInstructions(GdiBox instructions);
    std::string BoxHint(GdiBox box) const;
    bool BoxTag(GdiBox box) const;
    bool Checked(GdiBox box) const;
    void Uncheck(std::initializer_list<GdiBox> boxes);
    // The Summary box's caption as the user reads it (no accelerator sign).
    std::string SummaryCaption() const;
    bool CopyWritesDistinctPdfs(GdiBox box) const;
    std::string CaptionLabel(GdiBox box, std::string_view plain) const;
    void ShowPrintOrder();
    void ShowOffset(QLabel& label, float value);
    void FormClosing();

    GdiPrintServices services_;
    GdiClientInfo client_;
    std::function<void()> printHandler_;

    std::string formName_;
    // The form's copies (SetupForForm); nullptr before.
    const GdiFormCopies* copies_ = nullptr;
    CopySheet sheet_{};
    std::string printerName_;
    std::string territoryCode_;
    std::string copyLabel_;
    std::vector<std::string> overlayList_;
    std::string pdfNameField_;
    std::string accountColumn_;
    shell::PdfNamingChoices pdfNaming_;
    std::string taxYearText_;
    int32_t singleRecordCounter_ = 0;
    float copyARowOffset_ = 0.0F;
    float copyAColOffset_ = 0.0F;
    float summaryRowOffset_ = 0.0F;
    float summaryColOffset_ = 0.0F;
    int knobPosition_ = kDefaultTimeDelay;
    int countdown_ = 0;
    int animationFrame_ = 0;
    bool countdownRunning_ = false;
    bool cancelled_ = false;
    bool printing_ = false;
    // While printing the dialog owns the prompts: the question of its
    // Cancel comes in front of it.
    std::optional<platform::ui::PromptOwnerScope> printingOwner_;
    bool fourUp_ = false;
    bool pressureSeal_ = false;
    bool canMarkPrinted_ = false;
    bool bInstructionsAvailable_ = false;
    bool cInstructionsAvailable_ = false;
    bool copy2InstructionsAvailable_ = false;
    bool instructionsAdded_ = false;
    bool tagOnCopy2_ = false;
    bool pdfPerCopy_ = false;
    bool pdfCombine_ = false;
    bool pdfEncrypted_ = false;
    bool continuationSheet_ = false;
    bool includeIdOption_ = false;
    bool offsetLabelsHidden_ = false;
    bool copyOptionsHidden_ = false;
    bool substituteCopy_ = false;
    bool ascending_ = true;
    bool blinkLit_ = true;
    bool closed_ = false;
    // Per box: the overlay hint, the per-recipient tag and the right-click
    // display.
    std::array<std::string, kGdiBoxCount> hints_{};
    std::array<bool, kGdiBoxCount> tags_{};
    std::array<bool, kGdiBoxCount> overlayDisplay_{};

    std::array<QCheckBox*, kGdiBoxCount> boxes_{};
    QCheckBox* chIRSCopy_ = nullptr;
    QCheckBox* chApproved_ = nullptr;
    QCheckBox* chInfoCopy_ = nullptr;
    QCheckBox* chSequence_ = nullptr;
    QCheckBox* chMarkPrinted_ = nullptr;
    QCheckBox* chSuppressTIN_ = nullptr;
    QPushButton* bPrint_ = nullptr;
    QPushButton* bCancel_ = nullptr;
    QPushButton* bHelp_ = nullptr;
    QToolButton* btNudge_ = nullptr;
    QToolButton* sbPrintOrder_ = nullptr;
    QGroupBox* gbPrinter_ = nullptr;
    QGroupBox* gbClient_ = nullptr;
    QGroupBox* gbForms_ = nullptr;
    QGroupBox* gbMessages_ = nullptr;
    QProgressBar* meter_ = nullptr;
    // The returns the meter has counted in this copy; it shows them in
    // steps (StepMeter).
    int32_t meterCount_ = 0;
    QDial* knob_ = nullptr;
    QLabel* lbPrinter_ = nullptr;
    QLabel* lbServer_ = nullptr;
    QLabel* lbPort_ = nullptr;
    QLabel* lbLocation_ = nullptr;
    QLabel* lbVReg_ = nullptr;
    QLabel* lbNewJobPerPage_ = nullptr;
    QLabel* lbClipping_ = nullptr;
    QLabel* lbTimeDelay_ = nullptr;
    QLabel* lbSeconds_ = nullptr;
    QLabel* lbClientID_ = nullptr;
    QLabel* lbClientName_ = nullptr;
    QLabel* lbContact_ = nullptr;
    QLabel* lbTelephone_ = nullptr;
    QLabel* image1_ = nullptr;
    QLabel* lbTimeOut_ = nullptr;
    QLabel* lbCopyARowOffset_ = nullptr;
    QLabel* lbCopyAColOffset_ = nullptr;
    QLabel* lbSummaryRowOffset_ = nullptr;
    QLabel* lbSummaryColOffset_ = nullptr;
    QLabel* lb4upformat_ = nullptr;
    QLabel* lbSingleRecord_ = nullptr;
    QLabel* lbMessage_ = nullptr;
    QLabel* imRedArrow_ = nullptr;
    QMenu* popup_ = nullptr;
    QTimer* blinkTimer_ = nullptr;
    QPointer<shell::TfmOffset> nudge_;
};

} // namespace formkit
