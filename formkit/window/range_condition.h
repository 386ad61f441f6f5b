// The two texts the range selection dialog makes of a chosen range: the
// description its message boxes show, and the condition its caller appends
// to the WHERE clause of a bulk UPDATE of the return table. A range is a
// field with an optional start value and an optional end value (the values
// as the field's text); no start and no end means the whole table.
// Pure functions; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace formkit {

struct RangeBounds {
    std::optional<std::string> Start;
    std::optional<std::string> End;
};

// The description of `range` on the field captioned `caption`:
//   neither bound: "FROM:  BEGINNING OF FILE" CR LF "TO:  END OF FILE";
//   one bound, or two equal ones: caption " = " value;
//   two different ones: "FILTER = " caption CR LF CR LF "FROM:  " start CR LF
//   "TO:  " end;
// with every " & " written " && " (message boxes show "&&" as one "&"),
// and, when a bound is set, "The following range has been specified: "
// CR LF CR LF before it.
std::string DescribeRangeText(std::string_view caption, const RangeBounds& range);

// The condition that selects `range` of column `fieldName`: "" without a
// bound, else " AND (" condition ")", where the condition is
// field=value for one bound (or two equal ones) and
// field>=start AND field<=end for two. The values are text literals of our
// SQL engine (sql_text_literal.h) unless `currency` is set: amounts go in
// as numbers, without quotes; an empty amount (a return without one)
// selects the returns whose amount is NULL.
std::string RangeConditionText(std::string_view fieldName, const RangeBounds& range, bool currency);

} // namespace formkit
