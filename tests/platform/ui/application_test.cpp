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
void StartUp(Application& application, bool fatal, std::vector<std::string>& steps) {
    steps.push_back("begin");
    if (fatal) application.Halt(3);
    steps.push_back("windows created");
    application.Terminate();
    steps.push_back("end");
}

TEST(RecordingApplication, RecordsTerminateAndStopsAtHalt) {
    RecordingApplication application;
    std::vector<std::string> steps;
    StartUp(application, false, steps);
    EXPECT_TRUE(application.Terminated());
    EXPECT_EQ(steps, (std::vector<std::string>{"begin", "windows created", "end"}));
    EXPECT_EQ(application.Calls(), std::vector<std::string>{"Terminate"});

    steps.clear();
    bool caughtAsPlatform = false;
    try {
        try {
            StartUp(application, true, steps);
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

// Halt of the headless service ends the process with the code.
TEST(HeadlessApplication, HaltExitsWithTheCode) {
    HeadlessApplication application;
    EXPECT_EXIT(application.Halt(7), ::testing::ExitedWithCode(7), "");
}

} // namespace
} // namespace platform::ui
