// The installation advice's text and message.
#include "shell/installation_advice.h"

#include "platform/ui/dialogs.h"
#include "platform/ui/help_viewer.h"
#include "quillory/tax_year.h"
#include "shell/help_menu.h"

namespace shell {

std::string InstallationAdviceText(std::string_view installationHint) {
    std::string text;
    for (const char c : installationHint) {
        if (c == '~') continue;
        text += c == '|' ? '\n' : c;
    }
    if (const size_t paren = text.find('('); paren != std::string::npos) text.insert(paren, "\n");
    return text + "." + "\r\n\r\n" + "Solution (Show to your IT manager):" + "\r\n\r\n" +
           "1) Add the desktop entry '" + std::string(quillory::kWorkstationSetupName) + "' to the applications menu" +
           "\r\n" + "   (a .desktop file in '~/.local/share/applications') that starts the program in the folder above." +
           "\r\n" + "2) Restart " + "Quillory " + "and try again.";
}

void CheckInstallation(platform::ui::Dialogs& dialogs, bool installedProgram, std::string_view caption,
                       std::string_view installationHint) {
    if (installedProgram) return;
    platform::ui::MessageBoxRequest request;
    request.Text = InstallationAdviceText(installationHint);
    request.Caption = std::string(caption);
    request.Buttons = platform::ui::DialogButtons::Ok;
    request.Icon = platform::ui::DialogIcon::Warning;
    dialogs.ShowMessageBox(request);
}

std::string DocumentNotInstalledText(std::string_view document, std::string_view path) {
    return std::string(document) + " is not part of this installation:\r\n" + std::string(path);
}

bool PrepareHelpFile(platform::ui::Dialogs& dialogs, platform::ui::HelpViewer& help, std::string_view helpFile,
                     bool installedProgram, std::string_view caption, std::string_view installationHint) {
    if (!help.HasHelpFile(helpFile)) {
        dialogs.ShowMessageBox(platform::ui::MessageBoxRequest{
            DocumentNotInstalledText("The help file", helpFile), "Help",
            platform::ui::DialogButtons::Ok, 1, platform::ui::DialogIcon::Information});
        return false;
    }
    CheckInstallation(dialogs, installedProgram, caption, installationHint);
    return true;
}

} // namespace shell
