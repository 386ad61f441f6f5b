// TTaxChild's listing commands (see tax_child.h): the register listings
// and the state income / withholding report, each asked through the
// control-report dialog, then previewed or printed at once.
#include "formkit/window/tax_child.h"

#include "clients/reports/report_preview.h"
#include "formkit/reports/control_report_dialog.h"
#include "formkit/window/form_host.h"
#include "formkit/reports/register_report_run.h"
#include "formkit/printing/report_print_now.h"
#include "formkit/reports/report_choices.h"
#include "formkit/reports/state_income_report_run.h"

#include <optional>
#include <string_view>

namespace formkit {
namespace {

clients::ReportPreviewServices ReportsPreviewServices(const TaxChildServices& services) {
    return clients::ReportPreviewServices{services.Desktop.dialogs, services.Desktop.printer, services.Desktop.screen,
                                          services.Program, &services.MainWindow};
}

// Previews `printer` over the window, or prints it at once.
void ReportsShow(TTaxChild& window, report::ReportPrinter& printer, bool printNow) {
    const clients::ReportPreviewServices preview = ReportsPreviewServices(window.Services());
    if (printNow) {
        PrintReportNowWithProgress(window.Services(), preview, printer);
        return;
    }
    const TTaxChild::CommandAside aside(&window);
    clients::RunPreview(preview, printer, window.window());
}

} // namespace

void TTaxChild::RegisterCommand(RegisterVariant variant) {
    RunRegisterCommand(*this, variant, ReportsPreviewServices(services_));
}

void TTaxChild::StateIncomeReportCommand() {
    StateIncomeCommand command;
    command.AskReportChoice = [this](std::string_view caption) -> std::optional<bool> {
        const std::optional<ControlReportChoice> choice =
            formkit::AskControlReport(ProgramControlReportDialog(services_), caption);
        if (!choice) return std::nullopt;
        return choice->Preview;
    };
    command.Run = [this](report::ReportPrinter& printer, bool preview) { ReportsShow(*this, printer, !preview); };
    RunStateIncome(*this, command);
}

} // namespace formkit
