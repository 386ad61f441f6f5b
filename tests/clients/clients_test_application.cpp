// The one application object of the client management tests: the program's
// guarded Qt application, so that the windows run under the same message
// loop as in the program. Made before the first test and destroyed after
// the last, on the offscreen platform unless the environment names another.
#include "platform/widgets/qt_application.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class ClientsTestApplication : public ::testing::Environment {
public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        argv_[0] = name_.data();
        app_ = std::make_unique<platform::ui::QtGuardedApplication>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

private:
    std::string name_ = "clients_tests";
    char* argv_[2] = {nullptr, nullptr};
    int argc_ = 1;
    std::unique_ptr<platform::ui::QtGuardedApplication> app_;
};

const ::testing::Environment* const clientsTestApplication =
    ::testing::AddGlobalTestEnvironment(std::make_unique<ClientsTestApplication>().release());

} // namespace
