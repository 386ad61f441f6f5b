// Where a top-level window goes on the desktop: never larger than its
// screen's available geometry (the screen less the desktop's panels, in
// the logical pixels of the display scale) and never outside it, so that a
// window made for a fixed size in pixels, or a main window shown at a
// large display scale, keeps its status bar and its buttons on the screen.
// Qt's user-interface thread only; a QGuiApplication must exist.
#pragma once

#include <QRect>

class QWidget;

namespace platform::widgets {

// `wanted` made to fit `available`: each side at most the available one,
// then moved by the least amount that puts it inside. An empty `available`
// leaves `wanted` as it is.
QRect FittedGeometry(const QRect& wanted, const QRect& available);

// The available geometry of the screen `window` is on (the primary screen
// when it has none yet); an empty rectangle without a screen.
QRect AvailableScreenArea(const QWidget& window);

// Resizes and moves the top-level `window` into its screen's available
// geometry (FittedGeometry); its minimum size gives way where it is larger
// than the screen. A maximised or full-screen window is left to the window
// system.
void FitToScreen(QWidget& window);

// Moves the top-level `window` so that its centre is the centre of `area`
// (global coordinates), then fits it to its screen (FitToScreen).
void CentreOn(QWidget& window, const QRect& area);

} // namespace platform::widgets
