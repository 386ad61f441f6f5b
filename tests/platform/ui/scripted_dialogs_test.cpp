// The scripted dialog service: answers in script order, records every
// prompt, and fails loudly on a prompt it did not expect or an expectation
// left over.
#include "platform/ui/scripted_dialogs.h"

#include "platform/base/exception.h"

#include <gtest/gtest.h>

#include <string>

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

TEST(ScriptedDialogs, InstalledAsTheCurrentService) {
    ScriptedDialogs dialogs;
    dialogs.ExpectMessageBox("Go?", "Q", DialogButtons::OkCancel, DialogIcon::Question, DialogResult::Cancel);
    {
        ScopedDialogs scope(dialogs);
        EXPECT_EQ(CurrentDialogs().ShowMessageBox(Box("Go?", "Q", DialogButtons::OkCancel, DialogIcon::Question)),
                  DialogResult::Cancel);
    }
    EXPECT_NE(&CurrentDialogs(), &dialogs);
    EXPECT_NO_THROW(dialogs.Verify());
}

} // namespace
} // namespace platform::ui
