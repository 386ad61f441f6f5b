// Pictures of the platform's own dialogs for a person to look at, and the
// layout checks run on each (tests/support/widget_layout_checks.h): a
// shown dialog is grabbed to "<name>.png" in the test build folder.
// Qt's user-interface thread only.
#pragma once

#include "platform/widgets/qt_text.h"
#include "tests/support/widget_layout_checks.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPixmap>
#include <QTest>
#include <QWidget>

#include <string>
#include <string_view>

namespace platform::ui::testing {

// Waits until `window` (shown by the caller) is on the screen, lets its
// layout settle, saves its picture as `name` and expects no layout fault.
inline void ExpectDialogLooksRight(QWidget& window, std::string_view name) {
    SCOPED_TRACE(std::string(name));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    const std::string path = std::string(QY_WIDGETS_TEST_OUTPUT_DIR) + "/" + std::string(name) + ".png";
    EXPECT_TRUE(window.grab().save(PathToQString(path), "PNG")) << path;
    const auto faults = qytest::LayoutFaults(window);
    EXPECT_TRUE(faults.empty()) << qytest::DescribeFaults(faults);
}

} // namespace platform::ui::testing
