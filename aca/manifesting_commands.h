// The commands of the transmission management window that other parts of
// the ACA filing code carry out: reading an acknowledgement into a
// cross-reference (XREF) file and viewing both, uploading an outside
// form-data file or an IRS test scenario. Each gets the window's current
// log row through the data module's Transmissions table, which stands on
// it; an empty function leaves its command disabled. After a command the
// window refreshes its rows (an upload may have added one).
#pragma once

#include <functional>

class QWidget;

namespace aca {

struct ManifestingCommands {
    // "Create XREF file..." on a row with a receipt ID.
    std::function<void(QWidget& window)> CreateXref;
    // "View Acknowledgement..." on a row with status "E" or "R".
    std::function<void(QWidget& window)> ViewAcknowledgement;
    // "View XREF File..." on a row with a receipt ID.
    std::function<void(QWidget& window)> ViewXref;
    // "Upload Transmittal".
    std::function<void(QWidget& window)> UploadTransmittal;
    // "Upload Test" > "SCENARIO 1 (1095-B)" .. "SCENARIO 3 (1095-C)", with
    // the scenario's number 1 to 3.
    std::function<void(QWidget& window, int scenario)> UploadTestScenario;
};

} // namespace aca
