// Tests of the W-2c control report generated over a year database's W-2c
// table: seventeen rows a W-2c with previous and corrected values side by
// side, the previous name in brackets, the correct SSN marked (C) and the
// incorrect one (X) with "CORR SSN OR NAME", box 12 sides only with a
// code; a VOID W-2c struck through, marked "[ V O I D ]", counted among
// the employees but out of the sums and the hash; a box that is no
// correction shown in neither column and summed on neither side.
#include "forms/w2/w2c_control_report.h"

#include "tests/forms/w2/w2_report_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace forms::w2::testing::w2c_control_report_test {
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

class W2cControlReport : public W2cReportTest {
protected:
    std::vector<std::string> Generate(bool truncate = false) {
        zod::TZODTable& cursor = Table(kW2cTable);
        cursor.Open();
        TrptW2c reportForm(Sources(cursor));
        reportForm.SetTruncateTINs(truncate);
        const std::unique_ptr<report::ReportPrinter> printer = reportForm.MakePrinter();
        printer->GenerateAll();
        hash_ = reportForm.HashOfSSN();
        return Lines(printer->Pages());
    }

    int64_t hash_ = 0;
};

TEST_F(W2cControlReport, ListsPreviousAndCorrectedSideBySide) {
    AppendW2c({{"Year", "2023"}, {"SSN", "412345678"}, {"IncorrectSSN", "412345679"}, {"FirstName", "JANE"},
               {"LastName", "DOE"}, {"PLastName", "ROE"}, {"PFirstName", "JANE"}, {"Street", "1 MAIN ST"},
               {"City", "RENO"}, {"State", "NV"}, {"Zip", "89501"}, {"CB12Code1", "D"}, {"PState1", "CA"}},
              {{"PWages", Usd(1000)}, {"CWages", Usd(1200)}, {"CB12Amt1", Usd(50)}, {"PB12Amt1", Usd(40)}});
    AppendW2c({{"SSN", "999999999"}, {"FirstName", "VOID"}, {"LastName", "ONE"}},
              {{"PWages", Usd(7000)}, {"CWages", Usd(8000)}}, true);
    const std::vector<std::string> lines = Generate();
    EXPECT_TRUE(HasLine(lines, "Employee Name and Address | Form W-2 Box | Previous | Corrected")) << Dump(lines);
    EXPECT_TRUE(HasLine(lines, "JANE DOE | Wages | 1,000.00 | 1,200.00 | 2023")) << Dump(lines);
    EXPECT_TRUE(HasLine(lines, "(JANE ROE) | Federal")) << Dump(lines);
    EXPECT_TRUE(HasLine(lines, "412-34-5678 (C) | Statutory employee | Dependent Care")) << Dump(lines);
    EXPECT_TRUE(HasLine(lines, "412-34-5679 (X) | Retirement plan | Nonqual Plans")) << Dump(lines);
    EXPECT_TRUE(HasLine(lines, "CORR SSN OR NAME | Third-party sick pay | Reporting ST ( CA )")) << Dump(lines);
    // 12a: the corrected side has a code; the previous amount has none.
    EXPECT_TRUE(HasLine(lines, "Box 14a | 12a) | [D] 50.00")) << Dump(lines);
    EXPECT_TRUE(HasLine(lines, "SS Number | [ V O I D ] | Allocated Tips | Previous | Corrected")) << Dump(lines);
    EXPECT_TRUE(HasLine(lines, "Total employees: | 2")) << Dump(lines);
    EXPECT_TRUE(HasLine(lines, "Hash of (C) SSN: | 412345678")) << Dump(lines);
    EXPECT_TRUE(HasLine(lines, "Wages | $1,000.00 | $1,200.00")) << Dump(lines);
    EXPECT_EQ(hash_, 412345678);
}

TEST_F(W2cControlReport, AnUnchangedNameLeavesOutTheBracketsAndTheCorrectionNote) {
    AppendW2c({{"SSN", "412345678"}, {"FirstName", "JANE"}, {"LastName", "DOE"}, {"Street", "1 MAIN ST"}}, {});
    const std::vector<std::string> lines = Generate(true);
    EXPECT_TRUE(HasLine(lines, "1 MAIN ST | Federal")) << Dump(lines);
    EXPECT_TRUE(HasLine(lines, "XXX-XX-5678 (C) | Statutory employee | Dependent Care")) << Dump(lines);
    for (const std::string& line : lines) EXPECT_EQ(line.find("CORR SSN OR NAME"), std::string::npos) << line;
}

// A W-2c fetched from the filed W-2 holds every previously reported value
// and no correct one; the clerk corrects box 1 and box 3 alone. A box that
// is no correction shows neither value and adds to neither sum; box 5
// follows the changed social security wages on both sides as previously
// reported.
TEST_F(W2cControlReport, ABoxThatIsNoCorrectionShowsNeitherValueAndAddsToNoSum) {
    AppendW2c({{"Year", "2023"}, {"SSN", "412345678"}, {"FirstName", "JANE"}, {"LastName", "DOE"},
               {"PB12Code2", "DD"}, {"PB14Line1", "UNION 120"}},
              {{"PWages", Usd(1000)}, {"CWages", Usd(1200)}, {"PFederal", Usd(300)}, {"PSSWages", Usd(1000)},
               {"CSSWages", Usd(1100)}, {"PMDWages", Usd(1000)}, {"PDepCare", Usd(50)}, {"PB12Amt2", Usd(80)}});
    W2cs().Last();
    W2cs().Edit();
    W2cs().FieldByName("PRET").SetAsBoolean(true);
    W2cs().FieldByName("CRET").SetAsBoolean(true);
    W2cs().Post();
    const std::vector<std::string> lines = Generate();
    EXPECT_TRUE(HasLine(lines, "JANE DOE | Wages | 1,000.00 | 1,200.00 | 2023")) << Dump(lines);
    for (const std::string_view stored : {"300.00", "80.00", "[DD]", "UNION"})
        EXPECT_FALSE(std::any_of(lines.begin(), lines.end(),
                                 [&stored](const std::string& line) { return line.find(stored) != std::string::npos; }))
            << stored << "\n" << Dump(lines);
    EXPECT_TRUE(HasLine(lines, "SS Wages | 1,000.00 | 1,100.00")) << Dump(lines);
    EXPECT_TRUE(HasLine(lines, "MD Wages | 1,000.00 | 1,000.00")) << Dump(lines);
    EXPECT_TRUE(HasLine(lines, "412-34-5678 (C) | Statutory employee | Dependent Care")) << Dump(lines);
    EXPECT_TRUE(HasLine(lines, "Retirement plan | Nonqual Plans")) << Dump(lines);
    EXPECT_TRUE(HasLine(lines, "Box 14a | 12a)")) << Dump(lines);
    EXPECT_TRUE(HasLine(lines, "Box 14b | 12b)")) << Dump(lines);
    EXPECT_TRUE(HasLine(lines, "Wages | $1,000.00 | $1,200.00")) << Dump(lines);
    EXPECT_TRUE(HasLine(lines, "Federal | $0.00 | $0.00")) << Dump(lines);
    EXPECT_TRUE(HasLine(lines, "MD Wages | $1,000.00 | $1,000.00")) << Dump(lines);
    EXPECT_TRUE(HasLine(lines, "Dependent Care | $0.00 | $0.00")) << Dump(lines);
    EXPECT_TRUE(HasLine(lines, "12b) | $0.00 | $0.00")) << Dump(lines);
}

// A box 14 line emptied while its previously reported text remains is a
// correction to blank, kept apart from a line never typed in: the stored
// blank line shows the box's previous lines beside a blank correct one.
TEST_F(W2cControlReport, ABox14LineCorrectedToBlankShowsThePreviousLines) {
    AppendW2c({{"Year", "2023"}, {"SSN", "412345678"}, {"FirstName", "JANE"}, {"LastName", "DOE"},
               {"PB14Line1", "UNION 120"}, {"PB14Line2", "SDI 40"}, {"CB14Line1", " "}},
              {});
    AppendW2c({{"Year", "2023"}, {"SSN", "512345679"}, {"FirstName", "JOHN"}, {"LastName", "ROE"},
               {"PB14Line1", "UNION 99"}},
              {});
    const std::vector<std::string> lines = Generate();
    EXPECT_TRUE(HasLine(lines, "Box 14a | P: UNION 120 | 12a)")) << Dump(lines);
    EXPECT_TRUE(HasLine(lines, "Box 14b | P: SDI 40 | 12b)")) << Dump(lines);
    EXPECT_FALSE(std::any_of(lines.begin(), lines.end(),
                             [](const std::string& line) { return line.find("UNION 99") != std::string::npos; }))
        << Dump(lines);
}

TEST(W2cControlReportRules, EmployeeBlockClosesUpEmptyLines) {
    EXPECT_EQ(TrptW2c::EmployeeBlock({"JANE DOE", "", "1 MAIN ST", "", "RENO NV 89501"}),
              (std::array<std::string, 5>{"JANE DOE", "1 MAIN ST", "RENO NV 89501", "", ""}));
}

} // namespace
} // namespace forms::w2::testing::w2c_control_report_test
