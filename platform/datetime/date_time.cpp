// Calendar arithmetic of the platform's date-time value (see date_time.h).
//
// Internally a day is counted as a serial number with 0001-01-01 = 1, so
// that 1899-12-30 (TDateTime 0) is 693594; conversions between the serial
// and year/month/day use whole 400-, 100-, 4- and 1-year cycles in integers.
#include "platform/datetime/date_time.h"

#include "platform/base/exception.h"
#include "platform/clock/clock.h"

#include <cmath>
#include <cstdint>

namespace platform {
namespace {

constexpr int64_t kSerialOfZero = 693594;     // serial of 1899-12-30
constexpr int64_t kDaysPer400Years = 146097;
constexpr int64_t kDaysPer100Years = 36524;
constexpr int64_t kDaysPer4Years = 1461;
constexpr int64_t kMsPerDay = 86400000;

// Days before the first of each month in a common year.
constexpr int kDaysBeforeMonth[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};

// Serial number of a valid date (0001-01-01 = 1).
int64_t SerialOf(int year, int month, int day) {
    const int64_t y = year - 1;
    int64_t serial = y * 365 + y / 4 - y / 100 + y / 400;
    serial += kDaysBeforeMonth[month - 1];
    if (month > 2 && IsLeapYear(year)) ++serial;
    return serial + day;
}

// Year, month and day of a serial number >= 1.
void CivilOf(int64_t serial, int& year, int& month, int& day) {
    int64_t n = serial - 1; // days since 0001-01-01
    const int64_t cycles400 = n / kDaysPer400Years;
    n %= kDaysPer400Years;
    int64_t cycles100 = n / kDaysPer100Years;
    if (cycles100 == 4) cycles100 = 3; // last day of a leap 400th year
    n -= cycles100 * kDaysPer100Years;
    const int64_t cycles4 = n / kDaysPer4Years;
    n %= kDaysPer4Years;
    int64_t years = n / 365;
    if (years == 4) years = 3; // last day of a leap 4th year
    n -= years * 365;
    year = static_cast<int>(cycles400 * 400 + cycles100 * 100 + cycles4 * 4 + years + 1);
    const bool leap = IsLeapYear(year);
    int m = 1;
    while (m < 12) {
        const int before = kDaysBeforeMonth[m] + (leap && m >= 2 ? 1 : 0);
        if (n < before) break;
        ++m;
    }
    month = m;
    day = static_cast<int>(n - (kDaysBeforeMonth[m - 1] + (leap && m > 2 ? 1 : 0))) + 1;
}

// The day of a value (integer part towards zero), when it lies in range.
bool DayOf(TDateTime value, int64_t& day) {
    if (!std::isfinite(value)) return false;
    const double whole = std::trunc(value);
    if (whole < kMinDateTimeDay || whole > kMaxDateTimeDay) return false;
    day = static_cast<int64_t>(whole);
    return true;
}

} // namespace

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int year, int month) {
    if (month < 1 || month > 12) return 0;
    if (month == 2 && IsLeapYear(year)) return 29;
    return kDaysBeforeMonth[month] - kDaysBeforeMonth[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& value) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) return false;
    if (day < 1 || day > DaysInMonth(year, month)) return false;
    value = static_cast<TDateTime>(SerialOf(year, month, day) - kSerialOfZero);
    return true;
}

TDateTime EncodeDate(int year, int month, int day) {
    TDateTime value = 0;
    if (!TryEncodeDate(year, month, day, value)) throw EConvertError("Invalid argument to date encode");
    return value;
}

bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& value) {
    if (hour < 0 || hour > 23 || min < 0 || min > 59 || sec < 0 || sec > 59 || msec < 0 || msec > 999)
        return false;
    const int64_t ms = ((int64_t{hour} * 60 + min) * 60 + sec) * 1000 + msec;
    value = static_cast<TDateTime>(ms) / static_cast<TDateTime>(kMsPerDay);
    return true;
}

TDateTime EncodeTime(int hour, int min, int sec, int msec) {
    TDateTime value = 0;
    if (!TryEncodeTime(hour, min, sec, msec, value)) throw EConvertError("Invalid argument to time encode");
    return value;
}

TDateTime ComposeDateTime(TDateTime date, TDateTime time) { return date < 0 ? date - time : date + time; }

void DecodeDate(TDateTime value, int& year, int& month, int& day) {
    int64_t d = 0;
    if (!DayOf(value, d)) {
        year = month = day = 0;
        return;
    }
    CivilOf(d + kSerialOfZero, year, month, day);
}

void DecodeTime(TDateTime value, int& hour, int& min, int& sec, int& msec) {
    hour = min = sec = msec = 0;
    if (!std::isfinite(value)) return;
    // value - trunc(value) is exact in binary floating point.
    const double fraction = std::fabs(value - std::trunc(value));
    int64_t ms = std::llround(fraction * static_cast<double>(kMsPerDay));
    if (ms >= kMsPerDay) ms = kMsPerDay - 1;
    msec = static_cast<int>(ms % 1000);
    ms /= 1000;
    sec = static_cast<int>(ms % 60);
    ms /= 60;
    min = static_cast<int>(ms % 60);
    hour = static_cast<int>(ms / 60);
}

int DayOfWeek(TDateTime value) {
    int64_t d = 0;
    if (!DayOf(value, d)) return 0;
    // Day 0 (1899-12-30) was a Saturday.
    return static_cast<int>(((d + 6) % 7 + 7) % 7) + 1;
}

TDateTime Now() {
    const SystemTime t = CurrentClock().LocalTime();
    return ComposeDateTime(EncodeDate(t.Year, t.Month, t.Day), EncodeTime(t.Hour, t.Minute, t.Second, t.Millisecond));
}

TDateTime Date() {
    const SystemTime t = CurrentClock().LocalTime();
    return EncodeDate(t.Year, t.Month, t.Day);
}

TDateTime Time() {
    const SystemTime t = CurrentClock().LocalTime();
    return EncodeTime(t.Hour, t.Minute, t.Second, t.Millisecond);
}

} // namespace platform
