// The 3921 and 3922 pages as a person gets them in the PDF printer, read
// back with pdftotext -bbox: copy A on preprinted paper printed through
// Print Forms (values only, three returns a sheet 11/3 in apart, the
// corrected mark a tenth of an inch further right on the 3922, the share
// count whole or with three decimals, box 6's lines moved up), the
// preprinted 1096 (the count, the total reported and the type box's mark
// at each form's column), both control reports (title, rows, the employees'
// count and the share total on the totals line, the void return's shares
// printed but left out of the total) and the aggregate statements in one
// file (each employee's exercises by grant date with his share total, the
// TINs truncated). A picture of each first page is kept.
#include "tests/forms/control_report_fixture.h"
#include "tests/forms/print_forms_fixture.h"

#include "formkit/printing/gdi_print_dialog.h"
#include "forms/stockoption/aggregate_options_dialog.h"
#include "platform/datetime/date_time.h"
#include "platform/datetime/date_time_text.h"
#include "platform/widgets/qt_text.h"
#include "shell/printer_choice.h"
#include "tests/formkit/printed_file_notice_expectation.h"
#include "tests/support/pdf_inspection.h"
#include "tests/support/qt_modal_answer.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace formkit::testing {
namespace stockoption_pages_test {
namespace {

constexpr int kForm3921 = 22;
constexpr int kForm3922 = 23;
constexpr double kInch = 72.0;
// A line of the preprinted forms, in inches.
constexpr double kLine = 1.0 / 6.0;

// The first page of `pdf` kept as a PNG picture `name` beside the window
// pictures.
void KeepFirstPage(const std::string& pdf, const std::string& name) {
    const std::filesystem::path folder(QY_SHELL_TEST_OUTPUT_DIR);
    std::filesystem::create_directories(folder);
    const std::string stem = (folder / name).string();
    test_pdf::CommandOutput("pdftoppm -png -r 72 -f 1 -l 1 -singlefile " + test_pdf::Quoted(pdf) + " " +
                            test_pdf::Quoted(stem));
    EXPECT_TRUE(std::filesystem::exists(stem + ".png")) << stem;
}

const test_pdf::Word& WordOn(const test_pdf::Page& page, const std::string& text) {
    static const test_pdf::Word none{};
    const test_pdf::Word* word = page.Find(text);
    if (word == nullptr) {
        ADD_FAILURE() << "no word " << text;
        return none;
    }
    return *word;
}

// The words of `page` in reading order, one string.
std::string PageText(const test_pdf::Page& page) {
    std::string text;
    for (const test_pdf::Word& word : page.Words) text += word.Text + " ";
    return text;
}

// The words of `page` on the line of `word` (their middles within 3 pt),
// left to right as pdftotext gives them.
std::vector<std::string> LineOf(const test_pdf::Page& page, const test_pdf::Word& word) {
    std::vector<std::string> line;
    const double middle = (word.YMin + word.YMax) / 2;
    for (const test_pdf::Word& each : page.Words)
        if (std::abs((each.YMin + each.YMax) / 2 - middle) < 3) line.push_back(each.Text);
    return line;
}

bool Holds(const std::vector<std::string>& words, const std::string& text) {
    return std::find(words.begin(), words.end(), text) != words.end();
}

// ---- Copy A on preprinted paper and the preprinted 1096 ----------------------------

class StockPreprintedPagesTest : public PrintFormsTest {
public:
    using PrintFormsTest::PrintedReturn;

protected:
    TTaxChild& OpenForm(int formType, const std::vector<PrintedReturn>& returns) {
        TTaxChild& form = OpenPrintingForm(formType);
        zod::TZODTable& client = dm_->Client();
        client.Edit();
        client.FieldByName("TINType").SetAsString("EIN");
        client.FieldByName("TIN").SetAsString("271234567");
        client.Post();
        AddPrintedReturns(form, returns);
        return form;
    }

    // Print Forms with copy A ticked and "Fed Copy A" cleared: the values
    // alone, for paper bought preprinted; answers the pages and the copy's
    // caption.
    std::vector<test_pdf::Page> PrintPreprintedCopyA(TTaxChild& form, std::string& caption) {
        ExpectPrinterSetup();
        const std::string pdf = CopyPdf(form, "Preprinted");
        std::filesystem::remove(pdf);
        ExpectPrintedFileNotice(dialogs_, {pdf});
        PrintForms(form, [&](TGDIDlg& dialog) {
            caption = platform::ui::FromQString(dialog.Box(GdiBox::A).text());
            dialog.Box(GdiBox::A).click();
            dialog.FedCopyA().setChecked(false);
            dialog.PrintButton().click();
        });
        return test_pdf::Pages(pdf);
    }

    // The 1096 on preprinted paper (no information copy).
    std::vector<test_pdf::Page> PrintPreprinted1096(TTaxChild& form, const std::string& picture) {
        const std::string pdf = shell::PrintJobFile(program_, shell::IsPdfPrinterSelected(*printer_),
                                                    platform::ui::FromQString(form.windowTitle()) + " 1096");
        ExpectPrinterSetup();
        ExpectPrintedFileNotice(dialogs_, {pdf});
        PrintForms(form, [&](TGDIDlg& dialog) {
            dialog.Box(GdiBox::Summary).click();
            if (dialog.InfoCopy().isChecked()) dialog.InfoCopy().click();
            dialog.PrintButton().click();
        });
        KeepFirstPage(pdf, picture);
        return test_pdf::Pages(pdf);
    }
};

// Three 3921 exercises a sheet, the fourth on the next: each slot's values
// 11/3 in below the last, the corrected mark on the form's top line at
// column 32.5, 12.5 shares with three decimals and 100 without, box 6's
// second and fourth lines printed on its first two.
TEST_F(StockPreprintedPagesTest, The3921CopyAPutsTheValuesOfThreeExercisesASheet) {
    TTaxChild& form = OpenForm(
        kForm3921, {{"FIRST",
                     {{"SharePrice", "10.00"}, {"FMV", "25.00"}, {"SharesTransferred", "12.5"},
                      {"Other2", "ZETA CORP"}, {"Other4", "EINNO 123"}, {"OptionGranted", "03/15/2020"},
                      {"OptionExercised", "06/01/2024"}, {"CorrectedG", "True"}}},
                    {"SECOND", {{"SharesTransferred", "100"}, {"OptionGranted", "04/01/2021"}}},
                    {"THIRD", {{"OptionGranted", "05/01/2022"}}},
                    {"FOURTH", {{"OptionGranted", "06/01/2023"}}}});
    std::string caption;
    const std::vector<test_pdf::Page> pages = PrintPreprintedCopyA(form, caption);
    EXPECT_EQ(caption, "Preprinted 3921");
    ASSERT_EQ(pages.size(), 2U);
    const test_pdf::Page& sheet = pages[0];
    for (const test_pdf::Page& page : pages) {
        EXPECT_NEAR(page.Width / kInch, 8.5, 0.01);
        EXPECT_NEAR(page.Height / kInch, 11.0, 0.01);
        EXPECT_EQ(PrintedTokensLeft(page), std::vector<std::string>{});
    }
    // Values only: nothing of the paper form.
    EXPECT_EQ(sheet.Find("OMB"), nullptr) << PageText(sheet);
    EXPECT_EQ(sheet.Find("Copy"), nullptr) << PageText(sheet);
    // Box 1 on line 5.5 of each slot, the slots 11/3 in apart.
    const double first = WordOn(sheet, "03/15/2020").YMax / kInch;
    EXPECT_NEAR(WordOn(sheet, "04/01/2021").YMax / kInch - first, 11.0 / 3.0, 0.02);
    EXPECT_NEAR(WordOn(sheet, "05/01/2022").YMax / kInch - first, 2 * 11.0 / 3.0, 0.02);
    EXPECT_NEAR(WordOn(pages[1], "06/01/2023").YMax / kInch, first, 0.02);
    // Box 2 three lines under box 1 in the same column.
    EXPECT_NEAR(WordOn(sheet, "06/01/2024").YMax / kInch - first, 3 * kLine, 0.02);
    EXPECT_NEAR(WordOn(sheet, "06/01/2024").XMin, WordOn(sheet, "03/15/2020").XMin, 1.0);
    // The corrected mark on line 3, 10.5 columns left of box 1's date.
    const test_pdf::Word& mark = WordOn(sheet, "X");
    EXPECT_NEAR(first - mark.YMax / kInch, 2.5 * kLine, 0.02);
    EXPECT_NEAR((WordOn(sheet, "03/15/2020").XMin - mark.XMin) / kInch, 1.05, 0.02);
    EXPECT_EQ(std::count_if(sheet.Words.begin(), sheet.Words.end(),
                            [](const test_pdf::Word& word) { return word.Text == "X"; }),
              1);
    // The prices, the share counts, box 6's moved-up lines.
    for (const char* text : {"10.00", "25.00", "12.500", "100", "FIRST", "ZETA", "EINNO", "27-1234567"})
        EXPECT_NE(sheet.Find(text), nullptr) << text << ": " << PageText(sheet);
    EXPECT_EQ(sheet.Find("100.000"), nullptr);
    EXPECT_NEAR(WordOn(sheet, "EINNO").YMax - WordOn(sheet, "ZETA").YMax, kLine * kInch, 1.5);
    EXPECT_NEAR(WordOn(sheet, "ZETA").YMax / kInch - first, (16.8 - 5.5) * kLine, 0.02);
    KeepFirstPage(CopyPdf(form, "Preprinted"), "stockoption_3921_copy_a_preprinted");
}

// The 3922's corrected mark a tenth of an inch right of the 3921's, 250.5
// shares with three decimals, the transfer date, a zero box 8 left empty.
TEST_F(StockPreprintedPagesTest, The3922CopyAMarksItsCorrectionAColumnFurtherRight) {
    TTaxChild& form = OpenForm(
        kForm3922, {{"FIRST",
                     {{"FMVG", "10.00"}, {"FMVE", "12.00"}, {"SharePrice", "8.50"}, {"SharesTransferred", "250.5"},
                      {"SharePriceDetermined", "0"}, {"OptionGranted", "03/15/2020"},
                      {"TransferDate", "07/01/2024"}, {"CorrectedG", "True"}}}});
    std::string caption;
    const std::vector<test_pdf::Page> pages = PrintPreprintedCopyA(form, caption);
    EXPECT_EQ(caption, "Preprinted 3922");
    ASSERT_EQ(pages.size(), 1U);
    const test_pdf::Page& sheet = pages[0];
    EXPECT_EQ(PrintedTokensLeft(sheet), std::vector<std::string>{});
    for (const char* text : {"10.00", "12.00", "8.50", "250.500", "07/01/2024", "FIRST"})
        EXPECT_NE(sheet.Find(text), nullptr) << text << ": " << PageText(sheet);
    EXPECT_EQ(sheet.Find("0.00"), nullptr) << PageText(sheet);
    const test_pdf::Word& mark = WordOn(sheet, "X");
    EXPECT_NEAR((WordOn(sheet, "03/15/2020").XMin - mark.XMin) / kInch, 0.95, 0.02);
    KeepFirstPage(CopyPdf(form, "Preprinted"), "stockoption_3922_copy_a_preprinted");
}

// The preprinted 1096 of each form (one window per test): two returns
// counted and the total reported on line 20.5 (3921: both prices of each;
// 3922: its three prices of each), the type box's "X" on line 28.25 at
// column 59 (3921) or 63.5 (3922), 21 or 25.5 columns right of the count
// at column 38.
struct Preprinted1096Case {
    int form;
    std::vector<StockPreprintedPagesTest::PrintedReturn> returns;
    const char* total;
    double markColumn;
};

class StockPreprinted1096Test : public StockPreprintedPagesTest,
                                public ::testing::WithParamInterface<Preprinted1096Case> {};

TEST_P(StockPreprinted1096Test, ThePreprinted1096MarksTheFormsTypeBox) {
    const Preprinted1096Case& c = GetParam();
    TTaxChild& form = OpenForm(c.form, c.returns);
    const std::vector<test_pdf::Page> pages = PrintPreprinted1096(form, "stockoption_1096_" + std::to_string(c.form));
    ASSERT_EQ(pages.size(), 1U);
    const test_pdf::Page& page = pages[0];
    EXPECT_EQ(PrintedTokensLeft(page), std::vector<std::string>{});
    const test_pdf::Word& total = WordOn(page, c.total);
    const std::vector<std::string> line = LineOf(page, total);
    EXPECT_TRUE(Holds(line, "2")) << PageText(page);
    EXPECT_TRUE(Holds(line, "27-1234567")) << PageText(page);
    const test_pdf::Word* count = nullptr;
    for (const test_pdf::Word& word : page.Words)
        if (word.Text == "2" && std::abs(word.YMax - total.YMax) < 3) count = &word;
    ASSERT_NE(count, nullptr);
    const test_pdf::Word& mark = WordOn(page, "X");
    EXPECT_NEAR((mark.YMax - total.YMax) / kInch, (28.25 - 20.5) * kLine, 0.02) << PageText(page);
    EXPECT_NEAR((mark.XMin - count->XMin) / kInch, (c.markColumn - 38) / 10, 0.02);
}

INSTANTIATE_TEST_SUITE_P(
    BothForms, StockPreprinted1096Test,
    ::testing::Values(Preprinted1096Case{kForm3921,
                                         {{"FIRST", {{"SharePrice", "10.00"}, {"FMV", "25.00"}}},
                                          {"SECOND", {{"SharePrice", "10.00"}, {"FMV", "25.00"}}}},
                                         "70.00",
                                         59},
                      Preprinted1096Case{kForm3922,
                                         {{"FIRST", {{"FMVG", "10.00"}, {"FMVE", "12.00"}, {"SharePrice", "8.50"}}},
                                          {"SECOND", {{"FMVG", "10.00"}, {"FMVE", "12.00"}, {"SharePrice", "8.50"}}}},
                                         "61.00",
                                         63.5}));

} // namespace
} // namespace stockoption_pages_test

namespace control_report_tests {
namespace stockoption_pages_test {
namespace {

using forms::stockoption::TfmAggregateOptions;
using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;
using formkit::testing::stockoption_pages_test::Holds;
using formkit::testing::stockoption_pages_test::KeepFirstPage;
using formkit::testing::stockoption_pages_test::LineOf;
using formkit::testing::stockoption_pages_test::PageText;
using formkit::testing::stockoption_pages_test::WordOn;

constexpr int kForm3921 = 22;
constexpr int kForm3922 = 23;

ReturnValues Employee(const char* tin, const char* name, ReturnValues values) {
    ReturnValues base{{"TINType", "SSN"}, {"TIN", tin},       {"Name1", name}, {"Street", "1 MAIN ST"},
                      {"City", "ALBANY"}, {"State", "NY"},     {"Zip", "12207"}};
    for (const auto& [column, value] : values) base[column] = value;
    return base;
}

class StockReportPagesTest : public ControlReportTest {
protected:
    // The File menu's Control Report printed at once into the PDF printer;
    // the pages of its file.
    std::vector<test_pdf::Page> PrintReport(TTaxChild& form, const std::string& title) {
        const std::string pdf = shell::PrintJobFile(program_, shell::IsPdfPrinterSelected(*printer_), title);
        std::filesystem::remove(pdf);
        ExpectReportPrinter();
        AnswerReportDialog(TfmControlReportDlg::kPrintNow, false);
        form.FileMenuOpened();
        QAction* item = form.Menus().FileAction(FileItem::ControlReport);
        EXPECT_TRUE(item != nullptr && item->isEnabled());
        if (item != nullptr) item->trigger();
        QCoreApplication::processEvents();
        EXPECT_NO_THROW(dialogs_.Verify());
        EXPECT_TRUE(std::filesystem::exists(pdf)) << pdf;
        return test_pdf::Pages(pdf);
    }
};

// Each form's report on paper (one window per test): its title with the
// tax year, each return's row, and the totals line with the number of
// employees and the share total of the returns that are not void (the void
// one's shares printed on its row).
struct ReportPagesCase {
    int form;
    const char* table;
    std::vector<ReturnValues> returns;
    const char* title;
    std::vector<std::string> words;
    const char* shareTotal;
    const char* picture;
};

const std::vector<ReportPagesCase>& ReportPagesCases() {
    static const std::vector<ReportPagesCase> cases = {
        {kForm3921,
         "T00NACME",
         {Employee("412345678", "JANE DOE",
                   {{"OptionGranted", "03/15/2020"}, {"OptionExercised", "06/01/2024"}, {"SharePrice", "10.00"},
                    {"FMV", "25.00"}, {"SharesTransferred", "1234.5"}}),
          Employee("512345679", "JOHN ROE", {{"SharePrice", "11.00"}, {"FMV", "26.00"}, {"SharesTransferred", "100"}}),
          Employee("612345670", "VOID HOLDER",
                   {{"Void", "True"}, {"SharePrice", "77.00"}, {"FMV", "88.00"}, {"SharesTransferred", "999"}})},
         "3921 Control Report",
         {"JANE", "412-34-5678", "03/15/20", "06/01/24", "10.00", "25.00", "1,234.500", "JOHN", "100.000", "VOID",
          "77.00", "999.000"},
         "1,334.500",
         "stockoption_3921_control_report"},
        {kForm3922,
         "T00ZACME",
         {Employee("412345678", "JANE DOE",
                   {{"OptionGranted", "01/03/2023"}, {"TransferDate", "07/01/2024"}, {"FMVG", "9.00"},
                    {"FMVE", "12.00"}, {"SharePrice", "7.25"}, {"SharesTransferred", "250.5"}}),
          Employee("512345679", "JOHN ROE", {{"FMVG", "10.00"}, {"SharePrice", "8.50"}, {"SharesTransferred", "10"}})},
         "3922 Control Report",
         {"JANE", "01/03/23", "07/01/24", "9.00", "12.00", "7.25", "250.500", "JOHN", "8.50"},
         "260.500",
         "stockoption_3922_control_report"},
    };
    return cases;
}

class StockReportPagesRowsTest : public StockReportPagesTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(StockReportPagesRowsTest, TheControlReportPrintsItsRowsAndTheShareTotal) {
    const ReportPagesCase& c = ReportPagesCases().at(GetParam());
    TTaxChild& form = OpenWindow(c.form, c.table, c.returns, "2024");
    const std::vector<test_pdf::Page> pages = PrintReport(form, c.title);
    ASSERT_EQ(pages.size(), 1U);
    const test_pdf::Page& page = pages[0];
    const std::string text = PageText(page);
    EXPECT_NE(text.find(std::string(c.title) + " (2024)"), std::string::npos) << text;
    for (const std::string& word : c.words) EXPECT_NE(page.Find(word), nullptr) << word << ": " << text;
    // The totals line: its caption, the count and the share total, below
    // every row.
    const test_pdf::Word& total = WordOn(page, "recorded:");
    const std::vector<std::string> line = LineOf(page, total);
    EXPECT_TRUE(Holds(line, "employees")) << ::testing::PrintToString(line);
    EXPECT_TRUE(Holds(line, c.shareTotal)) << ::testing::PrintToString(line);
    EXPECT_GT(total.YMin, WordOn(page, "JOHN").YMax);
    KeepFirstPage(shell::PrintJobFile(program_, shell::IsPdfPrinterSelected(*printer_), c.title), c.picture);
}

INSTANTIATE_TEST_SUITE_P(BothForms, StockReportPagesRowsTest, ::testing::Values(0U, 1U));

// "Print Aggregate Forms 3921" into one file for all employees: Jane's
// statement with her three exercises by grant date and her share total,
// then John's; the TINs truncated to their last four digits; the program
// tells where the file is.
TEST_F(StockReportPagesTest, TheAggregateStatementsInOneFileListEachEmployeesExercises) {
    const auto exercise = [](const char* tin, const char* name, const char* granted, const char* shares) {
        return Employee(tin, name,
                        {{"OptionGranted", granted}, {"SharePrice", "10.00"}, {"FMV", "25.00"},
                         {"SharesTransferred", shares}});
    };
    TTaxChild& form = OpenWindow(kForm3921, "T00NACME",
                                 {exercise("412345678", "JANE DOE", "03/15/2021", "10"),
                                  exercise("512345679", "JOHN ROE", "01/02/2022", "7"),
                                  exercise("412345678", "JANE DOE", "01/10/2019", "12.5"),
                                  exercise("512345679", "JOHN ROE", "02/02/2020", "3"),
                                  exercise("412345678", "JANE DOE", "07/04/2020", "100")},
                                 "2024");
    program_.PrefPdfOutputFolder = jobs_.Path().string();
    const std::string chosen = jobs_.File("statements");
    std::filesystem::create_directories(chosen);
    const std::string caption = platform::ui::FromQString(form.windowTitle());
    ExpectReportPrinter();
    dialogs_.ExpectFolder("Select the Folder for PDF Files", jobs_.Path().string() + "/ACME_3921", chosen);
    dialogs_.ExpectMessageBox("Do you want to create a single file for all employees?", "Aggregate Forms " + caption,
                              DialogButtons::YesNoCancel, DialogIcon::Question, DialogResult::Yes);
    const std::string file =
        chosen + "/3921-" + platform::FormatDateTime("yyyymmdd-hhmmss", platform::Now(clock_)) + ".pdf";
    dialogs_.ExpectMessageBox("Results have been written to file\r\n\r\n" + file, caption, DialogButtons::Ok,
                              DialogIcon::Information, DialogResult::Ok);
    bool shown = false;
    qytest::AnswerNextModal([&](QWidget* modal) {
        auto* dialog = dynamic_cast<TfmAggregateOptions*>(modal);
        if (dialog == nullptr) modal->close();
        ASSERT_NE(dialog, nullptr);
        shown = true;
        if (!dialog->TruncateBox().isChecked()) QTest::mouseClick(&dialog->TruncateBox(), Qt::LeftButton);
        QTest::mouseClick(&dialog->PrintButton(), Qt::LeftButton);
        QCoreApplication::processEvents();
        if (dialog->isVisible()) dialog->CloseButton().click();
    });
    Trigger(form, "muMainFilePrintAggregateOptions");
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown);
    EXPECT_NO_THROW(dialogs_.Verify());
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(file);
    ASSERT_EQ(pages.size(), 2U);
    const test_pdf::Page& jane = pages[0];
    const test_pdf::Page& john = pages[1];
    EXPECT_NE(jane.Find("JANE"), nullptr) << PageText(jane);
    EXPECT_EQ(jane.Find("JOHN"), nullptr) << PageText(jane);
    EXPECT_NE(john.Find("JOHN"), nullptr) << PageText(john);
    // Jane's lines by grant date, one under the other.
    const double first = WordOn(jane, "01/10/2019").YMin;
    const double second = WordOn(jane, "07/04/2020").YMin;
    const double third = WordOn(jane, "03/15/2021").YMin;
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);
    EXPECT_NE(LineOf(jane, WordOn(jane, "01/10/2019")).size(), 1U);
    // 12.5 + 100 + 10 and 7 + 3 (whole: no decimals) under "TOTAL SHARES
    // TRANSFERRED".
    EXPECT_GT(WordOn(jane, "122.500").YMin, WordOn(jane, "TRANSFERRED").YMin);
    EXPECT_GT(WordOn(john, "10").YMin, WordOn(john, "TRANSFERRED").YMin);
    EXPECT_EQ(john.Find("10.000"), nullptr) << PageText(john);
    // Truncated TINs only.
    EXPECT_NE(jane.Find("XXX-XX-5678"), nullptr) << PageText(jane);
    EXPECT_NE(john.Find("XXX-XX-5679"), nullptr) << PageText(john);
    for (const test_pdf::Page& page : pages) {
        const std::string text = PageText(page);
        EXPECT_EQ(text.find("412-34-5678"), std::string::npos) << text;
        EXPECT_EQ(text.find("512-34-5679"), std::string::npos) << text;
    }
    KeepFirstPage(file, "stockoption_aggregate_statement");
}

} // namespace
} // namespace stockoption_pages_test
} // namespace control_report_tests
} // namespace formkit::testing
