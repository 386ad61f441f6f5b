// The 1098-C control report printed at once from the File item over three
// stored donations: the period line of a report of every return, the
// dates, the vehicle with its odometer and number, the notes of a sale at
// arm's length and of box 7, the certifications' marks, and the summary's
// count of donors (the void one included) with the totals of boxes 4c and
// 6b over the returns that are not void.
#include "tests/forms/control_report_fixture.h"

#include "formkit/control_report_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace formkit::testing::f1098c_control_report_test {
namespace {

using control_report_tests::CapturedReport;
using control_report_tests::ControlReportTest;

constexpr int kForm1098C = 18;
constexpr const char* kTable = "T00XACME";

std::vector<ReturnValues> Donations() {
    return {
        {{"TINType", "SSN"}, {"TIN", "412345678"}, {"Name1", "JANE DOE"}, {"Street", "12 ELM ST"},
         {"City", "ALBANY"}, {"State", "NY"}, {"Zip", "12207"}, {"Box1", "01/10/2024"}, {"Box2a", "987"},
         {"Box2b", "2019"}, {"Box2c", "KESTREL"}, {"Box2d", "LX"}, {"Box3", "1XYZA12345B678901"},
         {"Box4a", "True"}, {"Box4b", "03/15/2024"}, {"Box4c", "2500.00"}, {"Box5a", "True"},
         {"Box5c", "NEW ENGINE"}, {"Box7", "True"}},
        {{"TINType", "SSN"}, {"TIN", "512345679"}, {"Name1", "JOHN ROE"}, {"Street", "9 OAK AVE"},
         {"City", "TROY"}, {"State", "NY"}, {"Zip", "12180"}, {"Box2c", "HERON"}, {"Box3", "9ABC"},
         {"Box4c", "1000.00"}, {"Box6a", "True"}, {"Box6b", "150.00"}, {"Box6cDesc", "MEALS"}},
        {{"TINType", "SSN"}, {"TIN", "612345670"}, {"Name1", "VOID DONOR"}, {"Street", "1 PINE RD"},
         {"City", "TROY"}, {"State", "NY"}, {"Zip", "12180"}, {"Void", "True"}, {"Box4c", "999.00"},
         {"Box6b", "99.00"}},
    };
}

bool Contains(const std::vector<std::string>& lines, std::string_view part) {
    return std::any_of(lines.begin(), lines.end(),
                       [part](const std::string& line) { return line.find(part) != std::string::npos; });
}

TEST_F(ControlReportTest, TheDonationReportPrintsTheVehiclesTheirNotesAndTotals) {
    CapturedReport report;
    TTaxChild& form = OpenWindow(kForm1098C, kTable, Donations(), "2024", report.Show());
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
    for (const char* text :
         {"1098-C Control Report (2024)", "Complete Listing", "Cont Date", "Vehicle Identification Number",
          "01/10/2024", "03/15/2024", "2019 KESTREL LX", "ODOMETER: 987", "1XYZA12345B678901",
          "** ARM'S LENGTH TRANSACTION", "** DO NOT FILE COPY A OR FURNISH COPY B", "ODOMETER: ", "Improvements:",
          "NEW ENGINE", "Goods/Services:", "MEALS", "[X]", "[ ]", "Total donors recorded:", "Hash of Taxpayer ID:",
          "[VOID]"})
        EXPECT_TRUE(Contains(lines, text)) << text << all;
    // Three donors recorded, the void one among them; its amounts stay out
    // of the totals and the hash.
    EXPECT_TRUE(Contains(lines, "$3,500.00")) << all;
    EXPECT_TRUE(Contains(lines, "$150.00")) << all;
    EXPECT_TRUE(Contains(lines, std::to_string(412345678 + 512345679))) << all;
    EXPECT_FALSE(Contains(lines, "$4,499.00")) << all;
    EXPECT_FALSE(Contains(lines, "ACCT:")) << all;
    // The window's table is as it was.
    EXPECT_EQ(form.GetDataSet().RecordCount(), 3);
}

} // namespace
} // namespace formkit::testing::f1098c_control_report_test
