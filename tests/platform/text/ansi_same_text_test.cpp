// AnsiSameText: equal bytes, letters of either case (Windows-1252 pairs
// included) and every other byte compared through the case table, whatever
// the position of the first byte that differs.
#include "platform/text/ansi_case.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(AnsiSameText, NamesOfEitherCase) {
    struct Case {
        const char* name;
        std::string a;
        std::string b;
        bool same;
    };
    const Case cases[] = {
        {"both empty", "", "", true},
        {"equal bytes", "RETURNS_2024", "RETURNS_2024", true},
        {"case differs at the start", "returns", "Returns", true},
        {"case differs at the end", "PAYERs", "PAYERS", true},
        {"1252 letters of either case", "\xC0\x8A\xFF", "\xE0\x9A\x9F", true},
        {"other letter at the end", "PAYERS", "PAYERT", false},
        {"other letter after a case difference", "payers", "PAYERT", false},
        {"longer", "PAYERS", "PAYERS_", false},
        {"shorter, a prefix", "PAY", "PAYERS", false},
        {"digits are not letters", "T1", "T!", false},
        {"multiplication sign has no partner", "\xD7", "\xF7", false},
        {"embedded zero bytes", std::string("A\0b", 3), std::string("a\0B", 3), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::AnsiSameText(c.a, c.b), c.same);
        EXPECT_EQ(platform::AnsiSameText(c.b, c.a), c.same);
    }
}

TEST(AnsiSameText, EveryBytePairAgreesWithTheCaseTable) {
    // Each pair alone, and after an equal and a case-differing prefix.
    for (int x = 0; x < 256; ++x) {
        for (int y = 0; y < 256; ++y) {
            const char a = static_cast<char>(x);
            const char b = static_cast<char>(y);
            const bool same = platform::AnsiUpperChar(a) == platform::AnsiUpperChar(b);
            ASSERT_EQ(platform::AnsiSameText(std::string(1, a), std::string(1, b)), same) << x << " " << y;
            ASSERT_EQ(platform::AnsiSameText(std::string("Kx") + a, std::string("kX") + b), same) << x << " " << y;
            ASSERT_EQ(platform::AnsiSameText(std::string(1, a) + "q", std::string(1, b) + "Q"), same) << x << " " << y;
        }
    }
}

TEST(AnsiSameText, ADifferenceAnywhereInALongNameCounts) {
    // Generated names of one length that differ in one byte, at every
    // position (inside and after the runs compared whole), by case only or
    // by another character.
    const std::string base = "TEMPORARY_TABLE_{3F2504E0-4F89-11D3-9A0C-0305E82C3301}";
    for (size_t at = 0; at < base.size(); ++at) {
        SCOPED_TRACE(at);
        std::string other = base;
        other[at] = '#';
        EXPECT_FALSE(platform::AnsiSameText(base, other));
        EXPECT_FALSE(platform::AnsiSameText(other, base));
        std::string lower = base;
        lower[at] = platform::AnsiLowerChar(lower[at]);
        EXPECT_TRUE(platform::AnsiSameText(base, lower));
        // A case difference before the changed byte hides nothing.
        if (at > 0) {
            other[0] = platform::AnsiLowerChar(other[0]);
            EXPECT_FALSE(platform::AnsiSameText(base, other));
        }
    }
    EXPECT_TRUE(platform::AnsiSameText(base, platform::AnsiLowerCase(base)));
}

} // namespace
