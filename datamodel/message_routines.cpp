// The message boxes, confirmations, notices, raise helpers and the
// single-instance test of message_routines.h, over the dialog service.
#include "datamodel/message_routines.h"

#include "datamodel/main_window_services.h"
#include "datamodel/string_resources.h"
#include "platform/base/exception.h"
#include "platform/text/ansi_case.h"

#include <string>

namespace datamodel {

namespace {

using platform::ui::DialogBeep;
using platform::ui::DialogButtons;
using platform::ui::DialogType;
using platform::ui::MessageBoxRequest;

constexpr std::string_view kMsgCrLf = "\r\n";
constexpr std::string_view kMsgTwoLines = "\r\n\r\n";

// The system message box with the style the three indexes select.
int32_t MsgBoxWithStyle(platform::ui::Dialogs& dialogs, std::string text, std::string caption, int32_t buttons,
                        int32_t defaultButton, int32_t icon, bool stayOnTop) {
    MessageBoxRequest request;
    request.Text = std::move(text);
    request.Caption = std::move(caption);
    request.Buttons = MsgButtonFlags.at(static_cast<size_t>(buttons));
    request.DefaultButton = MsgDefaultButtonFlags.at(static_cast<size_t>(defaultButton));
    request.Icon = MsgIconFlags.at(static_cast<size_t>(icon));
    request.StayOnTop = stayOnTop;
    dialogs.Beep(DialogBeep::Default);
    return static_cast<int32_t>(dialogs.ShowMessageBox(request));
}

// A centred message dialog of `type` (after the default beep when `beep`);
// answers the pressed button's id.
int32_t MsgCentredDialog(platform::ui::Dialogs& dialogs, DialogType type, std::string text, DialogButtons buttons,
                         bool beep) {
    if (beep) dialogs.Beep(DialogBeep::Default);
    const MessageBoxRequest request = platform::ui::MessageDialog(type, std::move(text), buttons);
    return static_cast<int32_t>(dialogs.ShowMessageBox(request));
}

int32_t MsgConfirm(platform::ui::Dialogs& dialogs, std::string text, DialogButtons buttons, bool beep) {
    return MsgCentredDialog(dialogs, DialogType::Confirmation, std::move(text), buttons, beep);
}

bool MsgConfirmYes(platform::ui::Dialogs& dialogs, std::string text, bool beep) {
    return MsgConfirm(dialogs, std::move(text), DialogButtons::YesNo, beep) == IDYES;
}

std::string MsgConcat(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (const std::string_view part : parts) text += part;
    return text;
}

}  // namespace

int32_t ShowMessageBox(platform::ui::Dialogs& dialogs, std::string_view text, std::string_view caption, int32_t buttons,
                       int32_t defaultButton, int32_t icon) {
    return MsgBoxWithStyle(dialogs, std::string(text), std::string(caption), buttons, defaultButton, icon, true);
}

int32_t MessageBoxRes(platform::ui::Dialogs& dialogs, int32_t textId, int32_t captionId, int32_t buttons,
                      int32_t defaultButton, int32_t icon) {
    return MsgBoxWithStyle(dialogs, std::string(LoadStr(textId)), std::string(LoadStr(captionId)), buttons,
                           defaultButton, icon, false);
}

int32_t MessageBoxResText(platform::ui::Dialogs& dialogs, int32_t textId, std::string_view caption, int32_t buttons,
                          int32_t defaultButton, int32_t icon) {
    return MsgBoxWithStyle(dialogs, std::string(LoadStr(textId)), std::string(caption), buttons, defaultButton, icon,
                           false);
}

int32_t MessageBoxResFmt(platform::ui::Dialogs& dialogs, int32_t textId, int32_t captionId, int32_t buttons,
                         int32_t defaultButton, int32_t icon, std::span<const platform::FormatArg> textArgs,
                         std::span<const platform::FormatArg> captionArgs) {
    return MessageBoxFmt(dialogs, LoadStr(textId), LoadStr(captionId), buttons, defaultButton, icon, textArgs,
                         captionArgs);
}

int32_t MessageBoxResFmt(platform::ui::Dialogs& dialogs, int32_t textId, int32_t captionId, int32_t buttons,
                         int32_t defaultButton, int32_t icon, std::initializer_list<platform::FormatArg> textArgs,
                         std::initializer_list<platform::FormatArg> captionArgs) {
    return MessageBoxResFmt(dialogs, textId, captionId, buttons, defaultButton, icon,
                            std::span<const platform::FormatArg>(textArgs.begin(), textArgs.size()),
                            std::span<const platform::FormatArg>(captionArgs.begin(), captionArgs.size()));
}

int32_t MessageBoxFmt(platform::ui::Dialogs& dialogs, std::string_view textFormat, std::string_view captionFormat,
                      int32_t buttons, int32_t defaultButton, int32_t icon,
                      std::span<const platform::FormatArg> textArgs, std::span<const platform::FormatArg> captionArgs) {
    std::string text = platform::FormatArgs(textFormat, textArgs);
    std::string caption = platform::FormatArgs(captionFormat, captionArgs);
    return MsgBoxWithStyle(dialogs, std::move(text), std::move(caption), buttons, defaultButton, icon, false);
}

int32_t MessageBoxFmt(platform::ui::Dialogs& dialogs, std::string_view textFormat, std::string_view captionFormat,
                      int32_t buttons, int32_t defaultButton, int32_t icon,
                      std::initializer_list<platform::FormatArg> textArgs,
                      std::initializer_list<platform::FormatArg> captionArgs) {
    return MessageBoxFmt(dialogs, textFormat, captionFormat, buttons, defaultButton, icon,
                         std::span<const platform::FormatArg>(textArgs.begin(), textArgs.size()),
                         std::span<const platform::FormatArg>(captionArgs.begin(), captionArgs.size()));
}

bool ConfirmCancelChanges(platform::ui::Dialogs& dialogs) {
    return MsgConfirmYes(dialogs, MsgConcat({"Changes have been made!", kMsgCrLf, "Okay to cancel?"}), true);
}

bool ConfirmCancelProcess(platform::ui::Dialogs& dialogs) {
    return MsgConfirmYes(dialogs, "Okay to cancel this process?", true);
}

bool ConfirmDeleteReturns(platform::ui::Dialogs& dialogs) {
    return MsgConfirmYes(dialogs,
                         MsgConcat({"You are requesting to DELETE all of the selected client's returns!", kMsgTwoLines,
                                    "Are you sure?"}),
                         true);
}

bool ConfirmDelete(platform::ui::Dialogs& dialogs, std::string_view what, bool ask) {
    if (!ask) return true;
    return MsgConfirmYes(dialogs, MsgConcat({"Okay to delete", kMsgCrLf, what, "?"}), true);
}

bool ConfirmAddDuplicate(platform::ui::Dialogs& dialogs, std::string_view label, std::string_view value) {
    std::string text =
        MsgConcat({label, " \"", value, "\" is already on file!", kMsgTwoLines, "Do you want to add another?"});
    return MsgCentredDialog(dialogs, DialogType::Information, std::move(text), DialogButtons::YesNo, true) == IDYES;
}

int32_t ConfirmPostDuplicateTIN(platform::ui::Dialogs& dialogs, std::string_view tin) {
    return MsgConfirm(dialogs,
                      MsgConcat({"Taxpayer ID \"", tin, "\" is already on file!", kMsgTwoLines, "Okay to post?"}),
                      DialogButtons::YesNoAbort, true);
}

int32_t ConfirmAbortUnfinished(platform::ui::Dialogs& dialogs, std::string_view what) {
    return MsgConfirm(dialogs, MsgConcat({what, kMsgCrLf, "has not finished!", kMsgTwoLines, "Do you want to abort?"}),
                      DialogButtons::YesNo, false);
}

int32_t ConfirmVerifyFile(platform::ui::Dialogs& dialogs, std::string_view fileName) {
    const std::string upper = platform::AnsiUpperCase(fileName);
    return MsgConfirm(dialogs, 
        MsgConcat({"You are requesting to verify file", kMsgTwoLines, upper, kMsgTwoLines, "Okay to proceed?"}),
        DialogButtons::YesNo, false);
}

int32_t ConfirmImport(platform::ui::Dialogs& dialogs, std::string_view text) {
    return MsgConfirm(dialogs, MsgConcat({text, kMsgTwoLines, "Okay to import?"}), DialogButtons::YesNo, false);
}

bool ConfirmProceed(platform::ui::Dialogs& dialogs, std::string_view text) {
    return MsgConfirmYes(dialogs, MsgConcat({text, kMsgTwoLines, "Okay to proceed?"}), false);
}

bool ConfirmRestore(platform::ui::Dialogs& dialogs, std::string_view text) {
    return MsgConfirmYes(dialogs, MsgConcat({text, kMsgTwoLines, "Okay to restore?"}), false);
}

bool AskYesNo(platform::ui::Dialogs& dialogs, std::string_view question) {
    return MsgConfirmYes(dialogs, MsgConcat({question, "?"}), true);
}

int32_t AskYesNoCancel(platform::ui::Dialogs& dialogs, std::string_view question) {
    return MsgConfirm(dialogs, MsgConcat({question, "?"}), DialogButtons::YesNoCancel, true);
}

bool AskAddAnother(platform::ui::Dialogs& dialogs, std::string_view what) {
    return MsgConfirmYes(dialogs, MsgConcat({what, " has been recorded.", kMsgCrLf, "Do you want to add another?"}),
                         false);
}

bool ConfirmOperatorAbort(platform::ui::Dialogs& dialogs) {
    return MsgConfirmYes(dialogs, MsgConcat({"Operator interrupt acknowledged!", kMsgTwoLines, "Okay to abort?"}),
                         true);
}

bool ConfirmRestoreCurrency(platform::ui::Dialogs& dialogs) {
    return MsgConfirmYes(dialogs, "Do you want to restore currency values?", true);
}

void ShowInformation(platform::ui::Dialogs& dialogs, MainWindowServices& mainWindow, std::string_view message,
                     int32_t x, int32_t y) {
    dialogs.Beep(DialogBeep::Default);
    mainWindow.StopMessageTimer();
    try {
        dialogs.ShowMessageBox(
            platform::ui::MessageDialog(DialogType::Information, std::string(message), DialogButtons::Ok, x, y));
    } catch (...) {
        mainWindow.StartMessageTimer();
        throw;
    }
    mainWindow.StartMessageTimer();
}

void ShowErrorMessage(platform::ui::Dialogs& dialogs, std::string_view message, int32_t x, int32_t y) {
    dialogs.Beep(DialogBeep::Default);
    dialogs.ShowMessageBox(
        platform::ui::MessageDialog(DialogType::Error, std::string(message), DialogButtons::Ok, x, y));
}

void ErrorAbort(platform::ui::Dialogs& dialogs, std::string_view message) {
    std::string text(message);
    if (text.empty() || (text.back() != '!' && text.back() != '.')) text += '.';
    dialogs.Beep(DialogBeep::Error);
    dialogs.ShowMessageBox(platform::ui::MessageDialog(DialogType::Error, std::move(text), DialogButtons::Ok));
    throw platform::EAbort();
}

void ErrorAbortRes(platform::ui::Dialogs& dialogs, int32_t id) { ErrorAbort(dialogs, LoadStr(id)); }

void ErrorAbortResFmtArgs(platform::ui::Dialogs& dialogs, int32_t id, std::span<const platform::FormatArg> args) {
    ErrorAbort(dialogs, platform::FormatArgs(LoadStr(id), args));
}

void ErrorAbortFmtArgs(platform::ui::Dialogs& dialogs, std::string_view format,
                       std::span<const platform::FormatArg> args) {
    ErrorAbort(dialogs, platform::FormatArgs(format, args));
}

}  // namespace datamodel
