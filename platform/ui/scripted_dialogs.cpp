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

bool SamePrompt(const RecordedPrompt& a, const RecordedPrompt& b) {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
    case RecordedPrompt::Kind::MessageBox:
        return a.Text == b.Text && a.Caption == b.Caption && a.Buttons == b.Buttons && a.Icon == b.Icon;
    case RecordedPrompt::Kind::Password:
        return a.Caption == b.Caption && a.Name == b.Name && a.Label == b.Label;
    case RecordedPrompt::Kind::ShowWait:
    case RecordedPrompt::Kind::HideWait: return true;
    }
    return false;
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

std::string RecordedPrompt::Describe() const {
    switch (kind) {
    case Kind::MessageBox:
        return "message box " + Quoted(Text) + " caption " + Quoted(Caption) + " buttons " +
               std::string(DialogButtonsName(Buttons)) + " icon " + std::string(DialogIconName(Icon)) +
               " default " + std::to_string(DefaultButton);
    case Kind::Password:
        return "password prompt caption " + Quoted(Caption) + " name " + Quoted(Name) + " label " + Quoted(Label);
    case Kind::ShowWait: return "wait window " + Quoted(Text);
    case Kind::HideWait: return "wait window hidden";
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

DialogResult ScriptedDialogs::ShowMessageBox(const MessageBoxRequest& request) {
    RecordedPrompt p;
    p.kind = RecordedPrompt::Kind::MessageBox;
    p.Text = request.Text;
    p.Caption = request.Caption;
    p.Buttons = request.Buttons;
    p.DefaultButton = request.DefaultButton;
    p.Icon = request.Icon;
    return Take(p).button;
}

std::optional<std::string> ScriptedDialogs::AskPassword(const PasswordRequest& request) {
    RecordedPrompt p;
    p.kind = RecordedPrompt::Kind::Password;
    p.Caption = request.Caption;
    p.Name = request.Name;
    p.Label = request.Label;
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
    if (!SamePrompt(expected_.front().prompt, received))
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
