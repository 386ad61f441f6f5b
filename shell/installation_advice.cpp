// The installation advice's text and message.
#include "shell/installation_advice.h"

#include "platform/ui/dialogs.h"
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

} // namespace shell
