// The form window's State Income / Withholding command: asks how to run
// the report and whether to suppress details, collects one line per state
// line of every return that is not void into a memory table of its own,
// shows it through the data module's work table in "IX_STATE" order,
// runs TrptStateIncome (state_income_report.h) over it, and drops the
// table again. One run at a time: while a report runs (its preview is
// open) the command does nothing.
//
// Qt's user-interface thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace report {
class ReportPrinter;
} // namespace report

namespace formkit {

class TTaxChild;

inline constexpr std::string_view kSuppressDetailsQuestion = "Do you want to suppress details?";
inline constexpr std::string_view kNothingToReport = "Nothing to report.";
inline constexpr std::string_view kStateIncomeMemoryTableError = "Error creating memory table ";

struct StateIncomeCommand {
    // The control-report preference for the caption given: true previews,
    // false prints at once, nothing cancels.
    std::function<std::optional<bool>(std::string_view caption)> AskReportChoice;
    // Shows (preview true) or prints the generated report and returns once
    // it is done.
    std::function<void(report::ReportPrinter& printer, bool preview)> Run;
    // The memory table's number (below 100,000,000); empty: a random one.
    std::function<uint32_t()> MemoryTableNumber = {};
};

// The memory table's name: the number as 8 digits, then "I".
std::string StateIncomeMemoryTableName(uint32_t number);

// True while a State Income report runs in `form`'s main window.
bool StateIncomeRunning(const TTaxChild& form);

// Runs the command for `form` (see above). Answers false when it did not
// get to the report (a run already going, a cancel, nothing to report),
// true once the report has run. A memory table that cannot be made is
// reported as kStateIncomeMemoryTableError + name + CR LF CR LF + the
// error, and the command ends through the silent abort.
bool RunStateIncome(TTaxChild& form, const StateIncomeCommand& command);

} // namespace formkit
