// The engine's password prompt and wait window over the dialog service
// (see engine_dialogs.h).
#include "engine/access/engine_dialogs.h"

#include "platform/clock/clock.h"
#include "platform/ui/dialogs.h"

#include <algorithm>

namespace zod {

platform::ui::Dialogs& NoWindowDialogs() {
    static platform::ui::HeadlessDialogs dialogs;
    return dialogs;
}

bool ShowPasswordDialog(platform::ui::Dialogs& dialogs, std::string& databasePassword, std::string_view name) {
    platform::ui::PasswordRequest request;
    request.Caption = std::string(kPasswordDialogCaption);
    request.Name = std::string(name);
    request.Label = std::string(kPasswordDialogLabel);
    std::optional<std::string> answer = dialogs.AskPassword(request);
    if (!answer) return false;
    databasePassword = std::move(*answer);
    return true;
}

TZODWaitWindow::~TZODWaitWindow() {
    if (shown_) {
        try {
            Hide();
        } catch (...) {
            // A destructor must not throw; the service's failure is lost.
        }
    }
}

void TZODWaitWindow::Start(std::string_view text) {
    text_ = std::string(text);
    if (shown_) Hide();
    aborted_ = false;
    shown_ = false;
    closed_ = false;
    timerEnabled_ = true;
    timerStart_ = platform::CurrentClock().GetTickCount();
}

void TZODWaitWindow::Show() {
    timerEnabled_ = false;
    background_ = false;
    dialogs_.ShowWait(text_);
    shown_ = true;
}

void TZODWaitWindow::Poll() {
    if (!timerEnabled_) return;
    if (platform::CurrentClock().GetTickCount() - timerStart_ < kShowDelayMs) return;
    timerEnabled_ = false;
    if (!closed_ && !background_ && progress_ <= kShowProgressLimit) Show();
}

void TZODWaitWindow::SetProgress(int32_t percent) { progress_ = std::clamp(percent, 0, 100); }

void TZODWaitWindow::SetText(std::string_view text) {
    text_ = std::string(text);
    if (shown_) dialogs_.ShowWait(text_);
}

void TZODWaitWindow::EnterBackgroundMode() {
    background_ = true;
    timerEnabled_ = false;
    if (shown_) Hide();
}

void TZODWaitWindow::RestoreFromBackground() {
    if (!background_) return;
    background_ = false;
    Start(std::string(text_));
}

void TZODWaitWindow::Finish() {
    timerEnabled_ = false;
    background_ = false;
    if (shown_) Hide();
    closed_ = true;
}

void TZODWaitWindow::Hide() {
    shown_ = false;
    dialogs_.HideWait();
}

} // namespace zod
