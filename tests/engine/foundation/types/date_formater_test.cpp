// Tests of date/time pictures: compiling, formatting, reading back, sizes and
// result types. Dates are fixed; month and day names are the platform's US
// names.
#include "engine/foundation/types/date_formater.h"

#include "engine/foundation/core/ezod_exception.h"
#include "platform/base/exception.h"
#include "platform/datetime/date_time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zod {
namespace date_formater_test {
namespace {

using K = TDateTokenKind;

// Builds a value to the whole second. Date and time are joined by ComposeDateTime rather than
// added, because day numbers before 1899-12-30 are negative and a plain sum would give the wrong
// time of day there; the 1800-01-01 12:00 row depends on this.
platform::TDateTime At(int y, int mo, int d, int h = 0, int n = 0, int s = 0) {
    return platform::ComposeDateTime(platform::EncodeDate(y, mo, d), platform::EncodeTime(h, n, s, 0));
}

// Checks the token list alone, without any date. Kinds are recognised in either case, but Text
// keeps the spelling of the picture, so "Mon" yields MON with the text "Mon".
TEST(TDateFormater, CompilesPictures) {
    struct Case {
        std::string picture;
        std::vector<TDateFormatToken> tokens;
    };
    // The scan takes the longest token at each position and goes on from its end: "YEARYYYYYY"
    // gives YEAR, then YYYY, then YY from the two letters left. A single Y is no token, so "YYYYY"
    // ends in a literal. A quoted part stays a token of its own, even when empty, and does not
    // merge with unquoted literals beside it; an unclosed quote with nothing after it adds no
    // token.
    const Case cases[] = {
        {"YYYY-MM-DD", {{K::YYYY, "YYYY"}, {K::Literal, "-"}, {K::MM, "MM"}, {K::Literal, "-"}, {K::DD, "DD"}}},
        {"'Date: 'YYYY", {{K::Literal, "Date: "}, {K::YYYY, "YYYY"}}},
        {"MONTH DD, YYYY",
         {{K::MONTH, "MONTH"}, {K::Literal, " "}, {K::DD, "DD"}, {K::Literal, ", "}, {K::YYYY, "YYYY"}}},
        {"Mon mm month", {{K::MON, "Mon"}, {K::Literal, " "}, {K::MM, "mm"}, {K::Literal, " "}, {K::MONTH, "month"}}},
        // Longest first.
        {"HH24HH12HH", {{K::HH24, "HH24"}, {K::HH12, "HH12"}, {K::HH, "HH"}}},
        {"H24H12H", {{K::H24, "H24"}, {K::H12, "H12"}, {K::H, "H"}}},
        {"HH1", {{K::HH, "HH"}, {K::Literal, "1"}}},
        {"DDDD", {{K::DDD, "DDD"}, {K::D, "D"}}},
        {"DAYDYDW", {{K::DAY, "DAY"}, {K::DY, "DY"}, {K::DW, "DW"}}},
        {"YEARYYYYYY", {{K::YEAR, "YEAR"}, {K::YYYY, "YYYY"}, {K::YY, "YY"}}},
        {"YYYYY", {{K::YYYY, "YYYY"}, {K::Literal, "Y"}}},
        {"QRMMM", {{K::Q, "Q"}, {K::RM, "RM"}, {K::MM, "MM"}}},
        {"NNNSSS", {{K::NN, "NN"}, {K::N, "N"}, {K::SS, "SS"}, {K::S, "S"}}},
        {"HH:NN AMPM", {{K::HH, "HH"}, {K::Literal, ":"}, {K::NN, "NN"}, {K::Literal, " "}, {K::AMPM, "AMPM"}}},
        {"AM", {{K::Literal, "A"}, {K::M, "M"}}},
        // Letters that begin no token stay literal and join their neighbours.
        {"YYYYTXX:", {{K::YYYY, "YYYY"}, {K::Literal, "TXX:"}}},
        {"", {}},
        // Quotes.
        {"\"it's\"", {{K::Literal, "it's"}}},
        {"'say \"hi\"'", {{K::Literal, "say \"hi\""}}},
        {"''", {{K::Literal, ""}}},
        {"X''Y", {{K::Literal, "X"}, {K::Literal, ""}, {K::Literal, "Y"}}},
        {"YYYY'DD", {{K::YYYY, "YYYY"}, {K::Literal, "DD"}}}, // unclosed: the rest is literal
        {"YYYY'", {{K::YYYY, "YYYY"}}},
        {"\"Q\"Q", {{K::Literal, "Q"}, {K::Q, "Q"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        const TDateFormater formater(c.picture);
        // Fatal because the loop below indexes the compiled tokens by the expected count.
        ASSERT_EQ(formater.Tokens().size(), c.tokens.size());
        for (std::size_t i = 0; i < c.tokens.size(); ++i) {
            EXPECT_EQ(formater.Tokens()[i].Kind, c.tokens[i].Kind) << "token " << i;
            EXPECT_EQ(formater.Tokens()[i].Text, c.tokens[i].Text) << "token " << i;
        }
    }
}

TEST(TDateFormater, FormatsEveryToken) {
    struct Case {
        std::string picture;
        platform::TDateTime value;
        std::string expected;
    };
    // On this Friday the day of the month, the day of the year and the weekday number are all 5,
    // so D, DY and DW cannot be told apart. The Sunday below separates DY (365) from DW (7), with
    // weeks counted from Monday as 1.
    const platform::TDateTime friday = At(2024, 1, 5, 14, 7, 9);
    const platform::TDateTime sunday = At(2023, 12, 31, 0, 30, 5);
    // HH is the hour modulo 12, so 14 gives "02" and both noon and midnight give "00"; AMPM alone
    // tells those two apart. HH24 keeps 14. YY is the year modulo 100 padded to two digits: 2005
    // gives "05". Q for August is 3.
    const Case cases[] = {
        {"YYYY-MM-DD", friday, "2024-01-05"},
        {"yyyy-mm-dd", friday, "2024-01-05"},
        {"YY|YEAR|Q", friday, "24|2024|1"},
        {"MONTH|MON|MM|M|RM", friday, "January|Jan|01|1|I"},
        {"DDD|DD|DAY|DY|DW|D", friday, "Fri|05|Friday|5|5|5"},
        {"HH12|HH24|HH|H12|H24|H", friday, "02|14|02|2|14|2"},
        {"NN|N|SS|S|AMPM", friday, "07|7|09|9|PM"},
        {"Q|RM|DY|DW|DDD|DAY", sunday, "4|XII|365|7|Sun|Sunday"},
        {"HH24|H24|HH|H|AMPM", sunday, "00|0|00|0|AM"},
        {"MONTH DD, YYYY", friday, "January 05, 2024"},
        {"'Date: 'YYYY", friday, "Date: 2024"},
        {"\"Q\"Q", At(2024, 8, 1), "Q3"},
        {"HH:NN AMPM", At(2024, 1, 1, 12, 30), "00:30 PM"},
        {"HH:NN AMPM", At(2024, 1, 1, 0, 30), "00:30 AM"},
        {"HH12:NN AMPM", At(2024, 1, 1, 23, 59), "11:59 PM"},
        {"DW DDD", At(2024, 1, 1), "1 Mon"},
        {"DW DDD", At(2024, 1, 7), "7 Sun"},
        {"DY", At(2024, 12, 31), "366"},
        {"DY", At(2024, 1, 1), "1"},
        {"RM", At(2024, 4, 1), "IV"},
        {"RM", At(2024, 8, 1), "VIII"},
        {"RM", At(2024, 9, 1), "IX"},
        {"YYYY YY", At(999, 3, 1), "0999 99"},
        {"YYYY YY", At(2005, 3, 1), "2005 05"},
        {"YYYY-MM-DD HH24:NN", At(1800, 1, 1, 12, 0), "1800-01-01 12:00"},
        {"", friday, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        EXPECT_EQ(TDateFormater(c.picture).DateTimeToStr(c.value), c.expected);
    }
}

// A billion days lies far beyond year 9999, so there is no calendar date to show. Numeric tokens
// then print zeros and the name tokens and RM print nothing, which leaves the six literal spaces
// in a row between the date and the "0" of DY.
TEST(TDateFormater, ValuesOutsideTheCalendarFormatWithoutCrashing) {
    const TDateFormater formater("YYYY-MM-DD MONTH MON RM DDD DAY DY DW");
    EXPECT_EQ(formater.DateTimeToStr(1e9), "0000-00-00      0 0");
}

// The cases fill this by position, so the order of the fields must stay year to second.
struct Parts {
    int year, month, day, hour, minute, second;
};

// Milliseconds are dropped, as no picture token covers them. Values without a date decode to
// 1899-12-30, which is day 0.
Parts Decode(platform::TDateTime value) {
    Parts p{};
    int msec = 0;
    platform::DecodeDate(value, p.year, p.month, p.day);
    platform::DecodeTime(value, p.hour, p.minute, p.second, msec);
    return p;
}

// Reading walks the same tokens as formatting, but some of them only move the position: names, RM,
// DY, DW, H12 and H contribute nothing to the value. Anything after the last token is ignored.
TEST(TDateFormater, ReadsTextBack) {
    struct Case {
        std::string picture;
        std::string text;
        Parts expected;
    };
    // D, M, H24, N and S take one or two digits, so "5/1/2024" and "15/11/2024" both fit D/M/YYYY.
    // HH also accepts a single digit, as in "7:15 Am". Two-digit years up to 29 belong to 2000 and
    // those from 30 to 1900. A skipped name must be as wide as its token: "March" fits MONTH
    // because both have five characters, and only then does DD start at "05".
    const Case cases[] = {
        {"YYYY-MM-DD", "2024-01-05", {2024, 1, 5, 0, 0, 0}},
        {"YYYYMMDD", "20240105", {2024, 1, 5, 0, 0, 0}},
        {"DD.MM.YYYY HH24:NN:SS", "05.01.2024 14:07:09", {2024, 1, 5, 14, 7, 9}},
        {"YEAR/M/D", "2024/1/5", {2024, 1, 5, 0, 0, 0}},
        {"D/M/YYYY", "15/11/2024", {2024, 11, 15, 0, 0, 0}},
        {"D/M/YYYY", "5/1/2024", {2024, 1, 5, 0, 0, 0}},
        {"H24:N:S", "9:5:7", {1899, 12, 30, 9, 5, 7}},
        {"H24:N:S", "19:45:07", {1899, 12, 30, 19, 45, 7}},
        {"YYYY-MM-DD", "2024x01y05", {2024, 1, 5, 0, 0, 0}}, // literals are skipped, not checked
        {"YYYY-MM-DD", "2024-01-05 and more", {2024, 1, 5, 0, 0, 0}},
        {"YYYY", "2024", {1899, 12, 30, 0, 0, 0}}, // no month or day: the date part is day 0
        // Two-digit years.
        {"YY-MM-DD", "29-01-01", {2029, 1, 1, 0, 0, 0}},
        {"YY-MM-DD", "30-01-01", {1930, 1, 1, 0, 0, 0}},
        {"YY-MM-DD", "00-01-01", {2000, 1, 1, 0, 0, 0}},
        {"YY-MM-DD", "99-01-01", {1999, 1, 1, 0, 0, 0}},
        // Quarter: month 3q − 2; without a day the date stays 1899-12-30.
        {"Q YYYY DD", "3 2024 15", {2024, 7, 15, 0, 0, 0}},
        {"Q", "3", {1899, 12, 30, 0, 0, 0}},
        // Names are skipped by the length of the picture's spelling; the
        // month is then never read, so the date part is day 0.
        {"MONTH DD, YYYY", "March 05, 2024", {1899, 12, 30, 0, 0, 0}},
        {"DAY, YYYY-MM-DD", "Fri, 2024-01-05", {2024, 1, 5, 0, 0, 0}},
        {"DDD MON RM DY DW H12 H YYYY-MM-DD", "xyz abc xy ab cd efg h 2024-01-05", {2024, 1, 5, 0, 0, 0}},
        // Twelve-hour clock: PM adds 12 to the hour as read.
        {"HH:NN AMPM", "00:30 PM", {1899, 12, 30, 12, 30, 0}},
        {"HH:NN AMPM", "00:30 AM", {1899, 12, 30, 0, 30, 0}},
        {"HH:NN AMPM", "07:15 pm", {1899, 12, 30, 19, 15, 0}},
        {"HH:NN AMPM", "7:15 Am", {1899, 12, 30, 7, 15, 0}},
        {"HH12:NN AMPM", "11:59 PM", {1899, 12, 30, 23, 59, 0}},
        // Dates before 1899-12-30 keep their time of day.
        {"YYYY-MM-DD HH24:NN", "1800-01-01 12:00", {1800, 1, 1, 12, 0, 0}},
        {"YYYY-MM-DD HH24:NN", "0001-01-01 18:30", {1, 1, 1, 18, 30, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture + " <- " + c.text);
        // Compared part by part so that a failure names the wrong part instead of showing two
        // floating-point numbers.
        const Parts p = Decode(TDateFormater(c.picture).StrToDateTime(c.text));
        EXPECT_EQ(p.year, c.expected.year);
        EXPECT_EQ(p.month, c.expected.month);
        EXPECT_EQ(p.day, c.expected.day);
        EXPECT_EQ(p.hour, c.expected.hour);
        EXPECT_EQ(p.minute, c.expected.minute);
        EXPECT_EQ(p.second, c.expected.second);
    }
}

// Holds only for pictures that carry every part down to the second. The two-digit year also limits
// the values to 1930 through 2029, and 2029 tests the upper edge. The value at 12:00:01 is written
// as "00:00:01 PM" and gets its 12 hours back from PM.
TEST(TDateFormater, FormattedTextReadsBackToTheSameValue) {
    const std::string pictures[] = {"YYYY-MM-DD HH24:NN:SS", "DD/MM/YY HH:NN:SS AMPM", "YEAR.MM.DD H24.NN.SS"};
    const platform::TDateTime values[] = {At(2024, 1, 5, 14, 7, 9), At(1999, 12, 31, 23, 59, 59),
                                          At(2000, 2, 29, 0, 0, 0), At(2029, 6, 15, 12, 0, 1)};
    for (const std::string& picture : pictures) {
        const TDateFormater formater(picture);
        for (platform::TDateTime value : values) {
            SCOPED_TRACE(picture + " " + formater.DateTimeToStr(value));
            // Equality is exact, without a tolerance, so reading must arrive at the very same
            // floating-point number that At built from the same parts.
            EXPECT_EQ(formater.StrToDateTime(formater.DateTimeToStr(value)), value);
        }
    }
}

// Two kinds of failure end in the same exception: text that does not supply the digits a token
// needs, and digits that read well but name an impossible date or time.
TEST(TDateFormater, UnreadableTextRaises) {
    struct Case {
        std::string picture;
        std::string text;
    };
    // In the 'long literal' row the skip runs past the end of the text, and the error comes only
    // when D finds nothing to read. "12:00 PM" fails because PM adds 12 to the hour as read,
    // giving 24; noon has to be written "00:00 PM", as the formatter does.
    const Case cases[] = {
        {"YYYY", "20x4"},
        {"YYYY-MM-DD", "2024-01"},  // the text ends before the day
        {"YYYY-MM-DD", "2024-01-5"}, // one character where two are read
        {"YYYY-MM-DD", ""},
        {"D", ""},
        {"'long literal' D", "short"},
        {"YYYY-MM-DD", "2024-13-01"}, // month 13
        {"YYYY-MM-DD", "2023-02-29"},
        {"HH24:NN", "24:00"},
        {"HH:NN AMPM", "12:00 PM"}, // hour 24
        {"NN", "60"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture + " <- " + c.text);
        EXPECT_THROW(TDateFormater(c.picture).StrToDateTime(c.text), platform::EConvertError);
    }
    // The message quotes only the piece taken for the failing token, here the "5" left for DD, not
    // the whole text.
    try {
        TDateFormater("YYYY-MM-DD").StrToDateTime("2024-01-5");
        FAIL() << "no exception";
    } catch (const platform::EConvertError& e) {
        EXPECT_EQ(e.Message(), "'5' is not a valid integer value");
    }
}

// A bad AM/PM word raises EZODException with its own number, not the EConvertError of the other
// tokens, so a caller reading such pictures has to expect both.
TEST(TDateFormater, AmPmPositionMustHoldAmOrPm) {
    struct Case {
        std::string text;
        std::string shown;
    };
    // The message shows the characters taken at that position, at most two, in upper case: "pX" is
    // reported as "PX". Text that ends early gives a shorter or an empty piece.
    const Case cases[] = {{"07:15 XM", "XM"}, {"07:15 pX", "PX"}, {"07:15 P", "P"}, {"07:15", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            TDateFormater("HH:NN AMPM").StrToDateTime(c.text);
            FAIL() << "no exception";
        } catch (const EZODException& e) {
            EXPECT_EQ(e.NativeError(), 30129);
            EXPECT_EQ(e.Message(), "AM/PM word expected, but '" + c.shown + "' found - Native error: 30129");
        }
    }
}

// The length is the sum of what the tokens can produce at most, not the length of the picture:
// MONTH DD, YYYY gives 9 + 1 + 2 + 2 + 4 = 18, the 9 being the length of "September". HH24 counts
// 2 although it is spelled with four characters.
TEST(TDateFormater, MaxLengthAndResultType) {
    struct Case {
        std::string picture;
        int32_t maxLength;
        uint8_t dataType;
    };
    // The types are 25 for a date, 26 for a time and 27 for both. A picture with neither kind of
    // token, such as a plain literal or an empty one, also gives 27.
    const Case cases[] = {
        {"YYYY-MM-DD", 10, 25},
        {"MONTH DD, YYYY", 18, 25},
        {"DAY", 12, 25},
        {"DDD MON RM Q", 14, 25},
        {"DW", 2, 25},
        {"D", 2, 25},
        {"HH24:NN", 5, 26},
        {"HH:NN AMPM", 8, 26},
        {"AMPM", 2, 26},
        {"H", 2, 26},
        {"YYYY-MM-DD HH24:NN:SS", 19, 27},
        {"D H", 5, 27},
        {"'abc'", 3, 27},
        {"TXT", 3, 27},
        {"", 0, 27},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        const TDateFormater formater(c.picture);
        EXPECT_EQ(formater.GetMaxLength(), c.maxLength);
        EXPECT_EQ(formater.GetDataType(), c.dataType);
    }
}

} // namespace
} // namespace date_formater_test
} // namespace zod
