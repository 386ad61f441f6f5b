// Print Forms of the W-2C window on computer-drawn forms, into the PDF
// printer, read back with pdftotext -bbox: one W-2c a sheet, its top strip
// at 0.41 in, the body below it and the bottom strip naming the copy from
// 9.99 in; a previously reported 0 beside a correct 100.00 printed 0.00
// and 100.00; a changed social security wage printing both Medicare wage
// boxes; the W-3c after its options dialog, from its one image at 0.66 in;
// a cancelled options dialog printing nothing and totals of two years
// printing no W-3c; copy C written per recipient, its files named and
// protected by each employee's SSN. Every prompt scripted.
#include "tests/forms/print_forms_fixture.h"
#include "tests/formkit/printed_file_notice_expectation.h"

#include "formkit/printing/gdi_print_dialog.h"
#include "forms/w2/w2c_image_tokens.h"
#include "forms/w2/w3c_options_dialog.h"
#include "forms/w2/w3c_totals.h"
#include "platform/pdf/pdf_files.h"
#include "platform/widgets/qt_text.h"
#include "shell/pdf_options_dialog.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/pdf_inspection.h"
#include "tests/support/qt_modal_answer.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace formkit::testing {
namespace {

constexpr int kW2cPrintForm = 28;

// The tops of every word `text` of `page`, in inches, top to bottom.
std::vector<double> W2cTopsOf(const test_pdf::Page& page, std::string_view text) {
    std::vector<double> tops;
    for (const test_pdf::Word& word : page.Words)
        if (word.Text == text) tops.push_back(word.YMin / kPrintFormsPointsPerInch);
    std::ranges::sort(tops);
    return tops;
}

// One W-2c: the name and its columns (column -> text).
struct W2cReturn {
    std::string_view first;
    std::vector<std::pair<std::string, std::string>> columns;
};

class W2cPrintFormsTest : public PrintFormsTest {
protected:
    TTaxChild& OpenW2c(const std::vector<W2cReturn>& corrections) {
        printFormsEditor_ = "FirstName";
        TTaxChild& form = OpenPrintingForm(kW2cPrintForm);
        zod::TZODTable& client = dm_->Client();
        client.Edit();
        client.FieldByName("TINType").SetAsString("EIN");
        client.FieldByName("TIN").SetAsString("271234567");
        client.FieldByName("W2TypeOfEmployer").SetAsString("R");
        client.Post();
        platform::TDataSet& returns = form.GetDataSet();
        form.Busy().Importing = true;
        int n = 0;
        for (const W2cReturn& correction : corrections) {
            returns.Append();
            returns.FieldByName("Id").SetAsString(dm_->Client().FieldByName("Id").AsString());
            returns.FieldByName("Year").SetAsString("2023");
            returns.FieldByName("SSN").SetAsString("41234567" + std::to_string(++n));
            returns.FieldByName("FirstName").SetAsString(std::string(correction.first));
            returns.FieldByName("LastName").SetAsString("PUBLIC");
            returns.FieldByName("Street").SetAsString("12 ELM ST");
            returns.FieldByName("City").SetAsString("SPRINGFIELD");
            returns.FieldByName("State").SetAsString("IL");
            returns.FieldByName("Zip").SetAsString("62701");
            returns.FieldByName("Summary").SetAsBoolean(true);
            for (const auto& [field, text] : correction.columns) returns.FieldByName(field).SetAsString(text);
            returns.Post();
        }
        form.Busy().Importing = false;
        returns.First();
        return form;
    }

    // Ann: wages 0 corrected to 100.00, social security wages 0 to 50.00,
    // no Medicare wages on either side; Ben: wages 200.00 to 250.00 only.
    TTaxChild& OpenAnnAndBen() {
        return OpenW2c({{"ANN", {{"CWages", "100.00"}, {"CSSWages", "50.00"}, {"PState1", "CA"}}},
                        {"BEN", {{"PWages", "200.00"}, {"CWages", "250.00"}, {"CState1", "NY"}}}});
    }

    std::string W3cPdf(TTaxChild& form) const {
        return shell::PrintJobFile(program_, shell::IsPdfPrinterSelected(*printer_),
                                   platform::ui::FromQString(form.windowTitle()) + " W-3C");
    }

    // Summary W-3c printed with the options dialog answered by `options`.
    std::string PrintW3c(TTaxChild& form, const std::function<void(forms::w2::TfmW3COptions&)>& options) {
        std::string status;
        PrintForms(form, [&](TGDIDlg& dialog) {
            dialog.Box(GdiBox::Summary).click();
            qytest::AnswerModalOver(&dialog, [&](QWidget* modal) {
                auto* dialog3 = dynamic_cast<forms::w2::TfmW3COptions*>(modal);
                if (dialog3 == nullptr) modal->close();
                ASSERT_NE(dialog3, nullptr);
                options(*dialog3);
            });
            dialog.PrintButton().click();
            status = platform::ui::FromQString(dialog.MessageLabel().text());
        });
        return status;
    }
};

// Copy C written per recipient: named by the taxpayer identification
// number, each employee's file is named by the SSN the W-2c keeps; as
// encrypted files, each opens with its employee's SSN and with nothing
// else.
TEST_F(W2cPrintFormsTest, CopyCPerRecipientIsNamedAndProtectedByTheEmployeesSsn) {
    TTaxChild& form = OpenAnnAndBen();
    const std::filesystem::path named = jobs_.Path() / "NAMED";
    const std::filesystem::path locked = jobs_.Path() / "LOCKED";
    std::filesystem::create_directories(named);
    std::filesystem::create_directories(locked);
    const std::string proposed = (jobs_.Path() / "ACME_W-2C").string();
    ExpectPrinterSetup();
    dialogs_.ExpectFolder("Select the Folder for PDF Files", proposed, named.string());
    ExpectPrintedFileNotice(dialogs_, {(named / "one.pdf").string(), (named / "two.pdf").string()});
    dialogs_.ExpectFolder("Select the Folder for PDF Files", proposed, locked.string());
    ExpectPrintedFileNotice(dialogs_, {(locked / "one.pdf").string(), (locked / "two.pdf").string()});
    PrintForms(form, [&](TGDIDlg& dialog) {
        for (const shell::PdfNaming naming : {shell::PdfNaming::TIN, shell::PdfNaming::Encrypted}) {
            dialog.Box(GdiBox::C).click();
            AnswerPdfOptionsOverThePrintDialog([naming](shell::TfmPDFOptions& options) {
                options.Choice(naming).click();
                options.OkButton().click();
            });
            dialog.PrintButton().click();
        }
    });
    EXPECT_NO_THROW(dialogs_.Verify());
    // Named by the SSN: Ann's file holds Ann's W-2c only.
    for (const auto& [ssn, first, other] : {std::tuple{"412345671", "ANN", "BEN"}, std::tuple{"412345672", "BEN", "ANN"}}) {
        SCOPED_TRACE(ssn);
        const std::vector<test_pdf::Page> pages = test_pdf::Pages((named / (std::string(ssn) + ".pdf")).string());
        ASSERT_EQ(pages.size(), 1U);
        EXPECT_NE(test_pdf::FindWord(pages[0].Words, first), nullptr);
        EXPECT_EQ(test_pdf::FindWord(pages[0].Words, other), nullptr);
    }
    // Encrypted: each file opens with one employee's SSN, never with the
    // zeros of a missing TIN.
    std::vector<std::string> passwords;
    for (const auto& entry : std::filesystem::directory_iterator(locked)) {
        if (entry.path().extension() != ".pdf") continue;
        SCOPED_TRACE(entry.path().string());
        const std::string file = entry.path().string();
        EXPECT_FALSE(platform::pdf::PdfOpensWith(file, ""));
        EXPECT_FALSE(platform::pdf::PdfOpensWith(file, "000000000"));
        for (const char* ssn : {"412345671", "412345672"})
            if (platform::pdf::PdfOpensWith(file, ssn)) passwords.emplace_back(ssn);
    }
    std::ranges::sort(passwords);
    EXPECT_EQ(passwords, (std::vector<std::string>{"412345671", "412345672"}));
}

TEST_F(W2cPrintFormsTest, CopyBPrintsOneW2cASheetWithItsStripsAboveAndBelow) {
    TTaxChild& form = OpenAnnAndBen();
    ExpectPrinterSetup();
    ExpectPrintedFileNotice(dialogs_, {CopyPdf(form, "B")});
    std::string caption;
    std::vector<std::string> overlays;
    PrintForms(form, [&](TGDIDlg& dialog) {
        shell::testing::ExpectWindowLooksRight(dialog, "gdi_print_options_w2c");
        caption = platform::ui::FromQString(dialog.Box(GdiBox::B).text());
        dialog.Box(GdiBox::B).click();
        dialog.PrintButton().click();
        overlays = dialog.OverlayList();
    });
    EXPECT_EQ(caption, "Copy &B for Employee's Federal Return");
    EXPECT_EQ(overlays, (std::vector<std::string>{"W2CTOP", "W2CBODY", "W2CBBOTM"}));
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(CopyPdf(form, "B"));
    ASSERT_EQ(pages.size(), 2U);
    for (const test_pdf::Page& page : pages) {
        EXPECT_NEAR(page.Height, 11 * kPrintFormsPointsPerInch, 0.5);
        EXPECT_EQ(PrintedTokensLeft(page), std::vector<std::string>{});
        // The top strip's OMB number just below 0.41 in; the body's SSN
        // box from 0.66 in; the copy's legend in the bottom strip from
        // 9.99 in.
        const double omb = PrintedTopOf(page, "1545-0008");
        EXPECT_GT(omb, 0.41);
        EXPECT_LT(omb, 0.66);
        const std::vector<double> legend = W2cTopsOf(page, "FEDERAL");
        ASSERT_EQ(legend.size(), 1U);
        EXPECT_GT(legend[0], 9.9933);
        EXPECT_LT(legend[0], 9.9933 + 0.4167);
        EXPECT_NE(test_pdf::FindWord(page.Words, "27-1234567"), nullptr);
        EXPECT_NE(test_pdf::FindWord(page.Words, "2023"), nullptr);
    }
    // Ann: her SSN in box d below 0.66 in; wages 0.00 and 100.00; social
    // security wages 0.00 and 50.00; her social security wages changed, so
    // both Medicare wage boxes print 0.00 too.
    const test_pdf::Page& ann = pages[0];
    const double ssn = PrintedTopOf(ann, "412-34-5671");
    EXPECT_GT(ssn, 0.66);
    EXPECT_LT(ssn, 0.66 + 0.35);
    EXPECT_EQ(W2cTopsOf(ann, "100.00").size(), 1U);
    EXPECT_EQ(W2cTopsOf(ann, "50.00").size(), 1U);
    const std::vector<double> zeros = W2cTopsOf(ann, "0.00");
    ASSERT_EQ(zeros.size(), 4U);
    // Box 1 and box 3 one row apart, box 5 on the row below box 3 with its
    // two values side by side.
    EXPECT_NEAR(zeros[2], zeros[3], 0.01);
    EXPECT_GT(zeros[2] - zeros[1], 0.3);
    EXPECT_NE(test_pdf::FindWord(ann.Words, "ANN"), nullptr);
    // Ben: his social security wages stand, so no Medicare box prints; the
    // wages pair prints as it is.
    const test_pdf::Page& ben = pages[1];
    EXPECT_NE(test_pdf::FindWord(ben.Words, "412-34-5672"), nullptr);
    EXPECT_NE(test_pdf::FindWord(ben.Words, "200.00"), nullptr);
    EXPECT_NE(test_pdf::FindWord(ben.Words, "250.00"), nullptr);
    EXPECT_TRUE(W2cTopsOf(ben, "0.00").empty());
}

TEST_F(W2cPrintFormsTest, CopyAPrintsItsTallerBottomStripAndMarksPrintedOnTheLastCopy) {
    TTaxChild& form = OpenAnnAndBen();
    ExpectPrinterSetup();
    ExpectPrintedFileNotice(dialogs_, {CopyPdf(form, "A"), CopyPdf(form, "D")});
    std::string status;
    PrintForms(form, [&](TGDIDlg& dialog) {
        for (const GdiBox box : {GdiBox::A, GdiBox::D})
            if (!dialog.Box(box).isChecked()) dialog.Box(box).click();
        if (!dialog.MarkPrinted().isChecked()) dialog.MarkPrinted().click();
        dialog.PrintButton().click();
        status = platform::ui::FromQString(dialog.MessageLabel().text());
    });
    EXPECT_EQ(status, "Total returns printed for each designated form: 2");
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(CopyPdf(form, "A"));
    ASSERT_EQ(pages.size(), 2U);
    for (const test_pdf::Page& page : pages) {
        EXPECT_EQ(PrintedTokensLeft(page), std::vector<std::string>{});
        const double form44444 = PrintedTopOf(page, "44444");
        EXPECT_GT(form44444, 0.41 - 0.05);
        EXPECT_LT(form44444, 0.66);
        // The notice of the 0.666666 in strip below the first two thirds.
        const double notice = PrintedTopOf(page, "Privacy");
        EXPECT_GT(notice, 9.9933 + 0.4167);
        EXPECT_LT(notice, 9.9933 + 0.6667);
    }
    EXPECT_EQ(test_pdf::Pages(CopyPdf(form, "D")).size(), 2U);
    // Copy D, the last copy, marked both printed.
    platform::TDataSet& returns = form.GetDataSet();
    for (returns.First(); !returns.Eof(); returns.Next()) EXPECT_TRUE(returns.FieldByName("Printed").AsBoolean());
}

TEST_F(W2cPrintFormsTest, SummaryPrintsTheW3cAfterItsOptions) {
    TTaxChild& form = OpenAnnAndBen();
    ExpectPrinterSetup();
    ExpectPrintedFileNotice(dialogs_, {W3cPdf(form)});
    const std::string status = PrintW3c(form, [](forms::w2::TfmW3COptions& options) {
        shell::testing::ExpectWindowLooksRight(options, "w3c_options_print");
        options.findChild<QLineEdit*>(QStringLiteral("edIncorrectEIN"))->setText(QStringLiteral("27-7654321"));
        options.findChild<QLineEdit*>(QStringLiteral("edDecreasesLine1"))->setText(QStringLiteral("WAGES OVERSTATED"));
        options.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_EQ(status, "W-3c complete");
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(W3cPdf(form));
    ASSERT_EQ(pages.size(), 1U);
    const test_pdf::Page& page = pages[0];
    EXPECT_EQ(PrintedTokensLeft(page), std::vector<std::string>{});
    // The image from 0.66 in: its "55555" at the top.
    const double top = PrintedTopOf(page, "55555");
    EXPECT_GT(top, 0.66);
    EXPECT_LT(top, 0.9);
    // Two W-2cs; wages 200.00 beside 350.00; the EINs; the year corrected;
    // the explanation.
    EXPECT_NE(test_pdf::FindWord(page.Words, "200.00"), nullptr);
    EXPECT_NE(test_pdf::FindWord(page.Words, "350.00"), nullptr);
    EXPECT_NE(test_pdf::FindWord(page.Words, "27-1234567"), nullptr);
    EXPECT_NE(test_pdf::FindWord(page.Words, "27-7654321"), nullptr);
    EXPECT_NE(test_pdf::FindWord(page.Words, "OVERSTATED"), nullptr);
    EXPECT_NE(test_pdf::FindWord(page.Words, "2023"), nullptr);
    EXPECT_NE(test_pdf::FindWord(page.Words, "2"), nullptr);
}

TEST_F(W2cPrintFormsTest, CancelledOptionsPrintNoW3c) {
    TTaxChild& form = OpenAnnAndBen();
    ExpectPrinterSetup();
    const std::string status = PrintW3c(form, [](forms::w2::TfmW3COptions& options) {
        options.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    });
    EXPECT_EQ(status, "");
    EXPECT_FALSE(std::filesystem::exists(W3cPdf(form)));
}

TEST_F(W2cPrintFormsTest, TotalsOfTwoYearsPrintNoW3c) {
    TTaxChild& form = OpenW2c({{"ANN", {{"CWages", "100.00"}}}, {"BEN", {{"Year", "2022"}, {"CWages", "5.00"}}}});
    ExpectPrinterSetup();
    dialogs_.ExpectMessageBox(std::string(forms::w2::kW3cMixedYears) + ".", "Error", platform::ui::DialogButtons::Ok,
                              platform::ui::DialogIcon::Error, platform::ui::DialogResult::Ok);
    const std::string status = PrintW3c(form, [](forms::w2::TfmW3COptions& options) {
        options.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_EQ(status, "Form W-3c has not been printed");
    EXPECT_FALSE(std::filesystem::exists(W3cPdf(form)));
    EXPECT_FALSE(form.Busy().Printing);
}

} // namespace
} // namespace formkit::testing
