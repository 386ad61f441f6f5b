// The dialog service: every message box, password prompt and wait window
// of the program goes through it, so that the program's logic never talks
// to a window system directly. Each window and component receives the
// service it uses when it is made (services.h): the program hands down the
// one that shows real windows; headless runs use HeadlessDialogs, which
// answers with each prompt's default and writes messages to the error
// stream; tests hand in a scripted answerer (scripted_dialogs.h) that
// checks and records every prompt and fails on one it did not expect.
//
// A service must outlive the objects it was handed to. One user-interface
// thread.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform::ui {

// The buttons of a message box, in the order they are shown.
enum class DialogButtons : uint8_t { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel, YesNoAbort };

// The icon of a message box.
enum class DialogIcon : uint8_t { None, Error, Question, Warning, Information };

// What kind of window shows the prompt: the system's message box (caption
// and icon as the caller gives them), or the program's own message dialog
// of one of four types, whose caption and icon follow from the type
// ("Confirm" with the question icon, "Information", "Error", "Warning";
// see MessageDialog below).
enum class DialogType : uint8_t { MessageBox, Confirmation, Information, Error, Warning };

// The sound played before a prompt: the default beep, or the system sound
// of the error (hand) icon.
enum class DialogBeep : uint8_t { Default, Error };

// The button that closed a message box; the numbers are the platform's
// dialog result ids, which callers compare and store.
enum class DialogResult : int32_t { None = 0, Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct MessageBoxRequest {
    std::string Text;
    std::string Caption;
    DialogButtons Buttons = DialogButtons::Ok;
    // 1-based position of the default button among Buttons; a position
    // beyond the last button makes the first one the default.
    int32_t DefaultButton = 1;
    DialogIcon Icon = DialogIcon::None;
    DialogType Type = DialogType::MessageBox;
    // Screen position of the window's top-left corner; -1, -1 centres it.
    int32_t X = -1;
    int32_t Y = -1;
    // The window stays above every other window, also those of other
    // programs, while it is shown.
    bool StayOnTop = false;
};

// The caption and icon of a message dialog of `type` ("" and None for
// DialogType::MessageBox).
std::string_view DialogTypeCaption(DialogType type);
DialogIcon DialogTypeIcon(DialogType type);

// A request for the program's message dialog of `type` with `text` and
// `buttons` at x, y (-1, -1 centres it): caption and icon from the type,
// the first button the default.
MessageBoxRequest MessageDialog(DialogType type, std::string text, DialogButtons buttons, int32_t x = -1,
                                int32_t y = -1);

// The results of the buttons of `buttons`, in the order they are shown.
std::span<const DialogResult> ButtonResults(DialogButtons buttons);
// The result of the button at 1-based `position` of `buttons` (the first
// button when the position is out of range).
DialogResult ButtonAt(DialogButtons buttons, int32_t position);
// Whether `result` is one of `buttons`.
bool HasButton(DialogButtons buttons, DialogResult result);

// A modal prompt for one password: the window's caption, the name shown
// above the edit (may be empty) and the edit's label.
struct PasswordRequest {
    std::string Caption;
    std::string Name;
    std::string Label;
};

// A modal prompt for one line of text: the window's caption, the prompt
// above the edit and the text the edit starts with.
struct TextRequest {
    std::string Caption;
    std::string Prompt;
    std::string Default;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Shows a modal message box; answers the button that closed it.
    virtual DialogResult ShowMessageBox(const MessageBoxRequest& request) = 0;
    // Asks for a password; std::nullopt when the prompt was cancelled or
    // closed.
    virtual std::optional<std::string> AskPassword(const PasswordRequest& request) = 0;
    // Asks for one line of text; the text as typed (not trimmed), or
    // std::nullopt when the prompt was cancelled or closed. A service
    // without windows cancels.
    virtual std::optional<std::string> AskText(const TextRequest& request) {
        (void)request;
        return std::nullopt;
    }
    // Shows the modeless wait window with `text` (replacing the text when
    // it is already shown), and closes it.
    virtual void ShowWait(std::string_view text) = 0;
    virtual void HideWait() = 0;
    // Plays `sound`; a service without sound (headless runs) does nothing.
    virtual void Beep(DialogBeep sound) { (void)sound; }
};

// The service of runs without windows: message boxes are written to the
// error stream and answered with their default button, password and text
// prompts are cancelled, the wait window and the beep do nothing.
class HeadlessDialogs final : public Dialogs {
public:
    DialogResult ShowMessageBox(const MessageBoxRequest& request) override;
    std::optional<std::string> AskPassword(const PasswordRequest& request) override;
    void ShowWait(std::string_view text) override;
    void HideWait() override;
};

} // namespace platform::ui
