// The user's configuration folder.
#include "platform/settings/user_settings.h"

#include <cstdlib>
#include <memory>

namespace platform::settings {
// Derives the settings location from environment variables, ignoring a relative XDG_CONFIG_HOME
// and trimming trailing slashes before the program's folder is appended.
std::string UserConfigFolder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        // An unset HOME gives a null pointer, which std::string must not receive.
        base = std::string(home ? home : "") + "/.config";
    }
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return base + "/quillory";
}

std::string UserSettingsFilePath() { return UserConfigFolder() + "/settings.qys"; }

} // namespace platform::settings
