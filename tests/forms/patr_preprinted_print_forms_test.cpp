// Copy A of the 1099-PATR on preprinted paper through Print Forms: the copy
// A box ticked with "Fed Copy A" cleared prints the values only into the PDF
// printer, read back with pdftotext -bbox. Three forms a sheet 11/3 in
// apart (the fourth return on a new sheet); the patronage dividends on
// line 4.8 at column 42; box 12 on line 19.8 at column 42 without a type
// and two columns further left (40) while a type follows it at column
// 50.5, drawn after its "/"; the specified cooperative's mark at column 63.
#include "tests/forms/print_forms_fixture.h"

#include "formkit/printing/gdi_print_dialog.h"
#include "platform/widgets/qt_text.h"
#include "tests/formkit/printed_file_notice_expectation.h"
#include "tests/support/pdf_inspection.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>

#include <filesystem>
#include <string>
#include <vector>

namespace formkit::testing {
namespace patr_preprinted_print_forms_test {
namespace {

constexpr int kFormPatr = 6;
// A line and a column of the preprinted form, in inches: six lines and ten
// columns an inch, column 1 at the sheet's left edge.
constexpr double kLine = 1.0 / 6.0;
constexpr double kColumn = 1.0 / 10.0;
constexpr double kSlot = 11.0 / 3.0;

class PatrPreprintedPrintFormsTest : public PrintFormsTest {
protected:
    // Word `text` of `page` at or below `top` inches (the first found from
    // the top): its box in inches, or a failure.
    static const test_pdf::Word* Find(const test_pdf::Page& page, const std::string& text, double top = 0) {
        for (const test_pdf::Word& word : page.Words)
            if (word.Text == text && word.YMin / kPrintFormsPointsPerInch >= top) return &word;
        ADD_FAILURE() << text << " is not on the page below " << top << " in";
        return nullptr;
    }
};

TEST_F(PatrPreprintedPrintFormsTest, CopyAPlacesBoxTwelveByItsTypeInEachSlotOfTheSheet) {
    TTaxChild& form = OpenFormWithReturns(kFormPatr, {
        {"FIRST", {{"Patronage", "111.11"}, {"Box12", "1234.56"}, {"Box12Type", "FORM8835"}, {"SpecCoop", "True"}}},
        {"SECOND", {{"Patronage", "222.22"}, {"Box12", "1234.56"}}},
        {"THIRD", {{"Patronage", "333.33"}}},
        {"FOURTH", {{"Patronage", "444.44"}}},
    });
    ExpectPrinterSetup();
    const std::string pdf = CopyPdf(form, "Preprinted");
    std::filesystem::remove(pdf);
    ExpectPrintedFileNotice(dialogs_, {pdf});
    std::string caption;
    PrintForms(form, [&](TGDIDlg& dialog) {
        caption = platform::ui::FromQString(dialog.Box(GdiBox::A).text());
        dialog.Box(GdiBox::A).click();
        dialog.FedCopyA().setChecked(false);
        dialog.PrintButton().click();
    });
    EXPECT_EQ(caption, "Preprinted 1099-PATR");
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(pdf);
    ASSERT_EQ(pages.size(), 2U);
    const test_pdf::Page& sheet = pages[0];

    // Box 1 of each slot on line 4.8, 11/3 in further down a slot; the
    // fourth return at the top of sheet 2.
    const struct {
        const test_pdf::Page* page;
        const char* amount;
        int slot;
    } patronage[] = {{&sheet, "111.11", 0}, {&sheet, "222.22", 1}, {&sheet, "333.33", 2}, {&pages[1], "444.44", 0}};
    for (const auto& p : patronage) {
        SCOPED_TRACE(p.amount);
        const test_pdf::Word* word = Find(*p.page, p.amount);
        ASSERT_NE(word, nullptr);
        EXPECT_NEAR(word->YMax / kPrintFormsPointsPerInch, 4.8 * kLine + p.slot * kSlot, 0.03);
        EXPECT_GT(word->XMin / kPrintFormsPointsPerInch, (42 - 1) * kColumn - 0.01);
    }

    // Box 12 of the first slot (a type follows) and of the second (none):
    // the same amount ends two columns further left beside its type.
    const test_pdf::Word* typed = Find(sheet, "1234.56");
    const test_pdf::Word* untyped = Find(sheet, "1234.56", kSlot);
    ASSERT_NE(typed, nullptr);
    ASSERT_NE(untyped, nullptr);
    EXPECT_NEAR(typed->YMax / kPrintFormsPointsPerInch, 19.8 * kLine, 0.03);
    EXPECT_NEAR(untyped->YMax / kPrintFormsPointsPerInch, 19.8 * kLine + kSlot, 0.03);
    EXPECT_NEAR((untyped->XMax - typed->XMax) / kPrintFormsPointsPerInch, 2 * kColumn, 0.02);
    const test_pdf::Word* type = Find(sheet, "/FORM8835");
    ASSERT_NE(type, nullptr);
    EXPECT_NEAR(type->XMin / kPrintFormsPointsPerInch, (50.5 - 1) * kColumn, 0.02);
    EXPECT_NEAR(type->YMax, typed->YMax, 0.5);
    EXPECT_GT(type->XMin, typed->XMax) << "the type follows the amount";
    // The specified cooperative's mark of the first slot, on box 12's line.
    const test_pdf::Word* mark = Find(sheet, "X");
    ASSERT_NE(mark, nullptr);
    EXPECT_NEAR(mark->XMin / kPrintFormsPointsPerInch, (63 - 1) * kColumn, 0.02);
    EXPECT_NEAR(mark->YMax / kPrintFormsPointsPerInch, 19.8 * kLine, 0.03);
    // Values only: nothing of the paper form, no token left.
    EXPECT_EQ(test_pdf::FindWord(sheet.Words, "OMB"), nullptr);
    for (const test_pdf::Word& word : sheet.Words) EXPECT_NE(word.Text.front(), '~') << word.Text;

    const std::string picture = std::string(QY_SHELL_TEST_OUTPUT_DIR) + "/patr_copy_a_preprinted";
    std::filesystem::create_directories(QY_SHELL_TEST_OUTPUT_DIR);
    test_pdf::CommandOutput("pdftoppm -r 50 -png -singlefile -f 1 -l 1 " + test_pdf::Quoted(pdf) + " " +
                            test_pdf::Quoted(picture) + " 2>&1");
    EXPECT_TRUE(std::filesystem::exists(picture + ".png"));
}

} // namespace
} // namespace patr_preprinted_print_forms_test
} // namespace formkit::testing
