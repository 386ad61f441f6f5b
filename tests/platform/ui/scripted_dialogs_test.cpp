// The scripted dialog service: answers in script order, records every
// prompt, and fails loudly on a prompt it did not expect or an expectation
// left over.
#include "platform/ui/scripted_dialogs.h"

#include "platform/base/exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace platform::ui {
namespace {

MessageBoxRequest Box(std::string text, std::string caption, DialogButtons buttons, DialogIcon icon,
                      int32_t defaultButton = 1) {
    MessageBoxRequest r;
    r.Text = std::move(text);
    r.Caption = std::move(caption);
    r.Buttons = buttons;
    r.Icon = icon;
    r.DefaultButton = defaultButton;
    return r;
}

PasswordRequest Password(std::string caption, std::string name, std::string label) {
    return PasswordRequest{std::move(caption), std::move(name), std::move(label)};
}

// The message of the ScriptedDialogsFailure `f` raises; "" when none.
template <typename F>
std::string FailureOf(F&& f) {
    try {
        f();
    } catch (const ScriptedDialogsFailure& e) {
        return e.what();
    }
    return {};
}

TEST(ScriptedDialogs, AnswersInScriptOrderAndRecordsEveryPrompt) {
    ScriptedDialogs dialogs;
    dialogs.ExpectMessageBox("Delete?", "Confirm", DialogButtons::YesNo, DialogIcon::Question, DialogResult::No)
        .ExpectPassword("Database authentication", "", "Password:", std::string("secret"))
        .ExpectPassword("Form password", "1099-MISC", "Password:", std::nullopt);

    EXPECT_EQ(dialogs.ShowMessageBox(Box("Delete?", "Confirm", DialogButtons::YesNo, DialogIcon::Question, 2)),
              DialogResult::No);
    dialogs.ShowWait("Copying...");
    EXPECT_EQ(dialogs.AskPassword(Password("Database authentication", "", "Password:")), "secret");
    EXPECT_TRUE(dialogs.WaitShown());
    dialogs.HideWait();
    EXPECT_EQ(dialogs.AskPassword(Password("Form password", "1099-MISC", "Password:")), std::nullopt);

    const auto& prompts = dialogs.Prompts();
    ASSERT_EQ(prompts.size(), 5u);
    EXPECT_EQ(prompts[0].Describe(),
              "message box \"Delete?\" caption \"Confirm\" buttons YesNo icon Question default 2");
    EXPECT_EQ(prompts[1].Describe(), "wait window \"Copying...\"");
    EXPECT_EQ(prompts[2].Describe(), "password prompt caption \"Database authentication\" name \"\" label \"Password:\"");
    EXPECT_EQ(prompts[3].Describe(), "wait window hidden");
    EXPECT_EQ(prompts[4].kind, RecordedPrompt::Kind::Password);
    EXPECT_FALSE(dialogs.WaitShown());
    EXPECT_EQ(dialogs.WaitTexts(), std::vector<std::string>{"Copying..."});
    EXPECT_TRUE(dialogs.UnusedExpectations().empty());
    EXPECT_NO_THROW(dialogs.Verify());
}

// Each field of an expectation is compared: a difference in any one is an
// unexpected prompt, and the message shows both sides.
TEST(ScriptedDialogs, AnyDifferenceIsAnUnexpectedPrompt) {
    struct Case {
        const char* what;
        MessageBoxRequest request;
    };
    const Case cases[] = {
        {"text", Box("Delete all?", "Confirm", DialogButtons::YesNo, DialogIcon::Question)},
        {"caption", Box("Delete?", "Warning", DialogButtons::YesNo, DialogIcon::Question)},
        {"buttons", Box("Delete?", "Confirm", DialogButtons::YesNoCancel, DialogIcon::Question)},
        {"icon", Box("Delete?", "Confirm", DialogButtons::YesNo, DialogIcon::Warning)},
    };
    for (const Case& c : cases) {
        ScriptedDialogs dialogs;
        dialogs.ExpectMessageBox("Delete?", "Confirm", DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
        const std::string failure = FailureOf([&] { dialogs.ShowMessageBox(c.request); });
        RecordedPrompt received;
        received.Text = c.request.Text;
        received.Caption = c.request.Caption;
        received.Buttons = c.request.Buttons;
        received.Icon = c.request.Icon;
        EXPECT_EQ(failure, "unexpected " + received.Describe() +
                               "; expected message box \"Delete?\" caption \"Confirm\" buttons YesNo icon Question "
                               "default 1")
            << c.what;
        // The prompt is recorded, the expectation stays unmet.
        EXPECT_EQ(dialogs.Prompts().size(), 1u) << c.what;
        EXPECT_EQ(dialogs.UnusedExpectations().size(), 1u) << c.what;
    }

    const PasswordRequest passwords[] = {Password("X", "n", "Password:"), Password("Database authentication", "n2", "Password:"),
                                         Password("Database authentication", "n", "Pass:")};
    for (const PasswordRequest& request : passwords) {
        ScriptedDialogs dialogs;
        dialogs.ExpectPassword("Database authentication", "n", "Password:", std::string("x"));
        EXPECT_NE(FailureOf([&] { dialogs.AskPassword(request); }).find("expected password prompt"),
                  std::string::npos);
    }
}

TEST(ScriptedDialogs, PromptsOfTheWrongKindOrBeyondTheScriptFail) {
    ScriptedDialogs dialogs;
    dialogs.ExpectPassword("Database authentication", "", "Password:", std::string("pw"));
    EXPECT_EQ(FailureOf([&] { dialogs.ShowMessageBox(Box("Hello", "Info", DialogButtons::Ok, DialogIcon::Information)); }),
              "unexpected message box \"Hello\" caption \"Info\" buttons Ok icon Information default 1; "
              "expected password prompt caption \"Database authentication\" name \"\" label \"Password:\"");
    EXPECT_EQ(dialogs.AskPassword(Password("Database authentication", "", "Password:")), "pw");
    EXPECT_EQ(FailureOf([&] { dialogs.AskPassword(Password("Database authentication", "", "Password:")); }),
              "unexpected password prompt caption \"Database authentication\" name \"\" label \"Password:\"; "
              "no prompt expected");
}

// A failure the code under test swallowed still surfaces in Verify, as do
// expectations that were never met.
TEST(ScriptedDialogs, VerifyReportsSwallowedFailuresAndUnusedExpectations) {
    ScriptedDialogs dialogs;
    dialogs.ExpectMessageBox("Saved.", "Done", DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok)
        .ExpectPassword("Database authentication", "", "Password:", std::nullopt);
    try {
        dialogs.ShowMessageBox(Box("Failed.", "Error", DialogButtons::Ok, DialogIcon::Error));
    } catch (...) {
        // The code under test catches everything.
    }
    EXPECT_EQ(dialogs.Failures().size(), 1u);
    EXPECT_EQ(dialogs.UnusedExpectations(),
              (std::vector<std::string>{
                  "message box \"Saved.\" caption \"Done\" buttons Ok icon Information default 1",
                  "password prompt caption \"Database authentication\" name \"\" label \"Password:\""}));
    EXPECT_EQ(FailureOf([&] { dialogs.Verify(); }),
              "Scripted dialogs:\n"
              "  unexpected message box \"Failed.\" caption \"Error\" buttons Ok icon Error default 1; expected "
              "message box \"Saved.\" caption \"Done\" buttons Ok icon Information default 1\n"
              "  expected but not shown: message box \"Saved.\" caption \"Done\" buttons Ok icon Information default 1\n"
              "  expected but not shown: password prompt caption \"Database authentication\" name \"\" label "
              "\"Password:\"");
}

// The failure must pass the program's handlers of its own exceptions.
TEST(ScriptedDialogs, FailureIsNotAPlatformException) {
    ScriptedDialogs dialogs;
    bool caughtAsPlatform = false;
    bool caughtAsFailure = false;
    try {
        try {
            dialogs.ShowMessageBox(Box("x", "y", DialogButtons::Ok, DialogIcon::None));
        } catch (const platform::Exception&) {
            caughtAsPlatform = true;
        }
    } catch (const ScriptedDialogsFailure&) {
        caughtAsFailure = true;
    }
    EXPECT_FALSE(caughtAsPlatform);
    EXPECT_TRUE(caughtAsFailure);
}

// An exact expectation also compares default button, type, position and
// stay-on-top; the plain one records them without comparing.
TEST(ScriptedDialogs, ExactExpectationsCompareEveryField) {
    const MessageBoxRequest base = MessageDialog(DialogType::Confirmation, "Post?", DialogButtons::YesNoAbort);
    EXPECT_EQ(base.Caption, "Confirm");
    EXPECT_EQ(base.Icon, DialogIcon::Question);
    EXPECT_EQ(base.DefaultButton, 1);
    struct Case {
        const char* what;
        void (*change)(MessageBoxRequest&);
    };
    const Case cases[] = {
        {"default", [](MessageBoxRequest& r) { r.DefaultButton = 2; }},
        {"type", [](MessageBoxRequest& r) { r.Type = DialogType::MessageBox; }},
        {"x", [](MessageBoxRequest& r) { r.X = 0; }},
        {"y", [](MessageBoxRequest& r) { r.Y = 10; }},
        {"on top", [](MessageBoxRequest& r) { r.StayOnTop = true; }},
    };
    for (const Case& c : cases) {
        MessageBoxRequest shown = base;
        c.change(shown);
        ScriptedDialogs exact;
        exact.ExpectExactMessageBox(base, DialogResult::Abort);
        EXPECT_NE(FailureOf([&] { exact.ShowMessageBox(shown); }), "") << c.what;

        ScriptedDialogs loose;
        loose.ExpectMessageBox("Post?", "Confirm", DialogButtons::YesNoAbort, DialogIcon::Question,
                               DialogResult::Abort);
        EXPECT_EQ(loose.ShowMessageBox(shown), DialogResult::Abort) << c.what;
        EXPECT_NO_THROW(loose.Verify()) << c.what;
    }
    ScriptedDialogs exact;
    exact.ExpectExactMessageBox(base, DialogResult::Abort);
    EXPECT_EQ(exact.ShowMessageBox(base), DialogResult::Abort);

    MessageBoxRequest placed = MessageDialog(DialogType::Information, "Done", DialogButtons::Ok, 40, 60);
    placed.StayOnTop = true;
    const std::string failure = FailureOf([&] { exact.ShowMessageBox(placed); });
    EXPECT_NE(failure.find("message box \"Done\" caption \"Information\" buttons Ok icon Information default 1 "
                           "type Information at 40,60 on top"),
              std::string::npos)
        << failure;
}

// Beeps are recorded in their place among the prompts, never expected.
TEST(ScriptedDialogs, BeepsAreRecordedInOrder) {
    ScriptedDialogs dialogs;
    dialogs.ExpectMessageBox("Go?", "Q", DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
    dialogs.Beep(DialogBeep::Default);
    dialogs.ShowMessageBox(Box("Go?", "Q", DialogButtons::YesNo, DialogIcon::Question));
    dialogs.Beep(DialogBeep::Error);
    EXPECT_EQ(dialogs.Beeps(), (std::vector<DialogBeep>{DialogBeep::Default, DialogBeep::Error}));
    ASSERT_EQ(dialogs.Prompts().size(), 3u);
    EXPECT_EQ(dialogs.Prompts()[0].Describe(), "beep Default");
    EXPECT_EQ(dialogs.Prompts()[2].Describe(), "beep Error");
    EXPECT_NO_THROW(dialogs.Verify());
}

// A script that answers with a button the box does not have is wrong; the
// code under test would take a path no user can take.
TEST(ScriptedDialogs, AnswerMustBeAButtonOfTheBox) {
    ScriptedDialogs dialogs;
    dialogs.ExpectMessageBox("Go?", "Q", DialogButtons::YesNo, DialogIcon::Question, DialogResult::Cancel);
    EXPECT_EQ(FailureOf([&] { dialogs.ShowMessageBox(Box("Go?", "Q", DialogButtons::YesNo, DialogIcon::Question)); }),
              "the script answers Cancel to message box \"Go?\" caption \"Q\" buttons YesNo icon Question default 1, "
              "which has no such button");
    EXPECT_THROW(dialogs.Verify(), ScriptedDialogsFailure);
}

// The button sets in the order shown, and the default position that the
// headless service answers with.
TEST(DialogButtonSets, PositionsAndMembers) {
    struct Case {
        DialogButtons buttons;
        std::vector<DialogResult> shown;
    };
    const Case cases[] = {
        {DialogButtons::Ok, {DialogResult::Ok}},
        {DialogButtons::OkCancel, {DialogResult::Ok, DialogResult::Cancel}},
        {DialogButtons::AbortRetryIgnore, {DialogResult::Abort, DialogResult::Retry, DialogResult::Ignore}},
        {DialogButtons::YesNoCancel, {DialogResult::Yes, DialogResult::No, DialogResult::Cancel}},
        {DialogButtons::YesNo, {DialogResult::Yes, DialogResult::No}},
        {DialogButtons::RetryCancel, {DialogResult::Retry, DialogResult::Cancel}},
        {DialogButtons::YesNoAbort, {DialogResult::Yes, DialogResult::No, DialogResult::Abort}},
    };
    for (const Case& c : cases) {
        const auto count = static_cast<int32_t>(c.shown.size());
        for (int32_t position = 1; position <= count; ++position)
            EXPECT_EQ(ButtonAt(c.buttons, position), c.shown[static_cast<size_t>(position - 1)])
                << DialogButtonsName(c.buttons) << " " << position;
        EXPECT_EQ(ButtonAt(c.buttons, count + 1), c.shown.front()) << DialogButtonsName(c.buttons);
        EXPECT_EQ(ButtonAt(c.buttons, 0), c.shown.front()) << DialogButtonsName(c.buttons);
        for (int32_t id = 0; id <= 7; ++id) {
            const auto result = static_cast<DialogResult>(id);
            const bool member = std::find(c.shown.begin(), c.shown.end(), result) != c.shown.end();
            EXPECT_EQ(HasButton(c.buttons, result), member) << DialogButtonsName(c.buttons) << " " << id;
        }
    }
}

TEST(DialogTypes, CaptionAndIconFollowTheType) {
    struct Case {
        DialogType type;
        const char* caption;
        DialogIcon icon;
    };
    const Case cases[] = {
        {DialogType::Confirmation, "Confirm", DialogIcon::Question},
        {DialogType::Information, "Information", DialogIcon::Information},
        {DialogType::Error, "Error", DialogIcon::Error},
        {DialogType::Warning, "Warning", DialogIcon::Warning},
    };
    for (const Case& c : cases) {
        const MessageBoxRequest r = MessageDialog(c.type, "t", DialogButtons::Ok);
        EXPECT_EQ(r.Caption, c.caption);
        EXPECT_EQ(r.Icon, c.icon);
        EXPECT_EQ(r.Type, c.type);
        EXPECT_EQ(r.X, -1);
        EXPECT_EQ(r.Y, -1);
        EXPECT_FALSE(r.StayOnTop);
    }
}

} // namespace
} // namespace platform::ui

namespace platform::ui {
namespace {

TEST(ScriptedDialogs, TextPromptsAnswerTheScriptedTextOrCancel) {
    ScriptedDialogs dialogs;
    dialogs.ExpectText("Search", "Keyword:", "W-2", std::string(" envelopes "))
        .ExpectText("Search", "Keyword:", "", std::nullopt);
    EXPECT_EQ(dialogs.AskText({"Search", "Keyword:", "W-2"}), std::optional<std::string>(" envelopes "));
    EXPECT_EQ(dialogs.AskText({"Search", "Keyword:", ""}), std::nullopt);
    EXPECT_NO_THROW(dialogs.Verify());
    ASSERT_EQ(dialogs.Prompts().size(), 2U);
    EXPECT_EQ(dialogs.Prompts()[0].Describe(), "text prompt caption \"Search\" prompt \"Keyword:\" text \"W-2\"");

    ScriptedDialogs other;
    other.ExpectText("Search", "Keyword:", "W-2", std::string("x"));
    EXPECT_NE(FailureOf([&] { other.AskText({"Search", "Keyword:", "1099"}); }), "")
        << "a different starting text is another prompt";
    EXPECT_NE(FailureOf([&] { other.AskPassword(Password("Search", "", "Keyword:")); }), "");
}

TEST(HeadlessDialogs, TextPromptsAreCancelled) {
    HeadlessDialogs dialogs;
    EXPECT_EQ(dialogs.AskText({"C", "P", "D"}), std::nullopt);
}

} // namespace
} // namespace platform::ui
