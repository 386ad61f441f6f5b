// The register listings of the 5498, 5498-ESA and 5498-SA windows over
// returns stored in a real year database: each listing under its title
// with the form's record noun in the count; the 5498's Missing TIN
// Register, TIN Matching Error Register and CFSP Exception Report listing
// only their returns (the CFSP report those without a CFSP state), the
// window's table left unfiltered on its return.
#include "formkit/reports/register_report.h"
#include "formkit/reports/register_report_run.h"
#include "tests/formkit/register_listing_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace formkit::testing {
namespace {

constexpr int kForm5498 = 24;
constexpr int kForm5498Esa = 25;
constexpr int kForm5498Sa = 26;

// A participant with a CFSP state, one without, a TIN of nine equal digits
// with a TIN-matching result and a void one without TIN.
std::vector<ReturnValues> Participants(bool withCfsp) {
    const auto participant = [withCfsp](const char* tin, const char* name, const char* cfsp) {
        ReturnValues values{{"TINType", "SSN"}, {"TIN", tin},          {"Name1", name},
                            {"Street", "1 MAIN ST"}, {"City", "SACRAMENTO"}, {"State", "CA"},
                            {"Zip", "95814"}};
        if (withCfsp && cfsp != nullptr) values["CFSP"] = cfsp;
        return values;
    };
    std::vector<ReturnValues> returns = {participant("412345678", "JANE DOE", "CA"),
                                         participant("512345679", "JOHN ROE", nullptr),
                                         participant("111111111", "SAME DIGITS", "CA"),
                                         participant("", "NO TIN", "CA")};
    returns[2]["BulkTinResult"] = "3";
    returns[3]["Void"] = "True";
    return returns;
}

const std::vector<std::string> kNames = {"JANE DOE", "JOHN ROE", "SAME DIGITS", "NO TIN"};

TEST_F(RegisterListingTest, The5498RegistersListTheirParticipants) {
    const struct {
        RegisterVariant variant;
        const char* title;
        std::vector<std::string> listed;
        const char* count;
    } cases[] = {
        {RegisterVariant::All, "5498 Register Listing (2024)", kNames, "4"},
        {RegisterVariant::MissingTin, "5498 Missing TIN Register (2024)", {"SAME DIGITS", "NO TIN"}, "2"},
        {RegisterVariant::TinMatchingError, "5498 TIN Matching Error Register (2024)", {"SAME DIGITS"}, "1"},
        {RegisterVariant::CfspException, "5498 CFSP Exception Register (2024)", {"JOHN ROE"}, "1"},
    };
    TTaxChild& form = OpenWithReturns(kForm5498, "T00LACME", Participants(true));
    form.ReturnTable().SetIndexName("IX_DEFAULT");
    form.ReturnTable().First();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const std::vector<std::string> lines = RunLines(form, c.variant);
        const std::string printed = ::testing::PrintToString(lines);
        EXPECT_TRUE(ListingMentions(lines, c.title)) << printed;
        EXPECT_EQ(ListedNames(lines, kNames), c.listed) << printed;
        EXPECT_TRUE(ListingHasLine(lines, std::string("Total participants recorded: | ") + c.count)) << printed;
        EXPECT_FALSE(form.ReturnTable().Filtered());
        EXPECT_EQ(form.ReturnTable().RecordCount(), 4);
        EXPECT_EQ(form.ReturnTable().FieldByName("Name1").AsString(), "JANE DOE");
    }
}

TEST_F(RegisterListingTest, The5498EsaAndSaListingsCountTheirRecords) {
    const struct {
        const char* name;
        int form;
        const char* table;
        const char* title;
        const char* total;
    } cases[] = {
        {"5498-ESA", kForm5498Esa, "T00VACME", "5498-ESA Register Listing (2024)", "Total beneficiaries recorded: | 4"},
        {"5498-SA", kForm5498Sa, "T00KACME", "5498-SA Register Listing (2024)", "Total participants recorded: | 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TTaxChild& form = OpenWithReturns(c.form, c.table, Participants(false));
        form.ReturnTable().SetIndexName("IX_DEFAULT");
        const std::vector<std::string> lines = RunLines(form, RegisterVariant::All);
        const std::string printed = ::testing::PrintToString(lines);
        EXPECT_TRUE(ListingMentions(lines, c.title)) << printed;
        EXPECT_EQ(ListedNames(lines, kNames), kNames) << printed;
        EXPECT_TRUE(ListingHasLine(lines, c.total)) << printed;
        window_->MdiArea().closeAllSubWindows();
    }
}

} // namespace
} // namespace formkit::testing
