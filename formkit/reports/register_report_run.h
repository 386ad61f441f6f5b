// The form window's register commands (File > Register Listing and its
// Missing TIN, TIN Matching Error and CFSP Exception variants).
//
// RunRegister makes the listing of the window's form over a cursor of its
// own on the window's return table, applies the variant, hands its printer
// to the preview or print run and announces an empty listing. The window's
// table is neither filtered nor moved by it.
//
// RunRegisterCommand is the whole command as the menu runs it:
//   0. the TIN Matching Error variant of a form whose registry row says TIN
//      matching does not apply: the Publication 2108A message, silent end;
//   1. a listing of this form already running (its preview open): nothing;
//   2. the report printer chosen (Cancel: silent end) and described;
//   3. the report choice of the variant's dialog (Cancel: silent end);
//   4. a pending edit of the window posted (a refused post: its message,
//      no listing), the table back in browse state;
//   5. the record remembered, the main window's record toolbar panel
//      disabled, the data-aware controls suspended, Printing set;
//   6. RunRegister, previewed or printed at once;
//   7. whatever happened in 6: Printing cleared, the controls resumed, the
//      panel enabled, the cursor back to the default, the window on its
//      record again (refreshed when that record is gone); an error of 6
//      then passes on to the caller's error display;
//   8. the TIN edit takes the focus.
// While a listing runs, another report of the window (the control report,
// the state report, another form's listing) still opens.
//
// Qt's user-interface thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace clients {
struct ReportPreviewServices;
} // namespace clients

namespace report {
class ReportPrinter;
} // namespace report

namespace formkit {

class TTaxChild;

enum class RegisterVariant : uint8_t { All, MissingTin, TinMatchingError, CfspException };

// Shows (or prints) a generated report and returns once it is done.
using RegisterReportRun = std::function<void(report::ReportPrinter& printer)>;

inline constexpr std::string_view kTinMatchingNotApplicable =
    "Pursuant to IRS Publication 2108A, TIN Matching\r\ndoes not apply to recipients of Form %s";

// The title of the window's register: its form name + " Register Listing".
std::string RegisterTitle(const TTaxChild& form);

// Runs the register of `form`'s return table in `variant` through `run`,
// then hides the tray message and, for an empty listing, shows the title
// and "There are no records to report". Errors of the report or the run
// pass on.
void RunRegister(TTaxChild& form, RegisterVariant variant, const RegisterReportRun& run);

// The command as the menu runs it (steps above); the listing is previewed
// (modal, clients::RunPreview) or printed at once over `preview`'s
// services. The silent platform::EAbort ends it on a cancel or a refusal
// that was shown.
void RunRegisterCommand(TTaxChild& form, RegisterVariant variant, const clients::ReportPreviewServices& preview);

// Whether a listing of `form`'s window class is running now in its main
// window (between the report choice and the end of its preview or print).
bool RegisterRunning(const TTaxChild& form);

} // namespace formkit
