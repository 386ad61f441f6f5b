// The "Client Master" task of the client management window: the client
// master list (client_master_report.h) of the data module's Client table in
// the order the window shows, in the report preview.
//
// Qt's user-interface thread only; a QApplication must exist for the
// preview window.
#pragma once

#include <functional>
#include <string_view>

class QWidget;

namespace datamodel {
class TQLDM;
} // namespace datamodel

namespace report {
class ReportPrinter;
} // namespace report

namespace clients {

struct ReportPreviewServices;

// Shows a generated report and returns once its window has closed.
using ClientMasterPreviewRun = std::function<void(report::ReportPrinter& printer)>;

// Runs the client master list: remembers the data module's Client index,
// gives the table `clientIndexName` (the client list's order), makes the
// report and hands its printer to `runPreview`, then puts the index back,
// also when the report or the preview raised (their errors pass on).
// Answers false, doing nothing, while a client master list is running
// already (a second request from the same window); true otherwise.
bool PreviewClientMaster(datamodel::TQLDM& dataModule, std::string_view clientIndexName,
                         const ClientMasterPreviewRun& runPreview);

// The task as the window runs it: selects the report printer of the print
// method (PrintMethod "L", "G", "D" and the preferences' report printers)
// in the preview's printer, hides `window` (may be null), runs the report
// in TrptPreview (RunPreview, modal) and shows `window` again, also after
// an error. A printer that cannot be selected ends the task through the
// error box and the silent abort, before anything is hidden.
bool PreviewClientMaster(datamodel::TQLDM& dataModule, std::string_view clientIndexName,
                         const ReportPreviewServices& preview, QWidget* window);

} // namespace clients
