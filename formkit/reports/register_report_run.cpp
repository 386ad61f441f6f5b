// The form window's register commands (see register_report_run.h).
#include "formkit/reports/register_report_run.h"

#include "clients/reports/report_preview.h"
#include "datamodel/data_module.h"
#include "datamodel/main_window_services.h"
#include "datamodel/message_routines.h"
#include "datamodel/printer_routines.h"
#include "engine/access/table.h"
#include "formkit/window/form_host.h"
#include "formkit/reports/register_report.h"
#include "formkit/printing/report_print_now.h"
#include "formkit/window/tax_child.h"
#include "formkit/window/tax_child_entry.h"
#include "formkit/window/tax_child_services.h"
#include "platform/base/exception.h"
#include "platform/print/printer.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>

#include <exception>
#include <memory>
#include <optional>
#include <utility>

namespace formkit {
namespace register_run {
namespace {

// The name the listing of one window class runs under in the main window's
// runs.
std::string RunName(const TTaxChild& form) { return "Register " + form.ClassName(); }

// An application cursor for as long as it is held; Release gives the
// default back early.
class OverrideCursor {
public:
    explicit OverrideCursor(Qt::CursorShape shape) { QApplication::setOverrideCursor(QCursor(shape)); }
    ~OverrideCursor() { Release(); }
    OverrideCursor(const OverrideCursor&) = delete;
    OverrideCursor& operator=(const OverrideCursor&) = delete;
    void Release() {
        if (held_) QApplication::restoreOverrideCursor();
        held_ = false;
    }

private:
    bool held_ = true;
};

// The window quiet while its listing runs: the record remembered, the main
// window's record toolbar panel disabled, the data-aware controls
// suspended and Printing set. Undone in the reverse order on every way
// out, the window put back on its record (refreshed when the record is
// gone); nothing raised from the undoing.
class QuietWindow {
public:
    explicit QuietWindow(TTaxChild& form) : form_(form), returns_(form.ReturnTable()) {
        if (returns_.Active() && !returns_.IsEmpty()) bookmark_ = returns_.GetBookmark();
        FormHost& host = form.Services().MainWindow;
        panelWasEnabled_ = host.RecordToolbarEnabled();
        host.SetRecordToolbarEnabled(false);
        returns_.DisableControls();
        form_.Busy().Printing = true;
    }
    ~QuietWindow() {
        form_.Busy().Printing = false;
        try {
            returns_.EnableControls();
        } catch (const std::exception&) {
        }
        if (panelWasEnabled_) form_.Services().MainWindow.SetRecordToolbarEnabled(true);
        ReturnToRecord();
    }
    QuietWindow(const QuietWindow&) = delete;
    QuietWindow& operator=(const QuietWindow&) = delete;

private:
    void ReturnToRecord() noexcept {
        if (!bookmark_ || !returns_.Active()) return;
        try {
            if (returns_.BookmarkValid(*bookmark_)) {
                returns_.GotoBookmark(*bookmark_);
                return;
            }
        } catch (const std::exception&) {
        }
        try {
            returns_.Refresh();
        } catch (const std::exception&) {
            // The window keeps what it shows; the listing's own outcome is
            // what the user hears about.
        }
    }

    TTaxChild& form_;
    zod::TZODTable& returns_;
    std::optional<platform::TBookmark> bookmark_;
    bool panelWasEnabled_ = false;
};

bool AskChoice(TTaxChild& form, RegisterVariant variant) {
    switch (variant) {
    case RegisterVariant::MissingTin:
        return form.AskMissingTINRegister();
    case RegisterVariant::TinMatchingError:
        return form.AskTINMatchingErrorRegister();
    case RegisterVariant::CfspException:
        return form.AskCFSPExceptionRegister();
    case RegisterVariant::All:
        break;
    }
    return form.AskRegisterListing();
}

// Posts the window's pending edit; a refused post raises (its message
// shown by the post). The table is in browse state afterwards.
void PostPendingEdit(zod::TZODTable& returns) {
    if (!returns.Active()) return;
    if (returns.State() == platform::dsEdit || returns.State() == platform::dsInsert) returns.Post();
    if (returns.State() == platform::dsEdit || returns.State() == platform::dsInsert) returns.Cancel();
}

} // namespace
} // namespace register_run

std::string RegisterTitle(const TTaxChild& form) { return form.FormName() + " Register Listing"; }

bool RegisterRunning(const TTaxChild& form) {
    return form.Services().MainWindow.Runs().IsRunning(register_run::RunName(form));
}

void RunRegister(TTaxChild& form, RegisterVariant variant, const RegisterReportRun& run) {
    const TaxChildServices& services = form.Services();
    const std::unique_ptr<zod::TZODTable> cursor = OpenListingCursor(form.ReturnTable());
    // A form with a listing of its own (it offers the Missing TIN variant
    // only).
    if (const auto own = form.Description().reporting.registerReport;
        own != nullptr && (variant == RegisterVariant::All || variant == RegisterVariant::MissingTin)) {
        const std::unique_ptr<TrptRegister> listing =
            own(RegisterSources{services.DataModule.Client(), services.Program, *cursor, RegisterTitle(form),
                                form.Description(), variant == RegisterVariant::MissingTin});
        const std::unique_ptr<report::ReportPrinter> printer = listing->MakePrinter();
        run(*printer);
        listing->AfterPreview(&services.MainWindow);
        return;
    }
    Trpt1099Register reportForm(services.DataModule.Client(), services.Program, *cursor, RegisterTitle(form),
                                form.Description());
    switch (variant) {
    case RegisterVariant::All:
        break;
    case RegisterVariant::MissingTin:
        reportForm.SetMissingTIN(true);
        break;
    case RegisterVariant::TinMatchingError:
        reportForm.SetTINMatchingError(true);
        break;
    case RegisterVariant::CfspException:
        reportForm.SetCFSPException(true);
        break;
    }
    const std::unique_ptr<report::ReportPrinter> printer = reportForm.MakePrinter();
    run(*printer);
    reportForm.AfterPreview(&services.MainWindow);
}

void RunRegisterCommand(TTaxChild& form, RegisterVariant variant, const clients::ReportPreviewServices& preview) {
    namespace run = register_run;
    const TaxChildServices& services = form.Services();
    platform::ui::Dialogs& dialogs = services.Desktop.dialogs;
    if (variant == RegisterVariant::TinMatchingError && !form.Fields().TinMatchingApplies)
        datamodel::ErrorAbortFmt(dialogs, kTinMatchingNotApplicable, form.FormName());
    if (RegisterRunning(form)) return;

    form.SelectReportPrinter();
    platform::print::Printer& printer = services.Desktop.printer;
    datamodel::TPrinterInfo info;
    datamodel::GetPrinterInfo(dialogs, printer, printer.SelectedName(), info);
    const bool printNow = run::AskChoice(form, variant);
    run::PostPendingEdit(form.ReturnTable());

    {
        const datamodel::RunningRuns::Mark running(services.MainWindow.Runs(), run::RunName(form));
        run::OverrideCursor cursor(printNow ? Qt::BusyCursor : Qt::WaitCursor);
        const run::QuietWindow quiet(form);
        RunRegister(form, variant, [&](report::ReportPrinter& report) {
            if (printNow) {
                PrintReportNowWithProgress(form.Services(), preview, report);
                return;
            }
            cursor.Release();
            const TTaxChild::CommandAside aside(&form);
            clients::RunPreview(preview, report, form.window());
        });
    }
    zod::TZODTable& returns = form.ReturnTable();
    if (returns.Active() && returns.State() == platform::dsEdit) returns.Cancel();
    FocusEntryControl(form, "TIN");
}

} // namespace formkit
