// The lines of a text: every kind of line end, empty lines kept, a last
// line break ending the last line.
#include "platform/text/split_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace split_lines_test {
namespace {

TEST(SplitLinesTest, LinesSplitAtEveryKindOfLineEnd) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"HDR", {"HDR"}},
        {"HDR\r\nA1\r\n", {"HDR", "A1"}},
        {"HDR\nA1\nA2", {"HDR", "A1", "A2"}},
        {"HDR\rA1\r", {"HDR", "A1"}},
        {"HDR\r\n\r\nA1", {"HDR", "", "A1"}},
        {"\r\n", {""}},
        {"A\r\r\nB", {"A", "", "B"}},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::SplitLines(c.text), c.lines) << c.text;
}

} // namespace
} // namespace split_lines_test
