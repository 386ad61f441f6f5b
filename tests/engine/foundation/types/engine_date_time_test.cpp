// Tests of the engine's day-number and millisecond encodings and their
// conversions to and from the platform's date-time.
#include "engine/foundation/types/engine_date_time.h"

#include "platform/base/exception.h"
#include "platform/datetime/date_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zod {
namespace engine_date_time_test {
namespace {

TEST(EngineDateTime, DayNumbersOfCalendarLandmarks) {
    struct Case {
        int year, month, day;
        int32_t dayNumber;
    };
    const Case cases[] = {
        {1, 1, 1, 1},
        {1, 1, 2, 2},
        {1899, 12, 30, 693594},
        {1899, 12, 31, 693595},
        {1900, 3, 1, 693594 + 61},
        {2000, 2, 29, 730179},
        {9999, 12, 31, 3652059},
    };
    for (const Case& c : cases) {
        const platform::TDateTime dt = platform::EncodeDate(c.year, c.month, c.day);
        SCOPED_TRACE(c.year * 10000 + c.month * 100 + c.day);
        EXPECT_EQ(DateTimeToEngineDate(dt), c.dayNumber);
        EXPECT_EQ(EngineDateToDateTime(c.dayNumber), dt);
    }
}

TEST(EngineDateTime, SplitsValuesIntoDateAndSignedTime) {
    struct Case {
        double value;
        int32_t date;
        int32_t time;
    };
    const Case cases[] = {
        {0.0, 693594, 0},
        {0.5, 693594, 43200000},       // 1899-12-30 12:00
        {-1.5, 693593, -43200000},     // 1899-12-29 12:00: truncation towards zero, Frac keeps the sign
        {-0.25, 693594, -21600000},
        {1.25, 693595, 21600000},
        {45000.75, 738594, 64800000},
        {1.0 / 2048, 693594, 42188},   // exactly 42187.5 ms: ties go to even
        {3.0 / 2048, 693594, 126562},  // exactly 126562.5 ms
        {-1.0 / 2048, 693594, -42188},
        {0.99999999999, 693594, 86400000}, // a fraction that rounds to a whole day
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(DateTimeToEngineDate(c.value), c.date);
        EXPECT_EQ(DateTimeToEngineTime(c.value), c.time);
    }
}

TEST(EngineDateTime, TimeToDateTimeKeepsOnlyTheFraction) {
    struct Case {
        int32_t ms;
        double expected;
    };
    const Case cases[] = {
        {0, 0.0}, {43200000, 0.5}, {-43200000, -0.5}, {21600000, 0.25}, {86400000, 0.0}, {129600000, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        EXPECT_EQ(EngineTimeToDateTime(c.ms), c.expected);
    }
}

TEST(EngineDateTime, TimeStampRoundTrips) {
    const double values[] = {
        0.0,
        0.5,
        -1.5,
        -693593.0,                                                                   // 0001-01-01
        2958465.0 + platform::EncodeTime(23, 59, 59, 999),                          // 9999-12-31 23:59:59.999
        platform::EncodeDate(2024, 2, 29) + platform::EncodeTime(13, 45, 30, 250),
        platform::ComposeDateTime(platform::EncodeDate(1800, 7, 4), platform::EncodeTime(6, 30, 0, 0)),
    };
    for (double v : values) {
        SCOPED_TRACE(v);
        const TZODTimeStamp stamp = DateTimeToEngineTimeStamp(v);
        EXPECT_EQ(stamp.Date, DateTimeToEngineDate(v));
        EXPECT_EQ(stamp.Time, DateTimeToEngineTime(v));
        EXPECT_NEAR(EngineTimeStampToDateTime(stamp), v, 1e-9);
    }
    EXPECT_EQ(EngineTimeStampToDateTime(693593, -43200000), -1.5);
}

// Regression: a time that rounds up to a whole day used to read back as
// midnight of the same day, moving the instant back by a day.
TEST(EngineDateTime, TimeStampCarriesAWholeDayIntoTheDate) {
    struct Case {
        double value;
        TZODTimeStamp stamp;
        double back;
    };
    const Case cases[] = {
        {0.99999999999, {693595, 0}, 1.0},
        {41.9999999999, {693636, 0}, 42.0},
        {-0.99999999999, {693593, 0}, -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(DateTimeToEngineTimeStamp(c.value), c.stamp);
        EXPECT_EQ(EngineTimeStampToDateTime(c.stamp), c.back);
    }
}

TEST(EngineDateTime, ValuesWithoutADayNumberRaise) {
    const double values[] = {
        std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
        3e9,
        -3e9,
    };
    for (double v : values) {
        SCOPED_TRACE(v);
        EXPECT_THROW(DateTimeToEngineDate(v), platform::EInvalidOp);
        EXPECT_THROW(DateTimeToEngineTimeStamp(v), platform::EInvalidOp);
    }
    EXPECT_THROW(DateTimeToEngineTime(std::numeric_limits<double>::quiet_NaN()), platform::EInvalidOp);
    EXPECT_EQ(DateTimeToEngineTime(3e9 + 0.5), 43200000);
}

// An instant in milliseconds from day number 0 and the stored pair: the day
// that holds it, the time of day within it, negative before 1899-12-30 (day
// number 693594); either sign of a stored time reads as the same instant.
TEST(EngineDateTime, InstantsInMillisecondsSplitIntoTheStoredForm) {
    constexpr int64_t day = EngineMSecsPerDay;
    struct Case {
        int64_t msecs;
        TZODTimeStamp stamp;
    };
    const Case cases[] = {
        {0, {0, 0}},
        {-1, {-1, -(EngineMSecsPerDay - 1)}},               // the last millisecond of day -1
        {-day / 2, {-1, -(EngineMSecsPerDay / 2)}},
        {693593 * day + 18 * 3600000, {693593, -64800000}}, // 1899-12-29 18:00
        {693594 * day - 1, {693593, -(EngineMSecsPerDay - 1)}},
        {693594 * day, {693594, 0}},                        // 1899-12-30 00:00
        {693594 * day + 6 * 3600000, {693594, 21600000}},
        {693595 * day + 3600000, {693595, 3600000}},
        {int64_t{INT32_MAX} * day + day - 1, {INT32_MAX, EngineMSecsPerDay - 1}},
        {(int64_t{INT32_MIN} + 1) * day, {INT32_MIN + 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.msecs);
        EXPECT_EQ(MSecsToEngineTimeStamp(c.msecs), c.stamp);
        EXPECT_EQ(EngineTimeStampToMSecs(c.stamp), c.msecs);
        EXPECT_EQ(EngineTimeStampToMSecs({c.stamp.Date, -c.stamp.Time}), c.msecs);
    }
    // Days beyond the 32-bit day numbers, or on EmptyDate, raise.
    EXPECT_THROW(MSecsToEngineTimeStamp((int64_t{INT32_MAX} + 1) * day), platform::EIntOverflow);
    EXPECT_THROW(MSecsToEngineTimeStamp(int64_t{INT32_MIN} * day + 1), platform::EIntOverflow);
}

// Regression: the platform date-time of a stored pair added the signed time
// to the day count, so a day before 1899-12-30 stored with a positive time
// (1800-01-01 01:00 as +3600000) read back as 1800-01-02 23:00.
TEST(EngineDateTime, TimeStampToDateTimeReadsEitherSignOfTheTime) {
    struct Case {
        int32_t date;
        int32_t time;
        double expected;
    };
    const Case cases[] = {
        {657072, 3600000, -36522 - 1.0 / 24},  {657072, -3600000, -36522 - 1.0 / 24},
        {693593, 43200000, -1.5},              {693593, -43200000, -1.5},
        {693594, 21600000, 0.25},              {693594, -21600000, 0.25},
        {693595, 21600000, 1.25},              {693595, -21600000, 1.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.date << " " << c.time);
        EXPECT_NEAR(EngineTimeStampToDateTime(c.date, c.time), c.expected, 1e-9);
    }
}

TEST(EngineDateTime, EmptyDateIsTheSmallestDayNumber) {
    EXPECT_EQ(EmptyDate, std::numeric_limits<int32_t>::min());
}

} // namespace
} // namespace engine_date_time_test
} // namespace zod
