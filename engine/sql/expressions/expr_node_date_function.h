// TZODExprNodeDateFunction: the date and time functions. Operators:
//   40 SYSDATE, NOW, CURRENT_TIMESTAMP   the local date and time (DATETIME)
//   41 CURRENT_DATE                      the local date (DATE)
//   42 CURRENT_TIME                      the local time of day (TIME)
//   43 TODATE(s, 'format')               s read by the format picture
//   44 TOSTRING(v, 'format')             v written by the format picture
//   45 EXTRACT(part FROM v)              one part of v (WORD)
// The current date and time come from platform::CurrentClock(), so tests
// install a manual clock. TODATE and TOSTRING own the compiled picture.
// Not thread-safe: a tree is used by one thread at a time.
#pragma once

#include "engine/foundation/types/date_formater.h"
#include "engine/sql/expressions/expr_node.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace zod {

// The parts EXTRACT takes, numbered as stored in the node.
enum TZODDatePart : uint8_t {
    dpYear = 0,
    dpMonth = 1,
    dpDay = 2,
    dpHour = 3,
    dpMinute = 4,
    dpSecond = 5,
};

class TZODExprNodeDateFunction : public TZODExprNode {
public:
    // SYSDATE (40), CURRENT_DATE (41) or CURRENT_TIME (42): no operand.
    explicit TZODExprNodeDateFunction(uint8_t op);
    // TODATE (43) or TOSTRING (44) of `argument` with the picture `format`.
    TZODExprNodeDateFunction(uint8_t op, std::unique_ptr<TZODExprNode> argument, std::string_view format);
    // EXTRACT (45) of `part` from `argument`.
    TZODExprNodeDateFunction(std::unique_ptr<TZODExprNode> argument, TZODDatePart part);

    const char* ClassName() const override { return "TZODExprNodeDateFunction"; }

    // 40..42: the clock's local reading. 43: NULL gives a NULL DATETIME;
    // otherwise the text parsed by the picture, as a DATE when the result
    // has no time of day, else as a TIME when it has no whole days, else
    // as a DATETIME (the picture's errors, 30129 and the platform's
    // conversion errors, pass through). 44: NULL gives a NULL STRING;
    // otherwise the argument read as a date-time and formatted (an empty
    // text is NULL). 45: NULL gives a NULL WORD; YEAR, MONTH and DAY of the
    // argument read as a date, HOUR, MINUTE and SECOND of it read as a time
    // (conversion errors 30051/30052 pass through). Any other operator
    // raises 30130 "Unknown operator: '%s'".
    TZODVariant& GetValue() override { return Evaluate(nullptr); }
    TZODVariant& Evaluate(TZODEvalState* state) override;
    bool KeepsStateApart() const override { return true; }
    // 40 DATETIME, 41 DATE, 42 TIME, 43 the picture's type (DATE, TIME or
    // DATETIME), 44 STRING, 45 WORD; any other operator raises 30287
    // "Unknown operator: '%s'".
    uint8_t GetDataType() override;
    // 44: the longest text of the picture; every other operator 0.
    int32_t GetDataSize() override;

    // TODATE and TOSTRING: the compiled picture; nullptr otherwise.
    std::unique_ptr<TDateFormater> Formatter;
    // EXTRACT: the part.
    uint8_t DatePart = dpYear;
};

} // namespace zod
