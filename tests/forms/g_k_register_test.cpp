// The register listings of the 1099-G and 1099-K windows: the 1099-G's
// last column is the account, the 1099-K's the merchant category code
// zero-filled to four characters; each names its name order; a void
// return is counted and adds nothing to the hash.
#include "formkit/reports/register_report.h"
#include "formkit/reports/register_report_run.h"
#include "tests/formkit/register_listing_fixture.h"

#include <string>
#include <vector>

namespace formkit::testing {
namespace {

class GkRegisterTest : public RegisterListingTest {};

TEST_F(GkRegisterTest, EachFormShowsItsLastColumnAndNameOrder) {
    struct Case {
        const char* name;
        int form;
        const char* table;
        std::string header;
        std::string first;
        std::string nameOrder;
    };
    const std::vector<Case> cases = {
        {"1099-G", 11, "T00FACME", "Name | Recipient's Name | Taxpayer ID | Street Address | Apt. | Account Number",
         "ROE | JANE ROE | 412-34-5678 | 1 MAIN ST | 4B | G-77", "Sorted by Recipient Name"},
        {"1099-K", 4, "T0MCACME", "Name | Recipient's Name | Taxpayer ID | Street Address | Apt. | MCC",
         "ROE | JANE ROE | 412-34-5678 | 1 MAIN ST | 4B | 0742", "Sorted by Payee Name"},
    };
    const std::vector<ReturnValues> returns = {
        {{"TINType", "SSN"}, {"TIN", "412345678"}, {"NameControl", "ROE"}, {"Name1", "JANE ROE"},
         {"Street", "1 MAIN ST"}, {"Apartment", "4B"}, {"Account", "G-77"}, {"MCC", "742"}, {"City", "DAYTON"},
         {"State", "OH"}, {"Zip", "45402"}, {"DeliveryPoint", "12"}},
        {{"TINType", "EIN"}, {"TIN", "123456789"}, {"Name1", "VOIDED LLC"}, {"Void", "True"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ReturnValues> stored = returns;
        // The 1099-G has no merchant category code.
        if (c.form == 11) stored[0].erase("MCC");
        TTaxChild& form = OpenWithReturns(c.form, c.table, stored);
        form.ReturnTable().SetIndexName("IX_DEFAULT");
        std::vector<std::string> lines = RunLines(form, RegisterVariant::All);
        const std::string all = ::testing::PrintToString(lines);
        for (const std::string& line : {c.header, c.first, std::string("DAYTON OH 45402 | DP 12"),
                                        std::string("Total recipients recorded: | 2"),
                                        std::string("Hash of Taxpayer ID: | 412345678"),
                                        std::string("Sorted by Natural Order")})
            EXPECT_TRUE(ListingHasLine(lines, line)) << line << "\n" << all;
        form.ReturnTable().SetIndexName("IX_NAME1");
        lines = RunLines(form, RegisterVariant::All);
        EXPECT_TRUE(ListingMentions(lines, c.nameOrder)) << ::testing::PrintToString(lines);
        window_->MdiArea().closeAllSubWindows();
    }
}

} // namespace
} // namespace formkit::testing
