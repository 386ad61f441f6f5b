// The one QApplication of the shell tests, made before the first test and
// destroyed after the last, on the offscreen platform unless the
// environment names another.
#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

namespace {

class ShellTestApplication : public ::testing::Environment {
public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

private:
    char name_[16] = "shell_tests";
    char* argv_[2] = {name_, nullptr};
    int argc_ = 1;
    std::unique_ptr<QApplication> app_;
};

const ::testing::Environment* const shellTestApplication =
    ::testing::AddGlobalTestEnvironment(std::make_unique<ShellTestApplication>().release());

} // namespace
