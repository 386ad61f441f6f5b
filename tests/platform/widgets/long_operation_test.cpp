// The progress window of a long run: it draws the bar at most once per
// pace of the clock, lets no click or key of the user's reach another
// window while the run lets events through (neither through the window
// system nor sent straight to a widget), stops the run on Cancel, Escape
// or a close request, and leaves with its scope, also through an error. A
// step run aside (on a thread of its own) keeps the events going with the
// same gate, cannot be cancelled half way, and passes its error on. A
// question asked while the window shows belongs to it.
#include "platform/widgets/long_operation.h"

#include "platform/clock/clock.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/widgets/prompt_owner.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace platform::ui {
namespace long_operation_test {
namespace {

class LongOperationTest : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_NO_THROW(dialogs_.Verify()); }

    platform::ManualClock clock_;
    ScriptedDialogs dialogs_;
};

TEST_F(LongOperationTest, TheBarIsDrawnAtTheFirstStepAndThenOncePerPace) {
    LongOperation run(nullptr, clock_, dialogs_, "Writing", "Appending RIRIDE");
    EXPECT_TRUE(run.Window().isVisible());
    EXPECT_EQ(run.Window().windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(run.Text().text(), QStringLiteral("Appending RIRIDE"));
    struct Step {
        uint64_t advance;
        int64_t done;
        int shown;
    };
    const Step steps[] = {
        {0, 1, 1},                                   // the first step draws
        {0, 2, 1},                                   // the pace is not due
        {kLongOperationPaceMilliseconds - 1, 3, 1},  // nor a moment before it
        {1, 4, 4},                                   // due again
        {10, 5, 4},
        {kLongOperationPaceMilliseconds, 6, 6},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.done);
        clock_.Advance(step.advance);
        EXPECT_TRUE(run.Step(step.done, 10));
        EXPECT_EQ(run.Bar().maximum(), 10);
        EXPECT_EQ(run.Bar().value(), step.shown);
    }
}

TEST_F(LongOperationTest, InputForOtherWindowsIsDroppedWhileTheRunLetsEventsThrough) {
    QPushButton other(QStringLiteral("Delete"));
    int clicked = 0;
    QObject::connect(&other, &QPushButton::clicked, [&clicked] { ++clicked; });
    other.resize(120, 40);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    const QPoint middle = other.rect().center();
    {
        LongOperation run(nullptr, clock_, dialogs_, "Printing");
        bool tried = false;
        QTimer::singleShot(0, &other, [&] {
            // Through the window system, and straight to the widget.
            QTest::mouseClick(other.windowHandle(), Qt::LeftButton, Qt::NoModifier, middle);
            QTest::mouseClick(&other, Qt::LeftButton, Qt::NoModifier, middle);
            QTest::keyClick(&other, Qt::Key_Space);
            other.close();
            tried = true;
        });
        EXPECT_TRUE(run.Step(1, 2));
        EXPECT_TRUE(tried);
        EXPECT_EQ(clicked, 0);
        EXPECT_TRUE(other.isVisible()) << "a close request reached the other window";
    }
    // The run over, the same click goes through.
    QTest::mouseClick(&other, Qt::LeftButton, Qt::NoModifier, middle);
    EXPECT_EQ(clicked, 1);
}

TEST_F(LongOperationTest, CancelEscapeAndACloseRequestStopTheRun) {
    struct Case {
        const char* name;
        void (*stop)(LongOperation& run);
    };
    const Case cases[] = {
        {"Cancel", [](LongOperation& run) { QTest::mouseClick(&run.CancelButton(), Qt::LeftButton); }},
        {"Escape", [](LongOperation& run) { QTest::keyClick(&run.Window(), Qt::Key_Escape); }},
        {"a close request", [](LongOperation& run) { run.Window().close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LongOperation run(nullptr, clock_, dialogs_, "Importing");
        EXPECT_TRUE(run.Step(0, 3));
        QTimer::singleShot(0, &run.Window(), [&run, &c] { c.stop(run); });
        clock_.Advance(kLongOperationPaceMilliseconds);
        EXPECT_FALSE(run.Step(1, 3));
        EXPECT_TRUE(run.Cancelled());
        EXPECT_TRUE(run.Window().isVisible()) << "the window stays until its run ends";
        // Every later step answers the same, due or not.
        EXPECT_FALSE(run.Step(2, 3));
    }
}

TEST_F(LongOperationTest, TheWindowEndsWithItsScopeAlsoThroughAnError) {
    QPointer<QDialog> window;
    try {
        LongOperation run(nullptr, clock_, dialogs_, "Verifying");
        window = &run.Window();
        ASSERT_TRUE(window->isVisible());
        throw std::runtime_error("the walk failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(window, nullptr);
}

// The work aside waits for a timer of the user-interface thread: it ends
// only because the events go on while it runs. The timer meanwhile tries a
// click on another window and on Cancel.
TEST_F(LongOperationTest, WorkRunAsideKeepsTheEventsGoingWithInputHeldAndNoCancel) {
    QPushButton other(QStringLiteral("Close"));
    int clicked = 0;
    QObject::connect(&other, &QPushButton::clicked, [&clicked] { ++clicked; });
    other.resize(120, 40);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    LongOperation run(nullptr, clock_, dialogs_, "Importing");
    EXPECT_TRUE(run.Step(0, 1));
    std::atomic<bool> pinged{false};
    bool cancelEnabled = true;
    QTimer::singleShot(0, &other, [&] {
        QTest::mouseClick(&other, Qt::LeftButton, Qt::NoModifier, other.rect().center());
        cancelEnabled = run.CancelButton().isEnabled();
        QTest::mouseClick(&run.CancelButton(), Qt::LeftButton);
        QTest::keyClick(&run.Window(), Qt::Key_Escape);
        pinged = true;
    });
    bool sawPing = false;
    run.RunAside([&pinged, &sawPing] {
        // A bound, so that a fault ends the test instead of hanging it.
        for (int wait = 0; wait < 1000 && !pinged; ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        sawPing = pinged;
    });
    EXPECT_TRUE(sawPing) << "no event ran while the work ran aside";
    EXPECT_FALSE(cancelEnabled);
    EXPECT_EQ(clicked, 0);
    EXPECT_FALSE(run.Cancelled()) << "a step run aside cannot be cancelled half way";
    EXPECT_TRUE(run.CancelButton().isEnabled());
    clock_.Advance(kLongOperationPaceMilliseconds);
    EXPECT_TRUE(run.Step(1, 1));
}

// The question of a run comes in front of the run's window, also in a
// run within a run; once the window is gone the prompts are the service's
// own again.
TEST_F(LongOperationTest, AQuestionAskedDuringTheRunBelongsToItsWindow) {
    const auto ask = [this] {
        dialogs_.ExpectMessageBox("Okay to proceed?", "Confirm", DialogButtons::YesNo, DialogIcon::Question,
                                  DialogResult::Yes);
        dialogs_.ShowMessageBox(MessageDialog(DialogType::Confirmation, "Okay to proceed?", DialogButtons::YesNo));
        return dialogs_.Prompts().back().Owner;
    };
    {
        LongOperation run(nullptr, clock_, dialogs_, "Importing");
        EXPECT_EQ(ask(), PromptOwnerOf(run.Window()));
        {
            LongOperation inner(nullptr, clock_, dialogs_, "Computing totals");
            EXPECT_EQ(ask(), PromptOwnerOf(inner.Window()));
        }
        EXPECT_EQ(ask(), PromptOwnerOf(run.Window())) << "the outer run's window again";
    }
    EXPECT_EQ(ask(), nullptr);
}

TEST_F(LongOperationTest, AnErrorOfWorkRunAsidePassesOn) {
    LongOperation run(nullptr, clock_, dialogs_, "Importing");
    EXPECT_THROW(run.RunAside([] { throw std::runtime_error("the commit failed"); }), std::runtime_error);
    EXPECT_TRUE(run.Window().isVisible());
    EXPECT_TRUE(run.CancelButton().isEnabled());
}

} // namespace
} // namespace long_operation_test
} // namespace platform::ui
