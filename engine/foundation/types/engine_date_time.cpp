// Conversions between the platform's date-time and the engine's day numbers
// and milliseconds (see engine_date_time.h).
#include "engine/foundation/types/engine_date_time.h"

#include "platform/base/exception.h"

#include <cmath>

namespace zod {

namespace {

// Rounds to the nearest integer, halves to even, whatever the floating-point
// environment's rounding mode.
long double RoundHalfEven(long double x) {
    const long double lower = std::floor(x);
    const long double diff = x - lower;
    if (diff < 0.5L) {
        return lower;
    }
    if (diff > 0.5L) {
        return lower + 1;
    }
    return std::fmod(lower, 2.0L) == 0 ? lower : lower + 1;
}

} // namespace

int32_t DateTimeToEngineDate(platform::TDateTime value) {
    if (!std::isfinite(value)) {
        throw platform::EInvalidOp();
    }
    const double days = std::trunc(value) + EngineDateDelta;
    if (days < static_cast<double>(INT32_MIN) || days > static_cast<double>(INT32_MAX)) {
        throw platform::EInvalidOp();
    }
    return static_cast<int32_t>(days);
}

platform::TDateTime EngineDateToDateTime(int32_t dayNumber) {
    return static_cast<platform::TDateTime>(static_cast<int64_t>(dayNumber) - EngineDateDelta);
}

int32_t DateTimeToEngineTime(platform::TDateTime value) {
    if (!std::isfinite(value)) {
        throw platform::EInvalidOp();
    }
    // value − Trunc(value) is exact in double; the product is taken in
    // extended precision so that only the final rounding decides.
    const long double fraction = static_cast<long double>(value) - std::trunc(static_cast<long double>(value));
    return static_cast<int32_t>(RoundHalfEven(fraction * EngineMSecsPerDay));
}

platform::TDateTime EngineTimeToDateTime(int32_t milliseconds) {
    const double days = static_cast<double>(milliseconds) / EngineMSecsPerDay;
    return days - std::trunc(days);
}

TZODTimeStamp DateTimeToEngineTimeStamp(platform::TDateTime value) {
    TZODTimeStamp stamp{DateTimeToEngineDate(value), DateTimeToEngineTime(value)};
    // A fraction such as 0.9999999999 rounds to a whole day. Left as it is,
    // the time would read back as 0 (Frac of one day) and the instant would
    // lose a day; carrying keeps the pair equal to the value it came from and
    // the time within one day.
    if (stamp.Time == EngineMSecsPerDay || stamp.Time == -EngineMSecsPerDay) {
        const int32_t carry = stamp.Time > 0 ? 1 : -1;
        if ((carry > 0 && stamp.Date == INT32_MAX) || (carry < 0 && stamp.Date == INT32_MIN)) {
            throw platform::EInvalidOp();
        }
        stamp.Date += carry;
        stamp.Time = 0;
    }
    return stamp;
}

platform::TDateTime EngineTimeStampToDateTime(int32_t date, int32_t time) {
    // The platform counts days before 1899-12-30 negative and adds the time
    // of day to the count's magnitude: 1800-01-01 01:00 is -36522 - 1/24.
    const platform::TDateTime days = EngineDateToDateTime(date);
    const platform::TDateTime timeOfDay = std::fabs(EngineTimeToDateTime(time));
    return days < 0 ? days - timeOfDay : days + timeOfDay;
}

int64_t EngineTimeStampToMSecs(TZODTimeStamp stamp) {
    return int64_t{stamp.Date} * EngineMSecsPerDay + EngineTimeOfDay(stamp.Time);
}

TZODTimeStamp MSecsToEngineTimeStamp(int64_t msecs) {
    int64_t day = msecs / EngineMSecsPerDay;
    int64_t timeOfDay = msecs % EngineMSecsPerDay;
    if (timeOfDay < 0) {
        --day;
        timeOfDay += EngineMSecsPerDay;
    }
    if (day <= EmptyDate || day > INT32_MAX) {
        throw platform::EIntOverflow();
    }
    const auto time = static_cast<int32_t>(timeOfDay);
    return {static_cast<int32_t>(day), day < EngineDateDelta ? -time : time};
}

} // namespace zod
