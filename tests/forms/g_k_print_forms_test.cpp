// Print Forms of the 1099-G and 1099-K windows on computer-drawn forms,
// into the PDF printer, read back with pdftotext -bbox: three 1099-G forms
// a letter sheet at 0.35, 4.0167 and 7.6833 in, two 1099-K forms at 0.3
// and 5.8 in; copy B with its instructions one return a sheet, the
// instructions below the cut line; the pressure-seal sheets, the 1099-K's
// on legal paper and the next copy on letter again; and the values of the
// tokens where the images put them.
#include "tests/forms/print_forms_fixture.h"
#include "tests/formkit/printed_file_notice_expectation.h"

#include "formkit/printing/gdi_print_dialog.h"
#include "platform/widgets/qt_text.h"
#include "tests/support/pdf_inspection.h"

#include <QCheckBox>
#include <QPushButton>

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace formkit::testing {
namespace {

constexpr int kGkPrintG = 11;
constexpr int kGkPrintK = 4;

// The tops of the slots of a sheet of one-id copies, in inches.
constexpr double kGSlotTops[] = {0.35, 4.0167, 7.6833};
constexpr double kKSlotTops[] = {0.3, 5.8};

// Letter and legal paper, in points.
constexpr double kLetterHeight = 11 * kPrintFormsPointsPerInch;
constexpr double kLegalHeight = 14 * kPrintFormsPointsPerInch;

class GkPrintFormsTest : public PrintFormsTest {
protected:
    // The window of `formType` with one return for each of `returns`; a
    // 1099-K filer is an electronic payment facilitator with a default PSE.
    TTaxChild& OpenForm(int formType, const std::vector<PrintedReturn>& returns) {
        TTaxChild& form = OpenFormWithReturns(formType, returns);
        zod::TZODTable& client = dm_->Client();
        client.Edit();
        client.FieldByName("T99KPSE").SetAsBoolean(false);
        client.FieldByName("T99KEPF").SetAsBoolean(true);
        client.FieldByName("T99KPSEName").SetAsString("CLEARING CO");
        client.FieldByName("T99KPSEPhone").SetAsString("312-555-0100");
        client.Post();
        return form;
    }

    // Prints the copies of `boxes` in one run and answers the PDF notice
    // of their files; `caption` takes the first box's caption.
    void PrintCopies(TTaxChild& form, std::initializer_list<GdiBox> boxes,
                     const std::vector<std::string>& labels, std::string* caption = nullptr) {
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
};

TEST_F(GkPrintFormsTest, GCopyCOfFiveReturnsPrintsThreeFormsToASheetAtTheirSlots) {
    TTaxChild& form = OpenForm(kGkPrintG, {{"FIRST", {{"Box1", "1234.5"}, {"BlankBox", "12.5"}}},
                                           {"SECOND", {}},
                                           {"THIRD", {}},
                                           {"FOURTH", {}},
                                           {"FIFTH", {{"Box4", "77.25"}}}});
    std::string caption;
    PrintCopies(form, {GdiBox::C}, {"C"}, &caption);
    EXPECT_EQ(caption, "Copy &C for Payer");
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(CopyPdf(form, "C"));
    ASSERT_EQ(pages.size(), 2U);
    // Each name in its slot's recipient block, about 1.5 in below the
    // slot's top; the fourth and fifth at the first two slots of sheet 2.
    const double first = PrintedTopOf(pages[0], "FIRST") - kGSlotTops[0];
    EXPECT_GT(first, 1.4);
    EXPECT_LT(first, 1.7);
    EXPECT_NEAR(PrintedTopOf(pages[0], "SECOND") - kGSlotTops[1], first, 0.02);
    EXPECT_NEAR(PrintedTopOf(pages[0], "THIRD") - kGSlotTops[2], first, 0.02);
    EXPECT_NEAR(PrintedTopOf(pages[1], "FOURTH") - kGSlotTops[0], first, 0.02);
    EXPECT_NEAR(PrintedTopOf(pages[1], "FIFTH") - kGSlotTops[1], first, 0.02);
    // The unnumbered box of the first return: its title and amount, in the
    // first slot only.
    const double title = PrintedTopOf(pages[0], "INTEREST");
    EXPECT_GT(title, kGSlotTops[0] + 2.0);
    EXPECT_LT(title, kGSlotTops[0] + 2.4);
    EXPECT_NE(test_pdf::FindWord(pages[0].Words, "12.50"), nullptr);
    EXPECT_NE(test_pdf::FindWord(pages[0].Words, "1234.50"), nullptr);
    EXPECT_EQ(test_pdf::FindWord(pages[1].Words, "INTEREST"), nullptr);
    EXPECT_NE(test_pdf::FindWord(pages[1].Words, "77.25"), nullptr);
    for (const test_pdf::Page& page : pages) {
        EXPECT_NEAR(page.Height, kLetterHeight, 0.5);
        EXPECT_EQ(PrintedTokensLeft(page), std::vector<std::string>{});
    }
}

TEST_F(GkPrintFormsTest, GCopyBWithInstructionsPutsEachReturnOnASheetWithTheInstructionsBelowTheCut) {
    TTaxChild& form = OpenForm(kGkPrintG, {{"FIRST", {{"Box2", "300"}, {"Box3", "2023"}}}, {"SECOND", {}}});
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
        EXPECT_EQ(dialog.OverlayList(), (std::vector<std::string>{"GB", "GI"}));
    });
    EXPECT_EQ(caption, "Copy &B for Recipient");
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(CopyPdf(form, "B"));
    ASSERT_EQ(pages.size(), 2U);
    for (const test_pdf::Page& page : pages) {
        // The instructions from 3.6667 + 0.35 in, below the cut line; the
        // third slot empty.
        const double instructions = PrintedTopOf(page, "Instructions");
        EXPECT_GT(instructions, 11.0 / 3 + 0.35);
        EXPECT_LT(instructions, 11.0 / 3 + 0.35 + 0.3);
        for (const test_pdf::Word& word : page.Words) EXPECT_LT(word.YMin / 72.0, 7.5) << word.Text;
        EXPECT_EQ(PrintedTokensLeft(page), std::vector<std::string>{});
    }
    EXPECT_NE(test_pdf::FindWord(pages[0].Words, "FIRST"), nullptr);
    EXPECT_NE(test_pdf::FindWord(pages[0].Words, "2023"), nullptr);
    EXPECT_NE(test_pdf::FindWord(pages[0].Words, "300.00"), nullptr);
    EXPECT_NE(test_pdf::FindWord(pages[1].Words, "SECOND"), nullptr);
}

TEST_F(GkPrintFormsTest, GPressureSealPlaysTheInstructionsTheFormAndTheLetterMailer) {
    TTaxChild& form = OpenForm(kGkPrintG, {{"FIRST", {{"Box1", "2500"}}}});
    PrintCopies(form, {GdiBox::PressureSeal}, {"Pressure Seal"});
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(CopyPdf(form, "Pressure Seal"));
    ASSERT_EQ(pages.size(), 1U);
    const test_pdf::Page& page = pages[0];
    EXPECT_NEAR(page.Height, kLetterHeight, 0.5);
    // GI at 0.3 in, GB at 3.8 in, the mailer at 7.375 in with the ID
    // place the 1099-G leaves as written.
    const double instructions = PrintedTopOf(page, "Instructions");
    EXPECT_GT(instructions, 0.3);
    EXPECT_LT(instructions, 0.6);
    const double copy = PrintedTopOf(page, "Copy");
    EXPECT_GT(copy, 3.8);
    EXPECT_LT(copy, 3.8 + 1.2);
    const double id = PrintedTopOf(page, "~ID");
    EXPECT_GT(id, 7.375);
    EXPECT_LT(id, 7.375 + 3.2);
    EXPECT_EQ(PrintedTokensLeft(page), std::vector<std::string>{"~ID"});
    EXPECT_NE(test_pdf::FindWord(page.Words, "2500.00"), nullptr);
}

TEST_F(GkPrintFormsTest, KCopyBOfThreeReturnsPrintsTwoFormsToASheet) {
    TTaxChild& form = OpenForm(kGkPrintK, {{"FIRST",
                                            {{"Gross", "123456789.5"},
                                             {"NumTrx", "12"},
                                             {"MCC", "0742"},
                                             {"TypePC", "True"},
                                             {"PSEName", "OWN PSE"}}},
                                           {"SECOND", {{"NumTrx", "0"}}},
                                           {"THIRD", {}}});
    std::string caption;
    PrintCopies(form, {GdiBox::B}, {"B"}, &caption);
    EXPECT_EQ(caption, "Copy &B for Payee");
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(CopyPdf(form, "B"));
    ASSERT_EQ(pages.size(), 2U);
    const double first = PrintedTopOf(pages[0], "FIRST") - kKSlotTops[0];
    EXPECT_GT(first, 2.1);
    EXPECT_LT(first, 2.4);
    EXPECT_NEAR(PrintedTopOf(pages[0], "SECOND") - kKSlotTops[1], first, 0.02);
    EXPECT_NEAR(PrintedTopOf(pages[1], "THIRD") - kKSlotTops[0], first, 0.02);
    // The first return's boxes in the first form: the nine-digit gross
    // amount, the count, the code, its own PSE; the second return's PSE is
    // the filer's default.
    for (const std::string text : {"123456789.50", "12", "0742", "OWN"}) {
        const double at = PrintedTopOf(pages[0], text);
        EXPECT_GT(at, kKSlotTops[0]) << text;
        EXPECT_LT(at, kKSlotTops[1]) << text;
    }
    EXPECT_GT(PrintedTopOf(pages[0], "CLEARING"), kKSlotTops[1]);
    for (const test_pdf::Page& page : pages) {
        EXPECT_NEAR(page.Height, kLetterHeight, 0.5);
        EXPECT_EQ(PrintedTokensLeft(page), std::vector<std::string>{});
    }
}

TEST_F(GkPrintFormsTest, KPressureSealPrintsOnLegalPaperAndTheNextCopyOnLetterAgain) {
    TTaxChild& form = OpenForm(kGkPrintK, {{"FIRST", {{"Federal", "10"}}}});
    ExpectPrinterSetup();
    ExpectPrintedFileNotice(dialogs_, {CopyPdf(form, "Pressure Seal")});
    ExpectPrintedFileNotice(dialogs_, {CopyPdf(form, "C")});
    std::string caption;
    PrintForms(form, [&](TGDIDlg& dialog) {
        dialog.Box(GdiBox::PressureSeal).click();
        dialog.PrintButton().click();
        EXPECT_EQ(dialog.OverlayList(), (std::vector<std::string>{"KI", "KB", "LEGPSEAL"}));
        caption = platform::ui::FromQString(dialog.Box(GdiBox::C).text());
        dialog.Box(GdiBox::C).click();
        dialog.PrintButton().click();
    });
    EXPECT_EQ(caption, "Copy &C for Filer or State Copy");
    const std::vector<test_pdf::Page> seal = test_pdf::Pages(CopyPdf(form, "Pressure Seal"));
    ASSERT_EQ(seal.size(), 1U);
    EXPECT_NEAR(seal[0].Height, kLegalHeight, 0.5);
    // KI at 0.75 in, KB at 5.25 in, the mailer at 11 in with the payee's
    // address and no ID asked for.
    const double instructions = PrintedTopOf(seal[0], "Instructions");
    EXPECT_GT(instructions, 0.75);
    EXPECT_LT(instructions, 1.05);
    const double copy = PrintedTopOf(seal[0], "Copy");
    EXPECT_GT(copy, 5.25);
    EXPECT_LT(copy, 5.25 + 1.2);
    double lowest = 0;
    for (const test_pdf::Word& word : seal[0].Words)
        if (word.Text == "FIRST") lowest = std::max(lowest, word.YMin / 72.0);
    EXPECT_GT(lowest, 11.0);
    EXPECT_EQ(PrintedTokensLeft(seal[0]), std::vector<std::string>{});
    const std::vector<test_pdf::Page> copyC = test_pdf::Pages(CopyPdf(form, "C"));
    ASSERT_EQ(copyC.size(), 1U);
    EXPECT_NEAR(copyC[0].Height, kLetterHeight, 0.5);
    EXPECT_NE(test_pdf::FindWord(copyC[0].Words, "10.00"), nullptr);
}

} // namespace
} // namespace formkit::testing
