// The window system's screen probe: answers the screen profile
// (platform/ui/screen_profile.h) from Qt's primary screen. The program
// installs it once its QApplication exists. One user-interface thread.
#pragma once

namespace platform::widgets {

// Installs the probe: from then on CurrentScreenProfile answers the primary
// screen's size in pixels, its logical dots per inch (rounded) and whether
// its colour depth exceeds 8 bits; without a QGuiApplication or a screen,
// the defaults of ScreenProfile.
void InstallQtScreenProbe();

} // namespace platform::widgets
