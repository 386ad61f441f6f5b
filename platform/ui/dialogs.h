// The dialog service: every message box, password prompt and wait window
// of the program goes through it, so that the program's logic never talks
// to a window system directly. Each window and component receives the
// service it uses when it is made (services.h): the program hands down the
// one that shows real windows; headless runs use HeadlessDialogs, which
// answers with each prompt's default and writes messages to the error
// stream; tests hand in a scripted answerer (scripted_dialogs.h) that
// checks and records every prompt and fails on one it did not expect.
//
// A service must outlive the objects it was handed to. One user-interface
// thread.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::ui {

// The buttons of a message box, in the order they are shown.
enum class DialogButtons : uint8_t { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel, YesNoAbort };

// The icon of a message box.
enum class DialogIcon : uint8_t { None, Error, Question, Warning, Information };

// What kind of window shows the prompt: the system's message box (caption
// and icon as the caller gives them), or the program's own message dialog
// of one of four types, whose caption and icon follow from the type
// ("Confirm" with the question icon, "Information", "Error", "Warning";
// see MessageDialog below).
enum class DialogType : uint8_t { MessageBox, Confirmation, Information, Error, Warning };

// The sound played before a prompt: the default beep, or the system sound
// of the error (hand) icon.
enum class DialogBeep : uint8_t { Default, Error };

// The button that closed a message box; the numbers are the platform's
// dialog result ids, which callers compare and store. Extra is the
// caller's own button (MessageBoxRequest::ExtraButton), which has no
// platform id.
enum class DialogResult : int32_t {
    None = 0,
    Ok = 1,
    Cancel = 2,
    Abort = 3,
    Retry = 4,
    Ignore = 5,
    Yes = 6,
    No = 7,
    Extra = 100
};

struct MessageBoxRequest {
    std::string Text;
    std::string Caption;
    DialogButtons Buttons = DialogButtons::Ok;
    // 1-based position of the default button among Buttons; a position
    // beyond the last button makes the first one the default.
    int32_t DefaultButton = 1;
    DialogIcon Icon = DialogIcon::None;
    DialogType Type = DialogType::MessageBox;
    // Screen position of the window's top-left corner; -1, -1 centres it.
    int32_t X = -1;
    int32_t Y = -1;
    // The window stays above every other window, also those of other
    // programs, while it is shown.
    bool StayOnTop = false;
    // The caption of a button of the caller's own, shown after Buttons
    // ("Open Folder"); it closes the box and answers DialogResult::Extra.
    // Empty: none.
    std::string ExtraButton{};
};

// The caption and icon of a message dialog of `type` ("" and None for
// DialogType::MessageBox).
std::string_view DialogTypeCaption(DialogType type);
DialogIcon DialogTypeIcon(DialogType type);

// A request for the program's message dialog of `type` with `text` and
// `buttons` at x, y (-1, -1 centres it): caption and icon from the type,
// the first button the default.
MessageBoxRequest MessageDialog(DialogType type, std::string text, DialogButtons buttons, int32_t x = -1,
                                int32_t y = -1);

// The results of the buttons of `buttons`, in the order they are shown.
std::span<const DialogResult> ButtonResults(DialogButtons buttons);
// The result of the button at 1-based `position` of `buttons` (the first
// button when the position is out of range).
DialogResult ButtonAt(DialogButtons buttons, int32_t position);
// Whether `result` is one of `buttons`.
bool HasButton(DialogButtons buttons, DialogResult result);

// A modal prompt for one password: the window's caption, the name shown
// above the edit (may be empty) and the edit's label.
struct PasswordRequest {
    std::string Caption;
    std::string Name;
    std::string Label;
};

// A modal prompt for one line of text: the window's caption, the prompt
// above the edit and the text the edit starts with.
struct TextRequest {
    std::string Caption;
    std::string Prompt;
    std::string Default;
};

// An open or save dialog. Filter: description and pattern pairs joined by
// "|", patterns separated by ";" ("Text files (*.txt)|*.txt|All files
// (*.*)|*.*"); empty shows every file. Title and Filter are program text
// (Windows-1252); Folder, FileName and the answer are file names of this
// system (UTF-8 bytes, "/" separated), as the files layer takes them.
struct FileRequest {
    std::string Title{};
    // The starting folder; empty: the folder the dialog showed last.
    std::string Folder{};
    // The starting file name (may be a full path).
    std::string FileName{};
    std::string Filter{};
    // 1-based index of the filter pair selected at first.
    int32_t FilterIndex = 1;
    // Without the dot; added to a typed name that has no extension.
    std::string DefaultExtension{};
    // Save: ask before an existing file is replaced.
    bool OverwritePrompt = true;
    // Open: only an existing file can be chosen.
    bool FileMustExist = true;
};

// What a save dialog answers when the caller also needs the file type the
// user chose: the full path and the 1-based index of the filter pair
// selected when the dialog closed.
struct SavedFileChoice {
    std::string Path{};
    int32_t FilterIndex = 1;

    friend bool operator==(const SavedFileChoice&, const SavedFileChoice&) = default;
};

// A folder dialog; Folder (and the answer) a file name of this system.
struct FolderRequest {
    std::string Title{};
    std::string Folder{};
};

// A font as the font dialog shows and answers it; Color is 0x00BBGGRR.
struct FontChoice {
    std::string Name{};
    int32_t Size = 10;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    uint32_t Color = 0;

    friend bool operator==(const FontChoice&, const FontChoice&) = default;
};

// The print dialog: the printers to choose from (names), the one selected,
// copies and the page range offered, and the file a PDF job writes.
struct PrintRequest {
    std::string Title{};
    std::vector<std::string> Printers{};
    int32_t PrinterIndex = 0;
    int32_t Copies = 1;
    // Pages the document has; AllowPageRange offers From/To within them.
    int32_t MinPage = 1;
    int32_t MaxPage = 1;
    bool AllowPageRange = false;
    // The PDF file the job writes, as proposed to the user.
    std::string FileName{};
};

struct PrintChoice {
    int32_t PrinterIndex = 0;
    int32_t Copies = 1;
    bool AllPages = true;
    int32_t FromPage = 1;
    int32_t ToPage = 1;
    // The PDF file the job writes (full path).
    std::string FileName{};

    friend bool operator==(const PrintChoice&, const PrintChoice&) = default;
};

// The printer-setup dialog: printer, paper (DMPAPER_... code) and
// orientation.
struct PrinterSetupRequest {
    std::vector<std::string> Printers{};
    int32_t PrinterIndex = 0;
    int16_t PaperSize = 1;
    bool Landscape = false;
};

struct PrinterSetupChoice {
    int32_t PrinterIndex = 0;
    int16_t PaperSize = 1;
    bool Landscape = false;

    friend bool operator==(const PrinterSetupChoice&, const PrinterSetupChoice&) = default;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Shows a modal message box; answers the button that closed it.
    virtual DialogResult ShowMessageBox(const MessageBoxRequest& request) = 0;
    // Asks for a password; std::nullopt when the prompt was cancelled or
    // closed.
    virtual std::optional<std::string> AskPassword(const PasswordRequest& request) = 0;
    // Asks for one line of text; the text as typed (not trimmed), or
    // std::nullopt when the prompt was cancelled or closed. A service
    // without windows cancels.
    virtual std::optional<std::string> AskText(const TextRequest& request) {
        (void)request;
        return std::nullopt;
    }
    // Shows the modeless wait window with `text` (replacing the text when
    // it is already shown), and closes it.
    virtual void ShowWait(std::string_view text) = 0;
    virtual void HideWait() = 0;
    // Plays `sound`; a service without sound (headless runs) does nothing.
    virtual void Beep(DialogBeep sound) { (void)sound; }

    // The common dialogs. Each is modal and answers the user's choice, or
    // std::nullopt when it was cancelled or closed; a service without
    // windows cancels. While one is shown it stays above the program's
    // other windows, also when the program comes back to the front.
    // Open: the full path of an existing file; save: the full path chosen
    // (replacing an existing file confirmed when asked).
    virtual std::optional<std::string> AskOpenFile(const FileRequest& request) {
        (void)request;
        return std::nullopt;
    }
    virtual std::optional<std::string> AskSaveFile(const FileRequest& request) {
        (void)request;
        return std::nullopt;
    }
    // The open dialog that lets the user choose several files at once: the
    // full paths of the chosen files in the order the dialog lists them
    // (at least one), or std::nullopt when it was cancelled. A service that
    // cannot choose several answers AskOpenFile's one file.
    virtual std::optional<std::vector<std::string>> AskOpenFiles(const FileRequest& request) {
        std::optional<std::string> path = AskOpenFile(request);
        if (!path) return std::nullopt;
        return std::vector<std::string>{std::move(*path)};
    }
    // The save dialog as AskSaveFile, also answering the filter pair the
    // user left selected (for callers that add the extension of the chosen
    // file type themselves). A service that cannot tell answers the
    // request's FilterIndex.
    virtual std::optional<SavedFileChoice> AskSaveFileAndFilter(const FileRequest& request) {
        std::optional<std::string> path = AskSaveFile(request);
        if (!path) return std::nullopt;
        return SavedFileChoice{std::move(*path), request.FilterIndex};
    }
    virtual std::optional<std::string> AskFolder(const FolderRequest& request) {
        (void)request;
        return std::nullopt;
    }
    virtual std::optional<FontChoice> AskFont(const FontChoice& initial) {
        (void)initial;
        return std::nullopt;
    }
    virtual std::optional<PrintChoice> AskPrint(const PrintRequest& request) {
        (void)request;
        return std::nullopt;
    }
    virtual std::optional<PrinterSetupChoice> AskPrinterSetup(const PrinterSetupRequest& request) {
        (void)request;
        return std::nullopt;
    }
    // Brings the common dialog shown now (if any) back above the program's
    // windows; the program calls it when it comes to the front again. A
    // service without windows does nothing.
    virtual void BringShownDialogToFront() {}

    // The window the prompts asked from now on belong to: each comes in
    // front of it and takes the focus from it. A long run's own window (its
    // progress window) is the owner while it shows, so that a question the
    // run asks (its Cancel's "Okay to cancel this process?", its closing
    // box) is never hidden behind it. The window is the window system's,
    // opaque here (platform/widgets/prompt_owner.h makes it of a widget);
    // nullptr: the service's own owner. Answers the owner it replaces, so
    // that the one who set it puts that back. A service that hands its
    // prompts to another hands the owner on too.
    virtual const void* SetPromptOwner(const void* window) { return std::exchange(promptOwner_, window); }
    virtual const void* PromptOwner() const { return promptOwner_; }

private:
    const void* promptOwner_ = nullptr;
};

// The service of runs without windows: message boxes are written to the
// error stream and answered with their default button, password and text
// prompts are cancelled, the wait window and the beep do nothing.
class HeadlessDialogs final : public Dialogs {
public:
    DialogResult ShowMessageBox(const MessageBoxRequest& request) override;
    std::optional<std::string> AskPassword(const PasswordRequest& request) override;
    void ShowWait(std::string_view text) override;
    void HideWait() override;
};

} // namespace platform::ui
