// Copy B of the 3921 and 3922 returns printed into the PDF printer from
// the form images the build compiles: three forms to a letter sheet, their
// slots 11/3 inches apart from 0.35 inch; every placeholder filled (the
// share count whole or with three decimals, box 6's lines moved up, a zero
// box 8 left empty), no token left on the page. The first page of each is
// kept as a picture.
#include "tests/forms/print_forms_fixture.h"

#include "forms/stockoption/stockoption_descriptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace formkit::testing {
namespace {

constexpr int kForm3921 = 22;
constexpr int kForm3922 = 23;

using StockCopyBTest = PrintFormsTest;

void ExpectTopNear(const test_pdf::Page& page, const std::string& text, double top, double within) {
    const double found = PrintedTopOf(page, text);
    EXPECT_GT(found, top) << text;
    EXPECT_LT(found, top + within) << text;
}

TEST_F(StockCopyBTest, ThreeExercisesToASheetAndTheFourthOnTheNext) {
    TTaxChild& form = OpenFormWithReturns(
        kForm3921, {{"FIRST", {{"SharePrice", "10.00"}, {"FMV", "25.00"}, {"SharesTransferred", "12.5"},
                               {"Other2", "ZETA CORP"}, {"Other4", "EINNO 123"}, {"OptionGranted", "03/15/2020"}}},
                    {"SECOND", {{"SharesTransferred", "100"}}},
                    {"THIRD", {}},
                    {"FOURTH", {}}});
    PrintCopy(form, "B", {GdiBox::B});
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(CopyPdf(form, "B"));
    ASSERT_EQ(pages.size(), 2U);
    for (const test_pdf::Page& page : pages) {
        EXPECT_NEAR(page.Width / kPrintFormsPointsPerInch, 8.5, 0.01);
        EXPECT_NEAR(page.Height / kPrintFormsPointsPerInch, 11.0, 0.01);
        EXPECT_EQ(PrintedTokensLeft(page), std::vector<std::string>{});
    }
    // The employees' names in their slots' blocks (about 1.6 in below
    // each slot's top: 0.35, 4.0167, 7.6833 in).
    ExpectTopNear(pages[0], "FIRST", 0.35 + 1.4, 0.4);
    ExpectTopNear(pages[0], "SECOND", 4.0167 + 1.4, 0.4);
    ExpectTopNear(pages[0], "THIRD", 7.6833 + 1.4, 0.4);
    ExpectTopNear(pages[1], "FOURTH", 0.35 + 1.4, 0.4);
    EXPECT_NE(pages[0].Find("10.00"), nullptr);
    EXPECT_NE(pages[0].Find("25.00"), nullptr);
    EXPECT_NE(pages[0].Find("12.500"), nullptr);
    EXPECT_NE(pages[0].Find("03/15/2020"), nullptr);
    // Box 6's second and fourth lines print as its first and second, one
    // under the other below its caption, right of box 5's rule at 5 in.
    ExpectTopNear(pages[0], "ZETA", 0.35 + 2.33, 0.1);
    ExpectTopNear(pages[0], "EINNO", 0.35 + 2.45, 0.1);
    for (const char* line : {"ZETA", "EINNO"}) {
        const test_pdf::Word* word = pages[0].Find(line);
        ASSERT_NE(word, nullptr) << line;
        EXPECT_GT(word->XMin / kPrintFormsPointsPerInch, 0.5 + 5.0) << line;
    }
    // 100 shares without decimals.
    EXPECT_NE(pages[0].Find("100"), nullptr);
    EXPECT_EQ(pages[0].Find("100.000"), nullptr);
}

TEST_F(StockCopyBTest, A3922ZeroBox8PrintsNothing) {
    TTaxChild& form = OpenFormWithReturns(
        kForm3922, {{"FIRST", {{"FMVG", "10.00"}, {"FMVE", "12.00"}, {"SharePrice", "8.50"},
                               {"SharesTransferred", "250.5"}, {"SharePriceDetermined", "0"},
                               {"TransferDate", "07/01/2024"}, {"CorrectedG", "True"}}}});
    PrintCopy(form, "B", {GdiBox::B});
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(CopyPdf(form, "B"));
    ASSERT_EQ(pages.size(), 1U);
    EXPECT_EQ(PrintedTokensLeft(pages[0]), std::vector<std::string>{});
    for (const char* text : {"10.00", "12.00", "8.50", "250.500", "07/01/2024"})
        EXPECT_NE(pages[0].Find(text), nullptr) << text;
    EXPECT_EQ(pages[0].Find("0.00"), nullptr);
}

} // namespace
} // namespace formkit::testing
