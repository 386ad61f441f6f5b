// A form window's report printed at once under the long-operation window
// (see report_print_now.h).
#include "formkit/printing/report_print_now.h"

#include "clients/reports/report_preview.h"
#include "formkit/window/form_host.h"
#include "formkit/window/tax_child_services.h"
#include "platform/widgets/long_operation.h"
#include "report/report_printer.h"

#include <cstdint>

namespace formkit {

// Runs a report straight to print while a progress window, titled after the report, is up for as
// long as the call lasts.
bool PrintReportNowWithProgress(const TaxChildServices& services, const clients::ReportPreviewServices& preview,
                                report::ReportPrinter& printer) {
    platform::ui::LongOperation progress(services.MainWindow.DialogParent(), services.Desktop.clock,
                                         services.Desktop.dialogs, printer.Title(), "Printing...");
    // Step's answer goes back to the run, which is how a Cancel in the progress window ends it and
    // turns the result false.
    return clients::PrintReportNow(preview, printer,
                                   [&progress](int64_t done, int64_t total) { return progress.Step(done, total); });
}

} // namespace formkit
