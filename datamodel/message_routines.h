// Message boxes, standard confirmations, notices and the raise helpers with
// which every part of the program reports a user error and ends the current
// operation (the silent platform::EAbort after the error window), and the
// single-instance test of the program start.
//
// Every prompt goes through the dialog service the caller hands in
// (platform/ui/dialogs.h); ShowInformation also brackets its dialog with
// the message timer of the main window it is given
// (main_window_services.h). One user-interface thread; the dialogs are
// modal.
#pragma once

#include "platform/base/format.h"
#include "platform/ui/dialogs.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

namespace datamodel {

class MainWindowServices;

// The button ids that message boxes and dialogs answer.
inline constexpr int32_t IDOK = 1;
inline constexpr int32_t IDCANCEL = 2;
inline constexpr int32_t IDABORT = 3;
inline constexpr int32_t IDRETRY = 4;
inline constexpr int32_t IDIGNORE = 5;
inline constexpr int32_t IDYES = 6;
inline constexpr int32_t IDNO = 7;
// The same ids under the names the confirmations' callers use.
inline constexpr int32_t mrNone = 0;
inline constexpr int32_t mrOk = IDOK;
inline constexpr int32_t mrCancel = IDCANCEL;
inline constexpr int32_t mrAbort = IDABORT;
inline constexpr int32_t mrRetry = IDRETRY;
inline constexpr int32_t mrIgnore = IDIGNORE;
inline constexpr int32_t mrYes = IDYES;
inline constexpr int32_t mrNo = IDNO;

// The small indexes that callers pass for the buttons, the default button
// and the icon of a message box, and what each stands for. Buttons and
// icons run from 0 to 5, default buttons from 0 to 4 (a 1-based position
// among the buttons; a position beyond the last button gives the first).
inline constexpr std::array<platform::ui::DialogButtons, 6> MsgButtonFlags = {
    platform::ui::DialogButtons::AbortRetryIgnore, platform::ui::DialogButtons::Ok,
    platform::ui::DialogButtons::OkCancel,         platform::ui::DialogButtons::RetryCancel,
    platform::ui::DialogButtons::YesNo,            platform::ui::DialogButtons::YesNoCancel};
inline constexpr std::array<platform::ui::DialogIcon, 6> MsgIconFlags = {
    platform::ui::DialogIcon::Error,   platform::ui::DialogIcon::Error,    platform::ui::DialogIcon::Information,
    platform::ui::DialogIcon::Warning, platform::ui::DialogIcon::Question, platform::ui::DialogIcon::Warning};
inline constexpr std::array<int32_t, 5> MsgDefaultButtonFlags = {1, 1, 2, 3, 4};

// --- Message boxes ---
// Each sounds the default beep, shows the system message box and answers
// the pressed button's id (IDOK ... IDNO). The argument order is text,
// caption, buttons, default button, icon. An index out of its table's
// range raises std::out_of_range (a mistake of the caller's code).

// Text and caption as given; the box stays above all other windows.
int32_t ShowMessageBox(platform::ui::Dialogs& dialogs, std::string_view text, std::string_view caption, int32_t buttons,
                       int32_t defaultButton, int32_t icon);
// Text and caption are string resources.
int32_t MessageBoxRes(platform::ui::Dialogs& dialogs, int32_t textId, int32_t captionId, int32_t buttons,
                      int32_t defaultButton, int32_t icon);
// Text from a string resource, caption as given.
int32_t MessageBoxResText(platform::ui::Dialogs& dialogs, int32_t textId, std::string_view caption, int32_t buttons,
                          int32_t defaultButton, int32_t icon);
// Both string resources are format strings, filled with their argument
// lists (platform::Format). A directive without a fitting argument raises
// platform::EConvertError before anything is shown.
int32_t MessageBoxResFmt(platform::ui::Dialogs& dialogs, int32_t textId, int32_t captionId, int32_t buttons,
                         int32_t defaultButton, int32_t icon, std::span<const platform::FormatArg> textArgs,
                         std::span<const platform::FormatArg> captionArgs);
int32_t MessageBoxResFmt(platform::ui::Dialogs& dialogs, int32_t textId, int32_t captionId, int32_t buttons,
                         int32_t defaultButton, int32_t icon, std::initializer_list<platform::FormatArg> textArgs,
                         std::initializer_list<platform::FormatArg> captionArgs);
// Text and caption formatted from the given format strings, as above.
int32_t MessageBoxFmt(platform::ui::Dialogs& dialogs, std::string_view textFormat, std::string_view captionFormat,
                      int32_t buttons, int32_t defaultButton, int32_t icon,
                      std::span<const platform::FormatArg> textArgs, std::span<const platform::FormatArg> captionArgs);
int32_t MessageBoxFmt(platform::ui::Dialogs& dialogs, std::string_view textFormat, std::string_view captionFormat,
                      int32_t buttons, int32_t defaultButton, int32_t icon,
                      std::initializer_list<platform::FormatArg> textArgs,
                      std::initializer_list<platform::FormatArg> captionArgs);

// --- Standard confirmations ---
// Each shows the program's confirmation dialog ("Confirm", question icon;
// ConfirmAddDuplicate: "Information") centred, with Yes and No (and Abort
// or Cancel where named). Routines answering bool answer true exactly when
// Yes was pressed; the others answer the pressed button's id. Those marked
// "beep" sound the default beep first.

bool ConfirmCancelChanges(platform::ui::Dialogs& dialogs);                                                // beep
bool ConfirmCancelProcess(platform::ui::Dialogs& dialogs);                                                // beep
bool ConfirmDeleteReturns(platform::ui::Dialogs& dialogs);                                                // beep
// Shows nothing and answers true when `ask` is false.
bool ConfirmDelete(platform::ui::Dialogs& dialogs, std::string_view what, bool ask = true);               // beep
bool ConfirmAddDuplicate(platform::ui::Dialogs& dialogs, std::string_view label, std::string_view value); // beep
// Yes, No, Abort: posting anyway, not posting, stopping.
int32_t ConfirmPostDuplicateTIN(platform::ui::Dialogs& dialogs, std::string_view tin);                    // beep
int32_t ConfirmAbortUnfinished(platform::ui::Dialogs& dialogs, std::string_view what);
int32_t ConfirmVerifyFile(platform::ui::Dialogs& dialogs, std::string_view fileName);
int32_t ConfirmImport(platform::ui::Dialogs& dialogs, std::string_view text);
bool ConfirmProceed(platform::ui::Dialogs& dialogs, std::string_view text);
bool ConfirmRestore(platform::ui::Dialogs& dialogs, std::string_view text);
bool AskYesNo(platform::ui::Dialogs& dialogs, std::string_view question);                                 // beep
int32_t AskYesNoCancel(platform::ui::Dialogs& dialogs, std::string_view question);                        // beep
bool AskAddAnother(platform::ui::Dialogs& dialogs, std::string_view what);
bool ConfirmOperatorAbort(platform::ui::Dialogs& dialogs);                                                // beep
bool ConfirmRestoreCurrency(platform::ui::Dialogs& dialogs);                                              // beep

// --- Notices ---
// An information dialog with OK at x, y (-1, -1 centres it), after the
// default beep. The main window's message timer is stopped while it shows
// and started again afterwards, also when the dialog fails.
void ShowInformation(platform::ui::Dialogs& dialogs, MainWindowServices& mainWindow, std::string_view message,
                     int32_t x = -1, int32_t y = -1);
// An error dialog with OK at x, y, after the default beep; the timer is not
// touched.
void ShowErrorMessage(platform::ui::Dialogs& dialogs, std::string_view message, int32_t x = -1, int32_t y = -1);

// --- Raise helpers ---
// Sound the error beep, show the message in the error dialog (centred, OK)
// and raise platform::EAbort, the silent abort: the user has been told.
// The message gets a final "." unless it ends in "." or "!" (an empty
// message becomes ".").
[[noreturn]] void ErrorAbort(platform::ui::Dialogs& dialogs, std::string_view message);
// The message is string resource `id`.
[[noreturn]] void ErrorAbortRes(platform::ui::Dialogs& dialogs, int32_t id);
// The message is string resource `id` (or `format`) filled with `args`; a
// directive without a fitting argument raises platform::EConvertError
// instead.
[[noreturn]] void ErrorAbortResFmtArgs(platform::ui::Dialogs& dialogs, int32_t id,
                                       std::span<const platform::FormatArg> args);
[[noreturn]] void ErrorAbortFmtArgs(platform::ui::Dialogs& dialogs, std::string_view format,
                                    std::span<const platform::FormatArg> args);

template <typename... Args>
[[noreturn]] void ErrorAbortResFmt(platform::ui::Dialogs& dialogs, int32_t id, const Args&... args) {
    const platform::FormatArg list[] = {platform::FormatArg(args)..., platform::FormatArg(0)};
    ErrorAbortResFmtArgs(dialogs, id, std::span<const platform::FormatArg>(list, sizeof...(Args)));
}

template <typename... Args>
[[noreturn]] void ErrorAbortFmt(platform::ui::Dialogs& dialogs, std::string_view format, const Args&... args) {
    const platform::FormatArg list[] = {platform::FormatArg(args)..., platform::FormatArg(0)};
    ErrorAbortFmtArgs(dialogs, format, std::span<const platform::FormatArg>(list, sizeof...(Args)));
}

} // namespace datamodel
