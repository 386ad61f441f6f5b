// The 1098 window's register listings over mortgages stored in a real year
// database: the "1098 Register Listing" of every payer, the Missing TIN
// Register of the TINs that are no TIN (empty, nine equal digits, and the
// placeholders 123456789 and 987654321), and the TIN Matching Error
// Register of the returns with a TIN-matching result, each under the
// payer's captions and with the payers counted; the name order's subtitle;
// the window's table left unfiltered on its return.
#include "formkit/reports/register_report.h"
#include "formkit/reports/register_report_run.h"
#include "tests/formkit/register_listing_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace formkit::testing {
namespace form_1098_register_test {
namespace {

constexpr int kForm1098 = 17;

const std::vector<std::string> kNames = {"JANE DOE", "COUNT UP", "COUNT DOWN", "SAME DIGITS", "NO TIN", "MATCH ERR"};

std::vector<ReturnValues> Mortgages() {
    const auto payer = [](const char* tin, const char* name) {
        return ReturnValues{{"TINType", "SSN"}, {"TIN", tin},           {"Name1", name},
                            {"Street", "1 MAIN ST"}, {"City", "ALBANY"}, {"State", "NY"},
                            {"Zip", "12207"}, {"Interest", "100.00"}};
    };
    std::vector<ReturnValues> returns = {payer("412345678", "JANE DOE"),    payer("123456789", "COUNT UP"),
                                         payer("987654321", "COUNT DOWN"),  payer("555555555", "SAME DIGITS"),
                                         payer("", "NO TIN"),               payer("512345679", "MATCH ERR")};
    returns[5]["BulkTinResult"] = "2";
    return returns;
}

TEST_F(RegisterListingTest, The1098RegistersListTheirPayers) {
    const struct {
        RegisterVariant variant;
        const char* title;
        std::vector<std::string> listed;
        const char* count;
    } cases[] = {
        {RegisterVariant::All, "1098 Register Listing (2024)", kNames, "6"},
        {RegisterVariant::MissingTin,
         "1098 Missing TIN Register (2024)",
         {"COUNT UP", "COUNT DOWN", "SAME DIGITS", "NO TIN"},
         "4"},
        {RegisterVariant::TinMatchingError, "1098 TIN Matching Error Register (2024)", {"MATCH ERR"}, "1"},
    };
    TTaxChild& form = OpenWithReturns(kForm1098, "T003ACME", Mortgages());
    form.ReturnTable().SetIndexName("IX_DEFAULT");
    form.ReturnTable().First();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const std::vector<std::string> lines = RunLines(form, c.variant);
        const std::string printed = ::testing::PrintToString(lines);
        EXPECT_TRUE(ListingMentions(lines, c.title)) << printed;
        EXPECT_EQ(ListedNames(lines, kNames), c.listed) << printed;
        EXPECT_TRUE(ListingHasLine(lines, std::string("Total payers recorded: | ") + c.count)) << printed;
        EXPECT_FALSE(form.ReturnTable().Filtered());
        EXPECT_EQ(form.ReturnTable().RecordCount(), 6);
        EXPECT_EQ(form.ReturnTable().FieldByName("Name1").AsString(), "JANE DOE");
        EXPECT_TRUE(ListingHasLine(lines, "Name | Payer's Name | Taxpayer ID | Street Address | Apt. | Account Number"))
            << printed;
    }
    form.ReturnTable().SetIndexName("IX_NAME1");
    EXPECT_TRUE(ListingMentions(RunLines(form, RegisterVariant::All), "Sorted by Payer Name"));
}

} // namespace
} // namespace form_1098_register_test
} // namespace formkit::testing
