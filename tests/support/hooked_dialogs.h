// Dialogs for tests of what happens while a message shows: every prompt is
// forwarded to the scripted dialogs and, once, `hook` runs after the next
// message box was answered (for instance what another user does while the
// message is on the screen).
#pragma once

#include "platform/ui/dialogs.h"
#include "platform/ui/scripted_dialogs.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace qytest {

class HookedDialogs final : public platform::ui::Dialogs {
public:
    explicit HookedDialogs(platform::ui::ScriptedDialogs& inner) : inner_(inner) {}
    platform::ui::DialogResult ShowMessageBox(const platform::ui::MessageBoxRequest& request) override {
        const platform::ui::DialogResult answer = inner_.ShowMessageBox(request);
        if (hook) std::exchange(hook, nullptr)();
        return answer;
    }
    std::optional<std::string> AskPassword(const platform::ui::PasswordRequest& request) override {
        return inner_.AskPassword(request);
    }
    void ShowWait(std::string_view text) override { inner_.ShowWait(text); }
    void HideWait() override { inner_.HideWait(); }
    void Beep(platform::ui::DialogBeep sound) override { inner_.Beep(sound); }

    std::function<void()> hook;

private:
    platform::ui::ScriptedDialogs& inner_;
};

} // namespace qytest
