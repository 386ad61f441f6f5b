// The message boxes, confirmations, notices, raise helpers and the
// single-instance test of message_routines.h, over the dialog service.
#include "datamodel/message_routines.h"

#include "datamodel/main_window_services.h"
#include "datamodel/string_resources.h"
#include "platform/base/exception.h"
#include "platform/text/ansi_case.h"
#include "platform/ui/single_instance.h"

#include <string>

namespace datamodel {

namespace {

using platform::ui::DialogBeep;
using platform::ui::DialogButtons;
using platform::ui::DialogType;
using platform::ui::MessageBoxRequest;

constexpr std::string_view kMsgCrLf = "\r\n";
constexpr std::string_view kMsgTwoLines = "\r\n\r\n";

platform::ui::Dialogs& MsgDialogs() { return platform::ui::CurrentDialogs(); }

// The system message box with the style the three indexes select.
int32_t MsgBoxWithStyle(std::string text, std::string caption, int32_t buttons, int32_t defaultButton, int32_t icon,
                        bool stayOnTop) {
    MessageBoxRequest request;
    request.Text = std::move(text);
    request.Caption = std::move(caption);
    request.Buttons = MsgButtonFlags.at(static_cast<size_t>(buttons));
    request.DefaultButton = MsgDefaultButtonFlags.at(static_cast<size_t>(defaultButton));
    request.Icon = MsgIconFlags.at(static_cast<size_t>(icon));
    request.StayOnTop = stayOnTop;
    MsgDialogs().Beep(DialogBeep::Default);
    return static_cast<int32_t>(MsgDialogs().ShowMessageBox(request));
}

// A centred message dialog of `type` (after the default beep when `beep`);
// answers the pressed button's id.
int32_t MsgCentredDialog(DialogType type, std::string text, DialogButtons buttons, bool beep) {
    if (beep) MsgDialogs().Beep(DialogBeep::Default);
    const MessageBoxRequest request = platform::ui::MessageDialog(type, std::move(text), buttons);
    return static_cast<int32_t>(MsgDialogs().ShowMessageBox(request));
}

int32_t MsgConfirm(std::string text, DialogButtons buttons, bool beep) {
    return MsgCentredDialog(DialogType::Confirmation, std::move(text), buttons, beep);
}

bool MsgConfirmYes(std::string text, bool beep) {
    return MsgConfirm(std::move(text), DialogButtons::YesNo, beep) == IDYES;
}

std::string MsgConcat(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (const std::string_view part : parts) text += part;
    return text;
}

}  // namespace

int32_t ShowMessageBox(std::string_view text, std::string_view caption, int32_t buttons, int32_t defaultButton,
                       int32_t icon) {
    return MsgBoxWithStyle(std::string(text), std::string(caption), buttons, defaultButton, icon, true);
}

int32_t MessageBoxRes(int32_t textId, int32_t captionId, int32_t buttons, int32_t defaultButton, int32_t icon) {
    return MsgBoxWithStyle(std::string(LoadStr(textId)), std::string(LoadStr(captionId)), buttons, defaultButton, icon,
                           false);
}

int32_t MessageBoxResText(int32_t textId, std::string_view caption, int32_t buttons, int32_t defaultButton,
                          int32_t icon) {
    return MsgBoxWithStyle(std::string(LoadStr(textId)), std::string(caption), buttons, defaultButton, icon, false);
}

int32_t MessageBoxResFmt(int32_t textId, int32_t captionId, int32_t buttons, int32_t defaultButton, int32_t icon,
                         std::span<const platform::FormatArg> textArgs,
                         std::span<const platform::FormatArg> captionArgs) {
    return MessageBoxFmt(LoadStr(textId), LoadStr(captionId), buttons, defaultButton, icon, textArgs, captionArgs);
}

int32_t MessageBoxResFmt(int32_t textId, int32_t captionId, int32_t buttons, int32_t defaultButton, int32_t icon,
                         std::initializer_list<platform::FormatArg> textArgs,
                         std::initializer_list<platform::FormatArg> captionArgs) {
    return MessageBoxResFmt(textId, captionId, buttons, defaultButton, icon,
                            std::span<const platform::FormatArg>(textArgs.begin(), textArgs.size()),
                            std::span<const platform::FormatArg>(captionArgs.begin(), captionArgs.size()));
}

int32_t MessageBoxFmt(std::string_view textFormat, std::string_view captionFormat, int32_t buttons,
                      int32_t defaultButton, int32_t icon, std::span<const platform::FormatArg> textArgs,
                      std::span<const platform::FormatArg> captionArgs) {
    std::string text = platform::FormatArgs(textFormat, textArgs);
    std::string caption = platform::FormatArgs(captionFormat, captionArgs);
    return MsgBoxWithStyle(std::move(text), std::move(caption), buttons, defaultButton, icon, false);
}

int32_t MessageBoxFmt(std::string_view textFormat, std::string_view captionFormat, int32_t buttons,
                      int32_t defaultButton, int32_t icon, std::initializer_list<platform::FormatArg> textArgs,
                      std::initializer_list<platform::FormatArg> captionArgs) {
    return MessageBoxFmt(textFormat, captionFormat, buttons, defaultButton, icon,
                         std::span<const platform::FormatArg>(textArgs.begin(), textArgs.size()),
                         std::span<const platform::FormatArg>(captionArgs.begin(), captionArgs.size()));
}

bool ConfirmCancelChanges() {
    return MsgConfirmYes(MsgConcat({"Changes have been made!", kMsgCrLf, "Okay to cancel?"}), true);
}

bool ConfirmCancelProcess() { return MsgConfirmYes("Okay to cancel this process?", true); }

bool ConfirmDeleteReturns() {
    return MsgConfirmYes(MsgConcat({"You are requesting to DELETE all of the selected client's returns!", kMsgTwoLines,
                                    "Are you sure?"}),
                         true);
}

bool ConfirmDelete(std::string_view what, bool ask) {
    if (!ask) return true;
    return MsgConfirmYes(MsgConcat({"Okay to delete", kMsgCrLf, what, "?"}), true);
}

bool ConfirmAddDuplicate(std::string_view label, std::string_view value) {
    std::string text =
        MsgConcat({label, " \"", value, "\" is already on file!", kMsgTwoLines, "Do you want to add another?"});
    return MsgCentredDialog(DialogType::Information, std::move(text), DialogButtons::YesNo, true) == IDYES;
}

int32_t ConfirmPostDuplicateTIN(std::string_view tin) {
    return MsgConfirm(MsgConcat({"Taxpayer ID \"", tin, "\" is already on file!", kMsgTwoLines, "Okay to post?"}),
                      DialogButtons::YesNoAbort, true);
}

int32_t ConfirmAbortUnfinished(std::string_view what) {
    return MsgConfirm(MsgConcat({what, kMsgCrLf, "has not finished!", kMsgTwoLines, "Do you want to abort?"}),
                      DialogButtons::YesNo, false);
}

int32_t ConfirmVerifyFile(std::string_view fileName) {
    const std::string upper = platform::AnsiUpperCase(fileName);
    return MsgConfirm(
        MsgConcat({"You are requesting to verify file", kMsgTwoLines, upper, kMsgTwoLines, "Okay to proceed?"}),
        DialogButtons::YesNo, false);
}

int32_t ConfirmImport(std::string_view text) {
    return MsgConfirm(MsgConcat({text, kMsgTwoLines, "Okay to import?"}), DialogButtons::YesNo, false);
}

bool ConfirmProceed(std::string_view text) {
    return MsgConfirmYes(MsgConcat({text, kMsgTwoLines, "Okay to proceed?"}), false);
}

bool ConfirmRestore(std::string_view text) {
    return MsgConfirmYes(MsgConcat({text, kMsgTwoLines, "Okay to restore?"}), false);
}

bool AskYesNo(std::string_view question) { return MsgConfirmYes(MsgConcat({question, "?"}), true); }

int32_t AskYesNoCancel(std::string_view question) {
    return MsgConfirm(MsgConcat({question, "?"}), DialogButtons::YesNoCancel, true);
}

bool AskAddAnother(std::string_view what) {
    return MsgConfirmYes(MsgConcat({what, " has been recorded.", kMsgCrLf, "Do you want to add another?"}), false);
}

bool ConfirmOperatorAbort() {
    return MsgConfirmYes(MsgConcat({"Operator interrupt acknowledged!", kMsgTwoLines, "Okay to abort?"}), true);
}

bool ConfirmRestoreCurrency() { return MsgConfirmYes("Do you want to restore currency values?", true); }

void ShowInformation(std::string_view message, int32_t x, int32_t y) {
    MsgDialogs().Beep(DialogBeep::Default);
    MainWindow().StopMessageTimer();
    try {
        MsgDialogs().ShowMessageBox(
            platform::ui::MessageDialog(DialogType::Information, std::string(message), DialogButtons::Ok, x, y));
    } catch (...) {
        MainWindow().StartMessageTimer();
        throw;
    }
    MainWindow().StartMessageTimer();
}

void ShowErrorMessage(std::string_view message, int32_t x, int32_t y) {
    MsgDialogs().Beep(DialogBeep::Default);
    MsgDialogs().ShowMessageBox(
        platform::ui::MessageDialog(DialogType::Error, std::string(message), DialogButtons::Ok, x, y));
}

void ErrorAbort(std::string_view message) {
    std::string text(message);
    if (text.empty() || (text.back() != '!' && text.back() != '.')) text += '.';
    MsgDialogs().Beep(DialogBeep::Error);
    MsgDialogs().ShowMessageBox(platform::ui::MessageDialog(DialogType::Error, std::move(text), DialogButtons::Ok));
    throw platform::EAbort();
}

void ErrorAbortRes(int32_t id) { ErrorAbort(LoadStr(id)); }

void ErrorAbortResFmtArgs(int32_t id, std::span<const platform::FormatArg> args) {
    ErrorAbort(platform::FormatArgs(LoadStr(id), args));
}

void ErrorAbortFmtArgs(std::string_view format, std::span<const platform::FormatArg> args) {
    ErrorAbort(platform::FormatArgs(format, args));
}

bool CheckPrevInstance(std::string_view title) { return platform::ui::AnotherInstanceRuns(title); }

}  // namespace datamodel
