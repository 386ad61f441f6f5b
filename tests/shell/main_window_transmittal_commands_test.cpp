// Tests of the transmittal file commands of the real main window, driven
// as a person drives them: the Module menu's items triggered, every prompt
// scripted. The rename commands over real files (answers and outcomes in
// one table), a rename the file system refuses, the "Path to" items'
// refresh and copy, the FIRE and Business Services Online commands'
// clipboard texts and pages, and the e-file drop-down of each e-file kind
// over a stand-in form window.
#include "platform/files/fault_injecting_file_system.h"
#include "platform/files/os_file_system.h"
#include "platform/settings/reg_ini_file.h"
#include "platform/widgets/qt_text.h"
#include "shell/hint_text.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/shell/main_window_fixture.h"
#include "tests/shell/window_screenshot.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPoint>
#include <QToolButton>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace shell::testing::transmittal_commands {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;
using platform::ui::DialogType;

namespace fs = std::filesystem;

class TransmittalCommandsTest : public MainWindowTest {
protected:
    // Starts no window: some tests pass their own environment, so each calls Start itself.
    TransmittalCommandsTest() { WriteIniForDefaultDatabase(); }
    // The window can be missing if a test ended before Start. The form windows are closed and
    // their deferred deletes carried out here, while the fixture's members, among them the
    // temporary folder, still exist.
    ~TransmittalCommandsTest() override {
        if (window_ != nullptr) window_->MdiArea().closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The message timer is off in a new window. It is started here so that the tests can see that
    // a command leaves it running when it ends.
    TqlMain& Start(ShellEnvironment environment = {}) {
        TqlMain& main = StartMainWindow(std::move(environment));
        main.StartMessageTimer();
        return main;
    }

    // Keeps `folder` as the transmittal folder `value` ("RIRIDEDIR", ...),
    // as the e-file options do.
    void StoreFolder(const char* value, const std::string& folder) {
        // The tests call this with the window already running, and change the folder between
        // commands, so a command has to read the setting each time it is used.
        platform::settings::RegIniFile(*store_, "QUILLORY").WriteString("Efile\\RA2024", value, folder);
    }

    // The Module menu's item `name` (in the menu or one of its submenus).
    QAction& Item(const char* name) {
        // findChild also searches the submenus. A missing name throws, because a reference cannot
        // be null and the message then names the item.
        auto* item = window_->ModuleMenu().findChild<QAction*>(QLatin1String(name));
        if (item == nullptr) throw std::logic_error(std::string("no item ") + name);
        return *item;
    }
    QMenu& Submenu(const char* name) {
        auto* menu = window_->ModuleMenu().findChild<QMenu*>(QLatin1String(name));
        if (menu == nullptr) throw std::logic_error(std::string("no submenu ") + name);
        return *menu;
    }
    // Opens the Module menu and its submenu `name` as a person does, then
    // closes them again.
    void OpenSubmenu(const char* name) {
        // popup returns at once, unlike exec, so the test keeps control. Opening is what makes the
        // window refresh the items, and that state stays after both menus are hidden again.
        QMenu& submenu = Submenu(name);
        window_->ModuleMenu().popup(QPoint(0, 0));
        submenu.popup(QPoint(0, 0));
        QCoreApplication::processEvents();
        submenu.hide();
        window_->ModuleMenu().hide();
    }
    void Choose(const char* name) {
        QAction& item = Item(name);
        // Triggering a disabled action does nothing in Qt, so without this check a disabled item
        // would look like a command that had no effect. The assertion leaves only this helper, not
        // the calling test.
        ASSERT_TRUE(item.isEnabled()) << name;
        item.trigger();
        QCoreApplication::processEvents();
    }

    static std::string Clipboard() { return platform::ui::FromQString(QGuiApplication::clipboard()->text()); }
    // Creates the file or empties an existing one. The temporary stream closes at the end of the
    // statement, so the text is on disk before the next line runs.
    static void Touch(const fs::path& path, const std::string& text = "T") { std::ofstream(path) << text; }
    // A file that cannot be opened reads as an empty string, so comparing with the expected text
    // also covers that the file is there.
    static std::string Read(const fs::path& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The names of the files in `folder`.
    static std::set<std::string> Names(const fs::path& folder) {
        // A set, because the order in which a directory is listed is not fixed. Subfolders are
        // listed as well, which the rename test uses to count its own folders.
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
        return names;
    }

    platform::testing::TempDir transmittals_;
};

// ---- Renaming

// The dialogs of each rename command.
struct RenameKind {
    // The first two members steer the test: the menu item's object name and the setting that holds
    // its folder. The other three are texts that the dialogs must show exactly.
    const char* item;
    const char* folderValue;
    const char* title;
    // Descriptions and patterns alternate between the bars, and a semicolon separates several
    // patterns for one description.
    const char* filter;
    const char* prompt;
};

constexpr RenameKind kRenameRiride{"muMainModuleRenameRIRIDE", "RIRIDEDIR",
                                   "Locate the RIRIDE or IRS8809 transmittal to be renamed...",
                                   "RIRIDE or IRS8809|RIRIDE; IRS8809|All files (*.*)|*.*",
                                   "Enter the FILE NAME assigned by IRS:"};
constexpr RenameKind kRenameW2{"muMainModuleRenameW2REPORT", "W2REPORTDIR",
                               "Locate the W2REPORT.TXT transmittal to be renamed...",
                               "W2REPORT (EFW2 compliant)|W2REPORT.TXT|All files (*.*)|*.*",
                               "Enter the WAGE FILE IDENTIFIER (WFID):"};
// The W-2 and W-2C commands look for the same file name and ask the same question. They differ in
// the folder setting and in the filter's description.
constexpr RenameKind kRenameW2c{"muMainModuleRenameW2CREPORT", "W2CREPORTDIR",
                                "Locate the W2REPORT.TXT transmittal to be renamed...",
                                "W2REPORT (EFW2C compliant)|W2REPORT.TXT|All files (*.*)|*.*",
                                "Enter the WAGE FILE IDENTIFIER (WFID):"};
constexpr RenameKind kRenameBulkTin{
    "muMainModuleRenameBULKTIN", "BULKTINDIR", "Locate the BULKTIN transmittal to be renamed...",
    "BULKTIN (Pub. 2108A compliant)|BULKTIN*.TXT|Text files (*.txt)|*.txt|All files (*.*)|*.*",
    "Enter the TRACKING number:"};

// One answer to the rename prompt and what it leads to: the files the
// folder then holds, and the error ("" none; "<folder>" stands for the
// folder) or the success message.
struct RenameCase {
    // A reference is enough, as the kinds are constants at namespace level and outlive the table.
    const RenameKind& kind;
    const char* file;
    // No value means that the prompt was cancelled, which is different from an answer of blanks;
    // both must leave the file alone.
    std::optional<std::string> answer;
    // Compared with everything in the folder afterwards, so a leftover or additional file fails
    // the case as well.
    std::set<std::string> after;
    std::string error;
    bool success;
};

// Each answer is trimmed. The first three commands also turn it into capitals, so " riride_2024 "
// becomes RIRIDE_2024, while a tracking number keeps its case, as in Ab12cD.txt.
TEST_F(TransmittalCommandsTest, RenameAnswersAndTheirOutcome) {
    // "riride" becomes the name the file already has, so nothing happens and nothing is said.
    // Names with a slash, a backslash or ".." are refused before any rename. In the last row
    // "taken" keeps its small letters and is a different file from TAKEN, which needs a file
    // system that tells case apart.
    const RenameCase cases[] = {
        {kRenameRiride, "RIRIDE", " riride_2024 ", {"RIRIDE_2024", "TAKEN"}, "", true},
        {kRenameRiride, "IRS8809", "ext8809", {"EXT8809", "TAKEN"}, "", true},
        {kRenameRiride, "RIRIDE", "riride", {"RIRIDE", "TAKEN"}, "", false},
        {kRenameRiride, "RIRIDE", "taken", {"RIRIDE", "TAKEN"}, "<folder>/TAKEN already exists.", false},
        {kRenameRiride, "RIRIDE", "   ", {"RIRIDE", "TAKEN"}, "", false},
        {kRenameRiride, "RIRIDE", std::nullopt, {"RIRIDE", "TAKEN"}, "", false},
        {kRenameRiride, "RIRIDE", "../RIRIDE_2024", {"RIRIDE", "TAKEN"},
         "../RIRIDE_2024 is not a valid file name (\"/\", \"\\\" and \"..\" are not allowed).", false},
        {kRenameRiride, "RIRIDE", "SUB/RIRIDE_2024", {"RIRIDE", "TAKEN"},
         "SUB/RIRIDE_2024 is not a valid file name (\"/\", \"\\\" and \"..\" are not allowed).", false},
        {kRenameRiride, "RIRIDE", "..\\RIRIDE", {"RIRIDE", "TAKEN"},
         "..\\RIRIDE is not a valid file name (\"/\", \"\\\" and \"..\" are not allowed).", false},
        {kRenameRiride, "RIRIDE", "..", {"RIRIDE", "TAKEN"},
         ".. is not a valid file name (\"/\", \"\\\" and \"..\" are not allowed).", false},
        {kRenameW2, "W2REPORT.TXT", "wfid0001", {"WFID0001", "TAKEN"}, "", true},
        {kRenameW2c, "W2REPORT.TXT", "wfidc001", {"WFIDC001", "TAKEN"}, "", true},
        {kRenameBulkTin, "BULKTIN.TXT", " Ab12cD.txt ", {"Ab12cD.txt", "TAKEN"}, "", true},
        {kRenameBulkTin, "BULKTIN.TXT", "taken", {"TAKEN", "taken"}, "", true},
    };
    Start();
    int number = 0;
    for (const RenameCase& test : cases) {
        SCOPED_TRACE(std::string(test.kind.item) + " " + test.answer.value_or("(cancel)"));
        // A new folder for each row, numbered from 1, so the files of one case cannot influence
        // the next.
        const fs::path folder = transmittals_.Path() / std::to_string(++number);
        fs::create_directories(folder);
        Touch(folder / test.file, "the transmittal");
        // Serves two purposes: it is the name that the "taken" answers meet, and its contents show
        // that no rename overwrites a neighbour.
        Touch(folder / "TAKEN", "another file");
        StoreFolder(test.kind.folderValue, folder.string());

        const std::string path = (folder / test.file).string();
        // The dialogs are scripted before the item is triggered, because the command opens them
        // while it runs. This one must start in the stored folder and returns the full path of the
        // file.
        dialogs_.ExpectOpenFile(test.kind.title, folder.string(), "", test.kind.filter, path);
        // The prompt has the file's name in its title and offers that same name as the text to
        // edit.
        dialogs_.ExpectText(std::string("Rename ") + test.file, test.kind.prompt, test.file, test.answer);
        std::string error = test.error;
        // The folder's path is known only at run time, so the table holds a placeholder of eight
        // characters. "<folder>/TAKEN already exists." gets the real path in front of /TAKEN.
        if (const std::size_t at = error.find("<folder>"); at != std::string::npos)
            error.replace(at, 8, folder.string());
        if (!error.empty())
            dialogs_.ExpectExactMessageBox(platform::ui::MessageDialog(DialogType::Error, error, DialogButtons::Ok),
                                           DialogResult::Ok);
        if (test.success) {
            // The new name is the one name the folder did not hold before.
            std::string renamed;
            // For the first row the folder ends up with RIRIDE_2024 and TAKEN. TAKEN is skipped,
            // which leaves RIRIDE_2024 for the success message.
            for (const std::string& name : test.after)
                if (name != "TAKEN" && name != test.file) renamed = name;
            dialogs_.ExpectMessageBox(std::string(test.file) + " renamed to " + renamed, "Success", DialogButtons::Ok,
                                      DialogIcon::Information, DialogResult::Ok);
        }
        Choose(test.kind.item);
        // A dialog that never came up would remain in the script, so this catches a message that
        // was left out.
        EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
        EXPECT_EQ(Names(folder), test.after);
        EXPECT_EQ(Read(folder / "TAKEN"), "another file") << "the other file is left alone";
        // Holds for success, refusal and cancelling alike, so no way out of the command may leave
        // the timer stopped.
        EXPECT_TRUE(window_->TimerRunning()) << "the message timer runs again";
        // Nothing left the folder.
        EXPECT_EQ(Names(transmittals_.Path()).size(), static_cast<std::size_t>(number));
    }
}

// A stored folder that is gone: the dialog starts in the program's own
// folder. A rename the file system refuses keeps the file and says so.
TEST_F(TransmittalCommandsTest, RenameRefusedByTheFileSystemKeepsTheFile) {
    platform::OsFileSystem system;
    // Passes calls on to the real file system except those told to fail, so the files are real and
    // can be read back afterwards.
    platform::FaultInjectingFileSystem files(system);
    ShellEnvironment environment;
    environment.Files = &files;
    Start(std::move(environment));
    // This folder is never created, so the dialog below is expected to open in the program's
    // folder instead.
    StoreFolder("RIRIDEDIR", (transmittals_.Path() / "gone").string());
    const fs::path folder = transmittals_.Path();
    Touch(folder / "RIRIDE", "the transmittal");
    // The first rename fails with a permission error. The choice of file and name before it is
    // valid, so the refusal comes only at the last step.
    files.FailCall(platform::FileCall::Rename, 1, EACCES);

    dialogs_.ExpectOpenFile(kRenameRiride.title, program_.IrsFolder, "", kRenameRiride.filter,
                            (folder / "RIRIDE").string());
    dialogs_.ExpectText("Rename RIRIDE", kRenameRiride.prompt, "RIRIDE", "riride_2024");
    // The message gives the full path of the old file, and no success message is scripted after
    // it.
    dialogs_.ExpectExactMessageBox(
        platform::ui::MessageDialog(DialogType::Error, "Unable to rename " + (folder / "RIRIDE").string() + ".",
                                    DialogButtons::Ok),
        DialogResult::Ok);
    Choose("muMainModuleRenameRIRIDE");
    EXPECT_EQ(Names(folder), (std::set<std::string>{"RIRIDE"}));
    EXPECT_EQ(Read(folder / "RIRIDE"), "the transmittal");
    EXPECT_TRUE(window_->TimerRunning());
}

// A file given the new name by someone else between the check and the
// rename: the rename refuses it, both files stay as they were.
class NameTakenBeforeRenameFiles final : public platform::OsFileSystem {
public:
    // The name is free when the command checks it and is taken just before the real rename. Only a
    // rename that itself refuses an existing target can protect the other file here; an ordinary
    // one could replace it.
    void RenameNoReplace(const std::string& from, const std::string& to) override {
        std::ofstream(to, std::ios::binary) << "another user's file";
        OsFileSystem::RenameNoReplace(from, to);
    }
};

TEST_F(TransmittalCommandsTest, RenameRefusesANameTakenAfterTheCheck) {
    NameTakenBeforeRenameFiles files;
    ShellEnvironment environment;
    environment.Files = &files;
    Start(std::move(environment));
    const fs::path folder = transmittals_.Path();
    StoreFolder("RIRIDEDIR", folder.string());
    Touch(folder / "RIRIDE", "the transmittal");

    dialogs_.ExpectOpenFile(kRenameRiride.title, folder.string(), "", kRenameRiride.filter,
                            (folder / "RIRIDE").string());
    dialogs_.ExpectText("Rename RIRIDE", kRenameRiride.prompt, "RIRIDE", "riride_2024");
    // The wording is the same as when the earlier check finds the name, so the user sees no
    // difference between the two cases.
    dialogs_.ExpectExactMessageBox(
        platform::ui::MessageDialog(DialogType::Error, (folder / "RIRIDE_2024").string() + " already exists.",
                                    DialogButtons::Ok),
        DialogResult::Ok);
    Choose("muMainModuleRenameRIRIDE");
    // Both names are there, and the contents compared next show that neither file was replaced by
    // the other.
    EXPECT_EQ(Names(folder), (std::set<std::string>{"RIRIDE", "RIRIDE_2024"}));
    EXPECT_EQ(Read(folder / "RIRIDE"), "the transmittal");
    EXPECT_EQ(Read(folder / "RIRIDE_2024"), "another user's file");
    EXPECT_TRUE(window_->TimerRunning());
}

// ---- The "Path to" items

TEST_F(TransmittalCommandsTest, PathItemsAreOfferedOnlyWhileTheirFileIsThere) {
    Start();
    const fs::path irs = transmittals_.Path() / "irs";
    const fs::path w2 = transmittals_.Path() / "w2";
    const fs::path w2c = transmittals_.Path() / "w2c";
    const fs::path bulk = transmittals_.Path() / "bulk";
    for (const fs::path& folder : {irs, w2, w2c, bulk}) fs::create_directories(folder);
    StoreFolder("RIRIDEDIR", irs.string());
    StoreFolder("W2REPORTDIR", w2.string());
    StoreFolder("W2CREPORTDIR", w2c.string());
    StoreFolder("BULKTINDIR", bulk.string());
    // Files of other names do not count.
    Touch(irs / "RIRIDE.TXT");
    Touch(w2c / "W2REPORT.BAK");
    Touch(bulk / "BULKTIN.CSV");

    struct Step {
        const char* write; // a file written into its folder first, or none
        bool irs, w2, w2c, bulk;
    };
    // Files are added and none is removed, so the flags can only go from false to true. The W-2C
    // step uses small letters, so case does not matter, and the last one has digits after BULKTIN,
    // so that name is matched by its beginning.
    const Step steps[] = {
        {nullptr, false, false, false, false},
        {"irs/RIRIDE", true, false, false, false},
        {"w2/W2REPORT.TXT", true, true, false, false},
        {"w2c/w2report.txt", true, true, true, false},
        {"bulk/BULKTIN20240101.TXT", true, true, true, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.write == nullptr ? "none" : step.write);
        if (step.write != nullptr) Touch(transmittals_.Path() / step.write);
        // The path items are expected to be right after either submenu was opened, so both are
        // tried at each step.
        for (const char* submenu : {"muMainModuleCopyPath", "muMainModuleViewFilers"}) {
            SCOPED_TRACE(submenu);
            // The file was written while the window was running, so the items can only be right if
            // opening the menu looks at the disk again.
            OpenSubmenu(submenu);
            EXPECT_EQ(Item("muMainModuleCopyPathIRS").isEnabled(), step.irs);
            EXPECT_EQ(Item("muMainModuleCopyPathW2").isEnabled(), step.w2);
            EXPECT_EQ(Item("muMainModuleCopyPathW2C").isEnabled(), step.w2c);
            EXPECT_EQ(Item("muMainModuleCopyPathBulkTin").isEnabled(), step.bulk);
            // The hint shows the folder at every step, also while the item is disabled.
            EXPECT_EQ(Hint(Item("muMainModuleCopyPathIRS")), irs.string());
            EXPECT_EQ(Hint(Item("muMainModuleCopyPathW2")), w2.string());
            EXPECT_EQ(Hint(Item("muMainModuleCopyPathW2C")), w2c.string());
            EXPECT_EQ(Hint(Item("muMainModuleCopyPathBulkTin")), bulk.string());
        }
    }

    // Each item copies its folder and says so in the tray.
    const std::pair<const char*, fs::path> copies[] = {{"muMainModuleCopyPathIRS", irs},
                                                       {"muMainModuleCopyPathW2", w2},
                                                       {"muMainModuleCopyPathW2C", w2c},
                                                       {"muMainModuleCopyPathBulkTin", bulk}};
    // By now all four files exist, so Choose finds each item enabled.
    for (const auto& [item, folder] : copies) {
        SCOPED_TRACE(item);
        // Without this, a command that copied nothing could pass on a text left from the one
        // before.
        QGuiApplication::clipboard()->clear();
        Choose(item);
        EXPECT_EQ(Clipboard(), folder.string());
        EXPECT_EQ(window_->LastBalloon().Title, "Copied to Clipboard");
        EXPECT_EQ(window_->LastBalloon().Text, folder.string());
    }
    EXPECT_EQ(Hint(Item("muMainModuleCopyPath")), "Copy path to the clipboard");
}

// ---- The upload sites

TEST_F(TransmittalCommandsTest, SitesGetTheTransmittalFolderOnTheClipboard) {
    Start();
    const fs::path irs = transmittals_.Path() / "fire";
    const fs::path ownW2 = transmittals_.Path() / "SSA_W2";
    const fs::path otherW2 = transmittals_.Path() / "W2FILES";
    for (const fs::path& folder : {irs, ownW2, otherW2}) fs::create_directories(folder);
    const std::string root = transmittals_.Path().string();

    // Describes what is stored before the command and what it must leave on the clipboard and send
    // to the launcher.
    struct SiteCase {
        const char* item;
        const char* folderValue;
        std::string folder; // stored; "" none (the program's own folder)
        bool integratedBrowser;
        std::string clipboard;
        std::string page;
    };
    // The clipboard text ends in exactly one slash: a stored folder that already has one does not
    // get a second. The integrated-browser preference changes nothing for these pages. The "Path
    // to" items above, by contrast, copy the folder without a slash.
    const SiteCase cases[] = {
        {"muMainModuleIRSFIRE", "RIRIDEDIR", irs.string(), false, irs.string() + "/", "https://fire.irs.gov/"},
        {"muMainModuleIRSFIRETest", "RIRIDEDIR", irs.string() + "/", false, irs.string() + "/",
         "https://fire.test.irs.gov/"},
        {"muMainModuleIRSFIRE", "RIRIDEDIR", irs.string(), true, irs.string() + "/", "https://fire.irs.gov/"},
        {"muMainModuleIRSFIRE", "RIRIDEDIR", "", false, program_.IrsFolder + "/", "https://fire.irs.gov/"},
        // The program's own W-2 folder gives the folder above it.
        {"muMainModuleSSABSO", "W2REPORTDIR", ownW2.string(), false, root + "/",
         "https://www.ssa.gov/bso/bsowelcome.htm"},
        {"muMainModuleSSABSO", "W2REPORTDIR", otherW2.string(), false, otherW2.string() + "/",
         "https://www.ssa.gov/bso/bsowelcome.htm"},
    };
    for (const SiteCase& test : cases) {
        SCOPED_TRACE(std::string(test.item) + " " + test.folder);
        // The setting is deleted first so that the row with no folder really finds none, instead
        // of the one stored by the row before.
        platform::settings::RegIniFile(*store_, "QUILLORY").DeleteKey("Efile\\RA2024", test.folderValue);
        if (!test.folder.empty()) StoreFolder(test.folderValue, test.folder);
        program_.PrefIntegratedBrowser = test.integratedBrowser;
        // Emptied for each row, so the comparison below also shows that exactly one page was
        // opened.
        launcher_.Clear();
        Choose(test.item);
        EXPECT_EQ(Clipboard(), test.clipboard);
        EXPECT_EQ(launcher_.Requests(), std::vector<std::string>{"OpenUrl(" + test.page + ")"});
    }
    EXPECT_EQ(Hint(Item("muMainModuleIRSFIRETest")), "IRS TEST file submissions only");
}

// ---- The e-file drop-down

// The visible items of `menu`, a separator as "-".
std::vector<std::string> ShownItems(const QMenu& menu) {
    std::vector<std::string> shown;
    // The menu holds the actions of all its kinds and hides some, so hidden ones are skipped here.
    // Visible separators are kept to show where the groups divide.
    for (QAction* action : menu.actions())
        if (action->isVisible()) shown.push_back(action->isSeparator() ? "-" : platform::ui::FromQString(action->text()));
    return shown;
}

TEST_F(TransmittalCommandsTest, EfileDropDownOffersTheItemsOfTheActiveFormWindowsKind) {
    TqlMain& main = Start();
    main.resize(1280, 800);
    main.show();
    // The window has to be really on the screen, since the menu is placed by the button's global
    // position and later saved as a picture.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    QMenu& popup = main.EfilePopup();
    auto* button = main.ToolButton("sbMagMedia");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->menu(), &popup);

    // Without a form window the drop-down does not stay open.
    popup.popup(button->mapToGlobal(QPoint(0, button->height())));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(popup.isVisible());
    // Zero stands for no e-file kind. The items are also disabled, so none can be used through a
    // menu that is just closing.
    EXPECT_EQ(main.ActiveEfileKind(), 0);
    for (QAction* item : popup.actions()) EXPECT_FALSE(item->isEnabled()) << platform::ui::FromQString(item->text());

    struct KindCase {
        // The number set as the window's "Tag" property, from which the main window finds the
        // e-file kind: 32 gives 1, 1 gives 2, 27 gives 3 and 28 gives 4.
        int form;
        const char* picture;
        int kind;
        std::vector<std::string> items;
    };
    // The lists of kinds 3 and 4 differ in one entry only, "Prepare Transmittal W-2" against
    // "W-2C", so a mix-up of the two would show there.
    const KindCase cases[] = {
        {32, "EfileDropDown_1_ACA", 1, {"Create XML Transmittal", "Manifest Management", "-", "Simple EFile Instructions"}},
        {1,
         "EfileDropDown_2_IRS",
         2,
         {"Append RIRIDE", "Prepare 4804", "View/Delete Filers", "IRS FIRE System", "Rename an RIRIDE File", "-",
          "Simple EFile Instructions"}},
        {27,
         "EfileDropDown_3_W2",
         3,
         {"Append W2REPORT", "Prepare Transmittal W-2", "View/Delete Employers", "Business Services Online",
          "Rename a W2REPORT File", "-", "Simple EFile Instructions"}},
        {28,
         "EfileDropDown_4_W2C",
         4,
         {"Append W2REPORT", "Prepare Transmittal W-2C", "View/Delete Employers", "Business Services Online",
          "Rename a W2REPORT File", "-", "Simple EFile Instructions"}},
    };
    for (const KindCase& test : cases) {
        SCOPED_TRACE(test.picture);
        // A stand-in form window of the form, which takes the button's
        // click as a form window does.
        auto form = std::make_unique<QWidget>();
        form->setProperty("Tag", test.form);
        // Taken before the pointer is moved away. It serves as the context of the connection
        // below, which Qt drops if the widget is deleted.
        QWidget* formWindow = form.get();
        QMdiSubWindow* sub = main.ShowTaxChild(std::move(form));
        // The kind follows the active sub-window, so it is set explicitly and not left to the
        // window system.
        main.MdiArea().setActiveSubWindow(sub);
        int clicks = 0;
        const QMetaObject::Connection bound =
            QObject::connect(button, &QToolButton::clicked, formWindow, [&clicks] { ++clicks; });
        // A disabled button would not pass on a click, and no real form window is there to enable
        // it.
        button->setEnabled(true);
        EXPECT_EQ(main.ActiveEfileKind(), test.kind);

        popup.popup(button->mapToGlobal(QPoint(0, button->height())));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
        QCoreApplication::processEvents();
        EXPECT_EQ(ShownItems(popup), test.items);
        const std::string picture = SaveWindowPicture(popup, test.picture);
        ASSERT_FALSE(picture.empty());
        const QImage image(platform::ui::PathToQString(picture));
        EXPECT_FALSE(image.isNull());
        // At least as large, not equal, because on a display with a scale factor the picture has
        // more pixels than the widget's size says.
        EXPECT_GE(image.width(), popup.width());
        EXPECT_GE(image.height(), popup.height());
        EXPECT_GT(fs::file_size(picture), 0U);
        const auto faults = qytest::LayoutFaults(popup);
        EXPECT_TRUE(faults.empty()) << qytest::DescribeFaults(faults);

        // The first item runs the button's own command.
        QAction* first = popup.actions().front();
        popup.hide();
        // The menu's item must go through the button, whose click the form window listens to. One
        // click is expected, so the command may not run twice.
        first->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(clicks, 1);

        QObject::disconnect(bound);
        // The window is closed and deleted before the next kind, so that only one form window
        // exists at a time and the kind cannot come from an older one.
        sub->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// The drop-down's View/Delete Filers refuses a file not named RIRIDE as
// the Module menu's item does.
TEST_F(TransmittalCommandsTest, EfileDropDownViewFilersRefusesAnotherFile) {
    TqlMain& main = Start();
    StoreFolder("RIRIDEDIR", transmittals_.Path().string());
    auto form = std::make_unique<QWidget>();
    // Tag 1 makes this a window of the IRS kind, the one whose drop-down offers the RIRIDE
    // commands.
    form->setProperty("Tag", 1);
    main.MdiArea().setActiveSubWindow(main.ShowTaxChild(std::move(form)));
    // The dialog's filter offers only RIRIDE, but the scripted answer returns this name all the
    // same. The command must therefore check the chosen name itself.
    const std::string path = (transmittals_.Path() / "RIRIDE.TXT").string();
    Touch(path);
    dialogs_.ExpectOpenFile("Locate Transmittal RIRIDE", transmittals_.Path().string(), "",
                            "IRS Transmittal (\"RIRIDE\")|RIRIDE", path);
    dialogs_.ExpectExactMessageBox(
        platform::ui::MessageDialog(DialogType::Error, "RIRIDE.TXT is not an \"RIRIDE\" transmittal.", DialogButtons::Ok),
        DialogResult::Ok);
    QMenu& popup = main.EfilePopup();
    // Which items are visible is decided when the menu opens, so it is shown once before the item
    // is examined.
    popup.popup(QPoint(0, 0));
    QCoreApplication::processEvents();
    QAction* view = popup.findChild<QAction*>(QStringLiteral("popupEFILEViewIRS"));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    popup.hide();
    view->trigger();
    QCoreApplication::processEvents();
    // Both the file dialog and the error must have come up; a file that was accepted in silence
    // would leave the error unused.
    EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
}

} // namespace
} // namespace shell::testing::transmittal_commands
