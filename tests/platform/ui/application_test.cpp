// The application service: the recording service of tests stands in for the
// program's, and Halt stops the code under test where the process would
// have ended.
#include "platform/ui/application.h"
#include "platform/ui/recording_application.h"

#include "platform/base/exception.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::ui {
namespace {

// What a start-up does when it cannot go on: end, and nothing after.
void StartUp(bool fatal, std::vector<std::string>& steps) {
    steps.push_back("begin");
    if (fatal) CurrentApplication().Halt(3);
    steps.push_back("windows created");
    CurrentApplication().Terminate();
    steps.push_back("end");
}

TEST(RecordingApplication, RecordsTerminateAndStopsAtHalt) {
    RecordingApplication application;
    ScopedApplication scope(application);
    std::vector<std::string> steps;
    StartUp(false, steps);
    EXPECT_TRUE(application.Terminated());
    EXPECT_EQ(steps, (std::vector<std::string>{"begin", "windows created", "end"}));
    EXPECT_EQ(application.Calls(), std::vector<std::string>{"Terminate"});

    steps.clear();
    bool caughtAsPlatform = false;
    try {
        try {
            StartUp(true, steps);
        } catch (const platform::Exception&) {
            caughtAsPlatform = true;
        }
    } catch (const ApplicationHalted& halted) {
        EXPECT_EQ(halted.ExitCode(), 3);
    }
    EXPECT_FALSE(caughtAsPlatform) << "the program's handlers must not swallow a halt";
    EXPECT_EQ(steps, std::vector<std::string>{"begin"});
    EXPECT_EQ(application.Calls(), (std::vector<std::string>{"Terminate", "Halt(3)"}));
}

TEST(RecordingApplication, ScopeRestoresThePreviousService) {
    Application& before = CurrentApplication();
    {
        RecordingApplication outer;
        ScopedApplication outerScope(outer);
        {
            RecordingApplication inner;
            ScopedApplication innerScope(inner);
            EXPECT_EQ(&CurrentApplication(), &inner);
        }
        EXPECT_EQ(&CurrentApplication(), &outer);
    }
    EXPECT_EQ(&CurrentApplication(), &before);
}

// Halt of the headless service ends the process with the code.
TEST(HeadlessApplication, HaltExitsWithTheCode) {
    EXPECT_EXIT(CurrentApplication().Halt(7), ::testing::ExitedWithCode(7), "");
}

} // namespace
} // namespace platform::ui
