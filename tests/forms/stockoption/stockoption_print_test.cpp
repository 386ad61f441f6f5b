// The 3921 and 3922 returns on paper bought preprinted: the dot-matrix
// forms byte for byte (22 lines, three to a page; the share count whole or
// with three decimals; box 6's lines moved up; a zero box 8 left empty on a
// corrected return while a zero box 3 prints) and the preprinted copy A's
// places (the corrected mark a column apart on the two forms, the share
// count's two pictures, box 6's lines moved up, box 8 only when used).
#include "formkit/printing/dot_matrix_job.h"
#include "formkit/printing/generic_printer.h"
#include "formkit/printing/preprinted_drawer.h"
#include "forms/stockoption/stock_dot_matrix.h"
#include "forms/stockoption/stock_preprinted.h"
#include "platform/datetime/date_time.h"
#include "platform/text/trim.h"
#include "tests/formkit/generic_printer_job_fixture.h"
#include "tests/formkit/map_return_source.h"
#include "tests/forms/dot_matrix_test_lines.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace formkit::testing {
namespace {

using forms::stockoption::k3921DotMatrix;
using forms::stockoption::k3921Preprinted;
using forms::stockoption::k3922DotMatrix;
using forms::stockoption::k3922Preprinted;

using StockDotMatrixTest = GenericPrinterJobTest;

// The recipient that both dot-matrix cases share. TINType SSN goes with 412345678 being expected
// as 412-34-5678, and Apartment 4B is expected behind the street as "12 ELM ST #4B".
const DotValues kEmployee{
    {"Name1", "JANE DOE"}, {"TINType", "SSN"}, {"TIN", "412345678"}, {"Street", "12 ELM ST"}, {"Apartment", "4B"},
    {"City", "ALBANY"},    {"State", "NY"},    {"Zip", "12207"},     {"Account", "AC-1"},
};

// Builds one return from kEmployee plus what a case adds. `cents` holds hundredths for the share
// count as well as for money: 1000 is 10.00, 1250 is 12.5 shares and 10000 is 100 shares. `flags`
// names the boxes that are set.
DotMatrixReturn EmployeeWith(DotValues more, std::map<std::string, int64_t, std::less<>> cents,
                             std::vector<std::string> flags) {
    DotValues texts = kEmployee;
    // Assignment through the index lets a case replace one of the shared fields as well as add a
    // new one; an insert would keep the old text.
    for (auto& [field, text] : more) texts[field] = text;
    DotMatrixReturn values = DotReturnOf(std::move(texts), std::move(cents), std::move(flags));
    // The transferor's block of three lines.
    values.Filer = {"ACME CORP", "1 MAIN ST", "CHICAGO IL 60601", "", ""};
    values.Date = [](std::string_view field) {
        if (field == "OptionGranted") return platform::EncodeDate(2020, 3, 15);
        if (field == "OptionExercised") return platform::EncodeDate(2024, 6, 1);
        return platform::TDateTime{0};
    };
    return values;
}

// Prints each form as a job of its own and compares the whole output with a string built line by
// line, so a shifted column, a missing blank line or a stray space fails the case.
TEST_F(StockDotMatrixTest, OneFormOfEachIsTwentyTwoLinesAtTheirColumns) {
    // With three forms on a page of 66 lines each form owns 66 / 3 = 22 lines, the number checked
    // after each print.
    printer_->LinesPerPage = 66;
    printer_->FormsPerPage = 3;
    struct FormCase {
        const char* Name;
        const DotMatrixForm& Form;
        DotMatrixReturn Values;
        std::string Expected;
    };
    // Each pair is a column and the text starting there. Amounts carry their padding: "
    // 10.00" and "     12.500" are both 11 characters wide from column 41, so they end in the same
    // column, while the whole count "    100" is 7 wide from column 55. In the 3922 case neither
    // FMVG nor SharePriceDetermined is given, yet the first is expected as 0.00 and the second as
    // nothing.
    const std::vector<FormCase> cases = {
        {"3921: corrected, 12.5 shares, box 6's lines 2 and 4 moved up", k3921DotMatrix,
         EmployeeWith({{"Other2", "ZETA CORP"}, {"Other4", "EIN 12-3456789"}},
                      {{"SharePrice", 1000}, {"FMV", 2500}, {"SharesTransferred", 1250}}, {"CorrectedG"}),
         DotLine({{33, "X"}}) + DotEmptyLines(2) +                                         // 1-3
             DotLine({{7, "ACME CORP"}, {42, "03/15/2020"}}) +                             // 4
             DotLine({{7, "1 MAIN ST"}}) + DotLine({{7, "CHICAGO IL 60601"}}) +            // 5-6
             DotLine({{7, "Telephone: 312-555-0100"}, {42, "06/01/2024"}}) +               // 7
             DotLine() +                                                                   // 8
             DotLine({{9, "36-1234567"}, {27, "412-34-5678"}}) +                           // 9
             DotLine({{41, "      10.00"}, {55, "      25.00"}}) +                         // 10
             DotLine({{7, "JANE DOE"}}) +                                                  // 11
             DotLine({{41, "     12.500"}}) +                                              // 12
             DotLine() +                                                                   // 13
             DotLine({{7, "12 ELM ST #4B"}}) +                                             // 14
             DotLine({{42, "ZETA CORP"}}) +                                                // 15
             DotLine({{7, "ALBANY NY 12207"}, {42, "EIN 12-3456789"}}) +                   // 16
             DotLine() +                                                                   // 17
             DotLine({{7, "AC-1"}}) +                                                      // 18
             DotEmptyLines(4)},                                                            // 19-22
        {"3922: corrected, zero box 3 printed, zero box 8 not, 100 shares, no transfer date", k3922DotMatrix,
         EmployeeWith({}, {{"FMVE", 1200}, {"SharePrice", 850}, {"SharesTransferred", 10000}}, {"CorrectedG", "Void"}),
         DotLine({{25, "X"}, {33, "X"}}) + DotEmptyLines(2) +                              // 1-3
             DotLine({{7, "ACME CORP"}, {42, "03/15/2020"}}) +                             // 4
             DotLine({{7, "1 MAIN ST"}}) + DotLine({{7, "CHICAGO IL 60601"}}) +            // 5-6
             DotLine({{7, "Telephone: 312-555-0100"}, {42, "06/01/2024"}}) +               // 7
             DotLine() +                                                                   // 8
             DotLine({{9, "36-1234567"}, {27, "412-34-5678"}}) +                           // 9
             DotLine({{41, "       0.00"}, {55, "      12.00"}}) +                         // 10
             DotLine({{7, "JANE DOE"}}) +                                                  // 11
             DotLine({{41, "       8.50"}, {55, "    100"}}) +                             // 12
             DotLine() +                                                                   // 13
             DotLine({{7, "12 ELM ST #4B"}}) +                                             // 14
             DotLine() +                                                                   // 15: no transfer date
             DotLine({{7, "ALBANY NY 12207"}}) +                                           // 16
             DotLine() +                                                                   // 17
             DotLine({{7, "AC-1"}}) +                                                      // 18: no box 8
             DotEmptyLines(4)},                                                            // 19-22
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new job for each case keeps the bytes and the line count apart: the second case also
        // expects 22 lines, not 44.
        printer_->StartJob(c.Name);
        PrintDotMatrixForm(*printer_, c.Form, c.Values);
        EXPECT_EQ(Bytes(), c.Expected);
        // The line counter is checked besides the bytes because the next form on the page starts
        // from it; one line too many or too few would move the forms below.
        EXPECT_EQ(printer_->Line, 22);
    }
}

// ---- The preprinted copy A --------------------------------------------------------

class MapPreprinted final : public PreprintedReturnValues {
public:
    explicit MapPreprinted(ReturnValues values) : values_(std::move(values)) {}
    // The other accessors read through this one. A field that is absent gives the same empty text
    // as a blank one, and surrounding spaces are dropped before a flag or an amount is taken from
    // it.
    std::string Text(std::string_view field) const override {
        const auto found = values_.find(field);
        return found == values_.end() ? std::string() : platform::TrimStr(found->second);
    }
    // Only the exact text "True" sets a flag; an absent field, "true" or "1" leaves it clear.
    bool Flag(std::string_view field) const override { return Text(field) == "True"; }
    platform::Currency Amount(std::string_view field) const override {
        // Currency is scaled by 10,000, so "12.5" becomes 125000 and keeps its fraction without
        // passing through floating point.
        return platform::Currency::FromScaled(TenThousandthsOf(Text(field)));
    }
    platform::TDateTime Date(std::string_view field) const override {
        // The text only says whether there is a date: whatever non-empty text TransferDate holds,
        // the answer is July 1, 2024. Other date fields answer zero, so a test that needs one has
        // to extend this.
        return field == "TransferDate" && !Text(field).empty() ? platform::EncodeDate(2024, 7, 1) : 0;
    }

private:
    ReturnValues values_;
};

// The text `placements` put at `column`, `line`; nullopt for none.
std::optional<std::string> At(const std::vector<PreprintedPlacement>& placements, float column, float line) {
    for (const PreprintedPlacement& placement : placements)
        if (placement.Column == column && placement.Line == line) return placement.Text;
    return std::nullopt;
}

// Checks two returns against one context, which is changed between them, so the order of the steps
// matters.
TEST(StockPreprintedTest, EachValueLandsInItsPlace) {
    PreprintedContext context;
    context.Filer = {"ACME CORP", "1 MAIN ST", "CHICAGO IL 60601", "", ""};
    context.ClientTINType = "EIN";
    context.ClientTIN = "361234567";
    // Zeros are suppressed for the first return, even though it is a corrected one; the second
    // return turns PrintCorrected on.
    context.ZeroRules = {.SuppressZero = true, .PrintCorrected = false};

    const MapPreprinted exercise({{"CorrectedG", "True"}, {"TINType", "SSN"}, {"TIN", "412345678"},
                                  {"SharePrice", "10.00"}, {"FMV", "25.00"}, {"SharesTransferred", "12.5"},
                                  {"Other2", "ZETA CORP"}, {"Other4", "EIN 12-3456789"}});
    const std::vector<PreprintedPlacement> a = PreprintedPlacements(k3921Preprinted, exercise, context);
    EXPECT_EQ(At(a, 32.5F, 3), "X");
    EXPECT_EQ(At(a, 10, 10.8F), "36-1234567");
    EXPECT_EQ(At(a, 27, 10.8F), "412-34-5678");
    // The leading spaces belong to the picture: prices and fractional share counts fill 12
    // characters, so 10.00 has seven spaces before it and 12.500 has six.
    EXPECT_EQ(At(a, 42, 11.8F), "       10.00");
    EXPECT_EQ(At(a, 56, 11.8F), "       25.00");
    EXPECT_EQ(At(a, 42, 13.8F), "      12.500");
    EXPECT_EQ(At(a, 43, 16.8F), "ZETA CORP");
    EXPECT_EQ(At(a, 43, 17.8F), "EIN 12-3456789");
    EXPECT_EQ(At(a, 43, 18.8F), std::nullopt);
    EXPECT_EQ(At(a, 6.45F, 5.3F), "ACME CORP");

    // 100 shares in the whole picture; a zero box 8 prints nothing even on
    // a corrected return whose zeros print.
    context.ZeroRules.PrintCorrected = true;
    // The "x" is enough for a transfer date, since MapPreprinted only looks at whether the text is
    // empty.
    const MapPreprinted transfer({{"CorrectedG", "True"}, {"SharesTransferred", "100"}, {"FMVG", "0"},
                                  {"SharePriceDetermined", "0"}, {"TransferDate", "x"}});
    const std::vector<PreprintedPlacement> z = PreprintedPlacements(k3922Preprinted, transfer, context);
    EXPECT_EQ(At(z, 33.5F, 3), "X");
    // The column where the 3921 has its mark must be empty here, which catches a 3922 table that
    // took over the other form's position.
    EXPECT_EQ(At(z, 32.5F, 3), std::nullopt);
    EXPECT_EQ(At(z, 56, 13.9F), "      100");
    // This zero prints because the return is corrected and PrintCorrected is now on; with the
    // first return's rules it would be suppressed.
    EXPECT_EQ(At(z, 42, 11.8F), "        0.00");
    EXPECT_EQ(At(z, 42, 19.8F), std::nullopt);
    EXPECT_EQ(At(z, 50, 16.3F), "07/01/2024");
}

} // namespace
} // namespace formkit::testing
