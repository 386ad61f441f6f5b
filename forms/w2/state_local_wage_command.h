// File > State && Local Wage Report of the W-2 window: selects the report
// printer (the set-up dialog's Cancel ends it silently), asks preview or
// print at once ("State and Local Wage Report") and whether to suppress
// details (Cancel ends the command), gathers the rows of the window's W-2s
// into a memory table of its own (named by 8 random digits and "W"),
// shows it through the data module's work table in state, locality and
// name order, runs TrptW2StateWage over it and drops the table again.
// No rows: "Nothing to report." and no report. One run at a time: while
// the report runs (its preview open) the command does nothing.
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

namespace forms::w2 {

inline constexpr std::string_view kWageReportCaption = "State and Local Wage Report";
inline constexpr std::string_view kWageSuppressQuestion = "Do you want to suppress details?";
inline constexpr std::string_view kWageNothingToReport = "Nothing to report.";
inline constexpr std::string_view kWageMemoryTableError = "Error creating memory table ";

// What the command asks of its surroundings; the program's answers when
// empty (the control-report dialog, the preview window or the print).
using WageReportCommand = formkit::MemoryTableReportCommand;

// Runs the command (see above); answers true once the report has run.
bool RunWageReport(const formkit::FormCommandContext& context, const WageReportCommand& command);
// The W-2c window's command: the same without the details question, over
// the corrected rows (w2c_state_local_wage_report.h).
bool RunCorrectedWageReport(const formkit::FormCommandContext& context, const WageReportCommand& command);
void CorrectedWageReportMenuCommand(const formkit::FormCommandContext& context);
// The File menu item's handler: RunWageReport with the program's answers.
void WageReportMenuCommand(const formkit::FormCommandContext& context);
bool WageReportEnabled(const formkit::FormCommandContext& context);

} // namespace forms::w2
