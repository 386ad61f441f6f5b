// Print Forms of the W-2 window on computer-drawn forms, into the PDF
// printer, read back with pdftotext -bbox: copy B of three W-2s on two
// sheets, the forms at 0.5 and 6.0 in with their strips directly below
// (4.67 and 10.17 in); Copy A of three ending with an empty form in the
// lower half of its second sheet; the W-3 from its three images; Jane's
// values where the images put them; the employer of a jurisdiction the
// images do not serve refused. Without "SSA Approved", Copy A and the W-3
// print their values alone at the columns and lines of the preprinted
// forms; the 4-up sheet of a reissued W-2 says so in each form; the
// State/Local Reporting Filter chooses the W-2s and its Cancel prints
// nothing.
#include "tests/forms/print_forms_fixture.h"
#include "tests/formkit/printed_file_notice_expectation.h"

#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "datamodel/table_writers.h"
#include "engine/access/database.h"
#include "engine/access/table.h"
#include "formkit/printing/gdi_print_dialog.h"
#include "forms/w2/state_local_dialog.h"
#include "platform/widgets/qt_text.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/pdf_inspection.h"
#include "tests/support/qt_modal_answer.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <filesystem>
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

// A line of the preprinted forms, in inches.
constexpr double kPreprintedLine = 1.0 / 6.0;

// Expects a word `text` of `page` to start at `column` (tenths of an
// inch, from 1) and to stand on `line` (sixths of an inch) of the slot
// `slotTop` inches down the sheet; answers it (nullptr: none there).
const test_pdf::Word* ExpectOnLine(const test_pdf::Page& page, std::string_view text, double column, double line,
                                   double slotTop = 0) {
    const double left = (column - 1) / 10;
    const double bottom = slotTop + line * kPreprintedLine;
    std::string seen;
    for (const test_pdf::Word& word : page.Words) {
        if (word.Text != text) continue;
        const double x = word.XMin / kPrintFormsPointsPerInch;
        const double y = word.YMax / kPrintFormsPointsPerInch;
        if (std::abs(x - left) < 0.03 && std::abs(y - bottom) < 0.04) return &word;
        seen += " (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    }
    ADD_FAILURE() << text << " not at (" << left << ", " << bottom << "); seen at" << seen;
    return nullptr;
}

// Keeps a picture of `pdf`'s first page as `name`.png for a person to look
// at.
void KeepFirstPage(const std::string& pdf, const std::string& name) {
    const std::string picture = std::string(QY_SHELL_TEST_OUTPUT_DIR) + "/" + name;
    std::filesystem::create_directories(QY_SHELL_TEST_OUTPUT_DIR);
    test_pdf::CommandOutput("pdftoppm -r 50 -png -singlefile -f 1 -l 1 " + test_pdf::Quoted(pdf) + " " +
                            test_pdf::Quoted(picture) + " 2>&1");
    EXPECT_TRUE(std::filesystem::exists(picture + ".png"));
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

// Copy A without "SSA Approved": the values alone, two W-2s a sheet 5.5 in
// apart, each at its column and line of the red-ink form - the SSN 2.5 in
// across and 0.81 in down, the reissued notice above the form, box 1 in
// its ten-digit picture (Courier, a tenth of an inch a character), the
// first name in its 16 characters, the New Jersey private plan as NJ -
// and the whole name above the address only while the employer does not
// keep it off.
TEST_F(W2PrintFormsTest, PreprintedCopyAPutsTheValuesAtTheirColumnsAndLines) {
    TTaxChild& form = OpenW2({"ANNABELLA MARIE", "BEN"});
    platform::TDataSet& returns = form.GetDataSet();
    form.Busy().Importing = true;
    returns.First();
    returns.Edit();
    returns.FieldByName("State2").SetAsString("99");
    returns.Post();
    form.Busy().Importing = false;
    returns.First();
    // The employer's id for the New Jersey private plan.
    datamodel::CreateCSIDTable(datamodel::kCurrentYearDatabaseName);
    zod::TZODTable& csid = dm_->Csid();
    csid.Open();
    csid.Insert();
    csid.FieldByName("ClientID").SetAsString(dm_->Client().FieldByName("Id").AsString());
    csid.FieldByName("State").SetAsString("99");
    csid.FieldByName("StateID").SetAsString("PP12345");
    csid.Post();
    const auto suppressFullName = [this](bool suppress) {
        zod::TZODTable& client = dm_->Client();
        client.Edit();
        client.FieldByName("W2SuppressFullName").SetAsBoolean(suppress);
        client.Post();
    };
    suppressFullName(false);
    const std::string pdf = CopyPdf(form, "A");
    const std::string withName = pdf + ".named.pdf";
    ExpectPrinterSetup();
    ExpectPrintedFileNotice(dialogs_, {pdf});
    ExpectPrintedFileNotice(dialogs_, {pdf});
    PrintForms(form, [&](TGDIDlg& dialog) {
        if (dialog.SsaApproved().isChecked()) dialog.SsaApproved().click();
        EXPECT_EQ(platform::ui::FromQString(dialog.Box(GdiBox::A).text()), "Preprinted &W-2");
        // The State/Local Reporting Filter shows over the dialog: OK.
        const auto passFilter = [&dialog] {
            qytest::AnswerModalOver(&dialog, [](QWidget* modal) {
                QPushButton* ok = modal->findChild<QPushButton*>(QStringLiteral("bOkay"));
                if (ok == nullptr) modal->close();
                ASSERT_NE(ok, nullptr);
                ok->click();
            });
        };
        dialog.Box(GdiBox::A).click();
        passFilter();
        dialog.PrintButton().click();
        EXPECT_EQ(dialog.OverlayList(), std::vector<std::string>{});
        std::filesystem::rename(pdf, withName);
        suppressFullName(true);
        dialog.Box(GdiBox::A).click();
        passFilter();
        dialog.PrintButton().click();
    });
    const std::vector<test_pdf::Page> named = test_pdf::Pages(withName);
    ASSERT_EQ(named.size(), 1U);
    const test_pdf::Page& page = named[0];
    EXPECT_EQ(PrintedTokensLeft(page), std::vector<std::string>{});
    if (const test_pdf::Word* ssn = ExpectOnLine(page, "412-34-5671", 26, 4.85)) {
        EXPECT_NEAR(ssn->XMin / kPrintFormsPointsPerInch, 2.5, 0.02);
        EXPECT_NEAR(ssn->YMax / kPrintFormsPointsPerInch, 0.81, 0.02);
    }
    ExpectOnLine(page, "412-34-5672", 26, 4.85, 5.5);
    ExpectOnLine(page, "REISSUED", 61, 2.5);
    EXPECT_EQ(TopsOf(page, "REISSUED").size(), 1U);
    ExpectOnLine(page, "27-1234567", 20, 6.9);
    ExpectOnLine(page, "27-1234567", 20, 6.9, 5.5);
    // Box 1 ends where its 13-character picture ends (Courier, a tenth of
    // an inch a character), in both forms.
    for (const double top : {0.0, 5.5}) {
        if (const test_pdf::Word* wages = ExpectOnLine(page, "50000.00", 49 + 5, 6.9, top)) {
            EXPECT_NEAR(wages->XMax / kPrintFormsPointsPerInch, 4.8 + 1.3, 0.03);
        }
    }
    // "ANNABELLA MARIE Q" in its 16 characters; her whole name, with the
    // initial, above her address.
    ExpectOnLine(page, "MARIE", 7 + 10, 16.85);
    ExpectOnLine(page, "Q", 7 + 16, 19);
    // Ben's initial beside his first name and in his whole name.
    EXPECT_EQ(TopsOf(page, "Q").size(), 3U);
    // Her private-plan line: NJ and the employer's plan id.
    ExpectOnLine(page, "NJ", 7, 27.7);
    ExpectOnLine(page, "FLI", 11, 27.7);
    ExpectOnLine(page, "PP12345", 11 + 8, 27.7);

    // The employer keeps the whole name off: each name once.
    const std::vector<test_pdf::Page> kept = test_pdf::Pages(pdf);
    ASSERT_EQ(kept.size(), 1U);
    EXPECT_EQ(TopsOf(kept[0], "Q").size(), 1U);
    EXPECT_EQ(TopsOf(kept[0], "PUBLIC").size(), 2U);
    EXPECT_EQ(TopsOf(page, "PUBLIC").size(), 4U);
    KeepFirstPage(withName, "w2_preprinted_copy_a");
}

// The Summary without "SSA Approved": the W-3's values alone on the
// preprinted W-3 in 10 point - the count of W-2s 1.1 in across and
// 1.82 in down, the kind of payer "X" in the box of a 941 employer, the
// employer's name in the 36 characters of its box, the other EIN as an
// EIN.
TEST_F(W2PrintFormsTest, PreprintedW3PutsTheTotalsAtTheirColumnsAndLines) {
    TTaxChild& form = OpenW2({"ANN", "BEN"});
    zod::TZODTable& client = dm_->Client();
    client.Edit();
    client.FieldByName("Name1").SetAsString("ACME WIDGETS AND SONS OF THE VERY LONG NAME");
    client.FieldByName("W3OtherEIN").SetAsString("987654321");
    client.Post();
    ExpectPrinterSetup();
    const std::string file = shell::PrintJobFile(program_, shell::IsPdfPrinterSelected(*printer_),
                                                 platform::ui::FromQString(form.windowTitle()) + " W-3");
    ExpectPrintedFileNotice(dialogs_, {file});
    PrintForms(form, [&](TGDIDlg& dialog) {
        if (dialog.SsaApproved().isChecked()) dialog.SsaApproved().click();
        dialog.Box(GdiBox::Summary).click();
        dialog.PrintButton().click();
        EXPECT_EQ(dialog.OverlayList(), std::vector<std::string>{});
    });
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(file);
    ASSERT_EQ(pages.size(), 1U);
    const test_pdf::Page& page = pages[0];
    if (const test_pdf::Word* count = ExpectOnLine(page, "2", 12, 10.9)) {
        EXPECT_NEAR(count->XMin / kPrintFormsPointsPerInch, 1.1, 0.02);
        EXPECT_NEAR(count->YMax / kPrintFormsPointsPerInch, 1.82, 0.02);
    }
    // Kind of payer 941, kind of employer none of the others.
    ExpectOnLine(page, "X", 18, 7);
    ExpectOnLine(page, "X", 52, 7);
    EXPECT_EQ(TopsOf(page, "X").size(), 2U);
    ExpectOnLine(page, "27-1234567", 15, 12.9);
    ExpectOnLine(page, "98-7654321", 15, 22.9);
    ExpectOnLine(page, "ACME", 7, 14.9);
    // "ACME WIDGETS AND SONS OF THE VERY LONG NAME" cut to 36 characters.
    EXPECT_NE(test_pdf::FindWord(page.Words, "VERY"), nullptr);
    EXPECT_EQ(test_pdf::FindWord(page.Words, "LONG"), nullptr);
    EXPECT_EQ(PrintedTokensLeft(page), std::vector<std::string>{});
    KeepFirstPage(file, "w2_preprinted_w3");
}

// The 4-up sheet of a reissued W-2: each of its four forms (copies B, C, 2
// and 2) says so.
TEST_F(W2PrintFormsTest, TheFourUpSheetOfAReissuedW2SaysSoInEachForm) {
    TTaxChild& form = OpenW2({"ANN"});
    // An office printer: the sheet is not split into per-recipient PDFs.
    AddOfficePrinter();
    ExpectPrinterSetup("Office Laser");
    std::vector<std::string> overlays;
    const std::string pdf = CopyPdf(form, "4UP");
    ExpectPrintedFileNotice(dialogs_, {pdf});
    PrintForms(form, [&](TGDIDlg& dialog) {
        dialog.Box(GdiBox::FourUp).click();
        dialog.PrintButton().click();
        overlays = dialog.OverlayList();
    });
    EXPECT_EQ(overlays.size(), 4U) << ::testing::PrintToString(overlays);
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(pdf);
    ASSERT_EQ(pages.size(), 1U);
    EXPECT_EQ(TopsOf(pages[0], "REISSUED").size(), 4U);
    EXPECT_EQ(TopsOf(pages[0], "412-34-5671").size(), 4U);
    EXPECT_EQ(PrintedTokensLeft(pages[0]), std::vector<std::string>{});
    KeepFirstPage(pdf, "w2_four_up_reissued");
}

// An employer with a state id: Print asks the State/Local Reporting
// Filter first; its Cancel ends the run with nothing printed and the copy
// still checked, PA prints only the W-2 with a PA line.
TEST_F(W2PrintFormsTest, TheStateLocalFilterChoosesTheW2sAndItsCancelPrintsNothing) {
    TTaxChild& form = OpenW2({"ANN", "BEN"});
    platform::TDataSet& returns = form.GetDataSet();
    form.Busy().Importing = true;
    returns.Last();
    returns.Edit();
    returns.FieldByName("State2").SetAsString("PA");
    returns.Post();
    form.Busy().Importing = false;
    returns.First();
    datamodel::CreateCSIDTable(datamodel::kCurrentYearDatabaseName);
    zod::TZODTable& csid = dm_->Csid();
    csid.Open();
    csid.Insert();
    csid.FieldByName("ClientID").SetAsString(dm_->Client().FieldByName("Id").AsString());
    csid.FieldByName("State").SetAsString("CA");
    csid.FieldByName("StateID").SetAsString("123-4567-8");
    csid.Post();
    // Answers the filter over `open` with `state` and OK, or Cancel.
    const auto answerFilter = [](QWidget* open, std::string_view state, bool okay) {
        qytest::AnswerModalOver(open, [state, okay](QWidget* modal) {
            auto* filter = dynamic_cast<forms::w2::TfmStateLocalDialog*>(modal);
            if (filter == nullptr) modal->close();
            ASSERT_NE(filter, nullptr);
            EXPECT_EQ(filter->windowTitle(), QStringLiteral("State/Local Reporting Filter"));
            auto* edit = filter->findChild<QComboBox*>(QStringLiteral("edState"));
            ASSERT_NE(edit, nullptr);
            edit->setFocus();
            QTest::keyClicks(edit, QString::fromLatin1(state.data(), static_cast<int>(state.size())));
            filter->findChild<QPushButton*>(okay ? QStringLiteral("bOkay") : QStringLiteral("bAbort"))->click();
        });
    };
    ExpectPrinterSetup();
    ExpectPrintedFileNotice(dialogs_, {CopyPdf(form, "B")});
    std::string message;
    PrintForms(form, [&](TGDIDlg& dialog) {
        dialog.Box(GdiBox::B).click();
        answerFilter(&dialog, "", false);
        dialog.PrintButton().click();
        EXPECT_TRUE(dialog.Box(GdiBox::B).isChecked());
        EXPECT_FALSE(std::filesystem::exists(CopyPdf(form, "B")));
        answerFilter(&dialog, "pa", true);
        dialog.PrintButton().click();
        message = platform::ui::FromQString(dialog.MessageLabel().text());
    });
    EXPECT_EQ(message, "Total returns printed for each designated form: 1");
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(CopyPdf(form, "B"));
    ASSERT_EQ(pages.size(), 1U);
    EXPECT_NE(test_pdf::FindWord(pages[0].Words, "BEN"), nullptr);
    EXPECT_EQ(test_pdf::FindWord(pages[0].Words, "ANN"), nullptr);
}

// A forms-overlay database without copy B's strip "W2BBOT": Print asks
// whether to cancel the job, naming the image; Yes ends the run, No ends
// it with an error naming the image; nothing is written, nothing marked
// and the copy stays checked.
TEST_F(W2PrintFormsTest, AnImageMissingFromTheDatabaseStopsTheJobNamingIt) {
    TTaxChild& form = OpenW2({"ANN"});
    platform::testing::TempDir app;
    const std::filesystem::path copy(datamodel::FormsOverlayFileName(app.Path().string()));
    std::filesystem::create_directories(copy.parent_path());
    std::filesystem::copy_file(QY_FORMS_OVERLAY_DATABASE, copy);
    {
        constexpr const char* kName = "W2PrintWithoutStrip";
        zod::TZODDatabase database;
        database.SetDatabaseName(kName);
        database.SetDatabaseFileName(copy.string());
        database.Password = std::string(datamodel::kCurrentYearPassword);
        database.Open();
        zod::TZODTable forms;
        forms.SetDatabaseName(kName);
        forms.SetTableName("Forms");
        forms.SetIndexName("IX_FORMID");
        forms.Open();
        forms.SetKey();
        forms.FieldByName("FORMID").SetAsString("W2BBOT");
        ASSERT_TRUE(forms.GotoKey());
        forms.Delete();
        forms.Close();
        database.Close();
    }
    program_.AppFolder = app.Path().string();
    ExpectPrinterSetup();
    const auto ExpectMissingImageQuestion = [this](platform::ui::DialogResult answer) {
    dialogs_.ExpectMessageBox(
        "An error has occurred while attempting to load EMF W2BBOT. It is suggested you cancel this print job and "
        "contact Zelm technical support at " +
            std::string(datamodel::kSupportTelephoneNumber) +
            " for assistance.\r\n\r\nDo you want to cancel this print job?",
        "Confirm", platform::ui::DialogButtons::YesNo, platform::ui::DialogIcon::Question, answer);
    };
    ExpectMissingImageQuestion(platform::ui::DialogResult::Yes);
    // No: the job stops with the image's name all the same.
    ExpectMissingImageQuestion(platform::ui::DialogResult::No);
    dialogs_.ExpectMessageBox("The form image W2BBOT is not in the forms overlay database; printing stopped.", "Error",
                              platform::ui::DialogButtons::Ok, platform::ui::DialogIcon::Error,
                              platform::ui::DialogResult::Ok);
    PrintForms(form, [&](TGDIDlg& dialog) {
        dialog.Box(GdiBox::B).click();
        dialog.PrintButton().click();
        EXPECT_TRUE(dialog.Box(GdiBox::B).isChecked());
        dialog.PrintButton().click();
    });
    EXPECT_FALSE(std::filesystem::exists(CopyPdf(form, "B")));
    EXPECT_FALSE(form.GetDataSet().FieldByName("Printed").AsBoolean());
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
