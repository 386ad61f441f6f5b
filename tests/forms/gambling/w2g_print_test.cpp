// Print Forms of the W-2G window into the PDF printer, read back with
// pdftotext -bbox: Copy A two to a letter sheet at 0.25 and 5.75 in, an
// odd number of returns ending with a blank Copy A in the lower half and
// an even number without one; the pressure-seal copy one legal sheet (612
// x 1008 pt) of six images a return, the mailer at 11.375 in; box 3's wager
// description and box 13's state and payer's state id where the form puts
// them, no token left as written. A picture of each first page is kept.
#include "tests/forms/print_forms_fixture.h"
#include "tests/formkit/printed_file_notice_expectation.h"

#include "formkit/gdi_print_dialog.h"
#include "platform/widgets/qt_text.h"

#include "tests/support/pdf_inspection.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>

#include <filesystem>
#include <string>
#include <vector>

namespace formkit::testing {
namespace w2g_print_test {
namespace {

constexpr int kFormW2g = 29;

// The first page of `pdf` kept as a PNG picture `name` beside the window
// pictures.
void SavePicture(const std::string& pdf, const std::string& name) {
    const std::filesystem::path folder(QY_SHELL_TEST_OUTPUT_DIR);
    std::filesystem::create_directories(folder);
    const std::string stem = (folder / name).string();
    test_pdf::CommandOutput("pdftoppm -png -r 96 -f 1 -l 1 -singlefile " + test_pdf::Quoted(pdf) + " " +
                            test_pdf::Quoted(stem));
    EXPECT_TRUE(std::filesystem::exists(stem + ".png")) << stem;
}

// The page's words `text` counted.
int Count(const test_pdf::Page& page, const std::string& text) {
    int count = 0;
    for (const test_pdf::Word& word : page.Words)
        if (word.Text == text) ++count;
    return count;
}

class W2gPrintTest : public PrintFormsTest {
protected:
    TTaxChild& OpenWinners(int count) {
        std::vector<PrintedReturn> returns;
        const char* names[] = {"FIRST", "SECOND", "THIRD"};
        for (int i = 0; i < count; ++i)
            returns.push_back({names[i],
                               {{"TINType", "SSN"}, {"TIN", "41234567" + std::to_string(i)}, {"Box1", "1250"},
                                {"Box2", "03/15/2024"}, {"Box3Type", "5"}, {"Box3Amount", "1250"},
                                {"Box4", "300"}, {"Box13", "NY"}, {"Box11", "DL1234567"}}});
        TTaxChild& form = OpenFormWithReturns(kFormW2g, returns);
        datamodel::CreateCSIDTable(datamodel::kCurrentYearDatabaseName);
        zod::TZODTable& csid = dm_->Csid();
        if (!csid.Active()) csid.Open();
        csid.Insert();
        csid.FieldByName("ClientID").SetAsString(kClient);
        csid.FieldByName("State").SetAsString("NY");
        csid.FieldByName("StateID").SetAsString("12-3456789");
        csid.Post();
        form.GetDataSet().Refresh();
        return form;
    }
};

TEST_F(W2gPrintTest, CopyAOfAnOddNumberOfReturnsEndsWithABlankForm) {
    TTaxChild& form = OpenWinners(3);
    PrintCopy(form, "A", {GdiBox::A});
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(CopyPdf(form, "A"));
    ASSERT_EQ(pages.size(), 2U);
    SavePicture(CopyPdf(form, "A"), "gambling_w2g_copy_a");
    for (const test_pdf::Page& page : pages) {
        EXPECT_NEAR(page.Width / kPrintFormsPointsPerInch, 8.5, 0.01);
        EXPECT_NEAR(page.Height / kPrintFormsPointsPerInch, 11.0, 0.01);
        EXPECT_EQ(PrintedTokensLeft(page), std::vector<std::string>{});
        // Two forms a sheet, the last one the blank Copy A.
        EXPECT_EQ(Count(page, "W-2G"), 4) << "two forms, each with its title and footer";
    }
    EXPECT_NEAR(PrintedTopOf(pages[0], "SECOND") - PrintedTopOf(pages[0], "FIRST"), 5.5, 0.01);
    EXPECT_NE(pages[1].Find("THIRD"), nullptr);
    EXPECT_EQ(pages[1].Find("FIRST"), nullptr);
    // The blank form's values are empty: one wager description on the
    // last sheet, one payer's state id.
    EXPECT_EQ(Count(pages[1], "Keno"), 1);
    EXPECT_EQ(Count(pages[0], "Keno"), 2);
    EXPECT_NE(pages[0].Find("NY/12-3456789"), nullptr);
}

TEST_F(W2gPrintTest, CopyAOfAnEvenNumberOfReturnsAddsNothing) {
    TTaxChild& form = OpenWinners(2);
    PrintCopy(form, "A", {GdiBox::A});
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(CopyPdf(form, "A"));
    ASSERT_EQ(pages.size(), 1U);
    EXPECT_EQ(Count(pages[0], "W-2G"), 4);
}

TEST_F(W2gPrintTest, PressureSealPrintsEachReturnOnALegalSheetOfSixImages) {
    TTaxChild& form = OpenWinners(2);
    PrintCopy(form, "Pressure Seal", {GdiBox::PressureSeal});
    const std::vector<test_pdf::Page> seal = test_pdf::Pages(CopyPdf(form, "Pressure Seal"));
    ASSERT_EQ(seal.size(), 2U);
    SavePicture(CopyPdf(form, "Pressure Seal"), "gambling_w2g_pressure_seal");
    for (const test_pdf::Page& page : seal) {
        EXPECT_NEAR(page.Width, 612, 0.5);
        EXPECT_NEAR(page.Height, 1008, 0.5);
        EXPECT_EQ(Count(page, "Keno"), 4);
        EXPECT_GT(PrintedTopOf(page, "IMPORTANT"), 11.375);
        EXPECT_EQ(PrintedTokensLeft(page), std::vector<std::string>{});
    }
}

// The 1096 of two winners as an information copy: the count of returns,
// box 4 the tax withheld (300.00 twice) and box 5 the winnings (1,250.00
// twice), the W-2G box marked, no token left as written.
TEST_F(W2gPrintTest, The1096CountsTheWinnersAndReportsWinningsAndWithholding) {
    TTaxChild& form = OpenWinners(2);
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
    EXPECT_NE(test_pdf::FindWord(words, "600.00"), nullptr);
    EXPECT_NE(test_pdf::FindWord(words, "2500.00"), nullptr);
    for (const test_pdf::Word& word : words) EXPECT_NE(word.Text.front(), '~') << word.Text;
    SavePicture(pdf, "w2g_1096");
}

} // namespace
} // namespace w2g_print_test
} // namespace formkit::testing
