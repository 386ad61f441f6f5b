// Tests of the Windows-1252 / UTF-16 / UTF-8 conversions: the 1252 table,
// round trips of every byte, substitution of unmappable characters and
// malformed UTF-8, byte-exact UTF-8 output.
#include "platform/text/code_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

// Byte n stands at index n, the zero byte included. The counter is an int because an 8-bit one
// would wrap before reaching 256 and the loop would not end.
std::string AllBytes() {
    std::string s;
    for (int b = 0; b < 256; ++b) s.push_back(static_cast<char>(b));
    return s;
}

TEST(CodePage, AnsiToWideFollowsThe1252Table) {
    struct Case {
        std::uint8_t byte;
        char16_t wide;
    };
    // Most of the range 0x80 to 0x9F maps to distant code points, such as 0x80 to U+20AC. The
    // unassigned bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D keep their own number, and from 0xA0 on
    // byte and code point are equal again.
    const Case cases[] = {
        {0x00, 0x0000}, {0x41, 0x0041}, {0x7F, 0x007F}, {0x80, 0x20AC}, {0x81, 0x0081},
        {0x82, 0x201A}, {0x83, 0x0192}, {0x85, 0x2026}, {0x88, 0x02C6}, {0x8A, 0x0160},
        {0x8C, 0x0152}, {0x8D, 0x008D}, {0x8E, 0x017D}, {0x8F, 0x008F}, {0x90, 0x0090},
        {0x91, 0x2018}, {0x94, 0x201D}, {0x96, 0x2013}, {0x97, 0x2014}, {0x98, 0x02DC},
        {0x99, 0x2122}, {0x9A, 0x0161}, {0x9B, 0x203A}, {0x9C, 0x0153}, {0x9D, 0x009D},
        {0x9E, 0x017E}, {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0xFF, 0x00FF},
    };
    for (const Case& c : cases) {
        const std::string ansi(1, static_cast<char>(c.byte));
        EXPECT_EQ(AnsiToWide(ansi), std::u16string(1, c.wide)) << "byte " << int(c.byte);
    }
}

TEST(CodePage, EveryByteSurvivesTheWideRoundTrip) {
    const std::string all = AllBytes();
    const std::u16string wide = AnsiToWide(all);
    // One code unit for each byte; a conversion that stopped at the zero byte would give a shorter
    // text.
    ASSERT_EQ(wide.size(), 256u);
    // This holds only because the unassigned bytes have a wide form of their own: 0x81 becomes
    // U+0081 and comes back, where a substitute would return as a question mark.
    EXPECT_EQ(WideToAnsi(wide), all);
    EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(all)), all);
    EXPECT_EQ(Utf8ToWide(AnsiToUtf8(all)), wide);
    EXPECT_EQ(WideToUtf8(wide), AnsiToUtf8(all));
}

TEST(CodePage, WideCharactersWithout1252ByteBecomeQuestionMarks) {
    struct Case {
        std::u16string wide;
        std::string ansi;
    };
    // Where a hex escape is followed by "b", the literal is split in two, since the compiler would
    // otherwise read the letter as another hex digit.
    const Case cases[] = {
        {u"\u0100", "?"},                    // Ā: no 1252 byte
        {u"\u0080", "?"},                    // C1 control whose byte holds the euro sign
        {u"\u20AC\u0081", "\x80\x81"},       // the euro sign and an unassigned byte
        {u"a\U0001F600b", "a?b"},            // a surrogate pair is one character
        {std::u16string(u"a\xD83D" u"b"), "a?b"},  // high surrogate without its low half
        {std::u16string(u"a\xDE00"), "a?"},        // low surrogate alone
        {std::u16string(u"\xD83D"), "?"},          // high surrogate at the end
        {std::u16string(u"x\0y", 3), std::string("x\0y", 3)},  // NUL kept
    };
    for (const Case& c : cases) EXPECT_EQ(WideToAnsi(c.wide), c.ansi);
}

TEST(CodePage, AnsiToUtf8WritesExactBytes) {
    struct Case {
        std::string ansi;
        std::string utf8;
    };
    // The length depends on the code point and not on the byte: 0xE9 is U+00E9 and takes two
    // bytes, while 0x80 is U+20AC and takes three.
    const Case cases[] = {
        {"", ""},
        {"A", "A"},
        {"\xE9", "\xC3\xA9"},                // é
        {"\x80", "\xE2\x82\xAC"},            // €
        {"\x81", "\xC2\x81"},                // U+0081
        {"\x9F", "\xC5\xB8"},                // Ÿ
        {"\xA0\xFF", "\xC2\xA0\xC3\xBF"},
        {std::string("\0", 1), std::string("\0", 1)},
    };
    for (const Case& c : cases) EXPECT_EQ(AnsiToUtf8(c.ansi), c.utf8);
}

// Each maximal invalid subpart of a UTF-8 sequence is one substitute.
struct MalformedCase {
    const char* name;
    std::string utf8;
    // Holds one question mark for each U+FFFD in the wide text, so both decoders must divide the
    // bad bytes alike.
    std::string ansi;
    std::u16string wide;
};

// E2 82 is a valid start of a sequence and counts as one substitute. After E0 the next byte must
// be at least A0, so E0 80 AF breaks at once into three. In the same way F4 allows at most 8F, and
// F4 90 80 80 gives four.
std::vector<MalformedCase> MalformedCases() {
    return {
        {"stray continuation", "\x80", "?", u"\uFFFD"},
        {"truncated 2-byte", "\xC3", "?", u"\uFFFD"},
        {"truncated 2-byte then ASCII", "\xC3" "A", "?A", u"\uFFFDA"},
        {"truncated 3-byte", "\xE2\x82", "?", u"\uFFFD"},
        {"truncated 3-byte then ASCII", "\xE2\x82" "A", "?A", u"\uFFFDA"},
        {"overlong 2-byte", "\xC0\xAF", "??", u"\uFFFD\uFFFD"},
        {"overlong 3-byte", "\xE0\x80\xAF", "???", u"\uFFFD\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", "???", u"\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", "????", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"F5 lead", "\xF5", "?", u"\uFFFD"},
        {"FF byte", "a\xFF" "b", "a?b", u"a\uFFFDb"},
        {"truncated 4-byte", "\xF0\x9F\x98", "?", u"\uFFFD"},
    };
}

TEST(CodePage, MalformedUtf8IsReplaced) {
    for (const MalformedCase& c : MalformedCases()) {
        EXPECT_EQ(Utf8ToAnsi(c.utf8), c.ansi) << c.name;
        // The name goes into the failure message, because the raw bytes are hard to tell apart
        // there.
        EXPECT_EQ(Utf8ToWide(c.utf8), c.wide) << c.name;
    }
}

TEST(CodePage, WellFormedUtf8Decodes) {
    struct Case {
        std::string utf8;
        std::u16string wide;
        std::string ansi;
    };
    // The 1252 column can lose information, as U+0100 and U+1F600 both become a question mark. For
    // that reason only the wide form is converted back to UTF-8 below.
    const Case cases[] = {
        {"abc", u"abc", "abc"},
        {"\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9", "\xE9t\xE9"},
        {"\xE2\x82\xAC", u"\u20AC", "\x80"},
        {"\xC4\x80", u"\u0100", "?"},                                // Ā: no 1252 byte
        {"\xF0\x9F\x98\x80", u"\U0001F600", "?"},                   // one character, one '?'
        {"\xF4\x8F\xBF\xBF", u"\U0010FFFF", "?"},                   // highest code point
        {"\xEF\xBF\xBD", u"\uFFFD", "?"},
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8ToWide(c.utf8), c.wide);
        EXPECT_EQ(Utf8ToAnsi(c.utf8), c.ansi);
        EXPECT_EQ(WideToUtf8(c.wide), c.utf8);
    }
}

TEST(CodePage, UnpairedSurrogatesBecomeReplacementInUtf8) {
    struct Case {
        std::u16string wide;
        std::string utf8;
    };
    // In the last case the first high surrogate is followed by another one and stands alone, so it
    // is replaced. The second pairs with DE00 to U+1F600 and is written as four bytes.
    const Case cases[] = {
        {std::u16string(u"\xD83D"), "\xEF\xBF\xBD"},
        {std::u16string(u"\xDE00" u"a"), "\xEF\xBF\xBD" "a"},
        {std::u16string(u"\xD83D\xD83D\xDE00"), "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases) EXPECT_EQ(WideToUtf8(c.wide), c.utf8);
}

TEST(CodePage, SingleCharacterHelpersAgreeWithTheStringForms) {
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        // The helper returns an optional, which equals the char only if it holds a value, so a
        // byte without a mapping fails here too.
        EXPECT_EQ(WideCharToAnsi(AnsiCharToWide(c)), c);
    }
    // Only the 256 characters of the set have a byte.
    int mapped = 0;
    // Adds one for each code unit that has a byte. The loop above accounts for 256 of them, so a
    // higher total would mean that a look-alike character was mapped to a byte as well.
    for (int w = 0; w < 0x10000; ++w) mapped += WideCharToAnsi(static_cast<char16_t>(w)).has_value();
    EXPECT_EQ(mapped, 256);
}

}  // namespace
}  // namespace platform
