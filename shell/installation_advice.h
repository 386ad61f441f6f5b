// The installation advice: the message that tells a user whose copy of the
// program is not registered as installed how to install it, shown before
// help commands and service-pack installs (CheckInstallation, declared in
// help_menu.h). Any thread for the text; the message on the user-interface
// thread.
#pragma once

#include <string>
#include <string_view>

namespace platform::ui {
class Dialogs;
class HelpViewer;
} // namespace platform::ui

namespace shell {

// The advice built from the installation glyph's hint: every "~" removed,
// every "|" made a line feed, a line feed put before the first "(", then
// "." and the numbered solution.
std::string InstallationAdviceText(std::string_view installationHint);

// The message of a help file or manual that this installation does not
// have (the help file and the PDF manuals are not shipped): `document`
// names it, as "The help file" or "The document \"Form W-9\"".
std::string DocumentNotInstalledText(std::string_view document, std::string_view path);

// Readies `helpFile` for a help command. Without the file (not part of this
// installation) one message says so and the answer is false: the command
// shows nothing more, and no installation advice, since reinstalling would
// not bring the file. With it, the installation advice shows as
// CheckInstallation does and the answer is true.
bool PrepareHelpFile(platform::ui::Dialogs& dialogs, platform::ui::HelpViewer& help, std::string_view helpFile,
                     bool installedProgram, std::string_view caption, std::string_view installationHint);

} // namespace shell
