// Walks the 1098's outputs through the real program start: the filer and
// the transmitter typed, Forms > 1098, three mortgages typed by keys; copy
// B printed on plain paper two a sheet, then one a sheet with the
// instructions, then on the pressure-seal sheets of legal paper, then
// preprinted Copy A, each read back with pdftotext -bbox and its first page
// kept as a picture; the preprinted 1096 with its "X" in the 1098's box and
// box 5 the interest and points; the "1098 Register Listing"; the FIRE file
// read field by field against a position table written from the 2024
// Publication 1220; the returns backed up, exported and written to the
// print-and-mail file; a second filer reading the FIRE file back, then a
// text line, then rolling the prior year forward; a third filer restoring
// the backup without its currency values. Every prompt is answered; the
// windows' screenshots are kept.
#include "tests/forms/program_walk_steps.h"

#include "clients/export_options_dialog.h"
#include "formkit/files/print_and_mail_file.h"
#include "shell/pdf_options_dialog.h"
#include "tests/forms/mortgage/form_1098_fire_positions.h"
#include "tests/support/written_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace formkit {
namespace program_1098_outputs_walk_test {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;
using platform::ui::FromQString;
using program_walk_test::Padded;
using program_walk_test::PayeeField;
using program_walk_test::ProgramWalkStepsTest;
namespace pub = ::formkit::testing::form_1098_fire_positions;

constexpr int kForm1098 = 17;
constexpr double kPointsPerInch = 72.0;
constexpr const char* kPriorWriter = "Program1098OutputsPrior";

class Program1098OutputsWalkTest : public ProgramWalkStepsTest {
protected:
    // A payee field of the publication's table with each mortgage's text.
    static PayeeField Field(const pub::PubField& field, std::vector<std::string> payees) {
        return {static_cast<std::size_t>(field.start), static_cast<std::size_t>(field.length), field.name,
                std::move(payees)};
    }

    // Ctrl+F with the boxes `choose` ticks in the print dialog: the job
    // `job` of the window into the PDF printer (a copy written one PDF a
    // recipient, `perRecipient`, asks for the PDF options the first time:
    // the entire file to a single PDF), the dialog's message `message` afterwards; the
    // PDF's path.
    std::string Print(datamodel::ProgramValues& program, TTaxChild& form, const std::string& job,
                      const std::string& screenshot, const std::function<void(TGDIDlg&)>& choose,
                      const std::string& message, bool perRecipient = false) {
        program.PdfFolder = jobs_.Path().string();
        program.PrefPdfOutputFolder = jobs_.Path().string();
        ExpectPrinterSetup(true);
        const std::string pdf = shell::PrintJobFile(program, shell::IsPdfPrinterSelected(*printer_),
                                                    FromQString(form.windowTitle()) + job);
        std::filesystem::remove(pdf);
        formkit::testing::ExpectPrintedFileNotice(dialogs_, {pdf});
        bool shown = false;
        std::string said;
        qytest::AnswerNextModal([&](QWidget* modal) {
            auto* dialog = dynamic_cast<TGDIDlg*>(modal);
            if (dialog == nullptr) modal->close();
            ASSERT_NE(dialog, nullptr) << "the print dialog was expected";
            shown = true;
            QMetaObject::invokeMethod(
                qApp,
                [&, dialog] {
                    choose(*dialog);
                    shell::testing::ExpectWindowLooksRight(*dialog, screenshot);
                    if (perRecipient) AnswerPdfOptions();
                    dialog->PrintButton().click();
                    said = FromQString(dialog->MessageLabel().text());
                    dialog->CancelButton().click();
                },
                Qt::QueuedConnection);
        });
        PressCtrl(form, Qt::Key_F);
        EXPECT_TRUE(shown);
        EXPECT_NO_THROW(dialogs_.Verify());
        EXPECT_EQ(said, message);
        EXPECT_TRUE(std::filesystem::exists(pdf)) << pdf;
        if (std::filesystem::exists(pdf)) KeepFirstPagePicture(pdf, screenshot + "Page");
        return pdf;
    }

    // Runs `answer` on the modal dialog of class Dialog once it shows,
    // however long the command works before it (until `deadline`).
    template <class Dialog>
    static void AnswerWhenShown(std::function<void(Dialog&)> answer,
                                QDeadlineTimer deadline = QDeadlineTimer(qytest::kModalAnswerWaitMs)) {
        QTimer::singleShot(10, [answer = std::move(answer), deadline]() mutable {
            auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr || !dialog->isVisible()) {
                if (deadline.hasExpired()) ADD_FAILURE() << "the dialog did not show in time";
                else AnswerWhenShown<Dialog>(std::move(answer), deadline);
                return;
            }
            answer(*dialog);
        });
    }

    // The PDF options: a naming chosen (OK waits for one), then the entire
    // file to a single PDF, OK.
    static void AnswerPdfOptions() {
        AnswerWhenShown<shell::TfmPDFOptions>([](shell::TfmPDFOptions& options) {
            options.Choice(shell::PdfNaming::TIN).click();
            if (!options.SingleFile().isChecked()) options.SingleFile().click();
            options.OkButton().click();
        });
    }

    // The pages of `pdf`, none when it was not written.
    static std::vector<test_pdf::Page> PagesOf(const std::string& pdf) {
        if (!std::filesystem::exists(pdf)) return {};
        return test_pdf::Pages(pdf);
    }

    // The top of word `text` on `page` in inches, or -1 when it is not there.
    static double TopOf(const test_pdf::Page& page, const std::string& text) {
        const test_pdf::Word* word = test_pdf::FindWord(page.Words, text);
        return word == nullptr ? -1 : word->YMin / kPointsPerInch;
    }

    // New, a borrower of Harrisburg typed with `boxes` (field, text) in
    // order, Save.
    void AddMortgage(shell::TqlMain& main, TTaxChild& form, const QString& tin, const QString& name,
                     std::initializer_list<std::pair<const char*, const char*>> boxes) {
        NewHarrisburgRecipient(main, form, tin, name);
        for (const auto& [field, text] : boxes) testing::TypeIntoBox(form, field, text);
        Click(main, "sbOK");
        EXPECT_EQ(form.EditState(), kEditStateBrowse) << FromQString(name);
        EXPECT_NO_THROW(dialogs_.Verify());
    }

    // File > Restore... of `backup` into the empty window `form` (so not
    // asked whether to erase its returns), the currency values not
    // restored.
    void RestoreWithoutCurrency(datamodel::ProgramValues& program, TTaxChild& form, const std::string& backup,
                                int count) {
        const RestoreDialogSetup setup = PrepareRestoreDialog(program, "1098", form.Fields().ReturnTypeCode);
        dialogs_.ExpectOpenFile("Restore 1098 Backup for Client \"" + program.ActiveClientID + "\"",
                                program.PrefClientBackupFolder, "", setup.Filter, backup);
        dialogs_.ExpectMessageBox("The selected file,\r\n\r\n" + backup + "\r\n\r\ncontains " +
                                      std::to_string(count) + " return(s).\r\n\r\nOkay to restore?",
                                  "Confirm", DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
        dialogs_.ExpectMessageBox("Do you want to restore currency values?", "Confirm", DialogButtons::YesNo,
                                  DialogIcon::Question, DialogResult::No);
        testing::ExpectClosingMessage(dialogs_, clients::RollForwardKind::Import, count, 0);
        OwnItem(form, "muMainFileRestore").trigger();
        QCoreApplication::processEvents();
        EXPECT_NO_THROW(dialogs_.Verify());
    }
};

// Three mortgages typed, printed on plain, legal and preprinted paper, the
// 1096 and the register printed, filed, backed up, exported and mailed; a
// second filer reads the file and a text line back and rolls the prior
// year forward; a third restores the backup without its amounts.
TEST_F(Program1098OutputsWalkTest, MortgagesArePrintedFiledBackedUpExportedMailedReadBackRolledAndRestored) {
    RunWalk([this](shell::ApplicationForms& forms) {
        shell::TqlMain* main = nullptr;
        TTaxChild* form = StartForm(forms, main, kForm1098);
        ASSERT_NE(main, nullptr);
        ASSERT_NE(form, nullptr) << "Forms > 1098 opened no form window";
        datamodel::ProgramValues& program = main->Program();
        const std::string year(quillory::kTaxYear);
        EXPECT_EQ(form->ReturnTable().GetTableName(), "T003C001");
        EXPECT_EQ(FromQString(form->windowTitle()), "1098 - C001");

        // 1. Three mortgages: Jane's with every box and box 8 on three
        // lines; John's property his own address (box 7), two properties;
        // Ann's with points and box 10.
        AddMortgage(*main, *form, QStringLiteral("412345678"), QStringLiteral("JANE DOE"),
                    {{"Account", "LN-1001"},
                     {"Interest", "5000.00"},
                     {"Principal", "150000.00"},
                     {"Origination", "03/15/2015"},
                     {"Refund", "10.00"},
                     {"Insurance", "20.00"},
                     {"PointsPaid", "250.00"},
                     {"PropertyAddress1", "12 MAPLE ST"},
                     {"PropertyAddress2", "UNIT 4"},
                     {"PropertyAddress3", "HARRISBURG PA 17101"}});
        AddMortgage(*main, *form, QStringLiteral("512345679"), QStringLiteral("JOHN ROE"),
                    {{"Interest", "800.00"}, {"Principal", "90000.00"}, {"PropertyIndicator", "True"},
                     {"NumProperties", "2"}});
        const std::string acquired = TypedDate("06/01");
        AddMortgage(*main, *form, QStringLiteral("612345670"), QStringLiteral("ANN LEE"),
                    {{"Interest", "1200.00"},
                     {"PointsPaid", "100.00"},
                     {"PropertyAddress1", "3 ELM ST"},
                     {"Acquisition", acquired.c_str()},
                     {"RETax", "900.00"},
                     {"Desc1", "ESCROW"}});
        const std::initializer_list<const char*> typed = {"Name1",      "TIN",       "Interest",
                                                          "PointsPaid", "Principal", "NumProperties",
                                                          "PropertyIndicator", "Desc1", "RETax"};
        const std::vector<std::string> stored = Stored("T003C001", typed);
        ASSERT_EQ(stored.size(), 3U);
        shell::testing::ExpectWindowLooksRight(*main->FormWindow(kForm1098), "Program1098OutputsWindow");
        VerifyToTheEnd(*form, 3);

        // 2. Copy B on plain paper, two a sheet: Jane at the top slot from
        // 0.35 in, John in the second from 5.85 in, Ann on sheet 2.
        const std::vector<test_pdf::Page> copyB = PagesOf(Print(
            program, *form, " (B)", "Program1098OutputsCopyB",
            [](TGDIDlg& dialog) {
                dialog.Box(GdiBox::B).click();
                if (dialog.Box(GdiBox::BInstructions).isChecked()) dialog.Box(GdiBox::BInstructions).click();
            },
            "Total returns printed for each designated form: 3", true));
        ASSERT_EQ(copyB.size(), 2U);
        EXPECT_NEAR(copyB[0].Width, 612.0, 1.0);
        EXPECT_NEAR(copyB[0].Height, 792.0, 1.0);
        const double jane = TopOf(copyB[0], "JANE");
        const double john = TopOf(copyB[0], "JOHN");
        EXPECT_GT(jane, 0.35);
        EXPECT_LT(jane, 5.5);
        EXPECT_GT(john, 5.85);
        EXPECT_GT(TopOf(copyB[1], "ANN"), 0.35);
        EXPECT_LT(TopOf(copyB[1], "ANN"), 5.5);
        for (const char* word : {"5000.00", "150000.00", "250.00", "LN-1001", "03/15/2015"})
            EXPECT_NE(test_pdf::FindWord(copyB[0].Words, word), nullptr) << word << " on copy B";

        // With the instructions: one a sheet, the form above the dotted
        // line at 5.5 in, the instructions below it.
        const std::vector<test_pdf::Page> instructed = PagesOf(Print(
            program, *form, " (B)", "Program1098OutputsCopyBInstructions",
            [](TGDIDlg& dialog) {
                dialog.Box(GdiBox::B).click();
                if (!dialog.Box(GdiBox::BInstructions).isChecked()) dialog.Box(GdiBox::BInstructions).click();
            },
            "Total returns printed for each designated form: 3"));
        ASSERT_EQ(instructed.size(), 3U);
        for (std::size_t sheet = 0; sheet < instructed.size(); ++sheet) {
            SCOPED_TRACE(sheet);
            const char* name = sheet == 0 ? "JANE" : sheet == 1 ? "JOHN" : "ANN";
            EXPECT_GT(TopOf(instructed[sheet], name), 0.35) << name;
            EXPECT_LT(TopOf(instructed[sheet], name), 5.5) << name << " above the dotted line";
            double lowest = 0;
            for (const test_pdf::Word& word : instructed[sheet].Words) lowest = std::max(lowest, word.YMin);
            EXPECT_GT(lowest / kPointsPerInch, 5.5) << "the instructions below the dotted line";
        }

        // 3. The pressure-seal sheets on legal paper: instructions, copy B
        // and the mailer on one 612 x 1008 pt page a mortgage.
        const std::vector<test_pdf::Page> sealed = PagesOf(Print(
            program, *form, " (Pressure Seal)", "Program1098OutputsSeal",
            [](TGDIDlg& dialog) { dialog.Box(GdiBox::PressureSeal).click(); },
            "Total returns printed for each designated form: 3"));
        ASSERT_EQ(sealed.size(), 3U);
        for (const test_pdf::Page& page : sealed) {
            EXPECT_NEAR(page.Width, 612.0, 1.0);
            EXPECT_NEAR(page.Height, 1008.0, 1.0);
        }
        EXPECT_GT(TopOf(sealed[0], "JANE"), 5.25) << "copy B from 5.25 in";

        // 4. Preprinted Copy A: the values alone, nothing of the paper
        // form, on letter paper again.
        const std::vector<test_pdf::Page> copyA = PagesOf(Print(
            program, *form, " (Preprinted)", "Program1098OutputsCopyA",
            [](TGDIDlg& dialog) {
                dialog.Box(GdiBox::A).click();
                dialog.FedCopyA().setChecked(false);
            },
            "Total returns printed for each designated form: 3"));
        ASSERT_FALSE(copyA.empty());
        EXPECT_NEAR(copyA[0].Height, 792.0, 1.0) << "letter paper after the legal sheets";
        for (const char* word : {"JANE", "JOHN", "5000.00", "800.00"})
            EXPECT_NE(test_pdf::FindWord(copyA[0].Words, word), nullptr) << word << " on copy A";
        EXPECT_EQ(test_pdf::FindWord(copyA[0].Words, "OMB"), nullptr) << "values only";

        // 5. The preprinted 1096: three forms, box 5 the interest and
        // points, the "X" at column 16.25 on line 24.75.
        const std::vector<test_pdf::Page> transmittal = PagesOf(Print(
            program, *form, " 1096", "Program1098Outputs1096",
            [](TGDIDlg& dialog) {
                dialog.Box(GdiBox::Summary).click();
                if (dialog.InfoCopy().isChecked()) dialog.InfoCopy().click();
            },
            "Transmittal 1096 is complete and is now printing"));
        ASSERT_FALSE(transmittal.empty());
        const std::vector<test_pdf::Word>& words = transmittal[0].Words;
        EXPECT_NE(test_pdf::FindWord(words, "3"), nullptr) << "three forms";
        EXPECT_NE(test_pdf::FindWord(words, "7350.00"), nullptr) << "interest and points";
        const test_pdf::Word* mark = test_pdf::FindWord(words, "X");
        ASSERT_NE(mark, nullptr) << "the 1098's type box";
        EXPECT_NEAR(mark->XMin / kPointsPerInch, (16.25 - 1) * 0.1, 0.05);
        EXPECT_NEAR(mark->YMax / kPointsPerInch, 24.75 / 6, 0.05);

        // 6. The register listing.
        const std::vector<test_pdf::Page> register_ =
            PreviewAndPrint(*main, *form, "muMainFileRegisterListing", "Register Listing");
        std::string listed;
        for (const test_pdf::Page& page : register_)
            for (const test_pdf::Word& word : page.Words) listed += word.Text + " ";
        for (const char* word : {"1098", "Register", "Listing", "JANE", "JOHN", "ANN"})
            EXPECT_NE(listed.find(word), std::string::npos) << word << " in " << listed;

        // 7. The FIRE file: type 3, codes 1 to 6; each payee's 1098 fields
        // where the publication puts them.
        const std::string file = FileAndCheck(program, *form, "3", 3);
        ExpectPayerRecord(file, "3", "123456");
        EXPECT_EQ(FireField(FireRecords(file).at(1), pub::kACombined.start, 1), " ");
        const std::string zeros(12, '0');
        ExpectPayeeFields(file, {
            Field(pub::kRecordType, {"B", "B", "B"}),
            Field(pub::kPaymentYear, {year, year, year}),
            Field(pub::kTinType, {"2", "2", "2"}),
            Field(pub::kTin, {"412345678", "512345679", "612345670"}),
            Field(pub::kAccount, {Padded("LN-1001", 20), Padded("", 20), Padded("", 20)}),
            Field(pub::Amount(pub::kPubInterest), {pub::Cents(500000), pub::Cents(80000), pub::Cents(120000)}),
            Field(pub::Amount(pub::kPubPoints), {pub::Cents(25000), zeros, pub::Cents(10000)}),
            Field(pub::Amount(pub::kPubRefund), {pub::Cents(1000), zeros, zeros}),
            Field(pub::Amount(pub::kPubInsurance), {pub::Cents(2000), zeros, zeros}),
            Field(pub::Amount(pub::kPubFilerUse), {zeros, zeros, pub::Cents(90000)}),
            Field(pub::Amount(pub::kPubPrincipal), {pub::Cents(15000000), pub::Cents(9000000), zeros}),
            Field(pub::Amount(7), {zeros, zeros, zeros}),
            Field(pub::kName1, {Padded("JANE DOE", 40), Padded("JOHN ROE", 40), Padded("ANN LEE", 40)}),
            Field(pub::kOrigination, {"20150315", Padded("", 8), Padded("", 8)}),
            Field(pub::kPropertyIndicator, {" ", "1", " "}),
            Field(pub::kPropertyAddress, {Padded("12 MAPLE ST UNIT 4 HARRISBURG PA 17101", 39), Padded("", 39),
                                          Padded("3 ELM ST", 39)}),
            Field(pub::kOther, {Padded("", 39), Padded("", 39), Padded("", 39)}),
            Field(pub::kBlank631, {Padded("", 39), Padded("", 39), Padded("", 39)}),
            Field(pub::kProperties, {"0000", "0002", "0000"}),
            Field(pub::kSpecialData, {Padded("", 49), Padded("", 49), Padded("", 49)}),
            Field(pub::kAcquisition, {Padded("", 8), Padded("", 8), FireDate("06/01")}),
            Field(pub::kBlank731, {Padded("", 18), Padded("", 18), Padded("", 18)}),
        });

        // 8. Backed up: the 60 columns in the backup's own order.
        const std::string backup = BackUpReturns(program, *form, "1098", 3);
        EXPECT_EQ(backup, files_.File("BACKUP") + "/RA" + year + "_C001_1098.003");
        const std::string backupBytes = ReadBytes(backup);
        const std::string header = backupBytes.substr(0, backupBytes.find("\r\n"));
        EXPECT_EQ(std::count(header.begin(), header.end(), ',') + 1, 60);
        EXPECT_EQ(header.substr(0, 33), "NAME1,APARTMENT,OWNEDFROM,OWNEDTO");
        EXPECT_EQ(header.substr(header.size() - 12), ",ACQUISITION");

        // 9. Exported with the default list.
        const std::string exportFolder = files_.File("EXPORT");
        std::filesystem::create_directories(exportFolder);
        program.ExportFolder = exportFolder;
        const std::string exported = exportFolder + "/mortgages.csv";
        bool optionsShown = false;
        AnswerWhenShown<clients::TfmExportOptions>([&](clients::TfmExportOptions& options) {
            optionsShown = true;
            EXPECT_EQ(options.SelectedItems().front(), "Name1");
            shell::testing::ExpectWindowLooksRight(options, "Program1098OutputsExport");
            QTest::mouseClick(&options.OKBtn(), Qt::LeftButton);
        });
        dialogs_.ExpectSaveFile("Save Output As", exportFolder, "RA" + year + " C001 1098",
                                clients::TfmExportOptions::kSaveFilter, exported);
        testing::ExpectClosingMessage(dialogs_, clients::RollForwardKind::Export, 3, 0);
        qytest::ExpectOutputWritten(dialogs_, exported);
        OwnItem(*form, "muMainFileExport").trigger();
        QCoreApplication::processEvents();
        EXPECT_TRUE(optionsShown);
        EXPECT_NO_THROW(dialogs_.Verify());
        const std::string exportBytes = ReadBytes(exported);
        EXPECT_EQ(std::count(exportBytes.begin(), exportBytes.end(), '\n'), 4) << exportBytes;
        EXPECT_NE(exportBytes.find("JANE DOE"), std::string::npos) << exportBytes;

        // 10. The print-and-mail file: FormType 1098 and the filer's
        // telephone line.
        const std::string mailFolder = files_.File("PMAIL");
        std::filesystem::create_directories(mailFolder);
        program.PMailFolder = mailFolder;
        const std::string mailName = PrintAndMailFileName(program, form->Fields().ReturnTypeCode);
        EXPECT_EQ(mailName.substr(0, 4), "003_");
        dialogs_.ExpectSaveFile("1098 Print and Mail File", mailFolder, mailName,
                                "1098 Print and Mail file (003_*.txt)|003_*.txt", mailFolder + "/" + mailName);
        testing::ExpectClosingMessage(dialogs_, clients::RollForwardKind::PrintAndMail, 3, 0);
        OwnItem(*form, "muMainFilePrintandMail").trigger();
        QCoreApplication::processEvents();
        EXPECT_NO_THROW(dialogs_.Verify());
        const std::string mail = ReadBytes(mailFolder + "/" + mailName);
        EXPECT_EQ(mail.substr(0, 9), "FormType,") << mail.substr(0, 80);
        EXPECT_EQ(std::count(mail.begin(), mail.end(), '\n'), 4) << "a header and three mortgages";
        EXPECT_NE(mail.find("\n1098,"), std::string::npos) << mail;
        EXPECT_NE(mail.find("\"Telephone: "), std::string::npos) << mail;

        // 11. C002 reads the FIRE file back: the boxes as filed, box 8's
        // text split 26 + 13, one property where "0000" was filed.
        TTaxChild* second = SecondFiler(forms, *main, kForm1098, "C002");
        ASSERT_NE(second, nullptr);
        ImportRiride(program, *second, "C002", files_.File("IRS") + "/RIRIDE", 3);
        EXPECT_EQ(Stored("T003C002", {"Name1", "TIN", "Interest", "PointsPaid", "Principal", "Refund", "Insurance",
                                      "RETax", "NumProperties", "PropertyAddress1", "PropertyAddress2",
                                      "PropertyIndicator"}),
                  (std::vector<std::string>{
                      "JANE DOE|412345678|5000|250|150000|10|20|0|1|12 MAPLE ST UNIT 4 HARRISB|URG PA 17101|False",
                      "JOHN ROE|512345679|800|0|90000|0|0|0|2|||True",
                      "ANN LEE|612345670|1200|100|0|0|0|900|1|3 ELM ST||False"}));

        // 12. A text line of Bea's, with an eight-digit origination date.
        ImportTextLines(program, *second, "C002", "BEA.TXT",
                        "BEA KIM,,4 OAK ST,,HARRISBURG,PA,17101,,,,2C,SSN,712345678,,LN-7,,,0,100,0,0,0,640.00,0,"
                        "0704" + year + ",0,0,0,,9 PINE ST,,,,,,,,,,,C002\r\n",
                        1);
        zod::TZODTable& rows = second->ReturnTable();
        ASSERT_TRUE(rows.Locate("Name1", platform::Variant::FromString("BEA KIM"), {}));
        EXPECT_EQ(rows.FieldByName("Interest").AsCurrency(), 6400000);
        EXPECT_EQ(rows.FieldByName("Apartment").AsString(), "2C");
        EXPECT_EQ(platform::FormatDateTime("mm/dd/yyyy", rows.FieldByName("Origination").AsDateTime()),
                  "07/04/" + year);
        EXPECT_EQ(platform::FormatDateTime("mm/dd/yyyy", rows.FieldByName("OwnedTo").AsDateTime()), "12/31/" + year);

        // 13. The prior year rolled forward, "Other" not carried: Cal's
        // return occupied to the prior year's end comes with the new
        // year's period; Dee's, which ended in June, stays behind.
        const std::string prior = AppFolder() + "/PRIOR1098.zod";
        const int priorYear = std::stoi(year) - 1;
        const std::string last = "12/31/" + std::to_string(priorYear);
        testing::WritePriorYearFile(kPriorWriter, prior, [&] {
            datamodel::CreateT003Table(kPriorWriter, "C002");
            testing::InsertStoredReturnsInto(
                kPriorWriter, "T003C002", "C002",
                {{{"TINType", "SSN"}, {"TIN", "812345678"}, {"Name1", "CAL OLD"}, {"OwnedFrom", "01/01/" + std::to_string(priorYear)},
                  {"OwnedTo", last}, {"Interest", "300.00"}, {"Desc1", "ESCROW"}, {"PropertyAddress1", "5 BAY ST"}},
                 {{"TINType", "SSN"}, {"TIN", "912345678"}, {"Name1", "DEE GONE"}, {"OwnedFrom", "01/01/" + std::to_string(priorYear)},
                  {"OwnedTo", "06/30/" + std::to_string(priorYear)}, {"Interest", "50.00"}}});
        });
        program.PriorYearDatabaseFile = prior;
        bool rollShown = false;
        AnswerWhenShown<TqlRollForwardDlg>([&](TqlRollForwardDlg& dialog) {
            rollShown = true;
            EXPECT_EQ(FromQString(dialog.windowTitle()), "Roll Forward 1098 for Filer \"C002\"");
            EXPECT_EQ(FromQString(dialog.CountLabel().text()), "2");
            EXPECT_TRUE(dialog.ZeroNumericsBox().isChecked());
            EXPECT_TRUE(dialog.OtherBox().isEnabled());
            QTest::mouseClick(&dialog.OtherBox(), Qt::LeftButton);
            shell::testing::ExpectWindowLooksRight(dialog, "Program1098OutputsRollForward");
            QTest::mouseClick(&dialog.BeginButton(), Qt::LeftButton);
        });
        testing::ExpectClosingMessage(dialogs_, clients::RollForwardKind::Import, 1, 1);
        Activate(*second);
        OwnItem(*second, "muMainFileImportRollForward").trigger();
        QCoreApplication::processEvents();
        EXPECT_TRUE(rollShown);
        EXPECT_NO_THROW(dialogs_.Verify());
        ASSERT_TRUE(rows.Locate("Name1", platform::Variant::FromString("CAL OLD"), {}));
        EXPECT_EQ(platform::FormatDateTime("mm/dd/yyyy", rows.FieldByName("OwnedFrom").AsDateTime()), "01/01/" + year);
        EXPECT_EQ(platform::FormatDateTime("mm/dd/yyyy", rows.FieldByName("OwnedTo").AsDateTime()), "12/31/" + year);
        EXPECT_EQ(rows.FieldByName("Desc1").AsString(), "");
        EXPECT_EQ(rows.FieldByName("Interest").AsCurrency(), 0);
        EXPECT_EQ(rows.FieldByName("PropertyAddress1").AsString(), "5 BAY ST");
        EXPECT_FALSE(rows.Locate("Name1", platform::Variant::FromString("DEE GONE"), {}));
        shell::testing::ExpectWindowLooksRight(*main->FormWindow(kForm1098), "Program1098OutputsRolledForward");

        // 14. C003 restores C001's backup without the currency values: the
        // returns as typed, every amount 0.
        TTaxChild* third = SecondFiler(forms, *main, kForm1098, "C003");
        ASSERT_NE(third, nullptr);
        RestoreWithoutCurrency(program, *third, backup, 3);
        EXPECT_EQ(Stored("T003C003", {"Name1", "TIN", "Account", "NumProperties", "PropertyAddress1", "Desc1",
                                      "TotalShares", "Origination"}),
                  Stored("T003C001", {"Name1", "TIN", "Account", "NumProperties", "PropertyAddress1", "Desc1",
                                      "TotalShares", "Origination"}));
        EXPECT_EQ(Stored("T003C003", {"Interest", "PointsPaid", "Principal", "RETax"}),
                  (std::vector<std::string>{"0|0|0|0", "0|0|0|0", "0|0|0|0"}));

        Exit(*main);
    });
}

} // namespace
} // namespace program_1098_outputs_walk_test
} // namespace formkit
