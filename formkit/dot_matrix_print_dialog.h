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
//   dlg.SetupForForm("W-2");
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
// dialog lives.
//
// Qt's user-interface thread only; a QApplication must exist. Every
// reference handed in must outlive the dialog.
#pragma once

#include "formkit/raw_print_dialog_parts.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

class QCheckBox;
class QCloseEvent;
class QGroupBox;
class QLabel;
class QPushButton;
class QShowEvent;
class QTimer;
class QWidget;

namespace formkit {

class TDotMatrixDlg : public QDialog {
public:
    static constexpr std::string_view kObjectName = "DotMatrixDlg";
    static constexpr std::string_view kCaption = "Dot Matrix Print Options";
    static constexpr std::string_view kAlignNotice =
        "Always do enough alignments to begin printing at top of a new form";
    static constexpr std::string_view kAlignmentPrinting = "The alignment you requested is now printing!";
    static constexpr int32_t kHelpContext = 325;

    TDotMatrixDlg(const RawPrintServices& services, GdiClientInfo client, QWidget* owner = nullptr);
    ~TDotMatrixDlg() override;
    TDotMatrixDlg(const TDotMatrixDlg&) = delete;
    TDotMatrixDlg& operator=(const TDotMatrixDlg&) = delete;

    // ---- Set-up, by the form window before the dialog is shown.

    // The printer labels (name shortened, server, location, port).
    void SetPrinterInfo(const datamodel::TPrinterInfo& info);
    // The Counter of the only record to print; 0 or less prints all. From
    // 1 on, "[ SINGLE RECORD ]" shows and blinks.
    void SetSingleRecord(int32_t counter);
    // The captions of Forms and Summary for `formName`, and the tax year
    // text (none for "W-2C").
    void SetupForForm(std::string_view formName);
    // Whether the form's table can be modified (Mark as printed).
    void SetCanMarkPrinted(bool flag) { canMarkPrinted_ = flag; }
    bool CanMarkPrinted() const noexcept { return canMarkPrinted_; }
    // Appends `text` to the general information; an empty text empties it.
    // The panel shows exactly while the information is not empty.
    void AddGeneralInfo(std::string_view text);
    const std::string& GeneralInfo() const noexcept { return generalInfo_; }
    // The Print button's click: the window's job loop. An exception it
    // raises passes on to the caller of the click (the message loop shows
    // it).
    void SetPrintHandler(std::function<void()> handler) { printHandler_ = std::move(handler); }

    // ---- Operations of the job loop.

    // Printing := busy, Cancelled := false; every control of " Designated
    // Forms " disabled while busy and enabled otherwise; Print enabled
    // exactly when idle; Cancel reads "Cancel" while busy, "Close" idle.
    void SetPrinting(bool busy);
    // The message line, pending events processed; Mark as printed enabled
    // exactly when Forms is checked and the table can be modified.
    void SetStatusText(std::string_view text);
    void ClearStatusText();
    // With Alignment checked: a beep and "The alignment you requested is
    // now printing!" on the message line.
    void AnnounceAlignment();
    // Print enabled exactly when Forms or Summary is checked.
    void UpdatePrintButton();
    // True when SingleRecordCounter <= 0 or equals `counter`.
    bool IsRecordSelected(int32_t counter) const noexcept;

    // ---- State read by the job loop.
    bool Cancelled() const noexcept { return cancelled_; }
    bool Printing() const noexcept { return printing_; }
    const std::string& TaxYearText() const noexcept { return taxYearText_; }
    int32_t SingleRecordCounter() const noexcept { return singleRecordCounter_; }
    bool FormsChecked() const;
    bool SummaryChecked() const;
    bool AlignChecked() const;
    bool MarkPrintedChecked() const;

    // ---- Commands of the controls, as a click runs them.
    void PrintClick();
    // While printing asks ConfirmOperatorAbort; Yes cancels ("Job
    // aborted"). Idle: closes the dialog.
    void CancelClick();
    void HelpClick();
    void FormClick();
    void SummaryClick();
    void AlignClick();
    void MarkPrintedClick();
    void BlinkTick();

    // ---- The controls (for the form window's and tests' reading).
    QCheckBox& FormsBox() const noexcept { return *chForm_; }
    QCheckBox& SummaryBox() const noexcept { return *chSummary_; }
    QCheckBox& MarkPrinted() const noexcept { return *chMarkPrinted_; }
    QCheckBox& AlignBox() const noexcept { return *chAlign_; }
    QLabel& AlignNotice() const noexcept { return *pnAlignNotice_; }
    QWidget& GeneralPanel() const noexcept { return *pnGeneral_; }
    QLabel& GeneralLabel() const noexcept { return *lbGeneral_; }
    QLabel& SingleRecordLabel() const noexcept { return *lbSingleRecord_; }
    QLabel& MessageLabel() const noexcept { return *lbMessage_; }
    QGroupBox& FormsGroup() const noexcept { return *gbForms_; }
    QPushButton& PrintButton() const noexcept { return *bPrint_; }
    QPushButton& CancelButton() const noexcept { return *bCancel_; }
    QPushButton& HelpButton() const noexcept { return *bHelp_; }
    const RawPrinterClientGroups& InfoGroups() const noexcept { return info_; }
    QTimer& Blinker() const noexcept { return *blinkTimer_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Esc: as the Cancel button.
    void reject() override;
    // Closing is refused while printing.
    void done(int result) override;

private:
    void BuildControls();

    RawPrintServices services_;
    GdiClientInfo client_;
    std::function<void()> printHandler_;
    std::string printerName_;
    std::string generalInfo_;
    std::string taxYearText_;
    int32_t singleRecordCounter_ = 0;
    bool cancelled_ = false;
    bool printing_ = false;
    bool canMarkPrinted_ = false;
    bool blinkLit_ = true;

    RawPrinterClientGroups info_;
    QGroupBox* gbForms_ = nullptr;
    QGroupBox* gbMessages_ = nullptr;
    QCheckBox* chForm_ = nullptr;
    QCheckBox* chSummary_ = nullptr;
    QCheckBox* chMarkPrinted_ = nullptr;
    QCheckBox* chAlign_ = nullptr;
    QLabel* pnAlignNotice_ = nullptr;
    QWidget* pnGeneral_ = nullptr;
    QLabel* lbGeneral_ = nullptr;
    QLabel* lbSingleRecord_ = nullptr;
    QLabel* lbMessage_ = nullptr;
    QPushButton* bPrint_ = nullptr;
    QPushButton* bCancel_ = nullptr;
    QPushButton* bHelp_ = nullptr;
    QTimer* blinkTimer_ = nullptr;
};

} // namespace formkit
