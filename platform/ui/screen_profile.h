// The screen the program runs on, as the start-up checks see it: the size
// its windows can take, in the logical pixels of the display scale (a
// 1600 x 1000 screen less its panels at scale 2 holds about 800 x 480), the font scaling in pixels per inch and whether it shows more
// than 256 colours. The program hands down a probe that asks the window
// system (platform/widgets/qt_screen_probe.h); tests hand in a fixed one.
#pragma once

#include <cstdint>

namespace platform::ui {

struct ScreenProfile {
    int32_t Width = 1024;
    int32_t Height = 768;
    int32_t PixelsPerInch = 96;
    bool TrueColor = true;
};

class ScreenProbe {
public:
    virtual ~ScreenProbe() = default;
    // The primary screen's profile now.
    virtual ScreenProfile Primary() = 0;
};

// A screen that never changes: the defaults of ScreenProfile unless told.
class FixedScreenProbe final : public ScreenProbe {
public:
    FixedScreenProbe() = default;
    explicit FixedScreenProbe(const ScreenProfile& profile) : profile_(profile) {}
    ScreenProfile Primary() override { return profile_; }
    void Set(const ScreenProfile& profile) { profile_ = profile; }

private:
    ScreenProfile profile_;
};

} // namespace platform::ui
