// A picture of the real main window under the offscreen platform, saved as
// main_window@x<scale>.png in the test build folder (the path is printed),
// with the checks of what it must show: the caption, the six menus, the
// tool panel's buttons and the status bar's panes, and the layout checks
// of what a person would notice (overlapping or cut controls). The test
// runs at display scales 1 and 1.5 (see CMakeLists.txt).
#include "platform/widgets/qt_text.h"
#include "tests/shell/main_window_fixture.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_timer_tick.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenuBar>
#include <QPixmap>
#include <QProgressBar>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

#include <set>
#include <string>
#include <vector>

namespace shell::testing {
namespace {

class MainWindowScreenshotTest : public MainWindowTest {};

TEST_F(MainWindowScreenshotTest, ShowsCaptionMenusToolPanelAndStatusPanes) {
    WriteIniForDefaultDatabase();
    program_.ActiveClientID = "ACME01";
    TqlMain& main = StartMainWindow();
    main.resize(1280, 800);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    main.StartMessageTimer();
    qytest::TickTimer(main, "Timer1");
    main.ShowReturnCount(12);
    main.ShowTINMatchingStatus(true, "0", 17);
    main.ShowStatusMessage("Ready");
    QCoreApplication::processEvents();

    ExpectWindowLooksRight(main, "main_window");
    const QImage image = main.grab().toImage();
    EXPECT_GE(image.width(), 1000);
    // Not one flat colour: something was drawn.
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7) colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 20U);

    EXPECT_EQ(platform::ui::FromQString(main.windowTitle()), "QUILLORY - Tax Form Preparation for 2024");

    // The menus as the tick captions them with no form window open; the
    // separator before "Help Desk" shows only with one.
    std::vector<std::string> menus;
    for (QAction* action : main.menuBar()->actions())
        if (action->isVisible()) menus.push_back(platform::ui::FromQString(action->text()));
    EXPECT_EQ(menus, (std::vector<std::string>{"&Module", "&Preferences", "&Forms", "Window", "Help Desk", "Help"}));

    struct Button {
        const char* name;
        const char* caption;
        bool enabled;
    };
    const Button buttons[] = {
        {"sbClientManagement", "Client Management", true}, {"sbForms", "Open a Form", true}, // a client is active
        {"sbNewRecipient", "New (Ins)", false},            {"sbLocateRecipient", "Locate (F5)", false},
        {"sbDeleteRecipient", "Delete Record", false},     {"sbTotals", "Totals (F9)", false},
        {"sbFirst", "First Record", false},                {"sbPrior", "Prior Record", false},
        {"sbNext", "Next Record", false},                  {"sbLast", "Last Record", false},
        {"sbPrint", "Control Report", false},              {"sbPrintForms", "Print Forms", false},
        {"sbMagMedia", "Electronic Reporting", false},     {"sbOK", "Save (F8)", false},
        {"sbCancel", "Cancel (Esc)", false},               {"sbExit", "Exit RA2024", true},
        {"sbCalculator", "Calculator", true},              {"sbDueDates", "Due Dates", false},
        {"sbIRSInformation", "Recent Changes", false},     {"sbInformation", "IRS Instructions", false},
        {"sbBulkImportUtility", "Bulk Import Utility", true}, {"sbIRSApplications", "IRS Applications", true},
    };
    ASSERT_EQ(main.ToolButtons().size(), std::size(buttons));
    for (std::size_t i = 0; i < std::size(buttons); ++i) {
        const QToolButton* button = main.ToolButtons()[i];
        EXPECT_EQ(platform::ui::FromQString(button->objectName()), buttons[i].name);
        EXPECT_EQ(platform::ui::FromQString(button->text()), buttons[i].caption);
        EXPECT_EQ(button->isEnabled(), buttons[i].enabled) << buttons[i].name;
        EXPECT_TRUE(button->isVisible()) << buttons[i].name;
        EXPECT_EQ(button->width(), 148) << buttons[i].name;
    }
    EXPECT_EQ(main.ToolPanelWidth(), 150);

    // The instructions glyph shows only with a form window open.
    EXPECT_FALSE(main.InformationPane().isVisible());
    const char* const panes[] = {"pnDateTime",    "pnClientOnLine", "CapsLock",        "NumLock",
                                 "pnTINStatus",   "pnTimerStatus",  "pnQLInstalled",   "pnSocialMedia",
                                 "pnFormsDivision", "pnReturnCount",  "pnCurrentUser", "pnMessages"};
    int left = -1;
    for (const char* name : panes) {
        const QWidget* pane = main.statusBar()->findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(pane, nullptr) << name;
        EXPECT_TRUE(pane->isVisible()) << name;
        EXPECT_GT(pane->x(), left) << name << " is out of order";
        left = pane->x();
    }
    EXPECT_FALSE(main.Meter().isVisible());
    EXPECT_EQ(platform::ui::FromQString(main.DateTimePane().text()), "01/01/2024"); // the manual clock's day
    EXPECT_EQ(platform::ui::FromQString(main.ClientOnLinePane().text()), "ACME01");
    EXPECT_EQ(platform::ui::FromQString(main.ReturnCountPane().text()), "12 Returns");
    EXPECT_EQ(platform::ui::FromQString(main.FormsDivisionPane().text()), "Order Forms");
    EXPECT_EQ(main.TimerStatusPane().ImageIndex(), 152);
    EXPECT_EQ(main.TINStatusPane().ImageIndex(), 76);
    EXPECT_EQ(main.InformationPane().ImageIndex(), 37);
    EXPECT_EQ(main.CurrentUserPane().ImageIndex(), 55);
    EXPECT_EQ(platform::ui::FromQString(main.MessagesPane().text()), "Ready");
    main.StopMessageTimer();
}

// The tool panel's buttons act on a click and take no focus, as the form's
// boxes keep it: a start with a client active (a restart) leaves the focus
// on none of them, nor does Tab ever reach one, so that no Enter or Space
// meant for a box runs "Exit RA2024".
TEST_F(MainWindowScreenshotTest, TheToolPanelButtonsNeverHoldTheFocus) {
    WriteIniForDefaultDatabase();
    program_.ActiveClientID = "ACME01";
    TqlMain& main = StartMainWindow();
    main.resize(1280, 800);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    main.activateWindow();
    QCoreApplication::processEvents();
    const auto onATool = [&main]() -> std::string {
        for (const QToolButton* button : main.ToolButtons())
            if (QApplication::focusWidget() == button) return platform::ui::FromQString(button->objectName());
        return {};
    };
    EXPECT_EQ(onATool(), "");
    for (const QToolButton* button : main.ToolButtons())
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus) << platform::ui::FromQString(button->objectName());
    for (int press = 0; press < 2 * static_cast<int>(main.ToolButtons().size()); ++press) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : &main, Qt::Key_Tab);
        QCoreApplication::processEvents();
        ASSERT_EQ(onATool(), "") << "after " << press + 1 << " Tab presses";
    }
    ExpectWindowLooksRight(main, "main_window_started_again");
}

} // namespace
} // namespace shell::testing
