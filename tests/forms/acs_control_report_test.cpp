// The control reports of the 1099-A, 1099-C and 1099-S windows, printed at
// once from the File item with every prompt answered: each form's rows
// (dates, amounts with or without their dollar sign, the liability texts,
// the descriptions, the foreign markers), a void return struck through and
// left out of the totals and the hash, a return imported without its date
// printing an empty date, the totals with the form's own caption, and the
// 1099-S report's subtitle and filer's TIN once after the last return; the
// 1099-S report written to a PDF and read back with pdftotext -bbox, its
// superscript one intact.
#include "tests/forms/control_report_fixture.h"

#include "shell/printer_choice.h"
#include "tests/support/pdf_inspection.h"

#include <QAction>

#include <filesystem>
#include <string>
#include <vector>

namespace formkit::testing::control_report_tests {
namespace {

constexpr int kControlForm1099A = 7;
constexpr int kControlForm1099C = 9;
constexpr int kControlForm1099S = 14;

// A domestic return of `name` with `tin` and `values` over these.
ReturnValues DatedReturn(std::string_view name, std::string_view tin, ReturnValues values) {
    ReturnValues base{{"TINType", "SSN"},     {"TIN", std::string(tin)}, {"Name1", std::string(name)},
                      {"Street", "1 MAIN ST"}, {"City", "DAYTON"},       {"State", "OH"},
                      {"Zip", "45402"}};
    for (const auto& [column, value] : values) base[column] = value;
    return base;
}

class AcsControlReportTest : public ControlReportTest {
protected:
    // The report of `formType` over `returns`, printed at once from the
    // File item; its printed lines.
    CapturedReport& PrintNow(int formType, const char* table, const std::vector<ReturnValues>& returns) {
        TTaxChild& form = OpenWindow(formType, table, returns, "2024", report_.Show());
        ExpectReportPrinter();
        AnswerReportDialog(TfmControlReportDlg::kPrintNow, false);
        form.FileMenuOpened();
        QAction* item = form.Menus().FileAction(FileItem::ControlReport);
        EXPECT_TRUE(item->isEnabled());
        item->trigger();
        QCoreApplication::processEvents();
        dialogs_.Verify();
        EXPECT_EQ(report_.runs, 1);
        return report_;
    }

    CapturedReport report_;
};

// Each form's report, one row of the table a form: the returns and the
// lines its report must print.
struct ReportCase {
    const char* name;
    int form;
    const char* table;
    std::vector<ReturnValues> returns;
    std::vector<std::string> lines;
    std::vector<std::string> struck;
    std::vector<std::string> absent; // texts printed nowhere
    const char* totalCaption;
    double valueLeft; // the count and the hash, in inches
};

// The left edge of the text printed on the line of `caption` right after
// it (its value), from the left edge of the caption, in inches; -1 when
// either is missing.
double ValueOffset(const std::vector<report::GeneratedPage>& pages, std::string_view caption) {
    const std::vector<report::TextPrimitive> captions = TextsOf(pages, caption);
    if (captions.size() != 1) return -1;
    const report::TextPrimitive& label = captions.front();
    double value = -1;
    for (const report::GeneratedPage& page : pages)
        for (const report::PagePrimitive& item : page.Items)
            if (const auto* text = std::get_if<report::TextPrimitive>(&item))
                if (text->Top == label.Top && text->Left > label.Left && (value < 0 || text->Left < value))
                    value = text->Left;
    return value < 0 ? -1 : (value - label.Left) / 72.0;
}
const std::vector<ReportCase>& ReportCases() {
    static const std::vector<ReportCase> cases = {
        {"1099-A",
         kControlForm1099A,
         "T004ACME",
         {DatedReturn("  JANE ROE  ", "412345678",
                      {{"Acquired", "08/09/2024"}, {"Balance", "1234.50"}, {"FairMarket", "1000.00"},
                       {"Responsible", "True"}, {"Description1", "LOT 4"}, {"Description2", "MAPLE AVE"},
                       {"Account", "L-1"}}),
          DatedReturn("VOID LLC", "123456789", {{"Void", "True"}, {"Balance", "999.00"}}),
          DatedReturn("NO DATE INC", "512345679", {{"Balance", "10.00"}})},
         {"TIN 98-7654321", "JANE ROE | 412-34-5678 | 08/09/24 | $1,234.50 | $1,000.00 | YES",
          "NO DATE INC | 512-34-5679 | $10.00 | NO", "ACCT: L-1", "DAYTON OH 45402 | LOT 4", "MAPLE AVE",
          "Total borrowers recorded: | 3 | $1,244.50 | $1,000.00", "Hash of Taxpayer ID: | 924691357"},
         {"$999.00"},
         {},
         "Total borrowers recorded:",
         2.12},
        {"1099-C",
         kControlForm1099C,
         "T005ACME",
         {DatedReturn("DEBTOR ONE", "412345678",
                      {{"Canceled", "03/15/2024"}, {"Amount", "2500.00"}, {"FairMarket", "7.00"}, {"ECode", "F"},
                       {"Liable", "True"}, {"Foreign", "True"}, {"Street3", "TORONTO ON"},
                       {"Description1", "CREDIT CARD"}, {"Description3", "ACCT 9"}}),
          DatedReturn("VOID LLC", "123456789", {{"Void", "True"}, {"Amount", "999.00"}, {"Interest", "5.00"}})},
         {"TIN 98-7654321", "DEBTOR ONE | 412-34-5678 | 03/15/2024 | 2,500.00 | 7.00 | F",
          "1 MAIN ST | CREDIT CARD", "TORONTO ON", "(Foreign) | ACCT 9", "The debtor was personally liable for repayment of the debt",
          "Total debtors recorded: | 2 | $2,500.00 | $7.00", "Hash of Taxpayer ID: | 412345678"},
         {"999.00", "5.00"},
         {"$5.00", "$0.00"},
         "Total debtors recorded:",
         2.06},
        {"1099-S",
         kControlForm1099S,
         "T00SACME",
         {DatedReturn("SELLER ONE", "412345678",
                      {{"Closing", "06/30/2024"}, {"Gross", "350000.00"}, {"Tax", "1200.00"}, {"Receive", "True"},
                       {"ForeignTransferor", "True"}, {"Description1", "12 OAK LANE"}, {"Description4", "PARCEL 55"}}),
          DatedReturn("NO ACCOUNT", "512345679", {{"Gross", "1.00"}})},
         {"\xB9 SELLER ONE | 412-34-5678 | 06/30/24 | 350,000.00 | 1,200.00 | [ X ]",
          "NO ACCOUNT | 512-34-5679 | 1.00", "\xB9 Transferor is a foreign person", "Account # | PARCEL 55", "Account #",
          "Total transferors recorded: | 2 | $350,001.00", "Hash of Taxpayer ID: | 924691357 | $1,200.00",
          "Sorted by Natural Order", "Filer's TIN 98-7654321"},
         {},
         {"TIN 98-7654321", "Taxpayer ID 98-7654321"},
         "Total transferors recorded:",
         2.16},
    };
    return cases;
}

// One window per test: the program's year database opens once.
class AcsControlReportRowsTest : public AcsControlReportTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(AcsControlReportRowsTest, TheFormPrintsItsRowsAndTotals) {
    {
        const ReportCase& c = ReportCases().at(GetParam());
        SCOPED_TRACE(c.name);
        const CapturedReport& report = PrintNow(c.form, c.table, c.returns);
        const std::string all = ::testing::PrintToString(report.lines);
        EXPECT_TRUE(!report.lines.empty() &&
                    report.lines[0].starts_with("Page 1 | " + std::string(c.name) + " Control Report (2024) | "))
            << all;
        for (const std::string& line : c.lines) EXPECT_TRUE(HasLine(report.lines, line)) << line << all;
        for (const std::string& amount : c.struck) {
            const std::vector<report::TextPrimitive> texts = TextsOf(report.pages, amount);
            ASSERT_EQ(texts.size(), 1U) << amount << all;
            EXPECT_TRUE(texts[0].Font.StrikeOut) << amount;
        }
        for (const std::string& text : c.absent) EXPECT_TRUE(TextsOf(report.pages, text).empty()) << text << all;
        // The count and the hash in the form's own column, the captions at
        // 0.60 in.
        for (const std::string_view caption : {std::string_view(c.totalCaption), std::string_view("Hash of Taxpayer ID:")})
            EXPECT_NEAR(ValueOffset(report.pages, caption), c.valueLeft - 0.60, 1e-6) << caption;
    }
}

INSTANTIATE_TEST_SUITE_P(DatedForms, AcsControlReportRowsTest, ::testing::Values(0U, 1U, 2U));

TEST_F(AcsControlReportTest, TheSaleReportOnPaperKeepsItsSuperscriptOne) {
    OpenWindow(kControlForm1099S, "T00SACME",
               {DatedReturn("SELLER ONE", "412345678", {{"ForeignTransferor", "True"}, {"Gross", "100.00"}}),
                DatedReturn("SELLER TWO", "512345679", {{"Gross", "5.00"}})},
               "2024");
    ExpectReportPrinter();
    AnswerReportDialog(TfmControlReportDlg::kPrintNow, false);
    QTest::mouseClick(&Button("sbPrint"), Qt::LeftButton);
    QCoreApplication::processEvents();
    dialogs_.Verify();
    const std::string pdf =
        shell::PrintJobFile(program_, shell::IsPdfPrinterSelected(*printer_), "1099-S Control Report");
    ASSERT_TRUE(std::filesystem::exists(pdf)) << pdf;
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(pdf);
    ASSERT_EQ(pages.size(), 1U);
    std::string text;
    for (const test_pdf::Word& word : pages[0].Words) text += word.Text + " ";
    // The mark and the note in UTF-8 as pdftotext gives them, no
    // replacement character anywhere.
    EXPECT_NE(text.find("\xC2\xB9 SELLER ONE"), std::string::npos) << text;
    EXPECT_NE(text.find("\xC2\xB9 Transferor is a foreign person"), std::string::npos) << text;
    EXPECT_EQ(text.find("\xEF\xBF\xBD"), std::string::npos) << text;
    // The filer's TIN once, after the last return, at 0.60 in.
    // pdftotext's words are XML text: the apostrophe comes as "&apos;".
    const test_pdf::Word* filer = pages[0].Find("Filer&apos;s");
    const test_pdf::Word* last = pages[0].Find("TWO");
    ASSERT_TRUE(filer && last) << text;
    EXPECT_GT(filer->YMin, last->YMax);
    EXPECT_NEAR(filer->XMin, 36 + 0.60 * 72, 2);
    EXPECT_EQ(text.find("98-7654321"), text.rfind("98-7654321")) << text;
}

} // namespace
} // namespace formkit::testing::control_report_tests
