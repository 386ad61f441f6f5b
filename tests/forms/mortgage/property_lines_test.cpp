// Tests of the property lines the 1098 control report prints: box 7 wins
// over box 8, lines 4 and 5 only fill in for missing ones, three at most,
// and a notice when none is given.
#include "forms/mortgage/property_lines.h"

#include <gtest/gtest.h>

namespace forms::mortgage::testing::property_lines_test {
namespace {

using Lines = std::vector<std::string>;

TEST(PropertyLines, ChoosesWhatTheReportPrints) {
    struct Case {
        const char* what;
        bool sameAsPayer;
        std::array<std::string, 5> box8;
        Lines expected;
    };
    const Case cases[] = {
        {"box 7 checked", true, {"12 ELM ST", "", "", "", ""}, {"SAME AS THE PAYER / BORROWER"}},
        {"nothing given", false, {"", " ", "", "", ""}, {"** HAS NOT BEEN SPECIFIED **"}},
        {"lines 3 to 5", false, {"", "", "C", "D", "E"}, {"C", "D", "E"}},
        {"all five", false, {"A", "B", "C", "D", "E"}, {"A", "B", "C"}},
        {"lines 1 and 5", false, {"A", "", "", "", "E"}, {"A", "E"}},
        {"one in the middle", false, {"", "B", "", "", ""}, {"B"}},
    };
    for (const Case& c : cases) EXPECT_EQ(PropertyLines(c.sameAsPayer, c.box8), c.expected) << c.what;
}

} // namespace
} // namespace forms::mortgage::testing::property_lines_test
