// Tests of the backup made at exit as a person makes it: the Exit item of
// the module menu, the backup reminder answered Yes, the backup window's
// Backup and Close pressed by keys and every question answered with Enter
// in the program's real message boxes. The backup runs to its end, the
// archive holds the data folder's files and verifies, and no question to
// cancel it is asked.
#include "tests/shell/main_window_fixture.h"

#include "platform/ui/scripted_dialogs.h"
#include "shell/backup/backup_file.h"
#include "shell/backup/backup_window.h"
#include "tests/shell/keyed_message_boxes.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace shell::testing {
namespace {

namespace fs = std::filesystem;
using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

class MainWindowExitBackupTest : public MainWindowTest {
protected:
    MainWindowExitBackupTest() { WriteIniForDefaultDatabase(); }
    ~MainWindowExitBackupTest() override {
        window_.reset();
        dialogsInUse_ = &dialogs_;
    }

    // Runs `answer` on the backup window once it is the modal window (the
    // message boxes before it are answered by their own keys).
    static void WhenBackupWindowShows(std::function<void(TqlBackup&)> answer) {
        qytest::AnswerNextModal([answer](QWidget* modal) {
            if (auto* window = dynamic_cast<TqlBackup*>(modal)) answer(*window);
            else WhenBackupWindowShows(answer);
        });
    }

    // Runs the application's message loop as the program does, with
    // `start` as its first event: the loop ends when the last window
    // closes (the program's setting) or when the program asks the
    // application service to end it. A loop still running after a minute
    // fails.
    void RunMessageLoop(std::function<void()> start) {
        const bool quitOnLastWindowClosed = QApplication::quitOnLastWindowClosed();
        QApplication::setQuitOnLastWindowClosed(true);
        QTimer::singleShot(0, std::move(start));
        QTimer ended;
        QObject::connect(&ended, &QTimer::timeout, [this] {
            if (application_.Terminated()) QCoreApplication::quit();
        });
        ended.start(10);
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, [] {
            ADD_FAILURE() << "the program did not end";
            QCoreApplication::exit(1);
        });
        limit.start(qytest::kModalAnswerWaitMs);
        QApplication::exec();
        QApplication::setQuitOnLastWindowClosed(quitOnLastWindowClosed);
    }

    // Presses `key` in `window`, where its focus is, as a person at the
    // keyboard does: the window is the active one first.
    static void PressKey(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        ActivateForKeys(window);
        QWidget* focus = window.focusWidget();
        QTest::keyClick(focus != nullptr ? focus : &window, key, modifiers);
    }
};

TEST_F(MainWindowExitBackupTest, ExitWithEnterAtEveryQuestionBacksUpToTheEnd) {
    ShellEnvironment environment;
    std::vector<std::string> calls;
    environment.DatabaseConnected = [] { return true; };
    environment.CountSessions = [] { return 1; };
    environment.DeleteSession = [&] { calls.push_back("DeleteSession"); };
    environment.DisconnectDatabases = [&] { calls.push_back("DisconnectDatabases"); };
    TqlMain& main = StartMainWindow(environment);
    clock_.SetTime({2026, 12, 0, 13, 9, 30, 0, 0});
    const fs::path data = fs::path(DefaultDatabase()).parent_path();
    fs::create_directories(data);
    // Several blocks, so that the progress event runs the message loop many
    // times while the backup works.
    std::string year;
    for (int i = 0; year.size() < 300000; ++i) year += "record " + std::to_string(i) + " of the year\n";
    std::ofstream(data / "RA2024.zod", std::ios::binary) << year;
    std::ofstream(data / "notes.txt") << "year end\n";
    const std::string destination = program_.BackupFolder;
    ASSERT_TRUE(fs::is_directory(destination));
    program_.PrefBackupFolder = "";
    program_.PrefOkayToExit = true;
    program_.SkipBackupReminder = false;
    program_.PrefBackupReminder = true;
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));

    KeyedMessageBoxes keyed(dialogs_);
    dialogsInUse_ = &keyed;
    const std::string archive = destination + "/QL2024FULLSAVE_121326.BCK";
    dialogs_.ExpectMessageBox("BACKUP REMINDER!\r\n\r\nDo you want to backup your 2024 database?", "Confirm",
                              DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
    dialogs_.ExpectSaveFile("Enter a name for this archive below...", destination,
                            destination + "/QL2024FULLSAVE_121326", "Backup Archives (*.BCK)|*.BCK", archive);
    dialogs_.ExpectMessageBox("This backup will be saved in\r\n\r\nArchive Specification = QL2024FULLSAVE_121326.BCK"
                              "\r\n\r\nin folder\r\n\r\n" +
                                  destination,
                              "Confirm", DialogButtons::OkCancel, DialogIcon::Question, DialogResult::Ok);
    dialogs_.ExpectMessageBox("Backup successful.\r\n\r\nArchive:\r\n" + archive, "Information", DialogButtons::Ok,
                              DialogIcon::Information, DialogResult::Ok);

    // The exit confirmation: Enter answers its default, Yes.
    qytest::AnswerNextModal([](QWidget* modal) {
        ASSERT_NE(dynamic_cast<TfmOkayToExit*>(modal), nullptr) << "the exit confirmation was expected";
        PressKey(*modal, Qt::Key_Return);
    });
    bool backupShown = false;
    WhenBackupWindowShows([&](TqlBackup& window) {
        backupShown = true;
        EXPECT_FALSE(main.isVisible());
        // Alt+B presses "&Backup"; the person waits until the run and its
        // questions are over and the window is theirs again, with the
        // focus on Close, which Enter presses.
        PressKey(window, Qt::Key_B, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return dialogs_.UnusedExpectations().empty() && !window.Component().IsBusy() &&
                       QApplication::activeModalWidget() == &window;
            },
            qytest::kModalAnswerWaitMs));
        EXPECT_EQ(window.focusWidget(), window.findChild<QPushButton*>(QStringLiteral("bCloseBackup")));
        if (window.isVisible()) PressKey(window, Qt::Key_Return);
    });
    // As in the program: the application's message loop runs, and ends
    // when the last window closes.
    RunMessageLoop([&] { main.ExitAction().trigger(); });

    ASSERT_TRUE(backupShown);
    ASSERT_NO_THROW(dialogs_.Verify());
    for (const platform::ui::RecordedPrompt& prompt : dialogs_.Prompts())
        EXPECT_EQ(prompt.Text.find("Cancel this backup"), std::string::npos) << prompt.Describe();
    EXPECT_EQ(calls, (std::vector<std::string>{"DeleteSession", "DisconnectDatabases"}));
    EXPECT_FALSE(main.isVisible());
    EXPECT_TRUE(program_.SkipBackupReminder);

    // The archive holds both files of the data folder and verifies.
    ASSERT_TRUE(fs::exists(archive));
    platform::ui::ScriptedDialogs quiet;
    TBackupFile reader(quiet);
    std::vector<std::string> lines;
    EXPECT_EQ(reader.ReadFileList(archive, &lines), "(12/13/26)  - 2024 FULLSAVE");
    EXPECT_EQ(reader.FileCount(), 2);
    ASSERT_EQ(lines.size(), 2u);
    int verified = 0;
    reader.OnRestoreFile = [&](TBackupFile&, std::string&, int32_t, bool& doRestore) {
        ++verified;
        doRestore = false;
    };
    EXPECT_TRUE(reader.Restore(archive, ""));
    EXPECT_EQ(verified, 2);
    EXPECT_NO_THROW(quiet.Verify());
}

} // namespace
} // namespace shell::testing
