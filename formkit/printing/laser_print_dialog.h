// TLaserDlg, "PCL Print Options": the print-options dialog of printing in
// the laser printer's own language. Each copy is a PCL overlay file sent
// ahead of the page (laser_copy_layouts.h names them), the values placed by
// cursor moves. The dialog holds the user's choice of copies and hands
// them to the form window's job loop one by one (PrepareNextCopy gives the
// overlay file, then the loop reads CopyLabel, FourUp); it shows the
// printer, the client, the offsets of preprinted Copy A and the
// transmittal, "AUTO OFF" when the printer is not reset after each copy,
// progress and messages, and lets the user cancel. It prints nothing: its
// Print button runs the handler the form window binds (SetPrintHandler).
//
// How the W-2 window uses it:
//   TLaserDlg dlg(services, client, window);
//   dlg.SetPrinterInfo(info);      // GetPrinterInfo(PrefLaserFormPrinter)
//   dlg.SetSingleRecord(counter);
//   dlg.SetupForForm(name, description.printing.laserCopies);
//   dlg.SetCanMarkPrinted(tableCanModify);
//   dlg.SetAutoRelease(PrefAutoRelease);
//   dlg.SetPrintHandler([&] { JobLoop(dlg); });
//   dlg.exec();
// The job loop: n = CountCheckedCopies(); SetPrinting(true);
//   while (n > 0 or SummaryChecked()) { overlay = PrepareNextCopy(); ...
//     per record processEvents, Cancelled(), StepMeter(),
//     IsRecordSelected(counter) ...; UncheckPrintedCopy();
//     n = CountCheckedCopies(); }
//   SetPrinting(false);
//
// The caller owns the dialog; it is not deleted on close. Closing is
// refused while printing; a close keeps a changed truncation choice in
// PrefTruncateSSN and saves it. The life it shares with the dot-matrix
// dialog is RawPrintDialog's (raw_print_dialog_parts.h).
//
// Qt's user-interface thread only; a QApplication must exist. Every
// reference handed in must outlive the dialog.
#pragma once

#include "formkit/printing/laser_copy_layouts.h"
#include "formkit/printing/raw_print_dialog_parts.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

class QCheckBox;
class QEvent;
class QGroupBox;
class QLabel;
class QMenu;
class QProgressBar;

namespace formkit {

class TLaserDlg : public RawPrintDialog {
public:
    static constexpr std::string_view kObjectName = "LaserDlg";
    static constexpr std::string_view kCaption = "PCL Print Options";
    static constexpr std::string_view kAutoOff = "AUTO OFF";
    static constexpr std::string_view kFedCopyAHint = "Indicates preprinted Federal Copy A, when checked|";
    static constexpr int32_t kHelpContext = 347;

    TLaserDlg(const RawPrintServices& services, GdiClientInfo client, QWidget* owner = nullptr);

    // The folder of the overlay files: AppFolder + "/FORMS/" + tax year.
    std::string OverlayFolder() const;

    // ---- Set-up, by the form window before the dialog is shown
    // (SetPrinterInfo, SetSingleRecord, SetPrintHandler: RawPrintDialog).

    // The copy boxes of form `formName` from its row `copies`
    // (laser_copy_layouts.h, the description's laserCopies): captions and
    // overlay files; the truncate box from PrefTruncateSSN; then A and
    // Summary enabled, B to 4-up enabled exactly when they have an overlay
    // file. nullptr (a form without a PCL path) changes no caption.
    void SetupForForm(std::string_view formName, const LaserFormCopies* copies);
    void SetCanMarkPrinted(bool flag);
    bool CanMarkPrinted() const noexcept { return canMarkPrinted_; }
    // Whether the printer is reset after each copy; "AUTO OFF" shows and
    // blinks exactly when not.
    void SetAutoRelease(bool flag);
    // The offsets of preprinted Copy A and of the transmittal; each shows
    // in its label as "##0.0000;(##0.0000);0.00".
    void SetCopyARowOffset(float value);
    void SetCopyAColOffset(float value);
    void SetSummaryRowOffset(float value);
    void SetSummaryColOffset(float value);
    float CopyARowOffset() const noexcept { return copyARowOffset_; }
    float CopyAColOffset() const noexcept { return copyAColOffset_; }
    float SummaryRowOffset() const noexcept { return summaryRowOffset_; }
    float SummaryColOffset() const noexcept { return summaryColOffset_; }

    // ---- Operations of the job loop (SetPrinting, SetStatusText,
    // IsRecordSelected: RawPrintDialog). While printing " Designated Forms
    // " is disabled and the buttons are kept in step.

    // The checked boxes among A, B, C, D, 1, 2 and 4-up (Summary never
    // counts).
    int32_t CountCheckedCopies() const;
    // Makes the first checked of A, B, C, D, 1, 2, 4-up, Summary current
    // (CopyLabel, FourUp, InstructionsAdded) and answers its overlay file's
    // path, "" for none (values only).
    std::string PrepareNextCopy();
    // Unchecks the first checked of A, B, C, D, 1, 2, else a checked 4-up.
    void UncheckPrintedCopy();
    void SetMeterTotal(int32_t total);
    void StepMeter();
    // False when A and Fed Copy A are both checked, else the truncate box.
    bool TruncateTINs() const;

    // ---- State read by the job loop.
    bool AutoRelease() const noexcept { return autoRelease_; }
    const std::string& FormName() const noexcept { return formName_; }
    const std::string& CopyLabel() const noexcept { return copyLabel_; }
    bool FourUp() const noexcept { return fourUp_; }
    bool InstructionsAvailable() const noexcept { return instructionsAvailable_; }
    bool InstructionsAdded() const noexcept { return instructionsAdded_; }
    bool NoPreprintedFourUp() const noexcept { return noPreprintedFourUp_; }
    bool SummaryChecked() const;
    bool MarkPrintedChecked() const;

    // ---- Commands of the controls, as a click runs them.
    // The box rules; each ends with UpdateButtons and ClearStatusText.
    void BoxClick(LaserBox box);
    void FedCopyAClick();
    void PrePrintedClick();
    void MarkPrintedClick();
    // Print, Mark as printed and Fed Copy A in step with the boxes.
    void UpdateButtons();
    // The overlay file a right click on `box` shows; "" when the box has
    // no overlay display.
    std::string OverlayDisplayText(LaserBox box) const;

    // ---- The controls (for the form window's and tests' reading).
    QCheckBox& Box(LaserBox box) const noexcept { return *boxes_[LaserBoxIndex(box)]; }
    QCheckBox& FedCopyA() const noexcept { return *chIRSCopy_; }
    QCheckBox& PrePrinted() const noexcept { return *chPrePrinted_; }
    QCheckBox& MarkPrinted() const noexcept { return *chMarkPrinted_; }
    QCheckBox& SuppressTin() const noexcept { return *chSuppressTIN_; }
    QLabel& AutoReleaseLabel() const noexcept { return *lbAutoRelease_; }
    QLabel& CopyARowOffsetLabel() const noexcept { return *lbCopyARowOffset_; }
    QLabel& CopyAColOffsetLabel() const noexcept { return *lbCopyAColOffset_; }
    QLabel& SummaryRowOffsetLabel() const noexcept { return *lbSummaryRowOffset_; }
    QLabel& SummaryColOffsetLabel() const noexcept { return *lbSummaryColOffset_; }
    QGroupBox& FormsGroup() const noexcept { return *gbForms_; }
    QProgressBar& Meter() const noexcept { return *meter_; }
    QMenu& Popup() const noexcept { return *popup_; }

    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    void ShowPrinting(bool busy) override;
    // The message line is emptied before the job loop runs.
    void BeforePrint() override;
    void JobAborted() override;
    // Fed Copy A checked and red, A unchecked.
    void Shown() override;
    // The first close keeps a changed truncation choice.
    void Closing() override;
    void Blink(bool lit) override;
    // "AUTO OFF" blinks on without a single record.
    bool BlinksWithoutSingleRecord() const override { return !autoRelease_; }

private:
    void BuildControls();
    void EnableCopyBoxes();
    void UpdateCopyOptions();
    void ShowOverlayPopup(LaserBox box);
    bool Checked(LaserBox box) const;
    std::string Hint(LaserBox box) const { return hints_[LaserBoxIndex(box)]; }
    std::string OverlayFromHint(LaserBox box) const;
    void Uncheck(std::initializer_list<LaserBox> boxes);

    std::string formName_;
    std::string copyLabel_;
    float copyARowOffset_ = 0.0F;
    float copyAColOffset_ = 0.0F;
    float summaryRowOffset_ = 0.0F;
    float summaryColOffset_ = 0.0F;
    bool autoRelease_ = true;
    bool fourUp_ = false;
    bool canMarkPrinted_ = false;
    bool instructionsAvailable_ = false;
    bool instructionsAdded_ = false;
    bool noPreprintedFourUp_ = false;
    bool closed_ = false;
    std::array<std::string, kLaserBoxCount> hints_{};
    std::array<bool, kLaserBoxCount> overlayDisplay_{};

    std::array<QCheckBox*, kLaserBoxCount> boxes_{};
    QCheckBox* chIRSCopy_ = nullptr;
    QCheckBox* chPrePrinted_ = nullptr;
    QCheckBox* chMarkPrinted_ = nullptr;
    QCheckBox* chSuppressTIN_ = nullptr;
    QGroupBox* gbForms_ = nullptr;
    QLabel* lbAutoRelease_ = nullptr;
    QLabel* lbCopyARowOffset_ = nullptr;
    QLabel* lbCopyAColOffset_ = nullptr;
    QLabel* lbSummaryRowOffset_ = nullptr;
    QLabel* lbSummaryColOffset_ = nullptr;
    QProgressBar* meter_ = nullptr;
    QMenu* popup_ = nullptr;
};

} // namespace formkit
