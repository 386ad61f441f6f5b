// The 1099-A, 1099-C and 1099-S windows' print-and-mail and export
// columns, as the windows' data sets give them: each print-and-mail line's
// return columns in the forms' own order (the calculated taxpayer ID
// among them); the export's first twelve columns, and only the forms' own
// further columns offered, in the table's field order.
#include "formkit/files/return_export.h"
#include "tests/formkit/tax_child_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace formkit::testing {
namespace {

class AcsExportColumnsTest : public TaxChildTest {};

TEST_F(AcsExportColumnsTest, EachFormsListsComeFromItsOwnColumns) {
    using Names = std::vector<std::string>;
    const Names common = {"CorrectedG", "TaxpayerID", "Name1", "Name2", "Street", "Street2", "Apartment",
                          "Foreign",    "Street3",    "City",  "State", "Zip",    "ZipExt",  "Account"};
    const auto with = [&common](Names own) {
        Names all = common;
        all.insert(all.end(), own.begin(), own.end());
        return all;
    };
    struct Case {
        int form;
        Names printAndMail;
        Names offered;
    };
    const Names dates = {"CreateDate", "CreateUser", "UpdateDate", "UpdateUser", "W9Date", "Printed",
                         "Summary",    "Mag",        "B1Date",     "B2Date",     "TaxpayerID"};
    const auto offered = [&dates](Names own) {
        Names all = {"Email", "BulkTinResult", "NameControl", "Account"};
        all.insert(all.end(), own.begin(), own.end());
        all.insert(all.end(), dates.begin(), dates.end());
        return all;
    };
    const std::vector<Case> cases = {
        {7, with({"Acquired", "Responsible", "Balance", "FairMarket", "Description1", "Description2"}),
         offered({"Acquired", "Responsible", "Balance", "FairMarket", "Description1", "Description2"})},
        {9,
         with({"Canceled", "Amount", "Interest", "Description1", "Description2", "Description3", "Liable", "ECode",
               "FairMarket"}),
         offered({"Canceled", "ECode", "Liable", "Amount", "Interest", "FairMarket", "Description1", "Description2",
                  "Description3"})},
        {14,
         with({"Closing", "Gross", "Description1", "Description2", "Description3", "Description4", "Receive",
               "ForeignTransferor", "Tax"}),
         offered({"ForeignTransferor", "Closing", "Gross", "Receive", "Tax", "Description1", "Description2",
                  "Description3", "Description4"})},
    };
    Start();
    OpenStateLists();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        TTaxChild* form = Open(c.form);
        ASSERT_NE(form, nullptr);
        const platform::TDataSet& returns = form->GetDataSet();
        EXPECT_EQ(PrintAndMailColumnsOf(returns, form->Description()), c.printAndMail);
        const ReturnExportLists lists = ReturnExportDefaultLists(returns, form->Description());
        EXPECT_EQ(lists.Selected, (Names{"Name1", "Name2", "Street", "Street2", "Foreign", "Street3", "Apartment",
                                         "City", "State", "Zip", "ZipExt", "DeliveryPoint"}));
        EXPECT_EQ(std::set<std::string>(lists.Available.begin(), lists.Available.end()),
                  std::set<std::string>(c.offered.begin(), c.offered.end()));
        EXPECT_EQ(lists.Available.size(), c.offered.size());
        // In the data set's field order.
        std::vector<int> at;
        for (const std::string& name : lists.Available) at.push_back(returns.FieldByName(name).Index());
        EXPECT_TRUE(std::is_sorted(at.begin(), at.end()));
    }
}

} // namespace
} // namespace formkit::testing
