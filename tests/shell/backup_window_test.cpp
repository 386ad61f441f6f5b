// Tests of the backup and restore window driven as a person drives it, over
// a real data folder in a temporary folder and real archives: the default
// title and archive name, the save dialog's folder being ignored, a backup
// that succeeds (the reminder flag, the preferred folder), one refused at
// the confirmation and one that fails (the Errors page); the Restore page's
// archive details, restoring changed and deleted files, a target that
// cannot be written, verifying a sound and a damaged archive, cancelling
// while busy, deleting an archive, Select All and Reset All, the folder
// defaults and the help buttons. Every prompt is scripted.
#include "shell/backup/backup_window.h"

#include "datamodel/program_values.h"
#include "datamodel/session_presence.h"
#include "platform/files/os_file_system.h"
#include "platform/text/ansi_case.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/widgets/qt_text.h"
#include "shell/backup/backup_file.h"
#include "shell/hint_text.h"
#include "shell/others_logged_in.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/shell/keyed_message_boxes.h"
#include "tests/shell/test_services.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"
#include "tests/support/second_process.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRect>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace shell {
namespace {

namespace fs = std::filesystem;
using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

// Builds a data folder and a destination in a temporary folder, opens TqlBackup over them and
// works its real controls, then compares files, labels and program values with what should have
// come of it. BackupWindowTest holds the shared state: a test sets its members and scripts the
// prompts first, because a click on Backup, Restore or Verify runs the whole operation before it
// returns. To act in the middle of a run, a test wraps the component's OnProgress. Archives for
// the Restore page mostly come straight from TBackupFile, so those tests do not depend on the
// Backup page.
constexpr std::string_view kBackupTestFullTitle = "(12/13/26)  - 2024 FULLSAVE";

// A file that is missing or cannot be opened reads as an empty string, so comparing with a
// non-empty text also proves that the file exists. Binary mode keeps "\r\n" as it is on disk.
std::string BackupTestRead(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Missing parent folders are made on the way, and an existing file is cut to nothing first. The
// stream closes on return, so the window reads finished bytes.
void BackupTestWrite(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Text that compresses, over several 16,384-byte blocks.
std::string BackupTestCompressible(size_t size) {
    // The loop runs past the wanted size and the resize cuts the last line. For 40000 bytes that
    // gives two full blocks and one of 7232. The text depends on the size alone, so a test can
    // build it again to compare a restored file instead of keeping a copy.
    std::string text;
    for (size_t i = 0; text.size() < size; ++i) text += "line " + std::to_string(i % 97) + " of the year file\n";
    text.resize(size);
    return text;
}

std::string BackupTestText(const QString& text) { return platform::ui::FromQString(text); }

// The members are the knobs of the tests: whatever is passed to the window in Open has to be set
// before that call, while program_ is read again after a run for the values the window wrote into
// it.
class BackupWindowTest : public ::testing::Test {
protected:
    // The sizes matter to later checks: quillory.qdb has 40000 bytes, notes.txt 18, vov.ini 16 and
    // sub/inner.txt 22. A changed text here changes the "39 kb" and the "18 bytes" expected below.
    // The clock stands at 13 December 2026, from which the dated title and archive name follow.
    BackupWindowTest() {
        services_.clock.SetTime({2026, 12, 0, 13, 9, 30, 0, 0});
        fs::create_directories(dest_);
        BackupTestWrite(Data() / "quillory.qdb", BackupTestCompressible(40000));
        BackupTestWrite(Data() / "notes.txt", "notes of the year\n");
        BackupTestWrite(Data() / "vov.ini", "[Options]\r\nA=1\r\n");
        BackupTestWrite(Data() / "sub" / "inner.txt", "inside the sub-folder\n");
        program_.BackupFolder = dest_.string();
        program_.PrefHintsEnabled = true;
    }

    // The window goes first, so that a prompt raised while it is destroyed still counts for the
    // script. Verify runs inside EXPECT_NO_THROW because an exception leaving a destructor would
    // end the whole test program instead of failing one test.
    ~BackupWindowTest() override {
        window_.reset();
        EXPECT_NO_THROW(services_.dialogs.Verify());
    }

    fs::path Data() const { return temp_.Path() / "Data2024"; }
    std::string DataFile(std::string_view name) const { return (Data() / name).string(); }

    // The window as the module menu opens it (shown, not modal, so the
    // test can drive it).
    TqlBackup& Open(bool show = true) {
        // A second Open builds the new window before the assignment destroys the old one. Tests
        // that loop over cases therefore mostly reset window_ themselves at the end of a pass,
        // before the locals their handlers refer to go away.
        window_ = std::make_unique<TqlBackup>(
            BackupWindowContext{windowDialogs_ != nullptr ? *windowDialogs_ : services_.dialogs, services_.clock,
                                program_,
                                [this](int32_t topic) { helpTopics_.push_back(topic); }, targetWritable_,
                                requireAlone_},
            nullptr);
        window_->SetDescription("2024");
        window_->SetSourceFile(DataFile("quillory.qdb"));
        if (show) {
            window_->show();
            // The wait lets the window reach the screen before clicks are aimed at positions in
            // it. It is an EXPECT and not an ASSERT because a fatal assertion cannot be used in a
            // function that returns a value.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        }
        return *window_;
    }

    template <class T>
    T& Child(const char* name) {
        // It throws when the control is missing, since a reference cannot be empty and ASSERT does
        // not fit a function with a result. GoogleTest reports the exception as a failure of the
        // running test, with the control's name in it.
        T* child = window_->findChild<T*>(QString::fromLatin1(name));
        if (child == nullptr) throw std::logic_error(std::string("no control ") + name);
        return *child;
    }

    void Click(const char* button) {
        auto& control = Child<QAbstractButton>(button);
        // Qt drops a mouse click on a disabled button without a word, so without this check the
        // test would go on and fail later in a place that tells nothing. The assertion leaves only
        // this helper, and the calling test continues.
        ASSERT_TRUE(control.isEnabled()) << button;
        QTest::mouseClick(&control, Qt::LeftButton);
    }

    QListWidgetItem* FileItem(std::string_view name) {
        // Names are given as the list shows them, so the sub-folder's file is "sub/inner.txt". A
        // name that is not listed gives null, which the callers do not check.
        auto items = window_->FileListBox().findItems(platform::ui::ToQString(name), Qt::MatchExactly);
        return items.isEmpty() ? nullptr : items.front();
    }

    // Toggles the check mark of a file as a user does: the item current,
    // then the space bar.
    void ToggleFile(std::string_view name) {
        QListWidget& list = window_->FileListBox();
        list.setFocus();
        list.setCurrentItem(FileItem(name));
        QTest::keyClick(&list, Qt::Key_Space);
    }

    void SelectPage(BackupPage page) {
        // The enum's value is used as the tab's index, so the order of BackupPage has to agree
        // with the order of the tabs.
        QTabBar* bar = window_->Pages().tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(static_cast<int>(page)).center());
    }

    void ClickArchive(std::string_view name) {
        QListWidget& list = window_->ArchiveListBox();
        auto items = list.findItems(platform::ui::ToQString(name), Qt::MatchExactly);
        ASSERT_FALSE(items.isEmpty()) << name;
        // The archive has to be in the list already, so it must be made before the page reads its
        // folder or the list must be refreshed. The click goes to the viewport, whose coordinates
        // visualItemRect uses.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(items.front()).center());
    }

    // The prompts of a backup confirmed into the destination under `name`.
    void ExpectBackupPrompts(std::string_view offered, std::string_view name) {
        // `offered` is the name the save dialog should open with, without an extension; `name` is
        // what the user gives back. The result message is left to the caller, which has to script
        // it after this call, as the prompts are expected in this order.
        services_.dialogs
            .ExpectSaveFile(TqlBackup::kSaveTitle, dest_.string(), dest_.string() + "/" + std::string(offered),
                            TqlBackup::kSaveFilter, dest_.string() + "/" + std::string(name))
            .ExpectMessageBox("This backup will be saved in\r\n\r\nArchive Specification = " + std::string(name) +
                                  "\r\n\r\nin folder\r\n\r\n" + dest_.string(),
                              "Confirm", DialogButtons::OkCancel, DialogIcon::Question, DialogResult::Ok);
    }

    // An archive of the three files of the data folder (not the
    // sub-folder's) made by the component itself.
    std::string MakeArchive(std::string_view name, bool saveFileId = true) {
        // The component's dialogs are separate from the window's script, and Verify on them runs
        // before the archive is used. Full paths go into the archive, which is why a restore later
        // writes back into Data() without being told where.
        platform::ui::ScriptedDialogs quiet;
        TBackupFile component(quiet);
        component.SetBackupTitle("YEAR END");
        component.SetSaveFileID(saveFileId);
        const std::string archive = (dest_ / name).string();
        EXPECT_TRUE(component.Backup({DataFile("notes.txt"), DataFile("quillory.qdb"), DataFile("vov.ini")}, archive));
        EXPECT_NO_THROW(quiet.Verify());
        return archive;
    }

    // Opens the window on the Restore page with `archive` selected.
    void OpenOnArchive(std::string_view archive) {
        Open();
        SelectPage(BackupPage::Restore);
        ClickArchive(archive);
    }

    // The order of the members counts: dest_ is worked out from temp_ when the fixture is built,
    // and destruction runs in reverse, so the folder outlives the window, the services and the
    // program values.
    platform::testing::TempDir temp_;
    fs::path dest_ = temp_.Path() / "Backups";
    testing::TestServices services_;
    datamodel::ProgramValues program_;
    std::vector<int32_t> helpTopics_;
    std::function<bool(const std::string&)> targetWritable_;
    std::function<void(std::string_view)> requireAlone_;
    // The dialogs the window is made with; null: the scripted dialogs.
    platform::ui::Dialogs* windowDialogs_ = nullptr;
    std::unique_ptr<TqlBackup> window_;
};

TEST_F(BackupWindowTest, ListsEveryFileCheckedWithTheDatedTitle) {
    TqlBackup& window = Open();
    EXPECT_EQ(BackupTestText(window.windowTitle()), TqlBackup::kCaption);
    EXPECT_EQ(window.Pages().currentIndex(), static_cast<int>(BackupPage::Backup));
    // The Errors tab stays hidden until an operation has something to report. Later tests use its
    // visibility as the sign of a run with or without errors.
    EXPECT_FALSE(window.Pages().isTabVisible(static_cast<int>(BackupPage::Errors)));
    EXPECT_EQ(window.SourcePath(), Data().string());
    EXPECT_EQ(BackupTestText(Child<QLineEdit>("edSourcePath").text()), Data().string());
    EXPECT_EQ(BackupTestText(Child<QLineEdit>("DestinationFolder").text()), dest_.string());

    // Sorted, the sub-folder's file by its path below the source folder.
    QListWidget& list = window.FileListBox();
    std::vector<std::string> names;
    for (int i = 0; i < list.count(); ++i) {
        names.push_back(BackupTestText(list.item(i)->text()));
        EXPECT_EQ(list.item(i)->checkState(), Qt::Checked);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"notes.txt", "quillory.qdb", "sub/inner.txt", "vov.ini"}));
    // The date in the title comes from the fixture's clock and "2024" from SetDescription, not
    // from the name of the data folder.
    EXPECT_EQ(BackupTestText(Child<QLineEdit>("edBackupTitle").text()), kBackupTestFullTitle);
    EXPECT_EQ(BackupTestText(Child<QLabel>("gsSelected").text()), "4");
    EXPECT_EQ(BackupTestText(Child<QLabel>("gsUnselected").text()), "0");
    // Sizes from the source folder + the listed path, the sub-folder's file
    // included: 40000 + 18 + 16 + 22 bytes = 39 kb.
    EXPECT_EQ(BackupTestText(Child<QLabel>("tsBytesSelected").text()), "39 kb");
    EXPECT_TRUE(Child<QPushButton>("bBackup").isEnabled());
}

TEST_F(BackupWindowTest, TitleIsTypedInUpperCaseAndABlankTitleDisablesBackup) {
    Open();
    auto& title = Child<QLineEdit>("edBackupTitle");
    // The text is cleared by the program and not by keys, so the button has to follow any change
    // of the text and not just typing. The lower-case keys sent afterwards must show up as
    // capitals and enable the button again.
    title.clear();
    EXPECT_FALSE(Child<QPushButton>("bBackup").isEnabled());
    title.setFocus();
    QTest::keyClicks(&title, QStringLiteral("year end"));
    EXPECT_EQ(BackupTestText(title.text()), "YEAR END");
    EXPECT_TRUE(Child<QPushButton>("bBackup").isEnabled());
}

// The archive name offered in the save dialog: dated with every file, and
// "PARTIALSAVE" without a date once one is unchecked (the title stays).
TEST_F(BackupWindowTest, OffersTheArchiveNameOfTheSelection) {
    // A null `uncheck` leaves all four files checked. The window is opened anew for each case, so
    // the file unchecked in the second does not depend on the first.
    struct Case {
        const char* uncheck;
        const char* offered;
        const char* selected;
    };
    const Case cases[] = {{nullptr, "QL2024FULLSAVE_121326", "4"}, {"notes.txt", "QL2024PARTIALSAVE", "3"}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.offered);
        Open();
        if (test.uncheck != nullptr) ToggleFile(test.uncheck);
        EXPECT_EQ(BackupTestText(Child<QLabel>("gsSelected").text()), test.selected);
        EXPECT_EQ(BackupTestText(Child<QLineEdit>("edBackupTitle").text()), kBackupTestFullTitle);
        EXPECT_EQ(window_->DefaultArchiveName(), test.offered);
        // The empty answer stands for a cancelled save dialog. No confirmation is scripted after
        // it, so the run must end there, with nothing in the destination and the button ready for
        // another try.
        services_.dialogs.ExpectSaveFile(TqlBackup::kSaveTitle, dest_.string(),
                                         dest_.string() + "/" + test.offered, TqlBackup::kSaveFilter, std::nullopt);
        Click("bBackup");
        EXPECT_TRUE(fs::is_empty(dest_));
        EXPECT_TRUE(Child<QPushButton>("bBackup").isEnabled());
        EXPECT_NO_THROW(services_.dialogs.Verify());
    }
}

TEST_F(BackupWindowTest, BacksUpIntoTheDestinationUnderTheChosenName) {
    // The flag starts out false, so the true found after the run can only have been set by the
    // successful backup. The preferred folder is checked in the same way and must be the
    // destination, not the folder picked in the dialog.
    program_.SkipBackupReminder = false;
    Open();
    // The user picks another folder and gives no extension: only the name
    // counts, ".BCK" is added.
    const fs::path elsewhere = temp_.Path() / "Elsewhere";
    fs::create_directories(elsewhere);
    services_.dialogs.ExpectSaveFile(TqlBackup::kSaveTitle, dest_.string(),
                                     dest_.string() + "/QL2024FULLSAVE_121326", TqlBackup::kSaveFilter,
                                     (elsewhere / "YEAREND").string());
    services_.dialogs.ExpectMessageBox(
        "This backup will be saved in\r\n\r\nArchive Specification = YEAREND.BCK\r\n\r\nin folder\r\n\r\n" +
            dest_.string(),
        "Confirm", DialogButtons::OkCancel, DialogIcon::Question, DialogResult::Ok);
    services_.dialogs.ExpectMessageBox("Backup successful.\r\n\r\nArchive:\r\n" + (dest_ / "YEAREND.BCK").string(),
                                       "Information", DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
    Click("bBackup");

    EXPECT_TRUE(fs::is_empty(elsewhere));
    const fs::path archive = dest_ / "YEAREND.BCK";
    ASSERT_TRUE(fs::exists(archive));
    EXPECT_EQ(window_->ArchiveFile(), archive.string());
    EXPECT_TRUE(program_.SkipBackupReminder);
    EXPECT_EQ(program_.PrefBackupFolder, dest_.string());
    EXPECT_EQ(BackupTestText(Child<QPushButton>("bCloseBackup").text()), "Close");
    EXPECT_FALSE(window_->Pages().isTabVisible(static_cast<int>(BackupPage::Errors)));

    // The archive holds the title and every listed file, the sub-folder's
    // among them.
    platform::ui::ScriptedDialogs quiet;
    TBackupFile reader(quiet);
    std::vector<std::string> lines;
    // ReadFileList gives the title as its result and fills in one line for each file, so one call
    // proves both. Four lines mean the three files of the folder and the one in its sub-folder.
    EXPECT_EQ(reader.ReadFileList(archive.string(), &lines), std::string(kBackupTestFullTitle));
    EXPECT_EQ(reader.FileCount(), 4);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [&](const std::string& line) {
                               // A line starts with the stored path in lower case and goes on
                               // after a tab. Including the tab in the comparison keeps a longer
                               // path with the same beginning from matching.
                               return line.starts_with(platform::AnsiLowerCase((Data() / "sub" / "inner.txt").string()) + "\t");
                           }),
              lines.end());
    EXPECT_EQ(lines[0].substr(0, lines[0].find('\t')), platform::AnsiLowerCase(DataFile("notes.txt")));
}

TEST_F(BackupWindowTest, CancelInTheConfirmationEndsSilently) {
    // Both values are set to what a finished run would disturb: a success fills in
    // PrefBackupFolder and a failure clears SkipBackupReminder. Finding them unchanged shows that
    // a cancelled confirmation counts as neither.
    program_.SkipBackupReminder = true;
    program_.PrefBackupFolder = "";
    Open();
    services_.dialogs.ExpectSaveFile(TqlBackup::kSaveTitle, dest_.string(), dest_.string() + "/QL2024FULLSAVE_121326",
                                     TqlBackup::kSaveFilter, dest_.string() + "/QL2024FULLSAVE_121326.BCK");
    services_.dialogs.ExpectMessageBox(
        "This backup will be saved in\r\n\r\nArchive Specification = QL2024FULLSAVE_121326.BCK\r\n\r\nin "
        "folder\r\n\r\n" + dest_.string(),
        "Confirm", DialogButtons::OkCancel, DialogIcon::Question, DialogResult::Cancel);
    Click("bBackup");
    EXPECT_TRUE(fs::is_empty(dest_));
    EXPECT_EQ(program_.PrefBackupFolder, "");
    EXPECT_TRUE(program_.SkipBackupReminder);
    EXPECT_TRUE(Child<QPushButton>("bBackup").isEnabled());
}

// The destination folder vanishes after the window showed it: the archive
// cannot be made (also as root).
TEST_F(BackupWindowTest, FailedBackupClearsTheReminderFlagAndShowsTheErrors) {
    // Set to true first, so that the false afterwards proves the failed run cleared it. The
    // program then has no reason to take the year as backed up.
    program_.SkipBackupReminder = true;
    Open();
    fs::remove_all(dest_);
    ExpectBackupPrompts("QL2024FULLSAVE_121326", "QL2024FULLSAVE_121326.BCK");
    services_.dialogs.ExpectMessageBox(
        "Backup failed or aborted!\r\n\r\nArchive:\r\n" + (dest_ / "QL2024FULLSAVE_121326.BCK").string(), "Error",
        DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
    services_.dialogs.ExpectMessageBox("There were errors during this operation!", "Error", DialogButtons::Ok,
                                       DialogIcon::Error, DialogResult::Ok);
    Click("bBackup");

    EXPECT_FALSE(program_.SkipBackupReminder);
    const int errors = static_cast<int>(BackupPage::Errors);
    EXPECT_TRUE(window_->Pages().isTabVisible(errors));
    EXPECT_EQ(window_->Pages().currentIndex(), errors);
    const QStringList lines = window_->ErrorsMemo().toPlainText().split(QLatin1Char('\n'));
    // The memo may hold further lines after these two, so the test asks for a minimum. The
    // assertion also keeps the two index accesses below within the list.
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(BackupTestText(lines[0]), "Errors During Backup");
    EXPECT_EQ(BackupTestText(lines[1]), TBackupFile::ErrorText(kBackupErrorWriteArchive));
}

TEST_F(BackupWindowTest, RestorePageShowsTheSelectedArchive) {
    const std::string archive = MakeArchive("YEAREND.BCK");
    // This archive is made without its file list, so the page can tell its title and number of
    // files but not its contents. The text file written next must not turn up among the archives.
    MakeArchive("plain.bck", false);
    BackupTestWrite(dest_ / "readme.txt", "not an archive");
    Open();
    SelectPage(BackupPage::Restore);
    QListWidget& list = window_->ArchiveListBox();
    ASSERT_EQ(list.count(), 2);
    // A capital "Y" sorts before a small "p" by character value; an order that ignores case would
    // put plain.bck first.
    EXPECT_EQ(BackupTestText(list.item(0)->text()), "YEAREND.BCK");
    EXPECT_EQ(BackupTestText(list.item(1)->text()), "plain.bck");
    EXPECT_FALSE(Child<QPushButton>("bRestore").isEnabled());
    EXPECT_FALSE(Child<QPushButton>("bVerify").isEnabled());
    EXPECT_EQ(Hint(list), "Archives found in folder~" + dest_.string() + "|");
    // The hint is empty while no archive is selected and gets its text with the first click, so
    // the two checks together prove that the selection sets it.
    EXPECT_EQ(Hint(Child<QLabel>("gsFiles")), "");

    ClickArchive("YEAREND.BCK");
    EXPECT_EQ(Hint(Child<QLabel>("gsFiles")), "Total files contained within this archive|");
    EXPECT_EQ(Hint(Child<QLabel>("gsSize")), "Total uncompressed bytes contained within this archive|");
    EXPECT_EQ(BackupTestText(Child<QLineEdit>("edSourceArchiveTitle").text()), "YEAR END");
    EXPECT_EQ(BackupTestText(Child<QLabel>("gsFiles").text()), "3");
    platform::ui::ScriptedDialogs quiet;
    TBackupFile reader(quiet);
    reader.ReadFileList(archive, nullptr);
    // The expected size is read from the component's own TotalSize, not summed from the three
    // files, and the division drops the remainder as the label does.
    EXPECT_EQ(BackupTestText(Child<QLabel>("gsSize").text()), std::to_string(reader.TotalSize() / 1024) + " kb");
    const std::string lower = platform::AnsiLowerCase(Data().string());
    EXPECT_EQ(BackupTestText(Child<QPlainTextEdit>("meFiles").toPlainText()),
              lower + "/notes.txt, 18 bytes\n" + lower + "/quillory.qdb, 40000 bytes\n" + lower + "/vov.ini, 16 bytes");
    EXPECT_TRUE(Child<QPushButton>("bRestore").isEnabled());
    EXPECT_TRUE(Child<QPushButton>("bVerify").isEnabled());

    ClickArchive("plain.bck");
    EXPECT_EQ(BackupTestText(Child<QLineEdit>("edSourceArchiveTitle").text()), "YEAR END");
    EXPECT_EQ(BackupTestText(Child<QLabel>("gsFiles").text()), "3");
    EXPECT_EQ(BackupTestText(Child<QPlainTextEdit>("meFiles").toPlainText()), TqlBackup::kContentsUnavailable);

    // Refresh: nothing selected, the details cleared.
    Click("bRefresh");
    // Refresh has to drop the selection as well as the details. A row left current would let
    // Restore run on an archive whose details are no longer shown.
    EXPECT_EQ(list.currentRow(), -1);
    EXPECT_EQ(BackupTestText(Child<QLabel>("gsFiles").text()), "0");
    EXPECT_EQ(BackupTestText(Child<QLabel>("gsSize").text()), "0 kb");
    EXPECT_TRUE(Child<QLineEdit>("edSourceArchiveTitle").text().isEmpty());
    EXPECT_FALSE(Child<QPushButton>("bRestore").isEnabled());
}

// Restoring brings the archived bytes back to their stored paths, whatever
// became of the files since; an archive without its file list restores
// too.
TEST_F(BackupWindowTest, RestoreBringsTheArchivedFilesBack) {
    for (const bool saveFileId : {true, false}) {
        SCOPED_TRACE(saveFileId);
        // Read again in each pass, before the archive is made, because the second pass archives
        // what the first one restored. The archive of the second pass replaces that of the first
        // under the same name.
        const std::string qdb = BackupTestRead(Data() / "quillory.qdb");
        MakeArchive("YEAREND.BCK", saveFileId);
        // One file is changed and one removed, the two ways in which a target can differ from the
        // archive. vov.ini stays as it was but is still counted, so the message speaks of 3 files.
        BackupTestWrite(Data() / "quillory.qdb", "changed");
        fs::remove(Data() / "notes.txt");
        OpenOnArchive("YEAREND.BCK");
        services_.dialogs.ExpectMessageBox("Click OK to restore the selected archive.", "Restore",
                                           DialogButtons::OkCancel, DialogIcon::Question, DialogResult::Ok);
        services_.dialogs.ExpectMessageBox("Restore complete!\r\n\r\n3 files restored to folder\r\n" + Data().string() +
                                               "\r\n\r\nArchive:\r\n" + (dest_ / "YEAREND.BCK").string(),
                                           "Information", DialogButtons::Ok, DialogIcon::Information,
                                           DialogResult::Ok);
        Click("bRestore");
        EXPECT_EQ(BackupTestRead(Data() / "quillory.qdb"), qdb);
        EXPECT_EQ(BackupTestRead(Data() / "notes.txt"), "notes of the year\n");
        EXPECT_FALSE(window_->Pages().isTabVisible(static_cast<int>(BackupPage::Errors)));
        EXPECT_EQ(BackupTestText(Child<QPushButton>("bCloseRestore").text()), "Close");
        EXPECT_TRUE(Child<QPushButton>("bRestore").isEnabled());
        EXPECT_NO_THROW(services_.dialogs.Verify());
    }
}

TEST_F(BackupWindowTest, CancelInTheRestoreBoxRestoresNothing) {
    MakeArchive("YEAREND.BCK");
    // Changed after the archive was made: a restore that ran in spite of Cancel would bring the
    // old text back and be noticed.
    BackupTestWrite(Data() / "notes.txt", "changed");
    OpenOnArchive("YEAREND.BCK");
    services_.dialogs.ExpectMessageBox("Click OK to restore the selected archive.", "Restore", DialogButtons::OkCancel,
                                       DialogIcon::Question, DialogResult::Cancel);
    Click("bRestore");
    EXPECT_EQ(BackupTestRead(Data() / "notes.txt"), "changed");
}

// A target that cannot be written is skipped with a line on the Errors
// page, keeps its bytes, and the others are restored: a folder in the
// file's place (refused also as root), and a file the access test refuses.
// The result says so first, never "complete".
TEST_F(BackupWindowTest, UnwritableTargetIsSkippedAndKeptAsItIs) {
    MakeArchive("YEAREND.BCK");
    // A folder under the name of the file cannot be opened for writing by any user. Permission
    // bits would not do here, because root passes over them.
    fs::remove(Data() / "vov.ini");
    fs::create_directories(Data() / "vov.ini");
    BackupTestWrite(Data() / "notes.txt", "kept as it is");
    BackupTestWrite(Data() / "quillory.qdb", "changed");
    const std::string notes = DataFile("notes.txt");
    // Refuses notes.txt alone and leaves the other targets to the real probe, which then finds the
    // folder at vov.ini by itself. Both ways of being refused are thus met in one restore.
    targetWritable_ = [notes](const std::string& target) {
        return target != notes && BackupTargetWritable(target);
    };
    OpenOnArchive("YEAREND.BCK");
    services_.dialogs.ExpectMessageBox("Click OK to restore the selected archive.", "Restore", DialogButtons::OkCancel,
                                       DialogIcon::Question, DialogResult::Ok);
    // Of the three archived files, quillory.qdb is restored, while notes.txt and vov.ini are
    // refused: 1 restored and 2 not. The message about errors follows as a box of its own.
    services_.dialogs.ExpectMessageBox("Restore incomplete!\r\n\r\n1 file restored to folder\r\n" + Data().string() +
                                           "\r\n\r\n2 files not restored; the Errors page lists them."
                                           "\r\n\r\nArchive:\r\n" + (dest_ / "YEAREND.BCK").string(),
                                       "Warning", DialogButtons::Ok, DialogIcon::Warning, DialogResult::Ok);
    services_.dialogs.ExpectMessageBox("There were errors during this operation!", "Error", DialogButtons::Ok,
                                       DialogIcon::Error, DialogResult::Ok);
    Click("bRestore");

    EXPECT_EQ(BackupTestRead(Data() / "notes.txt"), "kept as it is");
    EXPECT_TRUE(fs::is_directory(Data() / "vov.ini"));
    EXPECT_EQ(BackupTestRead(Data() / "quillory.qdb"), BackupTestCompressible(40000));
    EXPECT_EQ(window_->Pages().currentIndex(), static_cast<int>(BackupPage::Errors));
    // The lines come in the order of the archive, notes.txt before vov.ini. The restored file
    // between them leaves no line.
    EXPECT_EQ(BackupTestText(window_->ErrorsMemo().toPlainText()),
              "Errors During Restore\n" + notes + " not restored.  Access denied.\n" + DataFile("vov.ini") +
                  " not restored.  Access denied.");
}

// Whether the `length` characters from `position` of the Errors page show
// in its viewport, from the first to the last.
bool BackupTestShowsWhole(QPlainTextEdit& memo, int position, int length) {
    // The page's layout and the memo's wrapping settle first.
    QApplication::processEvents();
    // A cursor of its own is used, so the memo's cursor stays where it is and the page does not
    // scroll to the text being looked for. What is measured is the view as the user finds it.
    QTextCursor cursor(memo.document());
    const QRect view = memo.viewport()->rect();
    // Just the two ends are tested: before the first character and after the last. That is enough
    // even if the text wraps, since the rows between them lie between the two rectangles.
    // `contains` wants the whole cursor rectangle inside, so a row that is cut off does not count
    // as shown.
    for (const int at : {position, position + length}) {
        cursor.setPosition(at);
        if (!view.contains(memo.cursorRect(cursor))) return false;
    }
    return true;
}

// A restore that meets a target another process has open (as every run of
// the program holds its database, through the platform's files) restores
// nothing: it says so first, naming who holds the file where its presence
// file tells, and the Errors page's line shows the file's name. The
// process may hold the file from the start, or open it while the restore
// reads the archive, after its file was read: every target is checked
// again before any is replaced.
TEST_F(BackupWindowTest, ATargetInUseRefusesTheWholeRestoreAndSaysWhoHasIt) {
    struct Case {
        const char* name;
        const char* file;         // what the other process opens
        const char* machine;      // its presence file's machine; null: none
        bool opensWhileReading;   // opened when the restore reads the last file
        const char* holders;
    };
    // The owner is named only where the presence file belongs to the file in use. In the last case
    // DESK-A holds the presence of the database, but the file in use is notes.txt, so the message
    // falls back to "another user or program", just as it does when there is no presence file at
    // all.
    const Case cases[] = {
        {"a desktop holds the year database", "quillory.qdb", "DESK-A", false, "ROOT on DESK-A"},
        {"a desktop opens it while the archive is read", "quillory.qdb", "DESK-A", true, "ROOT on DESK-A"},
        {"a program without a presence file holds it", "quillory.qdb", nullptr, false, "another user or program"},
        {"another file of the year is held", "notes.txt", "DESK-A", false, "another user or program"},
    };
    MakeArchive("YEAREND.BCK");
    const std::string database = DataFile("quillory.qdb");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BackupTestWrite(Data() / "quillory.qdb", "written since");
        BackupTestWrite(Data() / "notes.txt", "changed");
        const std::string held = DataFile(c.file);
        std::unique_ptr<qytest::SecondProcess> other;
        auto openIt = [&] {
            // The presence and the open file are locals of the second process's function, so both
            // stay held until Release lets HoldUntilReleased return, and both are given up when
            // the function ends. The returned word reaches the test as proof of an orderly end.
            other = std::make_unique<qytest::SecondProcess>([&](qytest::SecondProcess::Holder& holder) {
                datamodel::TSessionPresence presence;
                if (c.machine != nullptr)
                    presence.Hold(database, "{99999999-8888-4777-8666-555555555555}", {"ROOT", c.machine});
                platform::OsFileSystem files;
                std::unique_ptr<platform::File> open =
                    files.Open(held, platform::FileAccess::ReadWrite, platform::FileShare::ReadWrite);
                holder.HoldUntilReleased();
                return std::string("closed");
            });
            // Waiting here makes sure the file is really open before the restore goes on;
            // otherwise the result would depend on which process is faster. The assertion leaves
            // the lambda only.
            ASSERT_TRUE(other->WaitUntilHeld());
        };
        // Removes the probe of the pass before, which refers to locals that no longer exist.
        targetWritable_ = nullptr;
        if (c.opensWhileReading) {
            const std::string last = DataFile("vov.ini");
            targetWritable_ = [&, last](const std::string& target) {
                // vov.ini was packed last, so when its target is probed the other two have been
                // read from the archive already. Opening quillory.qdb at this moment gets past the
                // first look at it, and only the second check before the replacing can notice it.
                // The null test starts a single process even if the target is probed again.
                if (target == last && other == nullptr) openIt();
                return BackupTargetWritable(target);
            };
        } else {
            openIt();
        }
        OpenOnArchive("YEAREND.BCK");
        // A window narrower than the Errors page's line.
        window_->resize(460, window_->height());
        services_.dialogs.ExpectMessageBox("Click OK to restore the selected archive.", "Restore",
                                           DialogButtons::OkCancel, DialogIcon::Question, DialogResult::Ok);
        // The refusal speaks of the held file and of nothing restored, in place of the count that
        // a partly finished restore gives. It is an error, not a warning.
        services_.dialogs.ExpectMessageBox("Nothing was restored: " + held + " is in use by " + c.holders +
                                               ".\r\n\r\nHave all users exit Quillory and restore again."
                                               "\r\n\r\nArchive:\r\n" + (dest_ / "YEAREND.BCK").string(),
                                           "Error", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
        services_.dialogs.ExpectMessageBox("There were errors during this operation!", "Error", DialogButtons::Ok,
                                           DialogIcon::Error, DialogResult::Ok);
        Click("bRestore");
        EXPECT_NO_THROW(services_.dialogs.Verify());
        // In the case that opens the file during the reading, `other` is still null if the probe
        // never came to vov.ini. Stopping here keeps the Release below from going through a null
        // pointer.
        ASSERT_NE(other, nullptr);
        EXPECT_TRUE(qytest::EndedWith(other->Release(), "closed"));

        // Both files were changed after the archive was made. notes.txt comes before the database
        // in the archive, so its unchanged text shows that no target was replaced before the one
        // in use was found.
        EXPECT_EQ(BackupTestRead(Data() / "quillory.qdb"), "written since");
        EXPECT_EQ(BackupTestRead(Data() / "notes.txt"), "changed") << "nothing restored";
        const std::string line = held + " is in use by " + c.holders + "; nothing was restored.";
        QPlainTextEdit& errors = window_->ErrorsMemo();
        EXPECT_EQ(window_->Pages().currentIndex(), static_cast<int>(BackupPage::Errors));
        EXPECT_EQ(BackupTestText(errors.toPlainText()), "Errors During Restore\n" + line);
        const int at = errors.toPlainText().indexOf(platform::ui::ToQString(held));
        ASSERT_GE(at, 0);
        EXPECT_TRUE(BackupTestShowsWhole(errors, at, static_cast<int>(held.size())))
            << "the file's name is in view on the Errors page";
        // The loop variable is a reference into the array, so comparing addresses picks out the
        // first case. One picture is enough, as the others differ in their text only.
        if (&c == &cases[0]) testing::SaveWindowPicture(*window_, "backup_window_target_in_use");
        window_.reset();
    }
}

// Backup and Restore look again for other users when pressed: a run that
// came in after the window opened (its presence file held by a second
// process) stops them with its user and machine named, and nothing runs.
TEST_F(BackupWindowTest, BackupAndRestoreCheckAgainForOthersWhenPressed) {
    MakeArchive("YEAREND.BCK");
    BackupTestWrite(Data() / "notes.txt", "changed");
    const std::string database = DataFile("quillory.qdb");
    // The window calls this with the name of the action when a button is pressed.
    // RunningSessionsBeside is asked at that moment and not at opening, so a session that came
    // later is found. RaiseOthersLoggedIn then breaks off the action, and its message appears in
    // the window's error box.
    requireAlone_ = [database](std::string_view action) {
        const std::vector<datamodel::SessionPresenceOwner> others = datamodel::RunningSessionsBeside(database);
        if (!others.empty()) RaiseOthersLoggedIn(action, others);
    };
    OpenOnArchive("YEAREND.BCK");
    // Started after the window is open and the archive selected; a check made at opening alone
    // would have found nobody.
    qytest::SecondProcess other([&](qytest::SecondProcess::Holder& holder) {
        datamodel::TSessionPresence presence;
        presence.Hold(database, "{99999999-8888-4777-8666-555555555555}", {"OTHER", "DESK-2"});
        holder.HoldUntilReleased();
        return std::string("gone");
    });
    ASSERT_TRUE(other.WaitUntilHeld());
    const std::string refusal = OthersLoggedInMessage("Backup or Restore", {{"OTHER", "DESK-2"}});

    // Restore asks for its OK first and then looks for others, so it has two prompts here. Backup,
    // further down, looks before it shows the save dialog and has just the refusal.
    services_.dialogs.ExpectMessageBox("Click OK to restore the selected archive.", "Restore", DialogButtons::OkCancel,
                                       DialogIcon::Question, DialogResult::Ok);
    services_.dialogs.ExpectMessageBox(refusal, "Error", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
    Click("bRestore");
    EXPECT_EQ(BackupTestRead(Data() / "notes.txt"), "changed") << "nothing restored";

    SelectPage(BackupPage::Backup);
    services_.dialogs.ExpectMessageBox(refusal, "Error", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
    Click("bBackup");
    // The one entry counted is YEAREND.BCK, made at the start. A second would be an archive
    // written in spite of the refusal.
    EXPECT_EQ(std::distance(fs::directory_iterator(dest_), fs::directory_iterator()), 1) << "no archive written";
    EXPECT_TRUE(qytest::EndedWith(other.Release(), "gone"));
}

TEST(BackupTargetWritableTest, ProbesWithoutCuttingTheFile) {
    platform::testing::TempDir folder;
    const fs::path file = folder.Path() / "target.dat";
    BackupTestWrite(file, "twelve bytes");
    EXPECT_TRUE(BackupTargetWritable(file.string()));
    // The probe has to open the file for writing without truncating it: it runs on real targets,
    // which must keep their bytes if the restore is refused afterwards. A folder in place of a
    // file answers false.
    EXPECT_EQ(BackupTestRead(file), "twelve bytes");
    EXPECT_FALSE(BackupTargetWritable(folder.Path().string()));
}

// Flips bytes inside the first compressed block of the entry whose name
// ends in `suffix`; answers whether one was found.
bool BackupTestDamageFirstBlockOf(const fs::path& archive, std::string_view suffix) {
    std::string bytes = BackupTestRead(archive);
    size_t at = 0;
    auto int32At = [&](size_t position) {
        int32_t value = 0;
        // The numbers stand at any offset, as names of any length come before them, so they are
        // copied out bytewise instead of being read through a cast pointer.
        std::memcpy(&value, bytes.data() + position, 4);
        return value;
    };
    // Steps over the header: the length of the title, the title, and two numbers of 4 bytes. For
    // "YEAR END" that is 4 + 8 + 8 = 20, where the first entry begins.
    at += 4 + static_cast<size_t>(int32At(0)) + 8;
    while (at + 4 <= bytes.size()) {
        const int32_t nameLength = int32At(at);
        // A length of zero in place of a name marks the end of the archive; a negative one is
        // treated the same, so that it is not turned into a huge size.
        if (nameLength <= 0) return false;
        const std::string name = bytes.substr(at + 4, static_cast<size_t>(nameLength));
        at += 4 + static_cast<size_t>(nameLength) + 4 + 4; // name, date, "EC2\0"
        // The sign of a block's length tells its kind: positive for compressed, negative for
        // stored as it is, and zero for the end of the segment. Stored blocks are passed over,
        // because changing their bytes would not upset the decompression that this damage is meant
        // to hit.
        for (int32_t length = int32At(at); length != 0; length = int32At(at)) {
            at += 4;
            if (length > 0 && name.ends_with(suffix)) {
                // Eight bytes from the middle of the block are changed and its length is left
                // alone, so the layout of the archive still reads correctly and the fault lies in
                // the data. XOR with a value other than zero changes each byte it is applied to.
                for (size_t i = 0; i < 8; ++i) bytes[at + static_cast<size_t>(length) / 2 + i] ^= '\x5A';
                BackupTestWrite(archive, bytes);
                return true;
            }
            at += static_cast<size_t>(length > 0 ? length : -length);
        }
        // Steps over the zero that ended the blocks, to the next entry's name.
        at += 4;
    }
    return false;
}

TEST_F(BackupWindowTest, VerifyReadsEveryFileAndWritesNothing) {
    MakeArchive("YEAREND.BCK");
    // The file no longer matches the archive. Verify must still succeed, since it tests the
    // archive itself, and must leave the changed text alone.
    BackupTestWrite(Data() / "notes.txt", "changed");
    OpenOnArchive("YEAREND.BCK");
    services_.dialogs.ExpectMessageBox("Click OK to verify the selected archive.", "Verify", DialogButtons::OkCancel,
                                       DialogIcon::Question, DialogResult::Ok);
    services_.dialogs.ExpectMessageBox("Verification complete. 3 files verified.", "Information", DialogButtons::Ok,
                                       DialogIcon::Information, DialogResult::Ok);
    Click("bVerify");
    EXPECT_EQ(BackupTestRead(Data() / "notes.txt"), "changed");
}

TEST_F(BackupWindowTest, VerifyFailsOnADamagedBlock) {
    const std::string archive = MakeArchive("YEAREND.BCK");
    // The helper answers false for a file with no compressed block, so this stops the test from
    // running on an archive that was never damaged. quillory.qdb is chosen because its repeated
    // text compresses.
    ASSERT_TRUE(BackupTestDamageFirstBlockOf(archive, "quillory.qdb"));
    const std::string qdb = BackupTestRead(Data() / "quillory.qdb");
    OpenOnArchive("YEAREND.BCK");
    services_.dialogs.ExpectMessageBox("Click OK to verify the selected archive.", "Verify", DialogButtons::OkCancel,
                                       DialogIcon::Question, DialogResult::Ok);
    services_.dialogs.ExpectMessageBox("Verification failed or aborted!", "Error", DialogButtons::Ok,
                                       DialogIcon::Error, DialogResult::Ok);
    services_.dialogs.ExpectMessageBox("There were errors during this operation!", "Error", DialogButtons::Ok,
                                       DialogIcon::Error, DialogResult::Ok);
    Click("bVerify");
    EXPECT_EQ(BackupTestRead(Data() / "quillory.qdb"), qdb);
    EXPECT_EQ(BackupTestText(window_->ErrorsMemo().toPlainText().split(QLatin1Char('\n')).front()), "Errors During Verify");
}

// Close, which reads "Cancel" while an operation runs, pressed from within
// the progress event: Yes stops the operation and closes the window.
TEST_F(BackupWindowTest, CancelWhileBusyStopsAndCloses) {
    struct Case {
        const char* name;
        const char* question;
        const char* failure;
    };
    // The three operations differ in the question and in the failure text, and Verify also in that
    // its result does not name the archive. That is why the expected message is put together in
    // two ways further down.
    const Case cases[] = {{"backup", "Cancel this backup and exit?", "Backup failed or aborted!"},
                          {"restore", "Cancel this restore and exit?", "Restore failed or aborted!"},
                          {"verify", "Cancel this verification and exit?", "Verification failed or aborted!"}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const std::string name = test.name;
        const bool backingUp = name == "backup";
        if (!backingUp) {
            MakeArchive("YEAREND.BCK");
            fs::remove(Data() / "quillory.qdb");
            OpenOnArchive("YEAREND.BCK");
        } else {
            fs::remove_all(dest_);
            fs::create_directories(dest_);
            Open();
        }
        const char* closeName = backingUp ? "bCloseBackup" : "bCloseRestore";
        TBackupFile& component = window_->Component();
        // The window's own handler is kept and called first, so the bar and the labels work as
        // usual and its answer in `go` still reaches the component. The test's handler refers to
        // locals of this pass, which is why the window is reset before the pass ends.
        auto original = component.OnProgress;
        bool pressed = false;
        component.OnProgress = [&](TBackupFile& sender, const std::string& file, TPercentage percent, bool& go) {
            original(sender, file, percent, go);
            // Events without a file name are passed over, so the button is pressed while a file is
            // being worked on. The flag lets it happen once: the script holds a single question,
            // and further events may arrive after it.
            if (pressed || file.empty()) return;
            pressed = true;
            auto& close = Child<QPushButton>(closeName);
            EXPECT_EQ(BackupTestText(close.text()), "Cancel");
            const int other = backingUp ? static_cast<int>(BackupPage::Restore) : static_cast<int>(BackupPage::Backup);
            // The other page must not be reachable while the component is busy, since both pages
            // share the one component.
            EXPECT_FALSE(window_->Pages().isTabEnabled(other));
            QTest::mouseClick(&close, Qt::LeftButton);
        };
        if (backingUp) {
            ExpectBackupPrompts("QL2024FULLSAVE_121326", "QL2024FULLSAVE_121326.BCK");
        } else {
            const bool verifying = name == "verify";
            services_.dialogs.ExpectMessageBox(
                verifying ? "Click OK to verify the selected archive." : "Click OK to restore the selected archive.",
                verifying ? "Verify" : "Restore", DialogButtons::OkCancel, DialogIcon::Question, DialogResult::Ok);
        }
        // Scripted after the opening prompts and before the failure, in the order they appear: the
        // question comes up inside the progress event, and the result only once the operation has
        // stopped.
        services_.dialogs.ExpectMessageBox(test.question, "Confirm", DialogButtons::YesNo, DialogIcon::Question,
                                           DialogResult::Yes);
        const std::string archive = (dest_ / (backingUp ? "QL2024FULLSAVE_121326.BCK" : "YEAREND.BCK")).string();
        services_.dialogs.ExpectMessageBox(name == "verify" ? std::string(test.failure)
                                                            : BackupResultText(test.failure, archive),
                                           "Error", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
        Click(backingUp ? "bBackup" : (name == "verify" ? "bVerify" : "bRestore"));
        EXPECT_TRUE(pressed);
        // By the time Click returns, the operation has unwound and the window has closed itself,
        // with the result of a dialog that was cancelled.
        EXPECT_FALSE(window_->isVisible());
        EXPECT_EQ(window_->result(), QDialog::Rejected);
        if (backingUp) {
            // The part of the archive already written must be gone, so that nobody takes it for a
            // usable one.
            EXPECT_TRUE(fs::is_empty(dest_));
        }
        EXPECT_NO_THROW(services_.dialogs.Verify());
        window_.reset();
    }
}

TEST_F(BackupWindowTest, NoOnCancelKeepsTheOperationRunning) {
    Open();
    TBackupFile& component = window_->Component();
    auto original = component.OnProgress;
    bool pressed = false;
    // The same wrapping as in the test before, but the question is answered with No. The flag
    // matters more here, because the run goes on and sends more events after the click.
    component.OnProgress = [&](TBackupFile& sender, const std::string& file, TPercentage percent, bool& go) {
        original(sender, file, percent, go);
        if (pressed || file.empty()) return;
        pressed = true;
        QTest::mouseClick(&Child<QPushButton>("bCloseBackup"), Qt::LeftButton);
    };
    ExpectBackupPrompts("QL2024FULLSAVE_121326", "QL2024FULLSAVE_121326.BCK");
    services_.dialogs.ExpectMessageBox("Cancel this backup and exit?", "Confirm", DialogButtons::YesNo,
                                       DialogIcon::Question, DialogResult::No);
    // After No the ordinary success message has to come, the same as in a run where nothing was
    // pressed.
    services_.dialogs.ExpectMessageBox(BackupResultText(TqlBackup::kBackupSuccess,
                                                        (dest_ / "QL2024FULLSAVE_121326.BCK").string()),
                                       "Information", DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
    Click("bBackup");
    EXPECT_TRUE(window_->isVisible());
    EXPECT_TRUE(fs::exists(dest_ / "QL2024FULLSAVE_121326.BCK"));
}

// Cancel pressed while an operation runs asks with No as the default: Enter
// in the real message box keeps the run going, and it ends as it would
// have without the question.
TEST_F(BackupWindowTest, EnterAtTheCancelQuestionLetsTheRunGoOn) {
    struct Case {
        const char* name;
        const char* question;
    };
    const Case cases[] = {{"backup", "Cancel this backup and exit?"},
                          {"restore", "Cancel this restore and exit?"},
                          {"verify", "Cancel this verification and exit?"}};
    // Real message boxes worked by keys, laid over the fixture's script, which goes on giving the
    // expected prompts and recording them. The object is local to the test, so each pass resets
    // the window before it goes out of scope.
    testing::KeyedMessageBoxes keyed(services_.dialogs);
    windowDialogs_ = &keyed;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const std::string name = test.name;
        const bool backingUp = name == "backup";
        const std::string archive = (dest_ / (backingUp ? "QL2024FULLSAVE_121326.BCK" : "YEAREND.BCK")).string();
        // Emptied for each pass, so an archive found at the end was made in this pass and the list
        // on the Restore page has a single entry.
        fs::remove_all(dest_);
        fs::create_directories(dest_);
        if (backingUp) {
            Open();
            ExpectBackupPrompts("QL2024FULLSAVE_121326", "QL2024FULLSAVE_121326.BCK");
        } else {
            MakeArchive("YEAREND.BCK");
            OpenOnArchive("YEAREND.BCK");
            const bool verifying = name == "verify";
            services_.dialogs.ExpectMessageBox(
                verifying ? "Click OK to verify the selected archive." : "Click OK to restore the selected archive.",
                verifying ? "Verify" : "Restore", DialogButtons::OkCancel, DialogIcon::Question, DialogResult::Ok);
        }
        TBackupFile& component = window_->Component();
        auto original = component.OnProgress;
        bool pressed = false;
        component.OnProgress = [&](TBackupFile& sender, const std::string& file, TPercentage percent, bool& go) {
            original(sender, file, percent, go);
            if (pressed || file.empty()) return;
            pressed = true;
            QTest::mouseClick(&Child<QPushButton>(backingUp ? "bCloseBackup" : "bCloseRestore"), Qt::LeftButton);
        };
        services_.dialogs.ExpectMessageBox(test.question, "Confirm", DialogButtons::YesNo, DialogIcon::Question,
                                           DialogResult::No);
        // Backup and Restore name the archive in their result and Verify gives just its count. The
        // 3 files are those packed by MakeArchive, which leaves out the sub-folder.
        const std::string result =
            backingUp ? "Backup successful.\r\n\r\nArchive:\r\n" + archive
            : name == "restore"
                ? "Restore complete!\r\n\r\n3 files restored to folder\r\n" + Data().string() +
                      "\r\n\r\nArchive:\r\n" + archive
                : std::string("Verification complete. 3 files verified.");
        services_.dialogs.ExpectMessageBox(result, "Information", DialogButtons::Ok, DialogIcon::Information,
                                           DialogResult::Ok);
        Click(backingUp ? "bBackup" : (name == "verify" ? "bVerify" : "bRestore"));
        EXPECT_TRUE(pressed);
        EXPECT_TRUE(window_->isVisible());
        const auto& prompts = services_.dialogs.Prompts();
        // The prompts are looked through by their text, which differs from case to case, so a
        // question recorded in an earlier pass is not taken for this one.
        const auto question = std::find_if(prompts.begin(), prompts.end(), [&](const platform::ui::RecordedPrompt& p) {
            return p.Text == test.question;
        });
        ASSERT_NE(question, prompts.end());
        // The buttons are counted from one, so 2 is the second of Yes and No. Checking the
        // recorded default as well as the outcome shows that Enter met the right button.
        EXPECT_EQ(question->DefaultButton, 2) << "No is the default";
        if (backingUp) {
            EXPECT_TRUE(fs::exists(archive));
            EXPECT_TRUE(program_.SkipBackupReminder);
        }
        EXPECT_NO_THROW(services_.dialogs.Verify());
        window_.reset();
    }
}

// Only the user cancels a run: a close the program sends to the window
// while it works (as Qt does when it ends the program) is refused without
// a question, and the backup ends as it would have.
TEST_F(BackupWindowTest, ACloseNotTheUsersLetsTheRunGoOn) {
    Open();
    TBackupFile& component = window_->Component();
    auto original = component.OnProgress;
    // The two flags start with the values that would fail the checks at the end, so a progress
    // handler that never ran cannot pass for a refused close.
    bool closed = true;
    bool sent = false;
    component.OnProgress = [&](TBackupFile& sender, const std::string& file, TPercentage percent, bool& go) {
        original(sender, file, percent, go);
        if (sent || file.empty()) return;
        sent = true;
        // close() gives false when the window ignores the close event. The script has no question
        // about cancelling, so the refusal must come without one, unlike a press of the Cancel
        // button.
        closed = window_->close();
    };
    ExpectBackupPrompts("QL2024FULLSAVE_121326", "QL2024FULLSAVE_121326.BCK");
    services_.dialogs.ExpectMessageBox(
        "Backup successful.\r\n\r\nArchive:\r\n" + (dest_ / "QL2024FULLSAVE_121326.BCK").string(), "Information",
        DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
    Click("bBackup");
    EXPECT_TRUE(sent);
    EXPECT_FALSE(closed);
    EXPECT_TRUE(window_->isVisible());
    EXPECT_TRUE(fs::exists(dest_ / "QL2024FULLSAVE_121326.BCK"));
    // Idle, the same close closes the window.
    EXPECT_TRUE(window_->close());
}

// When a backup or a restore ends, its progress bar is gone and Close reads
// "Close" before the result message shows, and the message names the
// archive. Pictures of the window while it runs and under the result.
TEST_F(BackupWindowTest, TheRunEndsOnScreenBeforeTheResultNamesTheArchive) {
    struct Case {
        const char* name;
        const char* bar;
        const char* close;
    };
    const Case cases[] = {{"backup", "BackupProgressBar", "bCloseBackup"},
                          {"restore", "RestoreProgressBar", "bCloseRestore"}};
    testing::KeyedMessageBoxes keyed(services_.dialogs);
    windowDialogs_ = &keyed;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const std::string name = test.name;
        const bool backingUp = name == "backup";
        const std::string archive = (dest_ / (backingUp ? "QL2024FULLSAVE_121326.BCK" : "YEAREND.BCK")).string();
        fs::remove_all(dest_);
        fs::create_directories(dest_);
        std::string result;
        if (backingUp) {
            Open();
            ExpectBackupPrompts("QL2024FULLSAVE_121326", "QL2024FULLSAVE_121326.BCK");
            result = "Backup successful.\r\n\r\nArchive:\r\n" + archive;
        } else {
            MakeArchive("YEAREND.BCK");
            OpenOnArchive("YEAREND.BCK");
            services_.dialogs.ExpectMessageBox("Click OK to restore the selected archive.", "Restore",
                                               DialogButtons::OkCancel, DialogIcon::Question, DialogResult::Ok);
            result = "Restore complete!\r\n\r\n3 files restored to folder\r\n" + Data().string() +
                     "\r\n\r\nArchive:\r\n" + archive;
        }
        services_.dialogs.ExpectMessageBox(result, "Information", DialogButtons::Ok, DialogIcon::Information,
                                           DialogResult::Ok);
        // Both references point into the window opened just above. They are taken before the run,
        // because the two handlers below need them while the window is busy.
        auto& bar = Child<QProgressBar>(test.bar);
        auto& close = Child<QPushButton>(test.close);
        EXPECT_FALSE(bar.isVisible()) << "no bar while nothing runs";

        TBackupFile& component = window_->Component();
        auto original = component.OnProgress;
        bool seenRunning = false;
        component.OnProgress = [&](TBackupFile& sender, const std::string& file, TPercentage percent, bool& go) {
            original(sender, file, percent, go);
            // The picture is taken at the first event that names a file, when the bar shows and
            // Close reads "Cancel". Later events would only save the same picture again.
            if (seenRunning || file.empty()) return;
            seenRunning = true;
            EXPECT_TRUE(bar.isVisible());
            EXPECT_EQ(BackupTestText(close.text()), "Cancel");
            testing::ExpectWindowLooksRight(*window_, "backup_window_" + name + "_running");
        };
        bool seenResult = false;
        // Called while a message box is open, which is the one moment to see what stands behind
        // the result. Checking after the click would be too late: by then the window is idle in
        // any case, even if it was tidied up only after the box.
        keyed.whileShown = [&](const platform::ui::MessageBoxRequest& request) {
            // The confirmations pass through here too, and at that time the run has not begun, so
            // all boxes but the result are left alone.
            if (request.Text != result) return;
            seenResult = true;
            EXPECT_FALSE(bar.isVisible()) << "the bar still shows under the result";
            EXPECT_EQ(BackupTestText(close.text()), "Close");
            EXPECT_TRUE(Child<QPushButton>(backingUp ? "bBackup" : "bRestore").isEnabled());
            testing::ExpectWindowLooksRight(*window_, "backup_window_" + name + "_ended");
        };
        Click(backingUp ? "bBackup" : "bRestore");
        // The handler refers to locals of this pass, while `keyed` lives on into the next, so it
        // is taken off before they go.
        keyed.whileShown = nullptr;
        EXPECT_TRUE(seenRunning);
        EXPECT_TRUE(seenResult);
        EXPECT_FALSE(bar.isVisible());
        EXPECT_NO_THROW(services_.dialogs.Verify());
        window_.reset();
    }
}

// "Delete..." from the archive list's pop-up menu and the Delete key.
TEST_F(BackupWindowTest, DeletesTheSelectedArchiveAfterConfirmation) {
    struct Case {
        bool byKey;
        DialogResult answer;
        bool deleted;
    };
    // The key is tried with Yes alone; the two menu cases cover both answers to the same question.
    const Case cases[] = {{false, DialogResult::Yes, true}, {false, DialogResult::No, false},
                          {true, DialogResult::Yes, true}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.byKey ? "key" : "menu");
        const std::string archive = MakeArchive("OLD.BCK");
        OpenOnArchive("OLD.BCK");
        services_.dialogs.ExpectMessageBox("Okay to delete\r\n" + archive + "?", "Confirm", DialogButtons::YesNo,
                                           DialogIcon::Question, test.answer);
        QListWidget& list = window_->ArchiveListBox();
        if (test.byKey) {
            list.setFocus();
            QTest::keyClick(&list, Qt::Key_Delete);
        } else {
            const QPoint at = list.visualItemRect(list.item(0)).center();
            // The event is sent to the viewport with both a local and a global position: the first
            // picks the item under the mouse, the second is where the menu goes. sendEvent
            // delivers it at once, so the menu can be examined on the next line.
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, list.viewport()->mapToGlobal(at));
            QApplication::sendEvent(list.viewport(), &event);
            QMenu& menu = window_->FolderMenu();
            ASSERT_TRUE(menu.isVisible());
            QAction* remove = menu.actions().at(0);
            EXPECT_EQ(BackupTestText(remove->text()), "Delete...");
            EXPECT_TRUE(remove->isEnabled());
            EXPECT_FALSE(menu.actions().at(1)->isEnabled());
            // The menu is hidden and its action triggered directly, so the question about deleting
            // comes up with no pop-up open over the window.
            menu.hide();
            remove->trigger();
        }
        EXPECT_EQ(fs::exists(archive), !test.deleted);
        EXPECT_EQ(list.count(), test.deleted ? 0 : 1);
        EXPECT_NO_THROW(services_.dialogs.Verify());
        window_.reset();
        // After the answer No the archive is still there and would be in the list of the next
        // pass. Where it was deleted already, remove finds nothing and does no harm.
        fs::remove(archive);
    }
}

TEST_F(BackupWindowTest, SelectAllLeavesLockAndNetFilesOutAndResetAllClearsEverything) {
    BackupTestWrite(Data() / "session.lck", "lock");
    BackupTestWrite(Data() / "pdoxusrs.net", "net");
    BackupTestWrite(Data() / "UPPER.LCK", "upper");
    Open();
    QMenu& menu = window_->FileListMenu();
    // Opens the menu as a right click does and puts it away again. It is called before each look
    // at the actions, so that their state is the one the menu shows for the present selection.
    auto popUp = [&] {
        QListWidget& list = window_->FileListBox();
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), list.viewport()->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(list.viewport(), &event);
        EXPECT_TRUE(menu.isVisible());
        menu.hide();
    };
    QAction* selectAll = menu.actions().at(0);
    QAction* resetAll = menu.actions().at(1);

    popUp();
    // All seven files, the four of the fixture and the three added here, are checked when the
    // window opens, the lock files too. There is nothing left to select, so only Reset All can be
    // used.
    EXPECT_FALSE(selectAll->isEnabled());
    EXPECT_TRUE(resetAll->isEnabled());
    resetAll->trigger();
    EXPECT_EQ(BackupTestText(Child<QLabel>("gsSelected").text()), "0");
    EXPECT_EQ(BackupTestText(Child<QLabel>("gsUnselected").text()), "7");
    EXPECT_EQ(BackupTestText(Child<QLabel>("tsBytesSelected").text()), "0 kb");
    EXPECT_FALSE(Child<QPushButton>("bBackup").isEnabled());

    popUp();
    EXPECT_TRUE(selectAll->isEnabled());
    EXPECT_FALSE(resetAll->isEnabled());
    // Select All is not the way back to the state at opening: it takes five of the seven files and
    // disables session.lck and pdoxusrs.net, so the user cannot check them either.
    selectAll->trigger();
    for (const char* name : {"session.lck", "pdoxusrs.net"}) {
        EXPECT_EQ(FileItem(name)->checkState(), Qt::Unchecked) << name;
        EXPECT_FALSE(FileItem(name)->flags() & Qt::ItemIsEnabled) << name;
    }
    // Case counts: ".LCK" is no ".lck".
    for (const char* name : {"UPPER.LCK", "notes.txt", "quillory.qdb", "sub/inner.txt", "vov.ini"})
        EXPECT_EQ(FileItem(name)->checkState(), Qt::Checked) << name;
    EXPECT_EQ(BackupTestText(Child<QLabel>("gsSelected").text()), "5");
    EXPECT_EQ(BackupTestText(Child<QLabel>("gsUnselected").text()), "2");
    EXPECT_TRUE(Child<QPushButton>("bBackup").isEnabled());
    // Two listed files are left unchecked, so the name counts as a partial save although Select
    // All was used.
    EXPECT_EQ(window_->DefaultArchiveName(), "QL2024PARTIALSAVE");

    // Showing again drops what is disabled or unchecked.
    window_->hide();
    window_->show();
    EXPECT_EQ(window_->FileListBox().count(), 5);
    EXPECT_EQ(BackupTestText(Child<QLabel>("gsUnselected").text()), "0");
}

TEST_F(BackupWindowTest, DefaultFoldersComeFromThePreferenceThenTheBackupFolder) {
    const fs::path preferred = temp_.Path() / "Preferred";
    fs::create_directories(preferred);
    struct Case {
        std::string pref;
        std::string backup;
        std::string expected;
    };
    // The first case has both folders and takes the preferred one. In the second the preferred
    // folder does not exist, so the backup folder steps in. In the third neither is usable: the
    // path stays empty and Backup is disabled, as there is nowhere to write.
    const Case cases[] = {{preferred.string(), dest_.string(), preferred.string()},
                          {(temp_.Path() / "gone").string(), dest_.string(), dest_.string()},
                          {"", (temp_.Path() / "gone").string(), ""}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.expected);
        program_.PrefBackupFolder = test.pref;
        program_.BackupFolder = test.backup;
        Open();
        EXPECT_EQ(window_->DestinationPath(), test.expected);
        // The two pages start from the same folder, so a fresh backup is found on the Restore page
        // without browsing.
        EXPECT_EQ(window_->ArchiveSourcePath(), test.expected);
        EXPECT_EQ(Child<QPushButton>("bBackup").isEnabled(), !test.expected.empty());
        window_.reset();
    }
}

TEST_F(BackupWindowTest, FolderButtonsAskForAFolder) {
    const fs::path other = temp_.Path() / "Other";
    fs::create_directories(other);
    const std::string archive = MakeArchive("YEAREND.BCK");
    // The archive is moved out of the default folder, so it can be listed only after the source
    // has been changed to the other one.
    fs::rename(archive, other / "MOVED.BCK");
    Open();
    services_.dialogs.ExpectFolder("Destination", dest_.string(), other.string());
    Click("bDestinationBrowse");
    EXPECT_EQ(BackupTestText(Child<QLineEdit>("DestinationFolder").text()), other.string());
    SelectPage(BackupPage::Restore);
    // Choosing a new destination on the Backup page leaves the source of the Restore page alone:
    // it still looks into the old folder, which is empty now. The next dialog therefore opens at
    // dest_ as well.
    EXPECT_EQ(window_->ArchiveListBox().count(), 0);
    services_.dialogs.ExpectFolder("Source", dest_.string(), other.string());
    Click("bSourceBrowse");
    ASSERT_EQ(window_->ArchiveListBox().count(), 1);
    EXPECT_EQ(BackupTestText(window_->ArchiveListBox().item(0)->text()), "MOVED.BCK");
    // The dialog now starts from the folder chosen last, and cancelling it keeps that folder.
    services_.dialogs.ExpectFolder("Source", other.string(), std::nullopt);
    Click("bSourceBrowse");
    EXPECT_EQ(window_->ArchiveSourcePath(), other.string());
}

TEST_F(BackupWindowTest, HelpButtonsShowTheirPagesTopics) {
    Open();
    Click("bHelpBackup");
    SelectPage(BackupPage::Restore);
    Click("bHelpRestore");
    EXPECT_EQ(helpTopics_, (std::vector<int32_t>{kBackupHelpTopic, kRestoreHelpTopic}));
}

// F1 shows the topic of the control with the focus.
TEST_F(BackupWindowTest, F1ShowsTheTopicOfTheFocusedControl) {
    Open();
    auto& title = Child<QLineEdit>("edBackupTitle");
    title.setFocus();
    QTest::keyClick(&title, Qt::Key_F1);
    SelectPage(BackupPage::Restore);
    QListWidget& archives = window_->ArchiveListBox();
    archives.setFocus();
    QTest::keyClick(&archives, Qt::Key_F1);
    EXPECT_EQ(helpTopics_, (std::vector<int32_t>{514, 520}));
}

// As the exit reminder opens it: modal, the owner hidden, only the Backup
// page; Close ends it.
TEST_F(BackupWindowTest, ExitReminderShowsOnlyTheBackupPageAndHidesItsOwner) {
    QWidget owner;
    owner.show();
    // Built here and not through Open, because this window needs an owner and must not be shown
    // before exec, which shows it modally itself.
    window_ = std::make_unique<TqlBackup>(
        BackupWindowContext{services_.dialogs, services_.clock, program_, {}, {}, {}}, &owner);
    window_->SetDescription("2024");
    window_->SetSourceFile(DataFile("quillory.qdb"));
    window_->ShowBackupOnly();
    bool answered = false;
    // Has to be set up before exec, which does not return until the dialog is closed. The callback
    // runs while the dialog is open and ends it with its last click.
    qytest::AnswerNextModal([&](QWidget* modal) {
        answered = true;
        EXPECT_EQ(modal, window_.get());
        EXPECT_FALSE(owner.isVisible());
        EXPECT_FALSE(window_->Pages().isTabVisible(static_cast<int>(BackupPage::Restore)));
        EXPECT_EQ(window_->Pages().currentIndex(), static_cast<int>(BackupPage::Backup));
        QTest::mouseClick(&Child<QPushButton>("bCloseBackup"), Qt::LeftButton);
    });
    EXPECT_EQ(window_->exec(), QDialog::Rejected);
    // If the callback had not run, none of the checks inside it would have been made, and the test
    // must not pass on that.
    EXPECT_TRUE(answered);
    // The owner would free the window with itself.
    window_.reset();
}

} // namespace
} // namespace shell
