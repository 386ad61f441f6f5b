// Tests of the Windows-1252 case tables: the documented pairs, the characters
// without a partner, and consistency of the two tables over every byte.
#include "platform/text/ansi_case.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

TEST(AnsiCase, PairsMapBothWays) {
    struct Pair {
        std::uint8_t lower, upper;
    };
    const Pair pairs[] = {
        {'a', 'A'}, {'m', 'M'}, {'z', 'Z'},
        {0xE0, 0xC0},  // à À
        {0xE6, 0xC6},  // æ Æ
        {0xF0, 0xD0},  // ð Ð
        {0xF8, 0xD8},  // ø Ø
        {0xFE, 0xDE},  // þ Þ
        {0x9A, 0x8A},  // š Š
        {0x9C, 0x8C},  // œ Œ
        {0x9E, 0x8E},  // ž Ž
        {0xFF, 0x9F},  // ÿ Ÿ
    };
    for (const Pair& p : pairs) {
        const char lo = static_cast<char>(p.lower), up = static_cast<char>(p.upper);
        EXPECT_EQ(AnsiUpperChar(lo), up) << int(p.lower);
        EXPECT_EQ(AnsiLowerChar(up), lo) << int(p.upper);
        EXPECT_EQ(AnsiUpperChar(up), up);
        EXPECT_EQ(AnsiLowerChar(lo), lo);
    }
}

TEST(AnsiCase, CharactersWithoutPartnerStay) {
    const std::uint8_t unchanged[] = {
        0xDF,  // ß
        0xB5,  // µ
        0xAA, 0xBA,  // ª º
        0xD7, 0xF7,  // × ÷
        0x83,  // ƒ
        '@', '[', '`', '{', '0', ' ', 0x00, 0x80, 0xA0,
    };
    for (const std::uint8_t b : unchanged) {
        const char c = static_cast<char>(b);
        EXPECT_EQ(AnsiUpperChar(c), c) << int(b);
        EXPECT_EQ(AnsiLowerChar(c), c) << int(b);
    }
}

TEST(AnsiCase, TablesAreConsistentForEveryByte) {
    int pairs = 0;
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        const char up = AnsiUpperChar(c), lo = AnsiLowerChar(c);
        EXPECT_FALSE(up != c && lo != c) << "byte " << b << " maps both ways";
        if (up != c) {
            ++pairs;
            EXPECT_EQ(AnsiLowerChar(up), c) << "byte " << b;
        }
        if (lo != c) {
            EXPECT_EQ(AnsiUpperChar(lo), c) << "byte " << b;
        }
    }
    EXPECT_EQ(pairs, 26 + 30 + 4);  // ASCII, Latin-1 letters, Š Œ Ž Ÿ
}

TEST(AnsiCase, WholeStrings) {
    // "Straße µ ÿ" in 1252.
    EXPECT_EQ(AnsiUpperCase("Stra\xDF" "e \xB5 \xFF"), "STRA\xDF" "E \xB5 \x9F");
    EXPECT_EQ(AnsiLowerCase("\xC9T\xC9 \x8C"), "\xE9t\xE9 \x9C");
    EXPECT_EQ(AnsiUpperCase(std::string("a\0b", 3)), std::string("A\0B", 3));
    EXPECT_EQ(AnsiUpperCase(""), "");

    std::string buffer = "MiXeD";
    AnsiLowerInPlace(buffer);
    EXPECT_EQ(buffer, "mixed");
    AnsiUpperInPlace(buffer);
    EXPECT_EQ(buffer, "MIXED");
}

}  // namespace
}  // namespace platform
