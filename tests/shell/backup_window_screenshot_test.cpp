// Pictures of the backup and restore window on each of its three pages, as
// a person sees them: Backup with the data folder's files, Restore with an
// archive selected, and Errors after a backup that failed. Each picture is
// checked for layout faults (tests/shell/window_screenshot.h) and the page
// for its caption and controls.
#include "shell/backup/backup_window.h"

#include "datamodel/program_values.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/widgets/qt_text.h"
#include "shell/backup/backup_file.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/shell/test_services.h"
#include "tests/shell/window_screenshot.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

namespace shell {
namespace {

namespace fs = std::filesystem;
using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

// Takes one window through its three pages with real mouse clicks and hands the state of each page
// to ExpectWindowLooksRight for its picture. The data folder and one archive, made by TBackupFile
// itself, exist before the window opens, so that both lists have something to show. The order of
// the steps matters: the Restore page needs the backup folder, and the Errors page is reached last
// by removing that folder and letting a backup fail. All prompts of that backup are scripted
// before the click, because the click returns only when the run is over.
void ScreenshotWriteFile(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Every named control of `page` is on it and shown.
void BackupScreenshotExpectControls(QWidget& page, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        // The callers pass the whole window, and findChild searches all levels below it, so a name
        // on another tab would be found too. The visibility check is what ties a control to the
        // current page, since a tab widget hides its other pages. A missing name ends this helper
        // but not the calling test.
        auto* control = page.findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(control, nullptr) << name;
        EXPECT_TRUE(control->isVisible()) << name;
    }
}

TEST(BackupWindowScreenshotTest, EachPage) {
    platform::testing::TempDir temp;
    testing::TestServices services;
    // The fixed clock gives year 2026, month 12 and day 13, which is where the "_121326" in the
    // archive name offered below comes from.
    services.clock.SetTime({2026, 12, 0, 13, 9, 30, 0, 0});
    const fs::path data = temp.Path() / "Data2024";
    const fs::path backups = temp.Path() / "Backups";
    fs::create_directories(backups);
    for (const char* name : {"quillory.qdb", "notes.txt", "vov.ini", "clients.qdb", "forms.qdb"})
        ScreenshotWriteFile(data / name, std::string(3000, 'x'));
    {
        // The component gets dialogs of its own, so nothing it might ask touches the script in
        // services.dialogs. It packs two of the five files, hence the "2" expected in gsFiles
        // later.
        platform::ui::ScriptedDialogs quiet;
        TBackupFile component(quiet);
        component.SetBackupTitle("(12/10/26)  - 2024 FULLSAVE");
        ASSERT_TRUE(component.Backup({(data / "notes.txt").string(), (data / "vov.ini").string()},
                                     (backups / "QL2024FULLSAVE_121026.BCK").string()));
    }
    datamodel::ProgramValues program;
    program.BackupFolder = backups.string();

    TqlBackup window({services.dialogs, services.clock, program, {}, {}, {}});
    window.SetDescription("2024");
    window.SetSourceFile((data / "quillory.qdb").string());
    window.show();
    EXPECT_EQ(platform::ui::FromQString(window.windowTitle()), "Quillory Backup/Restore Utility");

    // Backup.
    testing::ExpectWindowLooksRight(window, "backup_window_backup");
    BackupScreenshotExpectControls(window, {"FileListBox", "edBackupTitle", "edSourcePath", "DestinationFolder", "gsSelected",
                              "gsUnselected", "tsBytesSelected", "bBackup", "bCloseBackup",
                              "bHelpBackup"});

    // Restore, with the archive selected.
    QTabBar* bar = window.Pages().tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(static_cast<int>(BackupPage::Restore)).center());
    QListWidget& archives = window.ArchiveListBox();
    ASSERT_EQ(archives.count(), 1);
    // Item rectangles are in the coordinates of the list's viewport, so the click goes to the
    // viewport and not to the list.
    QTest::mouseClick(archives.viewport(), Qt::LeftButton, {}, archives.visualItemRect(archives.item(0)).center());
    EXPECT_EQ(platform::ui::FromQString(window.findChild<QLabel*>(QStringLiteral("gsFiles"))->text()), "2");
    testing::ExpectWindowLooksRight(window, "backup_window_restore");
    BackupScreenshotExpectControls(window, {"SourceDirListBox", "bRefresh", "ArchiveListBox", "edSourceArchiveTitle", "gsFiles",
                              "gsSize", "meFiles", "gbDestinationDrive", "bVerify", "bRestore",
                              "bCloseRestore", "bHelpRestore"});

    // Errors, after a backup into a folder that has gone.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(static_cast<int>(BackupPage::Backup)).center());
    // The window has already taken this folder as its destination, so the backup goes through both
    // prompts and fails only when the archive is to be created. That brings the failure message,
    // then the one about errors.
    fs::remove_all(backups);
    services.dialogs
        .ExpectSaveFile(TqlBackup::kSaveTitle, backups.string(), backups.string() + "/QL2024FULLSAVE_121326",
                        TqlBackup::kSaveFilter, backups.string() + "/QL2024FULLSAVE_121326.BCK")
        .ExpectMessageBox("This backup will be saved in\r\n\r\nArchive Specification = QL2024FULLSAVE_121326.BCK\r\n\r\n"
                          "in folder\r\n\r\n" + backups.string(),
                          "Confirm", DialogButtons::OkCancel, DialogIcon::Question, DialogResult::Ok)
        .ExpectMessageBox(BackupResultText(TqlBackup::kBackupFailure, backups.string() + "/QL2024FULLSAVE_121326.BCK"),
                          "Error", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok)
        .ExpectMessageBox("There were errors during this operation!", "Error", DialogButtons::Ok, DialogIcon::Error,
                          DialogResult::Ok);
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("bBackup")), Qt::LeftButton);
    ASSERT_EQ(window.Pages().currentIndex(), static_cast<int>(BackupPage::Errors));
    testing::ExpectWindowLooksRight(window, "backup_window_errors");
    BackupScreenshotExpectControls(window, {"meErrors"});
    EXPECT_NO_THROW(services.dialogs.Verify());
}

} // namespace
} // namespace shell
