// The 1098 window's button in the APT. box ("sbNewOwner"): Add An
// Additional Owner for the apartment of the return shown. It is shown while
// the window's returns may be changed (not on a locked form), enabled while
// the window browses, and runs the same command as the File item
// (coop_commands.h).
//
// User-interface thread only.
#pragma once

#include <string_view>

namespace formkit {
class TTaxChild;
} // namespace formkit

namespace forms::mortgage {

inline constexpr std::string_view kOwnerButtonHint = "Add an additional owner to this apartment";

// Puts the button into the window's APT. box.
void AddOwnerButton(formkit::TTaxChild& window);
// Shows and enables the button as the window's table and state say.
void FollowOwnerButton(formkit::TTaxChild& window);

} // namespace forms::mortgage
