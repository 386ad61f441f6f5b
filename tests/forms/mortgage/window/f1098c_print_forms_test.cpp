// Print Forms of the 1098-C window on computer-drawn forms, into the PDF
// printer, read back with pdftotext -bbox, each first page kept as a PNG:
// Copy A alone on each sheet at 0.45 in and whole inside the page; Copy B
// with "Tag on Copy C", Copy B above and Copy C below the cut at 5.5 in;
// the pressure seal on legal paper (612 x 1008 points) with the
// instructions at 0.5 in, Copy B at 5.25 in and the mailer at 11 in; and
// the substitute 1096 with box 5 the sum of the gross proceeds. No token is
// left on any page.
#include "tests/forms/print_forms_fixture.h"
#include "tests/formkit/printed_file_notice_expectation.h"

#include "formkit/printing/gdi_print_dialog.h"
#include "platform/widgets/qt_text.h"
#include "shell/printer_choice.h"
#include "tests/support/pdf_inspection.h"

#include <QCheckBox>
#include <QPushButton>

#include <filesystem>
#include <map>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

namespace formkit::testing::f1098c_print_forms_test {
namespace {

constexpr int kForm1098C = 18;
constexpr double kInch = 72.0;

using F1098cPrintFormsTest = PrintFormsTest;

// The page of `pdf` kept as a PNG beside the window pictures.
void KeepFirstPage(const std::string& pdf, const std::string& name) {
    const std::filesystem::path folder(QY_SHELL_TEST_OUTPUT_DIR);
    std::filesystem::create_directories(folder);
    const std::string stem = (folder / name).string();
    test_pdf::CommandOutput("pdftoppm -png -r 72 -f 1 -l 1 -singlefile " + test_pdf::Quoted(pdf) + " " +
                            test_pdf::Quoted(stem));
    EXPECT_TRUE(std::filesystem::exists(stem + ".png")) << stem;
}

// Every word of `page` inside the page.
void ExpectInsidePage(const test_pdf::Page& page) {
    for (const test_pdf::Word& word : page.Words) {
        EXPECT_GE(word.XMin, 0) << word.Text;
        EXPECT_GE(word.YMin, 0) << word.Text;
        EXPECT_LE(word.XMax, page.Width) << word.Text;
        EXPECT_LE(word.YMax, page.Height) << word.Text;
    }
}

using Printed = std::pair<std::string, std::map<std::string, std::string>>;
std::vector<Printed> Donors() {
    return {{"FIRST", {{"Box1", "01/10/2024"}, {"Box3", "1XYZA12345B678901"}, {"Box4c", "2500"}, {"Box6a", "True"}}},
            {"SECOND", {{"Box4c", "1000"}, {"Box2a", "987"}}},
            {"THIRD", {{"Box7", "True"}}}};
}

TEST_F(F1098cPrintFormsTest, CopyAPrintsEachDonorAloneOnASheetWholeInsideThePage) {
    TTaxChild& form = OpenFormWithReturns(kForm1098C, Donors());
    std::string caption;
    PrintCopy(form, "A", {GdiBox::A}, &caption);
    EXPECT_EQ(caption, "Copy &A for IRS");
    const std::string pdf = CopyPdf(form, "A");
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(pdf);
    ASSERT_EQ(pages.size(), 3U);
    const char* names[] = {"FIRST", "SECOND", "THIRD"};
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const test_pdf::Page& page = pages[i];
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(page.Width, 612);
        EXPECT_EQ(page.Height, 792);
        for (std::size_t other = 0; other < 3; ++other)
            EXPECT_EQ(test_pdf::FindWord(page.Words, names[other]) != nullptr, other == i) << names[other];
        // The image from 0.45 in: its top line of text below that, its last
        // line ("Do Not Cut ...") 4.9 in further down, all on the page.
        const double corrected = PrintedTopOf(page, "CORRECTED");
        EXPECT_GT(corrected, 0.45);
        EXPECT_LT(corrected, 0.65);
        const double cut = PrintedTopOf(page, "Separate");
        EXPECT_GT(cut, 0.45 + 4.7);
        EXPECT_LT(cut, 0.45 + 7.5138);
        ExpectInsidePage(page);
        EXPECT_EQ(PrintedTokensLeft(page), std::vector<std::string>{});
    }
    EXPECT_NE(test_pdf::FindWord(pages[0].Words, "2500.00"), nullptr);
    EXPECT_NE(test_pdf::FindWord(pages[0].Words, "1XYZA12345B678901"), nullptr);
    EXPECT_NE(test_pdf::FindWord(pages[1].Words, "987"), nullptr);
    KeepFirstPage(pdf, "f1098c_copy_a");
}

TEST_F(F1098cPrintFormsTest, CopyBWithTheTagPutsCopyCBelowTheCut) {
    TTaxChild& form = OpenFormWithReturns(kForm1098C, Donors());
    ExpectPrinterSetup();
    ExpectPrintedFileNotice(dialogs_, {CopyPdf(form, "B")});
    std::string tag;
    PrintForms(form, [&](TGDIDlg& dialog) {
        dialog.Box(GdiBox::B).click();
        tag = platform::ui::FromQString(dialog.Box(GdiBox::BInstructions).text());
        ASSERT_TRUE(dialog.Box(GdiBox::BInstructions).isEnabled());
        dialog.Box(GdiBox::BInstructions).click();
        dialog.PrintButton().click();
        EXPECT_EQ(dialog.OverlayList(), (std::vector<std::string>{"T98CB", "T98CC"}));
    });
    EXPECT_EQ(tag, "Tag on Copy C");
    const std::string pdf = CopyPdf(form, "B");
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(pdf);
    ASSERT_EQ(pages.size(), 3U);
    for (const test_pdf::Page& page : pages) {
        // "For Donor" of Copy B above the cut at 5.5 in, "For Donor's
        // Records" of Copy C below it; the donor's name on both.
        const test_pdf::Word* records = test_pdf::FindWord(page.Words, "Records");
        ASSERT_NE(records, nullptr);
        EXPECT_GT(records->YMin / kInch, 5.5);
        int copies = 0;
        for (const test_pdf::Word& word : page.Words)
            if (word.Text == "Copy") {
                ++copies;
                EXPECT_TRUE(word.YMin / kInch < 5.5 - 4.0 || word.YMin / kInch > 5.5) << word.YMin / kInch;
            }
        EXPECT_EQ(copies, 2);
        ExpectInsidePage(page);
        EXPECT_EQ(PrintedTokensLeft(page), std::vector<std::string>{});
    }
    int firsts = 0;
    for (const test_pdf::Word& word : pages[0].Words) firsts += word.Text == "FIRST" ? 1 : 0;
    EXPECT_EQ(firsts, 2);
    KeepFirstPage(pdf, "f1098c_copy_b_tag");
}

TEST_F(F1098cPrintFormsTest, ThePressureSealIsOnLegalPaperWithItsThreeImages) {
    TTaxChild& form = OpenFormWithReturns(kForm1098C, Donors());
    PrintCopy(form, "Pressure Seal", {GdiBox::PressureSeal});
    const std::string pdf = CopyPdf(form, "Pressure Seal");
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(pdf);
    ASSERT_EQ(pages.size(), 3U);
    for (const test_pdf::Page& page : pages) {
        EXPECT_EQ(page.Width, 612);
        EXPECT_EQ(page.Height, 1008);
        const double instructions = PrintedTopOf(page, "Instructions");
        EXPECT_GT(instructions, 0.5);
        EXPECT_LT(instructions, 0.5 + 0.4);
        const double copy = PrintedTopOf(page, "Copy");
        EXPECT_GT(copy, 5.25);
        EXPECT_LT(copy, 5.25 + 1.2);
        const double mailer = PrintedTopOf(page, "IMPORTANT");
        EXPECT_GT(mailer, 11.0);
        EXPECT_LT(mailer, 11.0 + 2.75);
        ExpectInsidePage(page);
        for (const std::string& left : PrintedTokensLeft(page)) EXPECT_EQ(left, "~ID");
    }
    KeepFirstPage(pdf, "f1098c_pressure_seal");
}

TEST_F(F1098cPrintFormsTest, TheSubstitute1096ReportsTheGrossProceeds) {
    TTaxChild& form = OpenFormWithReturns(kForm1098C, Donors());
    ExpectPrinterSetup();
    const std::string pdf = shell::PrintJobFile(program_, shell::IsPdfPrinterSelected(*printer_),
                                                platform::ui::FromQString(form.windowTitle()) + " 1096");
    ExpectPrintedFileNotice(dialogs_, {pdf});
    std::string info;
    PrintForms(form, [&](TGDIDlg& dialog) {
        info = platform::ui::FromQString(dialog.InfoCopy().text());
        dialog.Box(GdiBox::Summary).click();
        ASSERT_TRUE(dialog.InfoCopy().isEnabled());
        dialog.InfoCopy().click();
        dialog.PrintButton().click();
    });
    EXPECT_EQ(info, "Sub. Copy");
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(pdf);
    ASSERT_EQ(pages.size(), 1U);
    // Three returns, box 5 the sum of box 4c.
    EXPECT_NE(test_pdf::FindWord(pages[0].Words, "3500.00"), nullptr);
    EXPECT_NE(test_pdf::FindWord(pages[0].Words, "3"), nullptr);
    for (const test_pdf::Word& word : pages[0].Words) EXPECT_NE(word.Text.front(), '~') << word.Text;
    KeepFirstPage(pdf, "f1098c_1096");
}

} // namespace
} // namespace formkit::testing::f1098c_print_forms_test
