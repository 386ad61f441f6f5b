// The headless dialog service: message boxes are
// written to the error stream and answered with their default button,
// password prompts are cancelled, the wait window and the beep are no-ops.
// Also the button sets of the message boxes and the captions and icons of
// the message dialog types.
#include "platform/ui/dialogs.h"

#include <algorithm>
#include <iostream>
#include <span>
#include <utility>

namespace platform::ui {

DialogResult HeadlessDialogs::ShowMessageBox(const MessageBoxRequest& request) {
    std::cerr << request.Caption << ": " << request.Text << '\n';
    return ButtonAt(request.Buttons, request.DefaultButton);
}

std::optional<std::string> HeadlessDialogs::AskPassword(const PasswordRequest&) { return std::nullopt; }

void HeadlessDialogs::ShowWait(std::string_view) {}

void HeadlessDialogs::HideWait() {}

std::span<const DialogResult> ButtonResults(DialogButtons buttons) {
    static constexpr DialogResult kOk[] = {DialogResult::Ok};
    static constexpr DialogResult kOkCancel[] = {DialogResult::Ok, DialogResult::Cancel};
    static constexpr DialogResult kAbortRetryIgnore[] = {DialogResult::Abort, DialogResult::Retry,
                                                         DialogResult::Ignore};
    static constexpr DialogResult kYesNoCancel[] = {DialogResult::Yes, DialogResult::No, DialogResult::Cancel};
    static constexpr DialogResult kYesNo[] = {DialogResult::Yes, DialogResult::No};
    static constexpr DialogResult kRetryCancel[] = {DialogResult::Retry, DialogResult::Cancel};
    static constexpr DialogResult kYesNoAbort[] = {DialogResult::Yes, DialogResult::No, DialogResult::Abort};
    switch (buttons) {
    case DialogButtons::Ok: return kOk;
    case DialogButtons::OkCancel: return kOkCancel;
    case DialogButtons::AbortRetryIgnore: return kAbortRetryIgnore;
    case DialogButtons::YesNoCancel: return kYesNoCancel;
    case DialogButtons::YesNo: return kYesNo;
    case DialogButtons::RetryCancel: return kRetryCancel;
    case DialogButtons::YesNoAbort: return kYesNoAbort;
    }
    return kOk;
}

DialogResult ButtonAt(DialogButtons buttons, int32_t position) {
    const std::span<const DialogResult> row = ButtonResults(buttons);
    const auto count = static_cast<int32_t>(row.size());
    return row[position >= 1 && position <= count ? static_cast<size_t>(position - 1) : 0];
}

bool HasButton(DialogButtons buttons, DialogResult result) {
    const std::span<const DialogResult> row = ButtonResults(buttons);
    return std::find(row.begin(), row.end(), result) != row.end();
}

std::string_view DialogTypeCaption(DialogType type) {
    switch (type) {
    case DialogType::MessageBox: return "";
    case DialogType::Confirmation: return "Confirm";
    case DialogType::Information: return "Information";
    case DialogType::Error: return "Error";
    case DialogType::Warning: return "Warning";
    }
    return "";
}

DialogIcon DialogTypeIcon(DialogType type) {
    switch (type) {
    case DialogType::MessageBox: return DialogIcon::None;
    case DialogType::Confirmation: return DialogIcon::Question;
    case DialogType::Information: return DialogIcon::Information;
    case DialogType::Error: return DialogIcon::Error;
    case DialogType::Warning: return DialogIcon::Warning;
    }
    return DialogIcon::None;
}

MessageBoxRequest MessageDialog(DialogType type, std::string text, DialogButtons buttons, int32_t x, int32_t y) {
    MessageBoxRequest request;
    request.Text = std::move(text);
    request.Caption = std::string(DialogTypeCaption(type));
    request.Buttons = buttons;
    request.DefaultButton = 1;
    request.Icon = DialogTypeIcon(type);
    request.Type = type;
    request.X = x;
    request.Y = y;
    return request;
}

} // namespace platform::ui
