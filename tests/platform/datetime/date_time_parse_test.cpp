// Reading date and time text: the month/day/year order of the short date
// format, the two-digit-year window around the clock's current year, times
// with and without AM/PM, errors and their messages, and round trips through
// the formatter.
#include "platform/datetime/date_time_text.h"

#include "platform/base/exception.h"
#include "platform/clock/clock.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

// Tests run as if on 2024-06-15 10:00.
class DateTimeParse : public ::testing::Test {
protected:
    // The third field is the day of the week and the fourth the day of the month, so 6, 15 is
    // Saturday the 15th. The clock must be declared before installed_, which is built from it;
    // members are destroyed in reverse order, so installed_ also goes first, while the clock still
    // exists.
    ManualClock clock_{SystemTime{2024, 6, 6, 15, 10, 0, 0, 0}};
    ScopedClock installed_{clock_};

    // Only the year matters to the tests that call this; the day of the week is left at 0 and not
    // worked out.
    void SetYear(uint16_t year) { clock_.SetTime(SystemTime{year, 6, 0, 15, 10, 0, 0, 0}); }
};

// Adding date and time would go wrong before day 0. Noon on 12/29/1899 is -1.5, day -1 with a
// fraction of .5, but -1 + 0.5 gives -0.5.
TDateTime At(int y, int m, int d, int h = 0, int n = 0, int s = 0, int ms = 0) {
    return ComposeDateTime(EncodeDate(y, m, d), EncodeTime(h, n, s, ms));
}

// A year of one or two digits is placed by the century window, three or four digits are used as
// they stand, and a missing year comes from the installed clock. Dates are whole day numbers, so
// they can be compared exactly.
TEST_F(DateTimeParse, DatesInTheUsOrder) {
    struct Case {
        const char* text;
        TDateTime expected;
    } cases[] = {
        {"01/15/2024", At(2024, 1, 15)},
        {"1/5/2024", At(2024, 1, 5)},
        {"  1/5/24  ", At(2024, 1, 5)},
        {"02/29/2024", At(2024, 2, 29)},
        {"12/29/1899", -1},
        {"1/1/0001", At(1, 1, 1)},
        {"12/31/9999", At(9999, 12, 31)},
        {"1/1/024", At(24, 1, 1)}, // three digits: taken as written
        {"1/5", At(2024, 1, 5)},   // no year: the current one
        {"12/31", At(2024, 12, 31)},
    };
    for (const auto& c : cases) {
        TDateTime value = 0;
        EXPECT_TRUE(TryStrToDate(c.text, value)) << c.text;
        EXPECT_EQ(value, c.expected) << c.text;
        EXPECT_EQ(StrToDate(c.text), c.expected) << c.text;
    }
}

// The window begins at the current year less the window size and covers a hundred years. In 2024
// with 50 it begins at 1974, so 74 stays in 1974 while 73 falls in 2073. A window of 0 does not
// begin at the current year but means its century: in 1999 the year 05 is 1905, not 2005.
TEST_F(DateTimeParse, TwoDigitYearsFallInTheWindow) {
    struct Case {
        uint16_t currentYear;
        uint16_t window;
        const char* text;
        int expectedYear;
    } cases[] = {
        // 2024 with the window of 50: 1974 .. 2073.
        {2024, 50, "1/1/73", 2073},
        {2024, 50, "1/1/74", 1974},
        {2024, 50, "1/1/00", 2000},
        {2024, 50, "1/1/0", 2000},
        {2024, 50, "1/1/99", 1999},
        {2024, 50, "1/1/24", 2024},
        // 2075: 2025 .. 2124.
        {2075, 50, "1/1/24", 2124},
        {2075, 50, "1/1/25", 2025},
        // 2050: exactly a century boundary at the window's start.
        {2050, 50, "1/1/00", 2000},
        {2050, 50, "1/1/99", 2099},
        // Window 0: the current century.
        {2024, 0, "1/1/99", 2099},
        {2024, 0, "1/1/05", 2005},
        {1999, 0, "1/1/05", 1905},
        // Four digits are never moved.
        {2024, 50, "1/1/1950", 1950},
    };
    for (const auto& c : cases) {
        // The clock is set before the text is read, because the window depends on the current year
        // at that moment.
        SetYear(c.currentYear);
        TFormatSettings fs;
        fs.TwoDigitYearCenturyWindow = c.window;
        int y = 0, m = 0, d = 0;
        DecodeDate(StrToDate(c.text, fs), y, m, d);
        EXPECT_EQ(y, c.expectedYear) << c.text << " in " << c.currentYear << " window " << c.window;
    }
}

// Day, month and year are expected in the order their letters first appear in the short date
// format. With two numbers the year is left out and the other two keep their order, so 01-15 under
// yyyy-mm-dd is January 15. If the quoted 'Day' counted, its y would put the year ahead of the
// month.
TEST_F(DateTimeParse, OrderAndSeparatorComeFromTheSettings) {
    struct Case {
        const char* shortDateFormat;
        char separator;
        const char* text;
        TDateTime expected;
    } cases[] = {
        {"dd/mm/yyyy", '/', "15/01/2024", At(2024, 1, 15)},
        {"dd/mm/yyyy", '/', "15/01", At(2024, 1, 15)},
        {"yyyy-mm-dd", '-', "2024-01-15", At(2024, 1, 15)},
        {"yyyy-mm-dd", '-', "01-15", At(2024, 1, 15)},
        {"d.m.yy", '.', "5.1.24", At(2024, 1, 5)},
        {"'Day' dd/mm/yy", '/', "5/1/24", At(2024, 1, 5)}, // quoted letters do not count
    };
    for (const auto& c : cases) {
        TFormatSettings fs;
        fs.ShortDateFormat = c.shortDateFormat;
        fs.DateSeparator = c.separator;
        EXPECT_EQ(StrToDate(c.text, fs), c.expected) << c.shortDateFormat << " " << c.text;
    }
}

// Blanks are accepted around the date but not inside it, and neither signs, empty parts, a lone
// number nor a trailing time are. Extra leading zeros are refused too, as in 00001/1/2024, and the
// day must exist in that month and year, so 2/29/2023 fails.
TEST_F(DateTimeParse, BadDatesRaise) {
    const char* bad[] = {"",           " ",          "13/1/2024",   "2/30/2024",  "2/29/2023",  "0/1/2024",
                         "1/0/2024",   "1/1/0000",   "1/1/10000",   "1-1-2024",   "1/1/2024x",  "1//2024",
                         "/1/2024",    "1/1/2024/",  "a/b/c",       "1/1/2024 12:00", "1 / 1 / 2024",
                         "+1/1/2024",  "15",         "00001/1/2024", "1/1/-5"};
    for (const char* text : bad) {
        TDateTime value = 42;
        EXPECT_FALSE(TryStrToDate(text, value)) << text;
        EXPECT_EQ(value, 42) << text;
        try {
            StrToDate(text);
            ADD_FAILURE() << "'" << text << "' read as a date";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), "'" + std::string(text) + "' is not a valid date");
        }
    }
}

TEST_F(DateTimeParse, Times) {
    struct Case {
        const char* text;
        int h, n, s, ms;
    } cases[] = {
        {"13:30", 13, 30, 0, 0},       {"0:00", 0, 0, 0, 0},          {"23:59:59", 23, 59, 59, 0},
        {"9:05:07", 9, 5, 7, 0},       {"  9:05:07  ", 9, 5, 7, 0},   {"12:00:00.5", 12, 0, 0, 500},
        {"12:00:00.05", 12, 0, 0, 50}, {"23:59:59.999", 23, 59, 59, 999},
        {"1:30 PM", 13, 30, 0, 0},     {"1:30pm", 13, 30, 0, 0},      {"1:30:15 am", 1, 30, 15, 0},
        {"12:00 AM", 0, 0, 0, 0},      {"12:59 AM", 0, 59, 0, 0},     {"12:00 PM", 12, 0, 0, 0},
        {"11:59:59 PM", 23, 59, 59, 0}, {"0:30 AM", 0, 30, 0, 0},     {"1:05:09.045 PM", 13, 5, 9, 45},
    };
    for (const auto& c : cases) {
        // Midnight is stored as 0, so starting from -1 shows whether 0:00 and 12:00 AM really
        // wrote a result.
        TDateTime value = -1;
        EXPECT_TRUE(TryStrToTime(c.text, value)) << c.text;
        // Exact equality requires the parser to arrive at the very value EncodeTime gives, with no
        // tolerance for rounding.
        EXPECT_EQ(value, EncodeTime(c.h, c.n, c.s, c.ms)) << c.text;
    }
}

// Minutes are required, and a fraction may follow only the seconds, with one to three digits. An
// hour above 12 cannot be combined with a marker, so 13:00 PM fails although 13:00 alone would be
// read.
TEST_F(DateTimeParse, BadTimesRaise) {
    const char* bad[] = {"",        "24:00",    "1:60",      "1:30:60",      "13:00 PM", "1",
                         "1:",      ":30",      "1:30:",     "1:30:00.",     "1:30:00.1234",
                         "1:30 XM", "1:30 PMX", "123:00",    "1:30.5",       "1.30",     "PM 1:30",
                         "-1:30",   "1:30 P M", "1:30 AMPM", "1/1/2024 1:30"};
    for (const char* text : bad) {
        TDateTime value = 42;
        EXPECT_FALSE(TryStrToTime(text, value)) << text;
        EXPECT_EQ(value, 42) << text;
        try {
            StrToTime(text);
            ADD_FAILURE() << "'" << text << "' read as a time";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), "'" + std::string(text) + "' is not a valid time");
        }
    }
}

// The date is required and the time optional, with a blank between them. Before day 0 the time
// moves the value further from zero: 12/28/1899 is day -2, and 6:00 PM makes it -2.75.
TEST_F(DateTimeParse, DatesWithTimes) {
    struct Case {
        const char* text;
        TDateTime expected;
    } cases[] = {
        {"01/15/2024 13:30", At(2024, 1, 15, 13, 30)},
        {"1/15/2024", At(2024, 1, 15)},
        {" 1/15/2024   ", At(2024, 1, 15)},
        {"1/15/24 1:30:05 PM", At(2024, 1, 15, 13, 30, 5)},
        {"1/15 8:00", At(2024, 1, 15, 8, 0)},
        {"12/29/1899 12:00 PM", -1.5},
        {"12/28/1899 6:00 PM", -2.75},
    };
    for (const auto& c : cases) {
        TDateTime value = 0;
        EXPECT_TRUE(TryStrToDateTime(c.text, value)) << c.text;
        EXPECT_EQ(value, c.expected) << c.text;
    }
    const char* bad[] = {"", "1/15/2024 25:00", "13:30", "1/15/2024x", "1/15/202413:30", "1/15/2024 1:30 x",
                         "1/15/2024 1"};
    for (const char* text : bad) {
        TDateTime value = 42;
        EXPECT_FALSE(TryStrToDateTime(text, value)) << text;
        EXPECT_EQ(value, 42) << text;
        try {
            StrToDateTime(text);
            ADD_FAILURE() << "'" << text << "' read as a date and time";
        } catch (const EConvertError& e) {
            // The message quotes the whole text and speaks of a date and time even when only one
            // half is wrong, as in 1/15/2024 25:00.
            EXPECT_EQ(e.Message(), "'" + std::string(text) + "' is not a valid date and time");
        }
    }
}

// What the formatter writes, the parser reads back: the fixed US texts for
// dates inside the two-digit window (seconds kept), and a full four-digit
// text with milliseconds for any date of the range.
TEST_F(DateTimeParse, RoundTripsThroughTheFormatter) {
    // There is no millisecond field because the US long time format stops at seconds, so
    // milliseconds could not survive the trip. The years 1974 and 2073 are the two ends of the
    // window for the fixture's clock in 2024.
    struct Windowed {
        int y, m, d, h, n, s;
    } windowed[] = {{2024, 1, 5, 13, 7, 9}, {1974, 1, 1, 0, 0, 0}, {2073, 12, 31, 23, 59, 59},
                    {2000, 2, 29, 0, 0, 1}, {1999, 12, 31, 12, 0, 0}};
    for (const auto& w : windowed) {
        const TDateTime v = At(w.y, w.m, w.d, w.h, w.n, w.s);
        // The 1974 case is at midnight, so its text has no time and must still read back as the
        // same value.
        EXPECT_EQ(StrToDateTime(DateTimeToStr(v)), v) << DateTimeToStr(v);
        EXPECT_EQ(StrToDate(DateToStr(v)), EncodeDate(w.y, w.m, w.d)) << DateToStr(v);
        EXPECT_EQ(StrToTime(TimeToStr(v)), EncodeTime(w.h, w.n, w.s, 0)) << TimeToStr(v);
    }
    // These dates lie mostly outside the window, which is why the format below writes four-digit
    // years. The value -693593.25 is 6:00 on 1/1/0001, the first day of the range, with its
    // fraction counted away from zero.
    const TDateTime any[] = {At(1, 1, 1),         At(9999, 12, 31, 23, 59, 59, 999), -1.5, -693593.25,
                             At(1752, 9, 14, 1, 2, 3, 4), At(2024, 6, 15, 0, 0, 0, 1),  0};
    for (TDateTime v : any) {
        const std::string text = FormatDateTime("mm/dd/yyyy hh:nn:ss.zzz", v);
        EXPECT_EQ(StrToDateTime(text), v) << text;
    }
}

} // namespace
} // namespace platform
