// The W-2 control report and the State and Local Wage Report rendered to
// PDF files and read back from the outside (pdftotext -bbox): the first
// page carries the title, the column heads, the box 12 total "D)" 150.00
// beside its label, the SSN hash and the wage report's footers, each where
// a person reads it (the box 12 amount on the line of its label, right of
// it).
#include "forms/w2/state_local_wage_report.h"
#include "forms/w2/w2_control_report.h"

#include "clients/reports/report_memory_table.h"
#include "report/page_renderer.h"
#include "tests/forms/w2/w2_report_fixture.h"
#include "tests/support/pdf_inspection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace forms::w2::testing::w2_report_pdf_test {
namespace {

// Ten-thousandths of a dollar, as the currency columns hold them: Usd(50) is 500000, which the
// report prints as 50.00.
constexpr int64_t Usd(int64_t dollars, int64_t cents = 0) { return dollars * 10000 + cents * 100; }

class W2ReportPdf : public W2ReportTest {
protected:
    // The two W-2s are chosen so that the expected figures can only come from adding them up. The
    // SSNs sum to 924691357, the hash; code D has 100 in box 12 slot 1 here and 50 in slot 3 of
    // the next W-2, giving 150.00; state and local wages of 1,000 and 2,000 give 3,000.00, as both
    // share CA and the same locality.
    void AppendEmployees() {
        Append({.texts = {{"TIN", "412345678"}, {"TINType", "SSN"}, {"FirstName", "JANE"}, {"LastName", "DOE"},
                          {"B12Code1", "D"}, {"State1", "CA"}, {"Local1Type", "D"}, {"Local1", "SACRA"}},
                .amounts = {{"Wages", Usd(50000)}, {"B12Amt1", Usd(100)}, {"State1Wages", Usd(1000)},
                            {"Local1Wages", Usd(1000)}}});
        Append({.texts = {{"TIN", "512345679"}, {"TINType", "SSN"}, {"FirstName", "JOHN"}, {"LastName", "ROE"},
                          {"B12Code3", "D"}, {"State1", "CA"}, {"Local1Type", "D"}, {"Local1", "SACRA"}},
                .amounts = {{"Wages", Usd(1000)}, {"B12Amt3", Usd(50)}, {"State1Wages", Usd(2000)},
                            {"Local1Wages", Usd(2000)}}});
    }

    // Generates before asking for the pages, then writes them to `name` in the test's folder and
    // returns the full path for reading back.
    std::string Render(const std::unique_ptr<report::ReportPrinter>& printer, const std::string& name) {
        printer->GenerateAll();
        const std::string file = folder_.File(name);
        report::RenderPagesToPdf(printer->Pages(), file, name);
        return file;
    }
};

TEST_F(W2ReportPdf, ControlReportFirstPageReadsBack) {
    AppendEmployees();
    TrptW2 reportForm(Sources(ReportCursor()));
    const std::string pdf = Render(reportForm.MakePrinter(), "w2_control.pdf");
    const std::vector<test_pdf::Word> words = test_pdf::FirstPageWords(pdf);
    // Stops here when nothing was read, rather than reporting each expected word as missing.
    ASSERT_FALSE(words.empty()) << "pdftotext found no words in " << pdf;
    for (const char* text : {"W-2", "Control", "Report", "(2024)", "Wages", "Federal", "Code", "Amount", "Hash",
                             "924691357", "D)"})
        EXPECT_NE(test_pdf::FindWord(words, text), nullptr) << text;
    const test_pdf::Word* label = test_pdf::FindWord(words, "D)");
    const test_pdf::Word* total = test_pdf::FindWord(words, "150.00");
    // These must be ASSERTs: FindWord gives null for a missing word, and the position checks below
    // dereference both pointers.
    ASSERT_NE(label, nullptr);
    ASSERT_NE(total, nullptr);
    EXPECT_LT(std::abs(label->YMin - total->YMin), 2.0) << "the total stands on its label's line";
    // The amount's left edge must lie past the label's right edge, so text that overlaps the label
    // fails too.
    EXPECT_GT(total->XMin, label->XMax);
}

TEST_F(W2ReportPdf, WageReportFootersReadBack) {
    AppendEmployees();
    // The appends moved this cursor, so it is set to the first W-2 before the walk.
    Returns().First();
    const std::vector<WageReportRow> rows = CollectWageRows(Returns());
    // The work table is defined, created, opened, filled and closed in that order before the form
    // is pointed at it, and it has to outlive the rendering.
    clients::ReportMemoryTable tables(*dm_, clients::ReportMemoryTableName(18, 'W'));
    DefineWageReportTable(tables.Memory());
    tables.Create(dialogs_, "Error creating memory table ");
    tables.Memory().Open();
    FillWageReportTable(tables.Memory(), rows);
    tables.Memory().Close();
    TrptW2StateWage reportForm(dm_->Client(), program_, tables.PointWorkTable(kWageIndex));
    const std::string pdf = Render(reportForm.MakePrinter(), "w2_wages.pdf");
    const std::vector<test_pdf::Word> words = test_pdf::FirstPageWords(pdf);
    // "D:SACRA" joins the locality's type and name, and "XXX-XX-5678" is the first employee's SSN
    // with all but the last four digits masked.
    for (const char* text : {"State", "Local", "Wage", "Report", "EMPLOYEES", "D:SACRA", "TOTALS", "GRAND",
                             "3,000.00", "XXX-XX-5678"})
        EXPECT_NE(test_pdf::FindWord(words, text), nullptr) << text;
}

} // namespace
} // namespace forms::w2::testing::w2_report_pdf_test
