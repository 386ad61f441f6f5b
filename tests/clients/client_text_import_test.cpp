// Tests of "Import Text File..." over a real year database, every prompt
// scripted as a person answers it: filers with their state ids imported
// (the row's values, a second pair of one state dropped, the list and the
// data module read again, the index and the active client's row put back),
// a filer Id already on file warned in the warning log with its pairs left
// out, refused files (a table of lines and the box each gives) writing
// nothing, the answers that end the action before anything is written, and
// a Cancel in the progress window stopping after the current line. Also the
// lines of the file as the import reads them (line ends, long lines).
#include "clients/client_text_import.h"

#include "clients/client_import_record.h"
#include "clients/client_text_import_lines.h"
#include "clients/roll_forward/roll_forward_avi.h"
#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "datamodel/table_writers.h"
#include "engine/access/table.h"
#include "platform/base/exception.h"
#include "platform/dataset/field.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/widgets/qt_text.h"
#include "shell/warning_log_window.h"
#include "tests/datamodel/year_database_fixture.h"
#include "tests/shell/test_services.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace clients {
namespace client_text_import_test {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

// A line of the layout: Id, Name1 and a good TIN, with the fields of
// `changes` (by number from 1) put in; `count` fields in all.
std::string Line(const std::string& id, const std::map<size_t, std::string>& changes = {},
                 size_t count = kClientImportFieldCount) {
    // Later assignments win, so a change can replace any of the four defaults, even with an empty
    // value: {{20, ""}} leaves field 20 blank, where leaving 20 out of `changes` gives "EIN".
    std::map<size_t, std::string> fields = {{1, id}, {2, id + " Corp"}, {20, "EIN"}, {21, "123456789"}};
    for (const auto& [number, value] : changes) fields[number] = value;
    std::string line;
    // Numbers without a value become empty fields, so the line holds count - 1 commas whatever is
    // set: 134 fields give 133. A change numbered above `count` is dropped. Values go in unquoted,
    // so a comma inside one would shift every field after it.
    for (size_t number = 1; number <= count; ++number) {
        if (number > 1) line += ',';
        const auto found = fields.find(number);
        if (found != fields.end()) line += found->second;
    }
    return line;
}

// One CSID row as plain values, so that a whole table can be compared with a list written in the
// test. The defaulted comparison covers all four members, the indicator included.
struct StateIdRow {
    std::string clientId;
    std::string state;
    std::string stateId;
    bool indicator;

    friend bool operator==(const StateIdRow&, const StateIdRow&) = default;
};

// Fixture that gives each test an empty year database, a folder for text files and a full set of
// import services. Tests first queue the prompts in the order they will appear, then run the
// import, then read the tables back through Filers and StateIds.
class ClientTextImportTest : public datamodel::testing::YearDatabaseTest {
protected:
    // The order matters: the base class comes first because folder_, dm_ and the scripted dialogs
    // are used here, and both tables must exist before the data module and the list open them.
    void SetUp() override {
        YearDatabaseTest::SetUp();
        const std::string database(datamodel::kCurrentYearDatabaseName);
        datamodel::CreateClientTable(database);
        datamodel::CreateCSIDTable(database);
        textFolder_ = folder_.File("TEXT");
        std::filesystem::create_directories(textFolder_);
        program_.PrefTextDirectory = textFolder_;
        dm_->Client().Open();
        dm_->Csid().Open();
        // The list is opened while the table is still empty, so a record count seen in it after an
        // import shows that it was read again.
        list_ = &Table("Client");
        list_->Open();
        // Set before Services() is called for the log, so that the log is built on the same
        // scripted dialogs as the import.
        shared_.dialogsInUse = &dialogs_;
        log_ = std::make_unique<shell::TfmErrorLog>(shared_.Services(), folder_.File("PDF"));
        avi_ = std::make_unique<TRollForwardAvi>(dialogs_);
    }
    void TearDown() override {
        // A test that stops halfway can leave the progress window up; it is ended here without a
        // closing message, which no script would be waiting for.
        if (avi_->isVisible()) avi_->FinishQuietly();
        avi_.reset();
        log_.reset();
        // Catches prompts that were queued but never shown, also for tests that make no Verify
        // call of their own. It comes before the base class takes its part down.
        EXPECT_NO_THROW(dialogs_.Verify());
        YearDatabaseTest::TearDown();
    }

    ClientImportServices Services() {
        // Hands out references to the fixture's own objects, so an import must not outlive the
        // test. The three callbacks only record that they were called; the import's real effect on
        // the window is not simulated.
        return ClientImportServices{*dm_,
                                    program_,
                                    mainWindow_,
                                    dialogs_,
                                    *avi_,
                                    *log_,
                                    *list_,
                                    [this](int32_t topic) { helpTopics_.push_back(topic); },
                                    [this] { ++listRefreshes_; },
                                    [this] { ++searchFocused_; }};
    }

    // Writes `lines` to the text folder, each followed by `lineEnd`.
    std::string WriteFile(const std::string& name, const std::vector<std::string>& lines,
                          const std::string& lineEnd = "\r\n") {
        // Binary mode keeps `lineEnd` exactly as given; text mode on Windows would turn "\n" into
        // "\r\n" and spoil the line end cases. The stream closes on return, so a caller may resize
        // the file straight away.
        const std::string path = textFolder_ + "/" + name;
        std::ofstream out(path, std::ios::binary);
        for (const std::string& line : lines) out << line << lineEnd;
        return path;
    }

    // Puts a filer on file without the import. The data module's table has been open since SetUp,
    // so tests refresh it afterwards to have it see the row.
    void AddFiler(const std::string& id, const std::string& name1) {
        zod::TZODTable& clients = Table("Client");
        clients.Open();
        clients.Append();
        clients.FieldByName("Id").SetAsString(id);
        clients.FieldByName("Name1").SetAsString(name1);
        clients.FieldByName("TaxYear").SetAsString("2024");
        clients.Post();
        clients.Close();
    }

    // The prompts up to the open dialog, which answers `file`.
    void ExpectStart(const std::optional<std::string>& file) {
        // Prompts are queued in the order a person meets them. The open dialog is expected to
        // start in textFolder_ without a trailing slash, so PrefTextDirectory must hold exactly
        // that when the run begins; nullopt for `file` plays a Cancel in the dialog.
        dialogs_.ExpectMessageBox(ClientTextImport::kDidYouKnowText, "Did you know?", DialogButtons::YesNoCancel,
                                  DialogIcon::Information, DialogResult::Yes);
        dialogs_.ExpectOpenFile("Import (Clients, Filers, Entities) ASCII Text File", textFolder_, "",
                                "Text files (*.TXT)|*.TXT|All files (*.*)|*.*", file);
    }
    // `lines` counts every record of the file, also one that is excluded later: a file with one
    // filer already on file and one new still asks about 2. Refused files never get this far.
    void ExpectConfirm(const std::string& file, int lines, DialogResult answer = DialogResult::Yes) {
        dialogs_.ExpectMessageBox("\"" + file + "\" contains " + std::to_string(lines) +
                                      " record(s).\r\n\r\nOkay to import?",
                                  "Confirm", DialogButtons::YesNo, DialogIcon::Question, answer);
    }
    // The totals count filers, not state pairs: three filers with one dropped pair still report 3
    // imported and 0 excluded.
    void ExpectComplete(int imported, int excluded) {
        dialogs_.ExpectMessageBox("Import complete!\r\n\r\nTotal records imported = " + std::to_string(imported) +
                                      "\r\nTotal records excluded = " + std::to_string(excluded),
                                  "Information", DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
    }

    // Every Client row of the database, by Id: the values of `columns`.
    std::map<std::string, std::map<std::string, std::string>> Filers(const std::vector<std::string>& columns) {
        zod::TZODTable& clients = Table("Client");
        clients.Open();
        std::map<std::string, std::map<std::string, std::string>> rows;
        for (clients.First(); !clients.Eof(); clients.Next()) {
            // Indexing creates the entry even when `columns` is empty, so Filers({}) serves to
            // count rows. Two rows with the same Id would fall together into one entry.
            auto& row = rows[clients.FieldByName("Id").AsString()];
            for (const std::string& column : columns) {
                const platform::TField& field = clients.FieldByName(column);
                // Booleans are written as T or F here, so the expected values do not depend on how
                // the field class spells a boolean as text.
                row[column] = field.DataType() == platform::ftBoolean ? (field.AsBoolean() ? "T" : "F")
                                                                      : field.AsString();
            }
        }
        clients.Close();
        return rows;
    }
    std::vector<StateIdRow> StateIds() {
        zod::TZODTable& csid = Table("CSID");
        csid.Open();
        std::vector<StateIdRow> rows;
        for (csid.First(); !csid.Eof(); csid.Next())
            rows.push_back({csid.FieldByName("ClientID").AsString(), csid.FieldByName("State").AsString(),
                            csid.FieldByName("StateID").AsString(), csid.FieldByName("StateIndicator").AsBoolean()});
        csid.Close();
        // Sorting makes the result independent of the order in which the table delivers its rows.
        // Client and state are enough to fix the order, because the key refuses a second row with
        // the same two values.
        std::sort(rows.begin(), rows.end(), [](const StateIdRow& a, const StateIdRow& b) {
            return std::tie(a.clientId, a.state) < std::tie(b.clientId, b.state);
        });
        return rows;
    }
    // True only when both tables have a handler set. It is asked after every kind of ending,
    // whether success, refusal, abort or cancel, since a handler left off would change how later
    // posts in the program fail.
    bool HandlersAttached() { return dm_->Client().OnPostError && dm_->Csid().OnPostError; }

    // Kept without a trailing slash; a completed import leaves PrefTextDirectory with one, so the
    // two differ afterwards.
    std::string textFolder_;
    shell::testing::TestServices shared_;
    std::unique_ptr<shell::TfmErrorLog> log_;
    std::unique_ptr<TRollForwardAvi> avi_;
    // Points to a table the base fixture hands out; it is not owned here.
    zod::TZODTable* list_ = nullptr;
    std::vector<int32_t> helpTopics_;
    // The counters run on through a whole test and are not reset between imports, so a test that
    // loops compares them with the number of runs so far.
    int listRefreshes_ = 0;
    int searchFocused_ = 0;
};

TEST_F(ClientTextImportTest, ImportsFilersWithTheirStateIds) {
    AddFiler("ZED", "Zed Ltd");
    // An active client and a chosen index are set up before the run, because the import must give
    // both back although it has added rows in between. Without them the checks at the end would
    // have nothing to restore.
    program_.ActiveClientID = "ZED";
    dm_->Client().Refresh();
    dm_->Client().SetIndexName("IX_NAME");
    // Five characters more than the 40 that the Name1 column holds, to show that a long name is
    // cut and not refused.
    const std::string longName(45, 'N');
    // LF line ends, no line end after the last line.
    const std::string file =
        WriteFile("clients.txt",
                  {Line("ACME", {{4, "1 Main St"}, {7, "ny"}, {8, "122071234"}, {16, "x"}, {17, "X"},
                                 {36, "ny"}, {37, "111"}, {38, "NJ"}, {39, "222"}, {40, "NY"}, {41, "333"}}),
                   Line("beta", {{2, longName}, {8, "1234"}, {16, "X"}, {20, "N/A"}, {21, ""}, {22, "F"},
                                 {23, "T"}, {25, "518-555-0100"}, {26, "Pat Doe"}}),
                   Line("GAMMA", {{8, "10001-0002"}})},
                  "\n");
    // WriteFile ends every line, so the last byte is the final "\n". Cutting it off checks that
    // the last record, GAMMA, is still counted and imported.
    std::filesystem::resize_file(file, std::filesystem::file_size(file) - 1);
    ExpectStart(file);
    ExpectConfirm(file, 3);
    ExpectComplete(3, 0);
    ClientTextImport import(Services());
    import.Run();

    EXPECT_EQ(import.Counts().Imported, 3);
    EXPECT_EQ(import.Counts().Excluded, 0);
    const auto filers = Filers({"Name1", "Street1", "State", "Zip", "ZipExt", "CorporateApplies", "CFSP", "TINType",
                                "TIN", "W2TypeOfEmployer", "W2KindOfEmployer", "Telephone",
                                "TelephoneForQuestions", "ContactForQuestions", "TaxYear", "InActive"});
    // The three imported filers and ZED, which was there before.
    ASSERT_EQ(filers.size(), 4u);
    const auto& acme = filers.at("ACME");
    EXPECT_EQ(acme.at("Street1"), "1 Main St");
    // The file has "ny": state codes are stored in upper case.
    EXPECT_EQ(acme.at("State"), "NY");
    // A nine-digit zip is split after the fifth digit: "122071234" becomes 12207 and 1234. GAMMA's
    // "10001-0002" loses its hyphen and keeps the zeros of 0002, while beta's "1234" fits neither
    // form and leaves both columns empty.
    EXPECT_EQ(acme.at("Zip"), "12207");
    EXPECT_EQ(acme.at("ZipExt"), "1234");
    EXPECT_EQ(acme.at("CorporateApplies"), "F") << "x is not X";
    EXPECT_EQ(acme.at("CFSP"), "T");
    EXPECT_EQ(acme.at("W2TypeOfEmployer"), "R") << "the new filer's default";
    EXPECT_EQ(acme.at("W2KindOfEmployer"), "N") << "the new filer's default";
    // The line gives no telephone number, so both telephone columns get this filler instead of
    // staying empty. Beta's field 25 shows that a given number replaces it for
    // TelephoneForQuestions.
    EXPECT_EQ(acme.at("Telephone"), "999-999-9999");
    EXPECT_EQ(acme.at("TelephoneForQuestions"), "999-999-9999");
    EXPECT_EQ(acme.at("TaxYear"), "2024");
    EXPECT_EQ(acme.at("InActive"), "F");
    const auto& beta = filers.at("BETA");
    EXPECT_EQ(beta.at("Name1"), std::string(40, 'N')) << "cut by the column";
    EXPECT_EQ(beta.at("Zip"), "");
    EXPECT_EQ(beta.at("ZipExt"), "");
    EXPECT_EQ(beta.at("CorporateApplies"), "T");
    EXPECT_EQ(beta.at("TINType"), "N/A");
    EXPECT_EQ(beta.at("TIN"), "");
    EXPECT_EQ(beta.at("W2TypeOfEmployer"), "F");
    EXPECT_EQ(beta.at("W2KindOfEmployer"), "T");
    EXPECT_EQ(beta.at("TelephoneForQuestions"), "518-555-0100");
    EXPECT_EQ(beta.at("ContactForQuestions"), "Pat Doe");
    EXPECT_EQ(filers.at("GAMMA").at("ZipExt"), "0002");

    // The second NY pair is refused by the key and dropped without a word.
    const std::vector<StateIdRow> expected = {{"ACME", "NJ", "222", true}, {"ACME", "NY", "111", true}};
    // ACME's pairs were NY 111, NJ 222 and NY 333. The first NY wins, whose "ny" was raised to
    // upper case before it met the later "NY" in the key; NJ comes first only because StateIds
    // sorts.
    EXPECT_EQ(StateIds(), expected);

    // The end: the list read again, the index and the active client's row
    // back, the handlers on, nothing to warn about.
    EXPECT_EQ(program_.PrefTextDirectory, textFolder_ + "/");
    EXPECT_EQ(list_->RecordCount(), 4);
    EXPECT_EQ(listRefreshes_, 1);
    EXPECT_EQ(searchFocused_, 1);
    EXPECT_EQ(dm_->Client().GetIndexName(), "IX_NAME");
    EXPECT_EQ(dm_->Client().FieldByName("Id").AsString(), "ZED");
    EXPECT_TRUE(HandlersAttached());
    EXPECT_FALSE(mainWindow_.BusyCursor());
    EXPECT_FALSE(avi_->isVisible());
    // The window keeps its counts after it is hidden, so they can still be read here. One part
    // stands for one line of the file.
    EXPECT_EQ(avi_->TotalParts(), 3);
    EXPECT_EQ(avi_->PartsComplete(), 3);
    EXPECT_EQ(avi_->WorkingOn(), "Client ID GAMMA");
    EXPECT_EQ(log_->Caption(), "Client Import Warning Log");
    EXPECT_FALSE(log_->isVisible());
    // "Did you know?" offers Cancel as its default button.
    ASSERT_FALSE(dialogs_.Prompts().empty());
    const auto first = std::find_if(dialogs_.Prompts().begin(), dialogs_.Prompts().end(),
                                    [](const auto& prompt) { return prompt.Caption == "Did you know?"; });
    ASSERT_NE(first, dialogs_.Prompts().end());
    // Buttons are counted from 1, so in Yes, No, Cancel the third is Cancel.
    EXPECT_EQ(first->DefaultButton, 3);
}

TEST_F(ClientTextImportTest, FilerAlreadyOnFileIsWarnedAndItsPairsLeftOut) {
    // The file spells this Id "acme". The import raises Ids to upper case, so the line collides
    // with the row stored here.
    AddFiler("ACME", "The first Acme");
    dm_->Client().Refresh();
    const std::string file = WriteFile("clients.txt", {Line("acme", {{36, "NY"}, {37, "1"}}),
                                                       Line("BETA", {{36, "CA"}, {37, "2"}})});
    ExpectStart(file);
    ExpectConfirm(file, 2);
    ExpectComplete(1, 1);
    ClientTextImport import(Services());
    import.Run();

    EXPECT_EQ(import.Counts().Imported, 1);
    EXPECT_EQ(import.Counts().Excluded, 1);
    const auto filers = Filers({"Name1"});
    // BETA comes after the refused line and is still imported: an Id already on file excludes its
    // own line and does not end the run.
    ASSERT_EQ(filers.size(), 2u);
    EXPECT_EQ(filers.at("ACME").at("Name1"), "The first Acme") << "the filer on file is kept";
    // ACME's NY pair must be absent. It belongs to the excluded line, and writing it would attach
    // a state id to the older filer of the same Id.
    EXPECT_EQ(StateIds(), (std::vector<StateIdRow>{{"BETA", "CA", "2", true}}));
    // The shown log: the warning, an empty line and its closing line.
    EXPECT_EQ(log_->Lines(), (std::vector<std::string>{"Client ID \"acme\" is already on file", "",
                                                       "End of Client Import Warning Log"}));
    EXPECT_EQ(log_->Caption(), "Client Import Warning Log");
    // The log comes up only when it has something to tell; after an import without warnings it
    // stays hidden.
    EXPECT_TRUE(log_->isVisible());
    EXPECT_TRUE(HandlersAttached());
    // The refused post must not leave the table in insert state with the rejected row pending, or
    // the next move or refresh would run into it.
    EXPECT_EQ(dm_->Client().State(), platform::dsBrowse);
    log_->close();
}

// A file the checking pass refuses, and the box it shows.
struct RefusedCase {
    // Names the case in the trace when a check fails.
    const char* what;
    std::vector<std::string> lines;
    // The box's text from the file's name.
    std::function<std::string(const std::string& file)> text;
    // An error box of ErrorAbort (the action ends with the silent abort)
    // rather than the "Import failed!" box.
    bool errorBox;
};

TEST_F(ClientTextImportTest, RefusedFilesWriteNothing) {
    const std::vector<RefusedCase> cases = {
        {"134 fields on line 1",
         {Line("ACME", {}, 134), Line("BETA")},
         [](const std::string& file) {
             // A wrong field count on the first line makes the whole file count as not an import
             // file, so no record number is given. The same fault on a later line is reported as a
             // bad schema with its record.
             return "File specification\r\r" + file + "\r\ris not a valid CLIENT import file!";
         },
         false},
        {"134 fields on line 5",
         {Line("A1"), Line("A2"), Line("A3"), Line("A4"), Line("A5", {}, 134)},
         [](const std::string& file) {
             return "Bad or missing import data!\r\rFile specification " + file + "\rError: Bad schema\rRecord: 5";
         },
         false},
        {"an empty line",
         {Line("A1"), "", Line("A3")},
         [](const std::string& file) {
             // The empty line is neither skipped nor left out of the numbering: it is record 2,
             // and having too few fields it fails as a bad schema.
             return "Bad or missing import data!\r\rFile specification " + file + "\rError: Bad schema\rRecord: 2";
         },
         false},
        {"an empty TIN type",
         {Line("A1"), Line("A2"), Line("A3", {{20, ""}})},
         [](const std::string& file) {
             return "Bad or missing import data!\r\rFile specification " + file +
                    "\rError: Unknown TIN Type \"\"\r(SSN, EIN, or N/A required)\rRecord: 3";
         },
         false},
        {"a TIN type with a TIN of the wrong length",
         {Line("A1", {{20, "SSN"}, {21, "1234"}})},
         [](const std::string& file) {
             return "Bad or missing import data!\r\rFile specification " + file +
                    "\rError: TIN Type \"SSN\" cannot be used with TIN = \"1234\"\rRecord: 1";
         },
         false},
        {"employer type r",
         {Line("A1", {{22, "r"}})},
         [](const std::string& file) {
             // Employer types are compared as typed: a small "r" is refused, although Ids and
             // state codes in small letters are raised to upper case.
             return "Bad or missing import data!\r\rFile specification " + file +
                    "\rError: Unknown TYPE of employer \"r\"\rRecord: 1";
         },
         false},
        {"ab-1",
         {Line("A1"), Line("ab-1")},
         [](const std::string&) { return std::string("Client ID \"AB-1\" on record 2 contains unacceptable characters."); },
         true},
        {"no Client ID",
         {Line("")},
         [](const std::string&) { return std::string("A Client ID is required on record 1."); },
         true},
        {"a Client ID of nine characters",
         {Line("A1"), Line("A2"), Line("ABCDEFGHI")},
         [](const std::string&) { return std::string("Client ID \"ABCDEFGHI\" on record 3 exceeds 8 characters."); },
         true},
    };
    int number = 0;
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A run can leave this folder with a trailing slash, and ExpectStart compares it without
        // one, so every case starts from the plain form.
        program_.PrefTextDirectory = textFolder_;
        const std::string file = WriteFile("refused" + std::to_string(++number) + ".txt", c.lines);
        ExpectStart(file);
        // Both kinds of box are followed by an end without any write, but only the error box kind
        // leaves Run by the silent EAbort. No confirm prompt is queued, because the check comes
        // before the question.
        if (c.errorBox)
            dialogs_.ExpectMessageBox(c.text(file), "Error", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
        else
            dialogs_.ExpectMessageBox(c.text(file), "Import failed!", DialogButtons::Ok, DialogIcon::Error,
                                      DialogResult::Ok);
        ClientTextImport import(Services());
        if (c.errorBox)
            EXPECT_THROW(import.Run(), platform::EAbort);
        else
            EXPECT_NO_THROW(import.Run());
        EXPECT_NO_THROW(dialogs_.Verify());
        // Several cases have good lines ahead of the bad one. An empty table shows that the whole
        // file is checked before the first row is posted.
        EXPECT_TRUE(Filers({}).empty());
        EXPECT_TRUE(StateIds().empty());
        EXPECT_TRUE(HandlersAttached());
        EXPECT_FALSE(avi_->isVisible());
        // One more per run, also for runs that end in EAbort: the focus goes back to the search
        // box on every way out.
        EXPECT_EQ(searchFocused_, number);
    }
}

TEST_F(ClientTextImportTest, AnswersBeforeTheImportEndTheAction) {
    const std::string file = WriteFile("clients.txt", {Line("ACME")});
    struct AnswerCase {
        const char* what;
        // A function and not a prepared list, so that each case queues its prompts only when its
        // turn comes; queued together, they would mix with those of the other cases.
        std::function<void()> script;
        std::vector<int32_t> helpTopics;
    };
    const AnswerCase cases[] = {
        {"No, then instructions",
         [&] {
             // No and Cancel lead to the same second question, and only Yes to that one opens a
             // help topic, which is why the next case expects none.
             dialogs_.ExpectMessageBox(ClientTextImport::kDidYouKnowText, "Did you know?", DialogButtons::YesNoCancel,
                                       DialogIcon::Information, DialogResult::No);
             dialogs_.ExpectMessageBox("Would you like instructions?", "How to Import Forms 1095, 1098, 1099, etc.",
                                       DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
         },
         {1770}},
        {"Cancel, then no instructions",
         [&] {
             dialogs_.ExpectMessageBox(ClientTextImport::kDidYouKnowText, "Did you know?", DialogButtons::YesNoCancel,
                                       DialogIcon::Information, DialogResult::Cancel);
             dialogs_.ExpectMessageBox("Would you like instructions?", "How to Import Forms 1095, 1098, 1099, etc.",
                                       DialogButtons::YesNo, DialogIcon::Question, DialogResult::No);
         },
         {}},
        {"the open dialog cancelled", [&] { ExpectStart(std::nullopt); }, {}},
        {"the import not confirmed",
         [&] {
             ExpectStart(file);
             ExpectConfirm(file, 1, DialogResult::No);
         },
         {}},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.what);
        helpTopics_.clear();
        // Set back for the same reason as in the refused files: the two cases that reach the open
        // dialog expect the folder without a slash.
        program_.PrefTextDirectory = textFolder_;
        c.script();
        ClientTextImport import(Services());
        EXPECT_NO_THROW(import.Run());
        EXPECT_NO_THROW(dialogs_.Verify());
        EXPECT_EQ(helpTopics_, c.helpTopics);
        EXPECT_TRUE(Filers({}).empty());
        EXPECT_TRUE(HandlersAttached());
        EXPECT_FALSE(avi_->isVisible());
    }
}

TEST_F(ClientTextImportTest, CancelStopsAfterTheCurrentLine) {
    std::vector<std::string> lines;
    // Each filer gets exactly one state pair, so equal numbers of filers and pairs at the end
    // prove that the last line was finished, pairs included, before the import stopped.
    for (int i = 1; i <= 6; ++i) lines.push_back(Line("C" + std::to_string(i), {{36, "NY"}, {37, std::to_string(i)}}));
    const std::string file = WriteFile("clients.txt", lines);
    ExpectStart(file);
    ExpectConfirm(file, 6);
    // Queued before the run, since the click is made while Run is still working. No completion box
    // follows it in the script: a cancelled import must not show one.
    dialogs_.ExpectMessageBox("Okay to cancel this process?", "Confirm", DialogButtons::YesNo, DialogIcon::Question,
                              DialogResult::Yes);
    // A person clicks Cancel once two filers are in.
    int partsAtClick = -1;
    std::string captionAtClick;
    QTimer clicker;
    // An interval of zero fires each time events are processed. The import blocks this thread, so
    // the click can only happen if it lets events through between lines.
    clicker.setInterval(0);
    QObject::connect(&clicker, &QTimer::timeout, [&] {
        if (!avi_->isVisible() || avi_->PartsComplete() < 2) return;
        // Stopped before the click, because the click may itself process events and the timer
        // would then click a second time, with no answer scripted for it.
        clicker.stop();
        partsAtClick = avi_->PartsComplete();
        captionAtClick = platform::ui::FromQString(avi_->windowTitle());
        QTest::mouseClick(&avi_->CancelButton(), Qt::LeftButton);
    });
    clicker.start();
    ClientTextImport import(Services());
    import.Run();

    EXPECT_EQ(captionAtClick, "Importing " + file);
    // partsAtClick starts at -1, so this fails when the click never came. The upper bound makes
    // sure that lines were still left to skip.
    ASSERT_GE(partsAtClick, 2);
    ASSERT_LT(partsAtClick, 6);
    EXPECT_EQ(import.Counts().Imported, partsAtClick) << "the filers posted before the click stay";
    EXPECT_EQ(Filers({}).size(), static_cast<size_t>(partsAtClick));
    EXPECT_EQ(StateIds().size(), static_cast<size_t>(partsAtClick));
    EXPECT_FALSE(avi_->isVisible()) << "finished without the closing message";
    EXPECT_TRUE(HandlersAttached());
}

TEST(ImportTextLinesTest, LinesEndAtCrLfLfOrCr) {
    platform::testing::TempDir folder;
    // Long enough to span several reads, so the reader has to join one line from more than one
    // block.
    const std::string longLine(200000, 'x');
    struct LinesCase {
        const char* what;
        std::string bytes;
        std::vector<std::string> lines;
    };
    // The last case puts the CR at byte 65536 and the LF at byte 65537. A reader that forgot the
    // CR at the end of a block would take the LF for a line end of its own and give an extra empty
    // line between the y's and "q".
    const LinesCase cases[] = {
        {"an empty file", "", {}},
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"LF and no end at the last line", "a\nb", {"a", "b"}},
        {"a lone CR", "a\rb\r\n", {"a", "b"}},
        {"empty lines kept", "\r\n\r\na\r\n", {"", "", "a"}},
        {"a line longer than a block", longLine + "\r\n" + "z", {longLine, "z"}},
        {"CR LF across a block boundary", std::string(65535, 'y') + "\r\nq", {std::string(65535, 'y'), "q"}},
    };
    int number = 0;
    for (const LinesCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder.File("lines" + std::to_string(++number) + ".txt");
        // The temporary stream is closed at the end of this statement, so all bytes are in the
        // file before the reader opens it.
        std::ofstream(path, std::ios::binary) << c.bytes;
        ImportTextLines reader(path);
        std::vector<std::string> lines;
        std::string line;
        while (reader.Next(line)) lines.push_back(line);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(reader.LineCount(), c.lines.size());
        // Asking again after the end must keep giving false, and not start over or return an empty
        // line.
        EXPECT_FALSE(reader.Next(line));
    }
}

} // namespace
} // namespace client_text_import_test
} // namespace clients
