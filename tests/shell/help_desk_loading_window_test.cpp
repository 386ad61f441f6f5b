// Tests of the remote-support loading window: its caption, panel and
// window flags, the timer that starts when it shows, the ticks after which
// it closes by itself, the window probe that closes it early, the creator
// told of its end, and its picture. Ticks are called directly; no test
// waits for the timer.
#include "shell/help_desk_loading_window.h"

#include "platform/widgets/qt_text.h"
#include "tests/shell/window_screenshot.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace shell {
namespace {

using platform::ui::FromQString;

class HelpDeskLoadingTest : public ::testing::Test {
protected:
    ~HelpDeskLoadingTest() override {
        delete window_.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    TfmHelpDeskLoading& Make(std::function<bool()> probe) {
        window_ = new TfmHelpDeskLoading(std::move(probe), [this] { ++destroyed_; }, nullptr);
        return *window_;
    }

    // Runs the deletions the closing asked for.
    static void DeleteClosed() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QPointer<TfmHelpDeskLoading> window_;
    int destroyed_ = 0;
};

TEST_F(HelpDeskLoadingTest, ShowsItsCaptionAndPanelAboveTheOtherWindows) {
    TfmHelpDeskLoading& window = Make({});
    EXPECT_EQ(FromQString(window.windowTitle()), "Connecting to remote server...");
    EXPECT_EQ(FromQString(window.Panel().text()), "A secure connection is now being created...");
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // No caption buttons.
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(window.testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(window.cursor().shape(), Qt::BusyCursor);
    EXPECT_EQ(window.Ticks(), 0);
}

TEST_F(HelpDeskLoadingTest, TheTimerTicksEachSecondOnceShownAndStopsAtTheClose) {
    TfmHelpDeskLoading& window = Make({});
    EXPECT_FALSE(window.Timer().isActive());
    EXPECT_EQ(window.Timer().interval(), 1000);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(window.Timer().isActive());
    window.close();
    EXPECT_FALSE(window.Timer().isActive());
}

TEST_F(HelpDeskLoadingTest, ClosesAfterThirtyTicksOrWhenTheRemoteWindowAppears) {
    struct Case {
        const char* name;
        // The tick at which the probe first answers true; 0: never; -1: no
        // probe at all.
        int appearsAt;
        int closesAt;
    };
    const std::vector<Case> cases = {
        {"no probe", -1, 31},
        {"the window never appears", 0, 31},
        {"the window is there at the first tick", 1, 1},
        {"the window appears after twelve seconds", 12, 12},
        {"the window appears at the last tick", 31, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        destroyed_ = 0;
        int probed = 0;
        std::function<bool()> probe;
        if (c.appearsAt >= 0) {
            probe = [&probed, appearsAt = c.appearsAt] { return appearsAt > 0 && ++probed >= appearsAt; };
        }
        TfmHelpDeskLoading& window = Make(probe);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        for (int tick = 1; tick < c.closesAt; ++tick) {
            window.TimerTick();
            ASSERT_TRUE(window.isVisible()) << "closed at tick " << tick;
        }
        window.TimerTick();
        EXPECT_EQ(window.Ticks(), c.closesAt);
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(destroyed_, 0);
        DeleteClosed();
        // Closed, freed, and the creator was told once.
        EXPECT_TRUE(window_.isNull());
        EXPECT_EQ(destroyed_, 1);
    }
}

TEST_F(HelpDeskLoadingTest, ScreenshotOfTheWindow) {
    TfmHelpDeskLoading& window = Make({});
    window.show();
    EXPECT_EQ(FromQString(window.windowTitle()), "Connecting to remote server...");
    EXPECT_TRUE(window.Panel().isVisible());
    testing::ExpectWindowLooksRight(window, "help_desk_loading");
}

} // namespace
} // namespace shell
