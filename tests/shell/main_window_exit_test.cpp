// Tests of the main window's exit path: the confirmation that can keep the
// program running, the settings saved, the backup reminder's rule (one
// session, at most one form window, the preference, no skip flag, a
// connected database) and what the backup path does with the session, and
// the private fonts removed when the window goes.
#include "tests/shell/main_window_fixture.h"

#include "platform/widgets/private_fonts.h"
#include "platform/ui/scripted_dialogs.h"
#include "shell/backup/backup_file.h"
#include "shell/backup/backup_window.h"
#include "tests/shell/fake_client_management_window.h"
#include "tests/support/qt_modal_answer.h"

#include "platform/settings/settings_store.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QMdiArea>
#include <QToolButton>
#include <QMdiSubWindow>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace shell::testing {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

class MainWindowExitTest : public MainWindowTest {
protected:
    MainWindowExitTest() { WriteIniForDefaultDatabase(); }
    // The window goes before the client window it reaches.
    ~MainWindowExitTest() override { window_.reset(); }

    // A window whose data module side is the fields below.
    TqlMain& StartWithDataModule() {
        ShellEnvironment environment;
        environment.DatabaseConnected = [this] { return connected; };
        environment.CountSessions = [this] { return sessions; };
        environment.DeleteSession = [this] { calls.push_back("DeleteSession"); };
        environment.DisconnectDatabases = [this] { calls.push_back("DisconnectDatabases"); };
        if (clientWindow != nullptr) environment.ClientWindow = [this] { return clientWindow.get(); };
        environment.RunBackupWindow = [this](TqlBackup& window) {
            calls.push_back("Backup");
            backupSource = window.SourcePath();
            backupRestorePage = window.Pages().isTabVisible(static_cast<int>(BackupPage::Restore));
            backupPage = window.Pages().currentIndex();
            backupArchiveName = window.DefaultArchiveName();
        };
        return StartMainWindow(environment);
    }
    void ExpectExitConfirmation(DialogResult answer) { AnswerExitConfirmation(answer); }
    void ExpectBackupReminder(DialogResult answer) {
        dialogs_.ExpectMessageBox("BACKUP REMINDER!\r\n\r\nDo you want to backup your 2024 database?", "Confirm",
                                  DialogButtons::YesNo, DialogIcon::Question, answer);
    }
    void OpenFormWindows(TqlMain& main, int count) {
        for (int i = 0; i < count; ++i) {
            QMdiSubWindow* window = main.MdiArea().addSubWindow(new QWidget);
            window->setAttribute(Qt::WA_DeleteOnClose);
            window->show();
        }
    }

    bool connected = true;
    int32_t sessions = 1;
    std::vector<std::string> calls;
    // Client management, when a test makes it before the window; it logs
    // into `calls`.
    std::unique_ptr<FakeClientManagementWindow> clientWindow;
    // What the backup window was made with.
    std::string backupSource;
    bool backupRestorePage = true;
    int backupPage = -1;
    std::string backupArchiveName;
};

TEST_F(MainWindowExitTest, AnsweringNoKeepsTheProgramRunningAndSavesNothing) {
    TqlMain& main = StartWithDataModule();
    main.StartMessageTimer();
    ExpectExitConfirmation(DialogResult::No);
    EXPECT_FALSE(main.close());
    EXPECT_TRUE(main.TimerRunning());
    EXPECT_EQ(StoredPreference("Windows", "OkayToExit"), "");
    EXPECT_TRUE(calls.empty());

    // The window's own close goes the same way.
    ExpectExitConfirmation(DialogResult::No);
    EXPECT_FALSE(main.close());
    main.StopMessageTimer();
}

TEST_F(MainWindowExitTest, YesSavesWindowsAndImportAndStopsTheTimer) {
    TqlMain& main = StartWithDataModule();
    sessions = 2; // no reminder
    main.StartMessageTimer();
    ExpectExitConfirmation(DialogResult::Yes);
    EXPECT_TRUE(main.close());
    EXPECT_FALSE(main.TimerRunning());
    EXPECT_EQ(StoredPreference("Windows", "OkayToExit"), "1");
    EXPECT_EQ(StoredPreference("Database", "RA2024"), DefaultDatabase());
    EXPECT_TRUE(calls.empty());
}

TEST_F(MainWindowExitTest, WithoutTheConfirmationPreferenceTheExitGoesStraightOn) {
    TqlMain& main = StartWithDataModule();
    program_.PrefOkayToExit = false;
    sessions = 3;
    EXPECT_TRUE(main.close());
    EXPECT_EQ(StoredPreference("Windows", "OkayToExit"), "0");
}

// The confirmation's "Always show this window" box, cleared, switches the
// question off: the person is told how to get it back, and the next exit
// goes straight on.
TEST_F(MainWindowExitTest, ClearingAlwaysShowSwitchesTheQuestionOff) {
    TqlMain& main = StartWithDataModule();
    sessions = 2;
    qytest::AnswerNextModal([](QWidget* modal) {
        auto* confirm = dynamic_cast<TfmOkayToExit*>(modal);
        ASSERT_NE(confirm, nullptr);
        EXPECT_TRUE(confirm->AlwaysShow()->isChecked());
        QTest::mouseClick(confirm->AlwaysShow(), Qt::LeftButton);
        confirm->NoButton()->click();
    });
    dialogs_.ExpectMessageBox("Select\r\n\r\nConfirm \"Okay to Exit\"\r\n\r\non the 'Preferences' menu.",
                              "To restore this window...", DialogButtons::Ok, DialogIcon::Information,
                              DialogResult::Ok);
    EXPECT_FALSE(main.close());
    EXPECT_FALSE(program_.PrefOkayToExit);
    EXPECT_TRUE(main.close()) << "no question any more";
    EXPECT_EQ(StoredPreference("Windows", "OkayToExit"), "0");
}

// The PDF writer's settings are put back when the window is made and when
// it goes, whatever a print job left in them.
TEST_F(MainWindowExitTest, PdfWriterSettingsAreResetAtCreationAndDestruction) {
    auto level = [this] {
        const auto* key = store_->OpenKey("Software\\RODURID");
        const auto* value = key != nullptr ? key->FindValue("Level") : nullptr;
        return value != nullptr ? value->Text : std::string("<none>");
    };
    store_->CreateKey("Software\\RODURID").SetValue("Level", platform::settings::SettingsValue::OfString("3"));
    StartWithDataModule();
    EXPECT_EQ(level(), "1");
    store_->CreateKey("Software\\RODURID").SetValue("Level", platform::settings::SettingsValue::OfString("3"));
    window_.reset();
    EXPECT_EQ(level(), "1");
}

TEST_F(MainWindowExitTest, BackupReminderOnlyWhenTheRuleHolds) {
    struct Case {
        const char* name;
        bool connected;
        int32_t sessions;
        int formWindows;
        bool skip;
        bool preference;
        bool offered;
    };
    const Case cases[] = {
        {"one session, no form", true, 1, 0, false, true, true},
        {"one session, one form", true, 1, 1, false, true, true},
        {"two form windows", true, 1, 2, false, true, false},
        {"another user logged on", true, 2, 0, false, true, false},
        {"no session row", true, 0, 0, false, true, false},
        {"client release failed or backup made", true, 1, 0, true, true, false},
        {"preference off", true, 1, 0, false, false, false},
        {"database not connected", false, 1, 0, false, true, false},
    };
    for (const Case& c : cases) {
        window_.reset();
        calls.clear();
        TqlMain& fresh = StartWithDataModule();
        connected = c.connected;
        sessions = c.sessions;
        program_.SkipBackupReminder = c.skip;
        program_.PrefBackupReminder = c.preference;
        program_.PrefOkayToExit = false;
        OpenFormWindows(fresh, c.formWindows);
        if (c.offered) ExpectBackupReminder(DialogResult::No);
        EXPECT_TRUE(fresh.close()) << c.name;
        ASSERT_NO_THROW(dialogs_.Verify()) << c.name;
        EXPECT_TRUE(calls.empty()) << c.name;
        fresh.MdiArea().closeAllSubWindows();
    }
}

// Client management saves its settings with the windows, then releases the
// client and closes for good before the backup reminder; a release that
// fails leaves the reminder out. A database that is not connected leaves
// the client alone.
TEST_F(MainWindowExitTest, ClientManagementReleasesTheClientAndClosesBeforeTheReminder) {
    struct Case {
        const char* name;
        bool connected;
        bool failRelease;
        std::vector<std::string> calls;
        bool skipBackupReminder;
    };
    const std::vector<Case> cases = {
        {"released, backup accepted", true, false,
         {"SaveSettings", "ReleaseClient", "SetShuttingDown(true)", "DeleteSession", "DisconnectDatabases", "Backup"},
         false},
        {"release failed", true, true, {"SaveSettings", "ReleaseClient", "SetShuttingDown(true)"}, true},
        {"database not connected", false, false, {"SaveSettings"}, false},
    };
    for (const Case& c : cases) {
        window_.reset();
        calls.clear();
        clientWindow = std::make_unique<FakeClientManagementWindow>(calls);
        clientWindow->failRelease = c.failRelease;
        TqlMain& fresh = StartWithDataModule();
        clientWindow->dialog.show();
        connected = c.connected;
        program_.SkipBackupReminder = false;
        program_.PrefOkayToExit = false;
        if (c.calls.back() == "Backup") ExpectBackupReminder(DialogResult::Yes);
        EXPECT_TRUE(fresh.close()) << c.name;
        ASSERT_NO_THROW(dialogs_.Verify()) << c.name;
        EXPECT_EQ(calls, c.calls) << c.name;
        EXPECT_EQ(program_.SkipBackupReminder, c.skipBackupReminder) << c.name;
        EXPECT_EQ(clientWindow->shuttingDown, c.connected) << c.name;
        EXPECT_EQ(clientWindow->dialog.isVisible(), !c.connected) << c.name;
        window_.reset();
        clientWindow.reset();
    }
}

// Client management's own settings are written with the windows' group
// (and with every group), never with another one alone.
TEST_F(MainWindowExitTest, ClientManagementSavesItsSettingsWithTheWindows) {
    struct Case {
        const char* section;
        bool saved;
    };
    const Case cases[] = {{"Windows", true}, {"*", true}, {"Desktop", false}, {"Import", false}, {"LastSession", false}};
    clientWindow = std::make_unique<FakeClientManagementWindow>(calls);
    TqlMain& main = StartWithDataModule();
    for (const Case& c : cases) {
        calls.clear();
        main.SaveSettings(c.section);
        EXPECT_EQ(calls, c.saved ? std::vector<std::string>{"SaveSettings"} : std::vector<std::string>{}) << c.section;
    }
}

TEST_F(MainWindowExitTest, AcceptedBackupDeletesTheSessionDisconnectsAndShowsTheBackupWindow) {
    TqlMain& main = StartWithDataModule();
    program_.PrefOkayToExit = false;
    ExpectBackupReminder(DialogResult::Yes);
    EXPECT_TRUE(main.close());
    EXPECT_EQ(calls, (std::vector<std::string>{"DeleteSession", "DisconnectDatabases", "Backup"}));
    // Over the year database's folder, with the year as description, on its
    // Backup page without the Restore page.
    EXPECT_EQ(backupSource, std::filesystem::path(DefaultDatabase()).parent_path().string());
    EXPECT_EQ(backupArchiveName.substr(0, 14), "QL2024FULLSAVE");
    EXPECT_FALSE(backupRestorePage);
    EXPECT_EQ(backupPage, static_cast<int>(BackupPage::Backup));
}

// A person answers Yes to the reminder and backs the year database's folder
// up in the real window: the archive holds the folder's files, the reminder
// is not offered again, and the folder confirmed becomes the preference.
TEST_F(MainWindowExitTest, ReminderBacksTheDataFolderUpThroughTheBackupWindow) {
    ShellEnvironment environment;
    environment.DatabaseConnected = [this] { return connected; };
    environment.CountSessions = [this] { return sessions; };
    environment.DeleteSession = [this] { calls.push_back("DeleteSession"); };
    environment.DisconnectDatabases = [this] { calls.push_back("DisconnectDatabases"); };
    TqlMain& main = StartMainWindow(environment);
    services_.clock.SetTime({2026, 12, 0, 13, 9, 30, 0, 0});
    const std::filesystem::path data = std::filesystem::path(DefaultDatabase()).parent_path();
    std::filesystem::create_directories(data);
    std::ofstream(data / "RA2024.zod", std::ios::binary) << std::string(40000, 'q');
    std::ofstream(data / "notes.txt") << "year end\n";
    const std::string destination = program_.BackupFolder;
    ASSERT_TRUE(std::filesystem::is_directory(destination));
    program_.PrefBackupFolder = "";
    program_.PrefOkayToExit = false;
    program_.SkipBackupReminder = false;

    ExpectBackupReminder(DialogResult::Yes);
    dialogs_.ExpectSaveFile("Enter a name for this archive below...", destination,
                            destination + "/QL2024FULLSAVE_121326", "Backup Archives (*.BCK)|*.BCK",
                            destination + "/QL2024FULLSAVE_121326.BCK");
    dialogs_.ExpectMessageBox("This backup will be saved in\r\n\r\nArchive Specification = QL2024FULLSAVE_121326.BCK"
                              "\r\n\r\nin folder\r\n\r\n" +
                                  destination,
                              "Confirm", DialogButtons::OkCancel, DialogIcon::Question, DialogResult::Ok);
    dialogs_.ExpectMessageBox(BackupResultText(TqlBackup::kBackupSuccess, destination + "/QL2024FULLSAVE_121326.BCK"),
                              "Information", DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
    bool shown = false;
    qytest::AnswerNextModal([&](QWidget* modal) {
        auto* window = dynamic_cast<TqlBackup*>(modal);
        ASSERT_NE(window, nullptr);
        shown = true;
        EXPECT_FALSE(main.isVisible());
        EXPECT_FALSE(window->Pages().isTabVisible(static_cast<int>(BackupPage::Restore)));
        window->findChild<QPushButton*>(QStringLiteral("bBackup"))->click();
        window->findChild<QPushButton*>(QStringLiteral("bCloseBackup"))->click();
    });
    EXPECT_TRUE(main.close());
    ASSERT_TRUE(shown);
    ASSERT_NO_THROW(dialogs_.Verify());
    EXPECT_EQ(calls, (std::vector<std::string>{"DeleteSession", "DisconnectDatabases"}));

    const std::string archive = destination + "/QL2024FULLSAVE_121326.BCK";
    ASSERT_TRUE(std::filesystem::exists(archive));
    platform::ui::ScriptedDialogs quiet;
    TBackupFile reader(quiet);
    std::vector<std::string> lines;
    EXPECT_FALSE(reader.ReadFileList(archive, &lines).empty());
    EXPECT_EQ(reader.FileCount(), 2);
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_TRUE(program_.SkipBackupReminder);
    EXPECT_EQ(program_.PrefBackupFolder, destination);
    EXPECT_EQ(StoredPreference("Backup", "RA2024"), destination);
}

TEST_F(MainWindowExitTest, ExitItemAndExitButtonAskTheSameQuestion) {
    TqlMain& main = StartWithDataModule();
    main.show();
    ExpectExitConfirmation(DialogResult::No);
    main.ExitAction().trigger();
    EXPECT_TRUE(main.isVisible());

    // With a form window open the Exit button closes that window only.
    OpenFormWindows(main, 1);
    ASSERT_EQ(main.FormWindowCount(), 1);
    main.MdiArea().setActiveSubWindow(main.MdiArea().subWindowList().front());
    main.ToolButton("sbExit")->click();
    EXPECT_EQ(main.FormWindowCount(), 0);
    EXPECT_TRUE(main.isVisible());
    ASSERT_NO_THROW(dialogs_.Verify());

    sessions = 2;
    ExpectExitConfirmation(DialogResult::Yes);
    main.ToolButton("sbExit")->click();
    EXPECT_FALSE(main.isVisible());
}

TEST_F(MainWindowExitTest, WithoutADataModuleTheDatabaseCountsAsNotConnected) {
    TqlMain& main = StartMainWindow();
    program_.PrefOkayToExit = false;
    EXPECT_TRUE(main.close());
}

TEST_F(MainWindowExitTest, PrivateFontsAreRegisteredInOrderAndRemovedWithTheWindow) {
    const std::filesystem::path source = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(source)) GTEST_SKIP() << "no font file to stand in for the program's fonts";
    std::filesystem::create_directories(AppFolder() + "/RESOURCES");
    for (const char* name : {"ZelmTax.ttf", "usps4cb.ttf", "ZelmOCRA.ttf"})
        std::filesystem::copy_file(source, AppFolder() + "/RESOURCES/" + name);
    const std::vector<std::string> before = platform::widgets::PrivateFonts();
    StartMainWindow();
    std::vector<std::string> expected = before;
    for (const char* name : {"ZelmTax.ttf", "usps4cb.ttf", "ZelmOCRA.ttf"})
        expected.push_back(AppFolder() + "/RESOURCES/" + name);
    EXPECT_EQ(platform::widgets::PrivateFonts(), expected);
    window_.reset();
    EXPECT_EQ(platform::widgets::PrivateFonts(), before);
}

// What the window hands on as the main window's services (to the data
// module, the Help menu) is the window itself.
TEST_F(MainWindowExitTest, TheWindowIsTheMainWindowServicesItHandsOn) {
    StartMainWindow();
    datamodel::MainWindowServices& services = window_->MainWindow();
    EXPECT_EQ(&services, static_cast<datamodel::MainWindowServices*>(window_.get()));
    window_->StartMessageTimer();
    services.StopMessageTimer();
    EXPECT_FALSE(window_->TimerRunning());
    services.StartMessageTimer();
    EXPECT_TRUE(window_->TimerRunning());
}

} // namespace
} // namespace shell::testing
