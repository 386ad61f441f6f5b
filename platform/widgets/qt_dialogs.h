// QtDialogs: the dialog service that shows real windows. Message boxes are
// QMessageBox windows (buttons, default and escape button, icon, position,
// stay-on-top as the request says), password prompts a small modal dialog
// with a hidden-text edit, text prompts a QInputDialog, the wait window a
// modeless frameless box, and the beep the window system's bell. The
// program's text is Windows-1252; it is converted for the windows and back
// ("\r\n" line breaks become line breaks).
//
// While a window is the prompt owner (Dialogs::SetPromptOwner; a long
// run's progress window) every prompt belongs to it: it comes in front of
// that window and takes the focus.
//
// The common dialogs (open, save, folder, font: qt_file_dialogs.h,
// qt_font_dialog.h; print and printer setup: qt_print_dialogs.h) are owned
// by the window that is active when they are asked for, so that they stay
// above the program's windows. While one is shown the service remembers it
// (ShownCommonDialog), so that the main window can bring it to the front
// again when the program comes back to the front; one asked for from
// another (the save dialog of the print dialog's "Browse...") takes its
// place until it closes. An empty starting folder of an open or save
// dialog is the folder of the last file chosen.
//
// The Build... functions make the windows without showing them, so that
// tests and the service itself set them up one way. Qt's user-interface
// thread only; a QApplication must exist.
#pragma once

#include "platform/ui/dialogs.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QDialog;
class QInputDialog;
class QLabel;
class QMessageBox;
class QWidget;

namespace platform::ui {

// The object names by which tests (and accessibility tools) find the
// controls of the password prompt and the wait window.
inline constexpr const char* kPasswordEditName = "passwordEdit";
inline constexpr const char* kPasswordNameLabelName = "passwordName";
inline constexpr const char* kWaitTextName = "waitText";

// The window text of the program's Windows-1252 `text`, "\r\n" made "\n".
QString DialogText(std::string_view text);

// The message box for `request`, owned by `owner` (may be nullptr), not yet
// shown. Its buttons carry the platform's result ids (see ResultOf).
std::unique_ptr<QMessageBox> BuildMessageBox(const MessageBoxRequest& request, QWidget* owner);
// The result of the button that closed `box` (DialogResult::None when it
// was closed without one).
DialogResult ResultOf(const QMessageBox& box);

// The password prompt for `request`, not yet shown.
std::unique_ptr<QDialog> BuildPasswordDialog(const PasswordRequest& request, QWidget* owner);
// The text prompt for `request` (a QInputDialog), not yet shown.
std::unique_ptr<QInputDialog> BuildTextDialog(const TextRequest& request, QWidget* owner);

class QtDialogs final : public Dialogs {
public:
    // `owner`: the window the prompts are modal to (nullptr: the
    // application); it must outlive the service.
    explicit QtDialogs(QWidget* owner = nullptr);
    ~QtDialogs() override;
    QtDialogs(const QtDialogs&) = delete;
    QtDialogs& operator=(const QtDialogs&) = delete;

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

    // The wait window while it exists (for tests), else nullptr.
    QWidget* WaitWindow() const;

    // The common dialog shown now (the innermost one when one was asked for
    // from another), or nullptr when none is.
    QWidget* ShownCommonDialog() const;
    // Raises and activates ShownCommonDialog (nothing when none is shown).
    void BringShownDialogToFront() override;

private:
    // Runs `dialog` modally as the shown common dialog; answers whether
    // it was accepted.
    bool RunCommonDialog(QDialog& dialog);
    // The window a message box, password or text prompt belongs to: the
    // prompt owner set now (Dialogs::SetPromptOwner), else the service's
    // owner.
    QWidget* PromptParent() const;
    // The window a common dialog belongs to: the prompt owner set now, else
    // the modal window shown now, else the active window (not the wait
    // window), else the service's owner.
    QWidget* CommonDialogParent() const;
    // `request` starting in the last folder when it names none.
    FileRequest WithLastFolder(const FileRequest& request) const;
    void RememberFolderOf(const std::string& path);

    QWidget* owner_;
    QPointer<QWidget> shownCommonDialog_;
    std::string lastFolder_;
    std::unique_ptr<QDialog> wait_;
    QLabel* waitText_ = nullptr; // owned by wait_
};

} // namespace platform::ui
