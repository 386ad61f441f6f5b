// The scripted dialog service: answers in script order, records every
// prompt, and fails loudly on a prompt it did not expect or an expectation
// left over.
#include "platform/ui/scripted_dialogs.h"

#include "platform/base/exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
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

// A button of the caller's own is part of the box: compared, described,
// and the only box that may be answered Extra.
TEST(ScriptedDialogs, ExtraButtonIsComparedAndAnswersExtra) {
    MessageBoxRequest withExtra = Box("Saved.", "Information", DialogButtons::Ok, DialogIcon::Information);
    withExtra.ExtraButton = "Open Folder";
    {
        ScriptedDialogs dialogs;
        dialogs.ExpectExactMessageBox(withExtra, DialogResult::Extra);
        EXPECT_EQ(dialogs.ShowMessageBox(withExtra), DialogResult::Extra);
        EXPECT_EQ(dialogs.Prompts().back().ExtraButton, "Open Folder");
        EXPECT_NO_THROW(dialogs.Verify());
    }
    {
        ScriptedDialogs dialogs;
        dialogs.ExpectMessageBox("Saved.", "Information", DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
        EXPECT_EQ(FailureOf([&] { dialogs.ShowMessageBox(withExtra); }),
                  "unexpected message box \"Saved.\" caption \"Information\" buttons Ok icon Information default 1 "
                  "extra \"Open Folder\"; expected message box \"Saved.\" caption \"Information\" buttons Ok icon "
                  "Information default 1");
    }
    {
        ScriptedDialogs dialogs;
        dialogs.ExpectMessageBox("Saved.", "Information", DialogButtons::Ok, DialogIcon::Information,
                                 DialogResult::Extra);
        EXPECT_EQ(FailureOf([&] {
                      dialogs.ShowMessageBox(Box("Saved.", "Information", DialogButtons::Ok, DialogIcon::Information));
                  }),
                  "the script answers Extra to message box \"Saved.\" caption \"Information\" buttons Ok icon "
                  "Information default 1, which has no such button");
    }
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

namespace platform::ui {
namespace {

// The requests of the common-dialog tests below.
FileRequest ExportRequest() {
    FileRequest r;
    r.Title = "Export";
    r.Folder = "/data/EXPORT";
    r.FileName = "w2.txt";
    r.Filter = "Text files (*.txt)|*.txt|All files (*.*)|*.*";
    return r;
}

PrintRequest PrintFormsRequest() {
    PrintRequest r;
    r.Title = "Print Forms";
    r.Printers = {"PDF", "Laser"};
    r.PrinterIndex = 1;
    r.Copies = 2;
    r.MinPage = 1;
    r.MaxPage = 12;
    r.AllowPageRange = true;
    r.FileName = "/data/PDF/1099.pdf";
    return r;
}

PrinterSetupRequest SetupRequest() {
    PrinterSetupRequest r;
    r.Printers = {"PDF", "Laser"};
    r.PrinterIndex = 0;
    r.PaperSize = 5;
    r.Landscape = true;
    return r;
}

FontChoice ArialBold() {
    FontChoice f;
    f.Name = "Arial";
    f.Size = 12;
    f.Bold = true;
    f.Color = 0x000000FF;
    return f;
}

// One kind of common dialog: how a script expects it (answering or
// cancelling), how the code under test asks for it, and the answer as text
// ("cancelled" for none).
struct CommonDialogKind {
    const char* what;
    void (*expect)(ScriptedDialogs&, bool answer);
    std::string (*ask)(ScriptedDialogs&);
    const char* described;
    const char* answered;
};

template <typename T, typename F>
std::string AnswerText(const std::optional<T>& answer, F&& text) {
    return answer ? text(*answer) : std::string("cancelled");
}

const CommonDialogKind kCommonDialogKinds[] = {
    {"open",
     [](ScriptedDialogs& d, bool answer) {
         const FileRequest r = ExportRequest();
         d.ExpectOpenFile(r.Title, r.Folder, r.FileName, r.Filter,
                          answer ? std::optional<std::string>("/data/EXPORT/a.txt") : std::nullopt);
     },
     [](ScriptedDialogs& d) { return AnswerText(d.AskOpenFile(ExportRequest()), [](const std::string& s) { return s; }); },
     "open dialog \"Export\" folder \"/data/EXPORT\" file \"w2.txt\" filter \"Text files (*.txt)|*.txt|All files "
     "(*.*)|*.*\"",
     "/data/EXPORT/a.txt"},
    {"open several",
     [](ScriptedDialogs& d, bool answer) {
         const FileRequest r = ExportRequest();
         d.ExpectOpenFiles(r.Title, r.Folder, r.FileName, r.Filter,
                           answer ? std::optional<std::vector<std::string>>({"/data/b.txt", "/data/a.txt"})
                                  : std::nullopt);
     },
     [](ScriptedDialogs& d) {
         return AnswerText(d.AskOpenFiles(ExportRequest()),
                           [](const std::vector<std::string>& files) { return files.at(0) + ";" + files.at(1); });
     },
     "open dialog (several files) \"Export\" folder \"/data/EXPORT\" file \"w2.txt\" filter \"Text files "
     "(*.txt)|*.txt|All files (*.*)|*.*\"",
     "/data/b.txt;/data/a.txt"},
    {"save",
     [](ScriptedDialogs& d, bool answer) {
         const FileRequest r = ExportRequest();
         d.ExpectSaveFile(r.Title, r.Folder, r.FileName, r.Filter,
                          answer ? std::optional<std::string>("/data/EXPORT/b.txt") : std::nullopt);
     },
     [](ScriptedDialogs& d) { return AnswerText(d.AskSaveFile(ExportRequest()), [](const std::string& s) { return s; }); },
     "save dialog \"Export\" folder \"/data/EXPORT\" file \"w2.txt\" filter \"Text files (*.txt)|*.txt|All files "
     "(*.*)|*.*\"",
     "/data/EXPORT/b.txt"},
    {"folder",
     [](ScriptedDialogs& d, bool answer) {
         d.ExpectFolder("Backup to", "/data", answer ? std::optional<std::string>("/mnt/usb") : std::nullopt);
     },
     [](ScriptedDialogs& d) {
         return AnswerText(d.AskFolder({"Backup to", "/data"}), [](const std::string& s) { return s; });
     },
     "folder dialog \"Backup to\" folder \"/data\"", "/mnt/usb"},
    {"font",
     [](ScriptedDialogs& d, bool answer) {
         FontChoice chosen = ArialBold();
         chosen.Name = "Courier New";
         chosen.Italic = true;
         chosen.StrikeOut = true;
         d.ExpectFont(ArialBold(), answer ? std::optional<FontChoice>(chosen) : std::nullopt);
     },
     [](ScriptedDialogs& d) {
         return AnswerText(d.AskFont(ArialBold()), [](const FontChoice& f) {
             return f.Name + " " + std::to_string(f.Size) + (f.Bold ? " bold" : "") + (f.Italic ? " italic" : "") +
                    (f.StrikeOut ? " strikeout" : "") + " " + std::to_string(f.Color);
         });
     },
     "font dialog \"Arial\" size 12 bold color $000000FF", "Courier New 12 bold italic strikeout 255"},
    {"print",
     [](ScriptedDialogs& d, bool answer) {
         PrintChoice chosen;
         chosen.PrinterIndex = 0;
         chosen.Copies = 3;
         chosen.AllPages = false;
         chosen.FromPage = 2;
         chosen.ToPage = 12;
         chosen.FileName = "/tmp/x.pdf";
         d.ExpectPrint(PrintFormsRequest(), answer ? std::optional<PrintChoice>(chosen) : std::nullopt);
     },
     [](ScriptedDialogs& d) {
         return AnswerText(d.AskPrint(PrintFormsRequest()), [](const PrintChoice& c) {
             return std::to_string(c.PrinterIndex) + " x" + std::to_string(c.Copies) + " " +
                    std::to_string(c.FromPage) + "-" + std::to_string(c.ToPage) + " " + c.FileName;
         });
     },
     "print dialog \"Print Forms\" printers [\"PDF\", \"Laser\"] printer 1 copies 2 pages 1..12 range file "
     "\"/data/PDF/1099.pdf\"",
     "0 x3 2-12 /tmp/x.pdf"},
    {"printer setup",
     [](ScriptedDialogs& d, bool answer) {
         d.ExpectPrinterSetup(SetupRequest(), answer ? std::optional<PrinterSetupChoice>(PrinterSetupChoice{1, 1, false})
                                                     : std::nullopt);
     },
     [](ScriptedDialogs& d) {
         return AnswerText(d.AskPrinterSetup(SetupRequest()), [](const PrinterSetupChoice& c) {
             return std::to_string(c.PrinterIndex) + " paper " + std::to_string(c.PaperSize) +
                    (c.Landscape ? " landscape" : " portrait");
         });
     },
     "printer setup printers [\"PDF\", \"Laser\"] printer 0 paper 5 landscape", "1 paper 1 portrait"},
};

// A service that chooses one file at a time answers the dialog for
// several with that one file, or with nothing when it cancels.
TEST(ScriptedCommonDialogs, OneFileServiceAnswersTheDialogForSeveralWithItsFile) {
    class OneFileDialogs final : public Dialogs {
    public:
        DialogResult ShowMessageBox(const MessageBoxRequest&) override { return DialogResult::Ok; }
        std::optional<std::string> AskPassword(const PasswordRequest&) override { return std::nullopt; }
        void ShowWait(std::string_view) override {}
        void HideWait() override {}
        std::optional<std::string> AskOpenFile(const FileRequest& request) override {
            asked = request.Title;
            return file;
        }
        std::optional<std::string> file;
        std::string asked;
    };
    OneFileDialogs dialogs;
    dialogs.file = "/data/PMAIL/0NE_A.txt";
    EXPECT_EQ(dialogs.AskOpenFiles(ExportRequest()), std::vector<std::string>{"/data/PMAIL/0NE_A.txt"});
    EXPECT_EQ(dialogs.asked, ExportRequest().Title);
    dialogs.file.reset();
    EXPECT_EQ(dialogs.AskOpenFiles(ExportRequest()), std::nullopt);
    // The headless service cancels.
    HeadlessDialogs headless;
    EXPECT_EQ(headless.AskOpenFiles(ExportRequest()), std::nullopt);
}

TEST(ScriptedCommonDialogs, AnswerTheScriptedChoiceOrCancel) {
    for (const CommonDialogKind& kind : kCommonDialogKinds) {
        ScriptedDialogs dialogs;
        kind.expect(dialogs, true);
        kind.expect(dialogs, false);
        EXPECT_EQ(kind.ask(dialogs), kind.answered) << kind.what;
        EXPECT_EQ(kind.ask(dialogs), "cancelled") << kind.what;
        EXPECT_NO_THROW(dialogs.Verify()) << kind.what;
        ASSERT_EQ(dialogs.Prompts().size(), 2U) << kind.what;
        EXPECT_EQ(dialogs.Prompts()[0].Describe(), kind.described) << kind.what;
    }
}

// Each kind is only itself: a script expecting one common dialog fails on
// any other, and one expecting none fails on each.
TEST(ScriptedCommonDialogs, UnexpectedOnesFail) {
    for (const CommonDialogKind& expected : kCommonDialogKinds) {
        for (const CommonDialogKind& shown : kCommonDialogKinds) {
            if (&expected == &shown) continue;
            ScriptedDialogs dialogs;
            expected.expect(dialogs, true);
            const std::string failure = FailureOf([&] { shown.ask(dialogs); });
            EXPECT_EQ(failure, std::string("unexpected ") + shown.described + "; expected " + expected.described)
                << expected.what << " / " << shown.what;
            EXPECT_EQ(dialogs.UnusedExpectations().size(), 1U);
            EXPECT_THROW(dialogs.Verify(), ScriptedDialogsFailure);
        }
        ScriptedDialogs none;
        EXPECT_EQ(FailureOf([&] { expected.ask(none); }),
                  std::string("unexpected ") + expected.described + "; no prompt expected")
            << expected.what;
        // A message box is not a common dialog either.
        ScriptedDialogs box;
        expected.expect(box, true);
        EXPECT_NE(FailureOf([&] { box.ShowMessageBox(Box("x", "y", DialogButtons::Ok, DialogIcon::None)); }), "")
            << expected.what;
    }
}

// The fields a script names are compared; the others are recorded only, so
// that a script need not restate what does not matter to the test.
TEST(ScriptedCommonDialogs, ComparedAndRecordedFields) {
    struct FileCase {
        const char* what;
        void (*change)(FileRequest&);
        bool matches;
    };
    const FileCase fileCases[] = {
        {"title", [](FileRequest& r) { r.Title = "Import"; }, false},
        {"folder", [](FileRequest& r) { r.Folder = "/data"; }, false},
        {"file name", [](FileRequest& r) { r.FileName = "w3.txt"; }, false},
        {"filter", [](FileRequest& r) { r.Filter = "All files (*.*)|*.*"; }, false},
        {"filter index", [](FileRequest& r) { r.FilterIndex = 2; }, true},
        {"extension", [](FileRequest& r) { r.DefaultExtension = "csv"; }, true},
        {"overwrite prompt", [](FileRequest& r) { r.OverwritePrompt = false; }, true},
        {"must exist", [](FileRequest& r) { r.FileMustExist = false; }, true},
    };
    for (const FileCase& c : fileCases) {
        FileRequest shown = ExportRequest();
        c.change(shown);
        const FileRequest e = ExportRequest();
        ScriptedDialogs open;
        open.ExpectOpenFile(e.Title, e.Folder, e.FileName, e.Filter, std::string("/a"));
        ScriptedDialogs save;
        save.ExpectSaveFile(e.Title, e.Folder, e.FileName, e.Filter, std::string("/a"));
        EXPECT_EQ(FailureOf([&] { open.AskOpenFile(shown); }).empty(), c.matches) << c.what;
        EXPECT_EQ(FailureOf([&] { save.AskSaveFile(shown); }).empty(), c.matches) << c.what;
    }

    struct PrintCase {
        const char* what;
        void (*change)(PrintRequest&);
        bool matches;
    };
    const PrintCase printCases[] = {
        {"title", [](PrintRequest& r) { r.Title = "Print"; }, false},
        {"printers", [](PrintRequest& r) { r.Printers.pop_back(); }, false},
        {"printer order", [](PrintRequest& r) { std::swap(r.Printers[0], r.Printers[1]); }, false},
        {"file name", [](PrintRequest& r) { r.FileName = "/data/PDF/1096.pdf"; }, false},
        {"first page", [](PrintRequest& r) { r.MinPage = 2; }, false},
        {"last page", [](PrintRequest& r) { r.MaxPage = 11; }, false},
        {"page range offered", [](PrintRequest& r) { r.AllowPageRange = false; }, false},
        {"selected printer", [](PrintRequest& r) { r.PrinterIndex = 0; }, true},
        {"copies", [](PrintRequest& r) { r.Copies = 1; }, true},
    };
    for (const PrintCase& c : printCases) {
        PrintRequest shown = PrintFormsRequest();
        c.change(shown);
        ScriptedDialogs dialogs;
        dialogs.ExpectPrint(PrintFormsRequest(), std::nullopt);
        EXPECT_EQ(FailureOf([&] { dialogs.AskPrint(shown); }).empty(), c.matches) << c.what;
    }

    struct SetupCase {
        const char* what;
        void (*change)(PrinterSetupRequest&);
    };
    const SetupCase setupCases[] = {
        {"printers", [](PrinterSetupRequest& r) { r.Printers = {"PDF"}; }},
        {"selected printer", [](PrinterSetupRequest& r) { r.PrinterIndex = 1; }},
        {"paper", [](PrinterSetupRequest& r) { r.PaperSize = 1; }},
        {"orientation", [](PrinterSetupRequest& r) { r.Landscape = false; }},
    };
    for (const SetupCase& c : setupCases) {
        PrinterSetupRequest shown = SetupRequest();
        c.change(shown);
        ScriptedDialogs dialogs;
        dialogs.ExpectPrinterSetup(SetupRequest(), std::nullopt);
        EXPECT_NE(FailureOf([&] { dialogs.AskPrinterSetup(shown); }), "") << c.what;
    }

    struct FontCase {
        const char* what;
        void (*change)(FontChoice&);
    };
    const FontCase fontCases[] = {
        {"name", [](FontChoice& f) { f.Name = "Arial Narrow"; }},
        {"size", [](FontChoice& f) { f.Size = 10; }},
        {"bold", [](FontChoice& f) { f.Bold = false; }},
        {"italic", [](FontChoice& f) { f.Italic = true; }},
        {"underline", [](FontChoice& f) { f.Underline = true; }},
        {"strikeout", [](FontChoice& f) { f.StrikeOut = true; }},
        {"color", [](FontChoice& f) { f.Color = 0; }},
    };
    for (const FontCase& c : fontCases) {
        FontChoice shown = ArialBold();
        c.change(shown);
        ScriptedDialogs dialogs;
        dialogs.ExpectFont(ArialBold(), std::nullopt);
        EXPECT_NE(FailureOf([&] { dialogs.AskFont(shown); }), "") << c.what;
    }

    // What is recorded without being compared still shows in the prompt.
    FileRequest indexed = ExportRequest();
    indexed.FilterIndex = 2;
    indexed.DefaultExtension = "txt";
    ScriptedDialogs recorded;
    recorded.ExpectSaveFile(indexed.Title, indexed.Folder, indexed.FileName, indexed.Filter, std::nullopt);
    EXPECT_EQ(recorded.AskSaveFile(indexed), std::nullopt);
    EXPECT_EQ(recorded.Prompts().at(0).Describe(),
              "save dialog \"Export\" folder \"/data/EXPORT\" file \"w2.txt\" filter \"Text files (*.txt)|*.txt|All "
              "files (*.*)|*.*\" index 2 extension \"txt\"");

    ScriptedDialogs folder;
    folder.ExpectFolder("Backup to", "/data", std::nullopt).ExpectFolder("Backup to", "/data", std::nullopt);
    EXPECT_NE(FailureOf([&] { folder.AskFolder({"Restore from", "/data"}); }), "");
    EXPECT_NE(FailureOf([&] { folder.AskFolder({"Backup to", "/data/BACKUP"}); }), "");
}

// A scripted answer that the dialog could not give is a fault of the
// script: the code under test would take a path no user can take.
TEST(ScriptedCommonDialogs, AnswersNoUserCouldGiveFail) {
    struct Case {
        const char* what;
        void (*change)(PrintRequest&, PrintChoice&);
        const char* reason; // nullptr: a possible answer
    };
    const Case cases[] = {
        {"all pages", [](PrintRequest&, PrintChoice&) {}, nullptr},
        {"whole range", [](PrintRequest&, PrintChoice& c) { c.AllPages = false, c.FromPage = 1, c.ToPage = 12; },
         nullptr},
        {"one page", [](PrintRequest&, PrintChoice& c) { c.AllPages = false, c.FromPage = 5, c.ToPage = 5; }, nullptr},
        {"last printer", [](PrintRequest&, PrintChoice& c) { c.PrinterIndex = 1; }, nullptr},
        {"printer beyond", [](PrintRequest&, PrintChoice& c) { c.PrinterIndex = 2; }, "a printer beyond the list"},
        {"negative printer", [](PrintRequest&, PrintChoice& c) { c.PrinterIndex = -1; }, "a printer beyond the list"},
        {"no printers", [](PrintRequest& r, PrintChoice&) { r.Printers.clear(); }, "a printer beyond the list"},
        {"no copies", [](PrintRequest&, PrintChoice& c) { c.Copies = 0; }, "fewer than one copy"},
        {"before the first page",
         [](PrintRequest&, PrintChoice& c) { c.AllPages = false, c.FromPage = 0, c.ToPage = 3; },
         "a page range the dialog does not offer"},
        {"beyond the last page",
         [](PrintRequest&, PrintChoice& c) { c.AllPages = false, c.FromPage = 3, c.ToPage = 13; },
         "a page range the dialog does not offer"},
        {"backwards", [](PrintRequest&, PrintChoice& c) { c.AllPages = false, c.FromPage = 4, c.ToPage = 3; },
         "a page range the dialog does not offer"},
        {"range not offered",
         [](PrintRequest& r, PrintChoice& c) { r.AllowPageRange = false, c.AllPages = false, c.FromPage = 1, c.ToPage = 1; },
         "a page range the dialog does not offer"},
    };
    for (const Case& c : cases) {
        PrintRequest request = PrintFormsRequest();
        PrintChoice choice;
        choice.FileName = "/tmp/p.pdf";
        c.change(request, choice);
        ScriptedDialogs dialogs;
        dialogs.ExpectPrint(request, choice);
        const std::string failure = FailureOf([&] { EXPECT_EQ(dialogs.AskPrint(request), choice); });
        if (c.reason == nullptr) {
            EXPECT_EQ(failure, "") << c.what;
            EXPECT_NO_THROW(dialogs.Verify()) << c.what;
        } else {
            EXPECT_NE(failure.find(std::string(", ") + c.reason), std::string::npos) << c.what << ": " << failure;
            EXPECT_EQ(failure.rfind("the script answers printer ", 0), 0U) << failure;
            EXPECT_THROW(dialogs.Verify(), ScriptedDialogsFailure) << c.what;
        }
    }

    // The file type a save dialog answers must be one of its filter's
    // pairs; without one the request's own comes back.
    struct FilterCase {
        int32_t chosen;
        int32_t answered; // 0: the answer fails
    };
    for (const FilterCase& c : {FilterCase{1, 1}, FilterCase{2, 2}, FilterCase{3, 0}, FilterCase{-1, 0}}) {
        ScriptedDialogs save;
        const FileRequest request = ExportRequest();
        save.ExpectSaveFile(request.Title, request.Folder, request.FileName, request.Filter, "/data/EXPORT/w2",
                            c.chosen);
        std::optional<SavedFileChoice> answer;
        const std::string failure = FailureOf([&] { answer = save.AskSaveFileAndFilter(request); });
        if (c.answered != 0) {
            EXPECT_EQ(failure, "") << c.chosen;
            EXPECT_EQ(answer, (SavedFileChoice{"/data/EXPORT/w2", c.answered}));
        } else {
            EXPECT_NE(failure.find(", a filter the dialog does not offer"), std::string::npos) << failure;
        }
    }
    ScriptedDialogs pathOnly;
    FileRequest second = ExportRequest();
    second.FilterIndex = 2;
    pathOnly.ExpectSaveFile(second.Title, second.Folder, second.FileName, second.Filter, "/data/EXPORT/w2");
    EXPECT_EQ(pathOnly.AskSaveFileAndFilter(second), (SavedFileChoice{"/data/EXPORT/w2", 2}));

    ScriptedDialogs setup;
    setup.ExpectPrinterSetup(SetupRequest(), PrinterSetupChoice{2, 1, false});
    EXPECT_EQ(FailureOf([&] { setup.AskPrinterSetup(SetupRequest()); }),
              "the script answers printer 2 to printer setup printers [\"PDF\", \"Laser\"] printer 0 paper 5 "
              "landscape, a printer beyond the list");
}

TEST(HeadlessDialogs, CommonDialogsAreCancelled) {
    HeadlessDialogs dialogs;
    EXPECT_EQ(dialogs.AskOpenFile(ExportRequest()), std::nullopt);
    EXPECT_EQ(dialogs.AskSaveFile(ExportRequest()), std::nullopt);
    EXPECT_EQ(dialogs.AskFolder({"Backup to", "/data"}), std::nullopt);
    EXPECT_EQ(dialogs.AskFont(ArialBold()), std::nullopt);
    EXPECT_EQ(dialogs.AskPrint(PrintFormsRequest()), std::nullopt);
    EXPECT_EQ(dialogs.AskPrinterSetup(SetupRequest()), std::nullopt);
}

} // namespace
} // namespace platform::ui
