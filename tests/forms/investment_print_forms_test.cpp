// Print Forms of the 1099-INT window on computer-drawn forms, into the PDF
// printer, read back with pdftotext -bbox: copy B two to a letter sheet at
// 0.3 and 5.8 in, copy B with its instructions one return a sheet with the
// instructions below the cut line at 5.5 in, the pressure-seal sheet of
// instructions, form and mailer on legal paper (on letter where the
// printer has no legal paper), the values of the boxes and the payer's RTN
// where the images put them, and a run where no return qualifies; copies
// B, C, 1 and 2 of each of the four forms two to a letter sheet; the
// 1099-B's copy B marked printed into one PDF a recipient.
#include "tests/forms/print_forms_fixture.h"
#include "tests/formkit/printed_file_notice_expectation.h"

#include "formkit/printing/form_catalog_checks.h"
#include "formkit/printing/form_sheet_layout.h"
#include "formkit/printing/gdi_copy_layouts.h"
#include "formkit/printing/gdi_print_dialog.h"
#include "forms/investment/investment_descriptions.h"
#include "platform/widgets/qt_text.h"
#include "shell/pdf_options_dialog.h"
#include "tests/support/pdf_inspection.h"
#include "tests/shell/window_screenshot.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace formkit::testing {
namespace {

constexpr int kInvestmentPrintInt = 3;

// The sheets of the four forms as the printed forms need them, in inches:
// the form in a slot of half a letter sheet, the instructions below it, the
// legal pressure-seal sheet's panels, and the 1096 type box's column.
TEST(InvestmentSheetLayoutsTest, EachFormHasItsOwnSheet) {
    struct Case {
        const FormDescription* form;
        SheetPanel first, second;
        std::array<SheetPanel, 3> seal;
        float typeBoxColumn;
    };
    const Case cases[] = {
        {&forms::investment::kBDescription, {0.5, 0.35, 7.3, 5.0}, {0.5, 0.25, 7.5, 4.5},
         {{{0.625, 0.6, 7.5, 4.5}, {0.625, 5.25, 7.3, 4.75}, {0.5, 11.0, 7.3, 2.75}}}, 46.5F},
        {&forms::investment::kDivDescription, {0.5, 0.3, 7.3, 4.7}, {0.5, 0.25, 7.5, 4.4272},
         {{{0.625, 0.65625, 7.5, 4.4272}, {0.59375, 5.28125, 7.3, 4.7}, {0.5, 11.0, 7.3, 2.75}}}, 63.5F},
        {&forms::investment::kIntDescription, {0.5, 0.3, 7.3, 4.7}, {0.5, 0.25, 7.5, 4.7},
         {{{0.625, 0.49375, 7.5, 4.7}, {0.625, 5.28125, 7.3, 4.7}, {0.5, 11.0, 7.3, 2.75}}}, 72.25F},
        {&forms::investment::kOidDescription, {0.5, 0.35, 7.3, 4.7}, {0.5, 0.25, 7.5, 4.7},
         {{{0.625, 0.49375, 7.5, 4.7}, {0.625, 5.28125, 7.3, 4.7}, {0.5, 11.0, 7.3, 3.2}}}, 24.5F},
    };
    const auto same = [](const SheetPanel& a, const SheetPanel& b) {
        return a.X == b.X && a.Y == b.Y && a.Width == b.Width && a.Height == b.Height;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form->className);
        const FormSheetLayout& layout = FormSheetLayoutOf(*c.form);
        EXPECT_EQ(layout.SlotsPerPage, 2);
        EXPECT_TRUE(same(layout.First, c.first));
        EXPECT_TRUE(same(layout.Second, c.second));
        for (std::size_t k = 0; k < 3; ++k) EXPECT_TRUE(same(layout.PressureSeal[k], c.seal[k])) << k;
        EXPECT_EQ(layout.TypeBoxColumn, c.typeBoxColumn);
        // The pressure-seal copy is on legal paper.
        const GdiCopyEntry& seal = GdiEntryOf(GdiCopiesOf(*c.form), GdiBox::PressureSeal);
        EXPECT_EQ(seal.Sheet.paper, Paper::Legal);
        EXPECT_EQ(seal.Sheet.pressureSealImages, 3);
    }
}

class InvestmentPrintFormsTest : public PrintFormsTest {
protected:
    // The 1099-INT window, its client's RTN 021000021, with `returns`.
    TTaxChild& OpenInterest(const std::vector<PrintedReturn>& returns) {
        TTaxChild& form = OpenFormWithReturns(kInvestmentPrintInt, returns);
        zod::TZODTable& client = dm_->Client();
        client.Edit();
        client.FieldByName("RTN").SetAsString("021000021");
        client.Post();
        return form;
    }
};

// Every word of `page` that starts with "~": a token left as it stands.
std::vector<std::string> InvestmentTokensLeft(const test_pdf::Page& page) {
    std::vector<std::string> left;
    for (const test_pdf::Word& word : page.Words)
        if (!word.Text.empty() && word.Text.front() == '~') left.push_back(word.Text);
    return left;
}

// The top of `text` on `page` below `from` inches lies within `within`
// inches of it.
void ExpectTopBelow(const test_pdf::Page& page, const std::string& text, double from, double within) {
    const double top = PrintedTopOf(page, text);
    EXPECT_GT(top, from) << text;
    EXPECT_LT(top, from + within) << text;
}

TEST_F(InvestmentPrintFormsTest, CopyBOfThreeReturnsPrintsTwoFormsToALetterSheet) {
    TTaxChild& form = OpenInterest({{"FIRST", {{"InterestIncome", "1234.5"}, {"CUSIP", "ABC123"}}},
                                    {"SECOND", {{"InterestIncome", "-1234.5"}}},
                                    {"THIRD", {{"TaxExempt", "77"}}}});
    PrintCopy(form, "B", {GdiBox::B});
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(CopyPdf(form, "B"));
    ASSERT_EQ(pages.size(), 2U);
    for (const test_pdf::Page& page : pages) {
        EXPECT_NEAR(page.Width / kPrintFormsPointsPerInch, 8.5, 0.01);
        EXPECT_NEAR(page.Height / kPrintFormsPointsPerInch, 11.0, 0.01);
        EXPECT_EQ(InvestmentTokensLeft(page), std::vector<std::string>{});
    }
    // Each name in its slot's recipient block, 1.75 to 2.0 in below the
    // slot's top (0.3 and 5.8 in).
    ExpectTopBelow(pages[0], "FIRST", 0.3 + 1.75, 0.25);
    ExpectTopBelow(pages[0], "SECOND", 5.8 + 1.75, 0.25);
    ExpectTopBelow(pages[1], "THIRD", 0.3 + 1.75, 0.25);
    // Box 1 of each form, 0.85 to 0.95 in below its slot's top; the loss in
    // parentheses; the payer's RTN above it.
    ExpectTopBelow(pages[0], "1234.50", 0.3 + 0.75, 0.2);
    ExpectTopBelow(pages[0], "(", 5.8 + 0.75, 0.2);
    ExpectTopBelow(pages[0], "021000021", 0.3 + 0.35, 0.2);
    EXPECT_NE(pages[0].Find("ABC123"), nullptr);
    EXPECT_NE(pages[1].Find("77.00"), nullptr);
}

TEST_F(InvestmentPrintFormsTest, CopyBWithInstructionsPutsTheInstructionsBelowTheCutOfEachSheet) {
    TTaxChild& form = OpenInterest({{"FIRST", {{"InterestIncome", "10"}}}, {"SECOND", {}}});
    AddOfficePrinter();
    ExpectPrinterSetup("Office Laser");
    ExpectPrintedFileNotice(dialogs_, {CopyPdf(form, "B")});
    PrintForms(form, [&](TGDIDlg& dialog) {
        dialog.Box(GdiBox::B).click();
        ASSERT_TRUE(dialog.Box(GdiBox::BInstructions).isEnabled());
        dialog.Box(GdiBox::BInstructions).click();
        dialog.PrintButton().click();
        EXPECT_EQ(dialog.OverlayList(), (std::vector<std::string>{"INTB", "INTI"}));
    });
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(CopyPdf(form, "B"));
    ASSERT_EQ(pages.size(), 2U);
    for (const test_pdf::Page& page : pages) {
        // The form in the upper half (its CORRECTED legend, the image's
        // first line, just below the slot's top at 0.3 in); the
        // instructions from 5.75 in, below the cut line at 5.5 in.
        ExpectTopBelow(page, "CORRECTED", 0.3, 0.2);
        ExpectTopBelow(page, "Instructions", 5.75, 0.3);
        EXPECT_EQ(InvestmentTokensLeft(page), std::vector<std::string>{});
    }
    EXPECT_NE(pages[0].Find("FIRST"), nullptr);
    EXPECT_NE(pages[1].Find("SECOND"), nullptr);
}

TEST_F(InvestmentPrintFormsTest, PressureSealPrintsInstructionsFormAndMailerOnLegalPaper) {
    TTaxChild& form = OpenInterest({{"FIRST", {{"InterestIncome", "2500"}}}, {"SECOND", {}}});
    PrintCopy(form, "Pressure Seal", {GdiBox::PressureSeal});
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(CopyPdf(form, "Pressure Seal"));
    ASSERT_EQ(pages.size(), 2U);
    for (const test_pdf::Page& page : pages) {
        EXPECT_NEAR(page.Width / kPrintFormsPointsPerInch, 8.5, 0.01);
        EXPECT_NEAR(page.Height / kPrintFormsPointsPerInch, 14.0, 0.01);
        // INTI at 0.49375 in, INTB at 5.28125 in (its copy legend 1 in
        // down), LEGPSEAL at 11.0 in (its notice 1.2 in down).
        ExpectTopBelow(page, "Instructions", 0.49375, 0.4);
        ExpectTopBelow(page, "Copy", 5.28125 + 0.9, 0.3);
        ExpectTopBelow(page, "IMPORTANT", 11.0 + 1.1, 0.3);
        EXPECT_EQ(InvestmentTokensLeft(page), std::vector<std::string>{});
    }
    EXPECT_NE(pages[0].Find("2500.00"), nullptr);
    EXPECT_NE(pages[0].Find("FIRST"), nullptr);
    EXPECT_NE(pages[1].Find("SECOND"), nullptr);
}

// Copies B, C, 1 and 2 of each form, read back with pdftotext: one letter
// sheet of two forms, the first return's name in the upper slot and the
// second's in the lower one (5.5 inches further down), each return's amount
// on the page and no token left as it stands.
struct InvestmentCopiesCase {
    int formType;
    const char* name;
    const char* amountField;
    double slotTop;
};
const InvestmentCopiesCase kInvestmentCopiesCases[] = {
    {8, "1099-B", "Proceeds", 0.35},
    {2, "1099-DIV", "Ordinary", 0.3},
    {kInvestmentPrintInt, "1099-INT", "InterestIncome", 0.3},
    {5, "1099-OID", "Original", 0.35},
};

class InvestmentCopiesTest : public InvestmentPrintFormsTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(InvestmentCopiesTest, EachCopyPrintsTwoFormsToALetterSheet) {
    const InvestmentCopiesCase& f = kInvestmentCopiesCases[GetParam()];
    SCOPED_TRACE(f.name);
    TTaxChild& form = OpenFormWithReturns(f.formType, {{"FIRST", {{f.amountField, "1234.5"}}},
                                                       {"SECOND", {{f.amountField, "77"}}}});
    // The four copies in one run, each into its own PDF.
    const std::pair<const char*, GdiBox> copies[] = {
        {"B", GdiBox::B}, {"C", GdiBox::C}, {"1", GdiBox::One}, {"2", GdiBox::Two}};
    std::vector<std::string> files;
    for (const auto& [label, box] : copies) files.push_back(CopyPdf(form, label));
    ExpectPrinterSetup();
    ExpectPrintedFileNotice(dialogs_, files);
    PrintForms(form, [&](TGDIDlg& dialog) {
        for (const auto& [label, box] : copies) dialog.Box(box).click();
        dialog.PrintButton().click();
    });
    EXPECT_NO_THROW(dialogs_.Verify());
    for (const auto& [label, box] : copies) {
        SCOPED_TRACE(label);
        const std::vector<test_pdf::Page> pages = test_pdf::Pages(CopyPdf(form, label));
        ASSERT_EQ(pages.size(), 1U);
        const test_pdf::Page& page = pages[0];
        EXPECT_NEAR(page.Width / kPrintFormsPointsPerInch, 8.5, 0.01);
        EXPECT_NEAR(page.Height / kPrintFormsPointsPerInch, 11.0, 0.01);
        EXPECT_EQ(InvestmentTokensLeft(page), std::vector<std::string>{});
        ExpectTopBelow(page, "FIRST", f.slotTop + 1.0, 1.6);
        ExpectTopBelow(page, "SECOND", f.slotTop + 5.5 + 1.0, 1.6);
        EXPECT_NEAR(PrintedTopOf(page, "SECOND") - PrintedTopOf(page, "FIRST"), 5.5, 0.01);
        EXPECT_NE(page.Find("1234.50"), nullptr);
        EXPECT_NE(page.Find("77.00"), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(InvestmentForms, InvestmentCopiesTest, ::testing::Values(0U, 1U, 2U, 3U));


// Copy B of the 1099-B window with its instructions and "Mark as printed",
// written per recipient: the PDF options named by TIN, the folder asked,
// then one PDF a recipient, each one sheet with the recipient's form in
// the upper slot and the instructions below it, read back; both returns
// marked printed.
TEST_F(InvestmentPrintFormsTest, CopyBPerRecipientWritesOnePdfARecipientAndMarksThemPrinted) {
    constexpr int kForm1099B = 8;
    TTaxChild& form = OpenFormWithReturns(kForm1099B, {{"FIRST", {{"Proceeds", "1234.5"}, {"TIN", "412345678"}}},
                                                       {"SECOND", {{"Proceeds", "-1234.5"}, {"TIN", "512345678"}}}});
    const std::string chosen = (jobs_.Path() / "RECIPIENTS").string();
    std::filesystem::create_directories(chosen);
    ExpectPrinterSetup();
    dialogs_.ExpectFolder("Select the Folder for PDF Files", (jobs_.Path() / "ACME_1099-B").string(), chosen);
    // The notice names the folder and the count of files.
    ExpectPrintedFileNotice(dialogs_, {chosen + "/one.pdf", chosen + "/two.pdf"});
    bool optionsShown = false;
    PrintForms(form, [&](TGDIDlg& dialog) {
        dialog.Box(GdiBox::B).click();
        dialog.Box(GdiBox::BInstructions).click();
        if (!dialog.MarkPrinted().isChecked()) dialog.MarkPrinted().click();
        AnswerPdfOptionsOverThePrintDialog([&](shell::TfmPDFOptions& options) {
            optionsShown = true;
            shell::testing::ExpectWindowLooksRight(options, "investment_pdf_options");
            options.Choice(shell::PdfNaming::TIN).click();
            options.OkButton().click();
        });
        dialog.PrintButton().click();
    });
    EXPECT_TRUE(optionsShown);
    EXPECT_NO_THROW(dialogs_.Verify());
    std::vector<std::string> pdfs;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(chosen))
        if (entry.path().extension() == ".pdf") pdfs.push_back(entry.path().string());
    std::sort(pdfs.begin(), pdfs.end());
    ASSERT_EQ(pdfs.size(), 2U) << ::testing::PrintToString(pdfs);
    const char* names[] = {"FIRST", "SECOND"};
    for (std::size_t i = 0; i < pdfs.size(); ++i) {
        SCOPED_TRACE(pdfs[i]);
        const std::vector<test_pdf::Page> pages = test_pdf::Pages(pdfs[i]);
        ASSERT_EQ(pages.size(), 1U);
        EXPECT_NEAR(pages[0].Height / kPrintFormsPointsPerInch, 11.0, 0.01);
        EXPECT_EQ(InvestmentTokensLeft(pages[0]), std::vector<std::string>{});
        EXPECT_NE(pages[0].Find(names[i]), nullptr);
        EXPECT_EQ(pages[0].Find(names[1 - i]), nullptr) << "one recipient a file";
        ExpectTopBelow(pages[0], "Instructions", 5.75, 0.3);
    }
    platform::TDataSet& returns = form.GetDataSet();
    for (returns.First(); !returns.Eof(); returns.Next())
        EXPECT_TRUE(returns.FieldByName("Printed").AsBoolean()) << returns.FieldByName("Name1").AsString();
}

// A printer that takes no legal paper prints the pressure-seal copy on the
// letter paper it holds: no error, the instructions and the form in their
// places on a letter page (the mailer's panel falls below its edge).
TEST_F(InvestmentPrintFormsTest, PressureSealOnAPrinterWithoutLegalPaperPrintsOnLetter) {
    store_->CreateKey("Printers\\RODURID").SetValue("LetterOnly", platform::settings::SettingsValue::OfInteger(1));
    printer_->Refresh();
    TTaxChild& form = OpenInterest({{"FIRST", {{"InterestIncome", "2500"}}}});
    PrintCopy(form, "Pressure Seal", {GdiBox::PressureSeal});
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(CopyPdf(form, "Pressure Seal"));
    ASSERT_EQ(pages.size(), 1U);
    EXPECT_NEAR(pages[0].Width / kPrintFormsPointsPerInch, 8.5, 0.01);
    EXPECT_NEAR(pages[0].Height / kPrintFormsPointsPerInch, 11.0, 0.01);
    ExpectTopBelow(pages[0], "Instructions", 0.49375, 0.4);
    ExpectTopBelow(pages[0], "Copy", 5.28125 + 0.9, 0.3);
    EXPECT_NE(pages[0].Find("2500.00"), nullptr);
    EXPECT_NO_THROW(dialogs_.Verify());
}

// Copies B and C asked where every return is void or printed: copy B
// prints nothing and is unchecked as done, the run ends there and copy C
// stays checked for a later press of Print.
TEST_F(InvestmentPrintFormsTest, ACopyWithNoReturnToPrintSaysSo) {
    TTaxChild& form = OpenInterest({{"FIRST", {{"Void", "True"}}}, {"SECOND", {{"Printed", "True"}}}});
    ExpectPrinterSetup();
    std::string message;
    PrintForms(form, [&](TGDIDlg& dialog) {
        dialog.Box(GdiBox::B).click();
        dialog.Box(GdiBox::C).click();
        dialog.PrintButton().click();
        message = platform::ui::FromQString(dialog.MessageLabel().text());
        EXPECT_FALSE(dialog.Box(GdiBox::B).isChecked());
        EXPECT_TRUE(dialog.Box(GdiBox::C).isChecked());
    });
    EXPECT_EQ(message, "Nothing to print?");
    EXPECT_FALSE(std::filesystem::exists(CopyPdf(form, "B")));
    EXPECT_FALSE(std::filesystem::exists(CopyPdf(form, "C")));
}

// The 1099-B, 1099-DIV and 1099-INT forms print for the program's tax year
// only; the 1099-OID carries its year and prints for a client of 2023.
TEST_F(InvestmentPrintFormsTest, OnlyTheDiscountFormPrintsForAClientOfAnotherYear) {
    OpenPrintingForm(kInvestmentPrintInt);
    zod::TZODTable& client = dm_->Client();
    client.Edit();
    client.FieldByName("TaxYear").SetAsString("2023");
    client.Post();
    for (const int formType : {8, 2, kInvestmentPrintInt}) {
        TTaxChild* form = Open(formType);
        ASSERT_NE(form, nullptr);
        // Print Forms is offered while the window has returns.
        AddPrintedReturns(*form, {{"ONE", {}}});
        SCOPED_TRACE(form->Description().className);
        dialogs_.ExpectMessageBox("You need to use Quillory for 2023.", "Unable to print 2023 forms!",
                                  platform::ui::DialogButtons::Ok, platform::ui::DialogIcon::Warning,
                                  platform::ui::DialogResult::Ok);
        QWidget* name = form->EditorOf("Name1");
        name->setFocus();
        QTest::keyClick(name, Qt::Key_F, Qt::ControlModifier);
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    TTaxChild* discount = Open(5);
    ASSERT_NE(discount, nullptr);
    AddPrintedReturns(*discount, {{"ONE", {}}});
    ExpectPrinterSetup();
    bool shown = false;
    PrintForms(*discount, [&](TGDIDlg&) { shown = true; });
    EXPECT_TRUE(shown);
}

// Each form's "GDI Print Options": the recipient copy's caption, the
// preprinted copy named after the form, and a picture of the dialog (one
// window per test).
struct DialogForm {
    int formType;
    const char* name;
};
class InvestmentPrintDialogTest : public InvestmentPrintFormsTest, public ::testing::WithParamInterface<DialogForm> {};

TEST_P(InvestmentPrintDialogTest, TheDialogNamesTheFormsCopies) {
    const DialogForm& f = GetParam();
    TTaxChild& form = OpenFormWithReturns(f.formType, {{"ONE", {}}});
    ExpectPrinterSetup();
    bool shown = false;
    PrintForms(form, [&](TGDIDlg& dialog) {
        shown = true;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("GDI Print Options"));
        EXPECT_EQ(platform::ui::FromQString(dialog.Box(GdiBox::B).text()), "Copy &B for Recipient");
        EXPECT_NE(platform::ui::FromQString(dialog.Box(GdiBox::A).text()).find(f.name), std::string::npos);
        shell::testing::ExpectWindowLooksRight(dialog, std::string("gdi_print_options_") + f.name);
    });
    EXPECT_TRUE(shown);
}

INSTANTIATE_TEST_SUITE_P(InvestmentForms, InvestmentPrintDialogTest,
                         ::testing::Values(DialogForm{8, "1099-B"}, DialogForm{2, "1099-DIV"},
                                           DialogForm{kInvestmentPrintInt, "1099-INT"}, DialogForm{5, "1099-OID"}));

} // namespace
} // namespace formkit::testing
