// The scripted dialog service of tests (see scripted_dialogs.h).
#include "platform/ui/scripted_dialogs.h"

#include <utility>

namespace platform::ui {

namespace {

std::string Quoted(std::string_view text) {
    std::string out = "\"";
    out += text;
    out += '"';
    return out;
}

bool SamePrompt(const RecordedPrompt& a, const RecordedPrompt& b, bool exact) {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
    case RecordedPrompt::Kind::MessageBox:
        if (exact && (a.DefaultButton != b.DefaultButton || a.Type != b.Type || a.X != b.X || a.Y != b.Y ||
                      a.StayOnTop != b.StayOnTop))
            return false;
        return a.Text == b.Text && a.Caption == b.Caption && a.Buttons == b.Buttons && a.Icon == b.Icon;
    case RecordedPrompt::Kind::Password:
        return a.Caption == b.Caption && a.Name == b.Name && a.Label == b.Label;
    case RecordedPrompt::Kind::Text: return a.Caption == b.Caption && a.Label == b.Label && a.Text == b.Text;
    case RecordedPrompt::Kind::ShowWait:
    case RecordedPrompt::Kind::HideWait: return true;
    case RecordedPrompt::Kind::Beep: return a.Sound == b.Sound;
    }
    return false;
}

RecordedPrompt RecordedMessageBox(const MessageBoxRequest& request) {
    RecordedPrompt p;
    p.kind = RecordedPrompt::Kind::MessageBox;
    p.Text = request.Text;
    p.Caption = request.Caption;
    p.Buttons = request.Buttons;
    p.DefaultButton = request.DefaultButton;
    p.Icon = request.Icon;
    p.Type = request.Type;
    p.X = request.X;
    p.Y = request.Y;
    p.StayOnTop = request.StayOnTop;
    return p;
}

} // namespace

std::string_view DialogButtonsName(DialogButtons buttons) {
    switch (buttons) {
    case DialogButtons::Ok: return "Ok";
    case DialogButtons::OkCancel: return "OkCancel";
    case DialogButtons::AbortRetryIgnore: return "AbortRetryIgnore";
    case DialogButtons::YesNoCancel: return "YesNoCancel";
    case DialogButtons::YesNo: return "YesNo";
    case DialogButtons::RetryCancel: return "RetryCancel";
    case DialogButtons::YesNoAbort: return "YesNoAbort";
    }
    return "?";
}

std::string_view DialogIconName(DialogIcon icon) {
    switch (icon) {
    case DialogIcon::None: return "None";
    case DialogIcon::Error: return "Error";
    case DialogIcon::Question: return "Question";
    case DialogIcon::Warning: return "Warning";
    case DialogIcon::Information: return "Information";
    }
    return "?";
}

std::string_view DialogTypeName(DialogType type) {
    switch (type) {
    case DialogType::MessageBox: return "MessageBox";
    case DialogType::Confirmation: return "Confirmation";
    case DialogType::Information: return "Information";
    case DialogType::Error: return "Error";
    case DialogType::Warning: return "Warning";
    }
    return "?";
}

std::string_view DialogBeepName(DialogBeep sound) {
    switch (sound) {
    case DialogBeep::Default: return "Default";
    case DialogBeep::Error: return "Error";
    }
    return "?";
}

std::string_view DialogResultName(DialogResult result) {
    switch (result) {
    case DialogResult::None: return "None";
    case DialogResult::Ok: return "Ok";
    case DialogResult::Cancel: return "Cancel";
    case DialogResult::Abort: return "Abort";
    case DialogResult::Retry: return "Retry";
    case DialogResult::Ignore: return "Ignore";
    case DialogResult::Yes: return "Yes";
    case DialogResult::No: return "No";
    }
    return "?";
}

std::string RecordedPrompt::Describe() const {
    switch (kind) {
    case Kind::MessageBox: {
        std::string text = "message box " + Quoted(Text) + " caption " + Quoted(Caption) + " buttons " +
                           std::string(DialogButtonsName(Buttons)) + " icon " + std::string(DialogIconName(Icon)) +
                           " default " + std::to_string(DefaultButton);
        if (Type != DialogType::MessageBox) text += " type " + std::string(DialogTypeName(Type));
        if (X != -1 || Y != -1) text += " at " + std::to_string(X) + "," + std::to_string(Y);
        if (StayOnTop) text += " on top";
        return text;
    }
    case Kind::Password:
        return "password prompt caption " + Quoted(Caption) + " name " + Quoted(Name) + " label " + Quoted(Label);
    case Kind::Text:
        return "text prompt caption " + Quoted(Caption) + " prompt " + Quoted(Label) + " text " + Quoted(Text);
    case Kind::ShowWait: return "wait window " + Quoted(Text);
    case Kind::HideWait: return "wait window hidden";
    case Kind::Beep: return "beep " + std::string(DialogBeepName(Sound));
    }
    return "?";
}

ScriptedDialogs& ScriptedDialogs::ExpectMessageBox(std::string_view text, std::string_view caption,
                                                   DialogButtons buttons, DialogIcon icon, DialogResult answer) {
    Expectation e;
    e.prompt.kind = RecordedPrompt::Kind::MessageBox;
    e.prompt.Text = std::string(text);
    e.prompt.Caption = std::string(caption);
    e.prompt.Buttons = buttons;
    e.prompt.Icon = icon;
    e.button = answer;
    expected_.push_back(std::move(e));
    return *this;
}

ScriptedDialogs& ScriptedDialogs::ExpectExactMessageBox(const MessageBoxRequest& request, DialogResult answer) {
    Expectation e;
    e.prompt = RecordedMessageBox(request);
    e.exact = true;
    e.button = answer;
    expected_.push_back(std::move(e));
    return *this;
}

ScriptedDialogs& ScriptedDialogs::ExpectPassword(std::string_view caption, std::string_view name,
                                                 std::string_view label, std::optional<std::string> answer) {
    Expectation e;
    e.prompt.kind = RecordedPrompt::Kind::Password;
    e.prompt.Caption = std::string(caption);
    e.prompt.Name = std::string(name);
    e.prompt.Label = std::string(label);
    e.password = std::move(answer);
    expected_.push_back(std::move(e));
    return *this;
}

ScriptedDialogs& ScriptedDialogs::ExpectText(std::string_view caption, std::string_view prompt,
                                             std::string_view defaultText, std::optional<std::string> answer) {
    Expectation e;
    e.prompt.kind = RecordedPrompt::Kind::Text;
    e.prompt.Caption = std::string(caption);
    e.prompt.Label = std::string(prompt);
    e.prompt.Text = std::string(defaultText);
    e.password = std::move(answer);
    expected_.push_back(std::move(e));
    return *this;
}

DialogResult ScriptedDialogs::ShowMessageBox(const MessageBoxRequest& request) {
    const DialogResult answer = Take(RecordedMessageBox(request)).button;
    if (!HasButton(request.Buttons, answer))
        Fail("the script answers " + std::string(DialogResultName(answer)) + " to " +
             RecordedMessageBox(request).Describe() + ", which has no such button");
    return answer;
}

std::optional<std::string> ScriptedDialogs::AskPassword(const PasswordRequest& request) {
    RecordedPrompt p;
    p.kind = RecordedPrompt::Kind::Password;
    p.Caption = request.Caption;
    p.Name = request.Name;
    p.Label = request.Label;
    return Take(p).password;
}

std::optional<std::string> ScriptedDialogs::AskText(const TextRequest& request) {
    RecordedPrompt p;
    p.kind = RecordedPrompt::Kind::Text;
    p.Caption = request.Caption;
    p.Label = request.Prompt;
    p.Text = request.Default;
    return Take(p).password;
}

void ScriptedDialogs::ShowWait(std::string_view text) {
    RecordedPrompt p;
    p.kind = RecordedPrompt::Kind::ShowWait;
    p.Text = std::string(text);
    prompts_.push_back(std::move(p));
    waitShown_ = true;
}

void ScriptedDialogs::HideWait() {
    RecordedPrompt p;
    p.kind = RecordedPrompt::Kind::HideWait;
    prompts_.push_back(std::move(p));
    waitShown_ = false;
}

void ScriptedDialogs::Beep(DialogBeep sound) {
    RecordedPrompt p;
    p.kind = RecordedPrompt::Kind::Beep;
    p.Sound = sound;
    prompts_.push_back(std::move(p));
}

std::vector<DialogBeep> ScriptedDialogs::Beeps() const {
    std::vector<DialogBeep> beeps;
    for (const RecordedPrompt& p : prompts_)
        if (p.kind == RecordedPrompt::Kind::Beep) beeps.push_back(p.Sound);
    return beeps;
}

std::vector<std::string> ScriptedDialogs::WaitTexts() const {
    std::vector<std::string> texts;
    for (const RecordedPrompt& p : prompts_)
        if (p.kind == RecordedPrompt::Kind::ShowWait) texts.push_back(p.Text);
    return texts;
}

std::vector<std::string> ScriptedDialogs::UnusedExpectations() const {
    std::vector<std::string> unused;
    for (const Expectation& e : expected_) unused.push_back(e.prompt.Describe());
    return unused;
}

void ScriptedDialogs::Verify() const {
    if (failures_.empty() && expected_.empty()) return;
    std::string message = "Scripted dialogs:";
    for (const std::string& failure : failures_) message += "\n  " + failure;
    for (const std::string& unused : UnusedExpectations()) message += "\n  expected but not shown: " + unused;
    throw ScriptedDialogsFailure(message);
}

ScriptedDialogs::Expectation ScriptedDialogs::Take(const RecordedPrompt& received) {
    prompts_.push_back(received);
    if (expected_.empty()) Fail("unexpected " + received.Describe() + "; no prompt expected");
    if (!SamePrompt(expected_.front().prompt, received, expected_.front().exact))
        Fail("unexpected " + received.Describe() + "; expected " + expected_.front().prompt.Describe());
    Expectation e = std::move(expected_.front());
    expected_.pop_front();
    return e;
}

void ScriptedDialogs::Fail(std::string message) {
    failures_.push_back(message);
    throw ScriptedDialogsFailure(std::move(message));
}

} // namespace platform::ui
