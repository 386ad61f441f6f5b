// The message routines as the user sees them: each routine's prompt (text,
// caption, buttons, default button, icon, type, position, stay-on-top),
// the beep before it, and what the routine answers for the pressed button;
// the raise helpers' final full stop and silent abort; the message timer
// around ShowInformation; the single-instance test within one process.
#include "datamodel/message_routines.h"

#include "datamodel/main_window_services.h"
#include "datamodel/string_resources.h"
#include "platform/base/exception.h"
#include "platform/ui/scripted_dialogs.h"
#include "recording_main_window_services.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace datamodel {
namespace {

using platform::ui::DialogBeep;
using platform::ui::DialogButtons;
using platform::ui::Dialogs;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;
using platform::ui::DialogType;
using platform::ui::MessageBoxRequest;
using platform::ui::RecordedPrompt;

MessageBoxRequest Box(std::string text, std::string caption, DialogButtons buttons, int32_t defaultButton,
                      DialogIcon icon, bool stayOnTop) {
    MessageBoxRequest r;
    r.Text = std::move(text);
    r.Caption = std::move(caption);
    r.Buttons = buttons;
    r.DefaultButton = defaultButton;
    r.Icon = icon;
    r.StayOnTop = stayOnTop;
    return r;
}

class MessageRoutinesTest : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_NO_THROW(dialogs_.Verify()); }

    platform::ui::ScriptedDialogs dialogs_;
    RecordingMainWindow mainWindow_;
};

// The five message-box routines: the three indexes select buttons, default
// button and icon; only ShowMessageBox stays on top; each beeps first and
// answers the pressed button's id.
TEST_F(MessageRoutinesTest, MessageBoxesTurnIndexesIntoStyleAndAnswerTheButtonId) {
    struct Case {
        const char* routine;
        std::function<int32_t(Dialogs&)> call;
        MessageBoxRequest expected;
        DialogResult answer;
        int32_t result;
    };
    const Case cases[] = {
        {"ShowMessageBox(4, 2, 4)", [](Dialogs& d) { return ShowMessageBox(d, "Delete?", "Confirm", 4, 2, 4); },
         Box("Delete?", "Confirm", DialogButtons::YesNo, 2, DialogIcon::Question, true), DialogResult::Yes, IDYES},
        {"ShowMessageBox(0, 0, 0)", [](Dialogs& d) { return ShowMessageBox(d, "Disk error", "Drive A", 0, 0, 0); },
         Box("Disk error", "Drive A", DialogButtons::AbortRetryIgnore, 1, DialogIcon::Error, true), DialogResult::Retry,
         IDRETRY},
        {"MessageBoxRes", [](Dialogs& d) { return MessageBoxRes(d, kStrProgramTitle, kStrFormsDivision, 1, 1, 2); },
         Box("QUILLORY - Tax Form Preparation for 2024", "Quillory Forms Division", DialogButtons::Ok, 1,
             DialogIcon::Information, false),
         DialogResult::Ok, IDOK},
        {"MessageBoxResText", [](Dialogs& d) { return MessageBoxResText(d, kStrAccessDenied, "Security", 3, 3, 1); },
         Box("Access denied!", "Security", DialogButtons::RetryCancel, 3, DialogIcon::Error, false),
         DialogResult::Cancel, IDCANCEL},
        {"MessageBoxResFmt",
         [](Dialogs& d) { return MessageBoxResFmt(d, kStrAccessDenied, kStrProgramTitle, 2, 4, 5, {}, {}); },
         Box("Access denied!", "QUILLORY - Tax Form Preparation for 2024", DialogButtons::OkCancel, 4,
             DialogIcon::Warning, false),
         DialogResult::Ok, IDOK},
        {"MessageBoxFmt",
         [](Dialogs& d) {
             return MessageBoxFmt(d, "%d returns for %s", "RA%d", 5, 0, 3, {12, "ACME"}, {2024});
         },
         Box("12 returns for ACME", "RA2024", DialogButtons::YesNoCancel, 1, DialogIcon::Warning, false),
         DialogResult::No, IDNO},
    };
    for (const Case& c : cases) {
        platform::ui::ScriptedDialogs dialogs;
        dialogs.ExpectExactMessageBox(c.expected, c.answer);
        EXPECT_EQ(c.call(dialogs), c.result) << c.routine;
        EXPECT_EQ(dialogs.Beeps(), std::vector<DialogBeep>{DialogBeep::Default}) << c.routine;
        ASSERT_EQ(dialogs.Prompts().size(), 2u) << c.routine;
        EXPECT_EQ(dialogs.Prompts()[0].kind, RecordedPrompt::Kind::Beep) << "the beep comes first: " << c.routine;
        EXPECT_NO_THROW(dialogs.Verify()) << c.routine;
    }
}

// Indexes beyond the tables and formats without their arguments are the
// caller's mistakes: they raise before anything is shown or heard.
TEST_F(MessageRoutinesTest, BadIndexesAndFormatsShowNothing) {
    EXPECT_THROW(ShowMessageBox(dialogs_, "x", "y", 6, 0, 0), std::out_of_range);
    EXPECT_THROW(ShowMessageBox(dialogs_, "x", "y", 0, 5, 0), std::out_of_range);
    EXPECT_THROW(ShowMessageBox(dialogs_, "x", "y", 0, 0, 6), std::out_of_range);
    EXPECT_THROW(ShowMessageBox(dialogs_, "x", "y", -1, 0, 0), std::out_of_range);
    EXPECT_THROW(MessageBoxFmt(dialogs_, "%d of %d", "", 1, 0, 1, {1}, {}), platform::EConvertError);
    EXPECT_THROW(MessageBoxFmt(dialogs_, "%d", "%s", 1, 0, 1, {1}, {1}), platform::EConvertError);
    EXPECT_TRUE(dialogs_.Prompts().empty());
}

// Every standard confirmation: its exact text, the dialog type, buttons,
// centred with the first button the default, whether it beeps, and its
// answer for the pressed button (true/false for the Yes-routines, the
// button id for the others).
TEST_F(MessageRoutinesTest, StandardConfirmations) {
    auto yes = [](bool (*f)(Dialogs&)) {
        return std::function<int32_t(Dialogs&)>([f](Dialogs& d) { return f(d) ? 1 : 0; });
    };
    struct Case {
        const char* routine;
        std::function<int32_t(Dialogs&)> call;
        std::string text;
        DialogType type;
        DialogButtons buttons;
        bool beep;
        DialogResult answer;
        int32_t result;
    };
    const Case cases[] = {
        {"ConfirmCancelChanges", yes(ConfirmCancelChanges), "Changes have been made!\r\nOkay to cancel?",
         DialogType::Confirmation, DialogButtons::YesNo, true, DialogResult::Yes, 1},
        {"ConfirmCancelChanges No", yes(ConfirmCancelChanges), "Changes have been made!\r\nOkay to cancel?",
         DialogType::Confirmation, DialogButtons::YesNo, true, DialogResult::No, 0},
        {"ConfirmCancelProcess", yes(ConfirmCancelProcess), "Okay to cancel this process?", DialogType::Confirmation,
         DialogButtons::YesNo, true, DialogResult::Yes, 1},
        {"ConfirmDeleteReturns", yes(ConfirmDeleteReturns),
         "You are requesting to DELETE all of the selected client's returns!\r\n\r\nAre you sure?",
         DialogType::Confirmation, DialogButtons::YesNo, true, DialogResult::No, 0},
        {"ConfirmDelete", [](Dialogs& d) { return ConfirmDelete(d, "this recipient") ? 1 : 0; },
         "Okay to delete\r\nthis recipient?", DialogType::Confirmation, DialogButtons::YesNo, true, DialogResult::Yes,
         1},
        {"ConfirmAddDuplicate", [](Dialogs& d) { return ConfirmAddDuplicate(d, "Account", "A-17") ? 1 : 0; },
         "Account \"A-17\" is already on file!\r\n\r\nDo you want to add another?", DialogType::Information,
         DialogButtons::YesNo, true, DialogResult::Yes, 1},
        {"ConfirmPostDuplicateTIN Abort", [](Dialogs& d) { return ConfirmPostDuplicateTIN(d, "123456789"); },
         "Taxpayer ID \"123456789\" is already on file!\r\n\r\nOkay to post?", DialogType::Confirmation,
         DialogButtons::YesNoAbort, true, DialogResult::Abort, mrAbort},
        {"ConfirmPostDuplicateTIN No", [](Dialogs& d) { return ConfirmPostDuplicateTIN(d, "123456789"); },
         "Taxpayer ID \"123456789\" is already on file!\r\n\r\nOkay to post?", DialogType::Confirmation,
         DialogButtons::YesNoAbort, true, DialogResult::No, mrNo},
        {"ConfirmAbortUnfinished", [](Dialogs& d) { return ConfirmAbortUnfinished(d, "The print job"); },
         "The print job\r\nhas not finished!\r\n\r\nDo you want to abort?", DialogType::Confirmation,
         DialogButtons::YesNo, false, DialogResult::Yes, mrYes},
        {"ConfirmVerifyFile", [](Dialogs& d) { return ConfirmVerifyFile(d, "c:\\irs\\iris\xe9.txt"); },
         "You are requesting to verify file\r\n\r\nC:\\IRS\\IRIS\xc9.TXT\r\n\r\nOkay to proceed?",
         DialogType::Confirmation, DialogButtons::YesNo, false, DialogResult::No, mrNo},
        {"ConfirmImport", [](Dialogs& d) { return ConfirmImport(d, "12 records found"); },
         "12 records found\r\n\r\nOkay to import?", DialogType::Confirmation, DialogButtons::YesNo, false,
         DialogResult::Yes, mrYes},
        {"ConfirmProceed", [](Dialogs& d) { return ConfirmProceed(d, "Rebuild indexes") ? 1 : 0; },
         "Rebuild indexes\r\n\r\nOkay to proceed?", DialogType::Confirmation, DialogButtons::YesNo, false,
         DialogResult::Yes, 1},
        {"ConfirmRestore", [](Dialogs& d) { return ConfirmRestore(d, "Backup of 01/15/2025") ? 1 : 0; },
         "Backup of 01/15/2025\r\n\r\nOkay to restore?", DialogType::Confirmation, DialogButtons::YesNo, false,
         DialogResult::No, 0},
        {"AskYesNo", [](Dialogs& d) { return AskYesNo(d, "Print the control report") ? 1 : 0; },
         "Print the control report?", DialogType::Confirmation, DialogButtons::YesNo, true, DialogResult::Yes, 1},
        {"AskYesNoCancel", [](Dialogs& d) { return AskYesNoCancel(d, "Save changes"); }, "Save changes?",
         DialogType::Confirmation, DialogButtons::YesNoCancel, true, DialogResult::Cancel, mrCancel},
        {"AskAddAnother", [](Dialogs& d) { return AskAddAnother(d, "Form 1099-NEC") ? 1 : 0; },
         "Form 1099-NEC has been recorded.\r\nDo you want to add another?", DialogType::Confirmation,
         DialogButtons::YesNo, false, DialogResult::Yes, 1},
        {"ConfirmOperatorAbort", yes(ConfirmOperatorAbort), "Operator interrupt acknowledged!\r\n\r\nOkay to abort?",
         DialogType::Confirmation, DialogButtons::YesNo, true, DialogResult::Yes, 1},
        {"ConfirmRestoreCurrency", yes(ConfirmRestoreCurrency), "Do you want to restore currency values?",
         DialogType::Confirmation, DialogButtons::YesNo, true, DialogResult::No, 0},
    };
    for (const Case& c : cases) {
        platform::ui::ScriptedDialogs dialogs;
        MessageBoxRequest expected = platform::ui::MessageDialog(c.type, c.text, c.buttons);
        dialogs.ExpectExactMessageBox(expected, c.answer);
        EXPECT_EQ(c.call(dialogs), c.result) << c.routine;
        EXPECT_EQ(dialogs.Beeps(), c.beep ? std::vector<DialogBeep>{DialogBeep::Default} : std::vector<DialogBeep>{})
            << c.routine;
        EXPECT_NO_THROW(dialogs.Verify()) << c.routine;
        const RecordedPrompt& shown = dialogs.Prompts().back();
        EXPECT_EQ(shown.Caption, c.type == DialogType::Information ? "Information" : "Confirm") << c.routine;
        EXPECT_EQ(shown.X, -1) << c.routine;
        EXPECT_EQ(shown.Y, -1) << c.routine;
    }
}

TEST_F(MessageRoutinesTest, ConfirmDeleteWithoutAskingShowsNothing) {
    EXPECT_TRUE(ConfirmDelete(dialogs_, "this recipient", false));
    EXPECT_TRUE(dialogs_.Prompts().empty());
}

// The raise helpers: the error sound, the error dialog with the message
// ending in "." or "!", then the silent abort.
TEST_F(MessageRoutinesTest, RaiseHelpersShowTheMessageThenAbortSilently) {
    struct Case {
        const char* what;
        std::function<void(Dialogs&)> raise;
        std::string shown;
    };
    const Case cases[] = {
        {"ends with !", [](Dialogs& d) { ErrorAbort(d, "Access denied!"); }, "Access denied!"},
        {"no final stop", [](Dialogs& d) { ErrorAbort(d, "Access denied"); }, "Access denied."},
        {"ends with .", [](Dialogs& d) { ErrorAbort(d, "Saved."); }, "Saved."},
        {"empty", [](Dialogs& d) { ErrorAbort(d, ""); }, "."},
        {"ends with ?", [](Dialogs& d) { ErrorAbort(d, "Which form?"); }, "Which form?."},
        {"ErrorAbortRes", [](Dialogs& d) { ErrorAbortRes(d, kStrAccessDenied); }, "Access denied!"},
        {"ErrorAbortRes unknown id", [](Dialogs& d) { ErrorAbortRes(d, 99999); }, "."},
        {"ErrorAbortResFmt", [](Dialogs& d) { ErrorAbortResFmt(d, kStrProgramTitle); },
         "QUILLORY - Tax Form Preparation for 2024."},
        {"ErrorAbortFmt", [](Dialogs& d) { ErrorAbortFmt(d, "Form %s needs %d copies", "W-2", 3); },
         "Form W-2 needs 3 copies."},
        {"ErrorAbortFmt with !", [](Dialogs& d) { ErrorAbortFmt(d, "%s is locked!", "RA2024.zod"); },
         "RA2024.zod is locked!"},
    };
    for (const Case& c : cases) {
        platform::ui::ScriptedDialogs dialogs;
        dialogs.ExpectExactMessageBox(platform::ui::MessageDialog(DialogType::Error, c.shown, DialogButtons::Ok),
                                      DialogResult::Ok);
        EXPECT_THROW(c.raise(dialogs), platform::EAbort) << c.what;
        EXPECT_EQ(dialogs.Beeps(), std::vector<DialogBeep>{DialogBeep::Error}) << c.what;
        EXPECT_EQ(dialogs.Prompts().front().kind, RecordedPrompt::Kind::Beep) << c.what;
        EXPECT_NO_THROW(dialogs.Verify()) << c.what;
    }
    // A format without its argument raises the format error, not the abort.
    EXPECT_THROW(ErrorAbortFmt(dialogs_, "Form %s needs %d copies", "W-2"), platform::EConvertError);
    EXPECT_TRUE(dialogs_.Prompts().empty());
    EXPECT_TRUE(mainWindow_.Calls().empty()) << "the raise helpers leave the message timer alone";
}

TEST_F(MessageRoutinesTest, ShowInformationStopsTheMessageTimerWhileItShows) {
    MessageBoxRequest expected =
        platform::ui::MessageDialog(DialogType::Information, "Transmission complete", DialogButtons::Ok, 40, 60);
    dialogs_.ExpectExactMessageBox(expected, DialogResult::Ok);
    ShowInformation(dialogs_, mainWindow_, "Transmission complete", 40, 60);
    EXPECT_EQ(mainWindow_.Calls(), (std::vector<std::string>{"StopMessageTimer", "StartMessageTimer"}));
    EXPECT_TRUE(mainWindow_.TimerRunning());
    EXPECT_EQ(dialogs_.Beeps(), std::vector<DialogBeep>{DialogBeep::Default});

    // The dialog fails: the timer runs again all the same.
    mainWindow_.ClearCalls();
    EXPECT_THROW(ShowInformation(dialogs_, mainWindow_, "Unexpected"), platform::ui::ScriptedDialogsFailure);
    EXPECT_EQ(mainWindow_.Calls(), (std::vector<std::string>{"StopMessageTimer", "StartMessageTimer"}));
    EXPECT_TRUE(mainWindow_.TimerRunning());
    EXPECT_EQ(dialogs_.Failures().size(), 1u);
    dialogs_ = platform::ui::ScriptedDialogs(); // the failure was the point
}

TEST_F(MessageRoutinesTest, ShowErrorMessageLeavesTheTimerAlone) {
    dialogs_.ExpectExactMessageBox(
        platform::ui::MessageDialog(DialogType::Error, "Printer not found", DialogButtons::Ok), DialogResult::Ok);
    ShowErrorMessage(dialogs_, "Printer not found");
    EXPECT_TRUE(mainWindow_.Calls().empty());
    EXPECT_EQ(dialogs_.Beeps(), std::vector<DialogBeep>{DialogBeep::Default});
}

TEST(StringResources, KnownIdsGiveTheirTextUnknownGiveEmpty) {
    EXPECT_EQ(LoadStr(100), "QUILLORY - Tax Form Preparation for 2024");
    EXPECT_EQ(LoadStr(kStrAccessDenied), "Access denied!");
    EXPECT_EQ(LoadStr(kStrBackupRestoreHint), "Backup/Restore Utility|");
    EXPECT_EQ(LoadStr(0), "");
    EXPECT_EQ(LoadStr(101), "");
    EXPECT_EQ(LoadStr(-1), "");
}

} // namespace
} // namespace datamodel
