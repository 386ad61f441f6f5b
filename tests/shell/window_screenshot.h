// Pictures of the shell's windows for a person to look at, and the layout
// checks run on each: a shown window is grabbed to
// "<name>@x<scale>.png" in the test build folder (the scale is the
// display's, 1 or the QT_SCALE_FACTOR the run was started with, so that
// the pictures of the two runs sit side by side) and checked with
// tests/support/widget_layout_checks.h.
// Qt's user-interface thread only.
#pragma once

#include "platform/widgets/qt_text.h"
#include "tests/support/widget_layout_checks.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPixmap>
#include <QString>
#include <QTest>
#include <QWidget>

#include <cstdio>
#include <string>
#include <string_view>

namespace shell::testing {

// The display scale of this run as the pictures' names show it: "1", "1.5".
inline std::string ScreenshotScale() {
    return platform::ui::FromQString(
        QString::number(QGuiApplication::primaryScreen() != nullptr ? qGuiApp->devicePixelRatio() : 1.0));
}

// Saves a picture of `window` and answers its path; "" when it could not be
// written.
inline std::string SaveWindowPicture(QWidget& window, std::string_view name) {
    const std::string path =
        std::string(QY_SHELL_TEST_OUTPUT_DIR) + "/" + std::string(name) + "@x" + ScreenshotScale() + ".png";
    if (!window.grab().save(platform::ui::PathToQString(path), "PNG")) return {};
    std::printf("picture: %s\n", path.c_str());
    return path;
}

// Waits until `window` (shown by the caller) is on the screen, lets its
// layout settle, saves its picture as `name` and expects no layout fault.
inline void ExpectWindowLooksRight(QWidget& window, std::string_view name) {
    SCOPED_TRACE(std::string(name));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    // A timer that fired inside that pass (the status bar's clock and
    // panes, on a loaded machine) may have posted layout requests the pass
    // left for the next one: lay out before the picture and the checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // A run started with a scale factor must really show at that scale.
    if (const QString factor = qEnvironmentVariable("QT_SCALE_FACTOR"); !factor.isEmpty()) {
        EXPECT_DOUBLE_EQ(window.devicePixelRatioF(), factor.toDouble());
    }
    EXPECT_FALSE(SaveWindowPicture(window, name).empty());
    const auto faults = qytest::LayoutFaults(window);
    EXPECT_TRUE(faults.empty()) << qytest::DescribeFaults(faults);
}

} // namespace shell::testing
