// The user's configuration folder and the process-wide settings store.
#include "platform/settings/user_settings.h"

#include <cstdlib>
#include <memory>

namespace platform::settings {
namespace {

SettingsStore* installedUserSettings = nullptr;

} // namespace

std::string UserConfigFolder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home ? home : "") + "/.config";
    }
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return base + "/quillory";
}

std::string UserSettingsFilePath() { return UserConfigFolder() + "/settings.qys"; }

SettingsStore& UserSettings() {
    if (installedUserSettings) return *installedUserSettings;
    static std::unique_ptr<SettingsStore> own = std::make_unique<SettingsStore>(UserSettingsFilePath());
    return *own;
}

ScopedUserSettings::ScopedUserSettings(SettingsStore& store) : previous_(installedUserSettings) {
    installedUserSettings = &store;
}

ScopedUserSettings::~ScopedUserSettings() { installedUserSettings = previous_; }

} // namespace platform::settings
