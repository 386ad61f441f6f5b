// Tests of the W-2c Register Listing and the Corrected State and Local
// Wage Report over a year database's W-2c table: the register's two lines
// a W-2c (VOID, the previous name and the incorrect SSN in brackets) and
// its count and hash; the wage rows (a W-2c with only a corrected second
// line gives one row, from line 2; a 20-character last name is cut to 16;
// VOID W-2cs give none), the table's name, and the report's previous over
// corrected lines and grand totals.
#include "forms/w2/w2c_description.h"
#include "forms/w2/w2c_register.h"
#include "forms/w2/w2c_state_local_wage_report.h"

#include "clients/reports/report_memory_table.h"
#include "tests/forms/w2/w2_report_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace forms::w2::testing::w2c_reports_test {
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

class W2cReports : public W2cReportTest {
protected:
    void AppendThree() {
        AppendW2c({{"Year", "2023"}, {"SSN", "412345678"}, {"IncorrectSSN", "412345679"}, {"FirstName", "JANE"},
                   {"LastName", "DOE"}, {"PFirstName", "JANE"}, {"PLastName", "ROE"}, {"Street", "1 MAIN ST"},
                   {"City", "RENO"}, {"State", "NV"}, {"Zip", "89501"}, {"CState2", "CA"}, {"CLocal2", "SACRA"}},
                  {{"CState2Wages", Usd(500)}, {"CState2Tax", Usd(25)}});
        AppendW2c({{"Year", "2023"}, {"SSN", "512345679"}, {"FirstName", "AL"},
                   {"LastName", "ABCDEFGHIJKLMNOPQRST"}, {"PState1", "NV"}, {"CState1", "NV"}},
                  {{"PState1Wages", Usd(100)}, {"CState1Wages", Usd(150)}});
        AppendW2c({{"Year", "2023"}, {"SSN", "999999999"}, {"FirstName", "VOID"}, {"LastName", "ONE"},
                   {"PState1", "CA"}},
                  {{"PState1Wages", Usd(9999)}}, true);
    }
};

TEST_F(W2cReports, RegisterListsTwoLinesAWc) {
    AppendThree();
    zod::TZODTable& cursor = Table(kW2cTable);
    cursor.Open();
    TrptW2cRegister listing(
        formkit::RegisterSources{dm_->Client(), program_, cursor, "W-2c Register Listing", kW2cDescription, false});
    const std::unique_ptr<report::ReportPrinter> printer = listing.MakePrinter();
    printer->GenerateAll();
    const std::vector<std::string> lines = Lines(printer->Pages());
    EXPECT_TRUE(HasLine(lines, "Year | SS Number | Employee's Name | Street Address")) << Dump(lines);
    EXPECT_TRUE(HasLine(lines, "2023 | 412-34-5678 | JANE DOE | 1 MAIN ST")) << Dump(lines);
    EXPECT_TRUE(HasLine(lines, "RENO NV 89501 | ( JANE ROE ) | (412-34-5679)")) << Dump(lines);
    EXPECT_TRUE(HasLine(lines, "VOID")) << Dump(lines);
    EXPECT_TRUE(HasLine(lines, "Total employees recorded: | 3")) << Dump(lines);
    EXPECT_TRUE(HasLine(lines, "Hash of social security: | 924691357")) << Dump(lines);
}

TEST_F(W2cReports, WageRowsComeFromFilledLinesOfWcsThatAreNotVoid) {
    AppendThree();
    const std::vector<CorrectedWageRow> rows = CollectCorrectedWageRows(W2cs());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].LastName, "DOE");
    EXPECT_EQ(rows[0].Previous, CorrectedWageSide{});
    EXPECT_EQ(rows[0].Corrected, (CorrectedWageSide{"CA", Usd(500), Usd(25), "SACRA", 0, 0}));
    EXPECT_EQ(rows[1].LastName, "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(rows[1].Previous.StateWages, Usd(100));
    EXPECT_EQ(rows[1].Corrected.StateWages, Usd(150));
}

// A W-2c fetched from the filed W-2 holds both state lines as previously
// reported; the clerk corrects line 1's state wages alone. Line 2 is no
// correction and gives no row; line 1's tax and local boxes show neither
// stored value.
TEST_F(W2cReports, WageRowsShowOnlyTheBoxesTheWcCorrects) {
    AppendW2c({{"Year", "2023"}, {"SSN", "412345678"}, {"FirstName", "JANE"}, {"LastName", "DOE"},
               {"PState1", "CA"}, {"PLocal1", "SFO"}, {"PState2", "NY"}},
              {{"PState1Wages", Usd(100)}, {"CState1Wages", Usd(150)}, {"PState1Tax", Usd(30)},
               {"PLocal1Wages", Usd(100)}, {"PLocal1Tax", Usd(5)}, {"PState2Wages", Usd(400)},
               {"PState2Tax", Usd(20)}});
    const std::vector<CorrectedWageRow> rows = CollectCorrectedWageRows(W2cs());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Previous, (CorrectedWageSide{"CA", Usd(100), 0, "SFO", 0, 0}));
    EXPECT_EQ(rows[0].Corrected, (CorrectedWageSide{"", Usd(150), 0, "", 0, 0}));
}

TEST_F(W2cReports, WageTableIsNamedBySevenDigitsAndWc) {
    EXPECT_EQ(CorrectedWageTableName(12345678), "2345678WC");
    EXPECT_EQ(CorrectedWageTableName(17), "0000017WC");
}

TEST_F(W2cReports, WageReportPrintsPreviousOverCorrectedWithGrandTotals) {
    AppendThree();
    const std::vector<CorrectedWageRow> rows = CollectCorrectedWageRows(W2cs());
    clients::ReportMemoryTable tables(*dm_, CorrectedWageTableName(17));
    DefineCorrectedWageTable(tables.Memory());
    tables.Create(dialogs_, "Error creating memory table ");
    tables.Memory().Open();
    FillCorrectedWageTable(tables.Memory(), rows);
    tables.Memory().Close();
    zod::TZODTable& work = tables.PointWorkTable(kCorrectedWageIndex);
    TrptW2CStateWage reportForm(dm_->Client(), program_, work);
    const std::unique_ptr<report::ReportPrinter> printer = reportForm.MakePrinter();
    printer->GenerateAll();
    const std::vector<std::string> lines = Lines(printer->Pages());
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("Corrected State and Local Wage Report (2024)") != std::string::npos;
    })) << Dump(lines);
    EXPECT_TRUE(HasLine(lines, "Employee (Last, First Initial) | ST | State Wages | State Tax | Locality | "
                               "Local Wages | Local Tax"))
        << Dump(lines);
    // In employee order: ABCDEF... before DOE.
    EXPECT_TRUE(HasLine(lines, "ABCDEFGHIJKLMNOP, AL | NV | 100.00")) << Dump(lines);
    EXPECT_TRUE(HasLine(lines, "512-34-5679 | NV | 150.00")) << Dump(lines);
    EXPECT_TRUE(HasLine(lines, "DOE, JANE")) << Dump(lines);
    EXPECT_TRUE(HasLine(lines, "412-34-5678 | CA | 500.00 | 25.00 | SACRA")) << Dump(lines);
    EXPECT_TRUE(HasLine(lines, "Grand Totals: | 100.00 | 0.00 | 0.00 | 0.00")) << Dump(lines);
    EXPECT_TRUE(HasLine(lines, "650.00 | 25.00 | 0.00 | 0.00")) << Dump(lines);
}

} // namespace
} // namespace forms::w2::testing::w2c_reports_test
