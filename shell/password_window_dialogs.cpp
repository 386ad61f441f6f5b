// The program's dialog service with its own password window (see
// password_window_dialogs.h).
#include "shell/password_window_dialogs.h"

#include "shell/get_password_dialog.h"

namespace shell {

std::optional<std::string> PasswordWindowDialogs::AskPassword(const platform::ui::PasswordRequest& request) {
    TfmGetPasswordDlg& window = window_();
    window.SetCaption(request.Caption);
    if (!request.Label.empty()) window.SetGroupCaption(request.Label);
    if (window.ShowModal() != QDialog::Accepted) return std::nullopt;
    std::string text = window.PasswordText();
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    text.erase(text.find_last_not_of(' ') + 1);
    return text.substr(first);
}

} // namespace shell
