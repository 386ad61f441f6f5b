// The one application object of the shell tests: the program's guarded Qt
// application, so that the windows run under the same message loop as in
// the program (an error leaving an event handler is shown, not fatal).
// Made before the first test and destroyed after the last, on the
// offscreen platform unless the environment names another.
#include "platform/widgets/qt_application.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class ShellTestApplication : public ::testing::Environment {
public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        argv_[0] = name_.data();
        app_ = std::make_unique<platform::ui::QtGuardedApplication>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

private:
    std::string name_ = "shell_tests";
    char* argv_[2] = {nullptr, nullptr};
    int argc_ = 1;
    std::unique_ptr<platform::ui::QtGuardedApplication> app_;
};

const ::testing::Environment* const shellTestApplication =
    ::testing::AddGlobalTestEnvironment(std::make_unique<ShellTestApplication>().release());

} // namespace
