// Date and time function nodes: the current date and time, TODATE,
// TOSTRING and EXTRACT.
#include "engine/sql/expressions/expr_node_date_function.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/types/engine_date_time.h"
#include "engine/sql/expressions/expression_errors.h"
#include "engine/sql/expressions/function_values_internal.h"
#include "platform/clock/clock.h"
#include "platform/datetime/date_time.h"

#include <cmath>

namespace zod {

namespace {

// Computes the date and time functions, choosing the work by the node's operator. The current date
// and time come from one helper that turns the clock's reading into a day number and milliseconds
// since midnight. TODATE and TOSTRING go through the picture compiled at construction, and EXTRACT
// splits a date or a time of day into parts. Functions with an argument evaluate it first and
// answer a NULL argument with a NULL of a fixed type. The constructor used must fit the operator,
// because Evaluate reads Operand(0) and Formatter without checking them.
constexpr int32_t kMsPerHour = 3600000;
constexpr int32_t kMsPerMinute = 60000;
constexpr int32_t kMsPerSecond = 1000;

// The engine's day number and time of day of the clock's local reading.
TZODTimeStamp LocalNow() {
    // One reading supplies both halves; separate readings around midnight could pair the old day
    // with the new time.
    const platform::SystemTime t = platform::CurrentClock().LocalTime();
    const platform::TDateTime day = platform::EncodeDate(t.Year, t.Month, t.Day);
    // For 01:02:03.004 the time is 3600000 + 120000 + 3000 + 4 = 3723004.
    return {DateTimeToEngineDate(day),
            t.Hour * kMsPerHour + t.Minute * kMsPerMinute + t.Second * kMsPerSecond + t.Millisecond};
}

uint16_t ExtractPart(const TZODVariant& value, uint8_t part) {
    // Relies on the numbering of TZODDatePart: year, month and day are 0 to 2, which serves both
    // as this test and as the index into parts. Reordering the enum would break both.
    if (part <= dpDay) {
        int year = 0, month = 0, day = 0;
        platform::DecodeDate(EngineDateToDateTime(value.GetAsDate()), year, month, day);
        const int parts[] = {year, month, day};
        return static_cast<uint16_t>(parts[part]);
    }
    // Brings the time into a single day. The remainder keeps the sign of a negative value, so a
    // day is added: -1000 becomes 86399000, which reads as 23:59:59.
    int32_t ms = value.GetAsTime() % EngineMSecsPerDay;
    if (ms < 0) ms += EngineMSecsPerDay;
    switch (part) {
    case dpHour: return static_cast<uint16_t>(ms / kMsPerHour);
    // The remainder drops whole hours: 3723004 ms is 62 full minutes, giving minute 2. Seconds
    // work the same way, 3723 giving 3.
    case dpMinute: return static_cast<uint16_t>(ms / kMsPerMinute % 60);
    default: return static_cast<uint16_t>(ms / kMsPerSecond % 60);
    }
}

} // namespace

TZODExprNodeDateFunction::TZODExprNodeDateFunction(uint8_t op) : TZODExprNode(op) {}

TZODExprNodeDateFunction::TZODExprNodeDateFunction(uint8_t op, std::unique_ptr<TZODExprNode> argument,
                                                   std::string_view format)
    : TZODExprNode(op, std::move(argument)), Formatter(std::make_unique<TDateFormater>(format)) {}

TZODExprNodeDateFunction::TZODExprNodeDateFunction(std::unique_ptr<TZODExprNode> argument, TZODDatePart part)
    : TZODExprNode(eoExtract, std::move(argument)), DatePart(part) {}

TZODVariant& TZODExprNodeDateFunction::Evaluate(TZODEvalState* state) {
    TZODVariant& out = ResultFor(state);
    using function_values::PrepareResult;
    using function_values::SetNullResult;
    switch (Operator) {
    case eoSysDate:
        PrepareResult(out, bdtDateTime);
        out.SetAsDateTime(LocalNow());
        return out;
    case eoCurrentDate:
        PrepareResult(out, bdtDate);
        out.SetAsDate(LocalNow().Date);
        return out;
    case eoCurrentTime:
        PrepareResult(out, bdtTime);
        out.SetAsTime(LocalNow().Time);
        return out;
    case eoToDate: {
        const TZODVariant& argument = Operand(0)->Evaluate(state);
        if (argument.IsNull()) {
            SetNullResult(out, bdtDateTime);
            return out;
        }
        const platform::TDateTime parsed = Formatter->StrToDateTime(argument.GetAsString());
        double whole = 0;
        // A date-time counts days, with the time of day as the fraction. So 2.5 has both parts and
        // becomes a DATETIME, 0.25 becomes the TIME 06:00, and 2.0 becomes a DATE. The fraction is
        // tested first, so exactly 0 becomes a DATE too.
        const double fraction = std::modf(parsed, &whole);
        if (fraction == 0) {
            PrepareResult(out, bdtDate);
            out.SetAsTDate(parsed);
        } else if (whole == 0) {
            PrepareResult(out, bdtTime);
            out.SetAsTTime(parsed);
        } else {
            PrepareResult(out, bdtDateTime);
            out.SetAsTDateTime(parsed);
        }
        return out;
    }
    case eoToString: {
        const TZODVariant& argument = Operand(0)->Evaluate(state);
        if (argument.IsNull()) {
            SetNullResult(out, bdtString);
            return out;
        }
        const std::string text = Formatter->DateTimeToStr(argument.GetAsTDateTime());
        PrepareResult(out, bdtString);
        out.SetAsString(text);
        return out;
    }
    case eoExtract: {
        const TZODVariant& argument = Operand(0)->Evaluate(state);
        if (argument.IsNull()) {
            SetNullResult(out, bdtWord);
            return out;
        }
        const uint16_t part = ExtractPart(argument, DatePart);
        PrepareResult(out, bdtWord);
        out.SetAsWord(part);
        return out;
    }
    default:
        throw EZODException::CreateFmt(kErrDateFunctionUnknownOperator, "Unknown operator: '%s'",
                                       OperatorName(Operator));
    }
}

uint8_t TZODExprNodeDateFunction::GetDataType() {
    switch (Operator) {
    case eoSysDate: return adtDateTime;
    case eoCurrentDate: return adtDate;
    case eoCurrentTime: return adtTime;
    // This type comes from the picture alone, before any text is known, whereas Evaluate picks the
    // type from the parsed value. A DATETIME picture reading a text at midnight therefore yields a
    // DATE value.
    case eoToDate: return Formatter->GetDataType();
    case eoToString: return adtString;
    case eoExtract: return adtWord;
    default:
        throw EZODException::CreateFmt(kErrDateFunctionTypeUnknownOperator, "Unknown operator: '%s'",
                                       OperatorName(Operator));
    }
}

int32_t TZODExprNodeDateFunction::GetDataSize() {
    // The operand-free constructor leaves Formatter empty, so it is checked before use.
    return Operator == eoToString && Formatter ? Formatter->GetMaxLength() : 0;
}

} // namespace zod
