// The description join: a return's description lines as the one text of
// 39 characters that the FIRE payee record and the printed forms carry.
#include "formkit/description/description_join.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace formkit {
namespace {

// Runs JoinDescriptionLines over small sets of lines and compares the whole result, padding
// included, first at the default width of 39 and then at widths the caller gives. The cases hold
// views, so the text behind them must outlive the table.
struct JoinCase {
    std::string_view name;
    std::vector<std::string_view> lines;
    std::string_view expected; // before padding to 39
};

// The cut case counts 15 + 1 + 18 + 1 + 4 = 39, so the result ends in the blank after LOT;
// trimming comes before the cut, not after.
TEST(DescriptionJoinTest, JoinsTrimsAndFitsThirtyNine) {
    const std::string forty(40, 'W');
    const std::vector<JoinCase> cases{
        {"five characters then an empty line", {"HOUSE", ""}, "HOUSE"},
        {"an empty middle line leaves two blanks", {"A", "", "B"}, "A  B"},
        {"each line trimmed", {"  CREDIT CARD ", "\tACCT 9  "}, "CREDIT CARD ACCT 9"},
        {"blank lines around are trimmed away", {"", "  ", "LOT 7", ""}, "LOT 7"},
        {"only blanks", {" ", "", "   "}, ""},
        {"no lines", {}, ""},
        {"cut after the 39th character", {"123 MAIN STREET", "SPRINGFIELD COUNTY", "LOT 14 BLOCK 9"},
         "123 MAIN STREET SPRINGFIELD COUNTY LOT "},
        {"one long line cut", {forty}, std::string_view(forty).substr(0, 39)},
    };
    for (const JoinCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string expected(c.expected);
        expected.resize(39, ' ');
        EXPECT_EQ(JoinDescriptionLines(c.lines), expected);
    }
}

TEST(DescriptionJoinTest, WidthIsTheCaller) {
    const std::vector<std::string_view> lines{"AB", "CD"};
    // The joined text "AB CD" has five characters: width 4 cuts the D, width 8 adds three blanks.
    EXPECT_EQ(JoinDescriptionLines(lines, 4), "AB C");
    EXPECT_EQ(JoinDescriptionLines(lines, 8), "AB CD   ");
}

} // namespace
} // namespace formkit
