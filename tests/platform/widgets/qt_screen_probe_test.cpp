// The Qt screen probe: once installed, the screen profile is the primary
// screen's; a fixed profile still wins.
#include "platform/widgets/qt_screen_probe.h"

#include "platform/ui/screen_profile.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

TEST(QtScreenProbe, AnswersThePrimaryScreen) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    platform::widgets::InstallQtScreenProbe();
    const platform::ui::ScreenProfile profile = platform::ui::CurrentScreenProfile();
    EXPECT_EQ(profile.Width, screen->geometry().width());
    EXPECT_EQ(profile.Height, screen->geometry().height());
    EXPECT_GT(profile.Width, 0);
    EXPECT_EQ(profile.PixelsPerInch, qRound(screen->logicalDotsPerInch()));
    EXPECT_EQ(profile.TrueColor, screen->depth() > 8);

    platform::ui::SetScreenProfile(platform::ui::ScreenProfile{640, 480, 96, false});
    EXPECT_EQ(platform::ui::CurrentScreenProfile().Width, 640);
    platform::ui::SetScreenProfile(std::nullopt);
    platform::ui::SetScreenProbe(nullptr);
    EXPECT_EQ(platform::ui::CurrentScreenProfile().Width, 1024);
}

} // namespace
