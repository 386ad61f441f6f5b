// The report choices of the form windows (see report_choices.h) and
// TTaxChild's Ask... steps.
#include "formkit/reports/report_choices.h"

#include "formkit/reports/control_report_dialog.h"
#include "formkit/window/tax_child.h"
#include "platform/base/exception.h"

#include <optional>
#include <stdexcept>

namespace formkit {

// Turns a report kind into a dialog caption, shows the shared control-report dialog under it and
// reduces the answer to a bool: true to print at once, false to preview. The TTaxChild steps
// differ only in the kind they pass; AskWindowReportChoice finds the dialog through the window's
// services and hands over the window's fields. A dialog that ends without a choice leaves as
// EAbort, so a caller that gets a bool back can go on.
std::string_view ReportChoiceCaption(ReportChoice report) {
    switch (report) {
    case ReportChoice::ControlReport:
        return "Control Report";
    case ReportChoice::RegisterListing:
        return "Register Listing";
    case ReportChoice::MissingTINRegister:
        return "Missing TIN Register";
    case ReportChoice::CFSPExceptionRegister:
        return "CFSP Exception Register";
    case ReportChoice::TINMatchingErrorRegister:
        return "TIN Matching Error Register";
    }
    // Reached only by a value outside the enumerators, since each case above returns.
    return "Control Report";
}

bool AskReportChoice(TfmControlReportDlg& dialog, ReportChoice report, TaxChildFields& fields) {
    const std::optional<ControlReportChoice> choice = AskControlReport(dialog, ReportChoiceCaption(report));
    // The bool result has no room for a cancel, so it leaves as an exception, before fields is
    // touched.
    if (!choice) throw platform::EAbort();
    // The register listings share this dialog, so storing their answer too would overwrite the
    // setting kept for the control report.
    if (report == ReportChoice::ControlReport) fields.TruncateReportTINs = choice->TruncateTINs;
    return !choice->Preview;
}

TfmControlReportDlg& ProgramControlReportDialog(const TaxChildServices& services) {
    return RequiredDialog(services.Dialogs.ControlReport, "control report dialog");
}

namespace {

bool AskWindowReportChoice(const TaxChildServices& services, ReportChoice report, TaxChildFields& fields) {
    return AskReportChoice(ProgramControlReportDialog(services), report, fields);
}

} // namespace

bool TTaxChild::AskControlReport() { return AskWindowReportChoice(services_, ReportChoice::ControlReport, fields_); }
bool TTaxChild::AskRegisterListing() {
    return AskWindowReportChoice(services_, ReportChoice::RegisterListing, fields_);
}
bool TTaxChild::AskMissingTINRegister() {
    return AskWindowReportChoice(services_, ReportChoice::MissingTINRegister, fields_);
}
bool TTaxChild::AskCFSPExceptionRegister() {
    return AskWindowReportChoice(services_, ReportChoice::CFSPExceptionRegister, fields_);
}
bool TTaxChild::AskTINMatchingErrorRegister() {
    return AskWindowReportChoice(services_, ReportChoice::TINMatchingErrorRegister, fields_);
}

} // namespace formkit
