// The launcher in use: the process's desktop launcher unless a test
// installed another.
#include "platform/launcher/launcher.h"

#include "platform/launcher/desktop_launcher.h"

namespace platform::launcher {

namespace {

Launcher* g_currentLauncher = nullptr;

DesktopLauncher& ProcessDesktopLauncher() {
    static DesktopLauncher launcher;
    return launcher;
}

} // namespace

Launcher& CurrentLauncher() {
    return g_currentLauncher != nullptr ? *g_currentLauncher : ProcessDesktopLauncher();
}

void SetCurrentLauncher(Launcher* launcher) { g_currentLauncher = launcher; }

ScopedLauncher::ScopedLauncher(Launcher& launcher) : previous_(g_currentLauncher) { g_currentLauncher = &launcher; }

ScopedLauncher::~ScopedLauncher() { g_currentLauncher = previous_; }

} // namespace platform::launcher
