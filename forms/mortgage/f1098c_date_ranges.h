// The 1098-C control report's date ranges: the filter dialog "1098-C Date
// Range Options" with a range on the date of contribution (box 1) and one
// on the date of sale (box 4b), each refused reversed with its own message,
// and the periods the report prints for what was chosen.
//
// Constant data and a pure function; any thread.
#pragma once

#include "formkit/reports/report_filter.h"

#include <string>

namespace forms::mortgage {

inline constexpr std::string_view k1098CNoRecordsInRange = "There are no records satisfying the specified date range";

extern const formkit::ReportFilterForm k1098CDateRanges;

// The contribution and sale periods of `filter` (nullptr: none chosen).
struct T98CPeriods {
    std::string contribution;
    std::string sale;
};
T98CPeriods T98CPeriodsOf(const formkit::ReportFilter* filter);

} // namespace forms::mortgage
