// A later start brings the first copy's minimised main window back, in the
// normal or maximised state it had, through the event loop's watch on the
// single-instance socket.
#include "platform/widgets/qt_single_instance.h"

#include "platform/files/temp_files.h"
#include "platform/widgets/qt_application.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace platform::ui {
namespace qt_single_instance_test {
namespace {

class QtSingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = GetTempPath() + "qy_qtsingle_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string folder_;
};

TEST_F(QtSingleInstanceTest, LaterStartRestoresTheMinimisedWindow) {
    const std::string name = "QUILLORY - Taxform Preparation for 2024";
    auto lock = SingleInstanceLock::TryAcquire(name, folder_);
    ASSERT_NE(lock, nullptr);
    QWidget window;
    window.showMinimized();
    ASSERT_TRUE(window.isMinimized());
    auto watcher = WatchSingleInstance(*lock, window);

    EXPECT_TRUE(AskRunningInstanceToComeForward(name, folder_));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isMinimized(); }, 10000));
    EXPECT_TRUE(window.isVisible());
}

TEST_F(QtSingleInstanceTest, LaterStartBringsBackTheStateTheWindowHadBeforeMinimising) {
    const std::string name = "QUILLORY - Taxform Preparation for 2024";
    auto lock = SingleInstanceLock::TryAcquire(name, folder_);
    ASSERT_NE(lock, nullptr);
    for (const bool maximised : {true, false}) {
        SCOPED_TRACE(maximised ? "maximised" : "normal");
        QWidget window;
        if (maximised) window.showMaximized();
        else window.showNormal();
        window.showMinimized();
        ASSERT_TRUE(window.isMinimized());
        auto watcher = WatchSingleInstance(*lock, window);

        EXPECT_TRUE(AskRunningInstanceToComeForward(name, folder_));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isMinimized(); }, 10000));
        EXPECT_EQ(window.isMaximized(), maximised);
        EXPECT_TRUE(window.isVisible());
    }
}

TEST_F(QtSingleInstanceTest, TerminateEndsTheRunningLoop) {
    QtApplication application;
    QTimer::singleShot(0, [&] { application.Terminate(); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(application.Terminated());
}

} // namespace
} // namespace qt_single_instance_test
} // namespace platform::ui
