// The screen profile in use: a fixed profile, else the installed probe's
// answer, else the defaults. One user-interface thread.
#include "platform/ui/screen_profile.h"

namespace platform::ui {

namespace {

std::optional<ScreenProfile> g_fixedScreenProfile;
ScreenProbe g_screenProbe = nullptr;

} // namespace

ScreenProfile CurrentScreenProfile() {
    if (g_fixedScreenProfile) return *g_fixedScreenProfile;
    if (g_screenProbe != nullptr) return g_screenProbe();
    return ScreenProfile{};
}

void SetScreenProfile(std::optional<ScreenProfile> profile) { g_fixedScreenProfile = profile; }

void SetScreenProbe(ScreenProbe probe) { g_screenProbe = probe; }

} // namespace platform::ui
