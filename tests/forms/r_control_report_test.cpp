// The 1099-R window's control report, asked for as a person does (Ctrl+P
// typed in the window, the toolbar's button) with every prompt answered:
// each return's ten lines with every text on the line its layout gives
// it (markers, the closed-up address block, the TIN column, boxes 1 to 11
// with their percentages and year, the indicators, the state lines under
// their headings with the locality in proper case, the payer's state
// numbers); a void return struck through, its bad distribution code in
// bold and struck through, counted but neither totalled nor hashed; the
// nine totals; and the sort subtitle and the filer's TIN once, after the
// last return. On paper the report is a PDF read back with pdftotext
// -bbox, its truncated TINs and its totals where the layout puts them.
#include "tests/forms/control_report_fixture.h"

#include "shell/printer_choice.h"
#include "tests/support/pdf_inspection.h"

#include <QAction>

#include <filesystem>
#include <string>
#include <vector>

namespace formkit::testing::control_report_tests {
namespace {

constexpr int kControlForm1099R = 13;
constexpr const char* kRTable = "T009ACME";

ReturnValues Distribution(std::string_view name, std::string_view tin, ReturnValues values) {
    ReturnValues base{{"TINType", "SSN"},     {"TIN", std::string(tin)}, {"Name1", std::string(name)},
                      {"Street", "1 MAIN ST"}, {"City", "SACRAMENTO"},    {"State", "CA"},
                      {"Zip", "95814"}};
    for (const auto& [column, value] : values) base[column] = value;
    return base;
}

std::vector<ReturnValues> RReturns() {
    return {
        Distribution("JANE DOE", "412345678",
                     {{"NameControl", "DOE"},      {"Apartment", "4B"},       {"W9Date", "01/02/2024"},
                      {"CFSP", "06"},              {"CorrectedG", "True"},    {"FATCA", "True"},
                      {"Account", "A-100"},        {"Email", "jane@example.com"},
                      {"Gross", "5000.00"},        {"Taxable", "4000.00"},    {"Capital", "101.00"},
                      {"Federal", "502.00"},       {"Employee", "53.00"},     {"NetUnreal", "24.00"},
                      {"Other", "11.00"},          {"OtherPct", "5"},         {"YourPct", "99"},
                      {"TotalEmployee", "21.00"},  {"InRothRollover", "33.00"}, {"RothDate", "2015"},
                      {"DistCode", "7"},           {"IRASEP", "True"},        {"TotalDist", "True"},
                      {"TaxableNotDetermined", "True"}, {"DateOfPayment", "03/15/2024"},
                      {"State1", "CA"},            {"State1Tax", "104.00"},   {"State1Dist", "3999.00"},
                      {"Local1", "SACRAMENTO"},
                      {"Local1Tax", "9.00"},       {"Local1Dist", "3998.00"}, {"State2", "IL"},
                      {"State2Tax", "7.00"},       {"State2Dist", "888.00"},
                      {"Local2", "CHICAGO"},       {"Local2Tax", "6.00"},     {"Local2Dist", "777.00"}}),
        Distribution("VOIDED LLC", "123456789",
                     {{"TINType", "EIN"}, {"Void", "True"}, {"Gross", "999.00"}, {"DistCode", "Q9"}}),
        Distribution("BOB ROE", "512345679",
                     {{"Gross", "1234.50"}, {"DistCode", "G"}, {"CorrectedG", "True"}, {"CorrectedC", "True"},
                      {"State1", "NY"}, {"Local1", "new york"}}),
    };
}

class RControlReportTest : public ControlReportTest {
protected:
    // The report of the window over RReturns() on `index`, printed at once
    // after Ctrl+P; its pages.
    CapturedReport& PrintNow(std::string_view index) {
        TTaxChild& form = OpenWindow(kControlForm1099R, kRTable, RReturns(), "2024", report_.Show());
        form.ReturnTable().SetIndexName(std::string(index));
        form.ReturnTable().First();
        ExpectReportPrinter();
        AnswerReportDialog(TfmControlReportDlg::kPrintNow, false);
        PressCtrlP(form);
        dialogs_.Verify();
        EXPECT_EQ(report_.runs, 1);
        EXPECT_EQ(captions_, std::vector<std::string>{"Control Report"});
        return report_;
    }

    // The one text item `text` of the report.
    report::TextPrimitive One(std::string_view text) const {
        const std::vector<report::TextPrimitive> found = TextsOf(report_.pages, text);
        EXPECT_EQ(found.size(), 1U) << text << ::testing::PrintToString(report_.lines);
        return found.size() == 1U ? found[0] : report::TextPrimitive{};
    }

    CapturedReport report_;
};

TEST_F(RControlReportTest, CtrlPListsEachReturnOnItsTenLinesAndTheTotalsOnce) {
    const CapturedReport& report = PrintNow("IX_DEFAULT");
    ASSERT_EQ(report.pages.size(), 1U);
    EXPECT_TRUE(report.printNow);
    const std::string all = ::testing::PrintToString(report.lines);
    EXPECT_FALSE(TextsOf(report.pages, "1099-R  Control Report (2024)").empty()) << all;
    EXPECT_FALSE(TextsOf(report.pages, "ACME PAYROLL (ACME)").empty()) << all;

    // Jane's ten lines: every text of a line at the line's top, the lines
    // one under the other.
    const std::vector<std::vector<std::string>> jane = {
        {"JANE DOE", "412-34-5678", "Box 1", "5,000.00", "TOTAL DISTRIBUTION"},
        {"DOE", "1 MAIN ST # 4B", "W-9 01/02/24", "Box 2a", "4,000.00", "NOT DETERMINED"},
        {"CORR-G", "SACRAMENTO CA 95814", "CFSP: 06", "Box 3", "101.00"},
        {"Box 4", "502.00"},
        {"DIST CODE = 7", "Box 5", "53.00"},
        {"FATCA", "ACCT: A-100", "Box 6", "24.00", "IRA/SEP/SIMPLE"},
        {"EMAIL: jane@example.com", "Box 8", "(5%)", "11.00", "DATE OF PAYMENT"},
        {"ST", "State Tax", "State Dist.", "Locality", "Local Tax", "Local Dist.", "Box 9a,b", "(99%)", "21.00",
         "03/15/2024"},
        {"CA", "104.00", "3,999.00", "Sacramento", "9.00", "3,998.00", "Box 10", "33.00", "CA/123-4567-8"},
        {"IL", "7.00", "888.00", "Chicago", "6.00", "777.00", "Box 11 ( 2015 )"},
    };
    double above = -1;
    for (std::size_t line = 0; line < jane.size(); ++line) {
        SCOPED_TRACE("line " + std::to_string(line + 1));
        // The headings and box labels print once a return: Jane's are the
        // first of each.
        const auto first = [&](const std::string& text) {
            const std::vector<report::TextPrimitive> found = TextsOf(report.pages, text);
            EXPECT_FALSE(found.empty()) << text << all;
            return found.empty() ? report::TextPrimitive{} : found.front();
        };
        const double top = first(jane[line].front()).Top;
        EXPECT_GT(top, above);
        above = top;
        for (const std::string& text : jane[line]) EXPECT_NEAR(first(text).Top, top, 0.01) << text;
    }
    // The date of payment's caption is underlined, the state headings too;
    // the amounts of a return that is not void are not struck through.
    EXPECT_TRUE(One("DATE OF PAYMENT").Font.Underline);
    EXPECT_TRUE(TextsOf(report.pages, "State Tax").front().Font.Underline);
    EXPECT_FALSE(One("5,000.00").Font.StrikeOut);
    EXPECT_FALSE(One("DIST CODE = 7").Font.StrikeOut);

    // The void return: its amount and its bad code struck through, the
    // code in bold; the third return's markers and its locality.
    EXPECT_TRUE(One("[VOID]").Font.Bold);
    EXPECT_TRUE(One("999.00").Font.StrikeOut);
    const report::TextPrimitive bad = One("DIST CODE = Q9");
    EXPECT_TRUE(bad.Font.Bold);
    EXPECT_TRUE(bad.Font.StrikeOut);
    EXPECT_FALSE(One("DIST CODE = G").Font.Bold);
    EXPECT_EQ(TextsOf(report.pages, "CORR-C").size(), 1U);
    EXPECT_EQ(TextsOf(report.pages, "CORR-G").size(), 1U);
    EXPECT_EQ(One("New York").Top, One("NY").Top);
    // A state the payer has no number for shows none.
    for (const std::string& line : report.lines)
        for (const char* state : {"IL/", "NY/"}) EXPECT_EQ(line.find(state), std::string::npos) << line;

    // The totals of the two returns that are not void; all three counted.
    const double totals = One("Total recipients recorded:").Top;
    EXPECT_GT(totals, One("BOB ROE").Top);
    for (const char* total : {"$6,234.50", "$4,000.00", "$101.00", "$502.00", "$53.00", "$24.00", "$11.00", "$21.00",
                              "$33.00"})
        EXPECT_EQ(TextsOf(report.pages, total).size(), 1U) << total << all;
    EXPECT_EQ(One("$6,234.50").Top, totals);
    EXPECT_EQ(One("Box 9b").Top, One("$21.00").Top);
    EXPECT_EQ(One("3").Top, totals);
    EXPECT_EQ(One("924691357").Top, One("Hash of Taxpayer ID:").Top);
    // The sort subtitle and the filer's TIN once, after the totals' first
    // lines; the page header has neither.
    const report::TextPrimitive subtitle = One("Sorted by Natural Order");
    const report::TextPrimitive filer = One("Filer's TIN 98-7654321");
    EXPECT_GT(subtitle.Top, One("Hash of Taxpayer ID:").Top);
    EXPECT_GT(filer.Top, subtitle.Top);
    EXPECT_TRUE(TextsOf(report.pages, "Taxpayer ID 98-7654321").empty()) << all;
}

TEST_F(RControlReportTest, TheSubtitleFollowsTheWindowsOrder) {
    const CapturedReport& report = PrintNow("IX_NAME1");
    EXPECT_EQ(TextsOf(report.pages, "Sorted by Recipient Name").size(), 1U) << ::testing::PrintToString(report.lines);
    // In the window's order: Bob, Jane, the void return.
    EXPECT_LT(One("BOB ROE").Top, One("JANE DOE").Top);
    EXPECT_LT(One("JANE DOE").Top, One("VOIDED LLC").Top);
}

TEST_F(RControlReportTest, TheToolbarButtonPrintsTheReportWithTruncatedTins) {
    TTaxChild& form = OpenWindow(kControlForm1099R, kRTable, RReturns(), "2024");
    ExpectReportPrinter();
    AnswerReportDialog(TfmControlReportDlg::kPrintNow, true);
    QTest::mouseClick(&Button("sbPrint"), Qt::LeftButton);
    QCoreApplication::processEvents();
    dialogs_.Verify();
    EXPECT_TRUE(form.Fields().TruncateReportTINs);
    const std::string pdf =
        shell::PrintJobFile(program_, shell::IsPdfPrinterSelected(*printer_), "1099-R  Control Report");
    ASSERT_TRUE(std::filesystem::exists(pdf)) << pdf;
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(pdf);
    ASSERT_EQ(pages.size(), 1U);
    const test_pdf::Page& page = pages[0];
    std::string text;
    for (const test_pdf::Word& word : page.Words) text += word.Text + " ";
    EXPECT_NE(text.find("XXX-XX-5678"), std::string::npos) << text;
    EXPECT_NE(text.find("XX-XXX6789"), std::string::npos) << text;
    EXPECT_EQ(text.find("412-34-5678"), std::string::npos) << text;
    // The filer's TIN in full, once, after the last return, at 0.60 in.
    const test_pdf::Word* filer = page.Find("Filer&apos;s");
    const test_pdf::Word* last = page.Find("ROE");
    ASSERT_TRUE(filer && last) << text;
    EXPECT_GT(filer->YMin, last->YMax);
    EXPECT_NEAR(filer->XMin, 36 + 0.60 * 72, 2);
    EXPECT_EQ(text.find("98-7654321"), text.rfind("98-7654321")) << text;
    // Box 1's total right-aligned to the amounts' edge at 5.52 in.
    const test_pdf::Word* total = page.Find("$6,234.50");
    ASSERT_NE(total, nullptr) << text;
    EXPECT_NEAR(total->XMax, 36 + 5.52 * 72, 2);
}

} // namespace
} // namespace formkit::testing::control_report_tests
