// The 1099-LTC season through the real program start, every prompt
// answered as a person answers it: the filer made in client management, the
// transmitter typed, Forms > 1099-LTC, a policyholder typed by keys and
// refused first for the insured's TIN and then for the state, mended, and
// a second policyholder who is her own insured; Totals; Print Forms' pressure
// seal addressed to "&Insured" in the addressee dialog, into the PDF
// printer and read back (the insured in the mailer's address block); the
// 1096 printed as the "Sub. Copy" and read back; Ctrl+E writing the federal
// FIRE file whose payee records are read field by field against a position
// table written here from the 2024 Publication 1220; a second filer C002 of
// the same TIN reading the file back; and the control report previewed,
// printed from the preview and read back. The windows' screenshots are kept.
#include "tests/forms/program_walk_steps.h"

#include "shell/ltc_option_dialog.h"

#include <gtest/gtest.h>

#include <QRadioButton>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace formkit {
namespace program_ltc_walk_test {
namespace {

using platform::ui::FromQString;
using program_walk_test::Padded;
using program_walk_test::PayeeField;
using program_walk_test::ProgramWalkStepsTest;

constexpr int kFormLtc = 15;

// The lowest top (in inches) of the word `text` on `page`; -1 when absent.
double LowestTopOf(const test_pdf::Page& page, std::string_view text) {
    double lowest = -1;
    for (const test_pdf::Word& word : page.Words)
        if (word.Text == text) lowest = std::max(lowest, word.YMin / 72.0);
    return lowest;
}

class ProgramLtcWalkTest : public ProgramWalkStepsTest {
protected:
    // Ctrl+F, Pressure Seal, Print: the addressee dialog answered "&Insured"
    // and OK; the PDF's path.
    std::string PrintSealToTheInsured(datamodel::ProgramValues& program, TTaxChild& form, int count) {
        program.PdfFolder = jobs_.Path().string();
        program.PrefPdfOutputFolder = jobs_.Path().string();
        ExpectPrinterSetup(true);
        const std::string pdf = shell::PrintJobFile(program, shell::IsPdfPrinterSelected(*printer_),
                                                    FromQString(form.windowTitle()) + " (Pressure Seal)");
        formkit::testing::ExpectPrintedFileNotice(dialogs_, {pdf});
        bool shown = false;
        bool asked = false;
        std::string message;
        qytest::AnswerNextModal([&](QWidget* modal) {
            auto* dialog = dynamic_cast<TGDIDlg*>(modal);
            if (dialog == nullptr) modal->close();
            ASSERT_NE(dialog, nullptr) << "the print dialog was expected";
            shown = true;
            QMetaObject::invokeMethod(
                qApp,
                [dialog, &asked, &message] {
                    dialog->Box(GdiBox::PressureSeal).click();
                    shell::testing::ExpectWindowLooksRight(*dialog, "ProgramLtcWalkPressureSeal");
                    qytest::AnswerModalOver(dialog, [&asked](QWidget* over) {
                        auto* addressee = dynamic_cast<shell::TfmLTCOption*>(over);
                        if (addressee == nullptr) over->close();
                        ASSERT_NE(addressee, nullptr) << "the addressee dialog was expected";
                        asked = true;
                        EXPECT_EQ(FromQString(addressee->windowTitle()), shell::TfmLTCOption::kCaption);
                        EXPECT_FALSE(addressee->OkButton().isEnabled()) << "OK waits for a choice";
                        addressee->Item(shell::TfmLTCOption::kInsured).click();
                        if (!addressee->OkButton().isEnabled()) {
                            ADD_FAILURE() << "OK stays disabled after a choice";
                            addressee->CancelButton().click();
                            return;
                        }
                        shell::testing::ExpectWindowLooksRight(*addressee, "ProgramLtcWalkAddressee");
                        addressee->OkButton().click();
                    });
                    dialog->PrintButton().click();
                    message = FromQString(dialog->MessageLabel().text());
                    dialog->CancelButton().click();
                },
                Qt::QueuedConnection);
        });
        PressCtrl(form, Qt::Key_F);
        EXPECT_TRUE(shown);
        EXPECT_TRUE(asked) << "the addressee was not asked";
        EXPECT_NO_THROW(dialogs_.Verify());
        EXPECT_EQ(message, "Total returns printed for each designated form: " + std::to_string(count));
        EXPECT_TRUE(std::filesystem::exists(pdf)) << pdf;
        return pdf;
    }

    // Ctrl+F, the summary with its second box, which reads "Sub. Copy": the
    // 1096 drawn from its image into the PDF printer; the PDF's path.
    std::string Print1096SubCopy(datamodel::ProgramValues& program, TTaxChild& form) {
        program.PdfFolder = jobs_.Path().string();
        program.PrefPdfOutputFolder = jobs_.Path().string();
        ExpectPrinterSetup(true);
        const std::string pdf = shell::PrintJobFile(program, shell::IsPdfPrinterSelected(*printer_),
                                                    FromQString(form.windowTitle()) + " 1096");
        formkit::testing::ExpectPrintedFileNotice(dialogs_, {pdf});
        bool shown = false;
        std::string caption;
        std::string message;
        qytest::AnswerNextModal([&](QWidget* modal) {
            auto* dialog = dynamic_cast<TGDIDlg*>(modal);
            if (dialog == nullptr) modal->close();
            ASSERT_NE(dialog, nullptr) << "the print dialog was expected";
            shown = true;
            QMetaObject::invokeMethod(
                qApp,
                [dialog, &caption, &message] {
                    dialog->Box(GdiBox::Summary).click();
                    caption = FromQString(dialog->InfoCopy().text());
                    EXPECT_TRUE(dialog->InfoCopy().isEnabled());
                    if (!dialog->InfoCopy().isChecked()) dialog->InfoCopy().click();
                    shell::testing::ExpectWindowLooksRight(*dialog, "ProgramLtcWalkPrint1096");
                    dialog->PrintButton().click();
                    message = FromQString(dialog->MessageLabel().text());
                    dialog->CancelButton().click();
                },
                Qt::QueuedConnection);
        });
        PressCtrl(form, Qt::Key_F);
        EXPECT_TRUE(shown);
        EXPECT_NO_THROW(dialogs_.Verify());
        EXPECT_EQ(caption, "Sub. Copy");
        EXPECT_EQ(message, "Transmittal 1096 is complete and is now printing");
        EXPECT_TRUE(std::filesystem::exists(pdf)) << pdf;
        return pdf;
    }
};

// Jane, a policyholder paid per diem for her chronically ill husband under
// a qualified contract, and Ann, reimbursed for her own terminal illness.
TEST_F(ProgramLtcWalkTest, LongTermCareBenefitsAreTypedSealedToTheInsuredFiledReadBackAndReported) {
    RunWalk([this](shell::ApplicationForms& forms) {
        shell::TqlMain* main = nullptr;
        TTaxChild* form = StartForm(forms, main, kFormLtc);
        ASSERT_NE(main, nullptr);
        ASSERT_NE(form, nullptr) << "Forms > 1099-LTC opened no form window";
        datamodel::ProgramValues& program = main->Program();
        EXPECT_EQ(form->ReturnTable().GetTableName(), "T00TC001");
        EXPECT_EQ(FromQString(form->windowTitle()), "1099-LTC - C001");

        // 1. Jane: refused for the insured's TIN, then for her state.
        NewRecipientWithoutState(*main, *form, QStringLiteral("412345678"), QStringLiteral("JANE DOE"));
        Type(*form, "Box1", QStringLiteral("1200.00"));
        Type(*form, "Box2", QStringLiteral("50.00"));
        Tick(*form, "PerDiem");
        Tick(*form, "Chronic");
        Tick(*form, "Qualified");
        testing::TypeIntoBox(*form, "Certified", TypedDate("07/04"));
        SaveRefused(*main, *form, "Field \"Insured's Social Security\" requires input.", "InsTIN");
        testing::TypeIntoBox(*form, "InsTIN", "512345678");
        testing::TypeIntoBox(*form, "InsName1", "JOHN DOE");
        testing::TypeIntoBox(*form, "InsStreet", "2 ELM ST");
        testing::TypeIntoBox(*form, "InsCity", "TROY");
        TypeState(*form, "InsState", QStringLiteral("NY"));
        testing::TypeIntoBox(*form, "InsZip", "121800001");
        MendStateAndSave(*main, *form);

        // 2. Ann, her own insured.
        NewHarrisburgRecipient(*main, *form, QStringLiteral("612345670"), QStringLiteral("ANN LEE"));
        Type(*form, "Box1", QStringLiteral("800.00"));
        Tick(*form, "Reimbursed");
        Tick(*form, "Terminal");
        testing::TypeIntoBox(*form, "InsTIN", "612345670");
        testing::TypeIntoBox(*form, "InsName1", "ANN LEE");
        testing::TypeIntoBox(*form, "InsStreet", "3 ELM ST");
        testing::TypeIntoBox(*form, "InsCity", "HARRISBURG");
        TypeState(*form, "InsState", QStringLiteral("PA"));
        testing::TypeIntoBox(*form, "InsZip", "17101");
        Click(*main, "sbOK");
        EXPECT_EQ(form->EditState(), kEditStateBrowse);
        EXPECT_EQ(Stored("T00TC001", {"Name1", "State", "InsTIN", "InsName1", "InsState", "PerDiem", "Reimbursed",
                                      "Chronic", "Terminal", "Qualified"}),
                  (std::vector<std::string>{"JANE DOE|PA|512345678|JOHN DOE|NY|True|False|True|False|True",
                                            "ANN LEE|PA|612345670|ANN LEE|PA|False|True|False|True|False"}));
        shell::testing::ExpectWindowLooksRight(*main->FormWindow(kFormLtc), "ProgramLtcWalk1099Ltc");

        // 3. Totals: two forms and their TIN hash.
        AnswerTotals(*main, "Total forms tallied = 2\r\rHash of TIN: 1024691348");

        // 4. The pressure seal addressed to the insured: the insured's
        // instructions and copy C, then the mailer with the insured in its
        // address block; the policyholder only on the copy above it.
        const std::string seal = PrintSealToTheInsured(program, *form, 2);
        if (std::filesystem::exists(seal)) {
            const std::vector<test_pdf::Page> pages = test_pdf::Pages(seal);
            ASSERT_EQ(pages.size(), 2U) << "one return a sheet";
            const test_pdf::Page& jane = pages[0];
            // The mailer's address block starts 7.375 + 1.9 in down.
            EXPECT_GT(LowestTopOf(jane, "JOHN"), 7.375 + 1.7) << "the insured on the mailer";
            EXPECT_GT(LowestTopOf(jane, "TROY"), 7.375 + 1.7);
            const double policyholder = LowestTopOf(jane, "JANE");
            EXPECT_GT(policyholder, 3.7) << "the policyholder on the copy";
            EXPECT_LT(policyholder, 7.375) << "the policyholder is not on the mailer";
            EXPECT_GT(LowestTopOf(pages[1], "ANN"), 7.375 + 1.7);
            KeepFirstPagePicture(seal, "ProgramLtcWalkPressureSealPage");
        }

        // 5. The 1096 as the substitute copy: two forms, boxes 1 and 2
        // reported.
        const std::string transmittal = Print1096SubCopy(program, *form);
        if (std::filesystem::exists(transmittal)) {
            const std::vector<test_pdf::Word> words = test_pdf::FirstPageWords(transmittal);
            for (const char* word : {"27-1234567", "2050.00"})
                EXPECT_NE(test_pdf::FindWord(words, word), nullptr) << word << " on the 1096";
            for (const test_pdf::Word& word : words) EXPECT_NE(word.Text.front(), '~') << word.Text;
            KeepFirstPagePicture(transmittal, "ProgramLtcWalk1096Page");
        }

        // 6. Ctrl+E: type of return T, amount codes 1 and 2; the insured's
        // fields at their places.
        const std::string file = FileAndCheck(program, *form, "T", 2);
        ExpectPayerRecord(file, "T", "12");
        const std::string year(quillory::kTaxYear);
        ExpectPayeeFields(file, {
            {1, 1, "record type", {"B", "B"}},
            {2, 4, "payment year", {year, year}},
            {11, 1, "type of TIN (2: SSN)", {"2", "2"}},
            {12, 9, "payee's TIN", {"412345678", "612345670"}},
            {55, 12, "amount 1, gross long-term care benefits paid", {"000000120000", "000000080000"}},
            {67, 12, "amount 2, accelerated death benefits paid", {"000000005000", "000000000000"}},
            {79, 12, "amount 3, not used", {"000000000000", "000000000000"}},
            {288, 40, "first payee name line", {Padded("JANE DOE", 40), Padded("ANN LEE", 40)}},
            {368, 40, "payee mailing address", {Padded("1 MAIN ST", 40), Padded("1 MAIN ST", 40)}},
            {448, 40, "payee city", {Padded("HARRISBURG", 40), Padded("HARRISBURG", 40)}},
            {488, 2, "payee state", {"PA", "PA"}},
            {544, 3, "blank", {"   ", "   "}},
            {547, 1, "type of payment indicator (1 per diem, 2 reimbursed)", {"1", "2"}},
            {548, 9, "social security number of insured", {"512345678", "612345670"}},
            {557, 40, "name of insured", {Padded("JOHN DOE", 40), Padded("ANN LEE", 40)}},
            {597, 40, "address of insured", {Padded("2 ELM ST", 40), Padded("3 ELM ST", 40)}},
            {637, 40, "city of insured", {Padded("TROY", 40), Padded("HARRISBURG", 40)}},
            {677, 2, "state of insured", {"NY", "PA"}},
            {679, 9, "ZIP code of insured", {"121800001", "17101    "}},
            {688, 1, "status of illness indicator (1 chronically, 2 terminally ill)", {"1", "2"}},
            {689, 8, "date certified (YYYYMMDD)", {FireDate("07/04"), Padded("", 8)}},
            {697, 1, "qualified contract indicator", {"1", " "}},
            {698, 25, "blank", {Padded("", 25), Padded("", 25)}},
            {723, 12, "state income tax withheld", {"000000000000", "000000000000"}},
            {735, 12, "local income tax withheld", {"000000000000", "000000000000"}},
            {747, 2, "blank (no combined federal/state filing)", {"  ", "  "}},
        });

        // 7. The control report previewed, printed from the preview and read
        // back: the insured beside the policyholder (the insured's ZIP cut
        // to five digits), the kinds of payment and illness, the qualified
        // contract, the count of policyholders.
        std::vector<test_pdf::Page> report = PreviewAndPrint(
            *main, *form, "muMainFilePrintControl", "Control Report", {}, [](clients::TrptPreview& preview) {
                shell::testing::ExpectWindowLooksRight(preview, "ProgramLtcWalkControlReportPreview");
            });
        ASSERT_FALSE(report.empty());
        std::string words;
        for (const test_pdf::Page& page : report)
            for (const test_pdf::Word& word : page.Words) words += word.Text + " ";
        for (const char* word : {"1099-LTC", "JANE", "JOHN", "TROY", "12180", "ANN", "1,200.00", "800.00", "Diem",
                                 "Reimbursed", "Qual.", "Chronically", "Terminally", "policyholders"})
            EXPECT_NE(words.find(word), std::string::npos) << word << " in " << words;
        EXPECT_EQ(words.find("121800001"), std::string::npos) << "the insured's ZIP is cut to five digits";

        // 8. C002 of the same EIN reads the file back: the policyholders,
        // their insured and the codes as filed.
        const std::string riride = files_.File("IRS") + "/RIRIDE";
        TTaxChild* second = SecondFiler(forms, *main, kFormLtc, "C002");
        ASSERT_NE(second, nullptr);
        ImportRiride(program, *second, "C002", riride, 2);
        EXPECT_EQ(second->ReturnTable().GetTableName(), "T00TC002");
        const std::initializer_list<const char*> filed = {
            "Name1",    "TIN",    "Box1",     "Box2",       "InsTIN",  "InsName1", "InsStreet", "InsCity",
            "InsState", "InsZip", "PerDiem", "Reimbursed", "Chronic", "Terminal", "Qualified", "Certified"};
        EXPECT_EQ(Stored("T00TC002", filed), Stored("T00TC001", filed));

        Exit(*main);
    });
}

} // namespace
} // namespace program_ltc_walk_test
} // namespace formkit
