// The desktop's list of installed programs, by display name: the names of
// the application entries (".desktop" files) in the XDG data folders. The
// program looks itself up here to tell an installed copy from one run out
// of a build or a copied folder. Tests replace the list.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform::settings {

// The display names of the installed programs (order unspecified, may hold
// repeats); an unreadable folder or entry is skipped.
std::vector<std::string> InstalledProgramDisplayNames();
// Replaces the list (tests); std::nullopt returns to the desktop's list.
void SetInstalledProgramDisplayNames(std::optional<std::vector<std::string>> names);

} // namespace platform::settings
