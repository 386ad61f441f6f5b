// ScriptedDialogs: the dialog service of tests. A test lists the prompts it
// expects, in order, each with its answer (the button of a message box; the
// password typed, or a cancel); the service answers them, records every
// prompt it receives (wait-window calls and beeps included, which are only
// recorded), and fails on a prompt it did not expect by throwing
// ScriptedDialogsFailure, whose message shows the prompt and what was
// expected instead. The failure is also kept, so that Verify reports it even
// when the code under test swallowed the exception; Verify also reports the
// expectations left unused.
//
// One thread, as the dialog service itself.
#pragma once

#include "platform/ui/dialogs.h"

#include <cstddef>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

// Raised for an unexpected prompt and by Verify. Deliberately not a
// platform::Exception, so that the program's own error handlers let it pass.
class ScriptedDialogsFailure : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// One prompt as the service received it.
struct RecordedPrompt {
    enum class Kind : uint8_t { MessageBox, Password, Text, ShowWait, HideWait, Beep };
    Kind kind = Kind::MessageBox;
    // Message box: Text, Caption, Buttons, DefaultButton, Icon, Type, X, Y,
    // StayOnTop. Password: Caption, Name, Label. Text prompt: Caption,
    // Label (the prompt), Text (the starting text). ShowWait: Text. Beep:
    // Sound.
    std::string Text;
    std::string Caption;
    std::string Name;
    std::string Label;
    DialogButtons Buttons = DialogButtons::Ok;
    int32_t DefaultButton = 1;
    DialogIcon Icon = DialogIcon::None;
    DialogType Type = DialogType::MessageBox;
    int32_t X = -1;
    int32_t Y = -1;
    bool StayOnTop = false;
    DialogBeep Sound = DialogBeep::Default;

    // A one-line description, e.g. message box "Delete?" caption "Confirm"
    // buttons YesNo icon Question default 1; a message dialog adds its
    // type ("type Confirmation"), a placed window "at X,Y", a top-most one
    // "on top"; a beep reads "beep Default".
    std::string Describe() const;
};

class ScriptedDialogs final : public Dialogs {
public:
    // Expects a message box with this text, caption, buttons and icon (the
    // default button is recorded, not compared) and answers `answer`.
    ScriptedDialogs& ExpectMessageBox(std::string_view text, std::string_view caption, DialogButtons buttons,
                                      DialogIcon icon, DialogResult answer);
    // Expects a message box equal to `request` in every field (default
    // button, type, position and stay-on-top included) and answers
    // `answer`.
    ScriptedDialogs& ExpectExactMessageBox(const MessageBoxRequest& request, DialogResult answer);
    // Expects a password prompt with this caption, name and label, and
    // answers `answer`, or cancels it when `answer` is std::nullopt.
    ScriptedDialogs& ExpectPassword(std::string_view caption, std::string_view name, std::string_view label,
                                    std::optional<std::string> answer);

    // Expects a text prompt with this caption, prompt and starting text,
    // and answers `answer`, or cancels it when `answer` is std::nullopt.
    ScriptedDialogs& ExpectText(std::string_view caption, std::string_view prompt, std::string_view defaultText,
                                std::optional<std::string> answer);

    DialogResult ShowMessageBox(const MessageBoxRequest& request) override;
    std::optional<std::string> AskPassword(const PasswordRequest& request) override;
    std::optional<std::string> AskText(const TextRequest& request) override;
    void ShowWait(std::string_view text) override;
    void HideWait() override;
    void Beep(DialogBeep sound) override;

    // Every prompt received, in order (the unexpected ones included).
    const std::vector<RecordedPrompt>& Prompts() const { return prompts_; }
    // The texts of the ShowWait calls, in order.
    std::vector<std::string> WaitTexts() const;
    // The beeps played, in order.
    std::vector<DialogBeep> Beeps() const;
    // Whether the wait window is shown (ShowWait without HideWait since).
    bool WaitShown() const { return waitShown_; }
    // The expectations not met yet, described, in order.
    std::vector<std::string> UnusedExpectations() const;
    // The failures raised so far.
    const std::vector<std::string>& Failures() const { return failures_; }
    // Throws ScriptedDialogsFailure listing the failures so far and the
    // unused expectations; returns when there are none.
    void Verify() const;

private:
    struct Expectation {
        RecordedPrompt prompt;
        // Compare every field of a message box, not only text, caption,
        // buttons and icon.
        bool exact = false;
        DialogResult button = DialogResult::None;
        // The password or text typed; std::nullopt cancels.
        std::optional<std::string> password;
    };

    // Checks `received` against the next expectation and removes it;
    // throws (after keeping the failure) when they do not match.
    Expectation Take(const RecordedPrompt& received);
    [[noreturn]] void Fail(std::string message);

    std::deque<Expectation> expected_;
    std::vector<RecordedPrompt> prompts_;
    std::vector<std::string> failures_;
    bool waitShown_ = false;
};

std::string_view DialogButtonsName(DialogButtons buttons);
std::string_view DialogIconName(DialogIcon icon);
std::string_view DialogTypeName(DialogType type);
std::string_view DialogBeepName(DialogBeep sound);
std::string_view DialogResultName(DialogResult result);

} // namespace platform::ui
