// CompareAnsiBuffers answers what the collation answers: every pair of
// non-NUL 1252 bytes at the first differing position, behind common
// prefixes and before tails that agree, disagree at the first or only at
// a lower level, or end one text first, with and without case; texts that
// fill their buffers or run past the compared limit; and the primary ranks
// against the collation's order of one-character texts.
#include "engine/foundation/types/ansi_text_compare.h"

#include "platform/text/collation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zod {
namespace ansi_text_compare_test {
namespace {

int Sign(int c) { return (c > 0) - (c < 0); }

// The texts in buffers of `size` bytes: the text, then a NUL when it is
// shorter, then filler that must not count.
std::vector<uint8_t> InBuffer(const std::string& text, std::size_t size) {
    std::vector<uint8_t> buffer(size, 0x5A);
    std::copy(text.begin(), text.end(), buffer.begin());
    if (text.size() < size) buffer[text.size()] = 0;
    return buffer;
}

TEST(AnsiTextCompare, EveryBytePairAgreesWithTheCollationInEveryContext) {
    // "\xE9" is é, "\xC9" É: tails that differ only in accent or case.
    const std::string prefixes[] = {"", "a", "Name 12", "\xE9t\xE9-"};
    const std::pair<std::string, std::string> tails[] = {
        {"", ""},   {"", "a"},   {"a", ""},     {"a", "a"},   {"b", "a"},  {"a", "b"},
        {"A", "a"}, {"a", "A"},  {"\xE9", "e"}, {"e", "\xC9"}, {"zz", "a"}, {"1", "\xB9"},
    };
    constexpr std::size_t kSize = 24; // room for the longest text and its NUL
    int checked = 0;
    for (int x = 1; x < 256; ++x) {
        for (int y = 1; y < 256; ++y) {
            for (const std::string& prefix : prefixes) {
                for (const auto& [tailA, tailB] : tails) {
                    const std::string a = prefix + static_cast<char>(x) + tailA;
                    const std::string b = prefix + static_cast<char>(y) + tailB;
                    const std::vector<uint8_t> bufferA = InBuffer(a, kSize);
                    const std::vector<uint8_t> bufferB = InBuffer(b, kSize);
                    for (const bool ignoreCase : {false, true}) {
                        const int expected = Sign(platform::CompareAnsi(a, b, ignoreCase));
                        const int actual = CompareAnsiBuffers(bufferA.data(), bufferB.data(), kSize, ignoreCase);
                        if (actual != expected) {
                            ADD_FAILURE() << "bytes " << x << ", " << y << " after \"" << prefix << "\" before \""
                                          << tailA << "\" / \"" << tailB << "\", ignoreCase " << ignoreCase
                                          << ": " << actual << ", the collation " << expected;
                            return;
                        }
                        ++checked;
                    }
                }
            }
        }
    }
    EXPECT_EQ(checked, 255 * 255 * 4 * 12 * 2);
}

TEST(AnsiTextCompare, TheLimitEndsTextsThatFillTheirBuffer) {
    struct Case {
        const char* a;
        const char* b;
        std::size_t limit;
        int expected;
    };
    const Case cases[] = {
        {"abcdefghij", "abcdefghij", 10, 0},   // both fill the limit: equal
        {"abcdefghij", "abcdefghiJ", 10, -1},  // the last byte decides
        {"abcdefghiJ", "abcdefghij", 9, 0},    // ... unless beyond the limit
        {"abcdefgh", "abcdefghij", 10, -1},    // the shorter text ends first
        {"abcdefghij", "abcdefgh", 10, 1},
        {"abcdefghXYZ", "abcdefghxyz", 8, 0},  // a whole word, then the limit
        {"abcdefghX", "abcdefghxyz", 9, 1},    // a case difference at the limit: upper after lower
        {"", "", 4, 0},
        {"", "a", 4, -1},
    };
    for (const Case& c : cases) {
        const std::string a = c.a;
        const std::string b = c.b;
        const std::vector<uint8_t> bufferA = InBuffer(a, std::max(a.size(), c.limit));
        const std::vector<uint8_t> bufferB = InBuffer(b, std::max(b.size(), c.limit));
        EXPECT_EQ(CompareAnsiBuffers(bufferA.data(), bufferB.data(), c.limit, false), c.expected)
            << c.a << " / " << c.b << " up to " << c.limit;
        // The collation over the texts cut at the limit agrees.
        EXPECT_EQ(Sign(platform::CompareAnsi(a.substr(0, c.limit), b.substr(0, c.limit), false)), c.expected);
    }
}

TEST(AnsiTextCompare, PrimaryRanksFollowTheCollationOfSingleCharacters) {
    const std::array<uint8_t, 256>& ranks = kAnsiPrimaryRanks;
    for (int x = 0; x < 256; ++x) {
        for (int y = 0; y < 256; ++y) {
            const char cx = static_cast<char>(x);
            const char cy = static_cast<char>(y);
            const int c = Sign(platform::CompareAnsi({&cx, 1}, {&cy, 1}, true));
            // A lower rank sorts first; one rank sorts by accent, else equal.
            if (ranks[x] != ranks[y]) {
                EXPECT_EQ(c, ranks[x] < ranks[y] ? -1 : 1) << x << ", " << y;
            } else {
                const std::string pairX = std::string(1, cx) + "b";
                const std::string pairY = std::string(1, cy) + "a";
                EXPECT_EQ(Sign(platform::CompareAnsi(pairX, pairY, true)), 1) << x << ", " << y;
            }
        }
    }
    // Letters of one base share a rank; digits and letters do not.
    EXPECT_EQ(ranks['a'], ranks['A']);
    EXPECT_EQ(ranks['e'], ranks[0xE9]);
    EXPECT_LT(ranks['9'], ranks['a']);
    EXPECT_LT(ranks[' '], ranks['!']);
}

} // namespace
} // namespace ansi_text_compare_test
} // namespace zod
