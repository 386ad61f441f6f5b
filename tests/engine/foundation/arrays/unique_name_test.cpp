// MakeUniqueName: prefix plus the 38-character text of a new GUID.
#include "engine/foundation/arrays/unique_name.h"

#include "platform/guid/guid.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>

namespace zod {
namespace {

// Each of the 100 names is checked character by character, then its GUID part is parsed and
// formatted again, so layout and digits are both covered.
TEST(UniqueNameTest, PrefixFollowedByABracedUpperCaseGuid) {
    std::set<std::string> names;
    for (int i = 0; i < 100; ++i) {
        const std::string name = MakeUniqueName("TEMPORARY_INDEX_");
        // A wrong length has to end the test here, because substr(16) below throws on a name
        // shorter than 16 characters.
        ASSERT_EQ(name.size(), 16u + 38u) << name;
        EXPECT_EQ(name.substr(0, 16), "TEMPORARY_INDEX_");
        const std::string guid = name.substr(16);
        // Braces at 0 and 37 and hyphens at 9, 14, 19 and 24 leave 32 hex digits.
        for (size_t k = 0; k < guid.size(); ++k) {
            const char c = guid[k];
            if (k == 0)
                EXPECT_EQ(c, '{');
            else if (k == 37)
                EXPECT_EQ(c, '}');
            else if (k == 9 || k == 14 || k == 19 || k == 24)
                EXPECT_EQ(c, '-') << guid;
            else
                EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F')) << guid;
        }
        platform::TGUID parsed;
        EXPECT_TRUE(platform::TryStringToGuid(guid, parsed)) << guid;
        // The platform's own text of that GUID, digit for digit.
        EXPECT_EQ(platform::GuidToString(parsed), guid);
        names.insert(name);
    }
    // The set drops duplicates, so a repeated name would lower this count.
    EXPECT_EQ(names.size(), 100u);
    EXPECT_EQ(MakeUniqueName("").size(), 38u);
}

} // namespace
} // namespace zod
