// The 1099-K season through the real program start, every prompt answered
// as a person answers it: the filer C001 made in client management as an
// EPF, the transmitter typed, Forms > 1099-K, a text file of three lines
// imported with the filter on the client (the other client's line kept
// out), Totals, copy B printed into the PDF printer and read back, then
// once more into one PDF a recipient with "&Mark as printed", the control
// report printed at once and read back, the 1096 printed as an "Info Copy"
// and read back, Ctrl+E writing the federal FIRE
// file whose payee records are read field by field at their places in the
// 2024 Publication 1220 layout, and the Illinois state-only run stopping at
// the return without a transaction count. A second filer C002 of the same
// TIN reads the federal file back through "RIRIDE File...", backs its
// returns up, and a third filer C003 restores them, then types a 1099-G
// return refused for the missing year of its box 2 amount, mends it and
// prints its copy C, read back from the first slot of a letter sheet. The
// windows' screenshots are kept.
#include "tests/forms/program_walk_fixture.h"

#include "quillory/tax_year.h"
#include "shell/pdf_options_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace formkit {
namespace program_payment_card_walk_test {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;
using platform::ui::FromQString;
using program_walk_test::ProgramWageWalkTest;

constexpr int kFormK = 4;
constexpr int kFormG = 11;

std::string LeftIn(std::string_view text, std::size_t width) {
    std::string field(text);
    field.resize(width, ' ');
    return field;
}

// An amount of `cents` as a 12-position FIRE payment amount.
std::string Amount12(long long cents) {
    const std::string digits = std::to_string(cents);
    return std::string(12 - digits.size(), '0') + digits;
}

// A field of a payee record as the 2024 Publication 1220 places it for
// Form 1099-K, with the bytes it must hold.
struct PubField {
    const char* name;
    std::size_t position;
    std::size_t width;
    std::string expected;
};

// The 1099-K's own part of a payee record and its amounts, for a return
// of an EPF filer (type of filer 2): the payment type, the count, the
// PSE's name (at most 29 characters) with a blank and its telephone's
// digits, the merchant code (0000 when there is none), and the amounts by their codes (1 gross, 2
// card not present, 4 federal tax withheld, 5-9 and A-G January to
// December).
std::vector<PubField> KPayeeFields(char paymentType, std::string_view count, std::string_view pse,
                                   std::string_view mcc, long long gross, long long notPresent, long long federal,
                                   long long january, long long december, long long stateTax) {
    return {
        {"record type", 1, 1, "B"},
        {"payment year", 2, 4, std::string(quillory::kTaxYear)},
        {"amount 1 (gross)", 55, 12, Amount12(gross)},
        {"amount 2 (card not present)", 67, 12, Amount12(notPresent)},
        {"amount 3 (unused)", 79, 12, Amount12(0)},
        {"amount 4 (federal tax withheld)", 91, 12, Amount12(federal)},
        {"amount 5 (January)", 103, 12, Amount12(january)},
        {"amount 6 (February)", 115, 12, Amount12(0)},
        {"amount F (November)", 223, 12, Amount12(0)},
        {"amount G (December)", 235, 12, Amount12(december)},
        {"amount H (unused)", 247, 12, Amount12(0)},
        {"blank", 544, 3, "   "},
        {"type of filer indicator", 547, 1, "2"},
        {"type of payment indicator", 548, 1, std::string(1, paymentType)},
        {"number of payment transactions", 549, 13, std::string(count)},
        {"blank", 562, 3, "   "},
        {"payment settlement entity's name and phone number", 565, 40, LeftIn(pse, 40)},
        {"merchant category code", 605, 4, std::string(mcc)},
        {"blank", 609, 54, std::string(54, ' ')},
        {"state income tax withheld", 723, 12, Amount12(stateTax)},
        {"local income tax withheld", 735, 12, Amount12(0)},
        {"combined federal/state code", 747, 2, "  "},
        {"record end", 749, 2, "\r\n"},
    };
}

class ProgramPaymentCardWalkTest : public ProgramWageWalkTest {
protected:
    // The lines of the text file: two of C001's returns and one of another
    // client's, 44 columns each.
    static constexpr const char* kLines =
        "JANE DOE,,1 MAIN ST,,HARRISBURG,PA,17101,,,,SSN,412345678,DOE,K-1,,,NORTHWIND CARD SETTLEMENT SERVICES,"
        "555-111-2222,X,,5411,12,1500.00,250.00,1000.00,0,0,0,0,0,0,0,0,0,0,500.00,30.00,IL,10.00,,0,,,C001\r\n"
        "JOHN ROE,,2 MAIN ST,,HARRISBURG,PA,17101,,,,SSN,512345679,ROE,K-2,,,METRO PAY,800-555-0199,,X,,,75.00,0,"
        "0,0,0,0,0,0,0,0,0,0,0,75.00,0,IL,0,,0,,,C001\r\n"
        "OTHER PAYEE,,3 MAIN ST,,HARRISBURG,PA,17101,,,,SSN,612345678,OTHE,K-3,,,,,X,,5812,4,9.00,0,9.00,0,0,0,0,0,"
        "0,0,0,0,0,0,0,IL,0,,0,,,C009\r\n";

    // The form's window made the active one, as a person's click makes it.
    static void Activate(TTaxChild& form) {
        for (int tries = 0; tries < 50 && QApplication::activeWindow() != form.window(); ++tries) {
            form.window()->activateWindow();
            QTest::qWait(10);
        }
    }

    // The filer's 1099-K role set to EPF in the filer window (a new filer
    // starts as a PSE; checking EPF clears it).
    static void MakeEpf(clients::FilerPages& pages) {
        pages.pcClient->setCurrentIndex(static_cast<int>(clients::FilerPage::General));
        if (!pages.cbEPF->isChecked()) QTest::mouseClick(pages.cbEPF, Qt::LeftButton);
        EXPECT_TRUE(pages.cbEPF->isChecked());
        EXPECT_FALSE(pages.cbPSE->isChecked() || pages.cbTPP->isChecked());
    }

    // A filer `id` of C001's EIN, an EPF as well.
    void MakeAndSelectEpfOfTheSameTin(shell::TqlMain& main, clients::TqlLocateClient& clients,
                                      const std::string& id) {
        MakeAndSelectFilerOfTheSameTin(main, clients, id, MakeEpf);
    }

    // "name|TIN|account|card|network|count|MCC|PSE name|gross|not
    // present|January|December|federal|state|state tax" of every return of
    // `table`, by Counter (amounts in cents).
    static std::vector<std::string> Payees(const std::string& table) {
        zod::TZODTable returns;
        returns.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        returns.SetTableName(table);
        returns.Open();
        std::vector<std::string> rows;
        for (returns.First(); !returns.Eof(); returns.Next()) {
            const auto text = [&](const char* field) { return returns.FieldByName(field).AsString(); };
            const auto cents = [&](const char* field) {
                return std::to_string(returns.FieldByName(field).AsCurrency() / 100);
            };
            const auto flag = [&](const char* field) {
                return std::string(returns.FieldByName(field).AsBoolean() ? "X" : "-");
            };
            rows.push_back(text("Name1") + "|" + text("TIN") + "|" + text("Account") + "|" + flag("TypePC") + "|" +
                           flag("TypeTP") + "|" + std::to_string(returns.FieldByName("NumTrx").AsInteger()) + "|" +
                           text("MCC") + "|" + text("PSEName") + "|" + cents("Gross") + "|" +
                           cents("CardNotPresent") + "|" + cents("Jan") + "|" + cents("Dec") + "|" +
                           cents("Federal") + "|" + text("State1") + "|" + cents("State1Tax"));
        }
        returns.Close();
        return rows;
    }

    // The Counter of the return of `name` in `table`.
    static int CounterOf(const std::string& table, const std::string& name) {
        zod::TZODTable returns;
        returns.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        returns.SetTableName(table);
        returns.Open();
        int counter = -1;
        for (returns.First(); !returns.Eof(); returns.Next())
            if (returns.FieldByName("Name1").AsString() == name) counter = returns.FieldByName("Counter").AsInteger();
        returns.Close();
        return counter;
    }

    // File > Import > ASCII Text File...: kLines written to PAYEES.TXT,
    // the filter on the client taken (two of three lines), appended.
    void ImportWithFilter(datamodel::ProgramValues& program, TTaxChild& form) {
        const std::string textFolder = files_.File("TEXT") + "/";
        std::filesystem::create_directories(textFolder);
        program.PrefTextDirectory = textFolder;
        const std::string textFile = textFolder + "PAYEES.TXT";
        std::ofstream(textFile, std::ios::binary) << kLines;
        dialogs_.ExpectOpenFile("Locate the ASCII Text File for Client \"C001\"", textFolder, "",
                                kTextImportOpenFilter, textFile);
        bool filterShown = false;
        AnswerDialog<TfmASCImportDialog>([&](TfmASCImportDialog& dialog) {
            filterShown = true;
            EXPECT_TRUE(dialog.FilterBox().isEnabled());
            EXPECT_TRUE(FromQString(dialog.FilterBox().text()).starts_with("Enable filtering for selected client "))
                << FromQString(dialog.FilterBox().text());
            if (!dialog.FilterBox().isChecked()) QTest::mouseClick(&dialog.FilterBox(), Qt::LeftButton);
            EXPECT_TRUE(dialog.FilterBox().isChecked());
            shell::testing::ExpectWindowLooksRight(dialog, "ProgramPaymentCardWalkImportFilter");
            QTest::mouseClick(&dialog.OkButton(), Qt::LeftButton);
        });
        // The filtered count: the other client's line is not imported.
        dialogs_.ExpectMessageBox(TextImportConfirmText("PAYEES.TXT", textFolder, 2) + "\r\n\r\nOkay to import?",
                                  "Confirm", DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
        AnswerDialog<TfmTwoPass>([](TfmTwoPass& dialog) {
            QTest::mouseClick(&dialog.Item(TfmTwoPass::kAppend), Qt::LeftButton);
            QTest::mouseClick(&dialog.OkButton(), Qt::LeftButton);
        });
        OwnItem(form, "muMainFileImportText").trigger();
        QCoreApplication::processEvents();
        EXPECT_TRUE(filterShown);
        EXPECT_NO_THROW(dialogs_.Verify());
    }

    // Ctrl+F again: copy B with its instructions into one PDF a recipient,
    // named by TIN in the folder RECIPIENTS, "&Mark as printed" checked;
    // the PDFs written.
    std::vector<std::string> PrintCopyBPerRecipient(datamodel::ProgramValues& program, TTaxChild& form) {
        const std::string chosen = (jobs_.Path() / "RECIPIENTS").string();
        std::filesystem::create_directories(chosen);
        ExpectPrinterSetup(true);
        dialogs_.ExpectFolder("Select the Folder for PDF Files",
                              program.PrefPdfOutputFolder + "/" + program.ActiveClientID + "_1099-K", chosen);
        formkit::testing::ExpectPrintedFileNotice(dialogs_, {chosen + "/one.pdf", chosen + "/two.pdf"});
        bool shown = false;
        bool optionsShown = false;
        qytest::AnswerNextModal([&](QWidget* modal) {
            auto* dialog = dynamic_cast<TGDIDlg*>(modal);
            if (dialog == nullptr) modal->close();
            ASSERT_NE(dialog, nullptr) << "the print dialog was expected";
            shown = true;
            QMetaObject::invokeMethod(
                qApp,
                [dialog, &optionsShown] {
                    dialog->Box(GdiBox::B).click();
                    if (!dialog->Box(GdiBox::BInstructions).isChecked()) dialog->Box(GdiBox::BInstructions).click();
                    if (!dialog->MarkPrinted().isChecked()) dialog->MarkPrinted().click();
                    shell::testing::ExpectWindowLooksRight(*dialog, "ProgramPaymentCardWalkPrintPerRecipient");
                    AnswerDialog<shell::TfmPDFOptions>([&optionsShown](shell::TfmPDFOptions& options) {
                        optionsShown = true;
                        shell::testing::ExpectWindowLooksRight(options, "ProgramPaymentCardWalkPdfOptions");
                        options.Choice(shell::PdfNaming::TIN).click();
                        options.OkButton().click();
                    });
                    dialog->PrintButton().click();
                    dialog->CancelButton().click();
                },
                Qt::QueuedConnection);
        });
        PressCtrl(form, Qt::Key_F);
        EXPECT_TRUE(shown);
        EXPECT_TRUE(optionsShown);
        EXPECT_NO_THROW(dialogs_.Verify());
        std::vector<std::string> pdfs;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(chosen))
            if (entry.path().extension() == ".pdf") pdfs.push_back(entry.path().string());
        std::sort(pdfs.begin(), pdfs.end());
        return pdfs;
    }

    // Ctrl+F, Summary with "Info Copy": the 1096 drawn from its image into
    // the PDF printer as a job of its own; the PDF's path.
    std::string Print1096InfoCopy(datamodel::ProgramValues& program, TTaxChild& form) {
        program.PdfFolder = jobs_.Path().string();
        program.PrefPdfOutputFolder = jobs_.Path().string();
        ExpectPrinterSetup(true);
        const std::string pdf = shell::PrintJobFile(program, shell::IsPdfPrinterSelected(*printer_),
                                                    FromQString(form.windowTitle()) + " 1096");
        formkit::testing::ExpectPrintedFileNotice(dialogs_, {pdf});
        bool shown = false;
        bool infoCopyOffered = false;
        std::string message;
        qytest::AnswerNextModal([&](QWidget* modal) {
            auto* dialog = dynamic_cast<TGDIDlg*>(modal);
            if (dialog == nullptr) modal->close();
            ASSERT_NE(dialog, nullptr) << "the print dialog was expected";
            shown = true;
            QMetaObject::invokeMethod(
                qApp,
                [dialog, &infoCopyOffered, &message] {
                    dialog->Box(GdiBox::Summary).click();
                    infoCopyOffered = dialog->InfoCopy().isEnabled();
                    if (!dialog->InfoCopy().isChecked()) dialog->InfoCopy().click();
                    shell::testing::ExpectWindowLooksRight(*dialog, "ProgramPaymentCardWalkPrint1096");
                    dialog->PrintButton().click();
                    message = FromQString(dialog->MessageLabel().text());
                    dialog->CancelButton().click();
                },
                Qt::QueuedConnection);
        });
        PressCtrl(form, Qt::Key_F);
        EXPECT_TRUE(shown);
        EXPECT_TRUE(infoCopyOffered) << "Info Copy is offered with the summary";
        EXPECT_NO_THROW(dialogs_.Verify());
        EXPECT_EQ(message, "Transmittal 1096 is complete and is now printing");
        EXPECT_TRUE(std::filesystem::exists(pdf)) << pdf;
        return pdf;
    }

    // Forms > 1099-G of the selected filer: a recipient typed with box 2
    // and no year in box 3, refused, the year typed and saved; then Ctrl+F
    // copy C into the PDF printer, read back where the sheet's first slot
    // puts it.
    void EnterAndPrintGovernmentPayment(shell::TqlMain& main, datamodel::ProgramValues& program,
                                        const std::string& table) {
        TTaxChild* form = OpenForm(main, kFormG);
        ASSERT_NE(form, nullptr) << "Forms > 1099-G opened no form window";
        EXPECT_EQ(form->ReturnTable().GetTableName(), table);
        Activate(*form);
        NewHarrisburgRecipient(main, *form, QStringLiteral("412345678"), QStringLiteral("JANE DOE"));
        Type(*form, "Box1", QStringLiteral("300.00"));
        Type(*form, "Box2", QStringLiteral("150.00"));
        SaveRefused(main, *form, "Enter the tax year for the amount in box 2.", "Box3");
        Type(*form, "Box3", QStringLiteral("2023"));
        Click(main, "sbOK");
        ASSERT_EQ(form->EditState(), kEditStateBrowse);
        EXPECT_EQ(form->GetDataSet().FieldByName("Box3").AsString(), "2023");
        shell::testing::ExpectWindowLooksRight(*main.FormWindow(kFormG), "ProgramPaymentCardWalk1099G");

        const std::string copyC = PrintCopy(program, *form, GdiBox::C, "C", 1, "ProgramPaymentCardWalkPrint1099G");
        if (!std::filesystem::exists(copyC)) return;
        const std::vector<test_pdf::Page> pages = test_pdf::Pages(copyC);
        ASSERT_EQ(pages.size(), 1U) << "one return, one sheet";
        const test_pdf::Page& sheet = pages.front();
        // A letter sheet, three forms to it: the first form from 0.35 in
        // to the next slot's top at 4.0167 in.
        EXPECT_NEAR(sheet.Width, 612.0, 1.0);
        EXPECT_NEAR(sheet.Height, 792.0, 1.0);
        for (const char* word : {"JANE", "300.00", "150.00", "2023"}) {
            const test_pdf::Word* found = sheet.Find(word);
            ASSERT_NE(found, nullptr) << word << " on copy C";
            EXPECT_GT(found->YMin, 0.35 * 72.0) << word;
            EXPECT_LT(found->YMax, 4.0167 * 72.0) << word << " inside the first slot";
        }
        KeepFirstPagePicture(copyC, "ProgramPaymentCardWalk1099GCopyCPage");
    }

    // Ctrl+E with the e-file options set to report only Illinois, OK.
    void FileIllinoisOnly(TTaxChild& form) {
        bool shown = false;
        qytest::AnswerNextModal([&](QWidget* modal) {
            auto* options = dynamic_cast<TfmSelectDrive*>(modal);
            if (options == nullptr) modal->close();
            ASSERT_NE(options, nullptr) << "the e-file options were expected";
            shown = true;
            auto& states = Child<QListWidget>(*options, "StateList");
            int illinois = -1;
            for (int row = 0; row < states.count(); ++row)
                if (FromQString(states.item(row)->text()).starts_with("IL")) illinois = row;
            ASSERT_GE(illinois, 0) << "no IL in the state list";
            options->ReportOnlyState(illinois);
            shell::testing::ExpectWindowLooksRight(*options, "ProgramPaymentCardWalkIllinoisOptions");
            QTest::mouseClick(&Child<QPushButton>(*options, "bOkay"), Qt::LeftButton);
        });
        PressCtrl(form, Qt::Key_E);
        EXPECT_TRUE(shown);
    }

    // File > Import > RIRIDE File... of `form` for client `client`: the
    // file `riride` chosen, its `payees` B records begun.
    void ImportRiride(datamodel::ProgramValues& program, TTaxChild& form, const std::string& client,
                      const std::string& riride, int payees) {
        const std::string irs = std::filesystem::path(riride).parent_path().string();
        program.PrefRIRIDEDirectory = irs + "/";
        dialogs_.ExpectOpenFile("Locate the IRS Transmittal for Client \"" + client + "\"", irs + "/", "",
                                kTextImportOpenFilter, riride);
        bool shown = false;
        AnswerDialog<TfmRIRIDE>([&](TfmRIRIDE& dialog) {
            shown = true;
            EXPECT_EQ(dialog.BRecordCount(), payees);
            EXPECT_TRUE(dialog.IncludeBox().isChecked());
            shell::testing::ExpectWindowLooksRight(dialog, "ProgramPaymentCardWalkRiride");
            QTest::mouseClick(&dialog.BeginButton(), Qt::LeftButton);
        });
        OwnItem(form, "muMainFileImportRIRIDE").trigger();
        QCoreApplication::processEvents();
        EXPECT_TRUE(shown);
        EXPECT_NO_THROW(dialogs_.Verify());
    }

    // File > Backup... of `form`'s `count` returns into the folder BACKUP;
    // the backup file's path.
    std::string BackUpReturns(datamodel::ProgramValues& program, TTaxChild& form, int count) {
        const std::string backupFolder = files_.File("BACKUP");
        std::filesystem::create_directories(backupFolder);
        program.PrefClientBackupFolder = backupFolder;
        program.PrefRealTimeMode = true;
        Activate(form);
        dialogs_.ExpectFolder("Backup 1099-K", backupFolder, backupFolder);
        testing::ExpectClosingMessage(dialogs_, clients::RollForwardKind::ClientBackup, count, 0);
        OwnItem(form, "muMainFileBackup").trigger();
        QCoreApplication::processEvents();
        EXPECT_NO_THROW(dialogs_.Verify());
        return backupFolder + "/RA" + std::string(quillory::kTaxYear) + "_" + program.ActiveClientID + "_1099-K.0MC";
    }

    // File > Restore... of `backup` (`count` returns) into `form`, the
    // client's returns kept.
    void RestoreReturns(datamodel::ProgramValues& program, TTaxChild& form, const std::string& backup, int count) {
        const RestoreDialogSetup setup = PrepareRestoreDialog(program, "1099-K", form.Fields().ReturnTypeCode);
        dialogs_.ExpectOpenFile("Restore 1099-K", program.PrefClientBackupFolder, "", setup.Filter, backup);
        dialogs_.ExpectMessageBox(backup + "\r\n\r\nOkay to restore?", "Confirm", DialogButtons::YesNo,
                                  DialogIcon::Question, DialogResult::Yes);
        dialogs_.ExpectMessageBox("Delete the 1099-K returns of this client before restoring?", "Confirm",
                                  DialogButtons::YesNoCancel, DialogIcon::Question, DialogResult::No);
        testing::ExpectClosingMessage(dialogs_, clients::RollForwardKind::Import, count, 0);
        OwnItem(form, "muMainFileRestore").trigger();
        QCoreApplication::processEvents();
        EXPECT_NO_THROW(dialogs_.Verify());
    }

    void WalkThePaymentCardSeason(shell::ApplicationForms& forms) {
        shell::TqlMain* main = forms.Find<shell::TqlMain>("qlMain");
        auto* clients =
            dynamic_cast<clients::TqlLocateClient*>(forms.Find<shell::ClientManagementWindow>("qlLocateClient"));
        ASSERT_TRUE(main != nullptr && clients != nullptr) << "no main window or client management";
        datamodel::ProgramValues& program = main->Program();
        MakeAndSelectFiler(*main, *clients, MakeEpf);
        EnterTransmitter(*main);
        program.PrefAutoInsert = false;

        // 1. Forms > 1099-K, the text import filtered to C001's two lines.
        TTaxChild* form = OpenForm(*main, kFormK);
        ASSERT_NE(form, nullptr) << "Forms > 1099-K opened no form window";
        EXPECT_EQ(form->ReturnTable().GetTableName(), "T0MCC001");
        Activate(*form);
        ImportWithFilter(program, *form);
        const std::vector<std::string> imported = {
            "JANE DOE|412345678|K-1|X|-|12|5411|NORTHWIND CARD SETTLEMENT SERVICES|150000|25000|100000|50000|3000|IL|"
            "1000",
            "JOHN ROE|512345679|K-2|-|X|0||METRO PAY|7500|0|0|7500|0|IL|0"};
        EXPECT_EQ(Payees("T0MCC001"), imported);
        auto& payerTin = Child<QLabel>(*form, "lbPayerFederalId");
        EXPECT_TRUE(FromQString(payerTin.text()).ends_with(" (EPF)")) << FromQString(payerTin.text());
        shell::testing::ExpectWindowLooksRight(*main->FormWindow(kFormK), "ProgramPaymentCardWalk1099K");

        // 2. Totals: the two forms and their TIN hash.
        AnswerTotals(*main, "Total forms tallied = 2\r\rHash of TIN: 924691357");

        // 3. Ctrl+F: copy B of both returns read back from the PDF.
        const std::string copyB = PrintCopyB(program, *form, 2, "ProgramPaymentCardWalkPrint");
        for (const char* word : {"JANE", "JOHN", "DOE", "ROE", "5411"})
            EXPECT_NE(copyB.find(word), std::string::npos) << word << " in " << copyB;

        // Ctrl+F again, one PDF a recipient: each holds its own
        // recipient only; both returns are marked printed.
        const std::vector<std::string> perRecipient = PrintCopyBPerRecipient(program, *form);
        ASSERT_EQ(perRecipient.size(), 2u) << ::testing::PrintToString(perRecipient);
        const char* recipients[] = {"JANE", "JOHN"};
        for (std::size_t i = 0; i < perRecipient.size(); ++i) {
            SCOPED_TRACE(perRecipient[i]);
            const std::string words = PdfText(perRecipient[i]);
            EXPECT_NE(words.find(recipients[i]), std::string::npos) << words;
            EXPECT_EQ(words.find(recipients[1 - i]), std::string::npos) << "one recipient a file";
        }
        {
            zod::TZODTable returns;
            returns.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
            returns.SetTableName("T0MCC001");
            returns.Open();
            for (returns.First(); !returns.Eof(); returns.Next())
                EXPECT_TRUE(returns.FieldByName("Printed").AsBoolean()) << returns.FieldByName("Name1").AsString();
            returns.Close();
        }

        // Ctrl+P: the control report printed at once, read back.
        ExpectPrinterSetup(false);
        bool reportShown = false;
        qytest::AnswerNextModal([&](QWidget* modal) {
            auto* dialog = dynamic_cast<TfmControlReportDlg*>(modal);
            if (dialog == nullptr) modal->close();
            ASSERT_NE(dialog, nullptr) << "the control report dialog was expected";
            reportShown = true;
            dialog->Item(TfmControlReportDlg::kPrintNow).click();
            shell::testing::ExpectWindowLooksRight(*dialog, "ProgramPaymentCardWalkControlReport");
            QTest::mouseClick(&dialog->OkButton(), Qt::LeftButton);
        });
        PressCtrl(*form, Qt::Key_P);
        EXPECT_TRUE(reportShown);
        EXPECT_NO_THROW(dialogs_.Verify());
        const std::string report =
            PdfText(shell::PrintJobFile(program, shell::IsPdfPrinterSelected(*printer_), "1099-K Control Report"));
        for (const char* word : {"JANE", "JOHN", "1,500.00", "75.00", "27-1234567"})
            EXPECT_NE(report.find(word), std::string::npos) << word << " in " << report;

        // Ctrl+F, the summary with "Info Copy": the 1096 of both returns,
        // the gross reported and the federal tax withheld.
        const std::string transmittal = Print1096InfoCopy(program, *form);
        if (std::filesystem::exists(transmittal)) {
            const std::vector<test_pdf::Word> words = test_pdf::FirstPageWords(transmittal);
            for (const char* word : {"27-1234567", "1575.00", "30.00"})
                EXPECT_NE(test_pdf::FindWord(words, word), nullptr) << word << " on the 1096";
            for (const test_pdf::Word& word : words) EXPECT_NE(word.Text.front(), '~') << word.Text;
            KeepFirstPagePicture(transmittal, "ProgramPaymentCardWalk1096Page");
        }

        // 4. Ctrl+E: the federal file, its payee records at their places.
        const std::string riride = FileElectronically(program, *form, FromQString(form->windowTitle()));
        EXPECT_NO_THROW(dialogs_.Verify());
        const std::string file = ReadBytes(riride);
        ASSERT_TRUE(!file.empty() && file.size() % 750 == 0) << file.size();
        EXPECT_EQ(efile::testing::CheckFireFile(file), std::vector<std::string>{});
        const std::vector<std::string> records = FireRecords(file);
        std::string types;
        for (const std::string& record : records) types += record.front();
        ASSERT_EQ(types, "TABBCF");
        // A: type of return 26-27, amount codes 28-45.
        EXPECT_EQ(FireField(records[1], 26, 2), "MC");
        EXPECT_EQ(FireField(records[1], 28, 18), LeftIn("12456789ABCDEFG", 18));
        const struct {
            const char* name;
            std::vector<PubField> fields;
        } payees[] = {
            {"JANE DOE", KPayeeFields('1', "0000000000012", "NORTHWIND CARD SETTLEMENT SER 5551112222", "5411",
                                      150000, 25000, 3000, 100000, 50000, 1000)},
            // No count: 0 in the federal file; no merchant code: 0000.
            {"JOHN ROE", KPayeeFields('2', "0000000000000", "METRO PAY 8005550199", "0000", 7500, 0, 0, 0, 7500, 0)},
        };
        for (const auto& payee : payees) {
            SCOPED_TRACE(payee.name);
            const std::string* found = nullptr;
            for (const std::string& record : records)
                if (record.front() == 'B' && FireField(record, 288, 40) == LeftIn(payee.name, 40)) found = &record;
            ASSERT_NE(found, nullptr);
            for (const PubField& field : payee.fields)
                EXPECT_EQ(FireField(*found, field.position, field.width), field.expected)
                    << field.name << " at " << field.position;
        }

        // 5. Ctrl+E for Illinois alone: John's return has no count.
        dialogs_.ExpectMessageBox("Record ID = " + std::to_string(CounterOf("T0MCC001", "JOHN ROE")) +
                                      "\r\nRecipient = JOHN ROE\r\n\r\nIllinois requires the number of payment "
                                      "transactions",
                                  "Error", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
        FileIllinoisOnly(*form);
        EXPECT_NO_THROW(dialogs_.Verify());
        // The federal file is left as it was, and no Illinois file is
        // written.
        EXPECT_EQ(ReadBytes(riride), file);
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(riride).parent_path()))
            EXPECT_EQ(entry.path().filename().string().find("_IL"), std::string::npos) << entry.path();

        // 6. C002 of the same TIN: "RIRIDE File..." reads both returns
        // back, the PSE's place with them as written (the filer is not the
        // PSE). The record holds the state tax without its state: the
        // payee's own state is taken.
        main->FormWindow(kFormK)->close();
        QCoreApplication::processEvents();
        MakeAndSelectEpfOfTheSameTin(*main, *clients, "C002");
        form = OpenForm(*main, kFormK);
        ASSERT_NE(form, nullptr) << "Forms > 1099-K opened no form window for C002";
        EXPECT_EQ(form->ReturnTable().GetTableName(), "T0MCC002");
        Activate(*form);
        EXPECT_EQ(FromQString(OwnItem(*form, "muMainFileImportRIRIDE").text()), "RIRIDE File...");
        ImportRiride(program, *form, "C002", riride, 2);
        const std::vector<std::string> readBack = {
            "JANE DOE|412345678|K-1|X|-|12|5411|NORTHWIND CARD SETTLEMENT SER 5551112222|150000|25000|100000|50000|"
            "3000|PA|1000",
            "JOHN ROE|512345679|K-2|-|X|0|0000|METRO PAY 8005550199|7500|0|0|7500|0||0"};
        EXPECT_EQ(Payees("T0MCC002"), readBack);
        EXPECT_EQ(form->GetDataSet().State(), platform::dsBrowse);

        // 7. File > Backup... of C002's returns; C003 restores them.
        const std::string backup = BackUpReturns(program, *form, 2);
        ASSERT_TRUE(std::filesystem::exists(backup)) << backup;
        main->FormWindow(kFormK)->close();
        QCoreApplication::processEvents();
        MakeAndSelectEpfOfTheSameTin(*main, *clients, "C003");
        form = OpenForm(*main, kFormK);
        ASSERT_NE(form, nullptr) << "Forms > 1099-K opened no form window for C003";
        EXPECT_EQ(form->ReturnTable().GetTableName(), "T0MCC003");
        Activate(*form);
        RestoreReturns(program, *form, backup, 2);
        EXPECT_EQ(Payees("T0MCC003"), readBack);
        EXPECT_EQ(form->RecordCount(), 2);
        shell::testing::ExpectWindowLooksRight(*main->FormWindow(kFormK), "ProgramPaymentCardWalkRestored");

        // 8. C003's 1099-G: a return refused for its box 3, mended, and its
        // copy C printed.
        main->FormWindow(kFormK)->close();
        QCoreApplication::processEvents();
        EnterAndPrintGovernmentPayment(*main, program, "T00FC003");

        Exit(*main);
    }
};

TEST_F(ProgramPaymentCardWalkTest, AnEpfsPaymentsAreImportedFiledRefusedForIllinoisReadBackBackedUpAndRestored) {
    RunWalk([this](shell::ApplicationForms& forms) { WalkThePaymentCardSeason(forms); });
}

} // namespace
} // namespace program_payment_card_walk_test
} // namespace formkit
