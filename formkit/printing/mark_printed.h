// Marking a return printed at the end of its last copy: the form's printed
// column (its description's `roles.printed`) is set and posted on the
// current record; a post that fails is cancelled and
// reported as one line of the window's warning log, and the run goes on.
//
// User-interface thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform {
class TDataSet;
} // namespace platform

namespace formkit {

// The warning-log line of a return that could not be marked printed.
std::string MarkPrintedFailureLine(std::string_view name, int32_t counter, std::string_view error);

// Sets the Boolean column `printedColumn` on the current return of
// `returns` and posts it; true then. An empty `printedColumn` (a form
// without a printed column) leaves the return as it is and answers false.
// A failure cancels the edit and passes MarkPrintedFailureLine to `warn`
// (when set); false then.
bool MarkReturnPrinted(platform::TDataSet& returns, std::string_view printedColumn,
                       const std::function<void(std::string_view line)>& warn);

} // namespace formkit
