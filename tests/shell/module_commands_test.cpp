// The main window's other module commands as a person uses them: the
// Module menu's items are chosen from the opened menu, the tool buttons and
// the current-user pane clicked, every prompt scripted and every page,
// folder, document and program handed to the recording launcher. Covers
// Explore and its one-time folder, the Import Mapping Utility's questions,
// the Bulk Import Utility, the calculator, due dates and recent changes of
// the active form, logged users and backup over a real year database, the
// ACA, SSA and XML Notepad pages, and the Help menu's support commands.
#include "datamodel/data_module.h"
#include "datamodel/form_registry.h"
#include "datamodel/session_presence.h"
#include "datamodel/table_writers.h"
#include "engine/access/database.h"
#include "engine/access/table.h"
#include "platform/settings/reg_ini_file.h"
#include "platform/widgets/qt_text.h"
#include "shell/backup/backup_window.h"
#include "shell/form_windows.h"
#include "shell/hint_text.h"
#include "shell/logged_users_window.h"
#include "shell/others_logged_in.h"
#include "shell/preferences/preferences_storage.h"
#include "shell/program_shortcuts.h"
#include "shell/server_constants.h"
#include "shell/stand_in_dialogs.h"
#include "shell/web_mail_window.h"
#include "tests/shell/fake_client_management_window.h"
#include "tests/shell/main_window_fixture.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace shell::testing {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

constexpr const char* kModuleTestInstalledQuestion = "Have you installed the Import Mapping Utility on this workstation?";
constexpr const char* kModuleTestInstalledCaption = "Import Mapping Utility for 2024";
constexpr const char* kModuleTestLocateTitle = "Locate the \"Import Mapping Utility\"...";
constexpr const char* kModuleTestImpmapFilter = "Import Mapping (impmap.exe)|impmap.exe";

class ModuleCommandsTest : public MainWindowTest {
protected:
    ModuleCommandsTest() { WriteIniForDefaultDatabase(); }
    ~ModuleCommandsTest() override {
        if (window_ != nullptr) window_->MdiArea().closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        dm_.reset();
    }

    // The main window, shown, with client management; `environment`
    // adds to that.
    TqlMain& Start(ShellEnvironment environment = {}) {
        environment.ClientManagement = [this]() -> QWidget* { return &clients_; };
        environment.ProgramSearchPath = programs_.Path().string();
        TqlMain& main = StartMainWindow(std::move(environment));
        main.resize(1024, 700);
        main.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&main));
        return main;
    }

    // The window over its year database, opened by a data module as the
    // program start opens it, with the session functions of the program.
    TqlMain& StartWithDataModule(ShellEnvironment environment = {}) {
        environment.DataModule = [this] { return dm_.get(); };
        environment.CountSessions = [this] { return sessions_ ? *sessions_ : dm_->CountSessions(); };
        environment.OtherSessions = [this] { return dm_->OtherSessions(); };
        environment.DeleteSession = [this] {
            calls_.push_back("DeleteSession");
            dm_->DeleteSession();
        };
        environment.DisconnectDatabases = [this] {
            calls_.push_back("DisconnectDatabases");
            dm_->DisconnectDatabases();
        };
        TqlMain& main = Start(std::move(environment));
        dm_ = std::make_unique<datamodel::TQLDM>(
            datamodel::TQLDMCollaborators{program_, main, dialogs_, application_, {}, {}});
        dm_->ZEVIRezuZaduBase().SilentMode = true;
        dm_->OpenCurrentYearDatabase();
        EXPECT_TRUE(dm_->ZEVIRezuZaduBase().GetConnected());
        return main;
    }

    // Opens `menu` as a click on its title does, then chooses its item
    // `name` (looked for in its submenus too, whose refresh runs first).
    void Choose(QMenu& menu, const char* name) {
        menu.popup(QPoint(0, 0));
        QCoreApplication::processEvents();
        QAction* item = menu.findChild<QAction*>(QLatin1String(name));
        ASSERT_NE(item, nullptr) << name;
        for (QMenu* submenu : menu.findChildren<QMenu*>())
            if (submenu->actions().contains(item)) emit submenu->aboutToShow();
        const bool usable = item->isEnabled() && item->isVisible();
        menu.hide();
        ASSERT_TRUE(usable) << name << " cannot be chosen";
        item->trigger();
        QCoreApplication::processEvents();
    }
    void ChooseModule(const char* name) { Choose(window_->ModuleMenu(), name); }
    void Click(const char* button) {
        QToolButton* found = window_->ToolButton(button);
        ASSERT_NE(found, nullptr) << button;
        ASSERT_TRUE(found->isEnabled()) << button;
        QTest::mouseClick(found, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // Whether the Module menu offers `name` when it opens.
    bool Offered(const char* name) {
        QMenu& menu = window_->ModuleMenu();
        menu.popup(QPoint(0, 0));
        QCoreApplication::processEvents();
        QAction* item = menu.findChild<QAction*>(QLatin1String(name));
        for (QMenu* submenu : menu.findChildren<QMenu*>())
            if (submenu->actions().contains(item)) emit submenu->aboutToShow();
        const bool offered = item != nullptr && item->isEnabled() && item->isVisible();
        menu.hide();
        return offered;
    }

    // Requests the launcher received since the last call.
    std::vector<std::string> Launches() {
        std::vector<std::string> requests = launcher_.Requests();
        launcher_.Clear();
        return requests;
    }

    // A form window of `formName` in the main window, made active; the
    // timer's refresh then offers the form's buttons.
    void OpenForm(const std::string& formName) {
        auto* form = new QWidget;
        form->setProperty("Tag", datamodel::FindFormTypeByName(formName));
        QMdiSubWindow* sub = window_->MdiArea().addSubWindow(form);
        sub->setWindowTitle(platform::ui::ToQString(formName));
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->show();
        window_->MdiArea().setActiveSubWindow(sub);
        window_->UpdateMenuCaptions();
    }
    void CloseForms() {
        window_->MdiArea().closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window_->UpdateMenuCaptions();
    }

    static std::string Clipboard() { return platform::ui::FromQString(QGuiApplication::clipboard()->text()); }

    void ExpectError(const std::string& text) {
        dialogs_.ExpectMessageBox(text, "Error", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
    }
    void ExpectInstalledQuestion(DialogResult answer) {
        dialogs_.ExpectMessageBox(kModuleTestInstalledQuestion, kModuleTestInstalledCaption, DialogButtons::YesNoCancel,
                                  DialogIcon::Question, answer);
    }
    void ExpectInstallationInstructions() {
        dialogs_.ExpectMessageBox("Installation Instructions:\r\n\r\n"
                                  "The Import Mapping Utility does not come with Quillory on this system.\r\n"
                                  "1) Install the utility on this workstation\r\n"
                                  "2) Select 'Import Mapping Utility' on the 'Module' menu again\r\n"
                                  "3) Answer 'Yes' and locate the utility's program file.",
                                  "Import Mapping Utility", DialogButtons::Ok, DialogIcon::Information,
                                  DialogResult::Ok);
    }

    // A file of the program folder, made with `text`.
    std::string MakeFile(const std::string& relative, const std::string& text = "x") {
        const std::filesystem::path path = appFolder_.Path() / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
        return path.string();
    }

    std::unique_ptr<datamodel::TQLDM> dm_;
    std::optional<int32_t> sessions_;
    std::vector<std::string> calls_;
    platform::testing::TempDir programs_;
    StandInDialog clients_{kAutoCreatedForms[3]};
};

// ---- Explore and the Import Mapping Utility

TEST_F(ModuleCommandsTest, ExploreUsesTheFolderAskedForOnceThenTheProgramFolder) {
    Start();
    ChooseModule("muMainModuleLaunchExplorer");
    EXPECT_EQ(Launches(), std::vector<std::string>{"ExploreFolder(" + AppFolder() + ")"});

    // "No, not installed" points Explore at the setup folder, once.
    ExpectInstalledQuestion(DialogResult::No);
    ExpectInstallationInstructions();
    ChooseModule("muMainModuleLaunchImportMapping");
    EXPECT_TRUE(Launches().empty());
    ChooseModule("muMainModuleLaunchExplorer");
    ChooseModule("muMainModuleLaunchExplorer");
    EXPECT_EQ(Launches(), (std::vector<std::string>{"ExploreFolder(" + AppFolder() + "/Import)",
                                                    "ExploreFolder(" + AppFolder() + ")"}));
}

TEST_F(ModuleCommandsTest, ImportMappingAsksWhereTheUtilityIsUntilItIsKnown) {
    struct Case {
        const char* name;
        // The stored program file: "" none, "gone" a file that no longer
        // exists, "here" the existing one.
        std::string stored;
        // What the preferences hold when they are read again after Yes.
        std::string inSettings;
        std::optional<DialogResult> question;
        // The open dialog's answer: not shown when unset; "cancel" cancels.
        std::optional<std::string> located;
        bool started;
    };
    const std::vector<Case> cases = {
        {"a known program starts at once", "here", "", std::nullopt, std::nullopt, true},
        {"cancel ends silently", "", "", DialogResult::Cancel, std::nullopt, false},
        {"a vanished program is asked for again", "gone", "", DialogResult::Cancel, std::nullopt, false},
        {"yes takes the program another workstation stored", "", "here", DialogResult::Yes, std::nullopt, true},
        {"yes without one asks for the file", "", "", DialogResult::Yes, "chosen", true},
        {"cancelling the file dialog starts nothing", "", "", DialogResult::Yes, "cancel", false},
    };
    Start();
    const std::string here = MakeFile("IMPMAP/impmap.exe");
    const std::string chosen = MakeFile("Other/impmap.exe");
    const auto resolve = [&](const std::string& value) {
        if (value == "here") return here;
        if (value == "gone") return AppFolder() + "/gone/impmap.exe";
        return value;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        program_.PrefImportFolder = resolve(c.stored);
        platform::settings::RegIniFile(*store_, kPreferencesRootKey).WriteString("Import", "RA2024", resolve(c.inSettings));
        if (c.question) ExpectInstalledQuestion(*c.question);
        if (c.located)
            dialogs_.ExpectOpenFile(kModuleTestLocateTitle, AppFolder(), "", kModuleTestImpmapFilter,
                                    *c.located == "cancel" ? std::nullopt : std::optional<std::string>(chosen));
        ChooseModule("muMainModuleLaunchImportMapping");
        EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
        const std::string expected = c.located && *c.located == "chosen" ? chosen : here;
        EXPECT_EQ(Launches(), c.started ? std::vector<std::string>{"StartProgram(" + expected + ")"}
                                        : std::vector<std::string>{});
        if (c.started) {
            EXPECT_EQ(program_.PrefImportFolder, expected);
        }
        if (c.started && c.question) {
            EXPECT_EQ(StoredPreference("Import", "RA2024"), expected) << "kept with the Desktop preferences";
        }
    }
}

TEST_F(ModuleCommandsTest, ReallocatingTheUtilityForgetsItAndAsksAgain) {
    Start();
    program_.PrefImportFolder.clear();
    EXPECT_FALSE(Offered("muMainModuleReallocateImportMappingUtility"));
    program_.PrefImportFolder = MakeFile("IMPMAP/impmap.exe");
    ExpectInstalledQuestion(DialogResult::Cancel);
    Choose(window_->ModuleMenu(), "muMainModuleReallocateImportMappingUtility");
    EXPECT_TRUE(program_.PrefImportFolder.empty());
    EXPECT_EQ(StoredPreference("Import", "RA2024"), "");
    EXPECT_TRUE(Launches().empty());
}

TEST_F(ModuleCommandsTest, AProgramTheSystemCannotStartIsTheLaunchersError) {
    Start();
    program_.PrefImportFolder = MakeFile("IMPMAP/impmap.exe");
    launcher_.FailWith("Cannot run impmap.exe");
    ExpectError("Cannot run impmap.exe");
    ChooseModule("muMainModuleLaunchImportMapping");
    launcher_.FailWith(std::nullopt);
}

TEST_F(ModuleCommandsTest, FunctionKeysReachTheirCommands) {
    TqlMain& main = Start();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    QTest::keyClick(&main, Qt::Key_F4);
    EXPECT_EQ(Launches(), std::vector<std::string>{"ExploreFolder(" + AppFolder() + ")"});
    ExpectInstalledQuestion(DialogResult::Cancel);
    QTest::keyClick(&main, Qt::Key_F2);
    EXPECT_TRUE(dialogs_.UnusedExpectations().empty()) << "F2 asks for the Import Mapping Utility";
    dialogs_.ExpectMessageBox("Remote support is not available on this system.", "Help Desk Support",
                              DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
    QTest::keyClick(&main, Qt::Key_F7, Qt::ShiftModifier);
    EXPECT_TRUE(dialogs_.UnusedExpectations().empty()) << "Shift+F7 is remote support";
}

// ---- Bulk Import Utility

TEST_F(ModuleCommandsTest, BulkImportRecordsTheRequestAndLeavesAShortcutBesideTheUtility) {
    Start();
    const std::string text = "To run the Bulk Import Utility,\r\n\r\n1) Exit Quillory \r\n2) Run BI.exe from folder\r\n\r\n" +
                             program_.ResourcesFolder;
    const std::string shortcut = ProgramShortcutFile(program_.ResourcesFolder);
    platform::ui::MessageBoxRequest box;
    box.Text = text;
    box.Caption = "Bulk Import Utility (BI.exe)";
    box.Buttons = DialogButtons::OkCancel;
    box.Icon = DialogIcon::Information;
    box.DefaultButton = 2;

    dialogs_.ExpectExactMessageBox(box, DialogResult::Cancel);
    Click("sbBulkImportUtility");
    EXPECT_FALSE(window_->BulkImportRequested());
    EXPECT_FALSE(std::filesystem::exists(shortcut));

    dialogs_.ExpectExactMessageBox(box, DialogResult::Ok);
    ChooseModule("muMainModuleBulkImportUtility");
    EXPECT_TRUE(window_->BulkImportRequested());
    EXPECT_TRUE(std::filesystem::exists(shortcut));

    dialogs_.ExpectExactMessageBox(box, DialogResult::Cancel);
    Click("sbBulkImportUtility");
    EXPECT_FALSE(window_->BulkImportRequested()) << "the last answer counts";
    EXPECT_TRUE(Launches().empty());
}

// With the bulk import asked for, the file manager opens on the utility's
// folder when the program ends; without it, nothing opens.
TEST_F(ModuleCommandsTest, TheBulkImportRequestOpensTheUtilitysFolderAtTheEnd) {
    for (const bool requested : {false, true}) {
        window_.reset();
        Start();
        if (requested) {
            dialogs_.ExpectMessageBox("To run the Bulk Import Utility,\r\n\r\n1) Exit Quillory \r\n2) Run BI.exe from "
                                      "folder\r\n\r\n" +
                                          program_.ResourcesFolder,
                                      "Bulk Import Utility (BI.exe)", DialogButtons::OkCancel, DialogIcon::Information,
                                      DialogResult::Ok);
            Click("sbBulkImportUtility");
        }
        (void)Launches();
        // The window's destroy handler runs as the window goes.
        window_.reset();
        EXPECT_EQ(Launches(), requested ? std::vector<std::string>{"ExploreFolder(" + program_.ResourcesFolder + ")"}
                                        : std::vector<std::string>{})
            << requested;
    }
}

// ---- Calculator, due dates, recent changes

TEST_F(ModuleCommandsTest, TheCalculatorIsTheDesktopsOwn) {
    Start();
    ExpectError("Calculator not found");
    Click("sbCalculator");
    EXPECT_TRUE(Launches().empty());

    const std::filesystem::path calculator = programs_.Path() / "kcalc";
    std::ofstream(calculator) << "#!/bin/sh\n";
    std::filesystem::permissions(calculator, std::filesystem::perms::owner_all);
    Click("sbCalculator");
    EXPECT_EQ(Launches(), std::vector<std::string>{"StartProgram(" + calculator.string() + ")"});

    launcher_.FailWith("no display");
    ExpectError("Calculator not found");
    Click("sbCalculator");
    launcher_.FailWith(std::nullopt);
}

TEST_F(ModuleCommandsTest, DueDatesOpenTheFormsDocumentWhateverTheCaseOfItsName) {
    Start();
    OpenForm("1099-MISC");
    const std::string wanted = AppFolder() + "/INSTRUCTIONS/2024/1099-MISCD.PDF";
    ExpectError("File not found: \r\n" + wanted);
    Click("sbDueDates");

    const std::string stored = MakeFile("instructions/2024/1099-miscd.pdf", "%PDF-1.4\n");
    Click("sbDueDates");
    Choose(window_->HelpMenuWidget(), "muMainHelpDueDatesClick");
    EXPECT_EQ(Launches(), (std::vector<std::string>{"OpenDocument(" + stored + ")", "OpenDocument(" + stored + ")"}));
}

TEST_F(ModuleCommandsTest, RecentChangesOpenTheFormsIrsPage) {
    Start();
    struct Case {
        const char* form;
        const char* page; // nullptr: the form has none
    };
    const std::vector<Case> cases = {
        {"1099-MISC", "https://www.irs.gov/form1099MISC"},
        {"W-2", "https://www.irs.gov/w2"},
        {"1095-C", "https://www.irs.gov/form1095C"},
        {"W3", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        OpenForm(c.form);
        if (c.page == nullptr)
            ExpectError(std::string("Recent developments related to Form ") + c.form + " is not available");
        Click("sbIRSInformation");
        EXPECT_EQ(Launches(), c.page == nullptr ? std::vector<std::string>{}
                                                : std::vector<std::string>{std::string("OpenUrl(") + c.page + ")"});
        CloseForms();
    }
    EXPECT_FALSE(window_->ToolButton("sbIRSInformation")->isEnabled());
}

// ---- Logged users and backup

TEST_F(ModuleCommandsTest, LoggedUsersShowsTheWindowWithTheTimerOffThenClientManagement) {
    TqlMain& main = StartWithDataModule();
    main.StartMessageTimer();
    for (const bool fromPane : {false, true}) {
        SCOPED_TRACE(fromPane ? "the current-user pane" : "the menu");
        bool timerOff = false;
        bool shown = false;
        qytest::AnswerNextModal([&](QWidget* modal) {
            shown = dynamic_cast<TfmLoggedUsers*>(modal) != nullptr;
            timerOff = !main.TimerRunning();
            modal->close();
        });
        if (fromPane)
            QTest::mouseClick(&main.CurrentUserPane(), Qt::LeftButton);
        else
            ChooseModule("muMainModuleLoggedUsers");
        EXPECT_TRUE(shown);
        EXPECT_TRUE(timerOff);
        EXPECT_TRUE(main.TimerRunning());
        EXPECT_TRUE(clients_.isVisible()) << "client management follows with no form window open";
        clients_.hide();
    }
    // With a form window open, client management stays away.
    OpenForm("1099-MISC");
    qytest::AnswerNextModal([](QWidget* modal) { modal->close(); });
    ChooseModule("muMainModuleLoggedUsers");
    EXPECT_FALSE(clients_.isVisible());
}

TEST_F(ModuleCommandsTest, ModuleMenuOffersLoggedUsersAndBackupOnlyWhenTheyCanWork) {
    Start();
    EXPECT_FALSE(Offered("muMainModuleLoggedUsers")) << "no session table without a data module";
    EXPECT_TRUE(Offered("muMainModuleBackup"));
    EXPECT_EQ(Hint(*window_->ModuleMenu().findChild<QAction*>(QStringLiteral("muMainModuleBackup"))),
              "Backup/Restore Utility");
    OpenForm("W-2");
    EXPECT_FALSE(Offered("muMainModuleBackup"));
    // The pages and windows of the menu are always there.
    for (const char* item : {"muMainModuleManifesting", "muMainModuleAIRProgramOverview", "muMainModuleAIRLogin",
                             "muMainModuleXMLNotepad"})
        EXPECT_TRUE(Offered(item)) << item;
}

TEST_F(ModuleCommandsTest, BackupIsRefusedWhileOthersWorkAndOtherwiseRunsOnAClosedDatabase) {
    ShellEnvironment environment;
    bool disconnectedDuringBackup = false;
    bool timerOffDuringBackup = false;
    bool restoreOffered = false;
    environment.RunBackupWindow = [&](TqlBackup& backup) {
        calls_.push_back("Backup");
        disconnectedDuringBackup = !dm_->ZEVIRezuZaduBase().GetConnected();
        timerOffDuringBackup = !window_->TimerRunning();
        restoreOffered = backup.Pages().isTabVisible(static_cast<int>(BackupPage::Restore));
    };
    TqlMain& main = StartWithDataModule(std::move(environment));
    main.StartMessageTimer();

    sessions_ = 2;
    ExpectError(OthersLoggedInMessage("Backup or Restore"));
    ChooseModule("muMainModuleBackup");
    EXPECT_TRUE(calls_.empty()) << "nothing is closed for a refused backup";
    EXPECT_TRUE(dm_->ZEVIRezuZaduBase().GetConnected());

    sessions_.reset();
    ASSERT_EQ(dm_->CountSessions(), 1);
    ChooseModule("muMainModuleBackup");
    EXPECT_EQ(calls_, (std::vector<std::string>{"DeleteSession", "DisconnectDatabases", "Backup"}));
    EXPECT_TRUE(disconnectedDuringBackup);
    EXPECT_TRUE(timerOffDuringBackup);
    EXPECT_TRUE(restoreOffered);
    EXPECT_TRUE(dm_->ZEVIRezuZaduBase().GetConnected()) << "the year database is open again";
    EXPECT_EQ(dm_->CountSessions(), 1) << "this session is registered again";
    EXPECT_TRUE(main.TimerRunning());
    EXPECT_TRUE(main.isVisible());
}

// Another run that is there (its presence file held) refuses the backup by
// name and machine; the row of a run that is gone (its presence file left
// unlocked, as a killed run leaves it) is cleared on the way and neither
// named nor counted; once the other run has gone too, the backup runs.
TEST_F(ModuleCommandsTest, BackupRefusalNamesTheOthersAndClearsRunsThatAreGone) {
    ShellEnvironment environment;
    environment.RunBackupWindow = [&](TqlBackup&) { calls_.push_back("Backup"); };
    StartWithDataModule(std::move(environment));
    const std::string database = dm_->ZEVIRezuZaduBase().GetDatabaseFileName();
    constexpr std::string_view kRunningGuid = "{22222222-3333-4444-8555-666666666666}";
    constexpr std::string_view kGoneGuid = "{77777777-8888-4999-8AAA-BBBBBBBBBBBB}";
    auto running = std::make_unique<datamodel::TSessionPresence>();
    running->Hold(database, kRunningGuid, {"ALICE", "DESK-2"});
    {
        std::ofstream gone(datamodel::SessionPresencePath(database, kGoneGuid), std::ios::binary);
        gone << "BOB\r\nDESK-3\r\n";
    }
    zod::TZODTable& users = dm_->ActiveUsers();
    for (const auto& [user, guid] : {std::pair{"ALICE", kRunningGuid}, std::pair{"BOB", kGoneGuid}}) {
        users.Append();
        users.FieldByName("UserID").SetAsString(user);
        users.FieldByName("MyGuid").SetAsString(guid);
        users.FieldByName("LogOff").SetAsBoolean(false);
        users.Post();
    }

    ExpectError(OthersLoggedInMessage("Backup or Restore", {{"ALICE", "DESK-2"}}));
    ChooseModule("muMainModuleBackup");
    EXPECT_TRUE(calls_.empty()) << "nothing is closed for a refused backup";
    EXPECT_EQ(dm_->CountSessions(), 2) << "this run and ALICE's";
    EXPECT_FALSE(std::filesystem::exists(datamodel::SessionPresencePath(database, kGoneGuid)));

    // ALICE's run is killed: its byte is free, its file and row stay.
    running.reset();
    {
        std::ofstream gone(datamodel::SessionPresencePath(database, kRunningGuid), std::ios::binary);
        gone << "ALICE\r\nDESK-2\r\n";
    }
    ChooseModule("muMainModuleBackup");
    EXPECT_EQ(calls_, (std::vector<std::string>{"DeleteSession", "DisconnectDatabases", "Backup"}));
}

// Client management releases the client before the databases close and,
// once the year database is open again, makes the remembered client active
// again; a failing activation is shown after the windows are back.
TEST_F(ModuleCommandsTest, BackupReleasesTheClientAndActivatesItAgainAfterwards) {
    struct Case {
        const char* name;
        bool failActivation;
        std::string activeAfter;
    };
    const Case cases[] = {
        {"activated again", false, "ACME"},
        {"activation failed", true, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> log;
        FakeClientManagementWindow clientWindow(log);
        clientWindow.activeClientId = &program_.ActiveClientID;
        clientWindow.failActivation = c.failActivation;
        std::string activeDuringBackup = "?";
        ShellEnvironment environment;
        environment.ClientWindow = [&clientWindow] { return &clientWindow; };
        environment.RunBackupWindow = [&](TqlBackup&) {
            log.push_back("Backup");
            activeDuringBackup = program_.ActiveClientID;
        };
        calls_.clear();
        StartWithDataModule(std::move(environment));
        program_.ActiveClientID = "ACME";
        if (c.failActivation) ExpectError(FakeClientManagementWindow::kActivationError);
        ChooseModule("muMainModuleBackup");
        ASSERT_NO_THROW(dialogs_.Verify()) << c.name;
        EXPECT_EQ(log, (std::vector<std::string>{"ReleaseClient", "Backup", "ActivateClient(ACME)"})) << c.name;
        EXPECT_EQ(calls_, (std::vector<std::string>{"DeleteSession", "DisconnectDatabases"})) << c.name;
        EXPECT_EQ(activeDuringBackup, "") << c.name;
        EXPECT_EQ(program_.ActiveClientID, c.activeAfter) << c.name;
        EXPECT_TRUE(window_->isVisible()) << c.name;
        EXPECT_TRUE(clientWindow.dialog.isVisible()) << c.name;
        // The data module and the window go before the client window they
        // reach.
        window_->MdiArea().closeAllSubWindows();
        dm_.reset();
        window_.reset();
    }
}

// ---- Pages

TEST_F(ModuleCommandsTest, AcaItemsPutTheAirFolderOnTheClipboardAndOpenTheirPage) {
    TqlMain& main = Start();
    QGuiApplication::clipboard()->clear();
    ChooseModule("muMainModuleAIRProgramOverview");
    EXPECT_EQ(Clipboard(), program_.AirFolder + "/");
    EXPECT_EQ(Launches(), std::vector<std::string>{"OpenUrl(" + std::string(kIrsAirProgramPage) + ")"});

    // The folder the e-file options chose wins over the default.
    platform::settings::RegIniFile(*store_, kPreferencesRootKey).WriteString("Efile\\RA2024", "AIRTAXDIR", "/srv/air");
    ChooseModule("muMainModuleAIRLogin");
    EXPECT_EQ(Clipboard(), "/srv/air/");
    EXPECT_EQ(Launches(), std::vector<std::string>{"OpenUrl(" + std::string(kIrsAcaServicesPage) + ")"});

    // The manifest window's AIR button: the page follows its link flags.
    struct Case {
        bool production;
        bool test;
        bool skipCopy;
        std::string_view page;
    };
    const std::vector<Case> cases = {
        {false, false, false, kIrsAirProgramPage},
        {true, false, false, kAirUiProductionPage},
        {false, true, true, kAirUiTestPage},
        {true, true, false, kAirUiProductionPage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.page));
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        main.SetAIRProductionLink(c.production);
        main.SetAIRTestLink(c.test);
        main.SetSkipFolderCopy(c.skipCopy);
        main.OpenAirLogin();
        EXPECT_EQ(Clipboard(), c.skipCopy ? "before" : "/srv/air/");
        EXPECT_FALSE(main.SkipFolderCopy());
        EXPECT_EQ(Launches(), std::vector<std::string>{"OpenUrl(" + std::string(c.page) + ")"});
    }
}

TEST_F(ModuleCommandsTest, AccuWageAndXmlNotepadPages) {
    Start();
    ChooseModule("muMainModuleAccuwage");
    EXPECT_EQ(Launches(), std::vector<std::string>{"OpenUrl(" + std::string(kSsaAccuWagePage) + ")"});
    for (const DialogResult answer : {DialogResult::No, DialogResult::Cancel, DialogResult::Yes}) {
        dialogs_.ExpectMessageBox("Do you want to download?", "Microsoft XML Notepad", DialogButtons::YesNoCancel,
                                  DialogIcon::Question, answer);
        ChooseModule("muMainModuleXMLNotepad");
    }
    EXPECT_EQ(Launches(), std::vector<std::string>{"OpenUrl(" + std::string(kXmlNotepadDownloadPage) + ")"});
}

// ---- Help: support

TEST_F(ModuleCommandsTest, TechnicalSupportOpensTheWebMailSupportPageOrAMailDraft) {
    TqlMain& main = Start();
    program_.PrefWEBMail = true;
    program_.PrefMAPIMail = false;
    bool supportPage = false;
    qytest::AnswerNextModal([&supportPage](QWidget* modal) {
        auto* mail = dynamic_cast<TfmWebMail*>(modal);
        ASSERT_NE(mail, nullptr) << "the web mail window was expected";
        supportPage = mail->Pages().currentWidget() == &mail->TabSupport() && mail->TabSupport().isVisible();
        mail->BCancel().click();
    });
    Choose(main.HelpMenuWidget(), "muMainHelpEMailSupportClick");
    EXPECT_TRUE(supportPage);

    program_.PrefWEBMail = false;
    program_.PrefMAPIMail = true;
    Choose(main.HelpMenuWidget(), "muMainHelpEMailSupportClick");
    // The draft goes to the mail program through the outbox.
    const std::vector<std::string> launches = Launches();
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_TRUE(launches[0].starts_with("OpenDocument(" + main.OutboxFolder() + "/")) << launches[0];

    // Neither delivery chosen: nothing happens.
    program_.PrefMAPIMail = false;
    Choose(main.HelpMenuWidget(), "muMainHelpEMailSupportClick");
    EXPECT_TRUE(Launches().empty());
}

TEST_F(ModuleCommandsTest, RemoteSupportBringsAnOpenSessionUpElseSaysItIsUnavailable) {
    TqlMain& main = Start();
    QMenu* helpDesk = main.menuBar()->findChild<QMenu*>(QStringLiteral("muHelpDesk"));
    ASSERT_NE(helpDesk, nullptr);
    for (QMenu* menu : {&main.HelpMenuWidget(), helpDesk}) {
        dialogs_.ExpectMessageBox("Remote support is not available on this system.", "Help Desk Support",
                                  DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
        Choose(*menu, menu == helpDesk ? "muHelpDeskSupport" : "muMainHelpHelpDeskSupportClick");
    }
    QWidget session;
    session.setWindowTitle(QStringLiteral("TeamViewer"));
    session.show();
    session.showMinimized();
    Choose(*helpDesk, "muHelpDeskSupport");
    EXPECT_FALSE(session.isMinimized()) << "the open session comes up, without a message";
    EXPECT_TRUE(Launches().empty());
}

// ---- The menu itself

TEST_F(ModuleCommandsTest, ModuleMenuScreenshot) {
    TqlMain& main = Start();
    QMenu& menu = main.ModuleMenu();
    menu.popup(main.mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    ExpectWindowLooksRight(menu, "MainWindowModuleMenu");
    menu.hide();
}

// The REV-1667 command shows the form-window factory's client picker
// modally with the message timer off; without a picker nothing shows.
class Rev1667PickerWindows final : public FormWindowFactory {
public:
    std::unique_ptr<QWidget> MakeFormWindow(const FormWindowInfo&) override { return nullptr; }
    std::unique_ptr<QDialog> MakeRev1667Start() override {
        ++made;
        if (!offer) return nullptr;
        auto picker = std::make_unique<QDialog>();
        picker->setObjectName(QStringLiteral("fmRev1667Start"));
        return picker;
    }
    bool offer = true;
    int made = 0;
};

TEST_F(ModuleCommandsTest, Rev1667ShowsTheClientPickerModally) {
    Rev1667PickerWindows pickers;
    ShellEnvironment environment;
    environment.FormWindows = &pickers;
    Start(std::move(environment));
    std::string shown;
    qytest::AnswerNextModal([&shown](QWidget* modal) {
        shown = platform::ui::FromQString(modal->objectName());
        modal->close();
    });
    ChooseModule("muMainModuleRev1667");
    EXPECT_EQ(shown, "fmRev1667Start");
    EXPECT_EQ(pickers.made, 1);

    pickers.offer = false;
    ChooseModule("muMainModuleRev1667");
    EXPECT_EQ(pickers.made, 2);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
} // namespace shell::testing
