// FormatDateTime specifier by specifier, the fixed-format shorthands
// (DateToStr, TimeToStr, DateTimeToStr) and the format settings they follow.
#include "platform/datetime/date_time_text.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Friday 2024-01-05 13:07:09.045.
const TDateTime kAfternoon = EncodeDate(2024, 1, 5) + EncodeTime(13, 7, 9, 45);

// The sample moment has a one-digit day, month, minute and second, so padded and unpadded forms
// differ, and an hour past noon, so the two clocks differ. Runs longer than the longest known form
// act like that form: mmmmm prints what mmmm does. In mmddyyyyhhmmss the first mm is the month 01
// and the second, coming after hh, the minutes 07. Quoted text between h and m does not break that
// link, but another specifier does, as in "hh dd mm". The am/pm and a/p words print their own
// letters in the case given, while ampm takes its text from the settings.
TEST(FormatDateTime, EachSpecifier) {
    struct Case {
        const char* format;
        const char* expected;
    } cases[] = {
        {"d", "5"},
        {"dd", "05"},
        {"ddd", "Fri"},
        {"dddd", "Friday"},
        {"ddddd", "01/05/24"},
        {"dddddd", "Friday, January 05, 2024"},
        {"ddddddd", "Friday, January 05, 2024"},
        {"m", "1"},
        {"mm", "01"},
        {"mmm", "Jan"},
        {"mmmm", "January"},
        {"mmmmm", "January"},
        {"y", "24"},
        {"yy", "24"},
        {"yyy", "2024"},
        {"yyyy", "2024"},
        {"h", "13"},
        {"hh", "13"},
        {"n", "7"},
        {"nn", "07"},
        {"s", "9"},
        {"ss", "09"},
        {"z", "45"},
        {"zz", "045"},
        {"zzz", "045"},
        {"t", "1:07 PM"},
        {"tt", "1:07:09 PM"},
        {"c", "01/05/24 1:07:09 PM"},
        {"", "01/05/24 1:07:09 PM"},
        {"h am/pm", "1 pm"},
        {"hh AM/PM", "01 PM"},
        {"h Am/pM", "1 pM"},
        {"h a/p", "1 p"},
        {"h A/P", "1 P"},
        {"h ampm", "1 PM"},
        {"yyyy/mm/dd", "2024/01/05"},
        {"hh:nn:ss.zzz", "13:07:09.045"},
        // m right after h is minutes, anywhere else the month.
        {"hh:mm", "13:07"},
        {"h:m", "13:7"},
        {"mmddyyyyhhmmss", "01052024130709"},
        {"hh dd mm", "13 05 01"},
        {"h 'o''clock' m", "13 oclock 7"},
        // Letters in any case.
        {"DD MMM YYYY", "05 Jan 2024"},
        {"HH:NN:SS", "13:07:09"},
        {"Dddd", "Friday"},
        // Quoted text and literals.
        {"\"Form W-9 was printed on\" mm/dd/yyyy", "Form W-9 was printed on 01/05/2024"},
        {"'d' d", "d 5"},
        {"\"it's\" d", "it's 5"},
        {"'unclosed d", "unclosed d"},
        {"''d", "5"},
        {"x-q,e", "x-q,e"},
        {"a", "a"},
        {"ab", "ab"},
        {"am", "a1"}, // a lone a is literal, then m is the month
        // 24-hour clock when no am/pm word follows the hour.
        {"ampm h", "PM 13"},
        {"h 'am/pm'", "13 am/pm"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatDateTime(c.format, kAfternoon), c.expected) << c.format;
}

// On the 12-hour clock both hour 0 and hour 12 are written as 12, and only the marker tells them
// apart: 0:30 is 12:30 AM and 12:30 is 12:30 PM. Each case prints all three marker styles after a
// single hour, so they must agree on which half of the day it is.
TEST(FormatDateTime, TwelveHourClockAroundMidnightAndNoon) {
    struct Case {
        int hour, minute;
        const char* expected;
    } cases[] = {
        {0, 0, "12:00 AM|am|a"},   {0, 30, "12:30 AM|am|a"},  {1, 5, "1:05 AM|am|a"},
        {11, 59, "11:59 AM|am|a"}, {12, 0, "12:00 PM|pm|p"},  {12, 30, "12:30 PM|pm|p"},
        {13, 0, "1:00 PM|pm|p"},   {23, 59, "11:59 PM|pm|p"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateTime("h:nn ampm|am/pm|a/p", EncodeTime(c.hour, c.minute, 0, 0)), c.expected)
            << c.hour << ":" << c.minute;
}

// Day 0 is 1899-12-30. For negative values the whole part picks the day and the size of the
// fraction gives the time: -1.5 is day -1, 1899-12-29, at 12:00, not noon of the day before. The
// value 0 under "c" shows the date alone because its time is exactly midnight.
TEST(FormatDateTime, DatesAtTheEdgesOfTheRange) {
    struct Case {
        TDateTime value;
        const char* format;
        const char* expected;
    } cases[] = {
        {EncodeDate(1, 1, 1), "yyyy-mm-dd ddd|yy", "0001-01-01 Mon|01"},
        {EncodeDate(9999, 12, 31) + EncodeTime(23, 59, 59, 999), "yyyy-mm-dd hh:nn:ss.zzz",
         "9999-12-31 23:59:59.999"},
        {-1.5, "c", "12/29/99 12:00:00 PM"},
        {-1.5, "yyyy-mm-dd hh:nn dddd", "1899-12-29 12:00 Friday"},
        {0, "c", "12/30/99"},
        {EncodeDate(2000, 2, 29), "mmmm d, yyyy", "February 29, 2000"},
        // Outside the range: zeros and empty names, no failure.
        {1e7, "yyyy-mm-dd mmm ddd|", "0000-00-00  |"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatDateTime(c.format, c.value), c.expected) << c.format;
}

TEST(FormatDateTime, FollowsTheSettingsPassed) {
    TFormatSettings fs;
    // The slash and colon in a format stand for these two separators and are not printed as they
    // are: yyyy/mm/dd comes out as 2024-01-05 and hh:nn:ss as 13.07.09.
    fs.DateSeparator = '-';
    fs.TimeSeparator = '.';
    fs.ShortDateFormat = "yyyy/mm/dd";
    fs.LongTimeFormat = "hh:nn:ss";
    fs.ShortTimeFormat = "hh:nn";
    fs.TimeAMString = "vorm.";
    fs.TimePMString = "nachm.";
    // The name arrays count from zero, months from January and days from Sunday, so index 5 is
    // Friday, the weekday of the sample date.
    fs.LongMonthNames[0] = "Januar";
    fs.ShortDayNames[5] = "Fr";
    EXPECT_EQ(FormatDateTime("c", kAfternoon, fs), "2024-01-05 13.07.09");
    EXPECT_EQ(FormatDateTime("t", kAfternoon, fs), "13.07");
    EXPECT_EQ(FormatDateTime("h ampm", kAfternoon, fs), "1 nachm.");
    EXPECT_EQ(FormatDateTime("mmmm ddd", kAfternoon, fs), "Januar Fr");
    EXPECT_EQ(DateToStr(kAfternoon, fs), "2024-01-05");
    EXPECT_EQ(TimeToStr(kAfternoon, fs), "13.07.09");
}

// Settings whose named formats name themselves must not recurse for ever.
TEST(FormatDateTime, SelfReferringSettingsStop) {
    // Each of these formats leads back to itself: "c" expands the short date format, which is "c"
    // again, and in the same way "tt" expands the long time format and "dddddd" the long date
    // format.
    TFormatSettings fs;
    fs.ShortDateFormat = "c";
    fs.LongTimeFormat = "tt";
    fs.LongDateFormat = "dddddd";
    // Only a bound on the length is checked here, so the exact remains of the nested expansion are
    // left open.
    EXPECT_LT(FormatDateTime("c", kAfternoon, fs).size(), 10u);
    EXPECT_EQ(FormatDateTime("dddddd", kAfternoon, fs), "");
    // The brackets show that text around the self-referring specifier is still written.
    EXPECT_EQ(FormatDateTime("[tt]", kAfternoon, fs), "[]");
}

// DateTimeToStr leaves the time out when it is exactly midnight, whereas TimeToStr still writes
// 12:00:00 AM. One millisecond past midnight brings the time back, although the printed seconds
// stay at zero. A value with no date part prints as day 0, 12/30/99.
TEST(DateTimeText, FixedFormatShorthands) {
    struct Case {
        TDateTime value;
        const char* date;
        const char* time;
        const char* both;
    } cases[] = {
        {kAfternoon, "01/05/24", "1:07:09 PM", "01/05/24 1:07:09 PM"},
        {EncodeDate(2024, 1, 5), "01/05/24", "12:00:00 AM", "01/05/24"},
        {EncodeDate(1999, 12, 31) + EncodeTime(12, 0, 0, 0), "12/31/99", "12:00:00 PM", "12/31/99 12:00:00 PM"},
        // Milliseconds alone make the time non-zero.
        {EncodeDate(2024, 1, 5) + EncodeTime(0, 0, 0, 1), "01/05/24", "12:00:00 AM", "01/05/24 12:00:00 AM"},
        {EncodeTime(9, 30, 0, 0), "12/30/99", "9:30:00 AM", "12/30/99 9:30:00 AM"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DateToStr(c.value), c.date);
        EXPECT_EQ(TimeToStr(c.value), c.time);
        EXPECT_EQ(DateTimeToStr(c.value), c.both);
    }
}

// The other tests that pass no settings expect texts built from these values, so a changed default
// shows up there as well. The capitals in MM/DD/YY do not matter to the output, since specifiers
// are read in any case.
TEST(FormatSettings, UnitedStatesDefaults) {
    const TFormatSettings& us = USFormatSettings();
    EXPECT_EQ(us.CurrencyString, "$");
    EXPECT_EQ(us.ThousandSeparator, ',');
    EXPECT_EQ(us.DecimalSeparator, '.');
    EXPECT_EQ(us.CurrencyDecimals, 2);
    EXPECT_EQ(us.DateSeparator, '/');
    EXPECT_EQ(us.TimeSeparator, ':');
    EXPECT_EQ(us.ShortDateFormat, "MM/DD/YY");
    EXPECT_EQ(us.LongDateFormat, "dddd, mmmm dd, yyyy");
    EXPECT_EQ(us.ShortTimeFormat, "h:nn AMPM");
    EXPECT_EQ(us.LongTimeFormat, "h:nn:ss AMPM");
    EXPECT_EQ(us.TimeAMString, "AM");
    EXPECT_EQ(us.TimePMString, "PM");
    EXPECT_EQ(us.ShortMonthNames[8], "Sep");
    EXPECT_EQ(us.LongMonthNames[11], "December");
    EXPECT_EQ(us.ShortDayNames[0], "Sun");
    EXPECT_EQ(us.LongDayNames[6], "Saturday");
    EXPECT_EQ(us.TwoDigitYearCenturyWindow, 50);
    EXPECT_EQ(us.TrueBoolStr, "True");
    EXPECT_EQ(us.FalseBoolStr, "False");
}

// The conversions default to the US settings; a caller's own copy changes
// only the conversions it is passed to.
TEST(FormatSettings, USSettingsAreTheDefaultAndACopyIsPassedExplicitly) {
    // This has to be a copy, not a reference, so that the edits below stay out of the shared
    // settings.
    TFormatSettings own = USFormatSettings();
    own.ShortDateFormat = "yyyy/mm/dd";
    own.DateSeparator = '.';
    EXPECT_EQ(DateToStr(kAfternoon, own), "2024.01.05");
    // The shared settings are read after the copy was changed, which would reveal an edit that
    // leaked through.
    EXPECT_EQ(USFormatSettings().ShortDateFormat, "MM/DD/YY");
    EXPECT_EQ(DateToStr(kAfternoon), "01/05/24");
}

} // namespace
} // namespace platform
