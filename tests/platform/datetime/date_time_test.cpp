// Calendar arithmetic of TDateTime: encoding and decoding over the whole
// range (checked against a day-by-day calendar walk), negative date-times,
// rounding near midnight, and the clock-based Now/Date/Time.
#include "platform/datetime/date_time.h"

#include "platform/base/exception.h"
#include "platform/clock/clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace platform {
namespace {

// Checks the date part and the time part of a TDateTime apart and then joined: whole days counted
// from 1899-12-30 as day 0, and the time as a fraction of a day. The tables of known days and
// times are run both ways, so the encoder and the decoder are each held to constants and not
// merely to each other. Doubles are compared with plain equality, so a result that differs in its
// last bit fails. The Try functions report bad input by returning false, their counterparts by
// throwing EConvertError. The last test installs its own clock, which makes its readings
// repeatable.
struct Ymd {
    int year, month, day;
};

// The rows written as -693593 + 364 and + 365 show that year 1 has 365 days: its December 31 lies
// 364 days after January 1, and the following day opens year 2.
TEST(DateTime, EncodeDateKnownDays) {
    struct Case {
        Ymd date;
        double expected;
    } cases[] = {
        {{1899, 12, 30}, 0},       {{1899, 12, 31}, 1},        {{1899, 12, 29}, -1},
        {{1900, 1, 1}, 2},         {{1900, 2, 28}, 60},        {{1900, 3, 1}, 61}, // 1900 is no leap year
        {{1800, 1, 1}, -36522},    {{1999, 12, 31}, 36525},    {{2000, 1, 1}, 36526},
        {{2000, 2, 29}, 36585},    {{2024, 1, 15}, 45306},     {{1, 1, 1}, -693593},
        {{9999, 12, 31}, 2958465}, {{1, 12, 31}, -693593 + 364}, {{2, 1, 1}, -693593 + 365},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeDate(c.date.year, c.date.month, c.date.day), c.expected)
            << c.date.year << "-" << c.date.month << "-" << c.date.day;
        int y = 0, m = 0, d = 0;
        // Decoding starts from the table's constant, not from the value just encoded, so an
        // encoder error cannot be cancelled by a matching decoder error.
        DecodeDate(c.expected, y, m, d);
        EXPECT_EQ(y, c.date.year);
        EXPECT_EQ(m, c.date.month);
        EXPECT_EQ(d, c.date.day);
    }
}

// Walks every day from 0001-01-01 to 9999-12-31 with a plain calendar and
// checks that encoding counts them one by one and decoding gives them back.
TEST(DateTime, EveryDayOfTheRangeRoundTrips) {
    static const int kCommon[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    Ymd day{1, 1, 1};
    // The running count is a double, yet adding 1 stays exact because these whole numbers are far
    // below 2^53; comparing with equality is therefore sound.
    double expected = kMinDateTimeDay;
    for (;;) {
        TDateTime value = 0;
        // ASSERT ends the walk at the first wrong day. With EXPECT, one slip early in the range
        // could report millions of follow-on failures.
        ASSERT_TRUE(TryEncodeDate(day.year, day.month, day.day, value));
        ASSERT_EQ(value, expected) << day.year << "-" << day.month << "-" << day.day;
        int y = 0, m = 0, d = 0;
        DecodeDate(value, y, m, d);
        ASSERT_TRUE(y == day.year && m == day.month && d == day.day) << value;
        // Leaving before the step forward keeps the calendar from reaching year 10000 and leaves
        // expected on the last day itself, which the check after the loop relies on.
        if (day.year == 9999 && day.month == 12 && day.day == 31) break;
        const bool leap = (day.year % 4 == 0 && day.year % 100 != 0) || day.year % 400 == 0;
        const int length = day.month == 2 && leap ? 29 : kCommon[day.month - 1];
        // February 28, 2023 becomes 29, exceeds the length 28 and turns into March 1; in 2024 the
        // length is 29, so the same step stays in February.
        if (++day.day > length) {
            day.day = 1;
            if (++day.month > 12) {
                day.month = 1;
                ++day.year;
            }
        }
        expected += 1;
    }
    EXPECT_EQ(expected, kMaxDateTimeDay);
}

// Years beyond what a calendar type may hold keep the Gregorian rule.
TEST(DateTime, LeapYearsOfAnyInt) {
    // C++ remainders take the sign of the dividend, but a test against zero is unaffected: -4 %
    // 100 is -4, so year -4 is leap, while -2147483500 divides by 100 and leaves -300 for 400, so
    // it is not. The smallest int divides by 4 but leaves -48 for 100, hence leap.
    struct Case {
        int year;
        bool leap;
    } years[] = {{0, true},
                 {-4, true},
                 {-100, false},
                 {-400, true},
                 {40000, true},
                 {40100, false},
                 {2147483600, true},
                 {std::numeric_limits<int>::max(), false},
                 {std::numeric_limits<int>::min(), true},
                 {-2147483600, true},
                 {-2147483500, false}};
    for (const auto& c : years) {
        EXPECT_EQ(IsLeapYear(c.year), c.leap) << c.year;
        EXPECT_EQ(DaysInMonth(c.year, 2), c.leap ? 29 : 28) << c.year;
    }
}

TEST(DateTime, LeapYearsAndMonthLengths) {
    struct Case {
        int year;
        bool leap;
    } years[] = {{1600, true}, {1700, false}, {1900, false}, {2000, true}, {2023, false},
                 {2024, true}, {2100, false}, {2400, true}, {4, true},     {1, false}};
    for (const auto& c : years) {
        EXPECT_EQ(IsLeapYear(c.year), c.leap) << c.year;
        EXPECT_EQ(DaysInMonth(c.year, 2), c.leap ? 29 : 28) << c.year;
        TDateTime value = 0;
        // February 29 must encode exactly in the leap years, which ties the encoder's own
        // validation to IsLeapYear.
        EXPECT_EQ(TryEncodeDate(c.year, 2, 29, value), c.leap) << c.year;
    }
    const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(DaysInMonth(2023, m), lengths[m - 1]) << m;
    // A month outside 1..12 has the length 0 and raises nothing, so a caller that compares a day
    // with this length finds every positive day too large.
    EXPECT_EQ(DaysInMonth(2023, 0), 0);
    EXPECT_EQ(DaysInMonth(2023, 13), 0);
}

TEST(DateTime, InvalidDatesRaise) {
    const Ymd bad[] = {{0, 1, 1},     {10000, 1, 1}, {2023, 2, 29}, {2024, 13, 1}, {2024, 0, 1},
                       {2024, 4, 31}, {2024, 1, 0},  {2024, 1, 32}, {-1, 1, 1},    {2024, -1, 1}};
    for (const auto& d : bad) {
        // An arbitrary start value that no failing call may overwrite; callers can keep a default
        // in the variable and ignore the result.
        TDateTime value = 123;
        EXPECT_FALSE(TryEncodeDate(d.year, d.month, d.day, value));
        EXPECT_EQ(value, 123) << "untouched on failure";
        try {
            EncodeDate(d.year, d.month, d.day);
            // Without this line a call that wrongly succeeds would pass unnoticed, since the
            // message check sits in the handler and runs only after a throw.
            ADD_FAILURE() << d.year << "-" << d.month << "-" << d.day << " encoded";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), "Invalid argument to date encode");
        }
    }
}

// A time is its millisecond count divided by 86400000. For 13:07:09.045 the count is ((13 * 60 +
// 7) * 60 + 9) * 1000 + 45 = 47229045, and the encoder must arrive at the same double as this
// single division.
TEST(DateTime, EncodeAndDecodeTime) {
    struct Case {
        int h, n, s, ms;
        double expected;
    } cases[] = {
        {0, 0, 0, 0, 0.0},
        {12, 0, 0, 0, 0.5},
        {6, 0, 0, 0, 0.25},
        {18, 0, 0, 0, 0.75},
        {0, 0, 0, 1, 1.0 / 86400000},
        {23, 59, 59, 999, 86399999.0 / 86400000},
        {13, 7, 9, 45, (((13 * 60 + 7) * 60 + 9) * 1000 + 45) / 86400000.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeTime(c.h, c.n, c.s, c.ms), c.expected);
        // Starting at -1, which no time field can be, shows that the decoder writes each output
        // even when the right answer is 0.
        int h = -1, n = -1, s = -1, ms = -1;
        DecodeTime(c.expected, h, n, s, ms);
        EXPECT_EQ(h, c.h);
        EXPECT_EQ(n, c.n);
        EXPECT_EQ(s, c.s);
        EXPECT_EQ(ms, c.ms);
    }
}

TEST(DateTime, InvalidTimesRaise) {
    // Each row breaks one field by one step past its limit, above or below, with the others valid.
    // 24:00:00.000 is refused too, so a full day cannot be written as a time.
    const int bad[][4] = {{24, 0, 0, 0}, {-1, 0, 0, 0}, {0, 60, 0, 0}, {0, -1, 0, 0},
                          {0, 0, 60, 0}, {0, 0, -1, 0}, {0, 0, 0, 1000}, {0, 0, 0, -1}};
    for (const auto& t : bad) {
        TDateTime value = 7;
        EXPECT_FALSE(TryEncodeTime(t[0], t[1], t[2], t[3], value));
        EXPECT_EQ(value, 7);
        try {
            EncodeTime(t[0], t[1], t[2], t[3]);
            ADD_FAILURE() << t[0] << ":" << t[1] << ":" << t[2] << "." << t[3] << " encoded";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), "Invalid argument to time encode");
        }
    }
}

// Before 1899-12-30 the integer part is the day and the fraction, without
// its sign, the time of day.
TEST(DateTime, NegativeDateTimes) {
    // The value -1.25 is day -1 at a quarter of a day, so December 29 at 06:00, not 30 hours
    // before day 0. As a result -0.25 and 0.25 name the same moment, 06:00 on December 30.
    // Weekdays run backwards through day 0 as 7, 6, 5 without turning zero or negative.
    struct Case {
        double value;
        Ymd date;
        int hour, minute;
        int dayOfWeek;
    } cases[] = {
        {-1.5, {1899, 12, 29}, 12, 0, 6},    {-1.25, {1899, 12, 29}, 6, 0, 6},
        {-0.25, {1899, 12, 30}, 6, 0, 7},    {-2.75, {1899, 12, 28}, 18, 0, 5},
        {-693593.5, {1, 1, 1}, 12, 0, 2},    {-36522.0, {1800, 1, 1}, 0, 0, 4},
    };
    for (const auto& c : cases) {
        int y = 0, m = 0, d = 0, h = 0, n = 0, s = 0, ms = 0;
        DecodeDate(c.value, y, m, d);
        DecodeTime(c.value, h, n, s, ms);
        EXPECT_TRUE(y == c.date.year && m == c.date.month && d == c.date.day) << c.value;
        EXPECT_TRUE(h == c.hour && n == c.minute && s == 0 && ms == 0) << c.value;
        EXPECT_EQ(DayOfWeek(c.value), c.dayOfWeek) << c.value;
    }
    // For a negative day the time has to be subtracted: -1 and 0.5 give -1.5. A plain sum would
    // give -0.5, which reads as noon of the next day.
    EXPECT_EQ(ComposeDateTime(EncodeDate(1899, 12, 29), EncodeTime(12, 0, 0, 0)), -1.5);
    EXPECT_EQ(ComposeDateTime(EncodeDate(1899, 12, 30), EncodeTime(12, 0, 0, 0)), 0.5);
    EXPECT_EQ(ComposeDateTime(EncodeDate(2024, 1, 15), EncodeTime(6, 0, 0, 0)), 45306.25);
}

TEST(DateTime, TimeRoundsToTheMillisecondButNeverToMidnight) {
    // In the first row 0.9999999999 * 86400000 is about 86399999.99, which rounds to 86400000, a
    // full day. The time is held at 23:59:59.999 because the date comes from the integer part
    // alone; a wrap to 00:00 would move the moment back by almost a day.
    struct Case {
        double value;
        int h, n, s, ms;
        Ymd date;
    } cases[] = {
        {0.9999999999, 23, 59, 59, 999, {1899, 12, 30}},     // would round to 24:00
        {45306.9999999999, 23, 59, 59, 999, {2024, 1, 15}},    // likewise, date unchanged
        {-1.9999999999, 23, 59, 59, 999, {1899, 12, 29}},    // negative: same day kept
        {0.4 / 86400000, 0, 0, 0, 0, {1899, 12, 30}},        // 0.4 ms
        {0.6 / 86400000, 0, 0, 0, 1, {1899, 12, 30}},        // 0.6 ms
        {(43200000 + 0.7) / 86400000, 12, 0, 0, 1, {1899, 12, 30}},
    };
    for (const auto& c : cases) {
        int h = 0, n = 0, s = 0, ms = 0, y = 0, m = 0, d = 0;
        DecodeTime(c.value, h, n, s, ms);
        DecodeDate(c.value, y, m, d);
        EXPECT_TRUE(h == c.h && n == c.n && s == c.s && ms == c.ms)
            << c.value << " gave " << h << ":" << n << ":" << s << "." << ms;
        EXPECT_TRUE(y == c.date.year && m == c.date.month && d == c.date.day) << c.value;
    }
}

// Every millisecond reading survives being joined with days at both ends of
// the range (a stride keeps this fast while touching every field value).
TEST(DateTime, TimesSurviveJoiningWithAnyDay) {
    const double days[] = {kMinDateTimeDay, -1, 0, 45306, kMaxDateTimeDay};
    for (double day : days) {
        // The step 7919 shares no factor with 1000, so the roughly 10900 readings of each day run
        // through all 1000 millisecond values.
        for (int64_t msOfDay = 0; msOfDay < 86400000; msOfDay += 7919) {
            const int ms = static_cast<int>(msOfDay % 1000), s = static_cast<int>(msOfDay / 1000 % 60),
                      n = static_cast<int>(msOfDay / 60000 % 60), h = static_cast<int>(msOfDay / 3600000);
            // Near the last day neighbouring doubles lie 2^-31 of a day apart, about 0.04 ms. The
            // joined time can therefore land slightly below its millisecond, and a decoder that
            // cut off instead of rounding would give the one before.
            const TDateTime value = ComposeDateTime(day, EncodeTime(h, n, s, ms));
            int h2 = 0, n2 = 0, s2 = 0, ms2 = 0;
            DecodeTime(value, h2, n2, s2, ms2);
            ASSERT_TRUE(h2 == h && n2 == n && s2 == s && ms2 == ms) << day << " + " << msOfDay;
            // Truncation towards zero matches the sign rule: -1.75 still belongs to day -1,
            // whereas floor would give -2.
            ASSERT_EQ(std::trunc(value), day);
        }
    }
}

TEST(DateTime, DayOfWeek) {
    struct Case {
        Ymd date;
        int expected; // 1 = Sunday
    } cases[] = {
        {{1899, 12, 30}, 7}, {{1899, 12, 31}, 1}, {{2024, 1, 15}, 2}, {{2000, 1, 1}, 7},
        {{1, 1, 1}, 2},      {{9999, 12, 31}, 6}, {{2024, 2, 29}, 5}, {{1970, 1, 1}, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DayOfWeek(EncodeDate(c.date.year, c.date.month, c.date.day)), c.expected) << c.date.year;
}

TEST(DateTime, ValuesOutsideTheRangeDecodeToZeros) {
    // Converting 1e300 or an infinity to an integer is undefined in C++, so the range has to be
    // tested before any cast. NaN makes every ordering comparison false, so asking only whether a
    // value is too small or too large would let it through.
    const double outside[] = {kMinDateTimeDay - 1.0, kMaxDateTimeDay + 1.0, 1e300, -1e300,
                              std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()};
    for (double v : outside) {
        int y = -1, m = -1, d = -1;
        DecodeDate(v, y, m, d);
        EXPECT_TRUE(y == 0 && m == 0 && d == 0) << v;
        EXPECT_EQ(DayOfWeek(v), 0) << v;
    }
    int h = -1, n = -1, s = -1, ms = -1;
    DecodeTime(std::numeric_limits<double>::quiet_NaN(), h, n, s, ms);
    EXPECT_TRUE(h == 0 && n == 0 && s == 0 && ms == 0);
    // The last day still decodes until its very end.
    int y = 0, m = 0, d = 0;
    // The upper limit applies to the day, not to the whole value: a fraction after the last day is
    // accepted, and one full day more is not.
    DecodeDate(kMaxDateTimeDay + 0.99999, y, m, d);
    EXPECT_TRUE(y == 9999 && m == 12 && d == 31);
}

TEST(DateTime, NowDateAndTimeReadTheInstalledClock) {
    // The day of the month, 29, is the fourth value here, not the third.
    ManualClock clock(SystemTime{2024, 2, 4, 29, 13, 45, 30, 250});
    // Declared after clock, so it is destroyed first, while the clock it was given still exists.
    ScopedClock installed(clock);
    const TDateTime date = EncodeDate(2024, 2, 29);
    const TDateTime time = EncodeTime(13, 45, 30, 250);
    EXPECT_EQ(Date(), date);
    EXPECT_EQ(Time(), time);
    // A plain sum is right here because the day is positive.
    EXPECT_EQ(Now(), date + time);
    // The step is in milliseconds: 13:45:30.250 plus 11 hours is 24:45:30.250, which carries into
    // the next day as 00:45:30.250.
    clock.Advance(11 * 3600 * 1000); // past midnight into March
    EXPECT_EQ(Date(), EncodeDate(2024, 3, 1));
    EXPECT_EQ(Time(), EncodeTime(0, 45, 30, 250));
}

} // namespace
} // namespace platform
