// The screen the program runs on, as the start-up checks see it: size in
// pixels, the font scaling in pixels per inch and whether it shows more
// than 256 colours. The program's implementation asks the window system;
// tests install a profile of their own.
#pragma once

#include <cstdint>
#include <optional>

namespace platform::ui {

struct ScreenProfile {
    int32_t Width = 1024;
    int32_t Height = 768;
    int32_t PixelsPerInch = 96;
    bool TrueColor = true;
};

// The profile in use: the one set by SetScreenProfile, else what the
// installed probe answers (the window system once a QApplication runs),
// else the defaults above.
ScreenProfile CurrentScreenProfile();
// Fixes the profile (tests); std::nullopt returns to the probe.
void SetScreenProfile(std::optional<ScreenProfile> profile);
// The window system's probe, installed by the Qt layer.
using ScreenProbe = ScreenProfile (*)();
void SetScreenProbe(ScreenProbe probe);

} // namespace platform::ui
