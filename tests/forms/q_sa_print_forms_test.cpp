// Print Forms of the 1099-Q and 1099-SA windows on computer-drawn forms,
// into the PDF printer, read back with pdftotext -bbox: Copy A of four
// returns three to a sheet at 0.35, 4.0167 and 7.6833 in with the strip at
// 3.5833 and 7.25 in under the first and second form (and under the
// fourth, alone on its sheet); copy B with its instructions one return a
// sheet with the cut line at 11/3 in; the pressure-seal sheet of each form
// at its own places; Copy A never truncating the TIN while copy B does. A
// picture of each first page is kept beside the window pictures.
#include "tests/forms/print_forms_fixture.h"

#include "formkit/printing/gdi_print_dialog.h"
#include "platform/widgets/qt_text.h"
#include "tests/support/pdf_inspection.h"

#include <QCheckBox>
#include <QPushButton>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

namespace formkit::testing {
namespace {

constexpr int kQPrint = 12;
constexpr int kSaPrint = 16;

// The tops of the three slots of a sheet, and of the two strips between
// them, in inches.
constexpr double kSlotTops[] = {0.35, 4.0167, 7.6833};
constexpr double kStripTops[] = {3.5833, 7.25};

// The print fixture, its steps open to the helpers below.
class QSaPrintFormsTest : public PrintFormsTest {
public:
    using PrintFormsTest::CopyPdf;
    using PrintFormsTest::ExpectPrinterSetup;
    using PrintFormsTest::OpenFormWithReturns;
    using PrintFormsTest::PrintCopy;
    using PrintFormsTest::PrintForms;
    using PrintFormsTest::AddOfficePrinter;
    platform::ui::ScriptedDialogs& Dialogs() { return dialogs_; }
};

// Keeps a picture of `pdf`'s first page as `name`.png for a person to look
// at.
void KeepFirstPage(const std::string& pdf, const std::string& name) {
    const std::string picture = std::string(QY_SHELL_TEST_OUTPUT_DIR) + "/" + name;
    std::filesystem::create_directories(QY_SHELL_TEST_OUTPUT_DIR);
    test_pdf::CommandOutput("pdftoppm -r 50 -png -singlefile -f 1 -l 1 " + test_pdf::Quoted(pdf) + " " +
                            test_pdf::Quoted(picture) + " 2>&1");
    EXPECT_TRUE(std::filesystem::exists(picture + ".png"));
}

// The tops of every word `text` on `page`, in inches.
std::vector<double> TopsOf(const test_pdf::Page& page, const std::string& text) {
    std::vector<double> tops;
    for (const test_pdf::Word& word : page.Words)
        if (word.Text == text) tops.push_back(word.YMin / kPrintFormsPointsPerInch);
    return tops;
}

// Copy A of four returns of `formType`: three forms on the first sheet
// with the strip under the first and second, the fourth form on the
// second sheet with the strip under it, where the next form would go.
void ExpectCopyAOfFour(QSaPrintFormsTest& test, int formType, const std::string& picture) {
    TTaxChild& form = test.OpenFormWithReturns(formType, {{"FIRST", {{"Box1", "1234.5"}}},
                                                          {"SECOND", {}},
                                                          {"THIRD", {}},
                                                          {"FOURTH", {{"Box1", "77"}}}});
    test.PrintCopy(form, "A", {GdiBox::A});
    const std::string pdf = test.CopyPdf(form, "A");
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(pdf);
    ASSERT_EQ(pages.size(), 2U);
    const char* names[] = {"FIRST", "SECOND", "THIRD"};
    for (std::size_t slot = 0; slot < 3; ++slot) {
        const double at = PrintedTopOf(pages[0], names[slot]) - kSlotTops[slot];
        EXPECT_GT(at, 1.45) << names[slot];
        EXPECT_LT(at, 1.75) << names[slot];
    }
    EXPECT_NEAR(PrintedTopOf(pages[1], "FOURTH"), PrintedTopOf(pages[0], "FIRST"), 0.02);
    // The strip's words (twice on each strip) at 3.5833 and 7.25 in, never
    // under the third form.
    const auto stripsAt = [](const test_pdf::Page& page) {
        std::vector<int> strips;
        for (const double top : TopsOf(page, "Separate")) {
            int found = -1;
            for (int k = 0; k < 2; ++k)
                if (top > kStripTops[k] - 0.02 && top < kStripTops[k] + 0.17) found = k;
            strips.push_back(found);
        }
        return strips;
    };
    EXPECT_EQ(stripsAt(pages[0]), (std::vector<int>{0, 0, 1, 1}));
    EXPECT_EQ(stripsAt(pages[1]), (std::vector<int>{0, 0}));
    EXPECT_NE(test_pdf::FindWord(pages[0].Words, "1234.50"), nullptr);
    EXPECT_NE(test_pdf::FindWord(pages[1].Words, "77.00"), nullptr);
    for (const test_pdf::Page& page : pages) EXPECT_EQ(PrintedTokensLeft(page), std::vector<std::string>{});
    KeepFirstPage(pdf, picture);
}

TEST_F(QSaPrintFormsTest, QCopyAOfFourReturnsPutsThreeFormsOnASheetWithTheStripBetweenThem) {
    ExpectCopyAOfFour(*this, kQPrint, "q_copy_a");
}

TEST_F(QSaPrintFormsTest, SaCopyAOfFourReturnsPutsThreeFormsOnASheetWithTheStripBetweenThem) {
    ExpectCopyAOfFour(*this, kSaPrint, "sa_copy_a");
}

// Copy B with its instructions: one return a sheet, the form in the top
// slot, the instructions under the cut at 11/3 in, the bottom slot empty.
void ExpectCopyBWithInstructions(QSaPrintFormsTest& test, int formType, const std::vector<std::string>& overlays,
                                 const std::string& picture) {
    TTaxChild& form = test.OpenFormWithReturns(formType, {{"FIRST", {}}, {"SECOND", {}}});
    // An office printer: into the PDF printer the recipient's copy asks how
    // to split it into files.
    test.AddOfficePrinter();
    std::string caption;
    test.ExpectPrinterSetup("Office Laser");
    ExpectPrintedFileNotice(test.Dialogs(), {test.CopyPdf(form, "B")});
    test.PrintForms(form, [&](TGDIDlg& dialog) {
        caption = platform::ui::FromQString(dialog.Box(GdiBox::B).text());
        dialog.Box(GdiBox::B).click();
        ASSERT_TRUE(dialog.Box(GdiBox::BInstructions).isEnabled());
        dialog.Box(GdiBox::BInstructions).click();
        dialog.PrintButton().click();
        EXPECT_EQ(dialog.OverlayList(), overlays);
    });
    EXPECT_EQ(caption, "Copy &B for Recipient");
    const std::string pdf = test.CopyPdf(form, "B");
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(pdf);
    ASSERT_EQ(pages.size(), 2U);
    for (const test_pdf::Page& page : pages) {
        EXPECT_LT(PrintedTopOf(page, "Copy"), kSlotTops[1]);
        const double instructions = PrintedTopOf(page, "Instructions");
        EXPECT_GT(instructions, 11.0 / 3.0);
        EXPECT_LT(instructions, kSlotTops[1] + 0.4);
        for (const test_pdf::Word& word : page.Words) EXPECT_LT(word.YMin / kPrintFormsPointsPerInch, kSlotTops[2]);
    }
    EXPECT_NE(test_pdf::FindWord(pages[0].Words, "FIRST"), nullptr);
    EXPECT_NE(test_pdf::FindWord(pages[1].Words, "SECOND"), nullptr);
    KeepFirstPage(pdf, picture);
}

TEST_F(QSaPrintFormsTest, QCopyBWithInstructionsPutsEachReturnOnASheetWithTheInstructionsBelowTheCut) {
    ExpectCopyBWithInstructions(*this, kQPrint, {"QB", "QI"}, "q_copy_b");
}

TEST_F(QSaPrintFormsTest, SaCopyBWithInstructionsPutsEachReturnOnASheetWithTheInstructionsBelowTheCut) {
    ExpectCopyBWithInstructions(*this, kSaPrint, {"SAB", "SAI"}, "sa_copy_b");
}

// The pressure-seal sheet: the instructions, the form and the mailer, at
// the form's own places (inches from the top).
void ExpectPressureSeal(QSaPrintFormsTest& test, int formType, double instructionsTop, double copyTop,
                        const std::string& picture) {
    TTaxChild& form = test.OpenFormWithReturns(formType, {{"FIRST", {{"Box1", "2500"}}}, {"SECOND", {}}});
    test.PrintCopy(form, "Pressure Seal", {GdiBox::PressureSeal});
    const std::string pdf = test.CopyPdf(form, "Pressure Seal");
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(pdf);
    ASSERT_EQ(pages.size(), 2U);
    for (const test_pdf::Page& page : pages) {
        const double instructions = PrintedTopOf(page, "Instructions");
        EXPECT_GT(instructions, instructionsTop);
        EXPECT_LT(instructions, instructionsTop + 0.3);
        const double copy = PrintedTopOf(page, "Copy");
        EXPECT_GT(copy, copyTop);
        EXPECT_LT(copy, copyTop + 1.0);
        const double mailer = PrintedTopOf(page, "IMPORTANT");
        EXPECT_GT(mailer, 7.375);
        EXPECT_LT(mailer, 7.375 + 3.2);
    }
    EXPECT_NE(test_pdf::FindWord(pages[0].Words, "2500.00"), nullptr);
    KeepFirstPage(pdf, picture);
}

TEST_F(QSaPrintFormsTest, QPressureSealPlaysTheInstructionsTheFormAndTheMailerAtItsPlaces) {
    ExpectPressureSeal(*this, kQPrint, 0.3, 3.7, "q_pressure_seal");
}

TEST_F(QSaPrintFormsTest, SaPressureSealPlaysTheInstructionsTheFormAndTheMailerAtItsPlaces) {
    ExpectPressureSeal(*this, kSaPrint, 0.35, 3.8, "sa_pressure_seal");
}

// With "Truncate Taxpayer ID Numbers" ticked and "Fed Copy A" hidden, Copy
// A drawn from its image, which goes to the IRS, shows the whole TIN; copy
// B the truncated one.
void ExpectPrintedTin(QSaPrintFormsTest& test, std::string_view label, GdiBox box, const std::string& tin) {
    TTaxChild& form = test.OpenFormWithReturns(kQPrint, {{"JANE", {{"TINType", "SSN"}, {"TIN", "412345678"}}}});
    test.AddOfficePrinter();
    test.ExpectPrinterSetup("Office Laser");
    ExpectPrintedFileNotice(test.Dialogs(), {test.CopyPdf(form, label)});
    test.PrintForms(form, [&](TGDIDlg& dialog) {
        EXPECT_FALSE(dialog.FedCopyA().isVisible());
        dialog.SuppressTin().setChecked(true);
        dialog.Box(box).click();
        dialog.PrintButton().click();
    });
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(test.CopyPdf(form, label));
    ASSERT_EQ(pages.size(), 1U);
    EXPECT_NE(test_pdf::FindWord(pages[0].Words, tin), nullptr);
}

TEST_F(QSaPrintFormsTest, CopyAFromItsImageShowsTheWholeTin) { ExpectPrintedTin(*this, "A", GdiBox::A, "412-34-5678"); }

TEST_F(QSaPrintFormsTest, CopyBShowsTheTruncatedTin) { ExpectPrintedTin(*this, "B", GdiBox::B, "XXX-XX-5678"); }

} // namespace
} // namespace formkit::testing
