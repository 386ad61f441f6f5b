// The engine's password prompt and wait window, driven through the scripted
// dialog service and a manual clock.
#include "engine/access/engine_dialogs.h"

#include "platform/clock/clock.h"
#include "platform/ui/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zod {
namespace engine_dialogs_test {
namespace {

using platform::ui::RecordedPrompt;
using platform::ui::ScriptedDialogs;

TEST(ShowPasswordDialog, OkStoresThePasswordCancelLeavesIt) {
    ScriptedDialogs dialogs;
    dialogs.ExpectPassword("Database authentication", "", "Password:", std::string("new secret"))
        .ExpectPassword("Database authentication", "", "Password:", std::nullopt)
        .ExpectPassword("Database authentication", "RA2024", "Password:", std::string(""));

    std::string password = "old";
    EXPECT_TRUE(ShowPasswordDialog(dialogs, password, ""));
    EXPECT_EQ(password, "new secret");
    // Cancel and the window's close button both answer no password.
    EXPECT_FALSE(ShowPasswordDialog(dialogs, password, ""));
    EXPECT_EQ(password, "new secret");
    // OK with an empty edit is still OK.
    EXPECT_TRUE(ShowPasswordDialog(dialogs, password, "RA2024"));
    EXPECT_EQ(password, "");
    dialogs.Verify();
}

TEST(ShowPasswordDialog, HeadlessServiceCancels) {
    std::string password = "kept";
    EXPECT_FALSE(ShowPasswordDialog(NoWindowDialogs(), password, ""));
    EXPECT_EQ(password, "kept");
}

class WaitWindowTest : public ::testing::Test {
protected:
    void TearDown() override { dialogs_.Verify(); }

    std::vector<std::string> Prompts() const {
        std::vector<std::string> out;
        for (const RecordedPrompt& p : dialogs_.Prompts()) out.push_back(p.Describe());
        return out;
    }

    ScriptedDialogs dialogs_;
    platform::ManualClock clock_;
    platform::ScopedClock clockScope_{clock_};
};

TEST_F(WaitWindowTest, ShownAtOnceAndFinished) {
    TZODWaitWindow wait(dialogs_);
    EXPECT_EQ(wait.Text(), "Wait...");
    wait.SetProgress(0);
    wait.Start("Repairing table Client");
    wait.Show();
    EXPECT_TRUE(wait.Shown());
    EXPECT_FALSE(wait.ShowTimerEnabled());
    wait.SetProgress(40);
    wait.SetText("Repairing table Client: indexes");
    wait.Finish();
    EXPECT_TRUE(wait.Closed());
    EXPECT_FALSE(wait.Shown());
    EXPECT_EQ(Prompts(), (std::vector<std::string>{"wait window \"Repairing table Client\"",
                                                   "wait window \"Repairing table Client: indexes\"",
                                                   "wait window hidden"}));
}

// Without Show, the timer shows the window 500 ms after Start, unless the
// progress already stands above 50 or the work is over.
TEST_F(WaitWindowTest, TheShowTimer) {
    struct Case {
        const char* what;
        int32_t progress;
        bool finishFirst;
        bool shown;
    };
    const Case cases[] = {
        {"progress at 0", 0, false, true},
        {"progress at 50", 50, false, true},
        {"progress above 50", 51, false, false},
        {"finished before the timer", 0, true, false},
    };
    for (const Case& c : cases) {
        TZODWaitWindow wait(dialogs_);
        wait.Start("Copying table");
        wait.SetProgress(c.progress);
        clock_.Advance(499);
        wait.Poll();
        EXPECT_FALSE(wait.Shown()) << c.what;
        if (c.finishFirst) wait.Finish();
        clock_.Advance(1);
        wait.Poll();
        EXPECT_EQ(wait.Shown(), c.shown) << c.what;
        EXPECT_FALSE(wait.ShowTimerEnabled()) << c.what;
        wait.Finish();
    }
    EXPECT_EQ(dialogs_.WaitTexts(), (std::vector<std::string>{"Copying table", "Copying table"}));
    EXPECT_FALSE(dialogs_.WaitShown());
}

TEST_F(WaitWindowTest, AbortDoesNotClose) {
    TZODWaitWindow wait(dialogs_);
    wait.Start("Importing");
    wait.Show();
    wait.Abort();
    EXPECT_TRUE(wait.Aborted());
    EXPECT_TRUE(wait.Shown());
    EXPECT_FALSE(wait.Closed());
    EXPECT_TRUE(dialogs_.WaitShown());
    wait.Finish();
    EXPECT_FALSE(dialogs_.WaitShown());
    // A new start clears the abort.
    wait.Start("Importing again");
    EXPECT_FALSE(wait.Aborted());
    EXPECT_FALSE(wait.Closed());
}

// Background mode hides the window; restoring the application starts it
// again with its text, so it comes back after 500 ms while the progress is
// at most 50.
TEST_F(WaitWindowTest, BackgroundModeAndRestore) {
    TZODWaitWindow wait(dialogs_);
    wait.Start("Restructuring");
    wait.Show();
    wait.SetProgress(30);
    wait.EnterBackgroundMode();
    EXPECT_FALSE(wait.Shown());
    EXPECT_TRUE(wait.InBackground());
    clock_.Advance(1000);
    wait.Poll();
    EXPECT_FALSE(wait.Shown());
    wait.RestoreFromBackground();
    EXPECT_FALSE(wait.InBackground());
    EXPECT_TRUE(wait.ShowTimerEnabled());
    clock_.Advance(500);
    wait.Poll();
    EXPECT_TRUE(wait.Shown());

    // Restored once the work is more than half done: stays hidden.
    wait.EnterBackgroundMode();
    wait.SetProgress(80);
    wait.RestoreFromBackground();
    clock_.Advance(500);
    wait.Poll();
    EXPECT_FALSE(wait.Shown());
    wait.Finish();
    EXPECT_EQ(Prompts(), (std::vector<std::string>{"wait window \"Restructuring\"", "wait window hidden",
                                                   "wait window \"Restructuring\"", "wait window hidden"}));
}

TEST_F(WaitWindowTest, DestroyingAShownWindowHidesIt) {
    {
        TZODWaitWindow wait(dialogs_);
        wait.Start("Copying");
        wait.Show();
    }
    EXPECT_FALSE(dialogs_.WaitShown());
}

} // namespace
} // namespace engine_dialogs_test
} // namespace zod
