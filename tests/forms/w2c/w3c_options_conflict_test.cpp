// How the W-3c options dialog answers the engine's conflicts on its row:
// each lock, deletion and change code with its message and what follows.
#include "forms/w2/w3c_options_dialog.h"

#include <gtest/gtest.h>

namespace forms::w2 {
namespace {

TEST(W3cOptionsConflictTest, EachEngineCodeHasItsAnswer) {
    struct Case {
        int32_t code;
        std::string_view text;
        bool retry, reopen, refresh;
    };
    const Case cases[] = {
        {-13, "W3C Options table is locked!", true, false, false},
        {-12, "W3C Options record is locked by another user!", true, false, false},
        {-7, "W3C Options were deleted by another user.\r\nFile will now be refreshed!", false, true, false},
        {-6, "W3C Options were deleted by another user.\r\nFile will now be refreshed!", false, true, false},
        {-5, "W3C Options were modified by another user and will be refreshed!", false, false, true},
        {-4, "W3C Options were modified by another user and will be refreshed!", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const std::optional<W3cOptionsConflict> answer = W3cOptionsConflictFor(c.code);
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(answer->text, c.text);
        EXPECT_EQ(answer->retry, c.retry);
        EXPECT_EQ(answer->reopen, c.reopen);
        EXPECT_EQ(answer->refresh, c.refresh);
    }
    for (int32_t other : {0, -1, -3, -8, -14, 5}) EXPECT_FALSE(W3cOptionsConflictFor(other).has_value()) << other;
}

} // namespace
} // namespace forms::w2
