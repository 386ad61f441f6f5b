// GUID creation and text form.
#include "platform/guid/guid.h"

#include <gtest/gtest.h>

#include <array>
#include <set>

namespace platform {
namespace {

TEST(Guid, TextFormIsBracedUpperHex) {
    TGUID g;
    g.D1 = 0x0123ABCD;
    g.D2 = 0x4567;
    g.D3 = 0x89EF;
    // The first two bytes of D4 form the fourth group of the text and the other six the last
    // group.
    g.D4 = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    EXPECT_EQ(GuidToString(g), "{0123ABCD-4567-89EF-0123-456789ABCDEF}");
    TGUID back;
    // Parsing takes hex digits of either case, even mixed in one text, although the output is
    // upper case.
    ASSERT_TRUE(TryStringToGuid("{0123abcd-4567-89ef-0123-456789ABCDEF}", back));
    EXPECT_EQ(back, g);
}

TEST(Guid, FromRandomBytesKeepsTheLayoutAndStampsVersionAndVariant) {
    // Bytes in memory order: D1, D2 and D3 little-endian, then D4. The
    // version nibble and the variant bits overwrite what the bytes held.
    struct Case {
        std::array<uint8_t, 16> bytes;
        const char* text;
    };
    // In the first case bytes 06 07 read as 0706, and the top nibble becomes 4, giving 4706; byte
    // 08 gets binary 10 as its top two bits, giving 88. The all-FF case shows that bits are
    // cleared as well as set: FFFF becomes 4FFF and FF becomes BF.
    const Case cases[] = {
        {{0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F},
         "{03020100-0504-4706-8809-0A0B0C0D0E0F}"},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
         "{FFFFFFFF-FFFF-4FFF-BFFF-FFFFFFFFFFFF}"},
        {{}, "{00000000-0000-4000-8000-000000000000}"},
    };
    for (const Case& c : cases) EXPECT_EQ(GuidToString(GuidFromRandomBytes(c.bytes)), c.text);
}

TEST(Guid, RejectsMalformedText) {
    // In order: empty, braces only, no braces, a G among the digits, a missing dash made up by an
    // extra digit so that the length is still 38, and one digit short.
    const char* bad[] = {"", "{}", "0123ABCD-4567-89EF-0123-456789ABCDEF", "{0123ABCD-4567-89EF-0123-456789ABCDEG}",
                         "{0123ABCD4567-89EF-0123-456789ABCDEF0}", "{0123ABCD-4567-89EF-0123-456789ABCDE}"};
    TGUID g;
    for (const char* text : bad) EXPECT_FALSE(TryStringToGuid(text, g)) << text;
}

TEST(Guid, NewGuidsAreVersion4AndDistinct) {
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        const TGUID g = CreateGuid();
        // The shift leaves the top nibble of the 16-bit D3, the version; the next line leaves the
        // top two bits of the first D4 byte, where the variant is binary 10, or 2.
        EXPECT_EQ(g.D3 >> 12, 4);
        EXPECT_EQ(g.D4[0] >> 6, 2);
        seen.insert(GuidToString(g));
    }
    EXPECT_EQ(seen.size(), 1000u);
}

} // namespace
} // namespace platform
