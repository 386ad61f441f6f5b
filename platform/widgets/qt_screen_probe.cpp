// The screen profile probe over QGuiApplication::primaryScreen().
#include "platform/widgets/qt_screen_probe.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtMath>

namespace platform::widgets {

platform::ui::ScreenProfile QtScreenProbe::Primary() {
    platform::ui::ScreenProfile profile;
    if (QGuiApplication::instance() == nullptr) return profile;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return profile;
    const QRect geometry = screen->availableGeometry();
    profile.Width = geometry.width();
    profile.Height = geometry.height();
    profile.PixelsPerInch = qRound(screen->logicalDotsPerInch());
    profile.TrueColor = screen->depth() > 8;
    return profile;
}

} // namespace platform::widgets
