// The installation advice: the message that tells a user whose copy of the
// program is not registered as installed how to install it, shown before
// help commands and service-pack installs (CheckInstallation, declared in
// help_menu.h). Any thread for the text; the message on the user-interface
// thread.
#pragma once

#include <string>
#include <string_view>

namespace shell {

// The advice built from the installation glyph's hint: every "~" removed,
// every "|" made a line feed, a line feed put before the first "(", then
// "." and the numbered solution.
std::string InstallationAdviceText(std::string_view installationHint);

} // namespace shell
