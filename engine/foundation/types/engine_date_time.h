// The engine's own date and time encodings and their conversions to and from
// the platform's floating-point date-time (days since 1899-12-30, fraction =
// time of day).
//   DATE      day number, signed 32-bit: 0001-01-01 is 1, 1899-12-30 is 693594;
//             EmptyDate stands for "no date".
//   TIME      milliseconds since midnight, signed 32-bit.
//   DATETIME  the pair (day number, milliseconds), date first. The
//             milliseconds' magnitude is the time of day; their sign follows
//             the platform's day count, negative before 1899-12-30 (so
//             1800-01-01 01:00 holds -3600000). A DATETIME whose day number
//             is EmptyDate is a time without a date: its milliseconds are a
//             TIME, sign and all.
// Pure functions; safe from any thread. Record buffers, typed values, key
// builders and the SQL functions call them.
#pragma once

#include "platform/datetime/date_time.h"

#include <cstdint>

namespace zod {

// The day number that means "no date".
constexpr int32_t EmptyDate = INT32_MIN;

// Day number of 1899-12-30, day 0 of the platform's date-time.
constexpr int32_t EngineDateDelta = 693594;

// Day number of 0001-01-01.
constexpr int32_t EngineDateFirstDay = 1;

// Milliseconds in one day.
constexpr int32_t EngineMSecsPerDay = 86400000;

// A DATETIME value as the engine stores it: 8 bytes, date first.
struct TZODTimeStamp {
    int32_t Date;
    int32_t Time;

    friend bool operator==(const TZODTimeStamp&, const TZODTimeStamp&) = default;
};

// Returns Trunc(value) + 693594 (truncation towards zero).
// Raises platform::EInvalidOp when value is not finite or the day number does
// not fit a signed 32-bit integer.
int32_t DateTimeToEngineDate(platform::TDateTime value);

// Returns dayNumber − 693594 as a platform date-time (midnight of that day).
platform::TDateTime EngineDateToDateTime(int32_t dayNumber);

// Returns Round(Frac(value) × 86400000) with halves rounded to even; Frac
// keeps the sign of value, so the result lies in −86400000..86400000 (a
// fraction that rounds to a whole day gives ±86400000).
// Raises platform::EInvalidOp when value is not finite.
int32_t DateTimeToEngineTime(platform::TDateTime value);

// Returns Frac(milliseconds / 86400000): the time of day as a platform
// date-time fraction (a whole day gives 0).
platform::TDateTime EngineTimeToDateTime(int32_t milliseconds);

// Returns (DateTimeToEngineDate(value), DateTimeToEngineTime(value)), except
// that a time that rounds to a whole day (±86400000) is carried into the date
// (date ± 1, time 0), so the pair always converts back to the instant it came
// from. Raises as DateTimeToEngineDate.
TZODTimeStamp DateTimeToEngineTimeStamp(platform::TDateTime value);

// Returns the platform's date-time of the stored pair: the day count of
// `date` with the time of day |time| added to its magnitude (subtracted
// before 1899-12-30), whichever sign `time` carries.
platform::TDateTime EngineTimeStampToDateTime(int32_t date, int32_t time);
inline platform::TDateTime EngineTimeStampToDateTime(TZODTimeStamp stamp) {
    return EngineTimeStampToDateTime(stamp.Date, stamp.Time);
}

// The time of day of a DATETIME's stored milliseconds (their magnitude).
inline int64_t EngineTimeOfDay(int32_t time) { return time < 0 ? -int64_t{time} : int64_t{time}; }

// Returns the instant of a dated pair as milliseconds from the start of day
// number 0: date × 86400000 + |time|. Precondition: date is not EmptyDate.
int64_t EngineTimeStampToMSecs(TZODTimeStamp stamp);

// Returns the stored form of an instant given as milliseconds from the start
// of day number 0: the day that holds it and its time of day (0..86399999),
// negative on days before 1899-12-30. Raises platform::EIntOverflow when the
// day number does not fit a signed 32-bit integer or is EmptyDate.
TZODTimeStamp MSecsToEngineTimeStamp(int64_t msecs);

} // namespace zod
