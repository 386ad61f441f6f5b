// Walks through the real program start for the lender's, court's and
// school's statements and the employee stock purchase plan transfer: the
// 1098-E of a borrower's student loan interest, the 1098-F of amounts a
// court ordered paid, the 1098-T of a student's tuition and Form 3922. Each
// walk makes the filer in client management, types the transmitter, opens
// the form from the Forms menu and types two returns by keys (the first
// refused and mended), then runs Totals and Verify, prints copy B into the
// PDF printer (read back, a picture of its first page kept) and writes the
// FIRE file, whose payee records are read field by field against a position
// table written here from the 2024 Publication 1220, and prints the control
// report (read back, a picture kept); then each walk takes the file or the
// returns somewhere else: the 1098-E backed up and restored into a second
// filer, the 1098-F, the 1098-T and the 3922 read back from the FIRE file,
// the 3922's text import refused for an empty share column and taken with
// it. The 1098-T's student instructions are typed in the filer window and
// printed on the pressure-seal sheets. Every prompt is answered; the
// windows' screenshots are kept.
#include "tests/forms/program_walk_steps.h"

#include "platform/widgets/db_memo.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace formkit {
namespace program_mortgage_walks_test {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;
using platform::ui::FromQString;
using program_walk_test::PayeeField;
using program_walk_test::Padded;
using program_walk_test::ProgramWalkStepsTest;

class ProgramMortgageWalksTest : public ProgramWalkStepsTest {
protected:
    static constexpr int kForm1098E = 19;
    static constexpr int kForm1098F = 20;
    static constexpr int kForm1098T = 21;
    static constexpr int kForm3922 = 23;
    // The hash of the TINs of Jane (412345678) and John (512345679).
    static constexpr std::string_view kTwoTinHash = "924691357";

    // The fields every payee record of the walks holds: Jane, then John,
    // each of an SSN with the address typed.
    static std::vector<PayeeField> JaneAndJohn() {
        const std::string year(quillory::kTaxYear);
        return {
            {1, 1, "record type", {"B", "B"}},
            {2, 4, "payment year", {year, year}},
            {6, 1, "corrected return indicator", {" ", " "}},
            {11, 1, "type of TIN (2: SSN)", {"2", "2"}},
            {12, 9, "payee's TIN", {"412345678", "512345679"}},
            {288, 40, "first payee name line", {Padded("JANE DOE", 40), Padded("JOHN ROE", 40)}},
            {368, 40, "payee mailing address", {Padded("1 MAIN ST", 40), Padded("1 MAIN ST", 40)}},
            {448, 40, "payee city", {Padded("HARRISBURG", 40), Padded("HARRISBURG", 40)}},
            {488, 2, "payee state", {"PA", "PA"}},
            {490, 9, "payee ZIP code", {"17101    ", "17101    "}},
        };
    }

    // Copy B of the window's two returns printed, its words checked and
    // its first page kept as a picture.
    void PrintAndLook(datamodel::ProgramValues& program, TTaxChild& form, const std::string& screenshot,
                      std::initializer_list<const char*> words) {
        const std::string pdf = PrintCopy(program, form, GdiBox::B, "B", 2, screenshot);
        if (!std::filesystem::exists(pdf)) return;
        const std::string text = PdfText(pdf);
        for (const char* word : words) EXPECT_NE(text.find(word), std::string::npos) << word << " in " << text;
        KeepFirstPagePicture(pdf, screenshot + "Page");
    }
};

// The 1098-E: Jane's interest refused without her state, mended, box 2
// checked; John's; Totals, Verify, copy B, the FIRE file with box 1 and box
// 2 in place, the control report, and the returns backed up and restored
// into C002 row for row.
TEST_F(ProgramMortgageWalksTest, StudentLoanInterestIsRefusedMendedPrintedFiledBackedUpAndRestored) {
    RunWalk([this](shell::ApplicationForms& forms) {
        shell::TqlMain* main = nullptr;
        TTaxChild* form = StartForm(forms, main, kForm1098E);
        ASSERT_NE(main, nullptr);
        ASSERT_NE(form, nullptr) << "Forms > 1098-E opened no form window";
        datamodel::ProgramValues& program = main->Program();
        EXPECT_EQ(form->ReturnTable().GetTableName(), "T002C001");
        EXPECT_EQ(FromQString(form->windowTitle()), "1098-E - C001");

        NewRecipientWithoutState(*main, *form, QStringLiteral("412345678"), QStringLiteral("JANE DOE"));
        Type(*form, "Box1", QStringLiteral("1250.40"));
        Tick(*form, "Box2");
        MendStateAndSave(*main, *form);
        NewHarrisburgRecipient(*main, *form, QStringLiteral("512345679"), QStringLiteral("JOHN ROE"));
        Type(*form, "Box1", QStringLiteral("300.00"));
        Type(*form, "Account", QStringLiteral("LN-2"));
        Click(*main, "sbOK");
        EXPECT_EQ(form->EditState(), kEditStateBrowse);
        const std::initializer_list<const char*> columns = {"Name1", "TIN", "State", "Account", "Box1", "Box2"};
        const std::vector<std::string> typed = Stored("T002C001", columns);
        ASSERT_EQ(typed.size(), 2U);
        shell::testing::ExpectWindowLooksRight(*main->FormWindow(kForm1098E), "ProgramMortgageWalks1098E");

        AnswerTotals(*main, "Total forms tallied = 2\r\rHash of TIN: " + std::string(kTwoTinHash));
        VerifyToTheEnd(*form, 2);
        PrintAndLook(program, *form, "ProgramMortgageWalks1098ECopyB", {"JANE", "JOHN", "1250.40", "300.00", "LN-2"});

        // The FIRE file: type 2, amount code 1; box 2 at 547.
        const std::string file = FileAndCheck(program, *form, "2", 2);
        ExpectPayerRecord(file, "2", "1");
        std::vector<PayeeField> fields = JaneAndJohn();
        fields.insert(fields.end(), {
            {21, 20, "payer's account number for payee", {Padded("", 20), Padded("LN-2", 20)}},
            {55, 12, "amount 1, student loan interest", {"000000125040", "000000030000"}},
            {67, 12, "amount 2, not used", {"000000000000", "000000000000"}},
            {544, 3, "blank", {"   ", "   "}},
            {547, 1, "origination fees/capitalized interest indicator", {"1", " "}},
            {548, 115, "blank", {Padded("", 115), Padded("", 115)}},
            {723, 26, "blank", {Padded("", 26), Padded("", 26)}},
        });
        ExpectPayeeFields(file, fields);

        // The control report counts the borrowers.
        const std::string report =
            PrintControlReport(program, *form, "1098-E Control Report", "ProgramMortgageWalks1098EControlReport");
        for (const char* word : {"1098-E", "JANE", "JOHN", "1,250.40", "1,550.40", "borrowers"})
            EXPECT_NE(report.find(word), std::string::npos) << word << " in " << report;

        // Backed up, restored into C002 row for row.
        const std::string backup = BackUpReturns(program, *form, "1098-E", 2);
        EXPECT_EQ(backup, files_.File("BACKUP") + "/RA" + std::string(quillory::kTaxYear) + "_C001_1098-E.002");
        TTaxChild* second = SecondFiler(forms, *main, kForm1098E, "C002");
        ASSERT_NE(second, nullptr);
        RestoreReturns(program, *second, "1098-E", backup, 2);
        EXPECT_EQ(Stored("T002C002", columns), typed);

        Exit(*main);
    });
}

// The 1098-F: Jane's order refused without her state, her box 9 typed
// "cac" kept as "CA"; John's "BXE" kept as "BE"; Totals, Verify, copy B, the
// FIRE file with the order date, court, case and code in place, the control
// report, the file read back by C002 with every box, and a text line of
// Ann's imported there.
TEST_F(ProgramMortgageWalksTest, CourtOrderedAmountsAreRefusedMendedPrintedFiledAndReadBack) {
    RunWalk([this](shell::ApplicationForms& forms) {
        shell::TqlMain* main = nullptr;
        TTaxChild* form = StartForm(forms, main, kForm1098F);
        ASSERT_NE(main, nullptr);
        ASSERT_NE(form, nullptr) << "Forms > 1098-F opened no form window";
        datamodel::ProgramValues& program = main->Program();
        EXPECT_EQ(form->ReturnTable().GetTableName(), "T0FPC001");
        EXPECT_EQ(FromQString(form->windowTitle()), "1098-F - C001");
        EXPECT_EQ(form->EditorOf("Account"), nullptr) << "the 1098-F has no account box";

        NewRecipientWithoutState(*main, *form, QStringLiteral("412345678"), QStringLiteral("JANE DOE"));
        Type(*form, "Total", QStringLiteral("5000.00"));
        Type(*form, "Violation", QStringLiteral("1000.00"));
        Type(*form, "Restitution", QStringLiteral("3000.00"));
        Type(*form, "Compliance", QStringLiteral("1000.00"));
        testing::TypeIntoBox(*form, "OrderDate", TypedDate("04/12"));
        Type(*form, "Court", QStringLiteral("DAUPHIN COUNTY COURT"));
        Type(*form, "CaseNumber", QStringLiteral("CV-2024-118"));
        Type(*form, "CaseName", QStringLiteral("STATE V DOE"));
        Type(*form, "Code", QStringLiteral("cac"));
        MendStateAndSave(*main, *form);
        NewHarrisburgRecipient(*main, *form, QStringLiteral("512345679"), QStringLiteral("JOHN ROE"));
        Type(*form, "Total", QStringLiteral("750.00"));
        Type(*form, "Compliance", QStringLiteral("750.00"));
        testing::TypeIntoBox(*form, "OrderDate", TypedDate("10/01"));
        Type(*form, "Court", QStringLiteral("US EPA REGION 3"));
        Type(*form, "CaseNumber", QStringLiteral("EPA-77"));
        Type(*form, "CaseName", QStringLiteral("EPA V ROE"));
        Type(*form, "Code", QStringLiteral("BXE"));
        Click(*main, "sbOK");
        EXPECT_EQ(form->EditState(), kEditStateBrowse);
        EXPECT_EQ(Stored("T0FPC001", {"Name1", "Code"}),
                  (std::vector<std::string>{"JANE DOE|CA", "JOHN ROE|BE"}));
        shell::testing::ExpectWindowLooksRight(*main->FormWindow(kForm1098F), "ProgramMortgageWalks1098F");

        AnswerTotals(*main, "Total forms tallied = 2\r\rHash of TIN: " + std::string(kTwoTinHash));
        VerifyToTheEnd(*form, 2);
        PrintAndLook(program, *form, "ProgramMortgageWalks1098FCopyB",
                     {"JANE", "JOHN", "5000.00", "750.00", "DAUPHIN", "EPA-77"});

        // The FIRE file: type FP, amount codes 1 to 4 (the violation's code
        // 2 from this year on); the order, court, case and code.
        const std::string file = FileAndCheck(program, *form, "FP", 2);
        ExpectPayerRecord(file, "FP", "1234");
        const std::string zeros(12, '0');
        std::vector<PayeeField> fields = JaneAndJohn();
        fields.insert(fields.end(), {
            {55, 12, "amount 1, total amount required", {"000000500000", "000000075000"}},
            {67, 12, "amount 2, amount of violation", {"000000100000", zeros}},
            {79, 12, "amount 3, restitution/remediation", {"000000300000", zeros}},
            {91, 12, "amount 4, compliance", {"000000100000", "000000075000"}},
            {544, 8, "date of order/agreement", {FireDate("04/12"), FireDate("10/01")}},
            {552, 39, "jurisdiction", {Padded("DAUPHIN COUNTY COURT", 39), Padded("US EPA REGION 3", 39)}},
            {591, 39, "case number", {Padded("CV-2024-118", 39), Padded("EPA-77", 39)}},
            {630, 39, "name or names of parties", {Padded("STATE V DOE", 39), Padded("EPA V ROE", 39)}},
            {669, 5, "code", {"CA   ", "BE   "}},
        });
        ExpectPayeeFields(file, fields);

        // The control report with its restitution total.
        const std::string report =
            PrintControlReport(program, *form, "1098-F Control Report", "ProgramMortgageWalks1098FControlReport");
        for (const char* word : {"1098-F", "JANE", "JOHN", "5,750.00", "3,000.00", "Restitution/Remedation"})
            EXPECT_NE(report.find(word), std::string::npos) << word << " in " << report;

        // C002 reads the file back: every box, the violation by this
        // year's code.
        TTaxChild* second = SecondFiler(forms, *main, kForm1098F, "C002");
        ASSERT_NE(second, nullptr);
        ImportRiride(program, *second, "C002", files_.File("IRS") + "/RIRIDE", 2);
        const std::initializer_list<const char*> filed = {"Name1",     "TIN",      "Total",    "Violation",
                                                          "Restitution", "Compliance", "OrderDate", "Court",
                                                          "CaseNumber", "CaseName", "Code"};
        EXPECT_EQ(Stored("T0FPC002", filed), Stored("T0FPC001", filed));

        // A text line of Ann's order: its six-digit date and its code typed
        // in lower case with letters repeated arrive as the window keeps
        // them.
        const std::string year(quillory::kTaxYear);
        ImportTextLines(program, *second, "C002", "ANN.TXT",
                        "ANN LEE,,3 ELM ST,,HARRISBURG,PA,17101,,,,SSN,612345670,LEE,500.00,200.00,150.00,150.00,"
                        "0105" + year.substr(2) + ",SUPERIOR COURT,CV-17,STATE V LEE,cabac,,,C002\r\n",
                        1);
        zod::TZODTable& payers = second->ReturnTable();
        ASSERT_TRUE(payers.Locate("Name1", platform::Variant::FromString("ANN LEE"), {}));
        EXPECT_EQ(payers.FieldByName("Code").AsString(), "CAB");
        EXPECT_EQ(payers.FieldByName("Violation").AsCurrency(), 2000000);
        EXPECT_EQ(platform::FormatDateTime("mm/dd/yyyy", payers.FieldByName("OrderDate").AsDateTime()), "01/05/" + year);

        Exit(*main);
    });
}

// The 1098-T: Jane refused without her state, mended, a half-time student;
// John starts half-time as she was and is made a graduate student instead;
// Totals, Verify, the student instructions typed, copy B, the
// pressure-seal sheets with the instructions, the
// FIRE file with the flags in place, the control report, the file read
// back by C002.
TEST_F(ProgramMortgageWalksTest, TuitionStatementsCarryTheFlagAndArePrintedFiledAndReadBack) {
    RunWalk([this](shell::ApplicationForms& forms) {
        shell::TqlMain* main = nullptr;
        TTaxChild* form = StartForm(forms, main, kForm1098T);
        ASSERT_NE(main, nullptr);
        ASSERT_NE(form, nullptr) << "Forms > 1098-T opened no form window";
        datamodel::ProgramValues& program = main->Program();
        EXPECT_EQ(form->ReturnTable().GetTableName(), "T008C001");
        EXPECT_EQ(FromQString(form->windowTitle()), "1098-T - C001");

        NewRecipientWithoutState(*main, *form, QStringLiteral("412345678"), QStringLiteral("JANE DOE"));
        Type(*form, "Box1", QStringLiteral("9000.00"));
        Type(*form, "Box5", QStringLiteral("2500.00"));
        Tick(*form, "Halftime");
        Tick(*form, "Box7");
        MendStateAndSave(*main, *form);
        NewHarrisburgRecipient(*main, *form, QStringLiteral("512345679"), QStringLiteral("JOHN ROE"));
        EXPECT_TRUE(form->GetDataSet().FieldByName("Halftime").AsBoolean()) << "carried from Jane";
        Type(*form, "Box1", QStringLiteral("12000.00"));
        Type(*form, "Box4", QStringLiteral("150.00"));
        Tick(*form, "Halftime");
        Tick(*form, "Graduate");
        Click(*main, "sbOK");
        EXPECT_EQ(form->EditState(), kEditStateBrowse);
        EXPECT_EQ(Stored("T008C001", {"Name1", "Halftime", "Graduate", "Box7"}),
                  (std::vector<std::string>{"JANE DOE|True|False|True", "JOHN ROE|False|True|False"}));
        shell::testing::ExpectWindowLooksRight(*main->FormWindow(kForm1098T), "ProgramMortgageWalks1098T");

        AnswerTotals(*main, "Total forms tallied = 2\r\rHash of TIN: " + std::string(kTwoTinHash));
        VerifyToTheEnd(*form, 2);
        // File > Student Instructions...: the filer window on its 1098-T
        // page, the instructions typed.
        program.PrintMethod = "G";
        bool instructed = false;
        qytest::AnswerNextModal([&](QWidget* modal) {
            auto* filer = dynamic_cast<clients::TqlClient*>(modal);
            if (filer == nullptr) modal->close();
            ASSERT_NE(filer, nullptr) << "the filer window was expected";
            instructed = true;
            clients::FilerPages& pages = filer->Pages();
            EXPECT_EQ(pages.pcClient->currentIndex(), static_cast<int>(clients::FilerPage::Instructions1098T));
            pages.mm1098TInstructions->setFocus();
            QTest::keyClicks(pages.mm1098TInstructions, QStringLiteral("KEEP THIS STATEMENT FOR YOUR TAX RECORDS."));
            shell::testing::ExpectWindowLooksRight(*filer, "ProgramMortgageWalks1098TInstructions");
            QTest::mouseClick(pages.bOK, Qt::LeftButton);
        });
        OwnItem(*form, "muMainFileStudentInstructions").trigger();
        QCoreApplication::processEvents();
        EXPECT_TRUE(instructed);
        EXPECT_NO_THROW(dialogs_.Verify());
        PrintAndLook(program, *form, "ProgramMortgageWalks1098TCopyB", {"JANE", "JOHN", "9000.00", "12000.00"});
        // The pressure-seal sheets: the student's instructions page with
        // the filer's text above each statement.
        const std::string sealed =
            PrintCopy(program, *form, GdiBox::PressureSeal, "Pressure Seal", 2, "ProgramMortgageWalks1098TSeal");
        if (std::filesystem::exists(sealed)) {
            const std::vector<test_pdf::Page> pages = test_pdf::Pages(sealed);
            ASSERT_EQ(pages.size(), 2U);
            for (const test_pdf::Page& page : pages) {
                EXPECT_NE(test_pdf::FindWord(page.Words, "STATEMENT"), nullptr);
                EXPECT_NE(test_pdf::FindWord(page.Words, "RECORDS."), nullptr);
            }
            KeepFirstPagePicture(sealed, "ProgramMortgageWalks1098TSealPage");
        }

        // The FIRE file: type 8, amount codes 1, 3, 4, 5 and 7; the flags.
        const std::string file = FileAndCheck(program, *form, "8", 2);
        ExpectPayerRecord(file, "8", "13457");
        const std::string zeros(12, '0');
        std::vector<PayeeField> fields = JaneAndJohn();
        fields.insert(fields.end(), {
            {55, 12, "amount 1, payments received", {"000000900000", "000001200000"}},
            {67, 12, "amount 2, reserved", {zeros, zeros}},
            {79, 12, "amount 3, adjustments made for a prior year", {zeros, "000000015000"}},
            {91, 12, "amount 4, scholarships or grants", {"000000250000", zeros}},
            {544, 1, "TIN certification indicator", {" ", " "}},
            {545, 2, "blank", {"  ", "  "}},
            {547, 1, "half-time student indicator", {"1", " "}},
            {548, 1, "graduate student indicator", {" ", "1"}},
            {549, 1, "academic period indicator", {"1", " "}},
            {550, 113, "blank", {Padded("", 113), Padded("", 113)}},
        });
        ExpectPayeeFields(file, fields);

        // The control report counts the students.
        const std::string report =
            PrintControlReport(program, *form, "1098-T Control Report", "ProgramMortgageWalks1098TControlReport");
        for (const char* word : {"1098-T", "JANE", "JOHN", "9,000.00", "21,000.00", "students"})
            EXPECT_NE(report.find(word), std::string::npos) << word << " in " << report;

        TTaxChild* second = SecondFiler(forms, *main, kForm1098T, "C002");
        ASSERT_NE(second, nullptr);
        ImportRiride(program, *second, "C002", files_.File("IRS") + "/RIRIDE", 2);
        const std::initializer_list<const char*> filed = {"Name1", "TIN",      "Box1",     "Box4",
                                                          "Box5",  "Halftime", "Graduate", "Box7"};
        EXPECT_EQ(Stored("T008C002", filed), Stored("T008C001", filed));

        Exit(*main);
    });
}

// The 3922: Jane's transfer refused without her state, mended; John's;
// Totals, Verify, copy B, the FIRE file with the prices, dates and shares
// (a half share rounded up) in place, the control report; a text file of
// an empty share column refused whole, the same line with its shares
// appended; the FIRE file read back by C002.
TEST_F(ProgramMortgageWalksTest, AStockPurchaseTransferIsRefusedMendedPrintedFiledImportedAndReadBack) {
    RunWalk([this](shell::ApplicationForms& forms) {
        shell::TqlMain* main = nullptr;
        TTaxChild* form = StartForm(forms, main, kForm3922);
        ASSERT_NE(main, nullptr);
        ASSERT_NE(form, nullptr) << "Forms > 3922 opened no form window";
        datamodel::ProgramValues& program = main->Program();
        EXPECT_EQ(form->ReturnTable().GetTableName(), "T00ZC001");
        EXPECT_EQ(FromQString(form->windowTitle()), "3922 - C001");

        NewRecipientWithoutState(*main, *form, QStringLiteral("412345678"), QStringLiteral("JANE DOE"));
        testing::TypeIntoBox(*form, "OptionGranted", TypedDate("01/02"));
        testing::TypeIntoBox(*form, "OptionExercised", TypedDate("06/28"));
        Type(*form, "FMVG", QStringLiteral("10.00"));
        Type(*form, "FMVE", QStringLiteral("12.00"));
        Type(*form, "SharePrice", QStringLiteral("8.50"));
        Type(*form, "SharesTransferred", QStringLiteral("250.5"));
        testing::TypeIntoBox(*form, "TransferDate", TypedDate("07/15"));
        Type(*form, "SharePriceDetermined", QStringLiteral("8.50"));
        MendStateAndSave(*main, *form);
        NewHarrisburgRecipient(*main, *form, QStringLiteral("512345679"), QStringLiteral("JOHN ROE"));
        testing::TypeIntoBox(*form, "OptionGranted", TypedDate("01/02"));
        testing::TypeIntoBox(*form, "OptionExercised", TypedDate("12/31"));
        Type(*form, "FMVG", QStringLiteral("10.00"));
        Type(*form, "FMVE", QStringLiteral("15.25"));
        Type(*form, "SharePrice", QStringLiteral("8.50"));
        Type(*form, "SharesTransferred", QStringLiteral("100"));
        testing::TypeIntoBox(*form, "TransferDate", TypedDate("12/31"));
        Click(*main, "sbOK");
        EXPECT_EQ(form->EditState(), kEditStateBrowse);
        EXPECT_EQ(form->ReturnTable().RecordCount(), 2);
        shell::testing::ExpectWindowLooksRight(*main->FormWindow(kForm3922), "ProgramMortgageWalks3922");

        AnswerTotals(*main, "Total forms tallied = 2\r\rHash of TIN: " + std::string(kTwoTinHash));
        VerifyToTheEnd(*form, 2);
        PrintAndLook(program, *form, "ProgramMortgageWalks3922CopyB", {"JANE", "JOHN", "15.25"});

        // The FIRE file: type Z, amount codes 3, 4, 5 and 8; the dates and
        // the shares, whole.
        const std::string file = FileAndCheck(program, *form, "Z", 2);
        ExpectPayerRecord(file, "Z", "3458");
        const std::string zeros(12, '0');
        std::vector<PayeeField> fields = JaneAndJohn();
        fields.insert(fields.end(), {
            {55, 12, "amount 1, not used", {zeros, zeros}},
            {79, 12, "amount 3, FMV per share on grant date", {"000000001000", "000000001000"}},
            {91, 12, "amount 4, FMV per share on exercise date", {"000000001200", "000000001525"}},
            {103, 12, "amount 5, exercise price paid per share", {"000000000850", "000000000850"}},
            {139, 12, "amount 8, exercise price as if exercised on grant date", {"000000000850", zeros}},
            {544, 3, "blank", {"   ", "   "}},
            {547, 8, "date option granted", {FireDate("01/02"), FireDate("01/02")}},
            {555, 8, "date option exercised", {FireDate("06/28"), FireDate("12/31")}},
            {563, 8, "number of shares transferred", {"00000251", "00000100"}},
            {571, 8, "date legal title transferred", {FireDate("07/15"), FireDate("12/31")}},
            {579, 84, "blank", {Padded("", 84), Padded("", 84)}},
        });
        ExpectPayeeFields(file, fields);

        // The control report counts the employees and their shares.
        const std::string report =
            PrintControlReport(program, *form, "3922 Control Report", "ProgramMortgageWalks3922ControlReport");
        for (const char* word : {"3922", "JANE", "JOHN", "employees", "350.500"})
            EXPECT_NE(report.find(word), std::string::npos) << word << " in " << report;

        // A text line of Ann without her shares refuses the file; with them
        // it is appended.
        const std::string year(quillory::kTaxYear);
        const std::string annHead = "ANN LEE,,3 ELM ST,,HARRISBURG,PA,17101,,,,SSN,612345670,,,01/02/" + year +
                                    ",03/01/" + year + ",10.00,11.00,8.50,";
        const std::string annTail = ",03/15/" + year + ",0,,,C001\r\n";
        ImportRefused(program, *form, "NOSHARES.TXT", annHead + annTail, "'' is not a valid floating point value", 1);
        EXPECT_EQ(form->ReturnTable().RecordCount(), 2);
        ImportTextLines(program, *form, "C001", "ANN.TXT", annHead + "40.25" + annTail, 1);
        EXPECT_EQ(Stored("T00ZC001", {"Name1", "SharesTransferred"}),
                  (std::vector<std::string>{"JANE DOE|250.5", "JOHN ROE|100", "ANN LEE|40.25"}));

        // C002 reads the FIRE file back: the prices and dates as filed,
        // the shares whole.
        TTaxChild* second = SecondFiler(forms, *main, kForm3922, "C002");
        ASSERT_NE(second, nullptr);
        ImportRiride(program, *second, "C002", files_.File("IRS") + "/RIRIDE", 2);
        const std::initializer_list<const char*> filed = {"Name1",           "TIN",          "FMVG",
                                                          "FMVE",            "SharePrice",   "SharePriceDetermined",
                                                          "OptionGranted",   "OptionExercised", "TransferDate"};
        std::vector<std::string> first = Stored("T00ZC001", filed);
        first.pop_back(); // Ann came after the file
        EXPECT_EQ(Stored("T00ZC002", filed), first);
        EXPECT_EQ(Stored("T00ZC002", {"Name1", "SharesTransferred"}),
                  (std::vector<std::string>{"JANE DOE|251", "JOHN ROE|100"}));

        Exit(*main);
    });
}

} // namespace
} // namespace program_mortgage_walks_test
} // namespace formkit
