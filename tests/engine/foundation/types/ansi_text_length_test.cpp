// AnsiTextLength: the characters before the first zero byte, looking at no
// more than the bytes allowed (all of them when there is no zero among
// them), or up to the zero byte when no bound is given. Terminators at
// every position from the first byte to beyond the bound, short and long
// bounds, and bytes of every value but zero before the terminator.
#include "engine/foundation/types/value_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zod::testing::ansi_text_length_test {
namespace {

TEST(AnsiTextLength, StopsAtTheFirstZeroOrAtTheBound) {
    for (size_t bound = 0; bound <= 40; ++bound) {
        for (size_t zeroAt = 0; zeroAt <= 41; ++zeroAt) {
            // Bytes 1..255 in turn, a zero at `zeroAt`, more text after it
            // and a final zero so that the unbounded form ends.
            std::vector<char> text(64, 'x');
            for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(1 + (i * 37) % 255);
            text[zeroAt] = '\0';
            text.back() = '\0';
            const size_t expected = std::min(zeroAt, bound);
            EXPECT_EQ(AnsiTextLength(text.data(), static_cast<int64_t>(bound)), expected)
                << "bound " << bound << ", zero at " << zeroAt;
            EXPECT_EQ(AnsiTextLength(text.data()), zeroAt) << "no bound, zero at " << zeroAt;
        }
    }
    // A text of high bytes (1252 letters) as long as its field.
    const std::string full(30, '\xE9');
    EXPECT_EQ(AnsiTextLength(full.data(), static_cast<int64_t>(full.size())), full.size());
}

} // namespace
} // namespace zod::testing::ansi_text_length_test
