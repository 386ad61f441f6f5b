// Print Forms of the 1098-E, 1098-F and 1098-T windows on computer-drawn
// forms, into the PDF printer, read back with pdftotext -bbox: copy B of
// four 1098-F returns three to a sheet at the slots (0.35, 4.0167 and
// 7.6833 in) with their values; the 1098-E copy B with its instructions one
// return a sheet, the instructions below the cut line; the 1098-T's
// pressure-seal sheet with the student instructions page on top carrying
// the filer's own instructions, then copy B and the mailer; copy C of the
// 1098-T with its check boxes. A picture of each first page is kept.
#include "tests/forms/print_forms_fixture.h"
#include "tests/formkit/printed_file_notice_expectation.h"

#include "formkit/printing/gdi_print_dialog.h"
#include "platform/widgets/qt_text.h"
#include "tests/support/pdf_inspection.h"

#include <QCheckBox>
#include <QPushButton>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace formkit::testing {
namespace f1098eft_print_forms_test {
namespace {

constexpr int k1098EPrint = 19;
constexpr int k1098FPrint = 20;
constexpr int k1098TPrint = 21;
constexpr double kSlotTops[] = {0.35, 4.0167, 7.6833};

// Keeps page 1 of `pdf` as a picture beside the window pictures.
void KeepFirstPage(const std::string& pdf, std::string_view name) {
    const std::string prefix = std::string(QY_SHELL_TEST_OUTPUT_DIR) + "/" + std::string(name);
    test_pdf::CommandOutput("pdftoppm -png -singlefile -r 60 -f 1 -l 1 " + test_pdf::Quoted(pdf) + " " +
                            test_pdf::Quoted(prefix) + " 2>/dev/null");
}

class F1098EftPrintFormsTest : public PrintFormsTest {};

TEST_F(F1098EftPrintFormsTest, CopyBOfFour1098FReturnsPrintsThreeToASheetAtTheSlots) {
    TTaxChild& form = OpenFormWithReturns(
        k1098FPrint, {{"FIRST",
                       {{"Total", "500"}, {"OrderDate", "03/15/2024"}, {"Court", "SUPERIOR COURT"},
                        {"CaseNumber", "CV-17"}, {"Code", "AB"}}},
                      {"SECOND", {}},
                      {"THIRD", {}},
                      {"FOURTH", {{"Restitution", "1234.56"}}}});
    std::string caption;
    PrintCopy(form, "B", {GdiBox::B}, &caption);
    EXPECT_EQ(caption, "Copy &B for Payer");
    const std::string pdf = CopyPdf(form, "B");
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(pdf);
    ASSERT_EQ(pages.size(), 2U);
    const std::vector<std::pair<std::string, double>> named = {
        {"FIRST", kSlotTops[0]}, {"SECOND", kSlotTops[1]}, {"THIRD", kSlotTops[2]}};
    for (const auto& [name, top] : named) {
        const double at = PrintedTopOf(pages[0], name) - top;
        EXPECT_GT(at, 1.0) << name;
        EXPECT_LT(at, 2.0) << name;
    }
    EXPECT_NEAR(PrintedTopOf(pages[1], "FOURTH"), PrintedTopOf(pages[0], "FIRST"), 0.02);
    for (const char* word : {"500.00", "03/15/2024", "SUPERIOR", "CV-17", "AB"})
        EXPECT_NE(test_pdf::FindWord(pages[0].Words, word), nullptr) << word;
    // The client's tax year after "20" of the calendar year.
    EXPECT_TRUE(test_pdf::FindWord(pages[0].Words, "24") != nullptr ||
                test_pdf::FindWord(pages[0].Words, "2024") != nullptr);
    EXPECT_NE(test_pdf::FindWord(pages[1].Words, "1234.56"), nullptr);
    for (const test_pdf::Page& page : pages) EXPECT_EQ(PrintedTokensLeft(page), std::vector<std::string>{});
    KeepFirstPage(pdf, "f1098eft_1098f_copy_b");
}

TEST_F(F1098EftPrintFormsTest, The1098ECopyBWithInstructionsPutsTheInstructionsBelowTheCut) {
    TTaxChild& form = OpenFormWithReturns(k1098EPrint, {{"FIRST", {{"Box1", "1234.5"}, {"Box2", "True"}}},
                                                        {"SECOND", {{"Box1", "10"}}}});
    AddOfficePrinter();
    std::string caption;
    ExpectPrinterSetup("Office Laser");
    ExpectPrintedFileNotice(dialogs_, {CopyPdf(form, "B")});
    PrintForms(form, [&](TGDIDlg& dialog) {
        caption = platform::ui::FromQString(dialog.Box(GdiBox::B).text());
        dialog.Box(GdiBox::B).click();
        ASSERT_TRUE(dialog.Box(GdiBox::BInstructions).isEnabled());
        dialog.Box(GdiBox::BInstructions).click();
        dialog.PrintButton().click();
        EXPECT_EQ(dialog.OverlayList(), (std::vector<std::string>{"T98EB", "T98EI"}));
    });
    EXPECT_EQ(caption, "Copy &B for Borrower");
    const std::string pdf = CopyPdf(form, "B");
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(pdf);
    ASSERT_EQ(pages.size(), 2U);
    for (const test_pdf::Page& page : pages) {
        const double instructions = PrintedTopOf(page, "Instructions");
        EXPECT_GT(instructions, kSlotTops[1]);
        EXPECT_LT(instructions, kSlotTops[1] + 0.4);
        for (const test_pdf::Word& word : page.Words) EXPECT_LT(word.YMin / 72.0, 7.6) << word.Text;
        EXPECT_EQ(PrintedTokensLeft(page), std::vector<std::string>{});
    }
    EXPECT_NE(test_pdf::FindWord(pages[0].Words, "1234.50"), nullptr);
    EXPECT_NE(test_pdf::FindWord(pages[1].Words, "SECOND"), nullptr);
    KeepFirstPage(pdf, "f1098eft_1098e_copy_b_instructions");
}

TEST_F(F1098EftPrintFormsTest, The1098TPressureSealSheetCarriesTheFilersInstructionsOnTop) {
    TTaxChild& form = OpenPrintingForm(k1098TPrint);
    zod::TZODTable& client = dm_->Client();
    client.Edit();
    client.FieldByName("1098TInstructions").SetAsString("  Questions about this statement go to the Bursar.  ");
    client.Post();
    AddPrintedReturns(form, {{"FIRST", {{"Box1", "9000"}, {"Halftime", "True"}, {"TINIndicator", "True"}}}});
    PrintCopy(form, "Pressure Seal", {GdiBox::PressureSeal});
    const std::string pdf = CopyPdf(form, "Pressure Seal");
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(pdf);
    ASSERT_EQ(pages.size(), 1U);
    const test_pdf::Page& page = pages[0];
    // The instructions page from 0.3 in, the filer's line in it; copy B
    // from 3.8 in.
    const double instructions = PrintedTopOf(page, "Instructions");
    EXPECT_GT(instructions, 0.3);
    EXPECT_LT(instructions, 0.7);
    const double bursar = PrintedTopOf(page, "Bursar.");
    EXPECT_GT(bursar, 0.3 + 0.8);
    EXPECT_LT(bursar, 0.3 + 1.2);
    const double copy = PrintedTopOf(page, "Copy");
    EXPECT_GT(copy, 3.8);
    EXPECT_LT(copy, 3.8 + 1.0);
    EXPECT_NE(test_pdf::FindWord(page.Words, "9000.00"), nullptr);
    for (const std::string& left : PrintedTokensLeft(page)) EXPECT_EQ(left, "~ID");
    KeepFirstPage(pdf, "f1098eft_1098t_pressure_seal");
}

TEST_F(F1098EftPrintFormsTest, The1098TCopyCChecksItsBoxes) {
    TTaxChild& form = OpenFormWithReturns(
        k1098TPrint, {{"FIRST", {{"Box1", "9000"}, {"Box5", "2500"}, {"Graduate", "True"}, {"Account", "ST-9"}}}});
    std::string caption;
    PrintCopy(form, "C", {GdiBox::C}, &caption);
    EXPECT_EQ(caption, "Copy &C for Filer");
    const std::string pdf = CopyPdf(form, "C");
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(pdf);
    ASSERT_EQ(pages.size(), 1U);
    for (const char* word : {"9000.00", "2500.00", "ST-9", "FIRST"})
        EXPECT_NE(test_pdf::FindWord(pages[0].Words, word), nullptr) << word;
    EXPECT_EQ(PrintedTokensLeft(pages[0]), std::vector<std::string>{});
    KeepFirstPage(pdf, "f1098eft_1098t_copy_c");
}

// The preprinted copy A: the values only, three forms a sheet; the
// 1098-F's amounts, year, order date, court, case and code.
TEST_F(F1098EftPrintFormsTest, The1098FPreprintedCopyAPutsItsValuesOnly) {
    TTaxChild& form = OpenFormWithReturns(
        k1098FPrint, {{"FIRST",
                       {{"Total", "500"}, {"Violation", "200"}, {"OrderDate", "03/15/2024"},
                        {"Court", "SUPERIOR COURT"}, {"CaseNumber", "CV-17"}, {"CaseName", "STATE V DOE"},
                        {"Code", "AB"}}},
                      {"SECOND", {{"Total", "75"}, {"Code", "ABCDE"}}}});
    PrintCopy(form, "A", {GdiBox::A});
    const std::string pdf = CopyPdf(form, "A");
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(pdf);
    ASSERT_EQ(pages.size(), 1U);
    for (const char* word : {"FIRST", "500.00", "200.00", "03/15/2024", "SUPERIOR", "CV-17", "STATE", "AB"})
        EXPECT_NE(test_pdf::FindWord(pages[0].Words, word), nullptr) << word;
    // No form text: only values.
    EXPECT_EQ(test_pdf::FindWord(pages[0].Words, "Copy"), nullptr);
    // Box 1 at column 42 (4.2 in) on the form's line 4.8 (0.8 in).
    const test_pdf::Word* total = test_pdf::FindWord(pages[0].Words, "500.00");
    ASSERT_NE(total, nullptr);
    EXPECT_GT(total->XMin / 72.0, 4.1);
    EXPECT_LT(total->YMin / 72.0, 1.2);
    // Box 9's code centred in its 14 columns from column 40: "AB" at
    // column 46, "ABCDE" at 44, a fifth of an inch further left.
    const test_pdf::Word* two = test_pdf::FindWord(pages[0].Words, "AB");
    const test_pdf::Word* five = test_pdf::FindWord(pages[0].Words, "ABCDE");
    ASSERT_NE(two, nullptr);
    ASSERT_NE(five, nullptr);
    EXPECT_NEAR(two->XMin - five->XMin, 0.2 * 72, 1.0);
    KeepFirstPage(pdf, "f1098eft_1098f_copy_a");
}

// The 1096 of a form as an information copy: the count of the two returns
// and, but for the 1098-T, the amount reported.
class F1098Eft1096Test : public PrintFormsTest {
protected:
    void Check1096(int formType, const char* column, bool reported) {
        TTaxChild& form = OpenFormWithReturns(formType, {{"FIRST", {{column, "1100.75"}}}, {"SECOND", {}}});
        const std::string pdf = shell::PrintJobFile(program_, shell::IsPdfPrinterSelected(*printer_),
                                                    platform::ui::FromQString(form.windowTitle()) + " 1096");
        ExpectPrinterSetup();
        ExpectPrintedFileNotice(dialogs_, {pdf});
        PrintForms(form, [&](TGDIDlg& dialog) {
            dialog.Box(GdiBox::Summary).click();
            dialog.InfoCopy().click();
            dialog.PrintButton().click();
        });
        const std::vector<test_pdf::Word> words = test_pdf::FirstPageWords(pdf);
        EXPECT_NE(test_pdf::FindWord(words, "2"), nullptr);
        EXPECT_EQ(test_pdf::FindWord(words, "1100.75") != nullptr, reported);
        for (const test_pdf::Word& word : words) EXPECT_NE(word.Text.front(), '~') << word.Text;
        KeepFirstPage(pdf, "f1098eft_1096_" + std::to_string(formType));
    }
};

TEST_F(F1098Eft1096Test, The1098EReportsBox1) { Check1096(k1098EPrint, "Box1", true); }
TEST_F(F1098Eft1096Test, The1098FReportsBox1) { Check1096(k1098FPrint, "Total", true); }
TEST_F(F1098Eft1096Test, The1098TCountsItsStudentsAndReportsNoAmount) { Check1096(k1098TPrint, "Box1", false); }

} // namespace
} // namespace f1098eft_print_forms_test
} // namespace formkit::testing
