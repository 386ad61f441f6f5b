// Where the current user's settings live: the program opens its settings
// store (the stand-in for the registry's current-user root) at
// UserSettingsFilePath() and hands it down (platform/ui/services.h).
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

} // namespace platform::settings
