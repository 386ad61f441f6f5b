// Tests of the W-2 State and Local Wage Report: the rows gathered from a
// year database's W-2s (one per filled state line of a W-2 that is not
// VOID, none for a locality without its state), and the report printed
// over them through a memory table and the work table: details, the
// locality footers with their employee counts, state totals, grand
// totals and the footnote, or only the footers with details suppressed.
#include "forms/w2/state_local_wage_report.h"

#include "clients/reports/report_memory_table.h"
#include "tests/forms/w2/w2_report_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace forms::w2::testing::state_local_wage_report_test {
namespace {

constexpr int64_t Usd(int64_t dollars, int64_t cents = 0) { return dollars * 10000 + cents * 100; }

bool HasLine(const std::vector<std::string>& lines, const std::string& wanted) {
    return std::find(lines.begin(), lines.end(), wanted) != lines.end();
}

std::string Dump(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

class StateLocalWages : public W2ReportTest {
protected:
    // Two CA employees of Sacramento county, one who also worked in NV,
    // a W-2 with only a locality, and a VOID W-2.
    void AppendEmployees() {
        Append({.texts = {{"TIN", "412345678"}, {"LastName", "DOE"}, {"FirstName", "JANE"}, {"MiddleInitial", "Q"},
                          {"State1", "CA"}, {"Local1Type", "D"}, {"Local1", "SACRA"}, {"State2", "NV"}},
                .amounts = {{"State1Wages", Usd(1000)}, {"State1Tax", Usd(50)}, {"Local1Wages", Usd(1000)},
                            {"Local1Tax", Usd(10)}, {"State2Wages", Usd(300)}, {"State2Tax", Usd(0)}}});
        Append({.texts = {{"TIN", "512345679"}, {"LastName", "ADAMS"}, {"FirstName", "JOHN"}, {"State1", "CA"},
                          {"Local1Type", "D"}, {"Local1", "SACRA"}},
                .amounts = {{"State1Wages", Usd(2000)}, {"State1Tax", Usd(100)}, {"Local1Wages", Usd(2000)},
                            {"Local1Tax", Usd(20)}}});
        Append({.texts = {{"TIN", "612345670"}, {"LastName", "NOSTATE"}, {"Local1Type", "C"}, {"Local1", "TOWN"}},
                .amounts = {{"Local1Wages", Usd(5)}}});
        Append({.texts = {{"TIN", "712345671"}, {"LastName", "VOID"}, {"State1", "CA"}},
                .amounts = {{"State1Wages", Usd(9999)}},
                .isVoid = true});
    }

    std::vector<std::string> Report(bool suppress) {
        Returns().First();
        const std::vector<WageReportRow> rows = CollectWageRows(Returns());
        clients::ReportMemoryTable tables(*dm_, clients::ReportMemoryTableName(17, 'W'));
        DefineWageReportTable(tables.Memory());
        tables.Create(dialogs_, "Error creating memory table ");
        tables.Memory().Open();
        FillWageReportTable(tables.Memory(), rows);
        tables.Memory().Close();
        zod::TZODTable& work = tables.PointWorkTable(kWageIndex);
        TrptW2StateWage reportForm(dm_->Client(), program_, work);
        reportForm.SetSuppressDetails(suppress);
        const std::unique_ptr<report::ReportPrinter> printer = reportForm.MakePrinter();
        printer->GenerateAll();
        return Lines(printer->Pages());
    }
};

TEST_F(StateLocalWages, EachFilledStateLineOfANonVoidW2IsARow) {
    AppendEmployees();
    const std::vector<WageReportRow> rows = CollectWageRows(Returns());
    const std::vector<WageReportRow> expected = {
        {"CA", "DOE", "JANE", "Q", "412345678", Usd(1000), Usd(50), "D:SACRA", Usd(1000), Usd(10)},
        {"NV", "DOE", "JANE", "Q", "412345678", Usd(300), 0, ":", 0, 0},
        {"CA", "ADAMS", "JOHN", "", "512345679", Usd(2000), Usd(100), "D:SACRA", Usd(2000), Usd(20)},
    };
    EXPECT_EQ(rows, expected);
}

TEST_F(StateLocalWages, ReportPrintsDetailsFootersAndGrandTotals) {
    AppendEmployees();
    const std::vector<std::string> lines = Report(false);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("State and Local Wage Report (2024)") != std::string::npos;
    })) << Dump(lines);
    EXPECT_TRUE(HasLine(lines, "ST | SSN | Last Name | First Name | M | \xB9 Locality | State Wages | State Tax | "
                               "Local Wages | Local Tax"))
        << Dump(lines);
    EXPECT_TRUE(HasLine(lines, "CA | XXX-XX-5679 | ADAMS | JOHN | D:SACRA | 2,000.00 | 100.00 | 2,000.00 | 20.00"))
        << Dump(lines);
    EXPECT_TRUE(HasLine(lines, "2 CA / D:SACRA EMPLOYEES | 3,000.00 | 30.00")) << Dump(lines);
    EXPECT_TRUE(HasLine(lines, "CA TOTALS | 3,000.00 | 150.00 | 3,000.00 | 30.00")) << Dump(lines);
    EXPECT_TRUE(HasLine(lines, "1 NV / LOCAL EMPLOYEE | .00 | .00")) << Dump(lines);
    EXPECT_TRUE(HasLine(lines, "GRAND TOTALS | 3,300.00 | 150.00 | 3,000.00 | 30.00")) << Dump(lines);
    EXPECT_TRUE(HasLine(lines, std::string(TrptW2StateWage::kFootnote))) << Dump(lines);
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("NOSTATE"), std::string::npos) << line;
        EXPECT_EQ(line.find("VOID"), std::string::npos) << line;
    }
}

TEST_F(StateLocalWages, SuppressedDetailsLeaveOnlyFootersAndTotals) {
    AppendEmployees();
    const std::vector<std::string> lines = Report(true);
    EXPECT_TRUE(HasLine(lines, "Taxpayer ID 98-7654321 -- Details Suppressed")) << Dump(lines);
    EXPECT_TRUE(HasLine(lines, "CA TOTALS | 3,000.00 | 150.00 | 3,000.00 | 30.00")) << Dump(lines);
    for (const std::string& line : lines) EXPECT_EQ(line.find("ADAMS"), std::string::npos) << line;
}

TEST(StateLocalWageFooter, CountsEmployeesOfALocality) {
    EXPECT_EQ(TrptW2StateWage::LocalityFooter("2", "CA", "D:SACRA"), "2 CA / D:SACRA EMPLOYEES");
    EXPECT_EQ(TrptW2StateWage::LocalityFooter("1", "CA", "D:SACRA"), "1 CA / D:SACRA EMPLOYEE");
    EXPECT_EQ(TrptW2StateWage::LocalityFooter("3", "NV", ""), "3 NV / LOCAL EMPLOYEES");
}

} // namespace
} // namespace forms::w2::testing::state_local_wage_report_test
