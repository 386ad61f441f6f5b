// Print Forms of the W-2 window on computer-drawn forms, into the PDF
// printer, read back with pdftotext -bbox: copy B of three W-2s on two
// sheets, the forms at 0.5 and 6.0 in with their strips directly below
// (4.67 and 10.17 in); Copy A of three ending with an empty form in the
// lower half of its second sheet; the W-3 from its three images; Jane's
// values where the images put them; the employer of a jurisdiction the
// images do not serve refused.
#include "tests/forms/print_forms_fixture.h"
#include "tests/formkit/printed_file_notice_expectation.h"

#include "formkit/gdi_print_dialog.h"
#include "platform/widgets/qt_text.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/pdf_inspection.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace formkit::testing {
namespace {

constexpr int kW2PrintForm = 27;

// The tops of every word `text` of `page`, in inches, top to bottom.
std::vector<double> TopsOf(const test_pdf::Page& page, std::string_view text) {
    std::vector<double> tops;
    for (const test_pdf::Word& word : page.Words)
        if (word.Text == text) tops.push_back(word.YMin / kPrintFormsPointsPerInch);
    std::ranges::sort(tops);
    return tops;
}

class W2PrintFormsTest : public PrintFormsTest {
protected:
    // The W-2 window of an employer with `names` as its employees.
    TTaxChild& OpenW2(std::initializer_list<std::string_view> names, std::string_view taxCode = "") {
        printFormsEditor_ = "FirstName";
        TTaxChild& form = OpenPrintingForm(kW2PrintForm);
        zod::TZODTable& client = dm_->Client();
        client.Edit();
        client.FieldByName("TINType").SetAsString("EIN");
        client.FieldByName("TIN").SetAsString("271234567");
        client.FieldByName("W2TypeOfEmployer").SetAsString("R");
        client.FieldByName("MMREFTaxCode").SetAsString(std::string(taxCode));
        client.Post();
        platform::TDataSet& returns = form.GetDataSet();
        form.Busy().Importing = true;
        int n = 0;
        for (const std::string_view name : names) {
            returns.Append();
            returns.FieldByName("Id").SetAsString(dm_->Client().FieldByName("Id").AsString());
            returns.FieldByName("TINType").SetAsString("SSN");
            returns.FieldByName("TIN").SetAsString("41234567" + std::to_string(++n));
            returns.FieldByName("FirstName").SetAsString(std::string(name));
            returns.FieldByName("MiddleInitial").SetAsString("Q");
            returns.FieldByName("LastName").SetAsString("PUBLIC");
            returns.FieldByName("Street").SetAsString("12 ELM ST");
            returns.FieldByName("City").SetAsString("SPRINGFIELD");
            returns.FieldByName("State").SetAsString("IL");
            returns.FieldByName("Zip").SetAsString("62701");
            returns.FieldByName("Wages").SetAsString("50000.00");
            returns.FieldByName("B12Code1").SetAsString("D");
            returns.FieldByName("B12Amt1").SetAsString("1000.00");
            returns.FieldByName("State1").SetAsString("CA");
            returns.FieldByName("State1Wages").SetAsString("50000.00");
            returns.FieldByName("Reissue").SetAsBoolean(n == 1);
            returns.FieldByName("Summary").SetAsBoolean(true);
            returns.Post();
        }
        form.Busy().Importing = false;
        returns.First();
        return form;
    }
};

TEST_F(W2PrintFormsTest, CopyBOfThreeW2sPrintsTwoFormsASheetWithTheirStripsBelow) {
    TTaxChild& form = OpenW2({"ANN", "BEN", "CARL"});
    std::string caption;
    ExpectPrinterSetup();
    ExpectPrintedFileNotice(dialogs_, {CopyPdf(form, "B")});
    PrintForms(form, [&](TGDIDlg& dialog) {
        shell::testing::ExpectWindowLooksRight(dialog, "gdi_print_options_w2");
        caption = platform::ui::FromQString(dialog.Box(GdiBox::B).text());
        dialog.Box(GdiBox::B).click();
        dialog.PrintButton().click();
        EXPECT_EQ(dialog.OverlayList(), (std::vector<std::string>{"W2B", "W2BBOT"}));
    });
    EXPECT_EQ(caption, "Copy &B for Employee's Federal Return");
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(CopyPdf(form, "B"));
    ASSERT_EQ(pages.size(), 2U);
    // The employee's first name 2.29 in below the form's top on its base
    // line: the same distance from 0.5 in and from 6.0 in.
    const double first = PrintedTopOf(pages[0], "ANN") - 0.5;
    EXPECT_GT(first, 2.0);
    EXPECT_LT(first, 2.3);
    EXPECT_NEAR(PrintedTopOf(pages[0], "BEN") - 6.0, first, 0.02);
    EXPECT_NEAR(PrintedTopOf(pages[1], "CARL") - 0.5, first, 0.02);
    // The strips' legend "Wage and Tax Statement" about 0.12 in below the
    // strips' tops at 4.67 and 10.17 in; one strip on the last sheet.
    const std::vector<double> strips = TopsOf(pages[0], "Statement");
    ASSERT_EQ(strips.size(), 2U);
    const double legend = strips[0] - 4.67;
    EXPECT_GT(legend, 0.0);
    EXPECT_LT(legend, 0.25);
    EXPECT_NEAR(strips[1] - 10.17, legend, 0.02);
    EXPECT_EQ(TopsOf(pages[1], "Statement").size(), 1U);
    // Ann's values: the SSN, box 1, box 12a's code, the reissued notice.
    EXPECT_NE(test_pdf::FindWord(pages[0].Words, "412-34-5671"), nullptr);
    EXPECT_NE(test_pdf::FindWord(pages[0].Words, "50000.00"), nullptr);
    EXPECT_NE(test_pdf::FindWord(pages[0].Words, "1000.00"), nullptr);
    EXPECT_NE(test_pdf::FindWord(pages[0].Words, "REISSUED"), nullptr);
    EXPECT_NE(test_pdf::FindWord(pages[0].Words, "27-1234567"), nullptr);
    for (const test_pdf::Page& page : pages) {
        EXPECT_NEAR(page.Height, 11 * kPrintFormsPointsPerInch, 0.5);
        EXPECT_EQ(PrintedTokensLeft(page), std::vector<std::string>{});
    }
}

TEST_F(W2PrintFormsTest, CopyAOfThreeEndsWithAnEmptyFormInTheLowerHalf) {
    TTaxChild& form = OpenW2({"ANN", "BEN", "CARL"});
    ExpectPrinterSetup();
    ExpectPrintedFileNotice(dialogs_, {CopyPdf(form, "A")});
    PrintForms(form, [&](TGDIDlg& dialog) {
        if (!dialog.SsaApproved().isChecked()) dialog.SsaApproved().click();
        dialog.Box(GdiBox::A).click();
        dialog.PrintButton().click();
        EXPECT_EQ(dialog.OverlayList(), (std::vector<std::string>{"W2A", "W2ATOPM", "W2A", "W2ABOTM"}));
    });
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(CopyPdf(form, "A"));
    ASSERT_EQ(pages.size(), 2U);
    // Two forms a sheet, each with its "22222" at the top of its form.
    for (const test_pdf::Page& page : pages) {
        const std::vector<double> forms = TopsOf(page, "22222");
        ASSERT_EQ(forms.size(), 2U);
        EXPECT_NEAR(forms[1] - forms[0], 5.5, 0.02);
        EXPECT_GT(forms[0], 0.5);
        EXPECT_LT(forms[0], 0.75);
        EXPECT_EQ(PrintedTokensLeft(page), std::vector<std::string>{});
    }
    // The lower form of the last sheet is empty: Carl's name, SSN and
    // wages once, in the upper form.
    EXPECT_EQ(TopsOf(pages[1], "PUBLIC").size(), 1U);
    EXPECT_EQ(TopsOf(pages[1], "412-34-5673").size(), 1U);
    EXPECT_LT(PrintedTopOf(pages[1], "CARL"), 5.5);
    EXPECT_EQ(TopsOf(pages[0], "PUBLIC").size(), 2U);
}

TEST_F(W2PrintFormsTest, SummaryPrintsTheW3FromItsThreeImages) {
    TTaxChild& form = OpenW2({"ANN", "BEN"});
    ExpectPrinterSetup();
    const std::string file = shell::PrintJobFile(program_, shell::IsPdfPrinterSelected(*printer_),
                                                 platform::ui::FromQString(form.windowTitle()) + " W-3");
    ExpectPrintedFileNotice(dialogs_, {file});
    std::string status;
    PrintForms(form, [&](TGDIDlg& dialog) {
        if (!dialog.SsaApproved().isChecked()) dialog.SsaApproved().click();
        dialog.Box(GdiBox::Summary).click();
        dialog.PrintButton().click();
        EXPECT_EQ(dialog.OverlayList(), (std::vector<std::string>{"W3TOP", "W3MID", "W3BOT"}));
        status = platform::ui::FromQString(dialog.MessageLabel().text());
    });
    EXPECT_EQ(status, "Transmittal W-3 is complete and is now printing");
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(file);
    ASSERT_EQ(pages.size(), 1U);
    const test_pdf::Page& page = pages[0];
    // The top image at 0.5 in ("33333"), boxes 15 to 19 from 5.17 in, the
    // form's title in the bottom image from 5.97 in.
    const double top = PrintedTopOf(page, "33333");
    EXPECT_GT(top, 0.5);
    EXPECT_LT(top, 0.75);
    const double transmittal = PrintedTopOf(page, "Transmittal");
    EXPECT_GT(transmittal, 5.97 + 1.3);
    EXPECT_LT(transmittal, 5.97 + 1.6);
    // Two forms, box 1's total, the EIN, kind of payer 941 ticked.
    EXPECT_NE(test_pdf::FindWord(page.Words, "2"), nullptr);
    EXPECT_NE(test_pdf::FindWord(page.Words, "100000.00"), nullptr);
    EXPECT_NE(test_pdf::FindWord(page.Words, "27-1234567"), nullptr);
    EXPECT_EQ(PrintedTokensLeft(page), std::vector<std::string>{});
}

TEST_F(W2PrintFormsTest, ThePressureSealPrintsOnLegalPaperAndCopyBOnLetter) {
    TTaxChild& form = OpenW2({"ANN"});
    ExpectPrinterSetup();
    // The two copies one after the other in the same session.
    ExpectPrintedFileNotice(dialogs_, {CopyPdf(form, "Pressure Seal")});
    ExpectPrintedFileNotice(dialogs_, {CopyPdf(form, "B")});
    PrintForms(form, [&](TGDIDlg& dialog) {
        dialog.Box(GdiBox::PressureSeal).click();
        dialog.PrintButton().click();
        EXPECT_FALSE(dialog.Box(GdiBox::PressureSeal).isChecked());
        dialog.Box(GdiBox::B).click();
        dialog.PrintButton().click();
    });
    const std::vector<test_pdf::Page> seal = test_pdf::Pages(CopyPdf(form, "Pressure Seal"));
    ASSERT_EQ(seal.size(), 1U);
    EXPECT_NEAR(seal[0].Height, 14 * kPrintFormsPointsPerInch, 0.5);
    // Four forms and the mailer part from 10.75 in with the employee's
    // name and address.
    EXPECT_EQ(TopsOf(seal[0], "Statement").size(), 4U);
    const std::vector<double> names = TopsOf(seal[0], "PUBLIC");
    ASSERT_EQ(names.size(), 5U);
    EXPECT_GT(names.back(), 10.75);
    EXPECT_EQ(PrintedTokensLeft(seal[0]), std::vector<std::string>{});
    const std::vector<test_pdf::Page> b = test_pdf::Pages(CopyPdf(form, "B"));
    ASSERT_EQ(b.size(), 1U);
    EXPECT_NEAR(b[0].Height, 11 * kPrintFormsPointsPerInch, 0.5);
}

TEST_F(W2PrintFormsTest, AGuamEmployerPrintsTheGuamCopiesWithTheirInstructions) {
    TTaxChild& form = OpenW2({"ANN"}, "G");
    std::string caption;
    ExpectPrinterSetup();
    ExpectPrintedFileNotice(dialogs_, {CopyPdf(form, "B")});
    PrintForms(form, [&](TGDIDlg& dialog) {
        shell::testing::ExpectWindowLooksRight(dialog, "gdi_print_options_w2_guam");
        caption = platform::ui::FromQString(dialog.Box(GdiBox::B).text());
        EXPECT_FALSE(dialog.Box(GdiBox::A).isEnabled());
        dialog.Box(GdiBox::B).click();
        dialog.Box(GdiBox::BInstructions).click();
        dialog.PrintButton().click();
        EXPECT_EQ(dialog.OverlayList(), (std::vector<std::string>{"W2GUB", "W2GUBBOT", "W2GUBI"}));
    });
    EXPECT_EQ(caption, "Copy &B for Employee's Tax Return");
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(CopyPdf(form, "B"));
    ASSERT_EQ(pages.size(), 1U);
    EXPECT_NE(test_pdf::FindWord(pages[0].Words, "W-2GU"), nullptr);
    // The instructions from 5.75 in.
    const double notice = PrintedTopOf(pages[0], "Notice");
    EXPECT_GT(notice, 5.75);
    EXPECT_LT(notice, 6.1);
    EXPECT_EQ(PrintedTokensLeft(pages[0]), std::vector<std::string>{});
}

TEST_F(W2PrintFormsTest, TruncatedSsnsPrintOnCopyBButNeverOnCopy1) {
    TTaxChild& form = OpenW2({"ANN"});
    ExpectPrinterSetup();
    ExpectPrintedFileNotice(dialogs_, {CopyPdf(form, "B")});
    ExpectPrintedFileNotice(dialogs_, {CopyPdf(form, "1")});
    PrintForms(form, [&](TGDIDlg& dialog) {
        if (!dialog.SuppressTin().isChecked()) dialog.SuppressTin().click();
        dialog.Box(GdiBox::B).click();
        dialog.PrintButton().click();
        dialog.Box(GdiBox::One).click();
        dialog.PrintButton().click();
    });
    struct Case {
        const char* copy;
        const char* shown;
        const char* hidden;
    };
    for (const Case& c : {Case{"B", "XXX-XX-5671", "412-34-5671"}, Case{"1", "412-34-5671", "XXX-XX-5671"}}) {
        SCOPED_TRACE(c.copy);
        const std::vector<test_pdf::Page> pages = test_pdf::Pages(CopyPdf(form, c.copy));
        ASSERT_EQ(pages.size(), 1U);
        EXPECT_NE(test_pdf::FindWord(pages[0].Words, c.shown), nullptr);
        EXPECT_EQ(test_pdf::FindWord(pages[0].Words, c.hidden), nullptr);
    }
}

// An employee without an SSN: "APPLIED FOR" when it was applied for,
// else zeros, and nothing on a copy that truncates SSNs.
TEST_F(W2PrintFormsTest, AnSsnAppliedForPrintsSoInBoxA) {
    TTaxChild& form = OpenW2({"ANN", "BEN"});
    platform::TDataSet& returns = form.GetDataSet();
    form.Busy().Importing = true;
    for (returns.First(); !returns.Eof(); returns.Next()) {
        returns.Edit();
        returns.FieldByName("TIN").SetAsString("");
        returns.FieldByName("AppliedFor").SetAsBoolean(returns.FieldByName("FirstName").AsString() == "ANN");
        returns.Post();
    }
    form.Busy().Importing = false;
    returns.First();
    ExpectPrinterSetup();
    ExpectPrintedFileNotice(dialogs_, {CopyPdf(form, "1")});
    ExpectPrintedFileNotice(dialogs_, {CopyPdf(form, "B")});
    PrintForms(form, [&](TGDIDlg& dialog) {
        dialog.Box(GdiBox::One).click();
        dialog.PrintButton().click();
        if (!dialog.SuppressTin().isChecked()) dialog.SuppressTin().click();
        dialog.Box(GdiBox::B).click();
        dialog.PrintButton().click();
    });
    struct Case {
        const char* copy;
        std::size_t zeros;
    };
    for (const Case& c : {Case{"1", 1}, Case{"B", 0}}) {
        SCOPED_TRACE(c.copy);
        const std::vector<test_pdf::Page> pages = test_pdf::Pages(CopyPdf(form, c.copy));
        ASSERT_EQ(pages.size(), 1U);
        // Ann's form, the upper one, says her SSN was applied for.
        const std::vector<double> applied = TopsOf(pages[0], "APPLIED");
        ASSERT_EQ(applied.size(), 1U);
        EXPECT_LT(applied[0], 1.0);
        EXPECT_EQ(TopsOf(pages[0], "000-00-0000").size(), c.zeros);
        EXPECT_EQ(PrintedTokensLeft(pages[0]), std::vector<std::string>{});
    }
}

TEST_F(W2PrintFormsTest, AnEmployerOfPuertoRicoIsRefusedComputerDrawnForms) {
    TTaxChild& form = OpenW2({"ANN"}, "P");
    dialogs_.ExpectMessageBox("GDI: Employer's tax jurisdiction is not supported", "Error",
                              platform::ui::DialogButtons::Ok, platform::ui::DialogIcon::Error,
                              platform::ui::DialogResult::Ok);
    QWidget* name = form.EditorOf("FirstName");
    name->setFocus();
    QTest::keyClick(name, Qt::Key_F, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
} // namespace formkit::testing
