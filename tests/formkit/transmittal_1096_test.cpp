// The transmittal form 1096: the line of the type-of-return "X" by form;
// the client's values read from its row; the preprinted 1096 read back with
// pdftotext -bbox (every item at its column and line, the TIN's column by
// TIN type, the "X" on its form's line, amounts padded to their pictures'
// widths, a zero amount suppressed); and the 1096 image (plain and
// substitute copy) placed on the page and filled, kept as a picture.
#include "formkit/printing/transmittal_1096.h"

#include "datamodel/table_writers.h"
#include "engine/access/table.h"
#include "formkit/printing/form_printer.h"
#include "platform/clock/clock.h"
#include "platform/datetime/date_time.h"
#include "platform/datetime/date_time_text.h"
#include "platform/print/printer_canvas.h"
#include "tests/formkit/form_image_print_fixture.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <string>
#include <vector>

namespace formkit::testing {
namespace {

TEST(Transmittal1096Test, TheTypeBoxLineOfEachRow) {
    struct Case {
        TransmittalTypeBoxRow row;
        float line;
    };
    const Case cases[] = {
        {TransmittalTypeBoxRow::First, 24.75F},
        {TransmittalTypeBoxRow::Second, 28.25F},
        {TransmittalTypeBoxRow::Third, 31.5F},
    };
    for (const Case& c : cases) EXPECT_EQ(TransmittalTypeBoxLine(c.row), c.line) << static_cast<int>(c.row);
}

// The 1096's client, as a test writes it.
TransmittalTokenValues Northwind() {
    TransmittalTokenValues values;
    values.Name1 = "NORTHWIND";
    values.Name2 = "TRADERS";
    values.Street1 = "400 HARBOR WAY";
    values.Street2 = "FLOOR 2";
    values.City = "SEATTLE";
    values.State = "WA";
    values.Zip = "98101";
    values.ZipExt = "2200";
    values.Contact = "MARGO";
    values.Telephone = "  2065550100 ";
    values.EMail = "MARGO@NORTHWIND.TEST";
    values.Fax = " 2065550199 ";
    values.TINType = "EIN";
    values.TIN = "123456789";
    values.FormCount = 17;
    values.TaxWithheld = platform::Currency::FromScaled(12345600); // 1,234.56
    values.TotalReported = platform::Currency::FromScaled(987654300); // 98,765.43
    return values;
}

class Transmittal1096PrintTest : public FormImagePrintTest {
protected:
    // Prints `values` onto a preprinted 1096 of a form on `row` of the
    // type boxes with the "X" at column 50; answers the page's words.
    std::vector<test_pdf::Word> Preprinted(const TransmittalTokenValues& values, TransmittalTypeBoxRow row,
                                           bool suppressDashes = false) {
        const std::string pdf = Pdf("preprinted.pdf");
        {
            platform::print::PrinterCanvas canvas(*printer_, pdf, "1096");
            FormPrinter printer(canvas, fields_, program_, mainWindow_);
            Print1096Preprinted(printer, values, suppressDashes, 50, row);
            canvas.EndDoc();
        }
        return test_pdf::FirstPageWords(pdf);
    }
};

// A word's left edge at `column` (tenths of an inch from 1), `chars`
// characters of the 10-point font (6 points each) further right, and its
// bottom `lines` sixths of an inch below `reference`'s.
void ExpectAt(const std::vector<test_pdf::Word>& words, const std::string& text, double column, double lines,
              const test_pdf::Word& reference, int chars = 0) {
    const test_pdf::Word* word = test_pdf::FindWord(words, text);
    ASSERT_NE(word, nullptr) << text;
    EXPECT_NEAR(word->XMin, Points((column - 1) / 10) + chars * 6.0, 0.6) << text;
    EXPECT_NEAR(word->YMax - reference.YMax, lines * 12.0, 0.6) << text;
}

TEST_F(Transmittal1096PrintTest, ThePreprintedItemsLandOnTheirColumnsAndLines) {
    const std::vector<test_pdf::Word> words = Preprinted(Northwind(), TransmittalTypeBoxRow::Second);
    const test_pdf::Word* name = test_pdf::FindWord(words, "NORTHWIND");
    ASSERT_NE(name, nullptr);
    EXPECT_NEAR(name->XMin, Points(0.9), 0.6);
    // Its bottom on line 8.5 (17 / 12 inch): within the font's descent.
    EXPECT_NEAR(name->YMax, Points(8.5 / 6), 3.0);
    ExpectAt(words, "TRADERS", 10, 1, *name);
    ExpectAt(words, "400", 10, 3, *name);
    ExpectAt(words, "FLOOR", 10, 4, *name);
    ExpectAt(words, "SEATTLE", 10, 6, *name);
    ExpectAt(words, "98101-2200", 10, 6, *name, 11);
    ExpectAt(words, "MARGO", 10, 8, *name);
    ExpectAt(words, "2065550100", 35, 8, *name); // trimmed
    ExpectAt(words, "MARGO@NORTHWIND.TEST", 8, 10, *name);
    ExpectAt(words, "2065550199", 35, 10, *name);
    ExpectAt(words, "12-3456789", 8, 12, *name);
    ExpectAt(words, "17", 38, 12, *name);
    // The amounts fill their pictures' widths (13 and 15 characters of 6
    // points), the leading zeros blanked.
    const test_pdf::Word* tax = test_pdf::FindWord(words, "1234.56");
    const test_pdf::Word* total = test_pdf::FindWord(words, "98765.43");
    ASSERT_TRUE(tax != nullptr && total != nullptr);
    EXPECT_NEAR(tax->XMax, Points(4.6) + 13 * 6, 1.0);
    EXPECT_NEAR(total->XMax, Points(6.3) + 15 * 6, 1.0);
    EXPECT_NEAR(tax->YMax, total->YMax, 0.1);
    // The second row (the 1099-NEC's): the "X" on line 28.25.
    ExpectAt(words, "X", 50, 28.25 - 8.5, *name);
    EXPECT_EQ(words.size(), 19U);
}

TEST_F(Transmittal1096PrintTest, TheTinColumnAndTheTypeBoxLineFollowTheClientAndTheForm) {
    struct Case {
        const char* name;
        TransmittalTypeBoxRow row;
        const char* tinType;
        bool suppressDashes;
        const char* tinText;
        double tinColumn;
        double xLine;
    };
    const Case cases[] = {
        {"second row, an EIN", TransmittalTypeBoxRow::Second, "EIN", false, "12-3456789", 8, 28.25},
        {"first row, an SSN", TransmittalTypeBoxRow::First, "SSN", false, "123-45-6789", 22, 24.75},
        {"third row, an SSN without dashes", TransmittalTypeBoxRow::Third, "SSN", true, "123456789", 22, 31.5},
        {"second row, another TIN type", TransmittalTypeBoxRow::Second, "ATN", false, "123456789", 8, 28.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TransmittalTokenValues values = Northwind();
        values.TINType = c.tinType;
        const std::vector<test_pdf::Word> words = Preprinted(values, c.row, c.suppressDashes);
        const test_pdf::Word* name = test_pdf::FindWord(words, "NORTHWIND");
        ASSERT_NE(name, nullptr);
        ExpectAt(words, c.tinText, c.tinColumn, 12, *name);
        ExpectAt(words, "X", 50, c.xLine - 8.5, *name);
    }
}

TEST_F(Transmittal1096PrintTest, AForeignClientPrintsItsFittedCityLineAndZeroAmountsAreSuppressed) {
    TransmittalTokenValues values = Northwind();
    values.Foreign = true;
    values.Street3 = "VANCOUVER";
    values.ForeignState = "BC";
    values.PostalCode = "V6B1A1";
    values.TaxWithheld = platform::Currency{};
    const std::vector<test_pdf::Word> words = Preprinted(values, TransmittalTypeBoxRow::Second);
    const test_pdf::Word* name = test_pdf::FindWord(words, "NORTHWIND");
    ASSERT_NE(name, nullptr);
    ExpectAt(words, "VANCOUVER", 10, 6, *name);
    ExpectAt(words, "V6B1A1", 10, 6, *name, 13);
    EXPECT_EQ(test_pdf::FindWord(words, "SEATTLE"), nullptr);
    EXPECT_EQ(test_pdf::FindWord(words, "0.00"), nullptr);
    EXPECT_NE(test_pdf::FindWord(words, "98765.43"), nullptr);
}

TEST_F(Transmittal1096PrintTest, TheClientRowGivesTheValues) {
    datamodel::CreateClientTable(datamodel::kCurrentYearDatabaseName);
    zod::TZODTable& client = dm_->Client();
    client.Open();
    client.Insert();
    client.FieldByName("Id").SetAsString("NW");
    client.FieldByName("Name1").SetAsString("NORTHWIND");
    client.FieldByName("Street1").SetAsString("400 HARBOR WAY");
    client.FieldByName("Street3").SetAsString("VANCOUVER");
    client.FieldByName("MMREFForeignState").SetAsString("BC");
    client.FieldByName("MMREFPostalCode").SetAsString("V6B1A1");
    client.FieldByName("Foreign").SetAsBoolean(true);
    client.FieldByName("ContactForQuestions").SetAsString("MARGO");
    client.FieldByName("TelephoneForQuestions").SetAsString("2065550100");
    client.FieldByName("EMail").SetAsString("MARGO@NORTHWIND.TEST");
    client.FieldByName("Fax").SetAsString("2065550199");
    client.FieldByName("TINType").SetAsString("SSN");
    client.FieldByName("TIN").SetAsString("123456789");
    client.FieldByName("CorrectedReturns").SetAsBoolean(true);
    client.Post();
    program_.PrefSuppressZero = false;
    // Today is the handed clock's date, not the installed clock's.
    platform::ManualClock handed(platform::SystemTime{2026, 2, 2, 17, 9, 30, 0, 0});
    platform::ManualClock installed(platform::SystemTime{2031, 7, 2, 20, 23, 59, 58, 0});
    const platform::ScopedClock installing(installed);
    const TransmittalTokenValues values = TransmittalValuesOf(
        client, datamodel::TClientAddressRecord{"F1", "F2", "F3", "F4", "F5"}, program_, handed);
    EXPECT_EQ(values.Name1, "NORTHWIND");
    EXPECT_EQ(values.Street1, "400 HARBOR WAY");
    EXPECT_TRUE(values.Foreign);
    EXPECT_EQ(values.Street3, "VANCOUVER");
    EXPECT_EQ(values.ForeignState, "BC");
    EXPECT_EQ(values.PostalCode, "V6B1A1");
    EXPECT_EQ(values.Contact, "MARGO");
    EXPECT_EQ(values.Telephone, "2065550100");
    EXPECT_EQ(values.EMail, "MARGO@NORTHWIND.TEST");
    EXPECT_EQ(values.Fax, "2065550199");
    EXPECT_EQ(values.TINType, "SSN");
    EXPECT_EQ(values.TIN, "123456789");
    EXPECT_TRUE(values.CorrectedReturns);
    EXPECT_EQ(values.Today, platform::DateToStr(platform::EncodeDate(2026, 2, 17)));
    EXPECT_EQ(values.Filer[4], "F5");
    EXPECT_FALSE(values.ZeroRules.SuppressZero);
    EXPECT_EQ(values.FormCount, 0);
}

TEST_F(Transmittal1096PrintTest, TheImageIsPlacedAndFilledAndTheSubstituteCopyHasNoInstructions) {
    TransmittalTokenValues values = Northwind();
    values.ReturnTypeCode = "NE";
    for (const bool substitute : {false, true}) {
        SCOPED_TRACE(substitute ? "1096IRS" : "1096");
        const std::string pdf = Pdf(substitute ? "1096IRS.pdf" : "1096.pdf");
        {
            platform::print::PrinterCanvas canvas(*printer_, pdf, "1096");
            Print1096FromImage(canvas, Loader(), fields_, values, substitute);
            canvas.EndDoc();
        }
        const std::vector<test_pdf::Word> words = test_pdf::FirstPageWords(pdf);
        // "~FF.1" is 0.15 inch right of and 1.26 inch below the image's
        // corner, which is 0.625 / 0.25 inch from the paper's.
        const test_pdf::Word* name = test_pdf::FindWord(words, "NORTHWIND");
        ASSERT_NE(name, nullptr);
        EXPECT_NEAR(name->XMin, Points(0.625 + 0.15), 1.0);
        EXPECT_NEAR(name->YMax, Points(0.25 + 1.26), 4.0);
        EXPECT_NE(test_pdf::FindWord(words, "12-3456789"), nullptr);
        EXPECT_NE(test_pdf::FindWord(words, "17"), nullptr);
        EXPECT_NE(test_pdf::FindWord(words, "1234.56"), nullptr);
        EXPECT_NE(test_pdf::FindWord(words, "1096"), nullptr);
        // No token is left unfilled.
        for (const test_pdf::Word& word : words) EXPECT_NE(word.Text.front(), '~') << word.Text;
        // The plain copy carries the instructions, the substitute copy not.
        EXPECT_EQ(test_pdf::FindWord(words, "Future") != nullptr, !substitute);
        if (!substitute) {
            const QImage page(QString::fromStdString(SavePagePicture(pdf, 0, "transmittal_1096_image")));
            ASSERT_FALSE(page.isNull());
            EXPECT_EQ(page.width(), 425); // 8.5 inches at 50 dots per inch
            EXPECT_EQ(page.height(), 550);
            // Ink within the image's rectangle, white paper left of it.
            int dark = 0;
            for (int y = 20; y < 530; y += 5)
                for (int x = 40; x < 400; x += 5) dark += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
            EXPECT_GT(dark, 200);
            for (int y = 0; y < 550; y += 10) EXPECT_GT(qGray(page.pixel(10, y)), 240) << y;
        }
    }
}

} // namespace
} // namespace formkit::testing
