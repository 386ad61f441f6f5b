// The Qt screen probe answers the primary screen.
#include "platform/widgets/qt_screen_probe.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

namespace qt_screen_probe_test {
namespace {

TEST(QtScreenProbe, AnswersThePrimaryScreen) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    platform::widgets::QtScreenProbe probe;
    const platform::ui::ScreenProfile profile = probe.Primary();
    EXPECT_EQ(profile.Width, screen->geometry().width());
    EXPECT_EQ(profile.Height, screen->geometry().height());
    EXPECT_GT(profile.Width, 0);
    EXPECT_EQ(profile.PixelsPerInch, qRound(screen->logicalDotsPerInch()));
    EXPECT_EQ(profile.TrueColor, screen->depth() > 8);
}

} // namespace
} // namespace qt_screen_probe_test
