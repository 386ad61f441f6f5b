// Print Forms of copy B of the 1099-R, 1098, 1099-CAP, 1099-PATR and
// 1099-LTC windows on computer-drawn forms, into a PDF read back with
// pdftotext -bbox: the copy's form image is drawn in the first slot of the
// sheet, and a few values of the return stand inside their boxes (the box
// as drawn on the image, placed where the sheet puts the image), and no
// token of the image is left as written on the page. The
// 1099-R 4-up sheet, the legal pressure-seal sheets of the 1099-R and the
// 1098 and the drawn Copy A of the 1099-CAP and 1099-LTC with its strip
// put their images at their places. A picture of each first page
// is kept beside the window pictures.
#include "tests/forms/print_forms_fixture.h"

#include "datamodel/form_registry.h"
#include "formkit/printing/form_catalog_checks.h"
#include "formkit/printing/form_sheet_layout.h"
#include "formkit/printing/gdi_print_dialog.h"
#include "forms/catalog/program_form_catalog.h"
#include "tests/support/pdf_inspection.h"

#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace formkit::testing {
namespace {

// A box of the form image, in inches from the image's top-left corner.
struct ImageBox {
    double Left, Top, Right, Bottom;
};

// A word the return prints and the box it must stand in.
struct PrintedValue {
    std::string Word;
    ImageBox Box;
};

// One return: its name and its columns (column -> text).
using CopyBReturn = std::pair<std::string, std::map<std::string, std::string>>;

struct CopyBCase {
    const char* Name;
    int FormType;
    std::vector<CopyBReturn> Returns;
    std::vector<PrintedValue> Values;
    const char* Picture;
};

// The boxes of each image, as its layout draws them.
constexpr ImageBox kRBox1{3.25, 0.18, 4.75, 0.62};
constexpr ImageBox kRBox4{4.75, 1.36, 6.25, 1.84};
constexpr ImageBox kRBox7{3.25, 2.38, 4.0, 2.88};
constexpr ImageBox kRRecipient{0, 1.5, 3.25, 2.9};
constexpr ImageBox k1098Borrower{0, 1.5, 3.25, 2.5};
constexpr ImageBox k1098Title{5.95, 0.18, 7.3, 0.7};
constexpr ImageBox k1098Box1{3.25, 0.18, 4.85, 0.7};
constexpr ImageBox k1098Box3{4.85, 0.7, 5.95, 1.2};
constexpr ImageBox k1098Box6{3.25, 1.7, 5.95, 2.1};
constexpr ImageBox k1098Box8{3.25, 2.5, 7.3, 3.4};
constexpr ImageBox k1098Box9{0, 2.5, 1.25, 3.1};
constexpr ImageBox k1098Box10{1.25, 2.5, 3.25, 3.2};
constexpr ImageBox k1098Box11{0, 3.6, 3.25, 4.42};
constexpr ImageBox kCapShareholder{0, 1.32, 3.25, 2.3};
constexpr ImageBox kCapBox2{3.25, 0.6, 4.85, 1.04};
constexpr ImageBox kCapBox4{3.25, 1.32, 4.85, 1.7};
constexpr ImageBox kPatrRecipient{0, 1.32, 3.25, 2.3};
constexpr ImageBox kPatrBox1{3.25, 0.18, 4.3, 0.57};
constexpr ImageBox kPatrBox4{4.3, 0.57, 5.35, 0.96};
constexpr ImageBox kLtcPolicyholder{0, 1.32, 3.25, 2.3};
constexpr ImageBox kLtcBox1{3.25, 0.18, 4.85, 0.6};
constexpr ImageBox kLtcInsured{3.25, 1.6, 4.85, 2.2};

const std::vector<CopyBCase>& CopyBCases() {
    static const std::vector<CopyBCase> cases = {
        {"1099-R",
         13,
         {{"JANE", {{"Gross", "10000"}, {"Taxable", "8000"}, {"Federal", "1600"}, {"DistCode", "7"}}}},
         {{"JANE", kRRecipient}, {"10000.00", kRBox1}, {"1600.00", kRBox4}, {"7", kRBox7}},
         "r_copy_b"},
        {"1098",
         17,
         {{"JANE",
           {{"Interest", "5000"}, {"Origination", "03/15/2015"}, {"PointsPaid", "250"}, {"PropertyIndicator", "False"},
            {"PropertyAddress1", "12 MAPLE ST"}, {"NumProperties", "37"}, {"Desc1", "LOT7"}, {"RETax", "1200"},
            {"Acquisition", "06/01/2019"}}}},
         {{"JANE", k1098Borrower}, {"Statement", k1098Title}, {"5000.00", k1098Box1}, {"03/15/2015", k1098Box3},
          {"250.00", k1098Box6}, {"MAPLE", k1098Box8}, {"37", k1098Box9}, {"LOT7", k1098Box10},
          {"$1,200.00", k1098Box10}, {"06/01/2019", k1098Box11}},
         "form_1098_copy_b"},
        {"1099-CAP",
         10,
         {{"JANE", {{"Receipts", "2500"}, {"Classes", "COMMON"}}}},
         {{"JANE", kCapShareholder}, {"2500.00", kCapBox2}, {"COMMON", kCapBox4}},
         "cap_copy_b"},
        {"1099-PATR",
         6,
         {{"JANE", {{"Patronage", "1234.5"}, {"Federal", "100"}}}},
         {{"JANE", kPatrRecipient}, {"1234.50", kPatrBox1}, {"100.00", kPatrBox4}},
         "patr_copy_b"},
        {"1099-LTC",
         15,
         {{"JANE", {{"Box1", "5000"}, {"InsName1", "JOHN"}}}},
         {{"JANE", kLtcPolicyholder}, {"5000.00", kLtcBox1}, {"JOHN", kLtcInsured}},
         "ltc_copy_b"},
    };
    return cases;
}

class CopyBPrintFormsTest : public PrintFormsTest, public ::testing::WithParamInterface<CopyBCase> {};

TEST_P(CopyBPrintFormsTest, TheValuesStandInTheirBoxesOfCopyB) {
    const CopyBCase& c = GetParam();
    TTaxChild& form = OpenFormWithReturns(c.FormType, c.Returns);
    AddOfficePrinter();
    ExpectPrinterSetup("Office Laser");
    ExpectPrintedFileNotice(dialogs_, {CopyPdf(form, "B")});
    PrintForms(form, [](TGDIDlg& dialog) {
        dialog.Box(GdiBox::B).click();
        dialog.PrintButton().click();
    });
    const std::string pdf = CopyPdf(form, "B");
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(pdf);
    ASSERT_EQ(pages.size(), 1U);
    // The image's corner: the first panel of the sheet's first slot.
    const FormDescription* description =
        forms::ProgramFormCatalog().ByType(datamodel::FindFormTypeByName(c.Name));
    ASSERT_NE(description, nullptr);
    const SheetPanel& first = FormSheetLayoutOf(*description).First;
    for (const PrintedValue& value : c.Values) {
        SCOPED_TRACE(value.Word);
        const test_pdf::Word* word = test_pdf::FindWord(pages[0].Words, value.Word);
        ASSERT_NE(word, nullptr);
        const double left = word->XMin / kPrintFormsPointsPerInch - first.X;
        const double top = word->YMin / kPrintFormsPointsPerInch - first.Y;
        const double right = word->XMax / kPrintFormsPointsPerInch - first.X;
        const double bottom = word->YMax / kPrintFormsPointsPerInch - first.Y;
        constexpr double kSlack = 0.02;
        EXPECT_GE(left, value.Box.Left - kSlack);
        EXPECT_LE(right, value.Box.Right + kSlack);
        EXPECT_GE(top, value.Box.Top - kSlack);
        EXPECT_LE(bottom, value.Box.Bottom + kSlack);
    }
    EXPECT_EQ(PrintedTokensLeft(pages[0]), std::vector<std::string>{});
    const std::string picture = std::string(QY_SHELL_TEST_OUTPUT_DIR) + "/" + c.Picture;
    std::filesystem::create_directories(QY_SHELL_TEST_OUTPUT_DIR);
    test_pdf::CommandOutput("pdftoppm -r 50 -png -singlefile -f 1 -l 1 " + test_pdf::Quoted(pdf) + " " +
                            test_pdf::Quoted(picture) + " 2>&1");
    EXPECT_TRUE(std::filesystem::exists(picture + ".png"));
}

INSTANTIATE_TEST_SUITE_P(Forms, CopyBPrintFormsTest, ::testing::ValuesIn(CopyBCases()),
                         [](const ::testing::TestParamInfo<CopyBCase>& info) {
                             std::string name;
                             for (const char ch : std::string(info.param.Name))
                                 if (std::isalnum(static_cast<unsigned char>(ch)) != 0) name.push_back(ch);
                             return "Form" + name;
                         });

} // namespace
} // namespace formkit::testing

namespace formkit::testing {
namespace {

// A word that must stand somewhere between two heights of the page (its
// top, in inches from the top of the sheet), and on which side of the
// middle of the sheet.
struct WordBand {
    std::string Word;
    double From, To;
    int Count; // how many times in the band
};

struct SheetCase {
    const char* Name;
    int FormType;
    const char* Label;
    GdiBox Box;
    double PageHeightPoints; // 792 letter, 1008 legal
    std::vector<WordBand> Bands;
    const char* Picture;
};

const std::vector<SheetCase>& SheetCases() {
    static const std::vector<SheetCase> cases = {
        // The 1099-R 4-up sheet: copies 2 and 2 above, C and B below, each
        // in its quarter; the copy names stand on the copies' top lines.
        {"R4up", 13, "4UP", GdiBox::FourUp, 792,
         {{"Copy", 0.244583, 0.244583 + 0.5, 2}, {"Copy", 5.694583, 5.694583 + 0.5, 2}, {"JANE", 0, 5.5, 2},
          {"JANE", 5.5, 11, 2}},
         "r_four_up"},
        // The W-2G 4-up sheet: copies B, 2 and 2 across the top half of
        // the letter page, copy C and the winner's instructions below.
        {"W2g4up", 29, "B-C-2-2 Universal Format", GdiBox::FourUp, 792,
         {{"JANE", 0, 5.5, 3}, {"JANE", 5.5, 11, 1}, {"Instructions", 5.5, 6.5, 1}},
         "w2g_four_up"},
        // The 1099-R pressure seal on legal paper: four copies in two rows
        // and the mailer below 10.75 inches.
        {"RPressureSeal", 13, "Pressure Seal", GdiBox::PressureSeal, 1008,
         {{"Copy", 0.5, 1.0, 2}, {"Copy", 5.4, 5.9, 2}, {"IMPORTANT", 10.75, 13.75, 1}},
         "r_pressure_seal"},
        // The 1098 pressure seal on legal paper: the instructions at 0.65
        // inch, the form at 5.25 and the mailer at 11.
        {"Form1098PressureSeal", 17, "Pressure Seal", GdiBox::PressureSeal, 1008,
         {{"Instructions", 0.65, 1.0, 1}, {"Statement", 5.25, 6.1, 1}, {"IMPORTANT", 11, 13.75, 1}},
         "form_1098_pressure_seal"},
        // Copy A of the 1099-CAP and 1099-LTC drawn on plain paper: one
        // return in the top slot and the cut-line strip (its notice twice)
        // across the boundary below it at 11/3 inches, nowhere else.
        {"CapCopyA", 10, "A", GdiBox::A, 792,
         {{"Copy", 0.35, 3.55, 1}, {"Separate", 3.55, 3.76, 2}, {"Separate", 0, 11, 2}},
         "cap_copy_a"},
        {"LtcCopyA", 15, "A", GdiBox::A, 792,
         {{"Copy", 0.35, 3.55, 1}, {"Separate", 3.55, 3.76, 2}, {"Separate", 0, 11, 2}},
         "ltc_copy_a"},
    };
    return cases;
}

class SheetPrintFormsTest : public PrintFormsTest, public ::testing::WithParamInterface<SheetCase> {};

TEST_P(SheetPrintFormsTest, TheImagesOfTheSheetStandAtTheirPlaces) {
    const SheetCase& c = GetParam();
    TTaxChild& form = OpenFormWithReturns(c.FormType, {{"JANE", {}}});
    AddOfficePrinter();
    ExpectPrinterSetup("Office Laser");
    ExpectPrintedFileNotice(dialogs_, {CopyPdf(form, c.Label)});
    PrintForms(form, [&c](TGDIDlg& dialog) {
        dialog.Box(c.Box).click();
        dialog.PrintButton().click();
    });
    const std::string pdf = CopyPdf(form, c.Label);
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(pdf);
    ASSERT_EQ(pages.size(), 1U);
    EXPECT_NEAR(pages[0].Width, 612, 1);
    EXPECT_NEAR(pages[0].Height, c.PageHeightPoints, 1);
    for (const WordBand& band : c.Bands) {
        int count = 0;
        for (const test_pdf::Word& word : pages[0].Words) {
            const double top = word.YMin / kPrintFormsPointsPerInch;
            if (word.Text == band.Word && top >= band.From && top <= band.To) ++count;
        }
        EXPECT_EQ(count, band.Count) << band.Word << " between " << band.From << " and " << band.To;
    }
    const std::string picture = std::string(QY_SHELL_TEST_OUTPUT_DIR) + "/" + c.Picture;
    std::filesystem::create_directories(QY_SHELL_TEST_OUTPUT_DIR);
    test_pdf::CommandOutput("pdftoppm -r 50 -png -singlefile -f 1 -l 1 " + test_pdf::Quoted(pdf) + " " +
                            test_pdf::Quoted(picture) + " 2>&1");
    EXPECT_TRUE(std::filesystem::exists(picture + ".png"));
}

INSTANTIATE_TEST_SUITE_P(Sheets, SheetPrintFormsTest, ::testing::ValuesIn(SheetCases()),
                         [](const ::testing::TestParamInfo<SheetCase>& info) { return std::string(info.param.Name); });

} // namespace
} // namespace formkit::testing

namespace formkit::testing {
namespace {

// The payer box of the 1099-R quarter-sheet copies holds four lines and the
// telephone line: a payer whose block fills five lines (two names, two
// streets, the city line) loses its second name there, while the mailer of
// the pressure seal, which is full width, keeps it.
struct CompactPayerCase {
    const char* Name;
    const char* Label;
    GdiBox Box;
    int Panels;        // quarter-sheet copies on the sheet
    int SecondNames;   // the mailer's five-line block
    const char* Picture;
};

class CompactPayerPrintTest : public PrintFormsTest, public ::testing::WithParamInterface<CompactPayerCase> {};

TEST_P(CompactPayerPrintTest, TheQuarterCopiesPrintTheFourLinePayerBlock) {
    const CompactPayerCase& c = GetParam();
    TTaxChild& form = OpenFormWithReturns(13, {{"JANE", {{"Gross", "10000"}, {"DistCode", "7"}}}});
    zod::TZODTable& client = dm_->Client();
    client.Edit();
    client.FieldByName("Name2").SetAsString("PENSIONDESK");
    client.FieldByName("Street1").SetAsString("1 PLAZA");
    client.FieldByName("Street2").SetAsString("SUITE 9");
    client.FieldByName("City").SetAsString("SACRAMENTO");
    client.FieldByName("State").SetAsString("CA");
    client.FieldByName("Zip").SetAsString("95814");
    client.FieldByName("TelephoneForQuestions").SetAsString("916-555-0100");
    client.Post();
    AddOfficePrinter();
    ExpectPrinterSetup("Office Laser");
    ExpectPrintedFileNotice(dialogs_, {CopyPdf(form, c.Label)});
    PrintForms(form, [&c](TGDIDlg& dialog) {
        dialog.Box(c.Box).click();
        dialog.PrintButton().click();
    });
    const std::string pdf = CopyPdf(form, c.Label);
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(pdf);
    ASSERT_EQ(pages.size(), 1U);
    const auto count = [&pages](const std::string& text) {
        int found = 0;
        for (const test_pdf::Word& word : pages[0].Words) found += word.Text == text ? 1 : 0;
        return found;
    };
    // Every quarter copy: the first name, both streets, the city line and
    // the telephone line; the second name only on the mailer.
    EXPECT_EQ(count("ACME"), c.Panels + c.SecondNames);
    EXPECT_EQ(count("PENSIONDESK"), c.SecondNames);
    EXPECT_EQ(count("PLAZA"), c.Panels + c.SecondNames);
    EXPECT_EQ(count("SUITE"), c.Panels + c.SecondNames);
    EXPECT_EQ(count("Telephone:"), c.Panels);
    EXPECT_EQ(count("916-555-0100"), c.Panels);
    // On a quarter copy the telephone line stands right under the city
    // line, inside the payer box (above the TIN captions 1.62 in down).
    for (const test_pdf::Word& word : pages[0].Words) {
        if (word.Text != "Telephone:") continue;
        const test_pdf::Word* city = nullptr;
        for (const test_pdf::Word& other : pages[0].Words)
            if (other.Text == "SACRAMENTO" && std::abs(other.XMin - word.XMin) < 1 && other.YMin < word.YMin &&
                (city == nullptr || other.YMin > city->YMin))
                city = &other;
        ASSERT_NE(city, nullptr);
        EXPECT_NEAR((word.YMin - city->YMin) / kPrintFormsPointsPerInch, 0.1, 0.02);
    }
    EXPECT_EQ(PrintedTokensLeft(pages[0]), std::vector<std::string>{});
    const std::string picture = std::string(QY_SHELL_TEST_OUTPUT_DIR) + "/" + c.Picture;
    std::filesystem::create_directories(QY_SHELL_TEST_OUTPUT_DIR);
    test_pdf::CommandOutput("pdftoppm -r 50 -png -singlefile -f 1 -l 1 " + test_pdf::Quoted(pdf) + " " +
                            test_pdf::Quoted(picture) + " 2>&1");
    EXPECT_TRUE(std::filesystem::exists(picture + ".png"));
}

INSTANTIATE_TEST_SUITE_P(Sheets, CompactPayerPrintTest,
                         ::testing::Values(CompactPayerCase{"FourUp", "4UP", GdiBox::FourUp, 4, 0,
                                                            "r_four_up_payer"},
                                           CompactPayerCase{"PressureSeal", "Pressure Seal", GdiBox::PressureSeal, 4,
                                                            1, "r_pressure_seal_payer"}),
                         [](const ::testing::TestParamInfo<CompactPayerCase>& info) {
                             return std::string(info.param.Name);
                         });

} // namespace
} // namespace formkit::testing
