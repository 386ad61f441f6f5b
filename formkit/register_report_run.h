// The form window's register commands (File > Register and its Missing TIN,
// TIN Matching Error and CFSP Exception variants): makes the register of
// the window's return table, sets the variant, hands its printer to the
// preview or print run, announces an empty listing and frees the register
// (which takes its filter off the table).
//
// Qt's user-interface thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class QWidget;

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

// The title of the window's register: its form name + " Register Listing".
std::string RegisterTitle(const TTaxChild& form);

// Runs the register of `form`'s return table in `variant` through `run`,
// then hides the tray message and, for an empty listing, shows the title
// and "There are no records to report". The table's filter is off again
// afterwards, also when the report or the run raised (their errors pass
// on).
void RunRegister(TTaxChild& form, RegisterVariant variant, const RegisterReportRun& run);

// The command as the menu runs it: the register in the report preview
// (modal; RunPreview) over `preview`'s services.
void PreviewRegister(TTaxChild& form, RegisterVariant variant, const clients::ReportPreviewServices& preview);

} // namespace formkit
