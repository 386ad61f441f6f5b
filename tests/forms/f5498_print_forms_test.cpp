// Print Forms of the 5498, 5498-ESA and 5498-SA windows on computer-drawn
// forms, into the PDF printer, read back with pdftotext -bbox: two 5498
// forms a letter sheet at 0.3 and 5.8 in with every box's value in its
// form, a zero RMD date printing nothing; the 5498 pressure seal on legal
// paper (instructions, Copy B at 5.28125 in, the mailer at 11.03125 in)
// and the next copy on letter again; three 5498-ESA Copy A forms a sheet
// with the do-not-cut strip after the first and the second only; and the
// 1096 of each form with its total. A picture of each first page is kept.
#include "tests/forms/print_forms_fixture.h"
#include "tests/formkit/printed_file_notice_expectation.h"

#include "formkit/printing/gdi_print_dialog.h"
#include "platform/widgets/qt_text.h"
#include "tests/support/pdf_inspection.h"

#include <QCheckBox>
#include <QPushButton>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace formkit::testing {
namespace f5498_print_forms_test {
namespace {

constexpr int kF5498 = 24;
constexpr int kF5498Esa = 25;
constexpr int kF5498Sa = 26;

constexpr double kSlotTops2[] = {0.3, 5.8};
constexpr double kSlotTops3[] = {0.35, 0.35 + 11.0 / 3, 0.35 + 22.0 / 3};
constexpr double kLetterHeight = 11 * kPrintFormsPointsPerInch;
constexpr double kLegalHeight = 14 * kPrintFormsPointsPerInch;

// A picture of the first page of `pdf` beside the tests' other pictures,
// for a person to look at.
void KeepFirstPage(const std::string& pdf, const std::string& name) {
    const std::string picture = std::string(QY_SHELL_TEST_OUTPUT_DIR) + "/" + name;
    std::filesystem::create_directories(QY_SHELL_TEST_OUTPUT_DIR);
    test_pdf::CommandOutput("pdftoppm -r 50 -png -singlefile -f 1 -l 1 " + test_pdf::Quoted(pdf) + " " +
                            test_pdf::Quoted(picture) + " 2>&1");
    EXPECT_TRUE(std::filesystem::exists(picture + ".png")) << picture;
}

class F5498PrintFormsTest : public PrintFormsTest {
protected:
    void PrintCopies(TTaxChild& form, std::initializer_list<GdiBox> boxes, const std::vector<std::string>& labels,
                     std::string* caption = nullptr) {
        ExpectPrinterSetup();
        std::vector<std::string> files;
        for (const std::string& label : labels) files.push_back(CopyPdf(form, label));
        ExpectPrintedFileNotice(dialogs_, files);
        PrintForms(form, [&](TGDIDlg& dialog) {
            if (caption != nullptr) *caption = platform::ui::FromQString(dialog.Box(*boxes.begin()).text());
            for (const GdiBox box : boxes) dialog.Box(box).click();
            dialog.PrintButton().click();
        });
    }
    void Check1096(int formType, const std::vector<PrintedReturn>& returns, const char* total, const char* picture);
};

// The tops of every word `text` on `page`, in inches, top to bottom.
std::vector<double> TopsOf(const test_pdf::Page& page, std::string_view text) {
    std::vector<double> tops;
    for (const test_pdf::Word& word : page.Words)
        if (word.Text == text) tops.push_back(word.YMin / kPrintFormsPointsPerInch);
    std::sort(tops.begin(), tops.end());
    return tops;
}

TEST_F(F5498PrintFormsTest, The5498CopyBPrintsTwoFormsASheetWithEveryBoxInItsForm) {
    TTaxChild& form = OpenFormWithReturns(
        kF5498, {{"FIRST",
                  {{"IRA", "6000"}, {"Rollover", "111.11"}, {"FairMarket", "45000.5"}, {"Box12b", "1200"},
                   {"Box12a", "04/01/2025"}, {"Box13a", "500"}, {"Box13b", "2024"}, {"Box13c", "PO"},
                   {"Box15a", "700"}, {"Box15b", "BK"}, {"RMDInd", "True"}, {"IRAInd", "True"}}},
                 {"SECOND", {{"RothIRA", "7000"}}},
                 {"THIRD", {}}});
    std::string caption;
    PrintCopies(form, {GdiBox::B}, {"B"}, &caption);
    EXPECT_EQ(caption, "Copy &B for Participant");
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(CopyPdf(form, "B"));
    ASSERT_EQ(pages.size(), 2U);
    const double first = PrintedTopOf(pages[0], "FIRST") - kSlotTops2[0];
    EXPECT_GT(first, 1.8);
    EXPECT_LT(first, 2.1);
    EXPECT_NEAR(PrintedTopOf(pages[0], "SECOND") - kSlotTops2[1], first, 0.02);
    EXPECT_NEAR(PrintedTopOf(pages[1], "THIRD") - kSlotTops2[0], first, 0.02);
    for (const std::string text : {"6000.00", "111.11", "45000.50", "1200.00", "04/01/2025", "500.00", "2024", "PO",
                                   "700.00", "BK"}) {
        const double at = PrintedTopOf(pages[0], text);
        EXPECT_GT(at, kSlotTops2[0]) << text;
        EXPECT_LT(at, kSlotTops2[1]) << text;
    }
    EXPECT_GT(PrintedTopOf(pages[0], "7000.00"), kSlotTops2[1]);
    // The second and third returns have no RMD date: nothing but the
    // first's date prints.
    std::size_t dates = 0;
    for (const test_pdf::Page& page : pages)
        for (const test_pdf::Word& word : page.Words)
            dates += word.Text.size() == 10 && word.Text[2] == '/' && word.Text[5] == '/' ? 1 : 0;
    EXPECT_EQ(dates, 1U);
    for (const test_pdf::Page& page : pages) {
        EXPECT_NEAR(page.Height, kLetterHeight, 0.5);
        EXPECT_EQ(PrintedTokensLeft(page), std::vector<std::string>{});
    }
    KeepFirstPage(CopyPdf(form, "B"), "f5498_copy_b");
}

// Copy A of the 5498 is the preprinted form: its values only, two
// participants a sheet 5.5 in apart, a zero RMD date printing nothing.
TEST_F(F5498PrintFormsTest, The5498CopyAPrintsTheValuesOnlyTwoASheet) {
    TTaxChild& form = OpenFormWithReturns(
        kF5498, {{"FIRST", {{"IRA", "6000"}, {"Box12a", "04/01/2025"}, {"RMDInd", "True"}}},
                 {"SECOND", {{"IRA", "7000"}}}});
    std::string caption;
    PrintCopies(form, {GdiBox::A}, {"A"}, &caption);
    EXPECT_EQ(caption, "Preprinted 5498");
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(CopyPdf(form, "A"));
    ASSERT_EQ(pages.size(), 1U);
    EXPECT_NEAR(PrintedTopOf(pages[0], "SECOND") - PrintedTopOf(pages[0], "FIRST"), 5.5, 0.02);
    EXPECT_NEAR(PrintedTopOf(pages[0], "7000.00") - PrintedTopOf(pages[0], "6000.00"), 5.5, 0.02);
    EXPECT_NE(test_pdf::FindWord(pages[0].Words, "04/01/2025"), nullptr);
    // Box 11's mark, and no form image: no caption of the paper form.
    EXPECT_NE(test_pdf::FindWord(pages[0].Words, "X"), nullptr);
    EXPECT_EQ(test_pdf::FindWord(pages[0].Words, "OMB"), nullptr);
    std::size_t dates = 0;
    for (const test_pdf::Word& word : pages[0].Words)
        dates += word.Text.size() == 10 && word.Text[2] == '/' && word.Text[5] == '/' ? 1 : 0;
    EXPECT_EQ(dates, 1U);
    KeepFirstPage(CopyPdf(form, "A"), "f5498_copy_a_preprinted");
}

TEST_F(F5498PrintFormsTest, The5498PressureSealPrintsOnLegalPaperAndTheNextCopyOnLetterAgain) {
    TTaxChild& form = OpenFormWithReturns(kF5498, {{"FIRST", {{"IRA", "10"}}}});
    ExpectPrinterSetup();
    ExpectPrintedFileNotice(dialogs_, {CopyPdf(form, "Pressure Seal")});
    ExpectPrintedFileNotice(dialogs_, {CopyPdf(form, "C")});
    PrintForms(form, [&](TGDIDlg& dialog) {
        dialog.Box(GdiBox::PressureSeal).click();
        dialog.PrintButton().click();
        EXPECT_EQ(dialog.OverlayList(), (std::vector<std::string>{"5498I", "5498B", "LEGPSEAL"}));
        dialog.Box(GdiBox::C).click();
        dialog.PrintButton().click();
    });
    const std::vector<test_pdf::Page> seal = test_pdf::Pages(CopyPdf(form, "Pressure Seal"));
    ASSERT_EQ(seal.size(), 1U);
    EXPECT_NEAR(seal[0].Height, kLegalHeight, 0.5);
    EXPECT_NEAR(seal[0].Width, 8.5 * kPrintFormsPointsPerInch, 0.5);
    const double instructions = PrintedTopOf(seal[0], "Instructions");
    EXPECT_GT(instructions, 0.6);
    EXPECT_LT(instructions, 0.9);
    const double copy = PrintedTopOf(seal[0], "Copy");
    EXPECT_GT(copy, 5.28125);
    EXPECT_LT(copy, 5.28125 + 1.5);
    double lowest = 0;
    for (const test_pdf::Word& word : seal[0].Words)
        if (word.Text == "FIRST") lowest = std::max(lowest, word.YMin / kPrintFormsPointsPerInch);
    EXPECT_GT(lowest, 11.03125);
    EXPECT_EQ(PrintedTokensLeft(seal[0]), std::vector<std::string>{});
    KeepFirstPage(CopyPdf(form, "Pressure Seal"), "f5498_pressure_seal");
    const std::vector<test_pdf::Page> copyC = test_pdf::Pages(CopyPdf(form, "C"));
    ASSERT_EQ(copyC.size(), 1U);
    EXPECT_NEAR(copyC[0].Height, kLetterHeight, 0.5);
    EXPECT_NE(test_pdf::FindWord(copyC[0].Words, "10.00"), nullptr);
}

TEST_F(F5498PrintFormsTest, The5498EsaCopyAOfThreeReturnsHasTheStripBetweenItsFormsOnly) {
    TTaxChild& form = OpenFormWithReturns(
        kF5498Esa, {{"FIRST", {{"Box1", "2000"}}}, {"SECOND", {{"Box2", "150.25"}}}, {"THIRD", {}}});
    PrintCopies(form, {GdiBox::A}, {"A"});
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(CopyPdf(form, "A"));
    ASSERT_EQ(pages.size(), 1U);
    const double first = PrintedTopOf(pages[0], "FIRST") - kSlotTops3[0];
    EXPECT_NEAR(PrintedTopOf(pages[0], "SECOND") - kSlotTops3[1], first, 0.02);
    EXPECT_NEAR(PrintedTopOf(pages[0], "THIRD") - kSlotTops3[2], first, 0.02);
    // The strip's words on the boundaries below the first and second forms
    // (the footer of Copy A says the same inside each form).
    std::vector<double> strips;
    for (const double top : TopsOf(pages[0], "Separate"))
        for (const double boundary : {11.0 / 3, 22.0 / 3, 11.0})
            if (std::abs(top - boundary) < 0.1) strips.push_back(boundary);
    EXPECT_EQ(strips, (std::vector<double>{11.0 / 3, 22.0 / 3}));
    EXPECT_NE(test_pdf::FindWord(pages[0].Words, "2000.00"), nullptr);
    EXPECT_NE(test_pdf::FindWord(pages[0].Words, "150.25"), nullptr);
    EXPECT_EQ(PrintedTokensLeft(pages[0]), std::vector<std::string>{});
    KeepFirstPage(CopyPdf(form, "A"), "f5498esa_copy_a");
}

// "&Truncate Taxpayer ID Numbers" on the 5498-SA's copies B and C: the
// participant's TIN shows its last four digits only, the trustee's whole.
TEST_F(F5498PrintFormsTest, The5498SaCopiesBAndCTruncateTheParticipantsTin) {
    TTaxChild& form = OpenFormWithReturns(
        kF5498Sa, {{"FIRST", {{"TINType", "SSN"}, {"TIN", "412345678"}, {"Box1", "100"}}}});
    ExpectPrinterSetup();
    ExpectPrintedFileNotice(dialogs_, {CopyPdf(form, "B"), CopyPdf(form, "C")});
    PrintForms(form, [&](TGDIDlg& dialog) {
        dialog.Box(GdiBox::B).click();
        dialog.Box(GdiBox::C).click();
        if (!dialog.SuppressTin().isChecked()) dialog.SuppressTin().click();
        dialog.PrintButton().click();
    });
    for (const char* copy : {"B", "C"}) {
        SCOPED_TRACE(copy);
        const std::vector<test_pdf::Page> pages = test_pdf::Pages(CopyPdf(form, copy));
        ASSERT_EQ(pages.size(), 1U);
        EXPECT_NE(test_pdf::FindWord(pages[0].Words, "XXX-XX-5678"), nullptr);
        EXPECT_EQ(test_pdf::FindWord(pages[0].Words, "412-34-5678"), nullptr);
    }
}

// The 1096 of a form, from its image: `total` among its words, no token
// left; a picture of it kept as `picture`.
void F5498PrintFormsTest::Check1096(int formType, const std::vector<PrintedReturn>& returns, const char* total,
                                    const char* picture) {
    TTaxChild& form = OpenFormWithReturns(formType, returns);
    const std::string pdf = shell::PrintJobFile(program_, shell::IsPdfPrinterSelected(*printer_),
                                                platform::ui::FromQString(form.windowTitle()) + " 1096");
    ExpectPrinterSetup();
    ExpectPrintedFileNotice(dialogs_, {pdf});
    PrintForms(form, [&](TGDIDlg& dialog) {
        dialog.Box(GdiBox::Summary).click();
        dialog.InfoCopy().click();
        dialog.PrintButton().click();
    });
    ASSERT_TRUE(std::filesystem::exists(pdf)) << pdf;
    const std::vector<test_pdf::Word> words = test_pdf::FirstPageWords(pdf);
    EXPECT_NE(test_pdf::FindWord(words, total), nullptr) << total;
    for (const test_pdf::Word& word : words) EXPECT_NE(word.Text.front(), '~') << word.Text;
    KeepFirstPage(pdf, picture);
}

// The 5498's 1096 leaves boxes 6 and 15a out of its total.
TEST_F(F5498PrintFormsTest, The5498s1096ReportsItsElevenBoxes) {
    Check1096(kF5498,
              {{"FIRST", {{"IRA", "6000"}, {"LifeInsurance", "500"}, {"Box15a", "700"}, {"Summary", "True"}}},
               {"SECOND", {{"SEP", "10"}, {"Summary", "True"}}}},
              "6010.00", "f5498_1096");
}
TEST_F(F5498PrintFormsTest, The5498Esas1096ReportsBothBoxes) {
    Check1096(kF5498Esa, {{"FIRST", {{"Box1", "2000"}, {"Box2", "150.25"}, {"Summary", "True"}}}}, "2150.25",
              "f5498esa_1096");
}
TEST_F(F5498PrintFormsTest, The5498Sas1096ReportsBox1) {
    Check1096(kF5498Sa, {{"FIRST", {{"Box1", "3850"}, {"Box2", "7700"}, {"Summary", "True"}}}}, "3850.00",
              "f5498sa_1096");
}

} // namespace
} // namespace f5498_print_forms_test
} // namespace formkit::testing
