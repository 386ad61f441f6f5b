// The one application object of a Qt test program: made before the first
// test and destroyed after the last (before the process's exit handlers, as
// Qt requires), on the offscreen platform unless the environment names
// another. BasicQtTestApplication makes any QApplication class (the tests
// of the program's windows take the program's guarded application, see
// qt_test_main.cpp); QtTestApplication is the plain QApplication. A test
// program registers it once:
//   ::testing::AddGlobalTestEnvironment(std::make_unique<QtTestApplication>("name").release());
#pragma once

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>
#include <string>
#include <utility>

namespace qytest {

template <class ApplicationClass>
class BasicQtTestApplication : public ::testing::Environment {
public:
    // `name` is the program name the application is given (its argv[0]).
    explicit BasicQtTestApplication(std::string name) : name_(std::move(name)) {}

    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        argv_[0] = name_.data();
        app_ = std::make_unique<ApplicationClass>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

private:
    std::string name_;
    char* argv_[2] = {nullptr, nullptr};
    int argc_ = 1;
    std::unique_ptr<ApplicationClass> app_;
};

using QtTestApplication = BasicQtTestApplication<QApplication>;

} // namespace qytest
