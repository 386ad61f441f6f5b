// The window system's screen probe: answers the screen profile
// (platform/ui/screen_profile.h) from Qt's primary screen. One
// user-interface thread.
#pragma once

#include "platform/ui/screen_profile.h"

namespace platform::widgets {

// The primary screen's available size (the screen less the desktop's
// panels) in logical pixels, that is divided by the display scale, as the
// program's windows are laid out in them; its logical dots per inch (rounded)
// and whether its colour depth exceeds 8 bits; without a QGuiApplication or
// a screen, the defaults of ScreenProfile.
class QtScreenProbe final : public platform::ui::ScreenProbe {
public:
    platform::ui::ScreenProfile Primary() override;
};

} // namespace platform::widgets
