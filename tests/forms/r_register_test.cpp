// The 1099-R window's register listings name their order: "Sorted by
// Natural Order" under the window's natural order (in every variant) and
// the shared subtitles under the others.
#include "formkit/reports/register_report.h"
#include "formkit/reports/register_report_run.h"
#include "tests/formkit/register_listing_fixture.h"

#include <string>
#include <vector>

namespace formkit::testing {
namespace {

class RRegisterTest : public RegisterListingTest {};

// The subtitle is checked through the return table's index, the thing that decides the order, so
// each row of the table below pairs an index with the wording the listing must carry.
TEST_F(RRegisterTest, TheListingsNameTheWindowsOrder) {
    // The second return has no TIN, which gives the MissingTin variant a return to list beside the
    // complete one.
    const std::vector<ReturnValues> returns = {
        {{"TINType", "SSN"}, {"TIN", "412345678"}, {"Name1", "JANE ROE"}, {"Street", "1 MAIN ST"},
         {"City", "DAYTON"}, {"State", "OH"}, {"Zip", "45402"}, {"DistCode", "7"}},
        {{"TINType", "SSN"}, {"Name1", "NO TIN"}, {"Street", "2 MAIN ST"}, {"DistCode", "7"}},
    };
    TTaxChild& form = OpenWithReturns(13, "T009ACME", returns);
    const struct {
        const char* index;
        RegisterVariant variant;
        const char* subtitle;
    } cases[] = {
        {"IX_DEFAULT", RegisterVariant::All, "Sorted by Natural Order"},
        {"IX_DEFAULT", RegisterVariant::MissingTin, "Sorted by Natural Order"},
        {"IX_NAME1", RegisterVariant::All, "Sorted by Recipient Name"},
        {"IX_TIN", RegisterVariant::All, "Sorted by Taxpayer ID"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.index) + " " + std::to_string(static_cast<int>(c.variant)));
        // The index goes on the table before the listing runs, because the subtitle follows the
        // order the table has at that moment. Set afterwards, the lines would still name the order
        // of the previous case.
        form.ReturnTable().SetIndexName(c.index);
        const std::vector<std::string> lines = RunLines(form, c.variant);
        EXPECT_TRUE(ListingHasLine(lines, c.subtitle)) << ::testing::PrintToString(lines);
        EXPECT_TRUE(ListingMentions(lines, "1099-R")) << ::testing::PrintToString(lines);
    }
}

} // namespace
} // namespace formkit::testing
