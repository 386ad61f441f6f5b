// Tests of Module > "Manifest Management and Testing...": the item runs the
// window the program start hands the main window, with the message timer
// stopped meanwhile and started again after it (also when the window
// fails); without one the item does nothing.
#include "tests/shell/main_window_fixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include <stdexcept>

namespace shell::testing::manifesting {
namespace {

class ManifestingCommandTest : public MainWindowTest {
protected:
    ManifestingCommandTest() { WriteIniForDefaultDatabase(); }
    QAction& Item() {
        auto* item = window_->ModuleMenu().findChild<QAction*>(QStringLiteral("muMainModuleManifesting"));
        if (item == nullptr) throw std::logic_error("no item muMainModuleManifesting");
        return *item;
    }
};

TEST_F(ManifestingCommandTest, TheItemRunsTheHandedWindowWithTheTimerStopped) {
    int runs = 0;
    bool timerDuringRun = true;
    ShellEnvironment environment;
    environment.ShowManifesting = [&] {
        ++runs;
        timerDuringRun = window_->TimerRunning();
    };
    TqlMain& main = StartMainWindow(std::move(environment));
    main.StartMessageTimer();
    Item().trigger();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(timerDuringRun);
    EXPECT_TRUE(main.TimerRunning());
}

TEST_F(ManifestingCommandTest, WithoutAWindowTheItemDoesNothing) {
    TqlMain& main = StartMainWindow({});
    main.StartMessageTimer();
    Item().trigger();
    EXPECT_TRUE(main.TimerRunning());
}

} // namespace
} // namespace shell::testing::manifesting
