// Print Forms of the 1099-A, 1099-C and 1099-S windows on computer-drawn
// forms, into the PDF printer, read back with pdftotext -bbox: copy B three
// to a sheet at the slots of these forms (0.35, 4.0167 and 7.6833 in), copy
// B with its instructions one return a sheet with the instructions below
// the cut line, the pressure-seal sheet of instructions, form and mailer,
// copy C, and the values of their boxes where the images put them.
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
namespace {

constexpr int kAcsPrintA = 7;
constexpr int kAcsPrintC = 9;
constexpr int kAcsPrintS = 14;

// The tops of the three slots of a sheet of one-id copies, in inches.
constexpr double kAcsSlotTops[] = {0.35, 4.0167, 7.6833};

using AcsPrintFormsTest = PrintFormsTest;

TEST_F(AcsPrintFormsTest, CopyBOfFourReturnsPrintsThreeFormsToASheetAtTheirSlots) {
    TTaxChild& form = OpenFormWithReturns(kAcsPrintS, {{"FIRST", {{"Gross", "350000"}, {"Closing", "01/02/2024"}}},
                                            {"SECOND", {}},
                                            {"THIRD", {}},
                                            {"FOURTH", {{"Tax", "1234.56"}}}});
    std::string caption;
    PrintCopy(form, "B", {GdiBox::B}, &caption);
    EXPECT_EQ(caption, "Copy &B for Transferor");
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(CopyPdf(form, "B"));
    ASSERT_EQ(pages.size(), 2U);
    // Each name in its slot's recipient block, 1.5 to 1.75 in below the
    // slot's top.
    const std::vector<std::pair<std::string, double>> expectedSlots = {
        {"FIRST", kAcsSlotTops[0]}, {"SECOND", kAcsSlotTops[1]}, {"THIRD", kAcsSlotTops[2]}};
    for (const auto& [name, top] : expectedSlots) {
        const double at = PrintedTopOf(pages[0], name) - top;
        EXPECT_GT(at, 1.45) << name;
        EXPECT_LT(at, 1.75) << name;
    }
    EXPECT_NEAR(PrintedTopOf(pages[1], "FOURTH"), PrintedTopOf(pages[0], "FIRST"), 0.02);
    // The values of the first and last return, and no token left.
    EXPECT_NE(test_pdf::FindWord(pages[0].Words, "350000.00"), nullptr);
    EXPECT_NE(test_pdf::FindWord(pages[0].Words, "01/02/2024"), nullptr);
    EXPECT_NE(test_pdf::FindWord(pages[1].Words, "1234.56"), nullptr);
    for (const test_pdf::Page& page : pages) EXPECT_EQ(PrintedTokensLeft(page), std::vector<std::string>{});
}

TEST_F(AcsPrintFormsTest, CopyBWithInstructionsPutsEachReturnOnASheetWithTheInstructionsBelowTheCut) {
    TTaxChild& form = OpenFormWithReturns(kAcsPrintA, {{"FIRST", {{"Balance", "1234.5"}, {"Acquired", "03/15/2024"}}},
                                            {"SECOND", {}}});
    // An office printer: into the PDF printer the recipient's copy with its
    // instructions asks how to split it into files.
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
        EXPECT_EQ(dialog.OverlayList(), (std::vector<std::string>{"AB", "AI"}));
    });
    EXPECT_EQ(caption, "Copy &B for Borrower");
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(CopyPdf(form, "B"));
    ASSERT_EQ(pages.size(), 2U);
    for (const test_pdf::Page& page : pages) {
        // The instructions panel from 4.0167 in, below the cut line at
        // 3.6667 in; the third slot empty.
        const double instructions = PrintedTopOf(page, "Instructions");
        EXPECT_GT(instructions, 4.0167);
        EXPECT_LT(instructions, 4.0167 + 0.4);
        for (const test_pdf::Word& word : page.Words) EXPECT_LT(word.YMin / 72.0, 7.6) << word.Text;
        EXPECT_EQ(PrintedTokensLeft(page), std::vector<std::string>{});
    }
    EXPECT_NE(test_pdf::FindWord(pages[0].Words, "FIRST"), nullptr);
    EXPECT_NE(test_pdf::FindWord(pages[1].Words, "SECOND"), nullptr);
    // The 10-digit balance and the date.
    EXPECT_NE(test_pdf::FindWord(pages[0].Words, "1234.50"), nullptr);
    EXPECT_NE(test_pdf::FindWord(pages[0].Words, "03/15/2024"), nullptr);
}

TEST_F(AcsPrintFormsTest, PressureSealPlaysTheInstructionsTheFormAndTheMailer) {
    TTaxChild& form = OpenFormWithReturns(kAcsPrintC, {{"FIRST", {{"Amount", "2500"}, {"ECode", "F"}}}, {"SECOND", {}}});
    PrintCopy(form, "Pressure Seal", {GdiBox::PressureSeal});
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(CopyPdf(form, "Pressure Seal"));
    ASSERT_EQ(pages.size(), 2U);
    for (const test_pdf::Page& page : pages) {
        // CI in the top panel (0.3 in), CB in the second (3.8 in), the
        // mailer in the third (7.375 in) with its ID place as written.
        const double instructions = PrintedTopOf(page, "Instructions");
        EXPECT_GT(instructions, 0.3);
        EXPECT_LT(instructions, 0.7);
        const double copy = PrintedTopOf(page, "Copy");
        EXPECT_GT(copy, 3.8);
        EXPECT_LT(copy, 3.8 + 1.0);
        const double id = PrintedTopOf(page, "~ID");
        EXPECT_GT(id, 7.375);
        EXPECT_LT(id, 7.375 + 3.2);
        EXPECT_EQ(PrintedTokensLeft(page), std::vector<std::string>{"~ID"});
    }
    EXPECT_NE(test_pdf::FindWord(pages[0].Words, "2500.00"), nullptr);
}

TEST_F(AcsPrintFormsTest, CopyCOfACorrectedReturnPrintsItsZeroInterest) {
    TTaxChild& form = OpenFormWithReturns(kAcsPrintC, {{"FIRST",
                                             {{"Canceled", "03/15/2024"},
                                              {"Amount", "2500"},
                                              {"Interest", "0"},
                                              {"CorrectedG", "True"},
                                              {"Description1", "CREDIT CARD"},
                                              {"ECode", "F"}}},
                                            {"SECOND", {{"Amount", "10"}, {"Interest", "0"}}}});
    std::string caption;
    PrintCopy(form, "C", {GdiBox::C}, &caption);
    EXPECT_EQ(caption, "Copy &C for Creditor");
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(CopyPdf(form, "C"));
    ASSERT_EQ(pages.size(), 1U);
    // The corrected return prints its zeros (interest and fair market
    // value); the second, plain one prints none.
    int zeros = 0;
    for (const test_pdf::Word& word : pages[0].Words) {
        if (word.Text != "0.00") continue;
        ++zeros;
        EXPECT_LT(word.YMin / 72.0, kAcsSlotTops[1]);
    }
    EXPECT_EQ(zeros, 2);
    EXPECT_NE(test_pdf::FindWord(pages[0].Words, "CREDIT"), nullptr);
    EXPECT_NE(test_pdf::FindWord(pages[0].Words, "03/15/2024"), nullptr);
    EXPECT_EQ(PrintedTokensLeft(pages[0]), std::vector<std::string>{});
}

} // namespace
} // namespace formkit::testing
