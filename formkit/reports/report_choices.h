// The report choices of the form windows: before the control report or a
// register listing runs, the control-report dialog (TfmControlReportDlg)
// asks whether to preview it or print it at once, and for the control
// report alone whether taxpayer IDs print truncated.
//
// Qt's user-interface thread only.
#pragma once

#include <cstdint>
#include <string_view>

namespace formkit {

class TfmControlReportDlg;
struct TaxChildFields;
struct TaxChildServices;

// The reports the dialog is asked for.
enum class ReportChoice : uint8_t {
    ControlReport,
    RegisterListing,
    MissingTINRegister,
    CFSPExceptionRegister,
    TINMatchingErrorRegister,
};

// The dialog's caption for `report` ("Control Report", "Register
// Listing", "Missing TIN Register", "CFSP Exception Register", "TIN
// Matching Error Register").
std::string_view ReportChoiceCaption(ReportChoice report);

// Shows `dialog` modally under the caption of `report`. Anything but OK
// raises the silent platform::EAbort (the command ends without a word).
// For the control report alone the dialog's truncate box goes into
// `fields`.TruncateReportTINs; the other reports leave it as it was.
// Answers true for "Print now (no preview)", false for "Preview (print
// optional)".
bool AskReportChoice(TfmControlReportDlg& dialog, ReportChoice report, TaxChildFields& fields);

// The program's control-report dialog ("fmControlReportDlg", through
// `services`.Dialogs). Raises std::logic_error when there is none.
TfmControlReportDlg& ProgramControlReportDialog(const TaxChildServices& services);

} // namespace formkit
