// Tests of "Export Clients ..." and "Export Recipients ..." over a real year
// database: the dialog as each export sets it up (caption, default file
// name, Include Voids disabled, the default lists by tag, the lists of the
// last use) driven through Begin with every prompt scripted, and the files
// they write checked against lines worked out by hand and read back with
// the comma-text reader: values that need quotes (blank, comma, quote,
// control character) and a line of one empty value, Booleans "X" or
// empty, TaxYear as text, numbers and dates by type, the state ids
// appended by state and padded to the client with the most, found also for
// an Id with quotes in it. A failed write leaves the old file byte for
// byte. One picture of the client export's dialog.
#include "clients/client_export.h"

#include "clients/client_activation.h"
#include "clients/client_export_values.h"
#include "clients/export_options_dialog.h"
#include "clients/export_options_dialog_lists.h"
#include "datamodel/comma_text.h"
#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "datamodel/table_writers.h"
#include "engine/access/table.h"
#include "platform/base/exception.h"
#include "platform/dataset/field.h"
#include "platform/datetime/date_time.h"
#include "platform/files/file_errors.h"
#include "platform/settings/reg_ini_file.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/widgets/qt_text.h"
#include "tests/datamodel/year_database_fixture.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"
#include "tests/support/written_files.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace clients {
namespace client_export_test {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;
using platform::ui::FromQString;
using Fields = std::vector<std::string>;

// Label and pattern alternate, separated by bars: two file types, with .csv first.
constexpr std::string_view kSaveFilter = "Comma separated text (*.csv)|*.csv|Text file (*.txt)|*.txt";

// One CSID row of a filer. The export turns it into a pair of columns, STn and IDn.
struct StateId {
    std::string state;
    std::string id;
};

// One filer: Id, text columns, flags set true, state ids.
struct Filer {
    // Goes into Client.Id and into ClientID of each state row, which is what ties the two tables
    // together.
    std::string id;
    // Column name and value. Columns not listed are never set, which the tests use for empty
    // output.
    std::vector<std::pair<std::string, std::string>> texts;
    std::vector<std::string> flags;
    std::vector<StateId> stateIds;
};

// Tests run either through ExportClients or ExportRecipients with the dialog answered by OnDialog,
// or through WriteClients, which goes straight to the writing step.
class ClientExportTest : public datamodel::testing::YearDatabaseTest {
protected:
    void SetUp() override {
        YearDatabaseTest::SetUp();
        const std::string database(datamodel::kCurrentYearDatabaseName);
        datamodel::CreateClientTable(database);
        datamodel::CreateCSIDTable(database);
        datamodel::CreateRecipientTable(database);
        // A folder of its own for the output, so a test can list it and find nothing but the
        // exported files.
        exportFolder_ = folder_.File("EXPORT");
        std::filesystem::create_directories(exportFolder_);
        program_.ExportFolder = exportFolder_;
        // Each test starts with a fresh settings file, so lists remembered by one test do not
        // become the defaults of another.
        store_ = std::make_unique<platform::settings::SettingsStore>(folder_.File("settings.qys"));
        activation_ = std::make_unique<ClientActivation>(ClientActivationServices{
            *dm_, program_, mainWindow_, dialogs_, [] { return std::string("CLERK"); }});
    }
    void TearDown() override {
        // Goes before the base class takes down the data module it was built with.
        activation_.reset();
        EXPECT_NO_THROW(dialogs_.Verify());
        store_.reset();
        YearDatabaseTest::TearDown();
    }

    // Hands over the very table that AddFilers opens, so the index, filter and row a test sets on
    // activation_->Client() are the ones the export sees.
    ClientExportServices Services() {
        return ClientExportServices{*dm_,    program_, mainWindow_, dialogs_, *store_, activation_->Client(),
                                    dm_->Recipient(), nullptr,  {}};
    }

    void AddFilers(const std::vector<Filer>& filers) {
        zod::TZODTable& clients = Table("Client");
        zod::TZODTable& csid = Table("CSID");
        clients.Open();
        csid.Open();
        // All filers and their state rows go in under one transaction, which is committed before
        // the tables are closed.
        dm_->StartTransaction();
        for (const Filer& filer : filers) {
            clients.Append();
            clients.FieldByName("Id").SetAsString(filer.id);
            clients.FieldByName("TaxYear").SetAsString("2024");
            // Set before the flags are applied, so a filer that lists "InActive" among its flags
            // ends up inactive.
            clients.FieldByName("InActive").SetAsBoolean(false);
            for (const auto& [column, value] : filer.texts) clients.FieldByName(column).SetAsString(value);
            for (const std::string& flag : filer.flags) clients.FieldByName(flag).SetAsBoolean(true);
            clients.Post();
            for (const StateId& row : filer.stateIds) {
                csid.Append();
                csid.FieldByName("ClientID").SetAsString(filer.id);
                csid.FieldByName("State").SetAsString(row.state);
                csid.FieldByName("StateID").SetAsString(row.id);
                csid.Post();
            }
        }
        dm_->Commit();
        clients.Close();
        csid.Close();
        // Opened last, after the commit, so the export's table starts out with all the rows. A
        // test that skips AddFilers leaves it closed.
        activation_->Client().Open();
    }

    // The dialog the export shows, answered by `answer` from its event loop.
    void OnDialog(std::function<void(TfmExportOptions&)> answer) {
        // Must be called before the export, which blocks in the modal dialog until this answer has
        // closed it. The function is moved into the handler because it runs after OnDialog has
        // returned; whatever it captures by reference has to live until then.
        qytest::AnswerNextModal([answer = std::move(answer)](QWidget* shown) {
            // Gives null for any other window, and the assertion then stops before the answer
            // touches it.
            auto* dialog = dynamic_cast<TfmExportOptions*>(shown);
            ASSERT_NE(dialog, nullptr);
            answer(*dialog);
        });
    }
    static void ClickBegin(TfmExportOptions& dialog) { QTest::mouseClick(&dialog.OKBtn(), Qt::LeftButton); }

    void ExpectSave(std::string_view defaultName, const std::string& file) {
        dialogs_.ExpectSaveFile("Save Output As", exportFolder_, defaultName, kSaveFilter, file);
    }
    // Scripted only where the clients have state ids and the export gets as far as writing;
    // otherwise the question must not appear.
    void ExpectAppendQuestion(DialogResult answer) {
        dialogs_.ExpectMessageBox("Do you want to append State IDs to this export?", "Confirm", DialogButtons::YesNo,
                                  DialogIcon::Question, answer);
    }
    void ExpectDone(const std::string& file) { qytest::ExpectOutputWritten(dialogs_, file); }

    // Runs the client export's handler as the dialog's Begin does.
    void WriteClients(const std::string& file, bool header, const Fields& fields) {
        // The dialog is built but never shown, so neither the options nor the file name are asked
        // for. The state id question still comes if there are any.
        TfmExportOptions dialog(ExportOptionsServices{dialogs_, mainWindow_, program_});
        WriteClientExport(Services(), dialog, file, header, fields);
    }

    // The file's lines: CR LF after every line, none missing.
    static std::vector<std::string> Lines(const std::string& path) {
        // For "a", CR LF, "b", CR LF the start moves from 0 to 3 to 6, the size of the text. A
        // last line without CR LF leaves the start short of the size and fails the check; an empty
        // file gives no lines.
        const std::string text = qytest::ReadFileBytes(path);
        std::vector<std::string> lines;
        size_t start = 0;
        for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
            lines.push_back(text.substr(start, end - start));
        EXPECT_EQ(start, text.size()) << "the last line ends with CR LF";
        return lines;
    }

    std::string ReadStored(std::string_view list, std::string_view value) {
        const platform::settings::RegIniFile ini(*store_, "QUILLORY");
        return ini.ReadString("Export\\RA2024\\" + std::string(list), value, "<none>");
    }

    std::string exportFolder_;
    std::unique_ptr<platform::settings::SettingsStore> store_;
    std::unique_ptr<ClientActivation> activation_;
};

// The order matters: it is the order of the columns in the header and in every line.
const Fields kClientDefaults = {"Name1", "Name2", "Street1", "Street2", "Street3",
                                "City",  "State", "Zip",     "ZipExt",  "TaxPayerID"};

TEST_F(ClientExportTest, ClientExportWithStateIdsThroughTheDialog) {
    // ACME carries a comma, quotes, a tab and blanks, and its states are entered out of order.
    // BETA has fewer state ids than ACME, and GAMMA has neither address nor state id.
    AddFilers({
        {"ACME",
         {{"Name1", "Acme, Inc."}, {"Street1", "1 \"Main\" St"}, {"Street2", "Tab\there"}, {"City", "New York"},
          {"State", "NY"}, {"Zip", "10001"}, {"TINType", "EIN"}, {"TIN", "123456789"}},
         {},
         {{"NY", "NY-1"}, {"CA", "CA 3"}, {"NJ", "NJ,2"}}},
        {"BETA",
         {{"Name1", "Beta"}, {"City", "Albany"}, {"State", "NY"}, {"Zip", "12207"}, {"ZipExt", "1234"},
          {"TINType", "SSN"}, {"TIN", "987654321"}},
         {},
         {{"NY", "9"}}},
        {"GAMMA", {{"Name1", "Gamma"}, {"TINType", "N/A"}}, {}, {}},
    });
    const std::string file = exportFolder_ + "/clients.csv";
    OnDialog([&](TfmExportOptions& dialog) {
        EXPECT_EQ(FromQString(dialog.windowTitle()), "Client (Filer) Export Options");
        EXPECT_FALSE(dialog.IncludeVoids().isEnabled());
        EXPECT_TRUE(dialog.IncludeHeader().isChecked());
        // Nothing is stored yet for this export, so the dialog has to start with the default
        // selection.
        EXPECT_EQ(dialog.SelectedItems(), kClientDefaults);
        const Fields available = dialog.AvailableItems();
        EXPECT_EQ(available.size(), ClientExportAvailableTags().size()) << "every tagged column is offered";
        EXPECT_NE(std::find(available.begin(), available.end(), "T98Principal"), available.end());
        EXPECT_EQ(std::find(available.begin(), available.end(), "Notes"), available.end()) << "untagged";
        shell::testing::ExpectWindowLooksRight(dialog, "client_export_options");
        ClickBegin(dialog);
    });
    // Scripted in the order the export asks: file name, state ids, then the closing message. All
    // of it must be in place before ExportClients runs.
    ExpectSave("RA2024 Client Master", file);
    ExpectAppendQuestion(DialogResult::Yes);
    ExpectDone(file);
    ExportClients(Services());

    // Worked out by hand: three state ids at most, six trailing values.
    const std::vector<std::string> expected = {
        "Name1,Name2,Street1,Street2,Street3,City,State,Zip,ZipExt,TaxPayerID,ST1,ID1,ST2,ID2,ST3,ID3",
        "\"Acme, Inc.\",,\"1 \"\"Main\"\" St\",\"Tab\there\",,\"New York\",NY,10001,,12-3456789,"
        "CA,\"CA 3\",NJ,\"NJ,2\",NY,NY-1",
        "Beta,,,,,Albany,NY,12207,1234,987-65-4321,NY,9,,,,",
        "Gamma,,,,,,,,,,,,,,,",
    };
    // ACME has the most state ids, three, so every line has 10 + 6 = 16 values. Its states come
    // out as CA, NJ, NY although they were entered as NY, CA, NJ. BETA fills one pair and leaves
    // four values empty; GAMMA leaves all six empty. The tax number follows its type: an EIN
    // becomes 12-3456789, an SSN 987-65-4321, and N/A with no number stays empty.
    const std::vector<std::string> lines = Lines(file);
    EXPECT_EQ(lines, expected);
    // Each line reads back as its values.
    ASSERT_EQ(lines.size(), 4u);
    // Reading back undoes the quoting: the doubled quotes around Main become single again, and the
    // comma in "NJ,2" does not split the value.
    EXPECT_EQ(datamodel::SplitCommaText(lines[1]),
              (Fields{"Acme, Inc.", "", "1 \"Main\" St", "Tab\there", "", "New York", "NY", "10001", "", "12-3456789",
                      "CA", "CA 3", "NJ", "NJ,2", "NY", "NY-1"}));
    for (const std::string& line : lines) EXPECT_EQ(datamodel::SplitCommaText(line).size(), 16u) << line;
    // The lists of this use are kept for the next.
    EXPECT_EQ(ReadStored("Client", "DstList"), datamodel::CommaText(kClientDefaults));
    // Only its presence is checked here; the selected list above is compared in full.
    EXPECT_NE(ReadStored("Client", "SrcList"), "<none>");
    EXPECT_FALSE(mainWindow_.BusyCursor());
}

TEST_F(ClientExportTest, ClientExportWithoutStateIdsWhenDeclinedOrNone) {
    AddFilers({{"ACME", {{"Name1", "Acme"}}, {}, {{"NY", "1"}}}, {"BETA", {{"Name1", "Beta"}}, {}, {}}});
    const std::string file = exportFolder_ + "/declined.csv";
    // One state id on file is enough to raise the question. After No, the header has no ST1 and
    // ID1 either.
    ExpectAppendQuestion(DialogResult::No);
    WriteClients(file, true, {"Id", "Name1"});
    EXPECT_EQ(Lines(file), (std::vector<std::string>{"Id,Name1", "ACME,Acme", "BETA,Beta"}));

    // No state ids on file: no question at all.
    Exec("DELETE FROM CSID");
    // Nothing is scripted for this call, so a question would be an unexpected dialog. Without a
    // header the file begins with the first client.
    WriteClients(file, false, {"Id"});
    EXPECT_EQ(Lines(file), (std::vector<std::string>{"ACME", "BETA"}));
}

TEST_F(ClientExportTest, ValuesByColumnType) {
    AddFilers({{"ACME", {{"Name2", ""}, {"W2TypeOfEmployer", "R"}}, {"CFSP"}, {}}});
    zod::TZODTable& client = activation_->Client();
    // AddFilers made a single row, so the cursor already stands on the one to edit.
    client.Edit();
    client.FieldByName("T98TotalShares").SetAsFloat(12.5);
    // Currency is set as a whole number of ten-thousandths: 12345000 / 10000 is 1234.5, and 10000
    // / 10000 is written as plain "1", without decimals.
    client.FieldByName("T98Amortization").SetAsCurrency(12345000); // 1234.5
    client.FieldByName("T98Principal").SetAsCurrency(10000);       // 1
    client.FieldByName("T98OrigDate").SetAsDateTime(platform::EncodeDate(2024, 3, 5));
    client.FieldByName("Notes").SetAsString("a memo");
    client.Post();

    struct TypeCase {
        const char* what;
        Fields fields;
        std::string line;
    };
    // CFSP is true and gives X; the two Booleans never set give empty values, hence "X,,". A memo
    // column and an unknown name both give "?" rather than an error. The single empty value is
    // written as two quotes, so the line is not blank and still reads back as one value. The date
    // is month first: 5 March is 03/05/2024.
    const TypeCase cases[] = {
        {"TaxYear stays text", {"TaxYear"}, "2024"},
        {"Booleans", {"CFSP", "FinalReturn", "Foreign"}, "X,,"},
        {"float and currency", {"T98TotalShares", "T98Amortization", "T98Principal"}, "12.5,1234.5,1"},
        {"a date, and one never stored", {"T98OrigDate", "T98AcqDate"}, "03/05/2024,"},
        {"a memo and a name the table lacks", {"Notes", "NoSuchColumn"}, "?,?"},
        {"a line of one empty value", {"Name2"}, "\"\""},
        {"a one-letter code", {"W2TypeOfEmployer"}, "R"},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case writes to the same name, so each also has to replace the file of the case
        // before.
        const std::string file = exportFolder_ + "/types.csv";
        WriteClients(file, false, c.fields);
        EXPECT_EQ(Lines(file), std::vector<std::string>{c.line});
    }
}

TEST_F(ClientExportTest, StateIdsOfAnIdWithQuotesAreFound) {
    // Either kind of quote in an Id could break a lookup that puts the Id into a quoted text, so
    // both are covered. Q"1 has the most state ids and fixes the width at two pairs.
    AddFilers({{"O'NEIL", {}, {}, {{"NY", "5"}}}, {"Q\"1", {}, {}, {{"CA", "6"}, {"AK", "7"}}}});
    const std::string file = exportFolder_ + "/quotes.csv";
    ExpectAppendQuestion(DialogResult::Yes);
    WriteClients(file, true, {"Id"});
    // An apostrophe needs no quoting in the output, while the double quote is doubled and the
    // value enclosed. AK comes before CA although it was entered second.
    EXPECT_EQ(Lines(file), (std::vector<std::string>{"Id,ST1,ID1,ST2,ID2", "O'NEIL,NY,5,,", "\"Q\"\"1\",AK,7,CA,6"}));
}

TEST_F(ClientExportTest, ListFollowsTheWindowsOrderAndFilterAndKeepsItsRow) {
    AddFilers({{"A1", {{"Name1", "Zulu"}}, {}, {}},
               {"B2", {{"Name1", "Alpha"}}, {}, {}},
               {"C3", {{"Name1", "Mike"}}, {"InActive"}, {}}});
    // By name the rows run Alpha (B2), Mike (C3), Zulu (A1). The filter takes out C3, which leaves
    // B2 and A1, neither in Id order nor with the inactive client.
    zod::TZODTable& client = activation_->Client();
    client.SetIndexName("IX_NAME");
    client.SetFilter("InActive = FALSE");
    client.SetFiltered(true);
    // Stands on A1, the last row, whereas the export has to read from the first. The check at the
    // end shows that it went back.
    client.Last();
    const std::string file = exportFolder_ + "/order.csv";
    WriteClients(file, false, {"Id"});
    EXPECT_EQ(Lines(file), (std::vector<std::string>{"B2", "A1"}));
    EXPECT_EQ(client.FieldByName("Id").AsString(), "A1") << "back on the row it stood on";
}

TEST_F(ClientExportTest, ClosedClientTableExportsNothing) {
    const std::string file = exportFolder_ + "/none.csv";
    // AddFilers was not called, so the Client table is still closed. Not even a file with only a
    // header may appear.
    WriteClients(file, true, {"Id"});
    EXPECT_FALSE(std::filesystem::exists(file));
    // No answer is installed and no prompt is scripted, so the call has to return without showing
    // anything.
    ExportClients(Services()); // no dialog
}

TEST_F(ClientExportTest, FailedWriteLeavesTheOldFileByteForByte) {
    std::vector<Filer> filers;
    // Enough rows to pass the limit below: a line is 25 to 31 bytes long, and C0 to C2999 with the
    // header come to about 90,800 bytes against 70,000.
    for (int i = 0; i < 3000; ++i)
        filers.push_back({"C" + std::to_string(i), {{"Name1", "Client number " + std::to_string(i)}}, {}, {}});
    AddFilers(filers);
    zod::TZODTable& client = activation_->Client();
    // In Id order C0 is first and C1 second, so the cursor stands on C1. It has to be back there
    // even though the export fails midway.
    client.First();
    client.Next();
    const std::string file = exportFolder_ + "/master.csv";
    const std::string old = "old contents\r\nsecond line\r\n";
    std::ofstream(file, std::ios::binary) << old;

    // The disk is full after 70,000 bytes of any file: the first block of
    // the export goes in, the second does not.
    qytest::ExpectDiskFullError(dialogs_);
    // The limit covers only the call inside the lambda. The export has to report the error and
    // then end in an abort.
    EXPECT_TRUE(qytest::AbortsWithFileSizeLimit(
        70000, [&] { WriteClients(file, true, {"Id", "Name1", "Name2", "Street1", "City"}); }));
    EXPECT_TRUE(qytest::ReadFileBytes(file) == old) << "the old file changed";
    // The old file alone remains, so whatever had been written before the failure was cleaned up.
    EXPECT_EQ(qytest::FolderEntries(exportFolder_), Fields{"master.csv"}) << "no temporary file left behind";
    EXPECT_EQ(client.FieldByName("Id").AsString(), "C1") << "back on the row it stood on";

    // A folder that is not there: the file cannot be made, nothing changes.
    EXPECT_THROW(WriteClients(exportFolder_ + "/missing/master.csv", true, {"Id"}), platform::EInOutError);
    // Here the failure reaches the caller as an exception, unlike the full disk above, and the
    // file in the existing folder is again untouched.
    EXPECT_TRUE(qytest::ReadFileBytes(file) == old) << "the old file changed";
}

TEST_F(ClientExportTest, RecipientExportInTinOrderThroughTheDialog) {
    {
        zod::TZODTable& recipients = Table("Recipient");
        recipients.Open();
        // Entered as 3, 1, 2, so a list in TIN order cannot come from the order of entry.
        const std::vector<std::vector<std::string>> rows = {
            {"333333333", "EIN", "Charlie \"C\" Co", "9 Elm", "", "Troy", "NY", "12180"},
            {"111111111", "SSN", "Able Baker", "1 Oak", "4B", "Albany", "NY", "12207"},
            {"222222222", "SSN", "Dog, Easy", "", "", "", "", ""},
        };
        for (const auto& row : rows) {
            recipients.Append();
            const char* columns[] = {"TIN", "TINType", "Name1", "Street", "Apartment", "City", "State", "Zip"};
            // The names in `columns` and the values in a row run in parallel, eight of each.
            for (size_t i = 0; i < row.size(); ++i) recipients.FieldByName(columns[i]).SetAsString(row[i]);
            // True only for 222222222, so exactly one line of the output ends in X.
            recipients.FieldByName("Foreign").SetAsBoolean(row[0] == "222222222");
            recipients.Post();
        }
        recipients.Close();
    }
    // By name the order would be Able, Charlie, Dog, that is TINs 1, 3, 2. The lines below come as
    // 1, 2, 3, so the export must switch the index itself.
    dm_->Recipient().SetIndexName("IX_NAME1");
    const std::string file = exportFolder_ + "/recipients.csv";
    OnDialog([](TfmExportOptions& dialog) {
        EXPECT_EQ(FromQString(dialog.windowTitle()), "Recipient Export Options");
        EXPECT_FALSE(dialog.IncludeVoids().isEnabled());
        EXPECT_EQ(dialog.SelectedItems(),
                  (Fields{"TIN", "TINType", "Name1", "Street", "Apartment", "City", "State", "Zip"}));
        // Foreign to the end of the selected fields.
        QListWidget& available = dialog.SrcList();
        const QList<QListWidgetItem*> foreign = available.findItems(QStringLiteral("Foreign"), Qt::MatchExactly);
        // Stops before foreign[0] is used if the name is not offered exactly once.
        ASSERT_EQ(foreign.size(), 1);
        // Selects the row as a user would; the next click moves the selected field over, to the
        // end of the list.
        QTest::mouseClick(available.viewport(), Qt::LeftButton, {}, available.visualItemRect(foreign[0]).center());
        QTest::mouseClick(&dialog.IncludeBtn(), Qt::LeftButton);
        ClickBegin(dialog);
    });
    // No state id question is scripted, because that belongs to the client export alone.
    ExpectSave("RA2024 Recipient Register", file);
    ExpectDone(file);
    ExportRecipients(Services());

    EXPECT_EQ(Lines(file), (std::vector<std::string>{
                               "TIN,TINType,Name1,Street,Apartment,City,State,Zip,Foreign",
                               "111111111,SSN,\"Able Baker\",\"1 Oak\",4B,Albany,NY,12207,",
                               "222222222,SSN,\"Dog, Easy\",,,,,,X",
                               "333333333,EIN,\"Charlie \"\"C\"\" Co\",\"9 Elm\",,Troy,NY,12180,",
                           }));
    // The table stays on the index the export used; IX_NAME1 is not restored.
    EXPECT_EQ(dm_->Recipient().GetIndexName(), "RECIPIENT");
    // The list is stored as changed in the dialog, with Foreign last, not as the defaults.
    EXPECT_EQ(ReadStored("Recipient", "DstList"), "TIN,TINType,Name1,Street,Apartment,City,State,Zip,Foreign");
}

TEST_F(ClientExportTest, StoredListsComeBackAndNeverStoredKeepsTheDefaults) {
    AddFilers({{"ACME", {{"Name1", "Acme"}}, {}, {}}});
    {
        // The inner block ends this settings object before the export reads the same store.
        platform::settings::RegIniFile ini(*store_, "QUILLORY");
        // Two names in comma text, one of them outside the default selection, so the dialog can
        // only show them by reading this value.
        ini.WriteString("Export\\RA2024\\Client", "DstList", "Id,TaxPayerID");
        ini.WriteString("Export\\RA2024\\Client", "SrcList", "?");
    }
    OnDialog([](TfmExportOptions& dialog) {
        EXPECT_EQ(dialog.SelectedItems(), (Fields{"Id", "TaxPayerID"}));
        EXPECT_NE(dialog.AvailableItems().size(), 0u) << "\"?\" keeps the default available list";
        // Cancelling ends the export: no save prompt is scripted, so none may follow.
        QTest::mouseClick(&dialog.CancelBtn(), Qt::LeftButton);
    });
    ExportClients(Services());
}

TEST_F(ClientExportTest, RecipientTypeTableWritesNoNumbersOrDates) {
    AddFilers({{"ACME", {}, {"CFSP"}, {}}});
    zod::TZODTable& client = activation_->Client();
    client.Edit();
    client.FieldByName("T98TotalShares").SetAsFloat(0.25);
    client.FieldByName("T98Amortization").SetAsCurrency(5000);
    client.FieldByName("T98OrigDate").SetAsDateTime(platform::EncodeDate(2023, 12, 31));
    client.Post();
    // One column of the same Client row, with the text expected for each of the two kinds.
    struct KindCase {
        const char* column;
        std::string client;
        std::string recipient;
    };
    // Text and Booleans give the same under both kinds, and a memo is "?" under both. Float,
    // currency and date have text only for clients and become "?" for recipients. The currency
    // 5000 is 5000 / 10000 = 0.5.
    const KindCase cases[] = {
        {"Id", "ACME", "ACME"},         {"CFSP", "X", "X"},         {"FinalReturn", "", ""},
        {"T98TotalShares", "0.25", "?"}, {"T98Amortization", "0.5", "?"}, {"T98OrigDate", "12/31/2023", "?"},
        {"Notes", "?", "?"},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.column);
        // Calls the conversion directly on the field, without a file, so the recipient rules can
        // be tried on column types taken from the Client table.
        EXPECT_EQ(ExportValueText(client.FieldByName(c.column), ExportValueKinds::Client), c.client);
        EXPECT_EQ(ExportValueText(client.FieldByName(c.column), ExportValueKinds::Recipient), c.recipient);
    }
}

} // namespace
} // namespace client_export_test
} // namespace clients
