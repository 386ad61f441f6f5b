// A report over rows gathered into a memory table of its own: the command
// that selects the report printer (the set-up dialog's Cancel ends it
// silently), posts a pending edit, asks preview or print at once and,
// where the report has one, whether to suppress details (Cancel ends the
// command), reads the window's returns through a cursor of its own, fills
// the memory table, shows it through the data module's work table in the
// report's order, runs the report and drops the table again. No rows: the
// report's "nothing to report" notice and no report. One run at a time:
// while the report runs (its preview open) the command does nothing.
//
// The state and local wage and winnings reports are such reports; each
// brings its texts, rows and layout as a MemoryTableReport.
//
// User-interface thread only.
#pragma once

#include "formkit/description/form_hooks.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {
class TDataSet;
} // namespace platform

namespace report {
class ReportPrinter;
} // namespace report

namespace zod {
class TZODTable;
} // namespace zod

namespace formkit {

// What the command asks of its surroundings; the program's answers when
// empty (the control-report dialog, the preview window or the print).
struct MemoryTableReportCommand {
    // True previews, false prints at once, nothing cancels.
    std::function<std::optional<bool>(std::string_view caption)> AskReportChoice = {};
    std::function<void(report::ReportPrinter& printer, bool preview)> Run = {};
    // The memory table's number (below 100,000,000); empty: a random one.
    std::function<uint32_t()> MemoryTableNumber = {};
};

// One report's part: its texts, its memory table and rows, its report.
struct MemoryTableReport {
    // The run's name (one run at a time) and the dialogs' caption.
    std::string_view runName;
    std::string_view caption;
    // The details question; empty: the report always prints its details.
    std::string_view suppressQuestion;
    std::string_view nothingToReport;
    std::string_view memoryTableError;
    // The memory table's name for a number, its layout and the index the
    // work table shows it in.
    std::function<std::string(uint32_t number)> tableName;
    std::function<void(zod::TZODTable& memory)> define;
    std::string_view index;
    // Reads the rows of `returns` (a cursor of the command's own, at its
    // first record) and keeps them; answers how many there are.
    std::function<std::size_t(platform::TDataSet& returns)> collect;
    // Appends the kept rows to the memory table (open).
    std::function<void(zod::TZODTable& memory)> fill;
    // Makes the report over `work` with details suppressed or not and hands
    // its printer to `run` while the report lives.
    std::function<void(platform::TDataSet& work, bool suppressDetails,
                       const std::function<void(report::ReportPrinter&)>& run)>
        print;
};

// Runs the command (see above); answers true once the report has run.
bool RunMemoryTableReport(const FormCommandContext& context, const MemoryTableReportCommand& command,
                          const MemoryTableReport& part);

} // namespace formkit
