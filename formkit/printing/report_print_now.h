// A form window's report printed at once (no preview) under the
// long-operation window, with Cancel: the pages are made and drawn into the
// print file with the window's events let through between them, and a
// cancelled run writes no file.
//
// Qt's user-interface thread only.
#pragma once

namespace clients {
struct ReportPreviewServices;
} // namespace clients
namespace report {
class ReportPrinter;
} // namespace report

namespace formkit {

struct TaxChildServices;

// Makes and prints `printer` at once; answers false when the user
// cancelled (nothing written), true otherwise.
bool PrintReportNowWithProgress(const TaxChildServices& services, const clients::ReportPreviewServices& preview,
                                report::ReportPrinter& printer);

} // namespace formkit
