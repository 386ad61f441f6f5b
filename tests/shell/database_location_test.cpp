// Tests of the main window's database location commands, used through their
// menu items with every prompt scripted: Help > Locate Prior Year Database
// (a wrong file name, the end without change, the connection test against a
// real prior-year database, a database with another password and a file
// that is no database, the path kept untested on No) and Module >
// Reallocate > Database (refused with a form window open, the file in use
// changes nothing, a wrong file name, No, and the reallocation itself, which
// lets go of this run's session row and of the databases before the program
// ends). A second real process that holds a session on the year database
// makes the reallocation refuse before any dialog.
#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "datamodel/table_writers.h"
#include "engine/access/database.h"
#include "engine/access/database_data_list.h"
#include "engine/access/table.h"
#include "platform/datetime/date_time.h"
#include "platform/settings/ini_file.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/scripted_dialogs.h"
#include "shell/data_folder.h"
#include "shell/others_logged_in.h"
#include "tests/datamodel/recording_main_window_services.h"
#include "tests/engine/storage/disk/process_runner.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/shell/main_window_fixture.h"
#include "tests/support/second_process.h"
#include "tests/support/year_database_process_fixture.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shell::testing {
namespace {

using platform::ui::DialogBeep;
using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

constexpr std::string_view kLocatePriorTitle = "Locate prior year database DU2023.ZOD";
constexpr std::string_view kLocatePriorFilter = "Prior Year Database (DU2023.ZOD)|DU2023.ZOD";
constexpr std::string_view kReallocateTitle = "Where should Quillory look for database RA2024.ZOD?";
constexpr std::string_view kReallocateFilter = "Korvane Database  (RA2024.ZOD)|RA2024.ZOD";

// Appends a session row through `users` (open).
void LocationAppendSession(zod::TZODTable& users, std::string_view user, std::string_view guid) {
    users.Append();
    users.FieldByName("UserID").SetAsString(user);
    users.FieldByName("ClientID").SetAsString("");
    users.FieldByName("LogonDate").SetAsDateTime(platform::EncodeDate(2024, 12, 30) + platform::EncodeTime(8, 0, 0, 0));
    users.FieldByName("MyGuid").SetAsString(guid);
    users.FieldByName("LogOff").SetAsBoolean(false);
    users.FieldByName("MsgFrom").SetAsString("");
    users.Post();
}

// A new database file `file` with `password`, closed again.
void LocationCreateDatabase(const std::string& file, std::string_view password) {
    zod::TZODDatabase creator;
    creator.SetDatabaseName("LocationCreator");
    creator.SetDatabaseFileName(file);
    creator.MultiUser = true;
    creator.SilentMode = true;
    creator.Password = std::string(password);
    creator.CreateDatabase();
    creator.Close();
}

// A confirmation of the program's own dialog with Yes and No.
void LocationExpectConfirmation(platform::ui::ScriptedDialogs& dialogs, std::string text, DialogResult answer) {
    dialogs.ExpectExactMessageBox(
        platform::ui::MessageDialog(platform::ui::DialogType::Confirmation, std::move(text), DialogButtons::YesNo),
        answer);
}

void LocationExpectError(platform::ui::ScriptedDialogs& dialogs, std::string text) {
    dialogs.ExpectExactMessageBox(
        platform::ui::MessageDialog(platform::ui::DialogType::Error, std::move(text), DialogButtons::Ok),
        DialogResult::Ok);
}

// The main window over a real data module (not connected unless a test
// connects it), whose sessions, session row and databases it reaches as the
// program start hands them over.
class DatabaseLocationTest : public MainWindowTest {
protected:
    DatabaseLocationTest() { WriteIniForDefaultDatabase(); }
    ~DatabaseLocationTest() override {
        window_.reset();
        dm_.reset();
    }

    TqlMain& Start() {
        if (dm_ == nullptr) dm_ = MakeDataModule();
        ShellEnvironment environment;
        environment.DataModule = [this] { return dm_.get(); };
        environment.CountSessions = [this] { return dm_->CountSessions(); };
        environment.DeleteSession = [this] { dm_->DeleteSession(); };
        environment.DisconnectDatabases = [this] { dm_->DisconnectDatabases(); };
        return StartMainWindow(std::move(environment));
    }

    std::unique_ptr<datamodel::TQLDM> MakeDataModule() {
        return std::make_unique<datamodel::TQLDM>(
            datamodel::TQLDMCollaborators{program_, moduleMainWindow_, dialogs_, application_, {}, {}});
    }

    // Connects the data module to a new year database `file` with the
    // ActiveUsers table, as the program connects it.
    void ConnectYearDatabase(const std::string& file) {
        LocationCreateDatabase(file, "");
        if (dm_ == nullptr) dm_ = MakeDataModule();
        dm_->ZEVIRezuZaduBase().SilentMode = true;
        dm_->SetCurrentYearDatabaseFile(file);
        dm_->ConnectCurrentYearDatabase();
        datamodel::CreateActiveUsersTable(datamodel::kCurrentYearDatabaseName);
    }

    // "VOV.INI" with the year database `current` and, when given, the prior
    // year's `prior`.
    // "VOV.INI" as a reallocation in this data folder leaves it.
    void WriteIni(const std::string& current, const std::string& prior = {}) {
        std::ofstream ini(appFolder_.File("VOV.INI"));
        ini << "[databases]\nRA2024=" << current << "\nDataFolder=" << AppFolder() << "\n";
        if (!prior.empty()) ini << "DU2023=" << prior << "\n";
    }
    // The database file "VOV.INI" names under `key` (a path inside the data
    // folder is kept relative to it).
    std::string IniValue(std::string_view key) const {
        const std::string stored =
            platform::settings::IniFile(DatabaseIniFile(AppFolder())).ReadString("databases", key, "");
        return stored.empty() ? "<missing>" : ResolvedDatabasePath(stored, AppFolder());
    }

    void LocatePriorYear() {
        QAction* item = window_->HelpMenuCommands().Action("muMainHelpLocatePriorYearClick");
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
    }
    void Reallocate() {
        ASSERT_TRUE(window_->ReallocateDatabaseAction().isEnabled());
        window_->ReallocateDatabaseAction().trigger();
    }

    // The prior year's database file the program knows before a test.
    std::string OldPriorYearFile() {
        std::filesystem::create_directories(otherFolder_.Path() / "old");
        const std::string file = otherFolder_.File("old/DU2023.ZOD");
        std::ofstream(file) << "old";
        return file;
    }

    // Where the prior-year tests find their files.
    platform::testing::TempDir otherFolder_;
    datamodel::RecordingMainWindow moduleMainWindow_;
    std::unique_ptr<datamodel::TQLDM> dm_;
};

// ---- Help > Locate Prior Year Database

TEST_F(DatabaseLocationTest, PriorYearFileOfAnotherNameIsRefused) {
    const std::string old = OldPriorYearFile();
    WriteIni(DefaultDatabase(), old);
    Start();
    ASSERT_EQ(program_.PriorYearDatabaseFile, old);
    for (const char* name : {"QL2022.ZOD", "DU2022.ZOD", "DU2023.ZOD.BAK"}) {
        SCOPED_TRACE(name);
        const std::string chosen = otherFolder_.File(name);
        dialogs_.ExpectOpenFile(kLocatePriorTitle, otherFolder_.File("old"), "DU2023.ZOD", kLocatePriorFilter, chosen);
        LocationExpectError(dialogs_, chosen + " is an invalid 2023 database.");
        LocatePriorYear();
        EXPECT_NO_THROW(dialogs_.Verify());
        EXPECT_EQ(program_.PriorYearDatabaseFile, old);
        EXPECT_EQ(IniValue("DU2023"), old);
    }
}

// Cancel in the dialog, or No to the confirmation: nothing changes.
TEST_F(DatabaseLocationTest, PriorYearCommandEndsWithoutChange) {
    Start();
    ASSERT_EQ(program_.PriorYearDatabaseFile, "");
    const std::string chosen = otherFolder_.File("DU2023.ZOD");

    dialogs_.ExpectOpenFile(kLocatePriorTitle, "", "", kLocatePriorFilter, std::nullopt);
    LocatePriorYear();
    EXPECT_NO_THROW(dialogs_.Verify());

    dialogs_.ExpectOpenFile(kLocatePriorTitle, "", "", kLocatePriorFilter, chosen);
    LocationExpectConfirmation(dialogs_, "Quillory will use 2023 database\r\n\r\n" + chosen + "\r\n\r\nOkay to proceed?",
                               DialogResult::No);
    LocatePriorYear();
    EXPECT_NO_THROW(dialogs_.Verify());
    EXPECT_EQ(program_.PriorYearDatabaseFile, "");
    EXPECT_EQ(IniValue("DU2023"), "<missing>");
}

// No to the connection test: the new path is kept untested.
TEST_F(DatabaseLocationTest, PriorYearPathKeptUntestedOnNo) {
    const std::string old = OldPriorYearFile();
    WriteIni(DefaultDatabase(), old);
    TqlMain& main = Start();
    // Chosen through a detour and in another case: kept in its full form.
    std::filesystem::create_directories(otherFolder_.Path() / "sub");
    const std::string chosen = otherFolder_.File("sub/../du2023.zod");
    const std::string expanded = otherFolder_.File("du2023.zod");
    dialogs_.ExpectOpenFile(kLocatePriorTitle, otherFolder_.File("old"), "DU2023.ZOD", kLocatePriorFilter, chosen);
    LocationExpectConfirmation(dialogs_,
                               "Quillory will use 2023 database\r\n\r\n" + expanded + "\r\n\r\nOkay to proceed?",
                               DialogResult::Yes);
    LocationExpectConfirmation(dialogs_, "Do you want to verify connectivity to \r\n\r\n" + expanded + "?",
                               DialogResult::No);
    LocatePriorYear();
    EXPECT_NO_THROW(dialogs_.Verify());
    EXPECT_EQ(program_.PriorYearDatabaseFile, expanded);
    EXPECT_EQ(IniValue("DU2023"), expanded);
    EXPECT_FALSE(main.LastBalloon().Shown);
    EXPECT_FALSE(dm_->DOVUYearDataBase().GetConnected());
    EXPECT_NE(dm_->DOVUYearDataBase().GetDatabaseFileName(), expanded) << "the file was tested";
}

// What the chosen prior-year file holds, and what the connection test makes
// of it.
struct PriorYearConnectionCase {
    const char* name;
    enum class Content : uint8_t { PriorYearDatabase, OtherPasswordDatabase, Text } content;
    bool connects;
};

class PriorYearConnectionTest : public DatabaseLocationTest,
                                public ::testing::WithParamInterface<PriorYearConnectionCase> {};

TEST_P(PriorYearConnectionTest, KeepsOnlyAFileThatConnects) {
    const PriorYearConnectionCase& test = GetParam();
    const std::string old = OldPriorYearFile();
    WriteIni(DefaultDatabase(), old);
    TqlMain& main = Start();
    const std::string chosen = otherFolder_.File("DU2023.ZOD");
    switch (test.content) {
    case PriorYearConnectionCase::Content::PriorYearDatabase:
        LocationCreateDatabase(chosen, datamodel::kPriorYearPassword);
        break;
    case PriorYearConnectionCase::Content::OtherPasswordDatabase:
        LocationCreateDatabase(chosen, datamodel::kCurrentYearPassword);
        break;
    case PriorYearConnectionCase::Content::Text:
        std::ofstream(chosen) << "This is no database.\r\n";
        break;
    }

    dialogs_.ExpectOpenFile(kLocatePriorTitle, otherFolder_.File("old"), "DU2023.ZOD", kLocatePriorFilter, chosen);
    LocationExpectConfirmation(dialogs_, "Quillory will use 2023 database\r\n\r\n" + chosen + "\r\n\r\nOkay to proceed?",
                               DialogResult::Yes);
    LocationExpectConfirmation(dialogs_, "Do you want to verify connectivity to \r\n\r\n" + chosen + "?",
                               DialogResult::Yes);
    LocatePriorYear();
    EXPECT_NO_THROW(dialogs_.Verify());

    EXPECT_TRUE(main.LastBalloon().Shown);
    EXPECT_EQ(main.LastBalloon().Title, test.connects ? "Successful Connection" : "ERROR: Connection Failed");
    EXPECT_EQ(main.LastBalloon().Text, chosen);
    EXPECT_EQ(program_.PriorYearDatabaseFile, test.connects ? chosen : old);
    EXPECT_EQ(IniValue("DU2023"), test.connects ? chosen : old);
    EXPECT_FALSE(dm_->DOVUYearDataBase().GetConnected()) << "the test leaves the prior year disconnected";
    const std::vector<DialogBeep> beeps = dialogs_.Beeps();
    ASSERT_FALSE(beeps.empty());
    EXPECT_EQ(beeps.back() == DialogBeep::Error, !test.connects) << "the failure sounds the error beep";
}

INSTANTIATE_TEST_SUITE_P(
    Files, PriorYearConnectionTest,
    ::testing::Values(PriorYearConnectionCase{"PriorYearDatabase", PriorYearConnectionCase::Content::PriorYearDatabase,
                                              true},
                      PriorYearConnectionCase{"DatabaseOfAnotherPassword",
                                              PriorYearConnectionCase::Content::OtherPasswordDatabase, false},
                      PriorYearConnectionCase{"NoDatabase", PriorYearConnectionCase::Content::Text, false}),
    [](const ::testing::TestParamInfo<PriorYearConnectionCase>& info) { return std::string(info.param.name); });

// ---- Module > Reallocate > Database

TEST_F(DatabaseLocationTest, ReallocationRefusedWhileAFormWindowIsOpen) {
    TqlMain& main = Start();
    auto* form = new QWidget;
    QMdiSubWindow* sub = main.MdiArea().addSubWindow(form);
    sub->show();
    LocationExpectError(dialogs_, "Please close all tax forms and try again.");
    Reallocate();
    EXPECT_NO_THROW(dialogs_.Verify());
    EXPECT_EQ(program_.CurrentDatabaseFile, DefaultDatabase());
    EXPECT_TRUE(application_.Calls().empty());
}

// Cancel, the file in use (however spelled), a file of another name and No
// to the confirmation: the program goes on with its database.
TEST_F(DatabaseLocationTest, ReallocationEndsWithoutChange) {
    Start();
    const std::string current = DefaultDatabase();
    const std::string folder = AppFolder() + "/2024DATA";
    const std::string elsewhere = otherFolder_.File("RA2024.ZOD");
    struct Case {
        const char* what;
        std::optional<std::string> chosen;
        std::function<void()> after; // the prompts after the dialog
    };
    const std::vector<Case> cases = {
        {"cancelled", std::nullopt, {}},
        {"the file in use", current, {}},
        {"in use, in another case", folder + "/ra2024.ZOD", {}},
        {"in use, through a detour", folder + "/../2024DATA/./RA2024.zod", {}},
        {"another year", otherFolder_.File("RA2023.ZOD"),
         [&] { LocationExpectError(dialogs_, otherFolder_.File("RA2023.ZOD") + " is an invalid 2024 database."); }},
        {"the prior year's", otherFolder_.File("DU2023.ZOD"),
         [&] { LocationExpectError(dialogs_, otherFolder_.File("DU2023.ZOD") + " is an invalid 2024 database."); }},
        {"No", elsewhere,
         [&] {
             LocationExpectConfirmation(dialogs_, "Quillory will use database\r\n\r\n" + elsewhere +
                                                      "\r\n\r\nOkay to proceed?",
                                        DialogResult::No);
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        dialogs_.ExpectOpenFile(kReallocateTitle, folder, "RA2024.zod", kReallocateFilter, test.chosen);
        if (test.after) test.after();
        Reallocate();
        EXPECT_NO_THROW(dialogs_.Verify());
        EXPECT_EQ(program_.CurrentDatabaseFile, current);
        EXPECT_EQ(IniValue("RA2024"), current);
        EXPECT_TRUE(application_.Calls().empty());
    }
}

// The new file is kept for the next start; this run leaves the year
// database (its session row gone, the databases disconnected) before the
// program ends.
TEST_F(DatabaseLocationTest, ReallocationKeepsTheNewFileAndEndsTheProgramDetached) {
    platform::testing::TempDir yearFolder;
    const std::string current = yearFolder.File("RA2024.zod");
    ConnectYearDatabase(current);
    WriteIni(current);
    Start();
    ASSERT_EQ(program_.CurrentDatabaseFile, current);
    dm_->ActiveUsers().Open();
    LocationAppendSession(dm_->ActiveUsers(), "THIS", program_.SessionGuid);
    ASSERT_EQ(dm_->CountSessions(), 1);

    std::filesystem::create_directories(otherFolder_.Path() / "sub");
    const std::string chosen = otherFolder_.File("sub/../ra2024.ZOD");
    const std::string expanded = otherFolder_.File("ra2024.ZOD");
    dialogs_.ExpectOpenFile(kReallocateTitle, yearFolder.Path().string(), "RA2024.zod", kReallocateFilter, chosen);
    LocationExpectConfirmation(dialogs_, "Quillory will use database\r\n\r\n" + expanded + "\r\n\r\nOkay to proceed?",
                               DialogResult::Yes);
    dialogs_.ExpectMessageBox("New Database: \r\n" + expanded + "\r\n\r\nIt is necessary to restart Quillory!",
                              "Database Reallocation", DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
    // The test's application records the end and raises, which the menu
    // command's guard shows; the program itself would be gone.
    LocationExpectError(dialogs_, "Halt(0)");
    Reallocate();
    EXPECT_NO_THROW(dialogs_.Verify());

    EXPECT_EQ(application_.Calls(), std::vector<std::string>{"Halt(0)"});
    EXPECT_EQ(program_.CurrentDatabaseFile, expanded);
    EXPECT_EQ(IniValue("RA2024"), expanded);
    EXPECT_EQ(StoredPreference("Database", "RA2024"), expanded);
    ASSERT_FALSE(dialogs_.Beeps().empty());
    EXPECT_EQ(dialogs_.Beeps().back(), DialogBeep::Default);

    EXPECT_FALSE(dm_->ZEVIRezuZaduBase().GetConnected()) << "the year database is still held";
    EXPECT_FALSE(dm_->SessionRegistered());
    zod::TZODDatabase check;
    check.SetDatabaseName("LocationCheck");
    check.SetDatabaseFileName(current);
    check.SilentMode = true;
    check.MultiUser = true;
    check.Open();
    zod::TZODTable users;
    users.SetDatabaseName("LocationCheck");
    users.SetTableName("ActiveUsers");
    users.Open();
    int rows = 0;
    for (users.First(); !users.Eof(); users.Next()) ++rows;
    users.Close();
    check.Close();
    EXPECT_EQ(rows, 0) << "this run's session row is still there";
}

// A second program on the same year database: a forked child that connects
// a data module, writes its session row and stays until the parent is done.
// The child is made while the parent holds no storage object of the file;
// the engine's lock retries of both sides pass on a clock that only yields.
class DatabaseLocationProcessTest : public DatabaseLocationTest {
protected:
    DatabaseLocationProcessTest() { zod::DatabaseDataList().SetClock(&yieldingClock_); }
    ~DatabaseLocationProcessTest() override {
        window_.reset();
        dm_.reset();
        zod::DatabaseDataList().SetClock(nullptr);
    }

    zod::testing::YieldingClock yieldingClock_;
    platform::testing::TempDir yearFolder_;
};

TEST_F(DatabaseLocationProcessTest, ReallocationRefusedWhileAnotherUserWorks) {
    const std::string file = yearFolder_.File("RA2024.zod");
    ConnectYearDatabase(file);
    dm_.reset();

    qytest::SecondProcess other([&](qytest::SecondProcess::Holder& holder) {
        program_.SessionGuid = "{99999999-8888-4777-8666-555555555555}";
        platform::ui::HeadlessDialogs dialogs;
        datamodel::RecordingMainWindow mainWindow;
        std::unique_ptr<datamodel::TQLDM> dm =
            qytest::ConnectedDataModule({program_, mainWindow, dialogs, application_, {}, {}}, file);
        dm->ActiveUsers().Open();
        LocationAppendSession(dm->ActiveUsers(), "OTHER", program_.SessionGuid);
        holder.HoldUntilReleased();
        const std::string sessions = std::to_string(dm->CountSessions());
        dm->ActiveUsers().Close();
        return sessions;
    });
    ASSERT_TRUE(other.WaitUntilHeld());

    dm_ = MakeDataModule();
    dm_->ZEVIRezuZaduBase().SilentMode = true;
    dm_->SetCurrentYearDatabaseFile(file);
    dm_->ConnectCurrentYearDatabase();
    WriteIni(file);
    Start();
    dm_->ActiveUsers().Open();
    LocationAppendSession(dm_->ActiveUsers(), "THIS", program_.SessionGuid);

    // The other users' error, and no dialog before it.
    LocationExpectError(dialogs_, OthersLoggedInMessage("reallocate"));
    Reallocate();
    EXPECT_NO_THROW(dialogs_.Verify());
    EXPECT_EQ(program_.CurrentDatabaseFile, file);
    EXPECT_EQ(IniValue("RA2024"), file);
    EXPECT_TRUE(application_.Calls().empty());
    EXPECT_TRUE(dm_->ZEVIRezuZaduBase().GetConnected());
    EXPECT_EQ(dm_->CountSessions(), 2);

    EXPECT_TRUE(qytest::EndedWith(other.Release(), "2"));
}

} // namespace
} // namespace shell::testing
