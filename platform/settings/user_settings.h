// Where the current user's settings live, and the process-wide settings
// store through which the program reaches them (the stand-in for the
// registry's current-user root).
//
// The store is opened on first use at UserSettingsFilePath(); tests (or a
// program that wants another place) install their own store for a scope
// with ScopedUserSettings. Installation is not synchronised with use; one
// user-interface thread.
#pragma once

#include "platform/settings/settings_store.h"

#include <string>

namespace platform::settings {

// The user's configuration folder of the program: $XDG_CONFIG_HOME when it
// is set to an absolute path, else $HOME/.config, followed by "/quillory".
// Does not create it.
std::string UserConfigFolder();

// UserConfigFolder() + "/settings.qys".
std::string UserSettingsFilePath();

// The store in use: the installed one, else the user's own store, opened
// on first use (raising EInOutError when its file cannot be read).
SettingsStore& UserSettings();

// Installs `store` as UserSettings() for a scope and restores the previous
// one.
class ScopedUserSettings {
public:
    explicit ScopedUserSettings(SettingsStore& store);
    ~ScopedUserSettings();
    ScopedUserSettings(const ScopedUserSettings&) = delete;
    ScopedUserSettings& operator=(const ScopedUserSettings&) = delete;

private:
    SettingsStore* previous_;
};

} // namespace platform::settings
