// What the two print dialogs of raw printing (TDotMatrixDlg, TLaserDlg)
// share: the services they are made with, the " Target Printer " and
// " Client Information " groups with their labels, the tax year text of
// preprinted forms (the GDI print dialog takes it too), the blinking of
// their notice labels, and RawPrintDialog, the life both dialogs lead
// (single record, printing, the message line, Print, Cancel, closing,
// help). The client, help and printer records are the GDI print dialog's
// (gdi_print_dialog.h).
//
// Qt's user-interface thread only.
#pragma once

#include "formkit/printing/gdi_print_dialog.h"
#include "platform/widgets/prompt_owner.h"
#include "platform/widgets/qt_application.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

class QCloseEvent;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QShowEvent;
class QTimer;
class QWidget;

namespace datamodel {
class MainWindowServices;
struct ProgramValues;
struct TPrinterInfo;
} // namespace datamodel
namespace platform::settings {
class SettingsStore;
} // namespace platform::settings
namespace platform::ui {
class Dialogs;
class HelpViewer;
} // namespace platform::ui

namespace formkit {

// The services a raw print dialog works with; each must outlive it.
struct RawPrintServices {
    platform::ui::Dialogs& Dialogs;
    platform::ui::HelpViewer& Help;
    // The program key's sub-keys (the tax year text).
    platform::settings::SettingsStore& Settings;
    // The message timer (stopped while the dialog lives), SaveSettings.
    datamodel::MainWindowServices& MainWindow;
    // PrefTruncateSSN (the laser dialog keeps the user's choice in it),
    // AppFolder (where the overlay files lie).
    datamodel::ProgramValues& Program;
    GdiHelpSource HelpSource;
};

// The two information groups on top of a raw print dialog.
struct RawPrinterClientGroups {
    QGroupBox* PrinterGroup = nullptr;
    QLabel* Printer = nullptr;
    QLabel* Server = nullptr;
    QLabel* Port = nullptr;
    QLabel* Location = nullptr;
    QGroupBox* ClientGroup = nullptr;
    QLabel* ClientId = nullptr;
    QLabel* ClientName = nullptr;
    QLabel* Contact = nullptr;
    QLabel* Telephone = nullptr;
};

// Makes both groups as children of `parent`, each label named as published
// ("lbPrinter", "lbClientID", ...), and shows `client` in them.
RawPrinterClientGroups MakePrinterClientGroups(QWidget& parent, const GdiClientInfo& client);

// Shows the printer's name (shortened at its end), server, port, location.
void ShowPrinterInfo(const RawPrinterClientGroups& groups, const datamodel::TPrinterInfo& info);

// `text` shortened at its end to what `label` shows in its width.
void SetShortenedText(QLabel& label, std::string_view text);

// The tax year as the preprinted forms of `formName` take it: two blanks
// and the year's last two characters when the program's settings key
// (TGDIDlg::kProgramKey) has a sub-key named `formName`, else `taxYear`.
std::string PreprintedTaxYearText(const platform::settings::SettingsStore& settings, std::string_view formName,
                                  std::string_view taxYear);

// Red text that shows and goes every other call (the blinking labels).
void BlinkRed(QLabel& label, bool lit);

// The life a raw print dialog leads, whatever its controls: it stops the
// main window's message timer while it lives, shows the printer and the
// client, blinks "[ SINGLE RECORD ]" while one record prints, runs the
// form window's print handler from Print, asks before cancelling a job,
// keeps the message line, and refuses to close while printing. Each dialog
// builds its own controls from the parts made here and answers the hooks
// below for its own rules.
//
// The caller owns the dialog; it is not deleted on close. Qt's
// user-interface thread only; a QApplication must exist. Every reference
// handed in must outlive the dialog.
class RawPrintDialog : public QDialog {
public:
    ~RawPrintDialog() override;
    RawPrintDialog(const RawPrintDialog&) = delete;
    RawPrintDialog& operator=(const RawPrintDialog&) = delete;

    // ---- Set-up, by the form window before the dialog is shown.

    // The printer labels (name shortened, server, port, location).
    void SetPrinterInfo(const datamodel::TPrinterInfo& info);
    // The Counter of the only record to print; 0 or less prints all. From
    // 1 on, "[ SINGLE RECORD ]" shows and blinks.
    void SetSingleRecord(int32_t counter);
    // The Print button's click: the window's job loop. An exception it
    // raises passes on to the caller of the click (the message loop shows
    // it).
    void SetPrintHandler(std::function<void()> handler) { printHandler_ = std::move(handler); }

    // ---- Operations of the job loop.

    // Printing := busy, Cancelled := false; the dialog's controls in step
    // (ShowPrinting); Cancel reads "Cancel" while busy, "Close" idle.
    void SetPrinting(bool busy);
    // The message line; pending events are processed after the change.
    void SetStatusText(std::string_view text);
    void ClearStatusText() { SetStatusText({}); }
    // True when SingleRecordCounter <= 0 or equals `counter`.
    bool IsRecordSelected(int32_t counter) const noexcept;

    // ---- State read by the job loop.
    bool Cancelled() const noexcept { return cancelled_; }
    bool Printing() const noexcept { return printing_; }
    int32_t SingleRecordCounter() const noexcept { return singleRecordCounter_; }

    // ---- Commands of the controls, as a click runs them.
    void PrintClick();
    // While printing asks ConfirmOperatorAbort; Yes cancels ("Job
    // aborted"). Idle: closes the dialog.
    void CancelClick();
    void HelpClick();
    void BlinkTick();

    // ---- The shared controls (for the form window's and tests' reading).
    QLabel& SingleRecordLabel() const noexcept { return *lbSingleRecord_; }
    QLabel& MessageLabel() const noexcept { return *lbMessage_; }
    QPushButton& PrintButton() const noexcept { return *bPrint_; }
    QPushButton& CancelButton() const noexcept { return *bCancel_; }
    QPushButton& HelpButton() const noexcept { return *bHelp_; }
    const RawPrinterClientGroups& InfoGroups() const noexcept { return info_; }
    QTimer& Blinker() const noexcept { return *blinkTimer_; }

protected:
    // Names the dialog `objectName`, captions it, keeps it on top, makes
    // the blink timer and stops the main window's message timer. Help opens
    // at `helpContext`.
    RawPrintDialog(const RawPrintServices& services, GdiClientInfo client, std::string_view objectName,
                   std::string_view caption, int32_t helpContext, QWidget* owner);

    const RawPrintServices& Services() const noexcept { return services_; }
    const GdiClientInfo& Client() const noexcept { return client_; }

    // ---- The parts a dialog builds its controls from (each once).

    // The printer and client groups side by side, in a row for the
    // dialog's own layout.
    QHBoxLayout* MakeInfoRow();
    // " Messages " with the navy message line "lbMessage".
    QGroupBox* MakeMessageGroup();
    // "[ SINGLE RECORD ]" in red, hidden, as a child of `parent`.
    QLabel* MakeSingleRecordLabel(QWidget& parent);
    // Print (default, disabled), Close and Help appended to `row`, each
    // click connected to its command.
    void AddButtons(QHBoxLayout& row);
    // `handler` for a connection: an exception leaving it is shown in the
    // error box and ends there.
    template <class Handler>
    auto Guarded(Handler handler) {
        return platform::ui::GuardedHandler(services_.Dialogs, [handler](auto&&...) { handler(); });
    }

    // ---- The dialog's own rules.

    // The controls in step with SetPrinting(busy).
    virtual void ShowPrinting(bool busy) = 0;
    // After the message line changed.
    virtual void StatusShown() {}
    // Before the print handler runs.
    virtual void BeforePrint() {}
    // After the user confirmed cancelling the job.
    virtual void JobAborted() {}
    // After the dialog was shown by the program (not the window system).
    virtual void Shown() {}
    // When the dialog closes (it is not printing).
    virtual void Closing() {}
    // Each blink, with the state the blinking labels take.
    virtual void Blink(bool lit) { (void)lit; }
    // Whether the blink timer runs on without a single record.
    virtual bool BlinksWithoutSingleRecord() const { return false; }

    void showEvent(QShowEvent* event) override;
    // Refused while printing.
    void closeEvent(QCloseEvent* event) override;
    // Esc: as the Cancel button.
    void reject() override;
    // Closing is refused while printing.
    void done(int result) override;

private:
    RawPrintServices services_;
    GdiClientInfo client_;
    int32_t helpContext_ = 0;
    std::function<void()> printHandler_;
    std::string printerName_;
    int32_t singleRecordCounter_ = 0;
    bool cancelled_ = false;
    bool printing_ = false;
    // While printing the dialog owns the prompts: the question of its
    // Cancel comes in front of it.
    std::optional<platform::ui::PromptOwnerScope> printingOwner_;
    bool blinkLit_ = true;

    RawPrinterClientGroups info_;
    QLabel* lbSingleRecord_ = nullptr;
    QGroupBox* gbMessages_ = nullptr;
    QLabel* lbMessage_ = nullptr;
    QPushButton* bPrint_ = nullptr;
    QPushButton* bCancel_ = nullptr;
    QPushButton* bHelp_ = nullptr;
    QTimer* blinkTimer_ = nullptr;
};

} // namespace formkit
