// The 1098 control report printed at once from the File item over three
// stored returns, sorted by payer name: the property column (the payer's own address when box 7
// is checked, the lines of box 8 given, the notice when none is), the
// loan dates, the eight amounts in their rows without thousands
// separators, and the summary's count of payers, its hash and its totals
// of the amounts and apportioned shares of the returns that are not void.
#include "tests/forms/control_report_fixture.h"

#include "formkit/reports/control_report_dialog.h"

#include <gtest/gtest.h>

#include <QAction>

#include <algorithm>
#include <string_view>
#include <string>
#include <vector>

namespace formkit::testing::control_report_tests {
namespace {

constexpr int kForm1098 = 17;
constexpr const char* kTable = "T003ACME";

std::vector<ReturnValues> MortgageReturns() {
    return {
        {{"TINType", "SSN"}, {"TIN", "412345678"}, {"Name1", "JANE DOE"}, {"Street", "12 ELM ST"},
         {"City", "ALBANY"}, {"State", "NY"}, {"Zip", "12207"}, {"PropertyIndicator", "True"},
         {"PropertyAddress1", "IGNORED WHEN BOX 7"}, {"Interest", "1000.00"}, {"PointsPaid", "250.00"},
         {"Insurance", "40.00"}, {"RETax", "300.00"}, {"Principal", "90000.00"}, {"NumProperties", "1"},
         {"MntPaidPct", "50"}, {"TotalShares", "250"}, {"OwnedFrom", "01/01/2024"}, {"OwnedTo", "12/31/2024"}},
        {{"TINType", "SSN"}, {"TIN", "512345679"}, {"Name1", "JOHN ROE"}, {"Street", "9 OAK AVE"},
         {"City", "TROY"}, {"State", "NY"}, {"Zip", "12180"}, {"PropertyAddress2", ""},
         {"PropertyAddress3", "LOT 3"}, {"PropertyAddress4", "LOT 4"}, {"PropertyAddress5", "LOT 5"},
         {"Interest", "1000.00"}, {"PointsPaid", "250.00"}, {"Amortization", "12.00"},
         {"CapitalReserve", "7.50"}, {"NumProperties", "2"}, {"MntPaidPct", "100"}, {"TotalShares", "100"},
         {"OwnedFrom", "07/01/2024"}, {"OwnedTo", "12/31/2024"}},
        {{"TINType", "SSN"}, {"TIN", "612345670"}, {"Name1", "VOID OWNER"}, {"Street", "1 PINE RD"},
         {"City", "TROY"}, {"State", "NY"}, {"Zip", "12180"}, {"Void", "True"}, {"Interest", "999.00"},
         {"NumProperties", "1"}, {"MntPaidPct", "100"}, {"TotalShares", "999"}, {"OwnedFrom", "01/01/2024"},
         {"OwnedTo", "12/31/2024"}},
    };
}

bool Contains(const std::vector<std::string>& lines, std::string_view part) {
    return std::any_of(lines.begin(), lines.end(),
                       [part](const std::string& line) { return line.find(part) != std::string::npos; });
}

TEST_F(ControlReportTest, TheMortgageReportPrintsPropertyAmountsAndTotals) {
    CapturedReport report;
    TTaxChild& form = OpenWindow(kForm1098, kTable, MortgageReturns(), "2024", report.Show());
    // Order By > Payer Name first: the report follows the window's order.
    form.OrderByMenuOpened();
    QAction* byName = form.Menus().OrderBy->findChild<QAction*>(QStringLiteral("muMainOrderByPayerName"));
    ASSERT_NE(byName, nullptr);
    byName->trigger();
    QCoreApplication::processEvents();
    ExpectReportPrinter();
    AnswerReportDialog(TfmControlReportDlg::kPrintNow);
    form.FileMenuOpened();
    QAction* item = form.Menus().FileAction(FileItem::ControlReport);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    QCoreApplication::processEvents();
    dialogs_.Verify();
    ASSERT_EQ(report.runs, 1);
    const std::vector<std::string>& lines = report.lines;
    const std::string all = ::testing::PrintToString(lines);
    EXPECT_TRUE(Contains(lines, "1098 Control Report (2024)")) << all;
    EXPECT_TRUE(Contains(lines, "Sorted by Payer Name")) << all;
    EXPECT_TRUE(Contains(lines, "SAME AS THE PAYER / BORROWER")) << all;
    EXPECT_FALSE(Contains(lines, "IGNORED WHEN BOX 7")) << all;
    EXPECT_TRUE(Contains(lines, "LOT 3")) << all;
    EXPECT_TRUE(Contains(lines, "LOT 5")) << all;
    EXPECT_TRUE(Contains(lines, "** HAS NOT BEEN SPECIFIED **")) << all;
    EXPECT_TRUE(Contains(lines, "Properties securing mortgage: 2")) << all;
    EXPECT_TRUE(Contains(lines, "Total payers recorded:")) << all;
    EXPECT_TRUE(Contains(lines, "Total M.I.P:")) << all;
    EXPECT_TRUE(Contains(lines, "Total Mtg. Principal:")) << all;
    // The void return's interest and shares stay out of the totals; the
    // amounts and their totals carry no thousands separators.
    EXPECT_TRUE(Contains(lines, "$2000.00")) << all;
    EXPECT_TRUE(Contains(lines, "$500.00")) << all;
    EXPECT_TRUE(Contains(lines, "$90000.00")) << all;
    EXPECT_TRUE(Contains(lines, "1000.00")) << all;
    for (const char* separated : {"2,000.00", "90,000.00", "1,000.00"})
        EXPECT_FALSE(Contains(lines, separated)) << separated << all;
    // 250 shares all year at 50 % and 100 shares for 184 of 366 days:
    // 125 + 50.2732... rounded to two decimals.
    EXPECT_TRUE(Contains(lines, "175.27")) << all;
}

} // namespace
} // namespace formkit::testing::control_report_tests
