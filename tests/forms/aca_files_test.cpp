// The 1095 windows' data files driven through their File menu items, every
// prompt scripted: Print and Mail's master and detail files compared byte
// for byte with files worked out by hand (a 1095-B return with two covered
// individuals, a quoted SMITH, JR., a 1095-C contribution with its
// thousands separator, truncated SSNs in both files, a client of another
// tax year refused); Backup then Restore of both tables (RGuids and joins
// kept, a void return's covered individuals left without an orphan, a
// master file without its detail file restored only when the user agrees,
// a header-only file refused); another client's returns imported twice,
// each copy with covered individuals of its own; the master-row export's
// default fields; and the roll forward of returns, covered individuals and
// the 1094-C row from a prior-year database, with and without a new
// calendar year and the transmittal.
#include "forms/aca/aca_file_commands.h"

#include "clients/roll_forward/roll_forward_avi.h"
#include "datamodel/data_module.h"
#include "datamodel/table_writers.h"
#include "engine/access/table.h"
#include "formkit/window/detail_grid.h"
#include "formkit/window/fetch_dialog.h"
#include "formkit/files/form_backup_restore.h"
#include "formkit/files/return_export.h"
#include "formkit/files/roll_forward_dialog.h"
#include "formkit/window/tax_child_menus.h"
#include "formkit/window/tax_child.h"
#include "platform/dataset/field.h"
#include "quillory/tax_year.h"
#include "shell/warning_log_window.h"
#include "tests/formkit/progress_window_watch.h"
#include "tests/formkit/stored_returns.h"
#include "tests/formkit/tax_child_fixture.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/other_user_table.h"
#include "tests/support/qt_modal_answer.h"
#include "tests/support/written_files.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QApplication>
#include <QMenu>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace formkit::testing {
namespace aca_files_test {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;
using qytest::ReadFileBytes;
using qytest::WriteFileBytes;

// These form types go through OpenForm to Open, which picks the window. They pair with the table
// prefixes given to Store: 32 goes with "T5B" and 33 with "T5C".
constexpr int kForm1095B = 32;
constexpr int kForm1095C = 33;

// One covered individual as stored: its return's RGuid and columns.
struct CoveredRow {
    // Copied into the row's RGuid column, which is what joins it to a return. Nothing checks that
    // such a return exists, and one test stores "STRAY" to get a row without one.
    std::string guid;
    // Column name to text. A Boolean column becomes true for exactly "True" and false for other
    // text; a column left out is not assigned at all.
    std::map<std::string, std::string> values;
};

// The stored rows of a table, each as "FIRST LAST/RGUID" in table order.
std::vector<std::string> Stored(const std::string& table) {
    // Reads through a table object of its own, so the result shows what was stored rather than
    // what the window has loaded, and the window's current row does not move. The table must have
    // FirstName and RGuid columns, so T94C cannot be read this way.
    zod::TZODTable rows;
    rows.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
    rows.SetTableName(table);
    rows.Open();
    std::vector<std::string> names;
    for (rows.First(); !rows.Eof(); rows.Next())
        names.push_back(rows.FieldByName("FirstName").AsString() + "/" + rows.FieldByName("RGuid").AsString());
    return names;
}

// Joins lines with CR LF, the last one ended too.
std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// `count` empty values, each led by its comma.
std::string Empties(int count) { return std::string(static_cast<std::size_t>(count), ','); }

// Thirteen columns shared by both master files. The matching values below begin with a comma and
// hold twelve entries, because the form name in front of them fills FormType; neither string ends
// in a comma, so whatever is appended must bring its own.
constexpr std::string_view kFilerHeader =
    "FormType,FilerName1,FilerName2,FilerStreet1,FilerStreet2,FilerForeign,FilerStreet3,FilerCity,FilerState,"
    "FilerZip,FilerZipExt,FilerTelephone,FilerTaxpayerID";
// The filer block of client ACME after the form name, as the files write it.
constexpr std::string_view kFilerValues = ",\"ACME EMPLOYER INC\",,\"1 MAIN ST\",,,,SACRAMENTO,CA,95814,,9165550100,"
                                          "12-3456789";
// Twenty-one columns: nine up to JTD, then the twelve months. An expected detail line has to add
// up to the same number, so one that ends at the X under JTD is followed by twelve empties, and
// one that ends at Feb by ten.
constexpr std::string_view kDetailHeader = "FormType,RGuid,FirstName,MiddleInitial,LastName,Suffix,SSNumber,BirthDate,"
                                           "JTD,Jan,Feb,Mar,Apr,May,Jun,Jul,Aug,Sep,Oct,Nov,Dec";

// Base of the fixtures below. A test stores rows, queues the prompts it expects on dialogs_ in the
// order they will appear, chooses a menu item, and then compares files or tables. The prompts must
// be queued first, because the command runs to its end inside the menu choice.
class AcaFilesTest : public TaxChildTest {
protected:
    // Fills in the current client, opens the window, and then points the program settings at a
    // fresh folder. Store and the file commands depend on all three, so tests call this before
    // anything else.
    TTaxChild& OpenForm(int formType) {
        Start();
        OpenStateLists();
        zod::TZODTable& client = dm_->Client();
        client.Edit();
        // The client's year has to be the program's own for Print and Mail to go ahead; one test
        // moves it to the next year to get the refusal. Name and address are in mixed case here
        // and in capitals in the expected files.
        client.FieldByName("TaxYear").SetAsString(std::string(quillory::kTaxYear));
        client.FieldByName("Name1").SetAsString("ACME Employer Inc");
        client.FieldByName("Street1").SetAsString("1 Main St");
        client.FieldByName("City").SetAsString("Sacramento");
        client.FieldByName("State").SetAsString("CA");
        client.FieldByName("Zip").SetAsString("95814");
        client.FieldByName("TINType").SetAsString("EIN");
        client.FieldByName("TIN").SetAsString("123456789");
        client.FieldByName("TelephoneForQuestions").SetAsString("9165550100");
        client.Post();
        TTaxChild* form = Open(formType);
        // Throws instead of using ASSERT_NE because GoogleTest's fatal assertions return without a
        // value, which a function returning a reference cannot do.
        if (form == nullptr) throw std::logic_error("no 1095 window");
        QApplication::processEvents();
        folder_ = AppFolder() + "/FILES";
        std::filesystem::create_directories(folder_);
        // These settings are changed after the window is open, so the commands have to work from
        // the values in force when they are chosen. Print and Mail and the backup share one
        // folder, and that lets a test look in a single place for anything written.
        program_.PMailFolder = folder_;
        // Becomes the middle of the Print and Mail names: "5BM_" plus this plus ".txt" gives
        // 5BM_CUST00000001_ACME.txt.
        program_.PrintMailFilePrefix = "CUST00000001_ACME";
        program_.PrefClientBackupFolder = folder_;
        program_.PrefRealTimeMode = true;
        // Leads the backup names: the form name and extension follow it, as in RA, the tax year,
        // then _ACME_1095-C.5CM.
        program_.ClientFilePrefix = "RA" + std::string(quillory::kTaxYear) + "_ACME_";
        return *form;
    }

    // Stores returns and covered individuals straight into the tables and
    // shows them in the window.
    void Store(TTaxChild& form, const std::string& prefix, const std::vector<ReturnValues>& returns,
               const std::vector<CoveredRow>& covered) {
        // The table name is built from prefix, letter and client, so "T5B" gives T5BMACME for
        // returns and T5BDACME for covered individuals. Rows are added to what is there, which the
        // restore test uses to put in a later employee.
        InsertStoredReturns(prefix + "M" + kClient, kClient, returns);
        zod::TZODTable details;
        details.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        details.SetTableName(prefix + "D" + kClient);
        details.Open();
        for (const CoveredRow& row : covered) {
            details.Append();
            details.FieldByName("RGuid").SetAsString(row.guid);
            for (const auto& [name, text] : row.values) {
                platform::TField& field = details.FieldByName(name);
                // The text is turned into a real Boolean here, so that a check box column does not
                // depend on how the field would read the words True and False.
                if (field.DataType() == platform::ftBoolean)
                    field.SetAsBoolean(text == "True");
                else
                    field.SetAsString(text);
            }
            details.Post();
        }
        // The rows were written through other table objects, so the window has to read again
        // before it shows them. It goes to the first return before the grid reloads, since the
        // grid lists the covered individuals of the current return.
        form.ReturnTable().Refresh();
        form.ReturnTable().First();
        if (TDetailGrid* grid = form.DetailGrid()) grid->Reload();
        QApplication::processEvents();
    }

    // Chooses the menu item `name` as a person does: its menu opened
    // first (which works out what is enabled), then the item clicked.
    void Choose(const char* name) {
        // Items are looked up by object name, so a changed caption does not break the tests. A
        // failed assertion in here leaves this helper but not the test that called it, and the
        // checks after the call still run.
        QAction* item = window_->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(item, nullptr) << name;
        for (QObject* owner : item->associatedObjects())
            if (auto* menu = qobject_cast<QMenu*>(owner)) {
                // popup returns at once, where exec would wait for a person to pick something. The
                // events are processed before hiding so that the menu really opens and its items
                // are brought up to date.
                menu->popup(QPoint(0, 0));
                QApplication::processEvents();
                menu->hide();
            }
        ASSERT_TRUE(item->isEnabled()) << name;
        // The whole command runs inside this call, with its prompts answered from the script in
        // dialogs_. When it returns, the files and tables can be examined.
        item->trigger();
        QApplication::processEvents();
    }

    // Queues the confirmation and then the truncation question, the order in which the command
    // asks them. The closing messages are not included, because their counts differ from test to
    // test; callers queue those right afterwards.
    void ExpectPrintAndMailPrompts(std::string_view formName, std::string_view master, std::string_view detail,
                                   DialogResult truncate) {
        dialogs_.ExpectMessageBox(forms::aca::AcaPrintAndMailQuestion(formName, kClient, master, detail, folder_),
                                  "Create Print and Mail File", DialogButtons::YesNo, DialogIcon::Question,
                                  DialogResult::Yes);
        dialogs_.ExpectMessageBox("Do you want to truncate taxpayer identification numbers?", "Confirm",
                                  DialogButtons::YesNo, DialogIcon::Question, truncate);
    }

    // Set by OpenForm. The fixtures that open the window in another way leave it unset and do not
    // write files there.
    std::string folder_;
};

// ---- Print and Mail

TEST_F(AcaFilesTest, The1095BFilesHoldTheResponsibleIndividualThenTheCoveredOnes) {
    TTaxChild& form = OpenForm(kForm1095B);
    // One return that belongs in the file, one already printed and one void. Bob's row is stored
    // after that of the void return's covered individual, so the detail file comes out right only
    // if rows are picked by RGuid and not taken as one run.
    Store(form, "T5B",
          {{{"RGuid", "GUID1"}, {"TINType", "SSN"}, {"TIN", "412345678"}, {"FirstName", "JOHN"},
            {"MiddleInitial", "Q"}, {"LastName", "SMITH, JR."}, {"Street", "5 Oak Ave"}, {"City", "Davis"},
            {"State", "CA"}, {"Zip", "95616"}, {"OriginOfPolicy", "B"}, {"JTD", "True"}},
           {{"RGuid", "GUID2"}, {"TIN", "412345679"}, {"FirstName", "PRINTED"}, {"Printed", "True"}},
           {{"RGuid", "GUID3"}, {"TIN", "412345670"}, {"FirstName", "VOIDED"}, {"Void", "True"}}},
          {{"GUID1", {{"FirstName", "ANN"}, {"LastName", "SMITH"}, {"TIN", "512345678"}, {"JTD", "True"}}},
           {"GUID3", {{"FirstName", "GONE"}, {"TIN", "512345670"}}},
           {"GUID1", {{"FirstName", "BOB"}, {"LastName", "SMITH"}, {"Jan", "True"}, {"Feb", "True"}}}});

    const std::string master = "5BM_CUST00000001_ACME.txt";
    const std::string detail = "5BD_CUST00000001_ACME.txt";
    // No to the confirmation: nothing is written.
    dialogs_.ExpectMessageBox(forms::aca::AcaPrintAndMailQuestion("1095-B", kClient, master, detail, folder_),
                              "Create Print and Mail File", DialogButtons::YesNo, DialogIcon::Question,
                              DialogResult::No);
    // One prompt is queued for this run, so the refusal has to end the command before the
    // truncation question is reached.
    Choose("muMainFilePrintandMail");
    EXPECT_FALSE(std::filesystem::exists(folder_ + "/" + master));

    ExpectPrintAndMailPrompts("1095-B", master, detail, DialogResult::No);
    // Both messages count returns, not lines: 1 written and 2 left out (the printed and the void
    // one), although the detail file ends up with three lines of individuals.
    ExpectClosingMessage(dialogs_, clients::RollForwardKind::MasterFile, 1, 2);
    ExpectClosingMessage(dialogs_, clients::RollForwardKind::PrintAndMail, 1, 2);
    Choose("muMainFilePrintandMail");
    EXPECT_NO_THROW(dialogs_.Verify());

    // Twenty-six columns follow the thirteen of the filer. John's line fills them up to
    // OriginOfPolicy, the twentieth, and the six empties after it are the sponsor's name, EIN,
    // street, city, state and ZIP.
    const std::string masterHeader = std::string(kFilerHeader) +
                                     ",Corrected,RGuid,FirstName,MiddleInitial,LastName,Suffix,TaxpayerID,BirthDate,"
                                     "Street,Street2,Foreign,City,State,Zip,ZipExt,ForeignCity,ForeignState,"
                                     "ForeignPostalCode,CountryCode,OriginOfPolicy,SponsorName,SponsorEIN,"
                                     "SponsorStreet,SponsorCity,SponsorState,SponsorZip";
    // No sponsor on file: Part II stays empty.
    const std::string john = "1095-B" + std::string(kFilerValues) +
                             ",,GUID1,JOHN,Q,\"SMITH, JR.\",,412-34-5678,,\"5 OAK AVE\",,,DAVIS,CA,95616,,,,,,B" +
                             Empties(6);
    // Comparing whole files also pins the capitals ("5 Oak Ave" becomes 5 OAK AVE) and the
    // quoting: a value with a space or a comma is quoted, so "SMITH, JR." stays one column, while
    // DAVIS is written bare.
    EXPECT_EQ(ReadFileBytes(folder_ + "/" + master), Lines({masterHeader, john}));
    // John comes first as a covered individual himself, with the X under JTD from his own return,
    // and then Ann and Bob in stored order. Bob has no TIN, so his number stays empty rather than
    // becoming dashes. The void return's individual is absent.
    EXPECT_EQ(ReadFileBytes(folder_ + "/" + detail),
              Lines({std::string(kDetailHeader), "1095-B,GUID1,JOHN,Q,\"SMITH, JR.\",,412-34-5678,,X" + Empties(12),
                     "1095-B,GUID1,ANN,,SMITH,,512-34-5678,,X" + Empties(12),
                     "1095-B,GUID1,BOB,,SMITH,,,,,X,X" + Empties(10)}));
    EXPECT_FALSE(form.Fields().TruncateTINs);
}

TEST_F(AcaFilesTest, The1095CFilesWriteTheGridAndTruncateBothFilesOnRequest) {
    TTaxChild& form = OpenForm(kForm1095C);
    // Jane has one value in three of the four grid groups and none for the ZIP codes, which shows
    // where each group starts. The second employee is corrected and has no covered individual, to
    // test the X in the Corrected column and the missing detail line.
    Store(form, "T5C",
          {{{"RGuid", "GUID1"}, {"TINType", "SSN"}, {"TIN", "412345678"}, {"FirstName", "JANE"},
            {"LastName", "DOE"}, {"Street", "1 ELM ST"}, {"City", "DAVIS"}, {"State", "CA"}, {"Zip", "95616"},
            {"Age", "45"}, {"PlanStart", "01"}, {"JTDC", "1A"}, {"JTDP", "1234.5"}, {"JTDH", "2C"}},
           {{"RGuid", "GUID2"}, {"TIN", "412345679"}, {"FirstName", "ALONE"}, {"LastName", "ROE"},
            {"Corrected", "True"}}},
          {{"GUID1", {{"FirstName", "KID"}, {"LastName", "DOE"}, {"TIN", "512345678"}, {"Mar", "True"}}}});

    const std::string master = "5CM_CUST00000001_ACME.txt";
    const std::string detail = "5CD_CUST00000001_ACME.txt";
    // Yes here turns 412345678 into XXX-XX-5678 in the master file and 512345678 into the same
    // masked text in the detail file. The filer's own number, 12-3456789, is written in full all
    // the same.
    ExpectPrintAndMailPrompts("1095-C", master, detail, DialogResult::Yes);
    // A corrected return is written like any other, so both messages say 2 written and 0 left out,
    // though the detail file has a single line below its header.
    ExpectClosingMessage(dialogs_, clients::RollForwardKind::MasterFile, 2, 0);
    ExpectClosingMessage(dialogs_, clients::RollForwardKind::PrintAndMail, 2, 0);
    Choose("muMainFilePrintandMail");
    EXPECT_NO_THROW(dialogs_.Verify());

    // Twenty-one columns after the filer block, before the grid adds its 52.
    std::string header = std::string(kFilerHeader) +
                         ",Corrected,RGuid,FirstName,MiddleInitial,LastName,Suffix,TaxpayerID,Street,Street2,Foreign,"
                         "City,State,Zip,ZipExt,ForeignCity,ForeignState,ForeignPostalCode,CountryCode,Age,"
                         "PlanStart,SelfInsured";
    // The grid columns run by letter and then by month: JTDC, JanC to DecC, then JTDP and so on.
    // Swapping the two loops would give JTDC, JTDP, JTDH, JTDZ, which is the order of the export's
    // field list and not of this file.
    for (const char letter : {'C', 'P', 'H', 'Z'})
        for (const char* month : {"JTD", "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct",
                                  "Nov", "Dec"})
            header += std::string(",") + month + letter;
    // The grid: 1A, then 1,234.50 quoted for its comma (the zero amounts
    // suppressed), then 2C, and no ZIP codes.
    const std::string jane = "1095-C" + std::string(kFilerValues) +
                             ",,GUID1,JANE,,DOE,,XXX-XX-5678,\"1 ELM ST\",,,DAVIS,CA,95616,,,,,,45,01,,1A" +
                             Empties(12) + ",\"1,234.50\"" + Empties(12) + ",2C" + Empties(12) + Empties(13);
    // Seven values up to the masked number, then 14 empties to finish the 21 columns before the
    // grid, then 52 for a grid without entries. The X after the filer block is the Corrected mark.
    const std::string alone = "1095-C" + std::string(kFilerValues) + ",X,GUID2,ALONE,,ROE,,XXX-XX-5679" +
                              Empties(14) + Empties(52);
    EXPECT_EQ(ReadFileBytes(folder_ + "/" + master), Lines({header, jane, alone}));
    // The employee without covered individuals has no detail line.
    EXPECT_EQ(ReadFileBytes(folder_ + "/" + detail),
              Lines({std::string(kDetailHeader), "1095-C,GUID1,KID,,DOE,,XXX-XX-5678,,,,,X" + Empties(9)}));
    EXPECT_FALSE(form.Fields().TruncateTINs) << "cleared after the detail file";
}

TEST_F(AcaFilesTest, AClientOfAnotherTaxYearGetsNoPrintAndMailFiles) {
    TTaxChild& form = OpenForm(kForm1095C);
    Store(form, "T5C", {{{"RGuid", "GUID1"}, {"TIN", "412345678"}, {"FirstName", "JANE"}}}, {});
    // The year is changed with the window already open, so the check has to look at the client as
    // it stands when the command is chosen.
    zod::TZODTable& client = dm_->Client();
    client.Edit();
    client.FieldByName("TaxYear").SetAsString(std::string(quillory::kNextTaxYear));
    client.Post();
    const std::string year(quillory::kNextTaxYear);
    // This is the sole prompt queued: the refusal comes before the confirmation and the truncation
    // question.
    dialogs_.ExpectMessageBox("You need to use Quillory for " + year + ".", "Unable to print " + year + " forms!",
                              DialogButtons::Ok, DialogIcon::Warning, DialogResult::Ok);
    Choose("muMainFilePrintandMail");
    EXPECT_NO_THROW(dialogs_.Verify());
    // Looks at the whole folder rather than two names, so that a file left under some other name
    // would fail the test too.
    EXPECT_TRUE(std::filesystem::is_empty(folder_));
}

// ---- Backup and Restore

class AcaRestoreTest : public AcaFilesTest {
protected:
    // The 1095-C window over Jane (two covered individuals), a void
    // employee (one) and John (none).
    TTaxChild& OpenWithEmployees() {
        TTaxChild& form = OpenForm(kForm1095C);
        // The void employee's covered individual is stored between Jane's two. A restore that
        // copied the detail rows straight through would bring ORPHAN back along with them.
        Store(form, "T5C",
              {{{"RGuid", "GUID1"}, {"TIN", "412345678"}, {"FirstName", "JANE"}, {"JTDP", "1234.5"}},
               {{"RGuid", "GUID2"}, {"TIN", "412345679"}, {"FirstName", "VOIDED"}, {"Void", "True"}},
               {{"RGuid", "GUID3"}, {"TIN", "412345670"}, {"FirstName", "JOHN"}}},
              {{"GUID1", {{"FirstName", "KID1"}, {"TIN", "512345678"}, {"JTD", "True"}}},
               {"GUID2", {{"FirstName", "ORPHAN"}}},
               {"GUID1", {{"FirstName", "KID2"}, {"Jan", "True"}}}});
        return form;
    }
    // Good after OpenForm, which sets both the folder and the prefix. The two names differ in
    // their last letter alone, M for the master file and D for the detail file, and Restore finds
    // the second from the first.
    std::string MasterFile() const { return folder_ + "/" + program_.ClientFilePrefix + "1095-C.5CM"; }
    std::string DetailFile() const { return folder_ + "/" + program_.ClientFilePrefix + "1095-C.5CD"; }

    // For the 1095-C window. The expected filter comes from PrepareRestoreDialog, so this checks
    // that the window hands that filter to the open dialog, not how the filter is worded.
    void ExpectRestoreDialog(const std::string& file) {
        const RestoreDialogSetup setup = PrepareRestoreDialog(program_, "1095-C", "5CM");
        dialogs_.ExpectOpenFile(forms::aca::AcaRestoreTitle("1095-C", kClient), folder_, "", setup.Filter, file);
    }
    // The count is the number of data rows in the master file, without the header. The answer
    // defaults to Yes because most restores here are meant to go through.
    void ExpectReturnCount(const std::string& file, int count, DialogResult answer = DialogResult::Yes) {
        dialogs_.ExpectMessageBox("The selected file,\r\n\r\n" + file + "\r\n\r\ncontains " + std::to_string(count) +
                                      " return(s).\r\n\r\nOkay to restore?",
                                  "Confirm", DialogButtons::YesNo, DialogIcon::Question, answer);
    }
    // Asked after the return count and only when no detail file lies beside the master file. The
    // name passed in is that of the absent .5CD file, not of the file that was picked.
    void ExpectMissingDetail(const std::string& detail, DialogResult answer) {
        dialogs_.ExpectMessageBox(forms::aca::AcaMissingDetailQuestion(detail) + "\r\n\r\nOkay to restore?",
                                  "Confirm", DialogButtons::YesNo, DialogIcon::Question, answer);
    }
};

TEST_F(AcaRestoreTest, BackupThenRestoreRefillsBothTablesWithTheirJoinsAndNoOrphan) {
    TTaxChild& form = OpenWithEmployees();
    const std::string masterName = program_.ClientFilePrefix + "1095-C.5CM";
    // The folder cancelled, then the confirmation refused: nothing written.
    dialogs_.ExpectFolder("Select the folder for this backup", folder_, std::nullopt);
    // Cancelling the folder dialog ends the command there, since no confirmation has been queued
    // for this run.
    Choose("muMainFileBackup");
    dialogs_.ExpectFolder("Select the folder for this backup", folder_, folder_);
    // The confirmation comes after the folder, because its text names the folder that was picked.
    dialogs_.ExpectMessageBox(forms::aca::AcaBackupQuestion("1095-C", kClient, masterName, folder_),
                              "Create Client Backup File", DialogButtons::YesNo, DialogIcon::Question,
                              DialogResult::No);
    Choose("muMainFileBackup");
    EXPECT_FALSE(std::filesystem::exists(MasterFile()));
    EXPECT_FALSE(std::filesystem::exists(DetailFile()));

    dialogs_.ExpectFolder("Select the folder for this backup", folder_, folder_);
    dialogs_.ExpectMessageBox(forms::aca::AcaBackupQuestion("1095-C", kClient, masterName, folder_),
                              "Create Client Backup File", DialogButtons::YesNo, DialogIcon::Question,
                              DialogResult::Yes);
    // Jane and John are written and the void employee is counted as left out, hence 2 and 1.
    ExpectClosingMessage(dialogs_, clients::RollForwardKind::ClientBackup, 2, 1);
    Choose("muMainFileBackup");
    EXPECT_NO_THROW(dialogs_.Verify());
    ASSERT_TRUE(std::filesystem::exists(MasterFile()));
    ASSERT_TRUE(std::filesystem::exists(DetailFile()));
    EXPECT_EQ(ReadFileBytes(MasterFile()).find("VOIDED"), std::string::npos) << "void returns stay out";
    // The two files are not filtered alike: the master file drops the void return while the detail
    // file keeps that return's covered individual. It is therefore the restore that has to drop
    // rows whose RGuid matches no restored return.
    const std::string detailBackup = ReadFileBytes(DetailFile());
    EXPECT_NE(detailBackup.find("ORPHAN"), std::string::npos) << "the detail file holds every covered individual";

    // The tables change after the backup: one more employee and covered
    // individual that the restore must not keep.
    Store(form, "T5C", {{{"RGuid", "GUID4"}, {"FirstName", "LATER"}}}, {{"GUID4", {{"FirstName", "LATERKID"}}}});

    ExpectRestoreDialog(MasterFile());
    // The file holds two returns, although the table has four by now. No question about a missing
    // detail file is queued, because the .5CD file lies next to the master file.
    ExpectReturnCount(MasterFile(), 2);
    ExpectClosingMessage(dialogs_, clients::RollForwardKind::Import, 2, 0);
    Choose("muMainFileRestore");
    EXPECT_NO_THROW(dialogs_.Verify());

    // The restore replaces the table instead of adding to it, so VOIDED and LATER are gone. The
    // RGuids are the ones from the file, unlike an import from another client, which hands out new
    // ones; with new ones here the detail rows would lose their returns.
    EXPECT_EQ(Stored("T5CM" + std::string(kClient)), (std::vector<std::string>{"JANE/GUID1", "JOHN/GUID3"}));
    // The void employee's covered individual is not restored without its
    // return.
    EXPECT_EQ(Stored("T5CD" + std::string(kClient)), (std::vector<std::string>{"KID1/GUID1", "KID2/GUID1"}));
    platform::TDataSet& returns = form.GetDataSet();
    returns.First();
    EXPECT_EQ(returns.FieldByName("Id").AsString(), kClient);
    EXPECT_EQ(returns.FieldByName("TIN").AsString(), "412345678");
    // AsCurrency gives whole ten-thousandths, so 1234.5 reads as 1234.5 x 10000 = 12345000.
    EXPECT_EQ(returns.FieldByName("JTDP").AsCurrency(), 12345000);
    // The grid is checked without a reload by the test, so the command itself must have refreshed
    // it along with the returns.
    EXPECT_EQ(form.DetailGrid()->Table().RecordCount(), 2) << "Jane's covered individuals under her";
}

TEST_F(AcaRestoreTest, The1095BRoundTripKeepsEachResponsibleIndividualsCoveredOnes) {
    TTaxChild& form = OpenForm(kForm1095B);
    // The covered individuals are stored in the opposite order of their returns. Joining the rows
    // by position instead of by RGuid would put Paula under Mary.
    Store(form, "T5B",
          {{{"RGuid", "GUIDB1"}, {"TIN", "412345678"}, {"FirstName", "MARY"}, {"OriginOfPolicy", "B"},
            {"JTD", "True"}},
           {{"RGuid", "GUIDB2"}, {"TIN", "412345679"}, {"FirstName", "PAUL"}, {"Jan", "True"}}},
          {{"GUIDB2", {{"FirstName", "PAULA"}, {"Jan", "True"}}},
           {"GUIDB1", {{"FirstName", "MARK"}, {"TIN", "512345678"}}}});
    const std::string master = folder_ + "/" + program_.ClientFilePrefix + "1095-B.5BM";
    dialogs_.ExpectFolder("Select the folder for this backup", folder_, folder_);
    dialogs_.ExpectMessageBox(
        forms::aca::AcaBackupQuestion("1095-B", kClient, program_.ClientFilePrefix + "1095-B.5BM", folder_),
        "Create Client Backup File", DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
    ExpectClosingMessage(dialogs_, clients::RollForwardKind::ClientBackup, 2, 0);
    Choose("muMainFileBackup");
    // An assertion that stops the test: without the .5BD file the restore would ask a question
    // that is not in the script, and the later failures would hide the cause.
    ASSERT_TRUE(std::filesystem::exists(folder_ + "/" + program_.ClientFilePrefix + "1095-B.5BD"));

    // Spelled out here because the fixture's helper is tied to the 1095-C names.
    const RestoreDialogSetup setup = PrepareRestoreDialog(program_, "1095-B", "5BM");
    dialogs_.ExpectOpenFile(forms::aca::AcaRestoreTitle("1095-B", kClient), folder_, "", setup.Filter, master);
    ExpectReturnCount(master, 2);
    ExpectClosingMessage(dialogs_, clients::RollForwardKind::Import, 2, 0);
    Choose("muMainFileRestore");
    EXPECT_NO_THROW(dialogs_.Verify());
    EXPECT_EQ(Stored("T5BM" + std::string(kClient)), (std::vector<std::string>{"MARY/GUIDB1", "PAUL/GUIDB2"}));
    // Paula is still first, so the detail rows come back in the order in which they were stored
    // and not sorted by return.
    EXPECT_EQ(Stored("T5BD" + std::string(kClient)), (std::vector<std::string>{"PAULA/GUIDB2", "MARK/GUIDB1"}));
    platform::TDataSet& returns = form.GetDataSet();
    returns.First();
    EXPECT_EQ(returns.FieldByName("OriginOfPolicy").AsString(), "B");
    EXPECT_TRUE(returns.FieldByName("JTD").AsBoolean());
}

TEST_F(AcaRestoreTest, AMasterFileWithoutItsDetailFileIsRestoredOnlyWhenTheUserAgrees) {
    TTaxChild& form = OpenWithEmployees();
    // The file is not named after the client, and the detail name is worked out from it all the
    // same: OTHER.5CM leads to OTHER.5CD, which the test leaves uncreated.
    const std::string file = folder_ + "/OTHER.5CM";
    const std::string detail = folder_ + "/OTHER.5CD";
    // A file with a foreign client id and three values that do not fit their columns: a word for
    // an amount, a letter for a whole number, and a date with month 13 and day 45. The header is
    // in capitals, so its names have to match columns such as FirstName regardless of case.
    WriteFileBytes(file, "ID,RGUID,FIRSTNAME,JTDP,BULKTINID,CREATEDAY\r\nZZZ,GUID9,ANN,ten,x,13/45/2000\r\n");

    ExpectRestoreDialog(file);
    ExpectReturnCount(file, 1);
    // The user has already agreed to the return count when this second question comes, so a No
    // here must still leave both tables alone.
    ExpectMissingDetail(detail, DialogResult::No);
    Choose("muMainFileRestore");
    EXPECT_EQ(Stored("T5CM" + std::string(kClient)).size(), 3u) << "nothing changed";
    EXPECT_EQ(Stored("T5CD" + std::string(kClient)).size(), 3u);

    ExpectRestoreDialog(file);
    ExpectReturnCount(file, 1);
    ExpectMissingDetail(detail, DialogResult::Yes);
    ExpectClosingMessage(dialogs_, clients::RollForwardKind::Import, 1, 0);
    Choose("muMainFileRestore");
    EXPECT_NO_THROW(dialogs_.Verify());
    EXPECT_EQ(Stored("T5CM" + std::string(kClient)), (std::vector<std::string>{"ANN/GUID9"}));
    // Agreeing to go on without a detail file empties the covered individuals. Had they been kept,
    // all three would point to returns that the restore has just removed.
    EXPECT_TRUE(Stored("T5CD" + std::string(kClient)).empty());
    platform::TDataSet& returns = form.GetDataSet();
    returns.First();
    // The file's id was ZZZ. A restored row takes the id of the client whose window is open,
    // whatever the file says.
    EXPECT_EQ(returns.FieldByName("Id").AsString(), kClient) << "this client's id";
    EXPECT_EQ(returns.FieldByName("JTDP").AsCurrency(), 0) << "a bad number restores as 0";
    EXPECT_EQ(returns.FieldByName("BulkTinId").AsInteger(), 0);
    // Empties and closes the window's error log at the end, so it does not stay open past this
    // test.
    form.ErrorLog().ClearAndClose();
}

TEST_F(AcaRestoreTest, AHeaderOnlyOrRefusedFileChangesNothing) {
    OpenWithEmployees();
    const std::string file = folder_ + "/EMPTY.5CM";
    // A header alone, a header with a blank line after it, and a file of no bytes. A blank line
    // does not count as a return, so all three get the same message and never reach the count
    // question.
    for (const char* bytes : {"ID,RGUID,FIRSTNAME\r\n", "ID,RGUID,FIRSTNAME\r\n\r\n", ""}) {
        SCOPED_TRACE(bytes);
        WriteFileBytes(file, bytes);
        ExpectRestoreDialog(file);
        dialogs_.ExpectMessageBox(file + "\r\n\r\nFile is empty.", "Error", DialogButtons::Ok, DialogIcon::Error,
                                  DialogResult::Ok);
        Choose("muMainFileRestore");
        EXPECT_NO_THROW(dialogs_.Verify());
    }
    // A row with an empty id still counts as one return. The file is accepted this time, and what
    // keeps the tables unchanged is the No to the count.
    WriteFileBytes(file, "ID,RGUID,FIRSTNAME\r\n,GUID9,ANN\r\n");
    ExpectRestoreDialog(file);
    ExpectReturnCount(file, 1, DialogResult::No);
    Choose("muMainFileRestore");
    EXPECT_NO_THROW(dialogs_.Verify());
    EXPECT_EQ(Stored("T5CM" + std::string(kClient)).size(), 3u);
    EXPECT_EQ(Stored("T5CD" + std::string(kClient)).size(), 3u);
}

// ---- Another client's returns and the master-row export

class AcaOtherClientTest : public AcaFilesTest {
protected:
    // The program finds its progress window by name through findForm_. The function looks at avi_
    // when it is called, so it can be installed here before that window exists; until then it
    // answers null, as it does for other names.
    AcaOtherClientTest() {
        findForm_ = [this](std::string_view name) -> QWidget* {
            return name == "RollForwardAvi" ? avi_.get() : nullptr;
        };
    }
    // The progress window was built with dialogs_ from the base fixture, so it has to go first.
    // Clearing the pointer also makes the lookup above answer null from here on.
    ~AcaOtherClientTest() override { avi_.reset(); }

    // The 1095-C window of ACME beside client OTHER (Jane with two
    // covered individuals, a void employee with one) and client VOIDS
    // (a void employee only).
    TTaxChild& OpenWithOtherClients() {
        Start();
        // Must exist before an import is chosen, because the lookup by name returns this very
        // object.
        avi_ = std::make_unique<clients::TRollForwardAvi>(dialogs_);
        zod::TZODTable& client = dm_->Client();
        for (const char* id : {"OTHER", "VOIDS"}) {
            client.Insert();
            client.FieldByName("Id").SetAsString(id);
            client.FieldByName("Name1").SetAsString(std::string(id) + " COMPANY");
            client.FieldByName("TaxYear").SetAsString(std::string(quillory::kTaxYear));
            client.Post();
            // Each added client gets return and covered-individual tables of its own, since the
            // table name carries the client's id. The rows below need them to exist.
            datamodel::CreateT5CMTable(datamodel::kCurrentYearDatabaseName, id);
            datamodel::CreateT5CDTable(datamodel::kCurrentYearDatabaseName, id);
        }
        InsertStoredReturns("T5CMOTHER", "OTHER",
                            {{{"RGuid", "GUID-A"}, {"TIN", "412345678"}, {"FirstName", "JANE"}},
                             {{"RGuid", "GUID-V"}, {"TIN", "412345679"}, {"FirstName", "VOIDED"}, {"Void", "True"}}});
        InsertStoredReturns("T5CMVOIDS", "VOIDS",
                            {{{"RGuid", "GUID-W"}, {"TIN", "412345670"}, {"FirstName", "GONE"}, {"Void", "True"}}});
        zod::TZODTable details;
        details.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        for (const auto& [table, guid, name] : std::vector<std::tuple<std::string, std::string, std::string>>{
                 {"T5CDOTHER", "GUID-A", "KID1"}, {"T5CDOTHER", "GUID-A", "KID2"}, {"T5CDOTHER", "GUID-V", "VKID"},
                 {"T5CDVOIDS", "GUID-W", "WKID"}}) {
            // The table name is changed while the table is closed. On the first pass it has not
            // been opened yet, which is why Active is asked first.
            if (details.Active()) details.Close();
            details.SetTableName(table);
            details.Open();
            details.Append();
            details.FieldByName("RGuid").SetAsString(guid);
            details.FieldByName("FirstName").SetAsString(name);
            details.Post();
        }
        details.Close();
        // The inserts left the client table on VOIDS. Going back to the first row makes ACME
        // current again, and the window opens for the current client.
        client.First();
        TTaxChild* form = Open(kForm1095C);
        if (form == nullptr) throw std::logic_error("no 1095-C window");
        return *form;
    }

    // Chooses File > Import > Another Client's Returns... and picks `id`
    // in the client choice.
    void ImportFrom(TTaxChild& form, const char* id) {
        // Set up before the command is chosen, because the client choice blocks inside trigger
        // until something answers it. If another window turns up, it is closed after the failure
        // is recorded, so that the test does not hang.
        qytest::AnswerNextModal([id](QWidget* modal) {
            auto* dialog = dynamic_cast<TFetchDialog*>(modal);
            if (dialog == nullptr) {
                ADD_FAILURE() << "no client choice";
                modal->close();
                return;
            }
            // Typing the id moves the choice to that client and OK accepts it, the way a person
            // would do it, so the search box is exercised too.
            QTest::keyClicks(&dialog->SearchEdit(), QString::fromLatin1(id));
            QTest::mouseClick(&dialog->OkButton(), Qt::LeftButton);
        });
        // Opening the File menu brings the items of its Import submenu up to date; the enabled
        // check below would otherwise look at an old state.
        form.Menus().File->popup(QPoint(0, 0));
        QCoreApplication::processEvents();
        form.Menus().File->hide();
        QAction* item = nullptr;
        for (QAction* action : form.Menus().Import->actions())
            if (action->objectName() == QStringLiteral("muMainFileImportAnotherClientsReturns")) item = action;
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
        QCoreApplication::processEvents();
    }

    // Column `field` of every row of `table`, in stored order.
    static std::vector<std::string> Column(const std::string& table, const char* field) {
        // Rows come in the same order on each call for an unchanged table, so two columns read one
        // after the other can be matched by index.
        zod::TZODTable reader;
        reader.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        reader.SetTableName(table);
        reader.Open();
        std::vector<std::string> values;
        for (reader.First(); !reader.Eof(); reader.Next()) values.push_back(reader.FieldByName(field).AsString());
        return values;
    }

    std::unique_ptr<clients::TRollForwardAvi> avi_;
};

TEST_F(AcaOtherClientTest, EachImportCopiesTheReturnsWithTheirCoveredIndividualsUnderCopiesOfTheirOwn) {
    TTaxChild& form = OpenWithOtherClients();
    // The same client is imported twice to show that the second run adds copies of its own instead
    // of replacing the first ones or colliding with them.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("import " + std::to_string(run));
        dialogs_.ExpectMessageBox("Client \"OTHER\" contains 1 non-void return.\r\n\r\nOkay to import?", "Confirm",
                                  DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
        // The void return is not reported as left out here: the message says 1 and 0, where a
        // backup counts void returns in its second number.
        ExpectClosingMessage(dialogs_, clients::RollForwardKind::Import, 1, 0);
        ImportFrom(form, "OTHER");
        EXPECT_NO_THROW(dialogs_.Verify());
    }
    const std::vector<std::string> guids = Column("T5CMACME", "RGuid");
    EXPECT_EQ(Column("T5CMACME", "FirstName"), (std::vector<std::string>{"JANE", "JANE"}));
    ASSERT_EQ(guids.size(), 2u);
    // If the copies shared an RGuid, the four covered individuals would all join to both returns.
    EXPECT_NE(guids[0], guids[1]) << "each copy has an RGuid of its own";
    EXPECT_NE(guids[0], "GUID-A");
    EXPECT_EQ(Column("T5CMACME", "Id"), (std::vector<std::string>{kClient, kClient}));
    // Two covered individuals under each copy; the void return's stay
    // behind with it.
    std::map<std::string, std::vector<std::string>> under;
    const std::vector<std::string> kidGuids = Column("T5CDACME", "RGuid");
    const std::vector<std::string> kidNames = Column("T5CDACME", "FirstName");
    // Two runs times two covered individuals. VKID belongs to the void return and would make it
    // six. The size is asserted because the loop after it reads both columns by the same index.
    ASSERT_EQ(kidGuids.size(), 4u);
    // Groups the names by return and keeps their stored order. Looking up an RGuid without any
    // covered individual later on gives an empty list, which fails the comparison instead of
    // throwing.
    for (std::size_t i = 0; i < kidGuids.size(); ++i) under[kidGuids[i]].push_back(kidNames[i]);
    for (const std::string& guid : guids)
        EXPECT_EQ(under[guid], (std::vector<std::string>{"KID1", "KID2"})) << guid;

    // A client whose returns are all void: nothing is copied, not even
    // covered individuals.
    dialogs_.ExpectMessageBox("There aren't any non-void returns on file for client \"VOIDS\".", "Error",
                              DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
    // No closing message is queued: the refusal takes the place of both the confirmation and the
    // import.
    ImportFrom(form, "VOIDS");
    EXPECT_NO_THROW(dialogs_.Verify());
    // Same counts as after the two imports, so WKID did not slip in although its return was
    // refused.
    EXPECT_EQ(Column("T5CMACME", "RGuid").size(), 2u);
    EXPECT_EQ(Column("T5CDACME", "RGuid").size(), 4u);
}

TEST_F(AcaFilesTest, TheMasterRowExportSelectsItsDefaultsAndNeverOffersTheSsn) {
    // The 1095-C: the name and address, Control and EmployeeId, then the
    // four values of each month row.
    std::vector<std::string> employee = {"FirstName", "MiddleInitial", "LastName", "Suffix",  "Street",
                                         "Street2",   "City",          "State",    "Zip",     "ZipExt",
                                         "DeliveryPoint", "Control",   "EmployeeId"};
    // Here month is the outer loop: JTDC, JTDP, JTDH, JTDZ, then JanC. The order counts, because
    // the selected list is compared as a whole.
    for (const char* month : {"JTD", "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov",
                              "Dec"})
        for (const char letter : {'C', 'P', 'H', 'Z'}) employee.push_back(month + std::string(1, letter));
    // The first eleven names, FirstName to DeliveryPoint, are common to both forms. Control and
    // EmployeeId are cut off; the 1095-B merely offers Control, and its months are single check
    // boxes without a letter.
    std::vector<std::string> responsible(employee.begin(), employee.begin() + 11);
    for (const char* month : {"JTD", "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov",
                              "Dec"})
        responsible.emplace_back(month);
    // The selected fields are compared exactly, while the available ones are a sample that must be
    // present, so offering one more column does not break the test.
    const struct {
        int formType;
        std::vector<std::string> selected;
        std::vector<std::string> offeredSome;
    } cases[] = {
        {kForm1095C, employee, {"NameControl", "Age", "PlanStart", "SelfInsured", "Email", "Printed", "Mag"}},
        {kForm1095B, responsible, {"Control", "BirthDate", "OriginOfPolicy", "SponsorID", "Email", "Summary"}},
    };
    Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formType);
        TTaxChild* form = Open(c.formType);
        ASSERT_NE(form, nullptr);
        // The lists are built from the columns of the data set, so the window needs no stored
        // return for this.
        const ReturnExportLists lists = ReturnExportDefaultLists(form->GetDataSet(), form->Description());
        EXPECT_EQ(lists.Selected, c.selected);
        for (const std::string& offered : c.offeredSome)
            EXPECT_NE(std::find(lists.Available.begin(), lists.Available.end(), offered), lists.Available.end())
                << offered;
        // Both lists are searched, since a field missing from the defaults could still be picked
        // by hand from the available ones.
        for (const char* never : {"TIN", "TINType", "Id", "Counter", "RGuid", "ImportID", "Void", "Corrected",
                                  "CorrectedRecordID", "BulkTinResult", "BulkTinId", "Notes"}) {
            EXPECT_EQ(std::find(lists.Selected.begin(), lists.Selected.end(), never), lists.Selected.end()) << never;
            EXPECT_EQ(std::find(lists.Available.begin(), lists.Available.end(), never), lists.Available.end())
                << never;
        }
        // The first window is closed, and its events handled, before the next form type is opened.
        form->close();
        QApplication::processEvents();
    }
    // Guards the expected list itself: 13 names plus 13 month rows of four values make 65.
    EXPECT_EQ(employee.size(), 65u);
}

// ---- Roll forward

constexpr std::string_view kPriorWriter = "AcaRollForwardPrior";
// The engine's refusal of a row another user holds.
constexpr std::string_view kTransmittalHeldText = "Korvane Engine Error # -12 Record is locked";

// Fixture for the roll forward. OpenWindow sets up this year and MakePriorYear writes the database
// to roll from; the client has no returns on file at that point, which the command needs in order
// to be offered.
class AcaRollForwardTest : public AcaFilesTest {
protected:
    AcaRollForwardTest() {
        findForm_ = [this](std::string_view name) -> QWidget* {
            return name == "RollForwardAvi" ? avi_.get() : nullptr;
        };
    }
    ~AcaRollForwardTest() override { avi_.reset(); }

    // The 1095-C window of ACME over a data module that opened the year
    // database as the program does, and this year's 1094-C row of ACME.
    TTaxChild& OpenWindow() {
        Start();
        avi_ = std::make_unique<clients::TRollForwardAvi>(dialogs_);
        // The data module is reopened before the window, so the window and the roll forward work
        // on the database as it is opened in normal use.
        ReopenAsTheProgramDoes("{00000000-0000-0000-0000-0000000000AC}");
        TTaxChild* form = Open(kForm1095C);
        if (form == nullptr) throw std::logic_error("no 1095-C window");
        datamodel::CreateT94CTable(datamodel::kCurrentYearDatabaseName);
        // The three values of TotalALE tell the outcomes apart: 3 means this year's row was left
        // alone, 7 that ACME's prior-year row came over, and 99 that another client's row was
        // taken.
        InsertStoredReturns("T94C", kClient, {{{"TotalALE", "3"}}});
        return *form;
    }

    // The prior year: Jane (printed, corrected, with a unique record ID
    // and her grid) with a covered individual, a void employee with one,
    // and the 1094-C rows of ACME and of another client.
    void MakePriorYear() {
        // The path is set before the command runs, because the roll forward opens whatever file
        // this setting names.
        program_.PriorYearDatabaseFile = AppFolder() + "/PRIOR.zod";
        WritePriorYearFile(kPriorWriter, program_.PriorYearDatabaseFile, [] {
            datamodel::CreateT5CMTable(kPriorWriter, kClient);
            datamodel::CreateT5CDTable(kPriorWriter, kClient);
            datamodel::CreateT94CTable(kPriorWriter);
            // Printed, Corrected, Summary and Mag are stored as the opposite of what the new
            // year's return must show, so a plain copy of the row would fail on all four.
            InsertStoredReturnsInto(kPriorWriter, "T5CM" + std::string(kClient), kClient,
                                    {{{"RGuid", "PRIOR1"}, {"TINType", "SSN"}, {"TIN", "412345678"},
                                      {"FirstName", "JANE"}, {"LastName", "DOE"}, {"NameControl", "DOE"},
                                      {"Printed", "True"}, {"Corrected", "True"}, {"CorrectedRecordID", "URID1"},
                                      {"Summary", "False"}, {"Mag", "False"}, {"EmployeeId", "E1"},
                                      {"JTDC", "1A"}, {"JTDP", "100.00"}, {"JTDH", "2C"}, {"JTDZ", "95814"}},
                                     {{"RGuid", "PRIOR2"}, {"TIN", "412345679"}, {"FirstName", "VOIDED"},
                                      {"Void", "True"}}});
            zod::TZODTable details;
            details.SetDatabaseName(std::string(kPriorWriter));
            details.SetTableName("T5CD" + std::string(kClient));
            details.Open();
            for (const auto& [guid, name] : std::vector<std::pair<std::string, std::string>>{
                     {"PRIOR1", "KID"}, {"PRIOR2", "VOIDKID"}}) {
                details.Append();
                details.FieldByName("RGuid").SetAsString(guid);
                details.FieldByName("FirstName").SetAsString(name);
                // Lower case on purpose: the roll forward is expected to store KD. The 77 below
                // marks a value that must not come over.
                details.FieldByName("NameControl").SetAsString("kd");
                details.FieldByName("BulkTinId").SetAsInteger(77);
                details.FieldByName("Jan").SetAsBoolean(true);
                details.Post();
            }
            // Closed inside the callback, before WritePriorYearFile goes on to finish the file.
            details.Close();
            InsertStoredReturnsInto(kPriorWriter, "T94C", kClient, {{{"TotalALE", "7"}, {"DGE", "True"}}});
            InsertStoredReturnsInto(kPriorWriter, "T94C", "OTHER", {{{"TotalALE", "99"}}});
        });
    }

    // A test that expects the roll-forward dialog must set up its answer before calling this, as
    // the dialog blocks inside trigger. The refusal tests set up none, because the command stops
    // before showing it.
    void ChooseRollForward(TTaxChild& form) {
        form.Menus().File->popup(QPoint(0, 0));
        QCoreApplication::processEvents();
        form.Menus().File->hide();
        QAction* item = nullptr;
        for (QAction* action : form.Menus().Import->actions())
            if (action->objectName() == QStringLiteral("muMainFileImportRollForward")) item = action;
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
        QCoreApplication::processEvents();
    }

    // ACME's 1094-C row of this year.
    static std::pair<int32_t, bool> Transmittal() {
        zod::TZODTable rows;
        rows.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        rows.SetTableName("T94C");
        rows.Open();
        // One row also shows that the other client's 1094-C did not come over. This is an EXPECT
        // because the function returns a value.
        EXPECT_EQ(rows.RecordCount(), 1);
        rows.First();
        return {rows.FieldByName("TotalALE").AsInteger(), rows.FieldByName("DGE").AsBoolean()};
    }

    // Empties this year's tables of the window again and sets ACME's
    // 1094-C row back.
    static void EmptyTables(TTaxChild& form) {
        // The command is offered only while the client has no returns, so both tables are emptied
        // between two runs. Without this the second case could not choose it.
        for (const std::string& table : {"T5CM" + std::string(kClient), "T5CD" + std::string(kClient)}) {
            zod::TZODTable rows;
            rows.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
            rows.SetTableName(table);
            rows.Open();
            // Goes back to the first row each time, so the loop does not depend on where a
            // deletion leaves the cursor.
            while (!rows.IsEmpty()) {
                rows.First();
                rows.Delete();
            }
        }
        // The rows were deleted behind the window's back; it has to read again to find itself
        // empty and offer the command.
        form.ReturnTable().Refresh();
        zod::TZODTable transmittal;
        transmittal.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        transmittal.SetTableName("T94C");
        transmittal.Open();
        transmittal.First();
        transmittal.Edit();
        // Back to the values OpenWindow started from. Otherwise the second case, which skips the
        // transmittal, would find the 7 left by the first.
        transmittal.FieldByName("TotalALE").SetAsInteger(3);
        transmittal.FieldByName("DGE").SetAsBoolean(false);
        transmittal.Post();
    }

    std::unique_ptr<clients::TRollForwardAvi> avi_;
};

TEST_F(AcaRollForwardTest, ReturnsCoveredIndividualsAndTheTransmittalComeForwardTogether) {
    TTaxChild& form = OpenWindow();
    MakePriorYear();
    // A covered individual of no return is gone after the roll forward.
    Store(form, "T5C", {}, {{"STRAY", {{"FirstName", "STRAY"}}}});
    const struct Case {
        const char* name;
        bool initialize;
        bool transmittal;
    } cases[] = {
        {"the dialog's defaults", false, true},
        {"a new calendar year without the 1094-C", true, false},
    };
    // The dialog's picture is compared once, in the first case; the second case differs only in
    // what is clicked afterwards.
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool shown = false;
        // Runs inside ChooseRollForward further down, while the locals it refers to are still
        // alive. It sets shown so that a run without any dialog is noticed.
        qytest::AnswerNextModal([&](QWidget* modal) {
            auto* dialog = dynamic_cast<TqlRollForwardDlg*>(modal);
            if (dialog == nullptr) {
                ADD_FAILURE() << "no roll-forward dialog";
                modal->close();
                return;
            }
            shown = true;
            EXPECT_EQ(platform::ui::FromQString(dialog->windowTitle()), "Roll Forward 1095-C for Filer \"ACME\"");
            // The count is of all prior-year returns, the void one included. That fits the box for
            // leaving out voids, which is off and cannot be turned on.
            EXPECT_EQ(platform::ui::FromQString(dialog->CountLabel().text()), "2");
            EXPECT_FALSE(dialog->ExcludeVoidsBox().isChecked());
            EXPECT_FALSE(dialog->ExcludeVoidsBox().isEnabled());
            EXPECT_FALSE(dialog->ZeroNumericsBox().isChecked());
            EXPECT_TRUE(dialog->OtherBox().isChecked());
            EXPECT_EQ(platform::ui::FromQString(dialog->OtherBox().text()), "Roll forward transmittal 1094-C.");
            if (first) shell::testing::ExpectWindowLooksRight(*dialog, "roll_forward_1095_c");
            // The clicks flip boxes whose starting state has just been checked, so each case names
            // its differences from the defaults and nothing more.
            if (c.initialize) QTest::mouseClick(&dialog->ZeroNumericsBox(), Qt::LeftButton);
            if (!c.transmittal) QTest::mouseClick(&dialog->OtherBox(), Qt::LeftButton);
            QTest::mouseClick(&dialog->BeginButton(), Qt::LeftButton);
        });
        // Two returns came over and none was left out, the void one being counted among the two.
        ExpectClosingMessage(dialogs_, clients::RollForwardKind::Import, 2, 0);
        ChooseRollForward(form);
        first = false;
        EXPECT_TRUE(shown);
        EXPECT_NO_THROW(dialogs_.Verify());
        EXPECT_FALSE(dm_->DOVUYearDataBase().GetConnected()) << "the prior year is let go";

        zod::TZODTable employees;
        employees.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        employees.SetTableName("T5CM" + std::string(kClient));
        employees.Open();
        ASSERT_EQ(employees.RecordCount(), 2);
        std::map<std::string, std::string> guidOf;
        for (employees.First(); !employees.Eof(); employees.Next()) {
            const std::string name = employees.FieldByName("FirstName").AsString();
            guidOf[name] = employees.FieldByName("RGuid").AsString();
            EXPECT_EQ(employees.FieldByName("Id").AsString(), kClient);
            // The void return stays void, and Jane must not have become void on the way.
            EXPECT_EQ(employees.FieldByName("Void").AsBoolean(), name == "VOIDED") << "void returns come as void";
            // The remaining checks are about columns that were filled in for Jane alone.
            if (name != "JANE") continue;
            EXPECT_FALSE(employees.FieldByName("Printed").AsBoolean());
            EXPECT_FALSE(employees.FieldByName("Corrected").AsBoolean());
            EXPECT_TRUE(employees.FieldByName("Summary").AsBoolean()) << "on the 1094";
            EXPECT_TRUE(employees.FieldByName("Mag").AsBoolean()) << "filed electronically";
            EXPECT_EQ(employees.FieldByName("CorrectedRecordID").AsString(), "") << "no unique record ID";
            EXPECT_EQ(employees.FieldByName("TIN").AsString(), "412345678");
            EXPECT_EQ(employees.FieldByName("EmployeeId").AsString(), "E1");
            EXPECT_EQ(employees.FieldByName("JTDC").AsString(), c.initialize ? "" : "1A");
            // In ten-thousandths again: 100.00 is 1000000. Starting a new calendar year clears the
            // whole grid, while the name, the TIN and the employee id stay.
            EXPECT_EQ(employees.FieldByName("JTDP").AsCurrency(), c.initialize ? 0 : 1000000);
            EXPECT_EQ(employees.FieldByName("JTDH").AsString(), c.initialize ? "" : "2C");
            EXPECT_EQ(employees.FieldByName("JTDZ").AsString(), c.initialize ? "" : "95814");
        }
        // Checks that the two rows have different names, so that the lookups below do not quietly
        // create a missing entry.
        ASSERT_EQ(guidOf.size(), 2u);
        // Each return keeps its RGuid.
        EXPECT_EQ(guidOf["JANE"], "PRIOR1");
        EXPECT_EQ(guidOf["VOIDED"], "PRIOR2");
        // Each covered individual is under its own employee's copy.
        zod::TZODTable kids;
        kids.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        kids.SetTableName("T5CD" + std::string(kClient));
        kids.Open();
        // Two and not three: the stray row stored at the start belongs to no return and must have
        // been removed.
        ASSERT_EQ(kids.RecordCount(), 2);
        for (kids.First(); !kids.Eof(); kids.Next()) {
            const std::string name = kids.FieldByName("FirstName").AsString();
            EXPECT_EQ(kids.FieldByName("RGuid").AsString(), guidOf[name == "KID" ? "JANE" : "VOIDED"]) << name;
            // The months of the covered individuals follow the same choice as the grid of their
            // employee: cleared for a new calendar year, kept otherwise.
            EXPECT_EQ(kids.FieldByName("Jan").AsBoolean(), !c.initialize) << name;
            EXPECT_EQ(kids.FieldByName("NameControl").AsString(), "KD") << name;
            EXPECT_NE(kids.FieldByName("BulkTinId").AsInteger(), 77) << "a TIN-matching request is the row's own";
        }
        // With the 1094-C chosen the prior row's 7 and true arrive; without it, this year's 3 and
        // false must be untouched.
        EXPECT_EQ(Transmittal(), c.transmittal ? std::make_pair(7, true) : std::make_pair(3, false));
        // With returns on file the command is not offered again.
        form.Menus().File->popup(QPoint(0, 0));
        QCoreApplication::processEvents();
        form.Menus().File->hide();
        for (QAction* action : form.Menus().Import->actions())
            if (action->objectName() == QStringLiteral("muMainFileImportRollForward")) {
                EXPECT_FALSE(action->isEnabled());
            }
        EmptyTables(form);
    }
}

TEST_F(AcaRollForwardTest, ATransmittalThatCannotBeWrittenLeavesNoReturnAndNoCoveredIndividual) {
    TTaxChild& form = OpenWindow();
    MakePriorYear();
    // Another user edits ACME's 1094-C row while the roll forward runs.
    zod::testing::OtherUserTable other(DefaultDatabase(), "T94C", datamodel::kCurrentYearPassword);
    // The edit is never posted, and the second user's table lives to the end of the test, so the
    // row stays locked for the whole roll forward.
    other->First();
    other->Edit();
    qytest::AnswerNextModal([](QWidget* modal) {
        auto* dialog = dynamic_cast<TqlRollForwardDlg*>(modal);
        if (dialog == nullptr) {
            ADD_FAILURE() << "no roll-forward dialog";
            modal->close();
            return;
        }
        QTest::mouseClick(&dialog->BeginButton(), Qt::LeftButton);
    });
    // The engine's own text is shown in place of a closing message, so no count of returns is
    // reported for a run that was undone.
    dialogs_.ExpectMessageBox(kTransmittalHeldText, "Error", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
    ChooseRollForward(form);
    EXPECT_NO_THROW(dialogs_.Verify());
    // The transmittal, the returns and the covered individuals are written as one unit: a failure
    // on the 1094-C row must take back the rows stored before it.
    EXPECT_EQ(StoredReturnCount("T5CM" + std::string(kClient)), 0) << "the returns were rolled back with it";
    EXPECT_EQ(StoredReturnCount("T5CD" + std::string(kClient)), 0);
    // The flag has to be cleared on the failure path as well, or the window would go on behaving
    // as if an import were running.
    EXPECT_FALSE(form.Busy().Importing);
}

// A prior year that holds the client's returns but not their covered
// individuals is refused before anything is asked or written.
TEST_F(AcaRollForwardTest, APriorYearWithReturnsButNoCoveredIndividualsTableIsRefused) {
    TTaxChild& form = OpenWindow();
    program_.PriorYearDatabaseFile = AppFolder() + "/HALF.zod";
    // The file has the client's returns and the 1094-C table but no table of covered individuals,
    // so a check for the returns alone would let it through.
    WritePriorYearFile(kPriorWriter, program_.PriorYearDatabaseFile, [] {
        datamodel::CreateT5CMTable(kPriorWriter, kClient);
        datamodel::CreateT94CTable(kPriorWriter);
        InsertStoredReturnsInto(kPriorWriter, "T5CM" + std::string(kClient), kClient,
                                {{{"RGuid", "PRIOR1"}, {"TIN", "412345678"}, {"FirstName", "JANE"}}});
    });
    // The sole prompt expected; no answer is set up for the roll-forward dialog, because the check
    // comes before it.
    dialogs_.ExpectMessageBox("Prior year information not found.", "Error", DialogButtons::Ok, DialogIcon::Error,
                              DialogResult::Ok);
    ChooseRollForward(form);
    EXPECT_NO_THROW(dialogs_.Verify());
    EXPECT_EQ(StoredReturnCount("T5CM" + std::string(kClient)), 0);
    EXPECT_FALSE(form.Busy().Importing);
    EXPECT_FALSE(dm_->DOVUYearDataBase().GetConnected()) << "the prior year is let go";
}

TEST_F(AcaRollForwardTest, APriorYearWithoutTheClientsTablesIsRefused) {
    TTaxChild& form = OpenWindow();
    program_.PriorYearDatabaseFile = AppFolder() + "/EMPTY.zod";
    // The callback creates nothing, which gives a database that opens but holds no table of the
    // client.
    WritePriorYearFile(kPriorWriter, program_.PriorYearDatabaseFile, [] {});
    dialogs_.ExpectMessageBox("Prior year information not found.", "Error", DialogButtons::Ok, DialogIcon::Error,
                              DialogResult::Ok);
    ChooseRollForward(form);
    EXPECT_NO_THROW(dialogs_.Verify());
    EXPECT_EQ(StoredReturnCount("T5CM" + std::string(kClient)), 0);
    // The 1094-C row still has its starting values, so the refusal came before the transmittal was
    // touched.
    EXPECT_EQ(Transmittal(), std::make_pair(3, false));
}

} // namespace
} // namespace aca_files_test
} // namespace formkit::testing
