// File > State && Local Winnings Report of the W-2G window (Ctrl+S):
// selects the report printer (the set-up dialog's Cancel ends it
// silently), asks preview or print at once ("State and Local Winnings
// Report") and whether to suppress details (Cancel ends the command),
// gathers the winnings of the window's W-2Gs into a memory table of its
// own (named by 8 random digits and "G"), shows it through the data
// module's work table in state, locality and winner order, runs
// TrptW2GStateWinnings over it and drops the table again. No rows:
// "Nothing to report." and no report. One run at a time.
//
// User-interface thread only.
#pragma once

#include "formkit/description/form_hooks.h"
#include "formkit/reports/memory_table_report.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace report {
class ReportPrinter;
} // namespace report

namespace forms::gambling {

inline constexpr std::string_view kWinningsReportCaption = "State and Local Winnings Report";
inline constexpr std::string_view kWinningsSuppressQuestion = "Do you want to suppress details?";
inline constexpr std::string_view kWinningsNothingToReport = "Nothing to report.";
inline constexpr std::string_view kWinningsMemoryTableError = "Error creating memory table ";

// What the command asks of its surroundings; the program's answers when
// empty (the control-report dialog, the preview window or the print).
using WinningsReportCommand = formkit::MemoryTableReportCommand;

// Runs the command (see above); answers true once the report has run.
bool RunWinningsReport(const formkit::FormCommandContext& context, const WinningsReportCommand& command);
// The File menu item's handler: RunWinningsReport with the program's
// answers.
void WinningsReportMenuCommand(const formkit::FormCommandContext& context);
bool WinningsReportEnabled(const formkit::FormCommandContext& context);

} // namespace forms::gambling
