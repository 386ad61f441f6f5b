// The progress window of a long run and the "Loading..." window, driven as
// a person and a caller drive them: close requests refused while the run
// works, the bar as the caller sets it, the finished state shown modally
// until OK, the blink of the finished caption (its timer's handler called
// tick by tick), the message loop let run on every change, and a picture
// of each window.
#include "shell/progress_window.h"
#include "shell/wait_window.h"

#include "platform/widgets/qt_text.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace shell::testing {
namespace {

// The part of `bar` that is filled, 0 to 1; -1 when it shows the busy
// indicator (an empty range) instead of a filled part.
double ProgressFilledPart(const QProgressBar& bar) {
    if (bar.maximum() <= bar.minimum()) return -1;
    return static_cast<double>(bar.value() - bar.minimum()) / (bar.maximum() - bar.minimum());
}

// Runs `change` and answers whether the message loop ran during it: a
// queued call posted before it must have been delivered after it.
bool ProgressLetsTheLoopRun(const std::function<void()>& change) {
    bool ran = false;
    QMetaObject::invokeMethod(qApp, [&ran] { ran = true; }, Qt::QueuedConnection);
    change();
    const bool duringChange = ran;
    QCoreApplication::processEvents(); // leaves no queued call behind
    return duringChange;
}

// The ways a person asks a window to close.
struct ProgressCloseRequest {
    const char* name;
    std::function<void(QWidget&)> ask;
};

const std::vector<ProgressCloseRequest>& ProgressCloseRequests() {
    static const std::vector<ProgressCloseRequest> requests = {
        {"Escape", [](QWidget& window) { QTest::keyClick(&window, Qt::Key_Escape); }},
        // What the window system sends for Alt+F4 or the title bar's close.
        {"Alt+F4", [](QWidget& window) { window.windowHandle()->close(); }},
        {"close()", [](QWidget& window) { window.close(); }},
    };
    return requests;
}

TEST(ProgressWindowTest, StartsInTheWorkingState) {
    TqlProgress window;
    EXPECT_EQ(window.objectName(), QStringLiteral("qlProgress"));
    EXPECT_EQ(window.Caption(), "");
    EXPECT_EQ(window.Description()->text(), QStringLiteral("Description"));
    EXPECT_EQ(window.Label1()->text(), QStringLiteral("Working"));
    EXPECT_FALSE(window.bOK()->isVisibleTo(&window));
    EXPECT_FALSE(window.Timer1()->isActive());
    EXPECT_EQ(window.Timer1()->interval(), 1000);
    EXPECT_FALSE(window.AllowClose());
    EXPECT_EQ(ProgressFilledPart(*window.ProgressBar()), 0.0);
    // A dialog without the system menu's buttons.
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowSystemMenuHint));
}

TEST(ProgressWindowTest, CloseRequestsAreRefusedUntilCloseIsAllowed) {
    for (const ProgressCloseRequest& request : ProgressCloseRequests()) {
        for (const bool allow : {false, true}) {
            SCOPED_TRACE(std::string(request.name) + (allow ? " allowed" : " refused"));
            TqlProgress window;
            window.SetCaption("Verifying");
            window.SetTotalParts(10);
            window.SetPartsComplete(4);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            window.SetAllowClose(allow);
            request.ask(window);
            QCoreApplication::processEvents();
            EXPECT_EQ(window.isVisible(), !allow);
            EXPECT_EQ(window.PartsComplete(), 4);
        }
    }
}

TEST(ProgressWindowTest, BarShowsThePartsTheCallerSets) {
    struct Case {
        int32_t total;
        int32_t done;
        double filled;
    };
    const std::vector<Case> cases = {
        {0, 0, 0.0},   // no parts: an empty bar, not a busy indicator
        {0, 5, 0.0},   //
        {10, 0, 0.0},  //
        {10, 3, 0.3},  //
        {10, 10, 1.0}, //
        {10, 15, 1.0}, // more done than there are parts: full
        {10, -1, 0.0}, //
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.done) + " of " + std::to_string(c.total));
        TqlProgress window;
        window.SetTotalParts(c.total);
        window.SetPartsComplete(c.done);
        EXPECT_DOUBLE_EQ(ProgressFilledPart(*window.ProgressBar()), c.filled);
        EXPECT_EQ(window.TotalParts(), c.total);
        EXPECT_EQ(window.PartsComplete(), c.done);
    }
}

TEST(ProgressWindowTest, EveryChangeOfTheBarLetsTheMessageLoopRun) {
    TqlProgress window;
    window.show();
    EXPECT_TRUE(ProgressLetsTheLoopRun([&] { window.SetTotalParts(50); }));
    EXPECT_TRUE(ProgressLetsTheLoopRun([&] { window.SetPartsComplete(1); }));
    EXPECT_FALSE(ProgressLetsTheLoopRun([&] { window.SetDescription("Total Records = 50"); }));
}

TEST(ProgressWindowTest, MarkCompleteHidesTheWindowInItsFinishedState) {
    struct Case {
        int32_t total;
        double filled;
    };
    for (const Case c : {Case{50, 1.0}, Case{0, 0.0}}) {
        SCOPED_TRACE(c.total);
        TqlProgress window;
        window.SetCaption("Verifying");
        window.SetTotalParts(c.total);
        window.SetPartsComplete(0);
        window.SetDescription("Total Records = 50");
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.MarkComplete();
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(window.BlinkText(), "Verifying (Complete)");
        EXPECT_EQ(window.Label1()->text(), QString());
        EXPECT_TRUE(window.bOK()->isVisibleTo(&window));
        EXPECT_EQ(window.focusWidget(), window.bOK());
        EXPECT_TRUE(window.Timer1()->isActive());
        EXPECT_EQ(window.PartsComplete(), c.total);
        EXPECT_DOUBLE_EQ(ProgressFilledPart(*window.ProgressBar()), c.filled);
        EXPECT_EQ(window.Description()->text(), QStringLiteral("Total Records = 50"));
    }
}

// After the finished window is shown the caption disappears for one tick
// and then reads caption + " (Complete)", and the timer stops.
TEST(ProgressWindowTest, FinishedCaptionBlinksOnceAndStays) {
    struct Tick {
        std::string caption;
        bool timerRuns;
    };
    struct Case {
        std::string caption;
        std::vector<Tick> ticks;
    };
    const std::vector<Case> cases = {
        {"Verifying", {{"", true}, {"Verifying (Complete)", false}}},
        {"", {{" (Complete)", false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("caption \"" + c.caption + "\"");
        TqlProgress window;
        window.SetCaption(c.caption);
        window.SetTotalParts(3);
        window.MarkComplete();
        EXPECT_EQ(window.Caption(), c.caption);
        for (const Tick& tick : c.ticks) {
            ASSERT_TRUE(window.Timer1()->isActive());
            window.Timer1Timer();
            EXPECT_EQ(window.Caption(), tick.caption);
            EXPECT_EQ(window.Timer1()->isActive(), tick.timerRuns);
        }
    }
}

// The order of the Verify commands with a clean log: finished, shown
// modally, OK closes it. Escape does not close the finished window either.
TEST(ProgressWindowScreenshotTest, FinishedWindowStaysUntilOk) {
    TqlProgress window;
    window.SetCaption("Verifying");
    window.SetTotalParts(120);
    window.SetPartsComplete(0);
    window.SetDescription("Total Records = 120");
    window.show();
    ExpectWindowLooksRight(window, "progress_working");
    for (int32_t done = 1; done <= 120; ++done) window.SetPartsComplete(done);
    window.MarkComplete();

    bool answered = false;
    qytest::AnswerNextModal([&](QWidget* modal) {
        ASSERT_EQ(modal, &window);
        window.Timer1Timer();
        window.Timer1Timer();
        ExpectWindowLooksRight(window, "progress_complete");
        QTest::keyClick(&window, Qt::Key_Escape);
        EXPECT_TRUE(window.isVisible());
        QTest::mouseClick(window.bOK(), Qt::LeftButton);
        answered = true;
    });
    window.exec();
    EXPECT_TRUE(answered);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.AllowClose());
    EXPECT_EQ(window.Caption(), "Verifying (Complete)");
    EXPECT_FALSE(window.Timer1()->isActive());
}

TEST(WaitWindowTest, StartsAsALoadingToolWindow) {
    TfrmQLWait window;
    EXPECT_EQ(window.objectName(), QStringLiteral("frmQLWait"));
    EXPECT_EQ(window.Caption(), "Loading...");
    EXPECT_EQ(window.windowType(), Qt::Tool);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_EQ(window.ProgressBar()->minimum(), 0);
    EXPECT_EQ(window.ProgressBar()->maximum(), 16500);
    EXPECT_EQ(window.ProgressBar()->value(), 0);
}

TEST(WaitWindowTest, StepItMovesTheBarByOneAndLetsTheLoopRun) {
    TfrmQLWait window;
    window.ProgressBar()->setMaximum(3);
    window.show();
    std::vector<int> positions;
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(ProgressLetsTheLoopRun([&] { window.StepIt(); }));
        positions.push_back(window.ProgressBar()->value());
    }
    // Past the maximum the bar starts again.
    EXPECT_EQ(positions, (std::vector<int>{1, 2, 3, 0}));
}

TEST(WaitWindowScreenshotTest, LoadingWindow) {
    TfrmQLWait window;
    window.ProgressBar()->setMaximum(40);
    for (int i = 0; i < 15; ++i) window.StepIt();
    window.show();
    ExpectWindowLooksRight(window, "wait_loading");
    window.SetCaption("Reading IRS file...");
    ExpectWindowLooksRight(window, "wait_own_caption");
}

} // namespace
} // namespace shell::testing
