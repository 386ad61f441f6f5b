// Printing the extension-of-time control report (TrptExtOfTime): the
// report printer of the print method confirmed in the printer setup, the
// filers written put into a memory table that the data module's work table
// shows for the report, the pages generated and drawn into the print job's
// PDF, and the tray message naming the printer. The work table, the memory
// table and the cursor are put back however the printing ends.
// Qt's user-interface thread only.
#pragma once

#include "clients/extension_of_time_services.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace clients {

// One filer of the report: its Client id, name and TIN as the list shows
// them (Windows-1252).
struct ExtensionReportRow {
    std::string Id;
    std::string Name;
    std::string Tin;
};

// What the report tells.
struct ExtensionReportJob {
    // The file written, a path of this system.
    std::string FileName;
    // The records the file holds.
    int32_t RecordCount = 0;
    // The captions of the types of returns requested, in list order.
    std::vector<std::string> Documents;
    // The filers the file holds.
    std::vector<ExtensionReportRow> Rows;
    // The control code the file went under and the transmitter's name.
    std::string Tcc;
    std::string TransmitterName;
};

// The tray message's title when the report prints (the text is the
// printer's name), and the start of the message of a failed creation of
// the memory table.
inline constexpr std::string_view kExtensionReportPrintingTray = "Control Report is printing on";
inline constexpr std::string_view kExtensionMemoryTableError = "Error creating memory table ";

// The memory table's name for `number` (below 100,000,000): the number in
// 8 digits with leading zeros, then "E".
std::string ExtensionMemoryTableName(uint32_t number);

// Prints `job`'s control report. Answers false, printing nothing, when the
// printer setup is cancelled; true once the report went to the printer.
// A memory table that cannot be made shows "Error creating memory table "
// + name + CR LF CR LF + the engine's message in the error box and raises
// the silent platform::EAbort. Other failures (the data set, the PDF
// file: platform::print::EPrintError) pass on.
bool PrintExtensionControlReport(const ExtensionOfTimeServices& services, const ExtensionReportJob& job);

} // namespace clients
