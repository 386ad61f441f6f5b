// GUID creation and text form.
#include "platform/guid/guid.h"

#include <gtest/gtest.h>

#include <set>

namespace platform {
namespace {

TEST(Guid, TextFormIsBracedUpperHex) {
    TGUID g;
    g.D1 = 0x0123ABCD;
    g.D2 = 0x4567;
    g.D3 = 0x89EF;
    g.D4 = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    EXPECT_EQ(GuidToString(g), "{0123ABCD-4567-89EF-0123-456789ABCDEF}");
    TGUID back;
    ASSERT_TRUE(TryStringToGuid("{0123abcd-4567-89ef-0123-456789ABCDEF}", back));
    EXPECT_EQ(back, g);
}

TEST(Guid, RejectsMalformedText) {
    const char* bad[] = {"", "{}", "0123ABCD-4567-89EF-0123-456789ABCDEF", "{0123ABCD-4567-89EF-0123-456789ABCDEG}",
                         "{0123ABCD4567-89EF-0123-456789ABCDEF0}", "{0123ABCD-4567-89EF-0123-456789ABCDE}"};
    TGUID g;
    for (const char* text : bad) EXPECT_FALSE(TryStringToGuid(text, g)) << text;
}

TEST(Guid, NewGuidsAreVersion4AndDistinct) {
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        const TGUID g = CreateGuid();
        EXPECT_EQ(g.D3 >> 12, 4);
        EXPECT_EQ(g.D4[0] >> 6, 2);
        seen.insert(GuidToString(g));
    }
    EXPECT_EQ(seen.size(), 1000u);
}

} // namespace
} // namespace platform
