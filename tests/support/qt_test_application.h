// The one QApplication of a Qt test program: made before the first test and
// destroyed after the last (before the process's exit handlers, as Qt
// requires), on the offscreen platform unless the environment names
// another. A test program registers it once:
//   ::testing::AddGlobalTestEnvironment(std::make_unique<QtTestApplication>("name").release());
#pragma once

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>
#include <string>

namespace qytest {

class QtTestApplication : public ::testing::Environment {
public:
    explicit QtTestApplication(std::string name) : name_(std::move(name)) {}

    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        argv_[0] = name_.data();
        app_ = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

private:
    std::string name_;
    char* argv_[2] = {nullptr, nullptr};
    int argc_ = 1;
    std::unique_ptr<QApplication> app_;
};

} // namespace qytest
