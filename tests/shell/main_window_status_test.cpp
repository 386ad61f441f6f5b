// Tests of the main window's status services: the message-timer protocol
// and its glyph, the return count, the TIN-matching glyph, tray balloons by
// their texts, the long-operation notice, the active-client pane, the
// record-toolbar glyphs and the update check on the timer's 20th tick.
#include "tests/shell/main_window_fixture.h"

#include "platform/base/version_info.h"
#include "platform/http/http_client.h"
#include "platform/launcher/launcher.h"
#include "platform/widgets/qt_text.h"
#include "shell/control_hints.h"
#include "shell/focus_color.h"
#include "shell/forms_division_window.h"
#include "shell/hint_text.h"
#include "shell/message_window.h"
#include "shell/version_check.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/qt_modal_answer.h"
#include "tests/support/qt_timer_tick.h"
#include "tests/shell/window_screenshot.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPalette>
#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QHelpEvent>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QWidget>
#include <QWindow>

#include <memory>
#include <string>
#include <vector>

namespace shell::testing {
namespace {


// Answers every GET with a fixed body, or fails like a missing network.
class FixedHttpClient final : public platform::http::HttpClient {
public:
    // With `fail` set, Get throws instead of answering, so the body passed along with it is never
    // returned.
    explicit FixedHttpClient(std::string body, bool fail = false) : body_(std::move(body)), fail_(fail) {}
    // The address is recorded before the failure is raised, so a request that fails is counted
    // like one that succeeds; the no-network test needs this to tell one attempt from none. The
    // list has no lock: the tests read it after Ticks has waited for the running check to end.
    platform::http::HttpResponse Get(std::string_view url, const platform::http::HttpRequestOptions&) override {
        urls.emplace_back(url);
        if (fail_) throw platform::http::EHttpError("Could not resolve host");
        return {200, body_};
    }
    std::vector<std::string> urls;

private:
    std::string body_;
    bool fail_;
};

// Opens nothing. Each call becomes one string, a word for its kind and then its argument, kept in
// the order of the calls, so comparing the whole list checks what was launched and how often.
class RecordingLauncher final : public platform::launcher::Launcher {
public:
    void OpenDocument(std::string_view path) override { requests.push_back("document " + std::string(path)); }
    void OpenUrl(std::string_view url) override { requests.push_back("url " + std::string(url)); }
    void ExploreFolder(std::string_view folder) override { requests.push_back("folder " + std::string(folder)); }
    // The program's arguments are dropped, so a comparison with `requests` cannot notice a change
    // in them.
    void StartProgram(std::string_view program, const std::vector<std::string>&) override {
        requests.push_back("program " + std::string(program));
    }
    void PlaySound(std::string_view path) override { requests.push_back("sound " + std::string(path)); }
    std::vector<std::string> requests;
};

class MainWindowStatusTest : public MainWindowTest {
protected:
    // The ini file is in place before the window starts. The window is also complete before a
    // derived fixture's constructor body runs, so whatever that body sets up must still be picked
    // up by the running window.
    MainWindowStatusTest() {
        WriteIniForDefaultDatabase();
        StartMainWindow();
    }
    // Reads `window_` at each call, so after RestartMainWindow it gives the new window, while a
    // reference taken earlier does not follow.
    TqlMain& Main() { return *window_; }
};

// The timer is a plain on/off switch without nesting, and its pane shows image 151 while it is off
// and 152 while it runs.
TEST_F(MainWindowStatusTest, TimerIsCreatedOffAndStartsDoNotCount) {
    EXPECT_FALSE(Main().TimerRunning());
    EXPECT_EQ(Main().TimerStatusPane().ImageIndex(), kImageTimerOff);

    // If starts were counted, two starts and one stop would leave a count of one and the timer
    // still running; here the single stop must turn it off.
    Main().StartMessageTimer();
    Main().StartMessageTimer();
    Main().StopMessageTimer();
    EXPECT_FALSE(Main().TimerRunning());
    EXPECT_EQ(Main().TimerStatusPane().ImageIndex(), 151);

    // The opposite direction: surplus stops leave no debt behind, so one start is enough to get
    // the timer going again.
    Main().StopMessageTimer();
    Main().StopMessageTimer();
    Main().StartMessageTimer();
    EXPECT_TRUE(Main().TimerRunning());
    EXPECT_EQ(Main().TimerStatusPane().ImageIndex(), 152);
    Main().StopMessageTimer();
}

// The caption takes the singular for 1 only, is blank for 0 and has no thousands separator, as in
// "1500 Returns". The pane is highlighted only while it has a caption.
TEST_F(MainWindowStatusTest, ReturnCountSingularPluralAndEmpty) {
    struct Case {
        int32_t count;
        const char* caption;
        QPalette::ColorRole color;
    };
    for (const Case& c : {Case{1, "1 Return", QPalette::ToolTipBase}, Case{2, "2 Returns", QPalette::ToolTipBase},
                          Case{0, "", QPalette::Button}, Case{1500, "1500 Returns", QPalette::ToolTipBase}}) {
        // One window goes through the cases in turn, so 0 after 2 shows that caption and highlight
        // are taken away, and 1500 after 0 that they come back.
        Main().ShowReturnCount(c.count);
        EXPECT_EQ(platform::ui::FromQString(Main().ReturnCountPane().text()), c.caption) << c.count;
        // The expected colour is looked up in the application's palette by role, so the test does
        // not depend on the colours of the desktop it runs on.
        EXPECT_EQ(Main().ReturnCountPane().palette().color(QPalette::Window), QApplication::palette().color(c.color))
            << c.count;
    }
}

// The count is the open form windows': it stays while one is open and goes
// with the last one, as its close box closes it.
TEST_F(MainWindowStatusTest, ReturnCountGoesWithTheLastFormWindow) {
    // ShowTaxChild takes over the widget and returns the sub-window around it, which is what the
    // test closes later.
    QMdiSubWindow* first = Main().ShowTaxChild(std::make_unique<QWidget>());
    QMdiSubWindow* second = Main().ShowTaxChild(std::make_unique<QWidget>());
    Main().ShowReturnCount(3);
    // After the first close the pane must still say "3 Returns": the number is not lowered for
    // each closed window, it is only blanked when no form window remains.
    for (QMdiSubWindow* sub : {second, first}) {
        const bool last = sub == first;
        sub->close();
        // A closed window can be waiting for a deferred delete, which Qt otherwise carries out
        // only back in the event loop. Forcing it here lets the text be checked after the window
        // is really gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(platform::ui::FromQString(Main().ReturnCountPane().text()), last ? "" : "3 Returns")
            << (last ? "the last window closed" : "a window is still open");
    }
    EXPECT_EQ(Main().ReturnCountPane().palette().color(QPalette::Window),
              QApplication::palette().color(QPalette::Button));
}

// A match that does not apply gives image 79 whatever the code is. Otherwise an id of -1 blanks
// the pane, and for the other ids the code chooses between images 76, 77 and 78.
TEST_F(MainWindowStatusTest, TinMatchingGlyphs) {
    struct Case {
        bool applies;
        const char* code;
        int32_t bulkId;
        int image;
        const char* hint;
    };
    // The code is trimmed, so " 0 " counts as 0 and gives 76. An empty code and "5" both mean
    // ready for testing, 78. The codes 3, 12 and X give 77, but only 3 has an explanation in the
    // hint; 12 and X are shown as they are.
    const Case cases[] = {
        {true, "3", 17, 77,
         "TIN Matching Result = 3~TIN and Name combination does not match IRS records|Bulk TIN Control # 17"},
        {true, " 0 ", 4, 76, "TIN Matching Result = 0~TIN and Name combination matches IRS records|Bulk TIN Control # 4"},
        {true, "", 9, 78, "TIN is ready for testing against IRS records|Bulk TIN Control # 9"},
        {true, "5", 9, 78, "TIN is ready for testing against IRS records|Bulk TIN Control # 9"},
        {true, "12", 2, 77, "TIN Matching Result = 12|Bulk TIN Control # 2"},
        {true, "X", 2, 77, "TIN Matching Result = X|Bulk TIN Control # 2"},
        {false, "3", 17, 79, "TIN Matching does not apply|"},
        {true, "3", -1, -1, ""},
    };
    // The pane is not reset between rows, so the last one, with id -1, also proves that a glyph
    // and hint set earlier are removed.
    for (const Case& c : cases) {
        Main().ShowTINMatchingStatus(c.applies, c.code, c.bulkId);
        EXPECT_EQ(Main().TINStatusPane().ImageIndex(), c.image) << c.code << " " << c.bulkId;
        EXPECT_EQ(Hint(Main().TINStatusPane()), c.hint) << c.code << " " << c.bulkId;
    }
}

// The kind is read from the words "error" and "warning" in the title or the text, in upper or
// lower case. When both occur, as in "Warning and error", error wins; with neither, the balloon is
// informational.
TEST_F(MainWindowStatusTest, BalloonKindFollowsTheTexts) {
    struct Case {
        const char* title;
        const char* text;
        BalloonKind kind;
    };
    const Case cases[] = {
        {"Import", "3 records had an error", BalloonKind::Error},
        {"Import", "Error in line 4", BalloonKind::Error},
        {"WARNING: duplicates", "2 found", BalloonKind::Warning},
        {"Export", "warning: file replaced", BalloonKind::Warning},
        {"Warning and error", "both", BalloonKind::Error},
        {"Export", "Done", BalloonKind::Information},
    };
    for (const Case& c : cases) {
        Main().ShowTrayMessage(c.title, c.text);
        const TrayBalloon& balloon = Main().LastBalloon();
        EXPECT_TRUE(balloon.Shown) << c.title;
        EXPECT_EQ(balloon.Kind, c.kind) << c.title << " / " << c.text;
        EXPECT_EQ(balloon.Title, c.title);
        EXPECT_EQ(balloon.Text, c.text);
        EXPECT_EQ(balloon.DurationSeconds, 30);
        // Where the system has no tray balloons the text, without its title, goes to the message
        // pane instead. Which branch is tested therefore depends on the machine, while LastBalloon
        // is filled in on both.
        if (!Main().HasTrayBalloons()) {
            EXPECT_EQ(platform::ui::FromQString(Main().MessagesPane().text()), c.text);
        }
    }
}

// A balloon needs both parts. A call with one of them empty is a request to hide, not a
// half-filled balloon.
TEST_F(MainWindowStatusTest, BalloonWithAnEmptyTitleOrTextHidesTheCurrentOne) {
    // The first element spells out the pair type so that the list's element type can be deduced;
    // the second pair of braces is then converted to it.
    for (const auto& [title, text] : {std::pair<const char*, const char*>{"", "text"}, {"title", ""}}) {
        // A balloon is put up in each round and asserted, so that the false result below can come
        // only from the call with the empty part.
        Main().ShowTrayMessage("Export", "Done");
        ASSERT_TRUE(Main().LastBalloon().Shown);
        Main().ShowTrayMessage(title, text);
        EXPECT_FALSE(Main().LastBalloon().Shown);
        if (!Main().HasTrayBalloons()) {
            EXPECT_TRUE(Main().MessagesPane().text().isEmpty());
        }
    }
}

// The third argument is the threshold and the fourth the size of the operation. The limit is
// inclusive: 199 against 200 stays silent, 200 against 200 is announced.
TEST_F(MainWindowStatusTest, LongOperationBelowTheThresholdShowsNothing) {
    Main().ShowStatusMessage("before");
    Main().AnnounceLongOperation("Importing", "Please wait", 200, 199);
    EXPECT_FALSE(Main().LastBalloon().Shown);
    // Below the threshold the earlier message stays as well, so the call may not clear the pane
    // before it has compared the numbers.
    EXPECT_EQ(platform::ui::FromQString(Main().MessagesPane().text()), "before");

    Main().AnnounceLongOperation("Importing", "Please wait", 200, 200);
    EXPECT_TRUE(Main().LastBalloon().Shown);
    EXPECT_EQ(Main().LastBalloon().Title, "Importing");
}

// At 800 by 600 the title on the message pane takes the balloon's place. The size 500 is well over
// the threshold of 200, so the missing balloon is due to the screen alone.
TEST_F(MainWindowStatusTest, LongOperationOnASmallScreenShowsTheTitleOnTheMessagePane) {
    // The window was started in the fixture's constructor, so the announcement has to look at the
    // screen as it is now and not at a size remembered from the start.
    screen_.Set(platform::ui::ScreenProfile{800, 600, 96, true});
    // Leaves a balloon up, so the check below also covers that the small-screen path takes an
    // older one away.
    Main().ShowTrayMessage("Earlier", "balloon");
    Main().AnnounceLongOperation("Importing", "Please wait", 200, 500);
    EXPECT_FALSE(Main().LastBalloon().Shown);
    EXPECT_EQ(platform::ui::FromQString(Main().MessagesPane().text()), "Importing");
}

TEST_F(MainWindowStatusTest, MessagePaneColourAndClear) {
    // Red is more than a background: the text turns white with it so that it stays readable.
    Main().SetMessageColor(datamodel::kMessageColorRed);
    EXPECT_EQ(Main().MessagesPane().palette().color(QPalette::Window), QColor(255, 0, 0));
    EXPECT_EQ(Main().MessagesPane().palette().color(QPalette::WindowText), QColor(Qt::white));
    Main().ShowStatusMessage("Withholding exceeds the amount paid");
    // Clearing resets three things, the text, the background and the text colour. If only the text
    // went, the next ordinary message would still appear in white on red.
    Main().ClearStatusMessage();
    EXPECT_TRUE(Main().MessagesPane().text().isEmpty());
    EXPECT_EQ(Main().MessagesPane().palette().color(QPalette::Window), QApplication::palette().color(QPalette::Button));
    EXPECT_EQ(Main().MessagesPane().palette().color(QPalette::WindowText), QColor(Qt::black));
}

TEST_F(MainWindowStatusTest, MeterShowsProgressOfLongLoops) {
    // A child of a hidden window reports itself as not visible, so without showing the main window
    // the meter could never pass the visibility check after StartMeter.
    Main().show();
    EXPECT_FALSE(Main().Meter().isVisible());
    // The meter is driven through the services interface that the window implements, while the
    // results are read from the window's own widget.
    datamodel::MainWindowServices& services = Main();
    services.StartMeter(40);
    EXPECT_TRUE(Main().Meter().isVisible());
    EXPECT_EQ(Main().Meter().maximum(), 40);
    EXPECT_EQ(Main().Meter().value(), 0);
    // The argument is an absolute position within the maximum, not a percentage: 10 of 40 reads as
    // "25%".
    services.SetMeterProgress(10);
    EXPECT_EQ(platform::ui::FromQString(Main().Meter().text()), "25%");
    services.HideMeter();
    EXPECT_FALSE(Main().Meter().isVisible());
}

TEST_F(MainWindowStatusTest, WindowMenuListsTheFormWindows) {
    QMenu* windowMenu = nullptr;
    // The menu is found by its caption, and the assertion after the loop stops the test before a
    // missing menu would be dereferenced.
    for (QAction* action : Main().menuBar()->actions())
        if (action->text() == QStringLiteral("Window")) windowMenu = action->menu();
    ASSERT_NE(windowMenu, nullptr);
    // These windows are added straight to the MDI area and not through ShowTaxChild, so the menu
    // has to take its entries from the area's windows and their titles. The area owns the new
    // widgets.
    for (const char* title : {"1099-MISC - ACME01", "W-2 - ACME01"}) {
        QMdiSubWindow* form = Main().MdiArea().addSubWindow(new QWidget);
        form->setWindowTitle(platform::ui::ToQString(title));
        form->show();
    }
    // The entries are made when the menu is about to open, so the signal is sent by hand; without
    // it the two new windows would not be listed yet.
    emit windowMenu->aboutToShow();
    std::vector<std::string> items;
    for (QAction* action : windowMenu->actions())
        if (!action->isSeparator()) items.push_back(platform::ui::FromQString(action->text()));
    // The fixed commands come first and the windows follow in the order they were opened.
    // Separators were left out of the list above.
    EXPECT_EQ(items, (std::vector<std::string>{"Cascade", "Stack", "1099-MISC - ACME01", "W-2 - ACME01"}));
}

TEST_F(MainWindowStatusTest, ActiveClientPane) {
    Main().ShowClientOnLine();
    EXPECT_EQ(platform::ui::FromQString(Main().ClientOnLinePane().text()), "NO CLIENT");
    EXPECT_EQ(Hint(Main().ClientOnLinePane()), "NO CLIENT ACTIVE|No client on line");
    // Only the program's state is changed here, and the pane is not told. The next tick of the
    // message timer must notice the new client and update both caption and hint.
    program_.ActiveClientID = "ACME01";
    qytest::TickTimer(Main(), "Timer1");
    EXPECT_EQ(platform::ui::FromQString(Main().ClientOnLinePane().text()), "ACME01");
    EXPECT_EQ(Hint(Main().ClientOnLinePane()), "Active Client = ACME01|Client on line: ACME01");
}

// The message window shows the trimmed text, and blanks close it; the
// focus colouring pauses while the note is shown and is as before after.
TEST_F(MainWindowStatusTest, MessageWindowShowsTrimmedTextAndBlanksCloseIt) {
    TfmMsgWindow note(screen_);
    ShellEnvironment environment;
    // The callback hands out the test's own window, so its text and visibility can be read
    // directly.
    environment.MessageWindow = [&note] { return &note; };
    // The environment is passed in when the window is built, so the one made by the fixture's
    // constructor has to be replaced.
    TqlMain& main = RestartMainWindow(environment);
    // Both starting states are tried because the colouring must return to what it was: code that
    // simply switched it on afterwards would pass the first round and fail the second.
    for (const bool colouring : {true, false}) {
        SCOPED_TRACE(colouring ? "colouring" : "not colouring");
        main.FocusColor1().SetActive(colouring);
        main.ShowMessageWindow("  Months of coverage: enter 12  ");
        EXPECT_TRUE(note.isVisible());
        EXPECT_EQ(note.Text(), "Months of coverage: enter 12");
        EXPECT_EQ(main.FocusColor1().Active(), colouring);
        // Three blanks are nothing after trimming, and an empty text hides the note instead of
        // showing an empty one.
        main.ShowMessageWindow("   ");
        EXPECT_FALSE(note.isVisible());
    }
}

// The single byte E9 must arrive as U+00E9. Read as UTF-8 it would be an incomplete sequence and
// the letter would be lost.
TEST_F(MainWindowStatusTest, CopyToClipboardKeepsTheProgramsText) {
    // "\xE9" is the program's (Windows-1252) e acute.
    Main().CopyToClipboard("Intelligent Mail Barcode caf\xE9");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Intelligent Mail Barcode caf\u00E9"));
}

TEST_F(MainWindowStatusTest, CapsLockWarningOnlyWhenOnAndHiddenWhenOffAgain) {
    bool capsOn = false;
    ShellEnvironment environment;
    // The variable is captured by reference, so the test can switch the key on and off while the
    // same window lives.
    environment.CapsLockOn = [&capsOn] { return capsOn; };
    TqlMain& main = RestartMainWindow(environment);
    main.WarnCapsLock();
    EXPECT_FALSE(main.LastBalloon().Shown);
    capsOn = true;
    main.WarnCapsLock();
    EXPECT_TRUE(main.LastBalloon().Shown);
    EXPECT_EQ(main.LastBalloon().Title, "Caps Lock is ON");
    EXPECT_EQ(main.LastBalloon().Text, "Passwords are case sensitive");
    // The pane's check runs by itself while the window lives.
    ASSERT_NE(main.findChild<QTimer*>(QStringLiteral("CapsLockTimer")), nullptr);
    EXPECT_TRUE(main.findChild<QTimer*>(QStringLiteral("CapsLockTimer"))->isActive());
    // With the key still on, a tick leaves the warning up; only the tick after the key goes off
    // takes it away. The user therefore need not do anything to be rid of it.
    qytest::TickTimer(main, "CapsLockTimer");
    EXPECT_TRUE(main.LastBalloon().Shown);
    capsOn = false;
    qytest::TickTimer(main, "CapsLockTimer");
    EXPECT_FALSE(main.LastBalloon().Shown);
}

TEST_F(MainWindowStatusTest, RecordToolbarGlyphsFollowThePreferences) {
    // A button without the property would give 0 here, which is none of the expected numbers, so a
    // missing property also fails the test.
    auto image = [this](const char* name) { return Main().ToolButton(name)->property("imageIndex").toInt(); };
    EXPECT_EQ(image("sbDeleteRecipient"), 3);
    EXPECT_EQ(image("sbNewRecipient"), 1);
    // Deleting without confirmation changes the delete button from 3 to 49, and automatic
    // insertion changes the new button from 1 to 50. UpdateToolbarGlyphs is what carries the
    // changed preferences over to the buttons.
    program_.PrefConfirmDeletes = false;
    program_.PrefAutoInsert = true;
    Main().UpdateToolbarGlyphs();
    EXPECT_EQ(image("sbDeleteRecipient"), 49);
    EXPECT_EQ(image("sbNewRecipient"), 50);
}

TEST_F(MainWindowStatusTest, ToolPanelCollapsesAndComesBack) {
    Main().FormShow();
    Main().CollapseToolPanel();
    // Collapsed means a width of 1, not 0, and restoring brings back the full 150.
    EXPECT_EQ(Main().ToolPanelWidth(), 1);
    Main().RestoreToolPanel();
    EXPECT_EQ(Main().ToolPanelWidth(), 150);
}

TEST_F(MainWindowStatusTest, PendingAddressOpensOnTheNextTick) {
    RecordingLauncher launcher;
    // Set after the window was started, so the window has to reach the launcher through the
    // fixture at the moment of use.
    launcherInUse_ = &launcher;
    // Setting the address only stores it; the list must stay empty until a tick.
    Main().SetPendingURL("https://mail.example.test/inbox");
    EXPECT_TRUE(launcher.requests.empty());
    qytest::TickTimer(Main(), "Timer1");
    // The second tick proves that the address is forgotten once opened: one request is expected,
    // not two.
    qytest::TickTimer(Main(), "Timer1");
    EXPECT_EQ(launcher.requests, std::vector<std::string>{"url https://mail.example.test/inbox"});
}

TEST_F(MainWindowStatusTest, FormsAdvertisementOncePerRunAndOnlyWithItsPreference) {
    qytest::TickTimer(Main(), "Timer1");
    qytest::TickTimer(Main(), "Timer1");
    EXPECT_EQ(Main().FormsAdvertisementShows(), 1);
    // The advertisement's bracket leaves the timer running.
    EXPECT_TRUE(Main().TimerRunning());
    Main().StopMessageTimer();

    // The once-per-run limit belongs to the window, so only a fresh one can show that the
    // preference, and not the limit, holds the advertisement back.
    TqlMain& main = RestartMainWindow();
    // Changed after the restart because starting a window reads the preferences from the settings
    // again, which would undo an earlier change.
    program_.PrefFormsDivision = false;
    qytest::TickTimer(main, "Timer1");
    EXPECT_EQ(main.FormsAdvertisementShows(), 0);
}

// The real forms-ordering window at the first tick: unticking its box keeps
// it away at the next start.
TEST_F(MainWindowStatusTest, FormsOrderingWindowUntickedStaysAwayNextTime) {
    realFormsDivision_ = true;
    TqlMain& main = RestartMainWindow();
    // The window is modal and keeps control inside the tick until it is closed, so its answer has
    // to be arranged before the tick is sent.
    qytest::AnswerNextModal([](QWidget* modal) {
        auto* window = dynamic_cast<TfmFormsDivision*>(modal);
        ASSERT_NE(window, nullptr) << "the forms-ordering window was expected";
        window->ShowAtStartup().setChecked(false);
        window->close();
    });
    qytest::TickTimer(main, "Timer1");
    EXPECT_EQ(main.FormsAdvertisementShows(), 1);
    EXPECT_FALSE(program_.PrefFormsDivision);
    // The flag in memory would be lost at the restart, so the stored value is checked separately;
    // the second half of the test depends on it.
    EXPECT_EQ(StoredPreference("Desktop", "FormsDivision2024"), "0");
    main.StopMessageTimer();
    TqlMain& again = RestartMainWindow();
    EXPECT_FALSE(program_.PrefFormsDivision) << "read back from the settings";
    qytest::TickTimer(again, "Timer1");
    EXPECT_EQ(again.FormsAdvertisementShows(), 0);
    again.StopMessageTimer();
}

// The forms-ordering window of a first start belongs to the main window:
// it comes up over it, in front and drawn, with the main window's menus
// held only while it shows.
TEST_F(MainWindowStatusTest, TheFormsOrderingWindowComesUpDrawnOverTheMainWindow) {
    realFormsDivision_ = true;
    TqlMain& main = RestartMainWindow();
    // Large enough for the centre of the forms window to be expected within the main window's
    // frame.
    main.resize(1100, 760);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    // The checks in the callback run only if a modal window appears. Without this flag the test
    // could pass with most of its expectations never reached.
    bool seen = false;
    qytest::AnswerNextModal([&main, &seen](QWidget* modal) {
        auto* window = dynamic_cast<TfmFormsDivision*>(modal);
        ASSERT_NE(window, nullptr) << "the forms-ordering window was expected";
        seen = true;
        EXPECT_EQ(window->parentWidget(), &main);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        ASSERT_NE(window->windowHandle(), nullptr);
        // The widget parent checked above is Qt's ownership; the transient parent is what the
        // window system uses to keep the dialog over the main window. The native window must exist
        // before this can be asked.
        EXPECT_EQ(window->windowHandle()->transientParent(), main.windowHandle());
        EXPECT_TRUE(main.frameGeometry().contains(window->frameGeometry().center()));
        shell::testing::ExpectWindowLooksRight(*window, "forms_ordering_window");
        window->close();
    });
    qytest::TickTimer(main, "Timer1");
    EXPECT_TRUE(seen);
    EXPECT_EQ(main.FormsAdvertisementShows(), 1);
    main.StopMessageTimer();
}

// Delivers the event at once and without a real mouse. sendEvent does not take ownership, so an
// event on the stack is fine.
void Enter(QWidget& widget) {
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(&widget, &enter);
}

// Hints are made from the state at the moment of entering, so each change below is followed by
// another Enter before the hint is read.
TEST_F(MainWindowStatusTest, HintsBuiltWhenTheMouseEnters) {
    Enter(Main().MessagesPane());
    EXPECT_EQ(Hint(Main().MessagesPane()), "Message Panel:~Helpful hints and messages display here|");
    // A message on the pane takes the place of the general help text, which lets a message too
    // long for the pane be read in full.
    Main().ShowStatusMessage("3 returns printed");
    Enter(Main().MessagesPane());
    EXPECT_EQ(Hint(Main().MessagesPane()), "3 returns printed|");

    Enter(Main().ReturnCountPane());
    EXPECT_EQ(Hint(Main().ReturnCountPane()), "");
    program_.ActiveClientID = "ACME01";
    // Client and count are both set now. The first Enter, with neither, gave an empty hint.
    Main().ShowReturnCount(2);
    Enter(Main().ReturnCountPane());
    EXPECT_EQ(Hint(Main().ReturnCountPane()), "Total returns recorded for client \"ACME01\"|");
    auto* form = new QWidget;
    // The tag tells which form a window holds. With 1 in the active window, the return count, the
    // instructions pane and two toolbar buttons all name Form 1099-NEC, where the count's hint was
    // general a moment ago.
    form->setProperty("Tag", 1);
    Main().MdiArea().addSubWindow(form)->show();
    Enter(Main().ReturnCountPane());
    EXPECT_EQ(Hint(Main().ReturnCountPane()), "Total 1099-NEC returns recorded for client \"ACME01\"|");
    Enter(Main().InformationPane());
    EXPECT_EQ(Hint(Main().InformationPane()), "1099-NEC Instructions|IRS Instructions for Form 1099-NEC (Alt + F1)");
    Enter(*Main().ToolButton("sbDueDates"));
    EXPECT_EQ(Hint(*Main().ToolButton("sbDueDates")), "Click for 1099-NEC Due Dates (Ctrl + Alt + F1)");
    Enter(*Main().ToolButton("sbIRSInformation"));
    EXPECT_EQ(Hint(*Main().ToolButton("sbIRSInformation")), "Recent developments related to Form 1099-NEC");

    Enter(Main().DateTimePane());
    // An exact day can be expected only because the window under test does not take the date from
    // the real clock.
    EXPECT_EQ(Hint(Main().DateTimePane()), "|Monday, January 01, 2024");
    Enter(Main().CapsLockPane());
    EXPECT_EQ(Hint(Main().CapsLockPane()), "CAPS Lock is OFF|");
    Enter(Main().NumLockPane());
    EXPECT_EQ(Hint(Main().NumLockPane()), "NUM Lock is OFF|");
}

TEST_F(MainWindowStatusTest, StatusTipsGoToTheMessagePaneAndTheOtherPanesStay) {
    // Qt's main window would normally put such a tip into its status bar as a temporary message,
    // which hides the ordinary panes meanwhile. The empty current message shows that this did not
    // happen.
    QStatusTipEvent tip(QStringLiteral("Windows calculator"));
    QCoreApplication::sendEvent(&Main(), &tip);
    EXPECT_EQ(platform::ui::FromQString(Main().MessagesPane().text()), "Windows calculator");
    EXPECT_TRUE(Main().statusBar()->currentMessage().isEmpty());
}

TEST_F(MainWindowStatusTest, BalloonHintsFollowTheirPreferenceAndTheControlsState) {
    QToolButton& calculator = *Main().ToolButton("sbCalculator");          // long part only
    QToolButton& applications = *Main().ToolButton("sbIRSApplications"); // a balloon text
    QToolButton& dueDates = *Main().ToolButton("sbDueDates");            // disabled
    // Hands a tooltip event straight to the filter. True means the event is taken and Qt shows
    // nothing of its own; false lets it go on to the widget.
    auto filtered = [this](QWidget& widget) {
        QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), widget.mapToGlobal(QPoint(2, 2)));
        return Main().HintFilter().eventFilter(&widget, &help);
    };
    EXPECT_FALSE(filtered(calculator)) << "nothing to show in a balloon";
    EXPECT_TRUE(filtered(applications));
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), applications.toolTip());
    EXPECT_TRUE(filtered(dueDates)) << "no balloon over a disabled control";

    // A corner beyond the last is the last, also in the preference.
    program_.PrefHintCorner = 9;
    EXPECT_TRUE(filtered(applications));
    EXPECT_EQ(program_.PrefHintCorner, 3);
    QToolTip::hideText();

    // Without hints the event is taken and no balloon is asked for: the
    // one shown last keeps its text.
    program_.PrefHintsEnabled = false;
    // Puts up a text that differs from the button's, so a balloon shown in spite of the preference
    // would be noticed.
    QToolTip::showText(QPoint(0, 0), QStringLiteral("before"));
    EXPECT_TRUE(filtered(applications));
    EXPECT_NE(QToolTip::text(), applications.toolTip());

    QStatusTipEvent tip(QStringLiteral("Windows calculator"));
    // The same preference also silences the status tips: the message pane stays empty, where the
    // earlier test saw the tip appear.
    QCoreApplication::sendEvent(&Main(), &tip);
    EXPECT_TRUE(Main().MessagesPane().text().isEmpty());
}

TEST(HintBalloonTest, CornersAndDelays) {
    // QRect's right and bottom edges lie one short of start plus size, so the corners are
    // (100,219), (139,219), (100,200) and (139,200) for 0 to 3. The corner 200 is beyond the last
    // and gives (139,200) too.
    const QRect control(100, 200, 40, 20);
    struct Case {
        uint8_t corner;
        QPoint at;
    };
    for (const Case& c : {Case{0, control.bottomLeft()}, Case{1, control.bottomRight()}, Case{2, control.topLeft()},
                          Case{3, control.topRight()}, Case{200, control.topRight()}})
        EXPECT_EQ(HintBalloonPosition(control, c.corner), c.at) << int(c.corner);

    // The arguments are seconds and the results milliseconds: 2 becomes 2000 and 45 becomes 45000.
    // The wake-up delay is read back through the application's style, where Qt's own tooltips look
    // it up.
    SetHintDelays(2, 45);
    EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 2000);
    EXPECT_EQ(HintHideDelayMs(), 45000);
    // A second call must replace the first delay and not be ignored or added to it.
    SetHintDelays(1, 30);
    EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 1000);
}

TEST_F(MainWindowStatusTest, TheFirstMinimisingTellsWhereTheProgramWent) {
    Main().TrayIconMinimizeApp();
    EXPECT_TRUE(Main().LastBalloon().Shown);
    EXPECT_EQ(Main().LastBalloon().Title, "QUILLORY - Tax Form Preparation for 2024");
    EXPECT_EQ(Main().LastBalloon().Text, "To restore Quillory, click the flag icon below.");
    // Hides the first balloon, so that a second announcement would show up in the check below.
    Main().ShowTrayMessage("", "");
    Main().TrayIconMinimizeApp();
    EXPECT_FALSE(Main().LastBalloon().Shown);
}

// The update check.
class UpdateCheckTest : public MainWindowStatusTest {
protected:
    // The two parts are compared joined together, as "33.00D". The window already runs at this
    // point, so the version must be read when the check is made.
    UpdateCheckTest() { platform::SetProgramVersionInfo(platform::VersionInfo{"33.00", "D", ""}); }
    // The version is global to the process, so it is put back for the tests that follow.
    ~UpdateCheckTest() override { platform::ResetProgramVersionInfo(); }

    // Ticks of the message timer; a check that one starts runs beside the
    // window, and its answer is awaited.
    void Ticks(int count) {
        // Waiting after each tick keeps the count exact and makes sure a check has ended before
        // the next tick. QTest::qWait handles events meanwhile, so the answer can reach the
        // window.
        for (int i = 0; i < count; ++i) {
            qytest::TickTimer(Main(), "Timer1");
            while (Main().UpdateCheckRunning()) QTest::qWait(5);
        }
    }
};

TEST_F(UpdateCheckTest, AskedAtTheTwentiethTickOnlyAndOncePerRun) {
    FixedHttpClient http("33.00D");
    httpInUse_ = &http;
    Ticks(19);
    EXPECT_TRUE(http.urls.empty());
    // The tag counts the ticks, so one more makes the twentieth.
    EXPECT_EQ(Main().TimerTag(), 19);
    Ticks(1);
    ASSERT_EQ(http.urls.size(), 1U);
    EXPECT_NE(http.urls[0].find("CheckVersion.php"), std::string::npos);
    EXPECT_NE(http.urls[0].find("Alias=RA2024"), std::string::npos);
    EXPECT_TRUE(Main().UpdateCheckDone());
    EXPECT_TRUE(Main().TimerRunning()); // started again after the check
    Main().StopMessageTimer();
    // Forty more ticks leave room for two further checks if one were made every twenty, yet the
    // single request must remain the only one.
    Ticks(40);
    EXPECT_EQ(http.urls.size(), 1U);
    EXPECT_TRUE(Main().MessagesPane().text().isEmpty());
}

// The real HTTP client against a local server standing in for the
// maker's: the request line and the answer as the program sees them.
TEST_F(UpdateCheckTest, TheVersionServerIsAskedOverHttp) {
    qytest::FakeHttpServer server;
    server.Serve("/CheckVersion.php", "34.00");
    // The fake server's port is known only once it exists, so the address is put together here. No
    // HTTP client is put in the fixture's place in this test.
    SetVersionCheckHost("http://127.0.0.1:" + std::to_string(server.Port()));
    Ticks(20);
    SetVersionCheckHost("");
    // Comparing the whole list fixes the path and the query, and also that there was exactly one
    // request.
    EXPECT_EQ(server.Requests(), std::vector<std::string>{"/CheckVersion.php?Alias=RA2024"});
    EXPECT_EQ(Main().LastBalloon().Title, "A new version (34.00) is available!");
    Main().StopMessageTimer();
}

TEST_F(MainWindowStatusTest, TheTipOfTheDayComesWithTheFirstTickOnly) {
    qytest::TickTimer(Main(), "Timer1");
    qytest::TickTimer(Main(), "Timer1");
    EXPECT_EQ(tipShows_, 1);
    Main().StopMessageTimer();
}

TEST_F(UpdateCheckTest, NeverAskedWithThePreferenceOff) {
    FixedHttpClient http("34.00");
    httpInUse_ = &http;
    program_.PrefCheckForUpdates = false;
    // Sixty ticks go well past the twentieth. The check also stays marked as not done, unlike the
    // test without a local version, where it is done without a request.
    Ticks(60);
    EXPECT_TRUE(http.urls.empty());
    EXPECT_FALSE(Main().UpdateCheckDone());
}

// "33.00D" is the running version, and a line end after it must not make it look new. The last
// answer begins like a newer version but still counts as not understood, so a good beginning is
// not enough.
TEST_F(UpdateCheckTest, AnswersThatMeanUpToDate) {
    // A line end after the text is the server's; an answer that is no
    // version (an error page, bytes of a damaged answer) is not understood
    // and ends the check silently.
    for (const char* answer : {"?", "", "33.00D", "33.00D\n", "33.00D\r\n", "<html><body>Service Unavailable</body></html>",
                               "34.00\x01\xff"}) {
        FixedHttpClient http(answer);
        httpInUse_ = &http;
        RecordingLauncher launcher;
        launcherInUse_ = &launcher;
        // A window asks only once, so each answer needs a fresh one.
        TqlMain& main = RestartMainWindow();
        Ticks(20);
        // The one request proves that the check did take place, so the silence checked below is
        // its result and not a check that was skipped.
        EXPECT_EQ(http.urls.size(), 1U) << answer;
        EXPECT_FALSE(main.LastBalloon().Shown) << answer;
        EXPECT_TRUE(main.MessagesPane().text().isEmpty()) << answer;
        EXPECT_TRUE(launcher.requests.empty()) << answer;
        main.StopMessageTimer();
    }
}

TEST_F(UpdateCheckTest, ANewVersionIsAnnounced) {
    FixedHttpClient http("34.00A");
    httpInUse_ = &http;
    RecordingLauncher launcher;
    launcherInUse_ = &launcher;
    Ticks(20);
    const std::string title = "A new version (34.00A) is available!";
    EXPECT_TRUE(Main().LastBalloon().Shown);
    EXPECT_EQ(Main().LastBalloon().Title, title);
    EXPECT_EQ(Main().LastBalloon().Text, "(see \"About Quillory\" on the 'Help' menu)");
    // The pane shows the title, not the text that ShowTrayMessage puts there on a system without
    // balloons.
    EXPECT_EQ(platform::ui::FromQString(Main().MessagesPane().text()), title);
    // The sound is the only thing launched; no page is opened by itself.
    EXPECT_EQ(launcher.requests, std::vector<std::string>{"sound " + AppFolder() + "/RESOURCES/alert.wav"});
    Main().StopMessageTimer();
}

// "33.00d" differs from the running "33.00D" only in case, and is still announced as new.
TEST_F(UpdateCheckTest, CaseMattersInTheComparison) {
    FixedHttpClient http("33.00d");
    httpInUse_ = &http;
    Ticks(20);
    EXPECT_EQ(Main().LastBalloon().Title, "A new version (33.00d) is available!");
    Main().StopMessageTimer();
}

TEST_F(UpdateCheckTest, NoNetworkEndsSilentlyAndIsNotRetried) {
    FixedHttpClient http("", true);
    httpInUse_ = &http;
    Ticks(20);
    // The client records the address before it throws, so this counts the failed attempt.
    EXPECT_EQ(http.urls.size(), 1U);
    // A failed check counts as done, which is why the thirty ticks further down bring no second
    // request.
    EXPECT_TRUE(Main().UpdateCheckDone());
    EXPECT_FALSE(Main().LastBalloon().Shown);
    EXPECT_TRUE(Main().MessagesPane().text().isEmpty());
    Main().StopMessageTimer();
    Ticks(30);
    EXPECT_EQ(http.urls.size(), 1U);
}

TEST_F(UpdateCheckTest, NoLocalVersionAsksNobody) {
    // Takes away the version set by the fixture's constructor. With nothing to compare an answer
    // with, the check ends before any request and is still marked as done.
    platform::SetProgramVersionInfo(std::nullopt);
    FixedHttpClient http("34.00");
    httpInUse_ = &http;
    Ticks(20);
    EXPECT_TRUE(http.urls.empty());
    EXPECT_TRUE(Main().UpdateCheckDone());
    EXPECT_FALSE(Main().LastBalloon().Shown);
    Main().StopMessageTimer();
}

} // namespace
} // namespace shell::testing
