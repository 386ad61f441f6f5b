// TDotMatrixDlg, "Dot Matrix Print Options": the print-options dialog of
// dot-matrix printing on preprinted continuous forms. It holds the user's
// choice (the forms, or the 1096/W-3 summary, an alignment, mark as
// printed), shows the target printer, the client and a line of general
// information (the W-2's width and column offset), and lets the form
// window's job loop report progress and poll for cancellation. The dialog
// prints nothing: its Print button runs the handler the form window binds
// (SetPrintHandler), which writes through TGenericPrinter.
//
// How a form window uses it:
//   TDotMatrixDlg dlg(services, client, window);
//   dlg.SetPrinterInfo(info);      // GetPrinterInfo(PrefDotFormPrinter)
//   dlg.SetSingleRecord(counter);
//   dlg.SetupForForm("W-2", form.printing.dotMatrixChoices);
//   dlg.SetCanMarkPrinted(tableCanModify);
//   dlg.AddGeneralInfo("1-Wide, "); dlg.AddGeneralInfo("Column offset = 3");
//   dlg.SetPrintHandler([&] { JobLoop(dlg); });
//   dlg.exec();
// The job loop: SetPrinting(true); per record processEvents, Cancelled()
// (abort the job when set), IsRecordSelected(counter), SetStatusText(...);
// AnnounceAlignment() after an alignment; SetPrinting(false) in its final
// block.
//
// The caller owns the dialog; it is not deleted on close. Closing is
// refused while printing. The main window's message timer stops while the
// dialog lives. The life it shares with the PCL dialog is RawPrintDialog's
// (raw_print_dialog_parts.h).
//
// Qt's user-interface thread only; a QApplication must exist. Every
// reference handed in must outlive the dialog.
#pragma once

#include "formkit/description/form_description.h"
#include "formkit/printing/raw_print_dialog_parts.h"

#include <cstdint>
#include <string>
#include <string_view>

class QCheckBox;
class QGroupBox;
class QLabel;
class QWidget;

namespace formkit {

class TDotMatrixDlg : public RawPrintDialog {
public:
    static constexpr std::string_view kObjectName = "DotMatrixDlg";
    static constexpr std::string_view kCaption = "Dot Matrix Print Options";
    static constexpr std::string_view kAlignNotice =
        "Always do enough alignments to begin printing at top of a new form";
    static constexpr std::string_view kAlignmentPrinting = "The alignment you requested is now printing!";
    static constexpr int32_t kHelpContext = 325;

    TDotMatrixDlg(const RawPrintServices& services, GdiClientInfo client, QWidget* owner = nullptr);

    // ---- Set-up, by the form window before the dialog is shown
    // (SetPrinterInfo, SetSingleRecord, SetPrintHandler: RawPrintDialog).

    // The captions of Forms and Summary of the form `formName` with
    // `choices`, and its preprinted tax year text (none unless
    // choices.preprintedTaxYear).
    void SetupForForm(std::string_view formName, const DotMatrixChoices& choices);
    // Whether the form's table can be modified (Mark as printed).
    void SetCanMarkPrinted(bool flag) { canMarkPrinted_ = flag; }
    bool CanMarkPrinted() const noexcept { return canMarkPrinted_; }
    // Appends `text` to the general information; an empty text empties it.
    // The panel shows exactly while the information is not empty.
    void AddGeneralInfo(std::string_view text);
    const std::string& GeneralInfo() const noexcept { return generalInfo_; }

    // ---- Operations of the job loop (SetPrinting, SetStatusText,
    // IsRecordSelected: RawPrintDialog). While printing every control of
    // " Designated Forms " is disabled and Print too; a change of the
    // message line enables Mark as printed exactly when Forms is checked
    // and the table can be modified.

    // With Alignment checked: a beep and "The alignment you requested is
    // now printing!" on the message line.
    void AnnounceAlignment();
    // Print enabled exactly when Forms or Summary is checked.
    void UpdatePrintButton();

    // ---- State read by the job loop.
    const std::string& TaxYearText() const noexcept { return taxYearText_; }
    bool FormsChecked() const;
    bool SummaryChecked() const;
    bool AlignChecked() const;
    bool MarkPrintedChecked() const;

    // ---- Commands of the controls, as a click runs them.
    void FormClick();
    void SummaryClick();
    void AlignClick();
    void MarkPrintedClick();

    // ---- The controls (for the form window's and tests' reading).
    QCheckBox& FormsBox() const noexcept { return *chForm_; }
    QCheckBox& SummaryBox() const noexcept { return *chSummary_; }
    QCheckBox& MarkPrinted() const noexcept { return *chMarkPrinted_; }
    QCheckBox& AlignBox() const noexcept { return *chAlign_; }
    QLabel& AlignNotice() const noexcept { return *pnAlignNotice_; }
    QWidget& GeneralPanel() const noexcept { return *pnGeneral_; }
    QLabel& GeneralLabel() const noexcept { return *lbGeneral_; }
    QGroupBox& FormsGroup() const noexcept { return *gbForms_; }

protected:
    void ShowPrinting(bool busy) override;
    void StatusShown() override;

private:
    void BuildControls();

    std::string generalInfo_;
    std::string taxYearText_;
    bool canMarkPrinted_ = false;

    QGroupBox* gbForms_ = nullptr;
    QCheckBox* chForm_ = nullptr;
    QCheckBox* chSummary_ = nullptr;
    QCheckBox* chMarkPrinted_ = nullptr;
    QCheckBox* chAlign_ = nullptr;
    QLabel* pnAlignNotice_ = nullptr;
    QWidget* pnGeneral_ = nullptr;
    QLabel* lbGeneral_ = nullptr;
};

} // namespace formkit
