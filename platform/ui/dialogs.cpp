// The dialog service in use, and the headless service: message boxes are
// written to the error stream and answered with their default button,
// password prompts are cancelled, the wait window is a no-op.
#include "platform/ui/dialogs.h"

#include <iostream>
#include <iterator>

namespace platform::ui {

namespace {

// The result of the button at 1-based position `position` of `buttons`
// (the first button when the position is out of range).
DialogResult ButtonAt(DialogButtons buttons, int32_t position) {
    static constexpr DialogResult kOk[] = {DialogResult::Ok};
    static constexpr DialogResult kOkCancel[] = {DialogResult::Ok, DialogResult::Cancel};
    static constexpr DialogResult kAbortRetryIgnore[] = {DialogResult::Abort, DialogResult::Retry,
                                                         DialogResult::Ignore};
    static constexpr DialogResult kYesNoCancel[] = {DialogResult::Yes, DialogResult::No, DialogResult::Cancel};
    static constexpr DialogResult kYesNo[] = {DialogResult::Yes, DialogResult::No};
    static constexpr DialogResult kRetryCancel[] = {DialogResult::Retry, DialogResult::Cancel};
    auto pick = [position](const auto& row) {
        const auto count = static_cast<int32_t>(std::size(row));
        return row[position >= 1 && position <= count ? position - 1 : 0];
    };
    switch (buttons) {
    case DialogButtons::Ok: return pick(kOk);
    case DialogButtons::OkCancel: return pick(kOkCancel);
    case DialogButtons::AbortRetryIgnore: return pick(kAbortRetryIgnore);
    case DialogButtons::YesNoCancel: return pick(kYesNoCancel);
    case DialogButtons::YesNo: return pick(kYesNo);
    case DialogButtons::RetryCancel: return pick(kRetryCancel);
    }
    return DialogResult::Ok;
}

class HeadlessDialogs final : public Dialogs {
public:
    DialogResult ShowMessageBox(const MessageBoxRequest& request) override {
        std::cerr << request.Caption << ": " << request.Text << '\n';
        return ButtonAt(request.Buttons, request.DefaultButton);
    }
    std::optional<std::string> AskPassword(const PasswordRequest&) override { return std::nullopt; }
    void ShowWait(std::string_view) override {}
    void HideWait() override {}
};

HeadlessDialogs& Headless() {
    static HeadlessDialogs dialogs;
    return dialogs;
}

Dialogs* g_current = nullptr;

} // namespace

Dialogs& CurrentDialogs() { return g_current != nullptr ? *g_current : Headless(); }

void SetCurrentDialogs(Dialogs* dialogs) { g_current = dialogs; }

ScopedDialogs::ScopedDialogs(Dialogs& dialogs) : previous_(g_current) { g_current = &dialogs; }

ScopedDialogs::~ScopedDialogs() { g_current = previous_; }

} // namespace platform::ui
