// The description and the SQL condition of a chosen range (see
// range_condition.h).
#include "formkit/window/range_condition.h"

#include "formkit/description/sql_text_literal.h"

#include <string>
#include <string_view>
#include <utility>

namespace formkit {
namespace {

constexpr std::string_view kRcNewLine = "\r\n";

// Every " & " of `text` written " && ".
std::string RcDoubleAmpersands(std::string text) {
    constexpr std::string_view kSingle = " & ";
    for (std::size_t at = text.find(kSingle); at != std::string::npos; at = text.find(kSingle, at + 4))
        text.insert(at + 1, 1, '&');
    return text;
}

// The condition on an amount column for the bounds `start` and `end`
// (equal for one value). An empty amount is a return without one, whose
// NULL sorts before every amount: as the start it takes in every return up
// to the end, as a single value it means the returns without an amount.
std::string RcAmountCondition(const std::string& field, const std::string& start, const std::string& end) {
    if (start == end) return start.empty() ? field + " IS NULL" : field + "=" + start;
    const std::string upper = end.empty() ? field + " IS NULL" : field + "<=" + end;
    if (start.empty()) return "(" + field + " IS NULL OR " + upper + ")";
    return field + ">=" + start + " AND " + upper;
}

} // namespace

std::string DescribeRangeText(std::string_view caption, const RangeBounds& range) {
    std::string text;
    if (!range.Start && !range.End) {
        text = "FROM:  BEGINNING OF FILE" + std::string(kRcNewLine) + "TO:  END OF FILE";
    } else if (!range.Start || !range.End || *range.Start == *range.End) {
        text = std::string(caption) + " = " + (range.Start ? *range.Start : *range.End);
    } else {
        text = "FILTER = " + std::string(caption) + std::string(kRcNewLine) + std::string(kRcNewLine) +
               "FROM:  " + *range.Start + std::string(kRcNewLine) + "TO:  " + *range.End;
    }
    text = RcDoubleAmpersands(std::move(text));
    if (range.Start || range.End)
        text = "The following range has been specified: " + std::string(kRcNewLine) + std::string(kRcNewLine) + text;
    return text;
}

std::string RangeConditionText(std::string_view fieldName, const RangeBounds& range, bool currency) {
    if (!range.Start && !range.End) return {};
    const std::string field(fieldName);
    const std::string& start = range.Start ? *range.Start : *range.End;
    const std::string& end = range.End ? *range.End : *range.Start;
    std::string condition;
    if (currency) {
        condition = RcAmountCondition(field, start, end);
    } else if (start == end) {
        condition = field + "=" + SqlTextLiteral(start);
    } else {
        condition = field + ">=" + SqlTextLiteral(start) + " AND " + field + "<=" + SqlTextLiteral(end);
    }
    return " AND (" + condition + ")";
}

} // namespace formkit
