// Detail rows as image tokens: each suffix of a row, the rows numbered
// from the image's first line, long names on two lines, names cut to the
// form's lengths, SSNs with dashes or masked, the copy's marks in the
// boxes and in the rows no detail fills, tokens outside the image's rows
// left to others; and the warning line of rows left off.
#include "formkit/description/detail_row_tokens.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace formkit::testing {
namespace {

// Builds a row with a fixed middle initial and birth date, so cases differ only in names, TIN and
// months. The second name line is never set, which is why "~18.2" expects empty text.
DetailRowValues DetailRow(std::string first, std::string last, std::string tin) {
    DetailRowValues row;
    row.FirstName = std::move(first);
    row.MiddleInitial = "Q";
    row.LastName = std::move(last);
    // Reads the row's own members because first and last have already been moved from.
    row.NameLine1 = row.FirstName + " " + row.LastName;
    row.TIN = std::move(tin);
    row.BirthDate = "2010-04-05";
    return row;
}

TEST(DetailRowTokensTest, EachSuffixOfARow) {
    std::vector<DetailRowValues> rows{DetailRow("MAXIMILIANA", "WOLFESCHLEGELSTEIN", "123455678"), DetailRow("AL", "DOE", "")};
    // Index 0 is the box behind "~18.D" and stands apart from the months: with it set, "~18J"
    // still expects the unchecked mark. Months start at index 1.
    rows[0].Months[0] = true;
    rows[1].Months[3] = true; // March
    rows[1].Months[5] = true; // May
    const DetailRowTokenRules form{.FirstLine = 18, .Lines = 13, .FirstNameLength = 10, .LastNameLength = 10};
    const DetailRowTokenRules sheet{
        .FirstLine = 23, .Lines = 13, .FirstNameLength = 11, .LastNameLength = 11, .NameLines = false};
    const DetailRowMarks copy{};
    const DetailRowMarks irs{.Checked = "X", .Unchecked = ""};
    struct Case {
        const DetailRowTokenRules& rules;
        const DetailRowMarks& marks;
        bool truncate;
        const char* token;
        // Empty text means the token belongs to the image but prints nothing; nullopt means it is
        // not a row token here, so the two must not be merged.
        std::optional<std::string> expected;
    };
    // The dot matters: "~30.D" is the box of index 0, while "~30D" is December. An empty TIN gives
    // empty text, without dashes or mask.
    const Case cases[] = {
        {form, copy, false, "~18.1", "MAXIMILIANA WOLFESCHLEGELSTEIN"},
        {form, copy, false, "~18.2", ""},
        {form, copy, false, "~18.F", "MAXIMILIAN"},
        {form, copy, false, "~18.M", "Q"},
        {form, copy, false, "~18.L", "WOLFESCHLE"},
        {sheet, copy, false, "~23.F", "MAXIMILIANA"},
        {sheet, copy, false, "~23.L", "WOLFESCHLEG"},
        {form, copy, false, "~18.B", "123-45-5678"},
        {form, copy, true, "~18.B", "XXX-XX-5678"},
        {form, copy, false, "~19.B", ""},
        {form, copy, false, "~18.C", "2010-04-05"},
        {form, copy, false, "~18.D", "+"},
        {form, copy, false, "~18J", ","},
        {form, copy, false, "~19M", "+"},
        {form, copy, false, "~19A", ","},
        {form, copy, false, "~19Y", "+"},
        {form, irs, false, "~19Y", "X"},
        {form, irs, false, "~19D", ""},
        // A row no detail fills: no text, unchecked marks.
        {form, copy, false, "~30.1", ""},
        {form, copy, false, "~30.D", ","},
        {form, copy, false, "~30D", ","},
        {form, irs, false, "~30J", ""},
        // Not row tokens of the image.
        {form, copy, false, "~17.1", std::nullopt},
        {form, copy, false, "~31.F", std::nullopt},
        {form, copy, false, "~18", std::nullopt},
        {form, copy, false, "~18.X", std::nullopt},
        {form, copy, false, "~18.FN", std::nullopt},
        {form, copy, false, "~+18.F", std::nullopt},
        {form, copy, false, "~TITLE", std::nullopt},
        {sheet, copy, false, "~23.1", std::nullopt},
        {sheet, copy, false, "~18.F", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DetailRowTokenValue(c.rules, rows, c.marks, c.truncate, c.token), c.expected) << c.token;
}

// A name that fits keeps its full text as given, even where the parts would join differently, as
// with "K" and "LMNOPQRST". The 29-character name is split into first and middle, then last and
// suffix, with stray spaces around the parts dropped.
TEST(DetailRowTokensTest, LongNamesTakeTwoLines) {
    struct Case {
        const char* full;
        const char* first;
        const char* middle;
        const char* last;
        const char* suffix;
        const char* line1;
        const char* line2;
    };
    const Case cases[] = {
        {"JANE DOE", "JANE", "", "DOE", "", "JANE DOE", ""},
        // 24 characters still fit on one line.
        {"ABCDEFGHIJ KLMNOPQRST UV", "ABCDEFGHIJ", "K", "LMNOPQRST", "UV", "ABCDEFGHIJ KLMNOPQRST UV", ""},
        {"CHRISTOPHER J WORTHINGTON III", "CHRISTOPHER ", "J", " WORTHINGTON", "III", "CHRISTOPHER J",
         "WORTHINGTON III"},
    };
    for (const Case& c : cases) {
        const auto [line1, line2] = DetailNameLines(c.full, c.first, c.middle, c.last, c.suffix);
        EXPECT_EQ(line1, c.line1) << c.full;
        EXPECT_EQ(line2, c.line2) << c.full;
    }
}

TEST(DetailRowTokensTest, TokenNamesCoverEveryRow) {
    const std::vector<std::string> names =
        DetailRowTokenNames({.FirstLine = 23, .Lines = 18, .FirstNameLength = 13, .LastNameLength = 11});
    // Stops the test before front() and back() could touch an empty list. Each row has 8 dotted
    // tokens and 12 months; the last line is 23 + 18 - 1 = 40.
    ASSERT_EQ(names.size(), 18U * 20U);
    EXPECT_EQ(names.front(), "~23.1");
    EXPECT_EQ(names.back(), "~40D");
    const std::vector<std::string> sheet = DetailRowTokenNames({.FirstLine = 23, .Lines = 13, .NameLines = false});
    EXPECT_EQ(sheet.size(), 13U * 18U);
}

// Fewer rows than the form holds gives 0, not a negative count. The text takes the number left
// off, trims the name and adds "s" to the noun for 2 but not for 1.
TEST(DetailRowTokensTest, RowsLeftOffAreCountedAndNamed) {
    EXPECT_EQ(DetailRowsLeftOff(13, 13), 0);
    EXPECT_EQ(DetailRowsLeftOff(15, 13), 2);
    EXPECT_EQ(DetailRowsLeftOff(0, 18), 0);
    EXPECT_EQ(DetailRowsLeftOffText(" JANE DOE ", 1, "covered individual", 18),
              "JANE DOE: 1 covered individual not printed; the form has room for 18");
    EXPECT_EQ(DetailRowsLeftOffText("JANE DOE", 2, "covered individual", 13),
              "JANE DOE: 2 covered individuals not printed; the form has room for 13");
}

} // namespace
} // namespace formkit::testing
