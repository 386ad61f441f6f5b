// Menu commands that fail as a new user meets them (documents and help
// missing, the remote-support program and the task manager absent) end in
// the error dialog: the application's message loop shows the error and the
// program goes on. Each item is triggered as a click delivers it, through
// the message loop.
#include "platform/base/version_info.h"
#include "platform/launcher/launcher.h"
#include "platform/ui/help_viewer.h"
#include "platform/widgets/qt_desktop_launcher.h"
#include "platform/widgets/qt_text.h"
#include "shell/about_window.h"
#include "shell/version_check.h"
#include "tests/shell/about_window_cleanup.h"
#include "tests/shell/main_window_fixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <QTest>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace shell {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

class MenuCommandsStayUpTest : public testing::MainWindowTest {
protected:
    // A later start: no welcome.
    MenuCommandsStayUpTest() {
        WriteIniForDefaultDatabase();
        launcherInUse_ = &desktopLauncher_;
        helpInUse_ = &desktopHelp_;
    }

    // The item `caption` of the menu `menuTitle` of the window's menu bar.
    // Shows the window as the program start does.
    TqlMain& Start() {
        TqlMain& main = StartMainWindow();
        main.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&main));
        return main;
    }

    // The program is still up: its window shown, nothing asked it to end.
    void ExpectStillRunning(TqlMain& main) {
        EXPECT_TRUE(main.isVisible());
        EXPECT_FALSE(application_.Terminated());
    }

    static QAction* MenuItem(TqlMain& main, const QString& menuTitle, const QString& caption) {
        for (QAction* menuAction : main.menuBar()->actions()) {
            if (menuAction->menu() == nullptr || menuAction->text() != menuTitle) continue;
            for (QAction* item : menuAction->menu()->actions())
                if (item->text() == caption) return item;
        }
        return nullptr;
    }

    // Triggers `item` from the message loop, as a click on it does.
    static void Click(QAction& item) {
        QMetaObject::invokeMethod(&item, &QAction::trigger, Qt::QueuedConnection);
        QCoreApplication::sendPostedEvents(&item, QEvent::MetaCall);
    }

    void ExpectError(const std::string& message) {
        dialogs_.ExpectMessageBox(message, "Error", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
    }

    // The desktop's launcher, finding no program on its empty search path.
    platform::widgets::QtDesktopLauncher desktopLauncher_{""};
    // The desktop's help viewer, over that launcher.
    platform::ui::DesktopHelpViewer desktopHelp_{desktopLauncher_};
};

TEST_F(MenuCommandsStayUpTest, FailingHelpCommandsShowTheirErrorAndTheProgramGoesOn) {
    TqlMain& main = Start();
    const std::string noProgram = std::generic_category().message(ENOENT);
    struct Case {
        const char* caption;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"Exit TeamViewer", "TeamViewer is not running"},
        {"Windows Task Manager", noProgram},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        QAction* item = MenuItem(main, QStringLiteral("Help"), platform::ui::ToQString(c.caption));
        ASSERT_NE(item, nullptr);
        ExpectError(c.error);
        Click(*item);
        EXPECT_TRUE(dialogs_.UnusedExpectations().empty()) << "the error was shown";
        ExpectStillRunning(main);
    }
    EXPECT_TRUE(dialogs_.Failures().empty());
}

// The manuals and forms of the Help menu are not shipped: each item says,
// in one message under its own caption, that its document is not part of
// this installation, and names the file looked for.
TEST_F(MenuCommandsStayUpTest, DocumentsNotShippedSayTheyAreNotPartOfThisInstallation) {
    TqlMain& main = Start();
    const std::string guides = program_.UserGuideFolder + "/";
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"User Manual: Quillory", "QLHELP.PDF"},      {"User Manual: Import Mapping Utility", "IMPMAP.PDF"},
        {"IRS General Instructions", "1099GI.PDF"},   {"Form W-7", "W7.PDF"},
        {"Form W-9", "W9.PDF"},                       {"Form W-9S", "W9S.PDF"},
        {"Form SS-4", "SS4.PDF"},
    };
    for (const auto& [caption, file] : cases) {
        SCOPED_TRACE(caption);
        QAction* item = MenuItem(main, QStringLiteral("Help"), platform::ui::ToQString(caption));
        ASSERT_NE(item, nullptr);
        dialogs_.ExpectMessageBox(std::string("The document \"") + caption +
                                      "\" is not part of this installation:\r\n" + guides + file,
                                  caption, DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
        Click(*item);
        EXPECT_TRUE(dialogs_.UnusedExpectations().empty()) << "one message";
        ExpectStillRunning(main);
    }
    EXPECT_TRUE(dialogs_.Failures().empty()) << "nothing more was shown";
}

// Without the desktop's opener a document or a web page cannot be handed
// over: the message names the missing program and its package, not the
// system's bare "No such file or directory" that seems to be about the
// document.
TEST_F(MenuCommandsStayUpTest, DocumentCommandsWithoutTheDesktopsOpenerNameIt) {
    TqlMain& main = Start();
    std::filesystem::create_directories(program_.UserGuideFolder);
    std::ofstream(program_.UserGuideFolder + "/QLHELP.PDF") << "%PDF-1.4\n";
    const std::string noOpener =
        "The program xdg-open that opens documents on this desktop was not found: install the package xdg-utils.";
    for (const char* caption : {"User Manual: Quillory", "Quick Start Guide for New Users", "Quillory Home Page"}) {
        SCOPED_TRACE(caption);
        QAction* item = MenuItem(main, QStringLiteral("Help"), platform::ui::ToQString(caption));
        ASSERT_NE(item, nullptr);
        ExpectError(noOpener);
        Click(*item);
        EXPECT_TRUE(dialogs_.UnusedExpectations().empty()) << "the error was shown";
        ExpectStillRunning(main);
    }
    EXPECT_TRUE(dialogs_.Failures().empty());
}

// Without the help file (it is not shipped) each help command shows one
// message saying so, and no installation advice: reinstalling would not
// bring the file.
TEST_F(MenuCommandsStayUpTest, HelpWithoutTheHelpFileSaysItIsNotPartOfThisInstallation) {
    TqlMain& main = Start();
    ASSERT_FALSE(program_.InstalledProgram) << "the advice would show for a help file that is there";
    for (const char* caption : {"Help Topics", "Simple EFILE Instructions (IRS)", "Simple EFILE Instructions (SSA)",
                                "Simple EFILE Instructions (ACA)"}) {
        SCOPED_TRACE(caption);
        QAction* item = MenuItem(main, QStringLiteral("Help"), platform::ui::ToQString(caption));
        ASSERT_NE(item, nullptr);
        dialogs_.ExpectMessageBox("The help file is not part of this installation:\r\n" + main.HelpFile(), "Help",
                                  DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
        Click(*item);
        EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
        ExpectStillRunning(main);
    }
    EXPECT_TRUE(dialogs_.Failures().empty()) << "one message each, nothing more";
}

TEST_F(MenuCommandsStayUpTest, CheckForUpdatesOfflineSaysItFailedToConnect) {
    platform::SetProgramVersionInfo(platform::VersionInfo{"33.00", "D", "Copyright 2024 Quillory"});
    // Nothing listens on this port: the connection is refused at once.
    SetVersionCheckHost("http://127.0.0.1:1");
    struct Restore {
        ~Restore() {
            testing::DeleteAboutWindows();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            SetVersionCheckHost("");
            platform::ResetProgramVersionInfo();
        }
    } restore;
    TqlMain& main = Start();
    QAction* about = MenuItem(main, QStringLiteral("Help"), QStringLiteral("About Quillory (Check for Updates)"));
    ASSERT_NE(about, nullptr);
    Click(*about);
    TqlAbout* window = main.AboutWindow().Window();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto* link = window->findChild<QLabel*>(QStringLiteral("lbCheckForUpdates"));
    ASSERT_NE(link, nullptr);

    dialogs_.ExpectMessageBox(TqlAbout::kProceedQuestion, TqlAbout::kProceedCaption, DialogButtons::YesNo,
                              DialogIcon::Question, DialogResult::Yes);
    ExpectError(std::string(TqlAbout::kFailedToConnect));
    QTest::mouseClick(link, Qt::LeftButton);
    // The server is asked beside the window; the refusal comes back to it.
    for (QPointer<TqlAbout> checking = window; checking && checking->UpdateCheckRunning();) QTest::qWait(5);
    EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
    ExpectStillRunning(main);
    ASSERT_EQ(main.AboutWindow().Window(), window) << "the about window stays open after the error";
    EXPECT_TRUE(window->isVisible());
    const QPixmap picture = window->grab();
    EXPECT_TRUE(picture.save(platform::ui::PathToQString(std::string(QY_SHELL_TEST_OUTPUT_DIR) +
                                                         "/about_window_after_failed_update_check.png"),
                             "PNG"));
}

} // namespace
} // namespace shell
