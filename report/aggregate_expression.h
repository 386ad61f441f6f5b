// AggregateExpression: what an Aggregate element's text asks for,
// "SUM(<column>)" or "COUNT" ("COUNT()" and "COUNT(*)" as well), in any
// case and with blanks around the parts.
//
// Pure; safe from any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace report {

struct AggregateExpression {
    enum class Function : uint8_t { Sum, Count };

    Function Kind = Function::Count;
    // SUM: the column as written (see report_column.h); COUNT: empty.
    std::string Column;

    // Raises EReportError "Unknown aggregate expression '<text>'" for any
    // other text.
    static AggregateExpression Parse(std::string_view text);
};

} // namespace report
