// QtDialogs: the dialog service that shows real windows. Message boxes are
// QMessageBox windows (buttons, default and escape button, icon, position,
// stay-on-top as the request says), password prompts a small modal dialog
// with a hidden-text edit, text prompts a QInputDialog, the wait window a
// modeless frameless box, and the beep the window system's bell. The program's text is Windows-1252;
// it is converted for the windows and back ("\r\n" line breaks become
// line breaks).
//
// The Build... functions make the windows without showing them, so that
// tests and the service itself set them up one way. Qt's user-interface
// thread only; a QApplication must exist.
#pragma once

#include "platform/ui/dialogs.h"

#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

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

    // The wait window while it exists (for tests), else nullptr.
    QWidget* WaitWindow() const;

private:
    QWidget* owner_;
    std::unique_ptr<QDialog> wait_;
    QLabel* waitText_ = nullptr; // owned by wait_
};

} // namespace platform::ui
