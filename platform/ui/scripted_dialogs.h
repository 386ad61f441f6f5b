// ScriptedDialogs: the dialog service of tests. A test lists the prompts it
// expects, in order, each with its answer (the button of a message box; the
// password or text typed, the file, folder, font or print settings chosen,
// or a cancel); the service answers them, records every
// prompt it receives (wait-window calls and beeps included, which are only
// recorded), and fails on a prompt it did not expect by throwing
// ScriptedDialogsFailure, whose message shows the prompt and what was
// expected instead. The failure is also kept, so that Verify reports it even
// when the code under test swallowed the exception; Verify also reports the
// expectations left unused.
//
// One thread, as the dialog service itself.
#pragma once

#include "platform/ui/dialogs.h"

#include <cstddef>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

// Raised for an unexpected prompt and by Verify. Deliberately not a
// platform::Exception, so that the program's own error handlers let it pass.
class ScriptedDialogsFailure : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// One prompt as the service received it.
struct RecordedPrompt {
    enum class Kind : uint8_t {
        MessageBox,
        Password,
        Text,
        ShowWait,
        HideWait,
        Beep,
        OpenFile,
        OpenFiles,
        SaveFile,
        Folder,
        Font,
        Print,
        PrinterSetup
    };
    Kind kind = Kind::MessageBox;
    // Message box: Text, Caption, Buttons, DefaultButton, Icon, Type, X, Y,
    // StayOnTop, ExtraButton. Password: Caption, Name, Label. Text prompt: Caption,
    // Label (the prompt), Text (the starting text). ShowWait: Text. Beep:
    // Sound. Open and save dialogs: Caption (the title), Folder, FileName,
    // Filter, FilterIndex, DefaultExtension. Folder dialog: Caption,
    // Folder. Font dialog: Font (the font it starts with). Print dialog:
    // Caption, Printers, PrinterIndex, Copies, MinPage, MaxPage,
    // AllowPageRange, FileName. Printer setup: Printers, PrinterIndex,
    // PaperSize, Landscape.
    std::string Text;
    std::string Caption;
    std::string Name;
    std::string Label;
    DialogButtons Buttons = DialogButtons::Ok;
    int32_t DefaultButton = 1;
    DialogIcon Icon = DialogIcon::None;
    DialogType Type = DialogType::MessageBox;
    int32_t X = -1;
    int32_t Y = -1;
    bool StayOnTop = false;
    std::string ExtraButton;
    DialogBeep Sound = DialogBeep::Default;
    std::string Folder;
    std::string FileName;
    std::string Filter;
    int32_t FilterIndex = 1;
    std::string DefaultExtension;
    FontChoice Font;
    std::vector<std::string> Printers;
    int32_t PrinterIndex = 0;
    int32_t Copies = 1;
    int32_t MinPage = 1;
    int32_t MaxPage = 1;
    bool AllowPageRange = false;
    int16_t PaperSize = 1;
    bool Landscape = false;
    // The window the prompt belonged to (Dialogs::PromptOwner when it was
    // asked); recorded for the prompts that show a window, not compared.
    const void* Owner = nullptr;

    // A one-line description, e.g. message box "Delete?" caption "Confirm"
    // buttons YesNo icon Question default 1; a message dialog adds its
    // type ("type Confirmation"), a placed window "at X,Y", a top-most one
    // "on top", a button of the caller's own "extra \"Open Folder\""; a
    // beep reads "beep Default". The common dialogs:
    //   save dialog "Export" folder "/data" file "w2.txt" filter "Text|*.txt"
    //     (then " index N" when the filter index is not 1, " extension
    //     \"txt\"" when one is added)
    //   open dialog for several files: as the save dialog, "open dialog
    //     (several files)" in front
    //   folder dialog "Backup" folder "/data"
    //   font dialog "Arial" size 10 bold italic underline strikeout color
    //     $000000FF (each style only when set)
    //   print dialog "Print" printers ["PDF", "Laser"] printer 0 copies 1
    //     pages 1..3 range file "/pdf/a.pdf" ("range" when one is offered)
    //   printer setup printers ["PDF"] printer 0 paper 1 portrait
    std::string Describe() const;
};

class ScriptedDialogs final : public Dialogs {
public:
    // Expects a message box with this text, caption, buttons and icon (the
    // default button is recorded, not compared; a button of the caller's
    // own is compared) and answers `answer` (DialogResult::Extra presses
    // the caller's own button).
    ScriptedDialogs& ExpectMessageBox(std::string_view text, std::string_view caption, DialogButtons buttons,
                                      DialogIcon icon, DialogResult answer);
    // Expects a message box equal to `request` in every field (default
    // button, type, position and stay-on-top included) and answers
    // `answer`.
    ScriptedDialogs& ExpectExactMessageBox(const MessageBoxRequest& request, DialogResult answer);
    // Expects a password prompt with this caption, name and label, and
    // answers `answer`, or cancels it when `answer` is std::nullopt.
    ScriptedDialogs& ExpectPassword(std::string_view caption, std::string_view name, std::string_view label,
                                    std::optional<std::string> answer);

    // Expects a text prompt with this caption, prompt and starting text,
    // and answers `answer`, or cancels it when `answer` is std::nullopt.
    ScriptedDialogs& ExpectText(std::string_view caption, std::string_view prompt, std::string_view defaultText,
                                std::optional<std::string> answer);

    // Expects an open (save) dialog with this title, starting folder,
    // starting file name and filter (filter index, default extension and
    // the flags are recorded, not compared), and answers the path
    // `answer`, or cancels it when `answer` is std::nullopt.
    ScriptedDialogs& ExpectOpenFile(std::string_view title, std::string_view folder, std::string_view fileName,
                                    std::string_view filter, std::optional<std::string> answer);
    ScriptedDialogs& ExpectSaveFile(std::string_view title, std::string_view folder, std::string_view fileName,
                                    std::string_view filter, std::optional<std::string> answer);
    // Expects an open dialog that lets the user choose several files
    // (AskOpenFiles), compared as ExpectOpenFile, and answers the paths
    // `answer` in their order, or cancels it when `answer` is std::nullopt;
    // an empty list fails when the dialog is shown.
    ScriptedDialogs& ExpectOpenFiles(std::string_view title, std::string_view folder, std::string_view fileName,
                                     std::string_view filter, std::optional<std::vector<std::string>> answer);
    // The same save dialog, answered with the path `answer` and the filter
    // pair `filterIndex` (1-based) left selected, as AskSaveFileAndFilter
    // reports them (AskSaveFile answers the path alone); a filter index
    // the request's filter does not offer fails when the dialog is shown.
    ScriptedDialogs& ExpectSaveFile(std::string_view title, std::string_view folder, std::string_view fileName,
                                    std::string_view filter, std::optional<std::string> answer,
                                    int32_t filterIndex);
    // Expects a folder dialog with this title and starting folder, and
    // answers the folder `answer`, or cancels.
    ScriptedDialogs& ExpectFolder(std::string_view title, std::string_view folder,
                                  std::optional<std::string> answer);
    // Expects a font dialog starting with `initial` (every field compared)
    // and answers `answer`, or cancels.
    ScriptedDialogs& ExpectFont(const FontChoice& initial, std::optional<FontChoice> answer);
    // Expects a print dialog with the title, printers, file name and page
    // range (MinPage, MaxPage, AllowPageRange) of `request` (the selected
    // printer and the copies are recorded, not compared) and answers
    // `answer`, or cancels. An answer no user could give fails when the
    // dialog is shown: a printer beyond the list, fewer than one copy, or
    // a page range the dialog does not offer.
    ScriptedDialogs& ExpectPrint(const PrintRequest& request, std::optional<PrintChoice> answer);
    // Expects a printer-setup dialog equal to `request` in every field and
    // answers `answer`, or cancels; an answer with a printer beyond the
    // list fails when the dialog is shown.
    ScriptedDialogs& ExpectPrinterSetup(const PrinterSetupRequest& request, std::optional<PrinterSetupChoice> answer);

    DialogResult ShowMessageBox(const MessageBoxRequest& request) override;
    std::optional<std::string> AskPassword(const PasswordRequest& request) override;
    std::optional<std::string> AskText(const TextRequest& request) override;
    void ShowWait(std::string_view text) override;
    void HideWait() override;
    void Beep(DialogBeep sound) override;
    std::optional<std::string> AskOpenFile(const FileRequest& request) override;
    std::optional<std::vector<std::string>> AskOpenFiles(const FileRequest& request) override;
    std::optional<std::string> AskSaveFile(const FileRequest& request) override;
    std::optional<SavedFileChoice> AskSaveFileAndFilter(const FileRequest& request) override;
    std::optional<std::string> AskFolder(const FolderRequest& request) override;
    std::optional<FontChoice> AskFont(const FontChoice& initial) override;
    std::optional<PrintChoice> AskPrint(const PrintRequest& request) override;
    std::optional<PrinterSetupChoice> AskPrinterSetup(const PrinterSetupRequest& request) override;

    // Every prompt received, in order (the unexpected ones included).
    const std::vector<RecordedPrompt>& Prompts() const { return prompts_; }
    // The texts of the ShowWait calls, in order.
    std::vector<std::string> WaitTexts() const;
    // The beeps played, in order.
    std::vector<DialogBeep> Beeps() const;
    // Whether the wait window is shown (ShowWait without HideWait since).
    bool WaitShown() const { return waitShown_; }
    // The expectations not met yet, described, in order.
    std::vector<std::string> UnusedExpectations() const;
    // The failures raised so far.
    const std::vector<std::string>& Failures() const { return failures_; }
    // Throws ScriptedDialogsFailure listing the failures so far and the
    // unused expectations; returns when there are none.
    void Verify() const;

private:
    struct Expectation {
        RecordedPrompt prompt;
        // Compare every field of a message box, not only text, caption,
        // buttons and icon.
        bool exact = false;
        DialogResult button = DialogResult::None;
        // The password or text typed, the file or folder chosen;
        // std::nullopt cancels.
        std::optional<std::string> text;
        // The files chosen in an open dialog for several files;
        // std::nullopt cancels.
        std::optional<std::vector<std::string>> files;
        // The choices of the font, print and printer-setup dialogs;
        // std::nullopt cancels.
        std::optional<FontChoice> font;
        std::optional<PrintChoice> print;
        std::optional<PrinterSetupChoice> printerSetup;
        // The filter pair a save dialog answers as selected; 0: the one the
        // request starts with.
        int32_t filterIndex = 0;
    };

    ScriptedDialogs& ExpectFile(RecordedPrompt::Kind kind, std::string_view title, std::string_view folder,
                                std::string_view fileName, std::string_view filter,
                                std::optional<std::string> answer);

    // Checks `received` against the next expectation and removes it;
    // throws (after keeping the failure) when they do not match.
    Expectation Take(const RecordedPrompt& received);
    [[noreturn]] void Fail(std::string message);

    std::deque<Expectation> expected_;
    std::vector<RecordedPrompt> prompts_;
    std::vector<std::string> failures_;
    bool waitShown_ = false;
};

std::string_view DialogButtonsName(DialogButtons buttons);
std::string_view DialogIconName(DialogIcon icon);
std::string_view DialogTypeName(DialogType type);
std::string_view DialogBeepName(DialogBeep sound);
std::string_view DialogResultName(DialogResult result);

} // namespace platform::ui
