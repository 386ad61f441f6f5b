// Copy A of the 1099-R on preprinted paper through Print Forms: the
// "Preprinted 1099-R" box ticked with "Fed Copy A" cleared prints the
// values only into the PDF printer, read back with pdftotext -bbox. Two
// forms a sheet 5.5 in apart (the third return on a new sheet); the payer's
// block from line 5.8 at column 6.5, box 1 on line 5.5 and box 2a on line
// 8.5 at column 42, written as zero for a code that asks for it (G) and
// left out for another (7); box 7 at column 44 of line 22; the payer's
// state number after its state cut to 15 at column 54.5 of line 25.9; the
// date of payment as "mmddyy" at column 33 of line 29.9.
#include "tests/forms/print_forms_fixture.h"

#include "datamodel/table_writers.h"
#include "engine/access/table.h"
#include "formkit/printing/gdi_print_dialog.h"
#include "platform/widgets/qt_text.h"
#include "tests/formkit/printed_file_notice_expectation.h"
#include "tests/support/pdf_inspection.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace formkit::testing {
namespace r_preprinted_print_forms_test {
namespace {

constexpr int kFormR = 13;
// A line and a column of the preprinted form, in inches: six lines and ten
// columns an inch, column 1 at the sheet's left edge; two slots a sheet.
constexpr double kLine = 1.0 / 6.0;
constexpr double kColumn = 1.0 / 10.0;
constexpr double kSlot = 5.5;
// One character of the 10-point Courier the values are drawn in.
constexpr double kCharacter = 6.0 / 72.0;

class RPreprintedPrintFormsTest : public PrintFormsTest {
protected:
    // Word `text` of `page` at or below `top` inches (the first found from
    // the top), or a failure.
    static const test_pdf::Word* Find(const test_pdf::Page& page, const std::string& text, double top = 0) {
        for (const test_pdf::Word& word : page.Words)
            if (word.Text == text && word.YMin / kPrintFormsPointsPerInch >= top) return &word;
        ADD_FAILURE() << text << " is not on the page below " << top << " in";
        return nullptr;
    }

    // `word` stands on `line` of `slot`; its left edge at `column`, or
    // with `rightChars` its right edge where a text of that many
    // characters from `column` ends (an amount right-aligned by blanks).
    static void ExpectAt(const test_pdf::Word* word, double column, double line, int slot, int rightChars = 0) {
        ASSERT_NE(word, nullptr);
        SCOPED_TRACE(word->Text);
        EXPECT_NEAR(word->YMax / kPrintFormsPointsPerInch, line * kLine + slot * kSlot, 0.03);
        if (rightChars == 0)
            EXPECT_NEAR(word->XMin / kPrintFormsPointsPerInch, (column - 1) * kColumn, 0.03);
        else
            EXPECT_NEAR(word->XMax / kPrintFormsPointsPerInch, (column - 1) * kColumn + rightChars * kCharacter,
                        0.03);
    }
};

TEST_F(RPreprintedPrintFormsTest, CopyAPrintsTheValuesAtTheirPlacesTwoFormsASheet) {
    TTaxChild& form = OpenFormWithReturns(
        kFormR, {
                    {"FIRST", {{"TINType", "SSN"},
                               {"TIN", "412345678"},
                               {"Street", "1 MAIN ST"},
                               {"Apartment", "4B"},
                               {"City", "DAYTON"},
                               {"State", "OH"},
                               {"Zip", "45402"},
                               {"Gross", "5000.00"},
                               {"Taxable", "4000.00"},
                               {"DistCode", "7"},
                               {"DateOfPayment", "03/15/2024"},
                               {"State1", "CA"},
                               {"State1Tax", "104.00"}}},
                    {"SECOND", {{"Gross", "800.00"}, {"Taxable", "0"}, {"DistCode", "G"}}},
                    {"THIRD", {{"Gross", "300.00"}, {"Taxable", "0"}, {"DistCode", "7"}}},
                });
    // The payer's number for CA, 14 characters.
    datamodel::CreateCSIDTable(datamodel::kCurrentYearDatabaseName);
    zod::TZODTable& csid = dm_->Csid();
    csid.Open();
    csid.Insert();
    csid.FieldByName("ClientID").SetAsString(kClient);
    csid.FieldByName("State").SetAsString("CA");
    csid.FieldByName("StateID").SetAsString("123-4567-89012");
    csid.Post();
    ExpectPrinterSetup();
    const std::string pdf = CopyPdf(form, "Preprinted");
    std::filesystem::remove(pdf);
    ExpectPrintedFileNotice(dialogs_, {pdf});
    std::string caption;
    std::string message;
    PrintForms(form, [&](TGDIDlg& dialog) {
        caption = platform::ui::FromQString(dialog.Box(GdiBox::A).text());
        dialog.Box(GdiBox::A).click();
        dialog.FedCopyA().setChecked(false);
        dialog.PrintButton().click();
        message = platform::ui::FromQString(dialog.MessageLabel().text());
    });
    EXPECT_EQ(caption, "Preprinted 1099-R");
    EXPECT_EQ(message, "Total returns printed for each designated form: 3");
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(pdf);
    ASSERT_EQ(pages.size(), 2U);
    const test_pdf::Page& sheet = pages[0];

    // The payer's first line, box 1 of each return in its slot.
    ExpectAt(Find(sheet, "ACME"), 6.5, 5.8, 0);
    ExpectAt(Find(sheet, "ACME", kSlot), 6.5, 5.8, 1);
    ExpectAt(Find(sheet, "5000.00"), 42, 5.5, 0, 12);
    ExpectAt(Find(sheet, "800.00"), 42, 5.5, 1, 12);
    ExpectAt(Find(pages[1], "300.00"), 42, 5.5, 0, 12);
    // Box 2a: the amount; a zero of code G written, of code 7 left out.
    ExpectAt(Find(sheet, "4000.00"), 42, 8.5, 0, 12);
    ExpectAt(Find(sheet, "0.00", kSlot), 42, 8.5, 1, 12);
    EXPECT_EQ(test_pdf::FindWord(pages[1].Words, "0.00"), nullptr);
    // The TINs, box 7, the state line, the date of payment.
    ExpectAt(Find(sheet, "412-34-5678"), 27, 14.9, 0);
    ExpectAt(Find(sheet, "7"), 44, 22, 0);
    ExpectAt(Find(sheet, "G", kSlot), 44, 22, 1);
    ExpectAt(Find(sheet, "104.00"), 42, 25.9, 0, 12);
    ExpectAt(Find(sheet, "CA/123-4567-890"), 54.5, 25.9, 0);
    ExpectAt(Find(sheet, "031524"), 33, 29.9, 0);
    // The recipient's apartment on a line of its own, beside the street's.
    const test_pdf::Word* street = Find(sheet, "MAIN", 16 * kLine);
    const test_pdf::Word* apartment = Find(sheet, "APT", 16 * kLine);
    ASSERT_TRUE(street && apartment);
    EXPECT_NEAR(std::abs(apartment->YMax - street->YMax) / kPrintFormsPointsPerInch, kLine, 0.03);
    EXPECT_NEAR(apartment->XMin / kPrintFormsPointsPerInch, (6.5 - 1) * kColumn, 0.03);
    // Values only: nothing of the paper form, no token left.
    EXPECT_EQ(test_pdf::FindWord(sheet.Words, "OMB"), nullptr);
    EXPECT_TRUE(PrintedTokensLeft(sheet).empty());
}

} // namespace
} // namespace r_preprinted_print_forms_test
} // namespace formkit::testing
