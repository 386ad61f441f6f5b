// Keeping top-level windows on their screen (see window_placement.h).
#include "platform/widgets/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace platform::widgets {

QRect FittedGeometry(const QRect& wanted, const QRect& available) {
    if (available.isEmpty()) return wanted;
    QRect fitted(wanted.topLeft(),
                 QSize(std::min(wanted.width(), available.width()), std::min(wanted.height(), available.height())));
    if (fitted.right() > available.right()) fitted.moveRight(available.right());
    if (fitted.bottom() > available.bottom()) fitted.moveBottom(available.bottom());
    if (fitted.left() < available.left()) fitted.moveLeft(available.left());
    if (fitted.top() < available.top()) fitted.moveTop(available.top());
    return fitted;
}

QRect AvailableScreenArea(const QWidget& window) {
    const QScreen* screen = window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

void FitToScreen(QWidget& window) {
    if (window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return;
    const QRect available = AvailableScreenArea(window);
    if (available.isEmpty()) return;
    // The frame the window system adds (known once the window was shown)
    // must fit too.
    const QRect frame = window.frameGeometry();
    const QSize border = frame.size() - window.geometry().size();
    const QRect fitted = FittedGeometry(frame, available);
    const QSize inner = fitted.size() - border;
    const QSize minimum = window.minimumSize();
    if (minimum.width() > inner.width() || minimum.height() > inner.height())
        window.setMinimumSize(std::min(minimum.width(), inner.width()), std::min(minimum.height(), inner.height()));
    if (inner != window.size()) window.resize(inner);
    if (fitted.topLeft() != frame.topLeft()) window.move(fitted.topLeft());
}

void CentreOn(QWidget& window, const QRect& area) {
    const QRect frame = window.frameGeometry();
    // move() places the frame's top left corner.
    window.move(area.center() - QPoint(frame.width() / 2, frame.height() / 2));
    FitToScreen(window);
}

} // namespace platform::widgets
