// The conversions between the program's Windows-1252 text and QString, and
// the UTF-8 pair for file names: one table of texts checked both ways,
// characters 1252 lacks, and the bytes that tell the two pairs apart.
#include "platform/widgets/qt_text.h"

#include <gtest/gtest.h>

#include <QString>

#include <string>
#include <string_view>

namespace platform::ui {
namespace qt_text_test {
namespace {

using namespace std::string_view_literals;

// What a QString holds, as gtest prints it on a failure.
std::u16string QtTextUtf16(const QString& text) { return text.toStdU16String(); }

TEST(QtTextTest, Windows1252TextRoundTrips) {
    struct Case {
        const char* what;
        std::string_view windows1252;
        std::u16string_view shown;
    };
    const Case cases[] = {
        {"empty", ""sv, u""},
        {"ASCII", "Smith & Sons, 1099-NEC #5"sv, u"Smith & Sons, 1099-NEC #5"},
        {"N with tilde", "MU\xD1OZ"sv, u"MUÑOZ"},
        {"E with acute", "\xC9MILE"sv, u"ÉMILE"},
        {"sharp s", "STRA\xDF" "E"sv, u"STRAßE"},
        {"lower case", "mu\xF1oz \xE9t\xE9"sv, u"muñoz été"},
        {"euro sign", "\x80 5.00"sv, u"€ 5.00"},
        {"curly quotes", "\x93O'Brien\x94 \x91x\x92"sv, u"\u201CO'Brien\u201D \u2018x\u2019"},
        {"rest of 0x80..0x9F", "\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8E"
                               "\x95\x96\x97\x98\x99\x9A\x9B\x9C\x9E\x9F"sv,
         u"\u201A\u0192\u201E\u2026\u2020\u2021\u02C6\u2030\u0160\u2039\u0152\u017D"
         u"\u2022\u2013\u2014\u02DC\u2122\u0161\u203A\u0153\u017E\u0178"},
        {"bytes 1252 leaves unassigned", "\x81\x8D\x8F\x90\x9D"sv, u"\u0081\u008D\u008F\u0090\u009D"},
        {"top of the table", "\xA0\xFF"sv, u"\u00A0\u00FF"},
        {"embedded NUL", "A\0B"sv, u"A\0B"sv},
    };
    for (const Case& c : cases) {
        const QString shown = ToQString(c.windows1252);
        EXPECT_EQ(QtTextUtf16(shown), c.shown) << c.what;
        EXPECT_EQ(FromQString(shown), c.windows1252) << c.what;
    }
}

TEST(QtTextTest, CharactersOutsideWindows1252BecomeQuestionMarks) {
    struct Case {
        const char* what;
        std::u16string_view text;
        std::string_view windows1252;
    };
    const Case cases[] = {
        {"Cyrillic", u"\u0416uk", "?uk"sv},
        {"CJK beside 1252 letters", u"Ñ\u4E2DÉ", "\xD1?\xC9"sv},
        {"one character beyond the BMP", u"a\U0001F600b", "a?b"sv},
        {"unpaired surrogate", u"a\xD800" "b", "a?b"sv},
        {"replacement character", u"\uFFFD", "?"sv},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FromQString(QString::fromStdU16String(std::u16string(c.text))), c.windows1252) << c.what;
}

TEST(QtTextTest, PathsAreUtf8NotWindows1252) {
    // "é" in UTF-8 is the two bytes C3 A9, which 1252 would show as "Ã©".
    const std::string path = "/home/ana/Expo\xC3\xA9/MU\xC3\x91OZ.pdf";
    const QString shown = PathToQString(path);
    EXPECT_EQ(QtTextUtf16(shown), u"/home/ana/Expoé/MUÑOZ.pdf");
    EXPECT_EQ(PathFromQString(shown), path);
    EXPECT_EQ(QtTextUtf16(ToQString(path)), u"/home/ana/Expo\u00C3\u00A9/MU\u00C3\u2018OZ.pdf");
    EXPECT_TRUE(PathToQString("").isEmpty());
}

} // namespace
} // namespace qt_text_test
} // namespace platform::ui
