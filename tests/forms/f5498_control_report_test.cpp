// The control reports of the 5498, 5498-ESA and 5498-SA windows printed at
// once from the File item over stored returns: the 5498's kind of account
// of box 7 (the last one set, "[ROTH" over "[TRADITIONAL"), box 11's RMD
// line naming the next year, the year and code of a postponed
// contribution, a zero RMD date printing nothing, and the count of
// participants (void ones included) with the totals of the returns that
// are not void; the 5498-ESA's two columns and its count of beneficiaries;
// the 5498-SA's boxes and kinds of account.
#include "tests/forms/control_report_fixture.h"

#include "formkit/reports/control_report_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace formkit::testing::control_report_tests {
namespace f5498_control_report_test {
namespace {

bool Contains(const std::vector<std::string>& lines, std::string_view part) {
    return std::any_of(lines.begin(), lines.end(),
                       [part](const std::string& line) { return line.find(part) != std::string::npos; });
}


class F5498ControlReportTest : public ControlReportTest {
protected:
    std::vector<std::string> Print(int formType, const char* table, const std::vector<ReturnValues>& returns) {
        CapturedReport report;
        TTaxChild& form = OpenWindow(formType, table, returns, "2024", report.Show());
        ExpectReportPrinter();
        AnswerReportDialog(TfmControlReportDlg::kPrintNow);
        form.FileMenuOpened();
        QAction* item = form.Menus().FileAction(FileItem::ControlReport);
        EXPECT_TRUE(item != nullptr && item->isEnabled());
        if (item != nullptr) item->trigger();
        QCoreApplication::processEvents();
        dialogs_.Verify();
        EXPECT_EQ(report.runs, 1);
        return report.lines;
    }
};

ReturnValues Participant(const char* tin, const char* name, ReturnValues own) {
    ReturnValues values = {{"TINType", "SSN"}, {"TIN", tin},     {"Name1", name}, {"Street", "1 MAIN ST"},
                           {"City", "SACRAMENTO"}, {"State", "CA"}, {"Zip", "95814"}};
    for (const auto& [column, value] : own) values[column] = value;
    return values;
}

TEST_F(F5498ControlReportTest, The5498ReportListsEachParticipantsBoxesAndTheirTotals) {
    const std::vector<std::string> lines =
        Print(24, "T00LACME",
              {Participant("000000001", "JANE DOE",
                           {{"IRA", "6000.00"}, {"IRAInd", "True"}, {"RothIRAInd", "True"}, {"RMDInd", "True"},
                            {"Box12a", "04/01/2025"}, {"Box12b", "1200.00"}, {"Box13a", "500.00"},
                            {"Box13b", "2023"}, {"Box13c", "PO"}, {"CFSP", "CA"}, {"Email", "JANE@EXAMPLE.COM"}}),
               Participant("000000002", "JOHN ROE", {{"IRA", "1000.00"}, {"SEPInd", "True"}}),
               Participant("999999999", "VOID ONE", {{"IRA", "9999.00"}, {"Void", "True"}})});
    const std::string all = ::testing::PrintToString(lines);
    EXPECT_TRUE(Contains(lines, "5498 Control Report (2024)")) << all;
    EXPECT_TRUE(Contains(lines, "[ROTH IRA]")) << all;
    EXPECT_TRUE(Contains(lines, "[SEP IRA]")) << all;
    EXPECT_FALSE(Contains(lines, "[TRADITIONAL")) << all;
    EXPECT_TRUE(Contains(lines, "*** RMD FOR 2025 ***")) << all;
    EXPECT_TRUE(Contains(lines, "04/01/2025")) << all;
    EXPECT_TRUE(Contains(lines, "YEAR: 2023")) << all;
    EXPECT_TRUE(Contains(lines, "CFSP: CA")) << all;
    EXPECT_TRUE(Contains(lines, "EMAIL: JANE@EXAMPLE.COM")) << all;
    EXPECT_TRUE(Contains(lines, "[VOID]")) << all;
    EXPECT_TRUE(Contains(lines, "Total participants recorded:")) << all;
    // The void return is counted and listed but neither totalled nor
    // hashed: box 1 totals 7,000.00 and the TINs 1 + 2.
    EXPECT_TRUE(Contains(lines, "$7,000.00")) << all;
    EXPECT_FALSE(Contains(lines, "$16,999.00")) << all;
    EXPECT_TRUE(Contains(lines, "Hash of Taxpayer ID:")) << all;
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("RMD FOR") != std::string::npos; }),
              1);
    // John has no RMD date: one date only on the report's rows.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("/2025") != std::string::npos; }),
              1);
}

TEST_F(F5498ControlReportTest, The5498EsaReportCountsItsBeneficiaries) {
    const std::vector<std::string> lines =
        Print(25, "T00VACME",
              {Participant("000000001", "AMY DOE", {{"Box1", "2000.00"}, {"Box2", "150.25"}}),
               Participant("000000002", "BEN DOE", {{"Box1", "1000.00"}, {"Void", "True"}})});
    const std::string all = ::testing::PrintToString(lines);
    EXPECT_TRUE(Contains(lines, "5498-ESA Control Report (2024)")) << all;
    EXPECT_TRUE(Contains(lines, "Coverdell ESA Contributions")) << all;
    EXPECT_TRUE(Contains(lines, "Total beneficiaries recorded:")) << all;
    EXPECT_TRUE(Contains(lines, "$2,000.00")) << all;
    EXPECT_TRUE(Contains(lines, "$150.25")) << all;
}

TEST_F(F5498ControlReportTest, The5498SaReportNamesTheKindsOfAccount) {
    const std::vector<std::string> lines =
        Print(26, "T00KACME",
              {Participant("000000001", "JANE DOE",
                           {{"Box1", "3850.00"}, {"Box5", "12000.00"}, {"Box6HSA", "True"}, {"Box6MSA", "True"}})});
    const std::string all = ::testing::PrintToString(lines);
    EXPECT_TRUE(Contains(lines, "5498-SA Control Report (2024)")) << all;
    EXPECT_TRUE(Contains(lines, "HEALTH SAVINGS (HSA)")) << all;
    EXPECT_TRUE(Contains(lines, "MA MSA")) << all;
    EXPECT_FALSE(Contains(lines, "ARCHER MSA")) << all;
    EXPECT_TRUE(Contains(lines, "Total participants recorded:")) << all;
    EXPECT_TRUE(Contains(lines, "$12,000.00")) << all;
}

} // namespace
} // namespace f5498_control_report_test
} // namespace formkit::testing::control_report_tests
