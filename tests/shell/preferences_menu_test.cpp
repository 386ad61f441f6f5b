// The Preferences menu as a person uses it: the menu is opened (which
// refreshes it), an item chosen, and every prompt answered by the scripted
// dialogs or, for the new-password dialog, typed into the real window. Covers
// the refresh (images, the exit-confirmation item, the overlay captions),
// the update and e-mail switches and what they store, the program shortcuts
// in the three places (the files themselves, the messages, folders that
// cannot take or give up a shortcut), the application password over a year
// database, and a picture of the menu.
#include "datamodel/data_module.h"
#include "datamodel/table_writers.h"
#include "engine/access/database.h"
#include "engine/access/table.h"
#include "platform/base/exception.h"
#include "platform/widgets/qt_text.h"
#include "shell/menu_images.h"
#include "shell/password_dialog.h"
#include "shell/preferences/preferences_dialog.h"
#include "shell/program_shortcuts.h"
#include "tests/shell/main_window_fixture.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace shell::testing {
namespace {

namespace fs = std::filesystem;
using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;
using platform::ui::DialogType;
using platform::ui::RecordedPrompt;

// QIcon has no equality operator, so icons are compared as rendered images. The fixed size and the
// pixel ratio of 1.0 keep the result independent of the screen's scale.
QImage PreferencesIconPicture(const QIcon& icon) { return icon.pixmap(QSize(16, 16), 1.0).toImage(); }

// Binary mode leaves line ends as they are in the file. A file that cannot be opened yields an
// empty string and no error, so the caller checks first that the file exists.
std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A test calls Start(), then ConnectYearDatabase() if it needs stored settings, scripts the
// prompts it expects, and calls Choose(), which runs the command to its end. Afterwards it
// compares program_, the stored preferences, the files or the recorded prompts. The order matters:
// the data module is built on the running window, and a prompt has to be scripted before the
// command that raises it.
class PreferencesMenuTest : public MainWindowTest {
protected:
    PreferencesMenuTest() { WriteIniForDefaultDatabase(); }
    // Left to the language, dm_ would be destroyed before window_, which belongs to a base class,
    // and the callback given in Start() would then read a dead member. Resetting the window first
    // rules that out.
    ~PreferencesMenuTest() override {
        window_.reset();
        dm_.reset();
    }

    // The main window, shown, with the test's desktop and applications
    // folders and the message timer running.
    TqlMain& Start(ShellEnvironment environment = {}) {
        // A folder the test has named is kept; an empty one is replaced, so no shortcut lands on
        // the desktop of whoever runs the tests.
        if (environment.DesktopFolder.empty()) environment.DesktopFolder = desktop_.Path().string();
        if (environment.ApplicationsFolder.empty()) environment.ApplicationsFolder = applications_.Path().string();
        // The callback reads dm_ when it is called, not now. It gives null until
        // ConnectYearDatabase() has run and the new module from then on, without restarting the
        // window.
        environment.DataModule = [this] { return dm_.get(); };
        TqlMain& main = StartMainWindow(std::move(environment));
        main.resize(1024, 700);
        main.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&main));
        main.StartMessageTimer();
        return main;
    }

    // A data module over the year database whose ProgramSettings row holds
    // `password`.
    void ConnectYearDatabase(const std::string& password) {
        // Dereferences window_, so Start() must have run.
        dm_ = std::make_unique<datamodel::TQLDM>(
            datamodel::TQLDMCollaborators{program_, *window_, dialogs_, application_, {}, {}});
        // These settings have to be in place before ConnectCurrentYearDatabase() opens the file.
        dm_->ZEVIRezuZaduBase().SilentMode = true;
        dm_->ZEVIRezuZaduBase().Password = std::string(datamodel::kCurrentYearPassword);
        dm_->SetCurrentYearDatabaseFile(DefaultDatabase());
        dm_->ConnectCurrentYearDatabase();
        // The table is created by database name, so this follows the connection. The row appended
        // below is the one StoredApplicationPassword() reads back.
        datamodel::CreateProgramSettingsTable(datamodel::kCurrentYearDatabaseName);
        zod::TZODTable& settings = dm_->ProgramSettings();
        settings.Open();
        settings.Append();
        settings.FieldByName("DatabaseID").SetAsString("RA2024");
        settings.FieldByName("ApplicationPassword").SetAsString(password);
        settings.FieldByName("BatchCounter").SetAsInteger(0);
        settings.Post();
    }

    // The stored application password, read from the file again.
    std::string StoredApplicationPassword() {
        // Reopening makes the value come from the table and not from the row the command left
        // current. The table is left open for the next reader.
        zod::TZODTable& settings = dm_->ProgramSettings();
        settings.Close();
        settings.Open();
        return settings.FieldByName("ApplicationPassword").AsString();
    }

    // The item `name` of the Preferences menu or one of its submenus.
    QAction* Item(const char* name) const {
        // findChild searches all levels, so entries of submenus are found as well. The result is
        // null for an unknown name. A submenu's own name sits on its QMenu, so it is not found
        // here.
        return window_->PreferencesMenu().findChild<QAction*>(QLatin1String(name));
    }

    // Opens the Preferences menu as a click on its title does (and the
    // submenu `submenu`, when named), then closes it again.
    void OpenMenu(const char* submenu = nullptr) {
        // popup() returns at once where exec() would block until the menu closed. Showing the menu
        // is what triggers its refresh, so tests call this after changing program_ and before
        // looking at an item.
        QMenu& menu = window_->PreferencesMenu();
        menu.popup(QPoint(0, 0));
        QCoreApplication::processEvents();
        // Showing the parent does not show its submenus, so one whose state is refreshed on
        // opening has to be popped up itself. If it is missing, the failure is recorded and the
        // parent menu is still closed.
        if (submenu != nullptr) {
            QMenu* sub = menu.findChild<QMenu*>(QLatin1String(submenu));
            EXPECT_NE(sub, nullptr) << submenu;
            if (sub != nullptr) {
                sub->popup(QPoint(10, 10));
                QCoreApplication::processEvents();
                sub->hide();
            }
        }
        menu.hide();
        QCoreApplication::processEvents();
    }

    // Chooses item `name` (of `submenu`, when named), the menu opened first.
    void Choose(const char* name, const char* submenu = nullptr) {
        // Triggering the item runs the whole command, including its modal windows, before
        // returning, so the answers must be prepared beforehand. An ASSERT that fails in here
        // leaves this method but not the test that called it.
        OpenMenu(submenu);
        QAction* item = Item(name);
        ASSERT_NE(item, nullptr) << name;
        // trigger() does nothing on a disabled item; without this check that would look like a
        // command without effect.
        ASSERT_TRUE(item->isEnabled() && item->isVisible()) << name;
        item->trigger();
        QCoreApplication::processEvents();
    }

    void ExpectBox(const std::string& text, const std::string& caption, DialogIcon icon) {
        dialogs_.ExpectMessageBox(text, caption, DialogButtons::Ok, icon, DialogResult::Ok);
    }

    // The message boxes shown since prompt `from`.
    std::vector<std::string> BoxesSince(std::size_t from) const {
        // The fixture's record of prompts keeps growing through a test, so the caller notes its
        // size before a command and passes that as `from`. Beeps and password prompts are left
        // out.
        std::vector<std::string> boxes;
        for (std::size_t i = from; i < dialogs_.Prompts().size(); ++i)
            if (dialogs_.Prompts()[i].kind == RecordedPrompt::Kind::MessageBox)
                boxes.push_back(dialogs_.Prompts()[i].Text);
        return boxes;
    }

    // gtest builds a new fixture for each test, so the two folders start out empty every time.
    platform::testing::TempDir desktop_;
    platform::testing::TempDir applications_;
    std::unique_ptr<datamodel::TQLDM> dm_;
};

// ---- The refresh.

TEST_F(PreferencesMenuTest, TheMenuOffersItsItemsUnderTheirNames) {
    TqlMain& main = Start();
    OpenMenu();
    std::vector<std::string> items;
    for (QAction* action : main.PreferencesMenu().actions()) {
        if (action->isSeparator()) continue;
        // For an entry that opens a submenu the object name is on the QMenu and not on the action
        // that shows it. The cast gives both branches a common pointer type, which QMenu* and
        // QAction* lack.
        QObject* named = action->menu() != nullptr ? static_cast<QObject*>(action->menu()) : action;
        items.push_back(platform::ui::FromQString(action->text()) + " = " +
                        platform::ui::FromQString(named->objectName()));
    }
    // The list is compared as a whole, so a changed order, caption or name fails as well as a
    // missing entry.
    const std::vector<std::string> expected = {
        "Desktop... = muMainPreferencesDesktop",
        "Focus Colors... = muMainPreferencesFocusColors",
        "Printers... = muMainPreferencesPrinters",
        "Laser, GDI Offsets... = muMainPreferencesLaserOffsets",
        "US Postal Services... = muMainPreferencesUSPS",
        "Check for Updates at Startup... = muMainPreferencesCheckForUpdates",
        "Confirm \"Okay to Exit\" = muMainPreferencesDisplayOkaytoExit",
        "E-Mail Delivery Interface = muMainPreferencesEMailDelivery",
        "Create Shortcut on the... = muMainPreferencesCreateShortcut",
        "Delete Shortcut from the... = muMainPreferencesDeleteShortcut",
        "Download 2025 GDI Overlays = muMainPreferencesDownloadOverlays",
        "Download 2024 GDI Overlays = muMainPreferencesRestoreOverlays",
        "Set/Reset Application Password... = muMainPreferencesSetApplicationPassword",
    };
    EXPECT_EQ(items, expected);
    // The overlay download (download_overlays_test.cpp) is offered.
    EXPECT_TRUE(Item("muMainPreferencesDownloadOverlays")->isEnabled());
    EXPECT_TRUE(Item("muMainPreferencesRestoreOverlays")->isEnabled());
    // The loop above walks just the top level, so the submenu entries are looked up by name here.
    for (const char* name : {"muMainPreferencesCreateShortcutDesktop", "muMainPreferencesCreateShortcutStartMenu",
                             "muMainPreferencesCreateShortcutProgramsMenu", "muMainPreferencesDeleteShortcutDesktop",
                             "muMainPreferencesDeleteShortcutStartMenu", "muMainPreferencesDeleteShortcutProgramsMenu",
                             "muMainPreferencesEMailDeliveryMAPI", "muMainPreferencesEMailDeliveryWeb"})
        EXPECT_NE(Item(name), nullptr) << name;
}

TEST_F(PreferencesMenuTest, OpeningTheMenuShowsTheUpdateCheckAndTheExitConfirmationAsSet) {
    struct Case {
        bool checkForUpdates;
        bool okayToExit;
        int image;
        bool confirmOffered;
    };
    // The two preferences are independent: the picture follows the update check alone (33 on, 34
    // off), and the confirmation item shows exactly when okayToExit is false. The four rows are
    // all the combinations, so a mix-up of the two would show.
    const Case cases[] = {
        {true, true, 33, false},
        {false, true, 34, false},
        {true, false, 33, true},
        {false, false, 34, true},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "updates " << c.checkForUpdates << ", confirm exit " << c.okayToExit);
        // The values are put straight into program_, so what the menu shows afterwards can come
        // from the refresh alone.
        program_.PrefCheckForUpdates = c.checkForUpdates;
        program_.PrefOkayToExit = c.okayToExit;
        OpenMenu();
        QAction* updates = Item("muMainPreferencesCheckForUpdates");
        // Both the recorded index and the rendered icon are compared, so an index that changed
        // without its picture would be noticed.
        EXPECT_EQ(updates->property("imageIndex").toInt(), c.image);
        EXPECT_EQ(PreferencesIconPicture(updates->icon()), PreferencesIconPicture(MenuImage(c.image)));
        EXPECT_EQ(Item("muMainPreferencesDisplayOkaytoExit")->isVisible(), c.confirmOffered);
    }
}

TEST_F(PreferencesMenuTest, ChoosingConfirmOkayToExitBringsTheConfirmationBack) {
    TqlMain& main = Start();
    // Switched off in the confirmation window earlier.
    program_.PrefOkayToExit = false;
    Choose("muMainPreferencesDisplayOkaytoExit");
    EXPECT_TRUE(program_.PrefOkayToExit);
    OpenMenu();
    EXPECT_FALSE(Item("muMainPreferencesDisplayOkaytoExit")->isVisible()) << "offered only while it is off";
    // The next exit asks again; No keeps the program.
    AnswerExitConfirmation(DialogResult::No);
    // A window still visible after close() shows that the answer No made it refuse the close
    // event.
    main.close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(main.isVisible());
}

// ---- The preferences dialog.

TEST_F(PreferencesMenuTest, EachPageItemOpensTheDialogOnItsPageAndThePreferencesAreReadAgain) {
    struct Case {
        const char* item;
        int page;
    };
    const Case cases[] = {
        {"muMainPreferencesDesktop", 0},      {"muMainPreferencesFocusColors", 1},
        {"muMainPreferencesPrinters", 2},     {"muMainPreferencesLaserOffsets", 3},
        {"muMainPreferencesUSPS", 4},
    };
    TqlMain& main = Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // A change that was never saved: reading the preferences again after
        // the dialog undoes it.
        program_.PrefCheckForUpdates = false;
        // Starts at -1, which matches no page, so a dialog that never opened fails the comparison
        // below. The value is shared because the lambda that fills it is handed over and runs
        // later.
        auto page = std::make_shared<int>(-1);
        // Has to be set up before Choose(): the dialog's modal loop runs inside it, and nothing
        // after that call executes until the dialog is closed.
        qytest::AnswerNextModal([page](QWidget* modal) {
            auto* dialog = dynamic_cast<TqlPreferences*>(modal);
            ASSERT_NE(dialog, nullptr) << "the preferences dialog was expected";
            *page = dialog->CurrentPage();
            // Cancelling is enough. The checks below expect the preferences to be read again even
            // though nothing was accepted.
            dialog->reject();
        });
        Choose(c.item);
        EXPECT_EQ(*page, c.page);
        EXPECT_TRUE(program_.PrefCheckForUpdates);
        // The message timer must be running again once the dialog has closed, not only before the
        // command.
        EXPECT_TRUE(main.TimerRunning());
        EXPECT_EQ(main.findChild<TqlPreferences*>(), nullptr) << "the dialog is freed";
    }
}

// ---- The switches.

TEST_F(PreferencesMenuTest, TheUpdateQuestionStoresTheAnswer) {
    struct Case {
        DialogResult answer;
        bool before;
        bool after;
        const char* stored;
        int image;
    };
    // Each row goes from `before` through the answer to `after`. Answering No with the check on
    // turns it off, stores "0" and shows picture 34. The last row answers Yes when the check is
    // already on, which must leave it on.
    const Case cases[] = {
        {DialogResult::Yes, false, true, "1", 33},
        {DialogResult::No, true, false, "0", 34},
        {DialogResult::Yes, true, true, "1", 33},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "answer " << static_cast<int>(c.answer) << " from " << c.before);
        program_.PrefCheckForUpdates = c.before;
        platform::ui::MessageBoxRequest question;
        question.Text = "Should Quillory check for updates at startup?";
        question.Caption = "Check for Updates";
        question.Buttons = DialogButtons::YesNo;
        question.DefaultButton = 1;
        question.Icon = DialogIcon::Question;
        dialogs_.ExpectExactMessageBox(question, c.answer);
        // Prompts from earlier rows are still in the record, so the two new ones are found from
        // this index on: the beep at `before`, the question right after it.
        const std::size_t before = dialogs_.Prompts().size();
        Choose("muMainPreferencesCheckForUpdates");
        // A beep first, then the question.
        ASSERT_EQ(dialogs_.Prompts().size(), before + 2);
        EXPECT_EQ(dialogs_.Prompts()[before].kind, RecordedPrompt::Kind::Beep);
        EXPECT_EQ(program_.PrefCheckForUpdates, c.after);
        EXPECT_EQ(StoredPreference("Desktop", "CheckForUpdates"), c.stored);
        // The picture changes on the next opening of the menu, so it is opened again before
        // looking.
        OpenMenu();
        EXPECT_EQ(Item("muMainPreferencesCheckForUpdates")->property("imageIndex").toInt(), c.image);
    }
}

TEST_F(PreferencesMenuTest, TheMailDeliveryFollowsTheProbeAndTheAnswer) {
    enum class Probe { None, Unavailable, Available, Fails };
    struct Case {
        const char* name;
        Probe probe;
        const char* item;
        // An empty optional also means that no question is scripted for the row.
        std::optional<DialogResult> answer; // the MAPI question; none: not asked
        bool mapi;
    };
    // With a probe that throws, for example, the question appears as if MAPI were unavailable; No
    // then leaves mapi false, so "0" is stored for MAPIMail and "1" for WEBMail. An available MAPI
    // and the choice of web mail both go through without a question.
    const Case cases[] = {
        {"no probe: asked, No chooses web mail", Probe::None, "muMainPreferencesEMailDeliveryMAPI", DialogResult::No,
         false},
        {"unavailable: asked, Yes keeps MAPI", Probe::Unavailable, "muMainPreferencesEMailDeliveryMAPI",
         DialogResult::Yes, true},
        {"unavailable: asked, No chooses web mail", Probe::Unavailable, "muMainPreferencesEMailDeliveryMAPI",
         DialogResult::No, false},
        {"available: not asked", Probe::Available, "muMainPreferencesEMailDeliveryMAPI", std::nullopt, true},
        {"a failing probe counts as unavailable", Probe::Fails, "muMainPreferencesEMailDeliveryMAPI",
         DialogResult::No, false},
        {"web mail from MAPI", Probe::Available, "muMainPreferencesEMailDeliveryWeb", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The probe is part of the environment handed over at start, so each row needs a window of
        // its own.
        window_.reset();
        // Returns the preferences to their defaults, so the outcome of one row cannot pass for the
        // result of the next.
        program_ = datamodel::ProgramValues{};
        ShellEnvironment environment;
        switch (c.probe) {
        case Probe::None: break;
        case Probe::Unavailable: environment.MapiAvailable = [] { return false; }; break;
        case Probe::Available: environment.MapiAvailable = [] { return true; }; break;
        case Probe::Fails:
            // The return type has to be written out: a lambda that does nothing but throw would be
            // deduced to return void and would not convert to a function giving bool.
            environment.MapiAvailable = []() -> bool { throw platform::Exception("no mail subsystem"); };
            break;
        }
        Start(std::move(environment));
        // Web mail while MAPI was chosen, so that every switch shows.
        program_.PrefMAPIMail = c.item == std::string("muMainPreferencesEMailDeliveryWeb");
        // The two switches are kept opposite, both here and in the expected results. For the MAPI
        // entries web mail is on at first and for the web entry MAPI is, so a row that expects a
        // switch cannot pass by doing nothing.
        program_.PrefWEBMail = !program_.PrefMAPIMail;
        if (c.answer) {
            platform::ui::MessageBoxRequest question;
            question.Text = "Do you still want to use MAPI?";
            question.Caption = "MAPI may not be installed.";
            question.Buttons = DialogButtons::YesNo;
            question.DefaultButton = 2;
            question.Icon = DialogIcon::Warning;
            dialogs_.ExpectExactMessageBox(question, *c.answer);
        }
        Choose(c.item, "muMainPreferencesEMailDelivery");
        // Checked for each row, so a scripted question that was never asked is reported under that
        // row's name and is not left for the next.
        EXPECT_NO_THROW(dialogs_.Verify());
        EXPECT_EQ(program_.PrefMAPIMail, c.mapi);
        EXPECT_EQ(program_.PrefWEBMail, !c.mapi);
        EXPECT_EQ(StoredPreference("Desktop", "MAPIMail"), c.mapi ? "1" : "0");
        EXPECT_EQ(StoredPreference("Desktop", "WEBMail"), c.mapi ? "0" : "1");
        // The submenu checks the delivery in use.
        OpenMenu("muMainPreferencesEMailDelivery");
        // Both marks are checked, since one being right does not prove that the other was cleared.
        EXPECT_EQ(Item("muMainPreferencesEMailDeliveryMAPI")->isChecked(), c.mapi);
        EXPECT_EQ(Item("muMainPreferencesEMailDeliveryWeb")->isChecked(), !c.mapi);
    }
}

// ---- The program shortcuts.

struct ShortcutPlaceCase {
    // Also the end of the messages: "your desktop" gives "Shortcut successfully created on your
    // desktop."
    const char* placeName;
    const char* createItem;
    const char* deleteItem;
    // The folder the shortcut goes into, below the test's folders.
    std::function<std::string(const std::string& desktop, const std::string& applications)> folder;
};

// The first two folders exist already as the test's temporary folders. The third lies one level
// below the applications folder and does not exist yet, so creating that shortcut has to make the
// folder too.
const ShortcutPlaceCase kShortcutPlaces[] = {
    {"your desktop", "muMainPreferencesCreateShortcutDesktop", "muMainPreferencesDeleteShortcutDesktop",
     [](const std::string& desktop, const std::string&) { return desktop; }},
    {"your start menu", "muMainPreferencesCreateShortcutStartMenu", "muMainPreferencesDeleteShortcutStartMenu",
     [](const std::string&, const std::string& applications) { return applications; }},
    {"your programs menu", "muMainPreferencesCreateShortcutProgramsMenu",
     "muMainPreferencesDeleteShortcutProgramsMenu",
     [](const std::string&, const std::string& applications) { return applications + "/Quillory"; }},
};

TEST_F(PreferencesMenuTest, AShortcutIsCreatedReplacedAndDeletedInEachPlace) {
    Start();
    const std::string caption = "Shortcut to Quillory 2024";
    for (const ShortcutPlaceCase& place : kShortcutPlaces) {
        SCOPED_TRACE(place.placeName);
        const std::string name = place.placeName;
        const std::string folder = place.folder(desktop_.Path().string(), applications_.Path().string());
        // The file name carries the program's title with its year, and the expected entry inside
        // repeats that title as its Name.
        const std::string file = folder + "/Quillory 2024.desktop";

        // Nothing to delete yet.
        ExpectBox("Unable to delete the shortcut from " + name + ".", caption, DialogIcon::Error);
        Choose(place.deleteItem, "muMainPreferencesDeleteShortcut");

        ExpectBox("Shortcut successfully created on " + name + ".", caption, DialogIcon::Information);
        Choose(place.createItem, "muMainPreferencesCreateShortcut");
        // Ends the test here if there is no file, as the text checks below would have nothing to
        // read.
        ASSERT_TRUE(fs::is_regular_file(file));
        const std::string text = ReadWholeFile(file);
        EXPECT_NE(text.find("[Desktop Entry]\nType=Application\n"), std::string::npos) << text;
        // The line breaks on both sides make these searches match complete lines; a longer key
        // that merely ends in "Name" would not count.
        EXPECT_NE(text.find("\nName=Quillory 2024\n"), std::string::npos) << text;
        // The program in the shortcut is the running executable, which in this case is the test
        // program itself.
        const std::string program = platform::ui::PathFromQString(QCoreApplication::applicationFilePath());
        EXPECT_NE(text.find("\nExec=\"" + program + "\"\n"), std::string::npos) << text;
        EXPECT_NE(text.find("\nPath=" + AppFolder() + "\n"), std::string::npos) << text;
        // Some desktops will not start a .desktop file that lacks the execute permission.
        EXPECT_TRUE((fs::status(file).permissions() & fs::perms::owner_exec) != fs::perms::none);

        // Made again over the one there; no temporary file stays behind.
        ExpectBox("Shortcut successfully created on " + name + ".", caption, DialogIcon::Information);
        Choose(place.createItem, "muMainPreferencesCreateShortcut");
        // The folder must hold one entry. A second shortcut under another name or a leftover
        // temporary file would make it two.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

        ExpectBox("Shortcut successfully deleted from " + name + ".", caption, DialogIcon::Information);
        Choose(place.deleteItem, "muMainPreferencesDeleteShortcut");
        EXPECT_FALSE(fs::exists(file));
        // Qt returns null when no override cursor is set, so a busy cursor that was not taken back
        // would show here.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    // The programs menu's own folder went with its shortcut; the others stay.
    EXPECT_FALSE(fs::exists(applications_.Path() / "Quillory"));
    EXPECT_TRUE(fs::is_directory(applications_.Path()));
    EXPECT_TRUE(fs::is_directory(desktop_.Path()));
    EXPECT_NO_THROW(dialogs_.Verify());
}

TEST_F(PreferencesMenuTest, APlaceThatCannotTakeOrGiveUpAShortcutIsReported) {
    struct Case {
        const char* name;
        // Prepares the test's desktop and applications folders; may name
        // others in the environment.
        std::function<void(const fs::path& desktop, const fs::path& applications, ShellEnvironment&)> setUp;
        // The entry to choose and the submenu it is in; both go to Choose() unchanged.
        const char* item;
        const char* submenu;
        std::string text;
        std::string caption;
        DialogIcon icon;
    };
    const std::string shortcutCaption = "Shortcut to Quillory 2024";
    const std::vector<Case> cases = {
        {"a folder in the shortcut's place keeps the desktop from taking it",
         [](const fs::path& desktop, const fs::path&, ShellEnvironment&) {
             // A file cannot be renamed over a directory, and the folder inside keeps this one
             // from being removed as an empty directory, so neither way of replacing it succeeds.
             fs::create_directories(desktop / "Quillory 2024.desktop" / "inside");
         },
         "muMainPreferencesCreateShortcutDesktop", "muMainPreferencesCreateShortcut",
         "Unable to create a shortcut on your desktop.", "Information", DialogIcon::Error},
        {"a file in place of the programs menu's folder",
         [](const fs::path&, const fs::path& applications, ShellEnvironment&) {
             // With a plain file of that name present, the folder for the shortcut cannot be
             // created.
             std::ofstream(applications / "Quillory") << "not a folder";
         },
         "muMainPreferencesCreateShortcutProgramsMenu", "muMainPreferencesCreateShortcut",
         "Unable to create a shortcut on your programs menu.", "Information", DialogIcon::Error},
        {"a desktop folder that does not exist cannot be located",
         [](const fs::path& desktop, const fs::path&, ShellEnvironment& environment) {
             // The path is named but never created. This gives the "locate" message under the
             // caption "Error", unlike a folder that is there but cannot take the file.
             environment.DesktopFolder = (desktop / "missing").string();
         },
         "muMainPreferencesCreateShortcutDesktop", "muMainPreferencesCreateShortcut",
         "Unable to locate the folder for your desktop", "Error", DialogIcon::Error},
        {"an applications folder that is a file cannot be located",
         [](const fs::path& desktop, const fs::path&, ShellEnvironment& environment) {
             // Here the path exists but is a file, so a test for mere existence would not be
             // enough to get this message.
             std::ofstream(desktop / "menu") << "x";
             environment.ApplicationsFolder = (desktop / "menu").string();
         },
         "muMainPreferencesCreateShortcutStartMenu", "muMainPreferencesCreateShortcut",
         "Unable to locate the folder for your start menu", "Error", DialogIcon::Error},
        {"deleting from a folder that does not exist",
         [](const fs::path& desktop, const fs::path&, ShellEnvironment& environment) {
             // Deleting does not use the "locate" message: a missing folder is reported just like
             // a missing shortcut.
             environment.ApplicationsFolder = (desktop / "missing").string();
         },
         "muMainPreferencesDeleteShortcutStartMenu", "muMainPreferencesDeleteShortcut",
         "Unable to delete the shortcut from your start menu.", shortcutCaption, DialogIcon::Error},
        {"a folder of the shortcut's name is not deleted",
         [](const fs::path& desktop, const fs::path&, ShellEnvironment&) {
             // The folder is left empty because std::filesystem::remove deletes empty directories.
             // A delete that did not look at the kind of entry would succeed and fail this case.
             fs::create_directories(desktop / "Quillory 2024.desktop");
         },
         "muMainPreferencesDeleteShortcutDesktop", "muMainPreferencesDeleteShortcut",
         "Unable to delete the shortcut from your desktop.", shortcutCaption, DialogIcon::Error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window_.reset();
        // Each row gets folders of its own instead of the fixture's, so what one row puts there
        // cannot influence another.
        platform::testing::TempDir desktop;
        platform::testing::TempDir applications;
        ShellEnvironment environment;
        environment.DesktopFolder = desktop.Path().string();
        environment.ApplicationsFolder = applications.Path().string();
        // Runs after the default folders are filled in, so a row can replace them, and before
        // Start(), which takes the environment over.
        c.setUp(desktop.Path(), applications.Path(), environment);
        Start(std::move(environment));
        // The listing is taken once the window is up, so it holds what the row prepared, and a
        // difference later is due to the command. It is recursive to cover the folders inside the
        // shortcut's place too.
        std::vector<std::string> before;
        for (const auto& entry : fs::recursive_directory_iterator(desktop.Path())) before.push_back(entry.path());
        for (const auto& entry : fs::recursive_directory_iterator(applications.Path())) before.push_back(entry.path());

        dialogs_.ExpectMessageBox(c.text, c.caption, DialogButtons::Ok, c.icon, DialogResult::Ok);
        Choose(c.item, c.submenu);
        EXPECT_NO_THROW(dialogs_.Verify());
        // The cursor has to be restored on the failing paths as well as after a success.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        // Nothing was made or taken away, no temporary file left.
        std::vector<std::string> after;
        for (const auto& entry : fs::recursive_directory_iterator(desktop.Path())) after.push_back(entry.path());
        for (const auto& entry : fs::recursive_directory_iterator(applications.Path())) after.push_back(entry.path());
        // Directory iteration has no defined order, so both listings are sorted before they are
        // compared. The comparison covers paths, not file contents.
        std::sort(before.begin(), before.end());
        std::sort(after.begin(), after.end());
        EXPECT_EQ(after, before);
    }
}

// Needs no window or fixture, because the text is built from the two paths alone.
TEST(ProgramShortcutTextTest, TheStartCommandIsQuotedAndEscaped) {
    struct Case {
        const char* programFile;
        const char* workingFolder;
        const char* execLine;
        const char* pathLine;
    };
    // Take /opt/a\b/run, written here without C++ escapes. Quoting turns the backslash into two,
    // and the string form doubles those to four in the Exec line. The Path line has no quotes, so
    // it gets the string form alone and ends up with two. '%' is doubled in Exec, where it begins
    // a field code, and stays single in Path.
    const Case cases[] = {
        {"/opt/quillory/quillory", "/opt/quillory", "Exec=\"/opt/quillory/quillory\"", "Path=/opt/quillory"},
        {"/opt/Q 2024/run", "/opt/Q 2024", "Exec=\"/opt/Q 2024/run\"", "Path=/opt/Q 2024"},
        // '$' and '"' take a backslash inside the quotes, which the string
        // form doubles; '%' is doubled.
        {"/opt/$x/a\"b", "/opt/$x", "Exec=\"/opt/\\\\$x/a\\\\\"b\"", "Path=/opt/$x"},
        {"/opt/100%/run", "/opt/100%", "Exec=\"/opt/100%%/run\"", "Path=/opt/100%"},
        {"/opt/a\\b/run", "/opt/a\\b", "Exec=\"/opt/a\\\\\\\\b/run\"", "Path=/opt/a\\\\b"},
        {"/opt/`x`/run", "/opt/x", "Exec=\"/opt/\\\\`x\\\\`/run\"", "Path=/opt/x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.programFile);
        const std::string text = DesktopEntryText({c.programFile, c.workingFolder});
        // Looking for the line with its line breaks makes sure that nothing precedes or follows
        // the escaped command.
        EXPECT_NE(text.find("\n" + std::string(c.execLine) + "\n"), std::string::npos) << text;
        EXPECT_NE(text.find("\n" + std::string(c.pathLine) + "\n"), std::string::npos) << text;
    }
}

// ---- The application password.

// One run of the command: what the year database holds before, what is
// typed into the prompt for the current password (std::nullopt cancels;
// not asked when none is set), the answer to the erase question (not asked
// when none), what is typed into the new-password dialog (both entries;
// std::nullopt: the dialog is not expected), the message boxes shown and
// the password stored afterwards.
struct PasswordCase {
    const char* name;
    std::string stored;
    // The outer optional says whether the prompt appears, the inner one whether it is answered. An
    // outer value holding an empty inner one, as in the cancelled case, is thus different from
    // plain std::nullopt.
    std::optional<std::optional<std::string>> current;
    std::optional<DialogResult> erase;
    std::optional<std::string> typedNew;
    std::vector<std::string> boxes;
    std::string after;
};

// Besides being expected texts, these two tell the kinds of box apart in the loop below: a text
// equal to neither is taken for the erase question.
const std::string kUpdated = "Password has been updated.";
const std::string kInvalid = "Invalid Password!";

TEST_F(PreferencesMenuTest, TheApplicationPasswordIsSetChangedOrErased) {
    // Spaces around a password do not count on either side: typing " Secret " matches "Secret",
    // and so does "Secret" against a stored "  Secret ". Case does count, so "secret" is refused.
    // A new password of three spaces is blank once trimmed and is treated like an empty one,
    // leaving nothing stored.
    const std::vector<PasswordCase> cases = {
        {"none set: straight to the new password, stored trimmed", "", std::nullopt, std::nullopt, "  new pass  ",
         {kUpdated}, "new pass"},
        {"none set: a blank password cannot be given", "", std::nullopt, std::nullopt, "   ", {}, ""},
        {"none set: an empty password cannot be given", "", std::nullopt, std::nullopt, "", {}, ""},
        {"a cancelled prompt ends it", "Secret", std::optional<std::string>(std::nullopt), std::nullopt,
         std::nullopt, {}, "Secret"},
        {"a wrong password ends it", "Secret", std::optional<std::string>("secret"), std::nullopt, std::nullopt,
         {kInvalid}, "Secret"},
        {"Yes erases it", "Secret", std::optional<std::string>(" Secret "), DialogResult::Yes, std::nullopt,
         {"Do you want to erase the password for Quillory 2024", kUpdated}, ""},
        {"No leads on to a new password", "Secret", std::optional<std::string>("Secret"), DialogResult::No, "Other1",
         {"Do you want to erase the password for Quillory 2024", kUpdated}, "Other1"},
        {"the stored password is compared trimmed", "  Secret ", std::optional<std::string>("Secret"),
         DialogResult::No, "x", {"Do you want to erase the password for Quillory 2024", kUpdated}, "x"},
    };
    for (const PasswordCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The window goes first, then the data module, which has the database file open, and after
        // that the file is removed. Each row therefore begins with a new database and one settings
        // row. On the first pass there may be no file, which remove() accepts without an error.
        window_.reset();
        dm_.reset();
        std::filesystem::remove(DefaultDatabase());
        program_ = datamodel::ProgramValues{};
        // The window has to exist before ConnectYearDatabase(), which builds the module on it.
        TqlMain& main = Start();
        ConnectYearDatabase(c.stored);

        // Scripted ahead of the message boxes because the current password is asked for first.
        if (c.current) dialogs_.ExpectPassword("Quillory 2024", "", "", *c.current);
        for (const std::string& box : c.boxes) {
            if (box == kInvalid) {
                dialogs_.ExpectExactMessageBox({.Text = kInvalid, .Caption = "Quillory 2024",
                                                .Buttons = DialogButtons::Ok, .Icon = DialogIcon::Error},
                                               DialogResult::Ok);
            } else if (box == kUpdated) {
                dialogs_.ExpectExactMessageBox(
                    platform::ui::MessageDialog(DialogType::Information, kUpdated, DialogButtons::Ok),
                    DialogResult::Ok);
            } else {
                // Guards the dereference below: a row that lists the erase question has to give
                // its answer too.
                ASSERT_TRUE(c.erase.has_value());
                dialogs_.ExpectExactMessageBox(
                    platform::ui::MessageDialog(DialogType::Confirmation, box, DialogButtons::YesNo), *c.erase);
            }
        }
        // The new-password dialog, typed into as a person does.
        struct Seen {
            // The starting values are the ones that fail the checks, so a dialog that never ran
            // cannot pass: `shown` is false and the timer counts as running.
            bool shown = false;
            QString caption;
            bool timerRunning = true;
            bool okEnabled = false;
        };
        auto seen = std::make_shared<Seen>();
        if (c.typedNew) {
            const QString typed = platform::ui::ToQString(*c.typedNew);
            // Registered before Choose(), inside which the dialog runs. `main` can be captured by
            // reference because that call ends within this pass of the loop.
            qytest::AnswerNextModal([seen, typed, &main](QWidget* modal) {
                auto* dialog = dynamic_cast<TfmPasswordDlg*>(modal);
                ASSERT_NE(dialog, nullptr) << "the new-password dialog was expected";
                seen->shown = true;
                seen->caption = dialog->windowTitle();
                seen->timerRunning = main.TimerRunning();
                QTest::keyClicks(dialog->Password(), typed);
                // Both entries get the same text, so a disabled OK can be due to the password
                // being blank and not to a mismatch.
                QTest::keyClicks(dialog->Verify(), typed);
                seen->okEnabled = dialog->OKBtn()->isEnabled();
                QTest::keyClick(dialog->Verify(), Qt::Key_Return);
                // With OK disabled, Return does not close the dialog. Cancel then ends the modal
                // loop, which would otherwise never return to the test.
                if (dialog->isVisible()) QTest::mouseClick(dialog->CancelBtn(), Qt::LeftButton);
            });
        }
        const std::size_t before = dialogs_.Prompts().size();
        Choose("muMainPreferencesSetApplicationPassword");
        EXPECT_NO_THROW(dialogs_.Verify());
        EXPECT_EQ(BoxesSince(before), c.boxes);
        // Fails both when an expected dialog is missing and when one appears after a cancelled
        // prompt, a wrong password or an erased one.
        EXPECT_EQ(seen->shown, c.typedNew.has_value());
        if (c.typedNew) {
            EXPECT_EQ(seen->caption, QStringLiteral("Quillory 2024"));
            EXPECT_FALSE(seen->timerRunning) << "the message timer is off while the command runs";
            // OK is offered exactly when a new password is taken.
            EXPECT_EQ(seen->okEnabled, c.after != c.stored);
        }
        EXPECT_EQ(StoredApplicationPassword(), c.after);
        // The timer is back on however the command ended, including the early exits.
        EXPECT_TRUE(main.TimerRunning());
    }
}

// ConnectYearDatabase() is not called, so the callback hands the window a null data module. The
// command must say so, ask for no password and leave the timer running.
TEST_F(PreferencesMenuTest, WithoutTheYearDatabaseThePasswordCannotBeSet) {
    Start();
    dialogs_.ExpectMessageBox("The database is not open.", "Error", DialogButtons::Ok, DialogIcon::Error,
                              DialogResult::Ok);
    Choose("muMainPreferencesSetApplicationPassword");
    EXPECT_TRUE(window_->TimerRunning());
}

// ---- A picture.

TEST_F(PreferencesMenuTest, ScreenshotOfThePreferencesMenu) {
    TqlMain& main = Start();
    // Set before the menu opens, so that the picture includes the item that is hidden by default.
    program_.PrefOkayToExit = false;
    QMenu& menu = main.PreferencesMenu();
    // The lower left corner of the menu's title in screen coordinates, where the menu drops down
    // when its title is clicked.
    const QPoint at = main.menuBar()->mapToGlobal(main.menuBar()->actionGeometry(menu.menuAction()).bottomLeft());
    menu.popup(at);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    EXPECT_TRUE(Item("muMainPreferencesDisplayOkaytoExit")->isVisible());
    // grab() renders the window and its child widgets. An open menu is a top-level window of its
    // own and would be missing, so it is painted in below.
    QPixmap picture = main.grab();
    {
        // The block ends the painter before the pixmap is saved; a pixmap should not be used
        // elsewhere while a painter is active on it.
        QPainter painter(&picture);
        // A top-level widget's pos() is in screen coordinates, so it is converted to the main
        // window's before drawing.
        painter.drawPixmap(main.mapFromGlobal(menu.pos()), menu.grab());
    }
    // The scale is part of the name, so runs at different scales do not overwrite each other's
    // picture.
    const std::string path =
        std::string(QY_SHELL_TEST_OUTPUT_DIR) + "/MainWindowPreferencesMenu@x" + ScreenshotScale() + ".png";
    EXPECT_TRUE(picture.save(platform::ui::PathToQString(path), "PNG"));
    // The combined picture is just saved; the look is checked on the menu alone.
    ExpectWindowLooksRight(menu, "PreferencesMenu");
    menu.hide();
}

} // namespace
} // namespace shell::testing
