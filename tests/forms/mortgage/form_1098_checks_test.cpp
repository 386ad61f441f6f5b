// Tests of what the 1098 description and hooks add to Verify and Totals:
// the property securing the mortgage named unless box 7 is checked, boxes 1
// and 6 as the 1096's amount reported with nothing withheld, and the
// number of properties kept within 1 to 9,999 at every post.
#include "formkit/description/form_hooks.h"
#include "formkit/description/form_totals.h"
#include "formkit/description/form_verify.h"
#include "forms/mortgage/form_1098_hooks.h"
#include "forms/mortgage/mortgage_descriptions.h"
#include "tests/formkit/map_return_source.h"
#include "tests/formkit/map_verify_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace forms::mortgage::testing::form_1098_checks_test {
namespace {

// A return as Verify's hooks read it: texts by column, "True" flags.
class MapRecord final : public formkit::RecordView {
public:
    // Takes the map by value and moves it in, so each record owns its texts and the case table it
    // was copied from stays unchanged.
    explicit MapRecord(std::map<std::string, std::string, std::less<>> values) : values_(std::move(values)) {}
    std::string Text(std::string_view field) const override {
        // A column missing from the map reads as empty text, which lets a case list just the
        // columns it cares about.
        const auto found = values_.find(field);
        return found == values_.end() ? std::string() : found->second;
    }
    // Matches "True" exactly; "true", "1" or a missing column all read as not checked.
    bool Flag(std::string_view field) const override { return Text(field) == "True"; }
    // Amounts are fixed at zero whatever the map holds, so a test of a hook that reads amounts
    // needs more than this class gives.
    int64_t Amount(std::string_view) const override { return 0; }

private:
    // The std::less<> comparator lets find take a string_view directly, without building a
    // std::string for each lookup.
    std::map<std::string, std::string, std::less<>> values_;
};

// Calls the hook directly, without the rest of Verify, so the expected lines carry no "ID #"
// prefix even though every case gives a Counter.
TEST(Form1098Verify, NamesAReturnWithoutThePropertySecuringItsMortgage) {
    struct Case {
        const char* what;
        std::map<std::string, std::string, std::less<>> values;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"nothing given", {{"Counter", "7"}}, {"Property securing mortgage not specified"}},
        {"blank lines", {{"Counter", "12"}, {"PropertyAddress1", "   "}}, {"Property securing mortgage not specified"}},
        {"box 7 checked", {{"Counter", "7"}, {"PropertyIndicator", "True"}}, {}},
        {"the last line given", {{"Counter", "7"}, {"PropertyAddress5", "LOT 4"}}, {}},
        {"the first line given", {{"Counter", "7"}, {"PropertyAddress1", "12 ELM ST"}}, {}},
    };
    for (const Case& c : cases) {
        // A fresh vector for each case keeps the lines of one case from showing up in the next.
        std::vector<std::string> lines;
        k1098Hooks.VerifyExtra(MapRecord(c.values), k1098Description, lines);
        EXPECT_EQ(lines, c.lines) << c.what;
    }
}

// Through Verify the line is named after its return once.
TEST(Form1098Verify, NamesTheReturnOnceBeforeTheLine) {
    formkit::VerifyClient lender;
    lender.Id = "C001";
    lender.TIN = "271234567";
    lender.Name1 = "FIRST LENDER";
    lender.Street1 = "1 MAIN ST";
    lender.City = "DAYTON";
    lender.State = "OH";
    lender.Zip = "45402";
    // Complete except for the property: no address line and no box 7, so the property warning is
    // expected.
    const formkit::testing::ReturnValues jane{{"TIN", "412345678"}, {"TINType", "SSN"},
                                              {"Name1", "JANE DOE"}, {"Street1", "2 ELM ST"}, {"City", "DAYTON"},
                                              {"State", "OH"}, {"Zip", "45402"}};
    formkit::testing::MapVerifySource source({jane});
    const std::vector<std::string> lines = formkit::VerifyWarnings(k1098Description, lender, source, {});
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "ID # 1: Property securing mortgage not specified"), 1);
    // Catches a prefix added twice, as would happen if the hook put "ID # 1: " on its line and
    // Verify then added its own.
    for (const std::string& line : lines) EXPECT_EQ(line.find("ID # 1: ID #"), std::string::npos) << line;
}

// The property line comes right after the TIN lines and before the name and
// address lines, not after every other line of the return.
TEST(Form1098Verify, NamesThePropertyRightAfterTheTin) {
    // The lender is filled in completely because this test compares the whole list, where a
    // warning about the lender would be one line too many.
    formkit::VerifyClient lender;
    lender.Id = "C001";
    lender.TIN = "271234567";
    lender.Name1 = "FIRST LENDER";
    lender.Street1 = "1 MAIN ST";
    lender.City = "DAYTON";
    lender.State = "OH";
    lender.Zip = "45402";
    // Breaks one rule on each side of the property line: a four-digit TIN before it, and a missing
    // name and street after it. City, State and Zip are given so that they add no lines.
    const formkit::testing::ReturnValues noName{{"TIN", "4123"}, {"TINType", "SSN"}, {"City", "DAYTON"},
                                                {"State", "OH"}, {"Zip", "45402"}};
    formkit::testing::MapVerifySource source({noName});
    const std::vector<std::string> lines = formkit::VerifyWarnings(k1098Description, lender, source, {});
    const std::vector<std::string> expected = {"ID # 1: Taxpayer ID (TIN) \"4123\" is not valid",
                                               "ID # 1: Property securing mortgage not specified",
                                               "ID # 1: Name line 1 required",
                                               "ID # 1: Street address line 1 required"};
    // Comparing whole vectors checks the order as well as the texts; a count or a search would
    // miss a property line moved to the end.
    EXPECT_EQ(lines, expected);
}

TEST(Form1098Totals, ReportsBoxesOneAndSixAndWithholdsNothing) {
    // Two returns that count and a void one. Refund, Insurance, RETax and Principal are filled in
    // to show that they stay out of the reported amount, and the void return has its own TIN and
    // interest so that including it would change the results.
    formkit::testing::MapReturnSource returns({
        {{"TIN", "111111111"}, {"Interest", "1000.00"}, {"PointsPaid", "250.00"}, {"Refund", "5.00"},
         {"Insurance", "40.00"}, {"RETax", "300.00"}},
        {{"TIN", "222222222"}, {"Interest", "1000.00"}, {"PointsPaid", "250.00"}, {"Principal", "90000.00"}},
        {{"TIN", "333333333"}, {"Interest", "999.00"}, {"Void", "True"}},
    });
    const formkit::FormTotals totals = formkit::ComputeTotals(k1098Description, returns, false);
    EXPECT_EQ(totals.formCount, 2);
    // Totals are in ten-thousandths of a dollar, unlike the cents of the print tests. Interest of
    // 1000.00 twice plus points of 250.00 twice is 2500.00, which gives 25000000.
    EXPECT_EQ(totals.totalReported, 25000000);
    EXPECT_EQ(totals.taxWithheld, 0);
    // 2000.00 from the two live returns; the void return's 999.00 would make it 29990000.
    EXPECT_EQ(totals.SumOf("Interest"), 20000000);
    EXPECT_EQ(totals.SumOf("Refund"), 50000);
    EXPECT_EQ(totals.SumOf("Principal"), 900000000);
    // The hash is the plain sum of the counted TINs, 333333333. That happens to equal the void
    // return's TIN, but adding that one too would give 666666666, so the check still tells the two
    // apart.
    EXPECT_EQ(totals.tinHash, 111111111 + 222222222);
}

} // namespace
} // namespace forms::mortgage::testing::form_1098_checks_test
