// The form password prompts over the shell's password windows.
#include "formkit/window/form_password_prompts.h"

#include "shell/get_password_dialog.h"
#include "shell/password_dialog.h"

#include <QDialog>
#include <QPointer>

namespace formkit {

// Builds the callbacks that ask for form passwords through modal dialogs. Nothing is shown when a
// prompt is made; each call of it opens a new dialog, so no typed text carries over from the last
// one.
NewPasswordPrompt PasswordDialogPrompt(datamodel::MainWindowServices& mainWindow, platform::ui::Dialogs& dialogs,
                                       QWidget* parent) {
    return [&mainWindow, &dialogs, parent = QPointer<QWidget>(parent)](
               std::string_view caption) -> std::optional<std::string> {
        shell::TfmPasswordDlg dialog(mainWindow, dialogs, parent.data());
        dialog.SetCaption(caption);
        // Cancelling gives nullopt, which callers can tell from an accepted but empty text.
        if (dialog.ShowModal() != QDialog::Accepted) return std::nullopt;
        return dialog.PasswordText();
    };
}

MasterPasswordPrompt MasterPasswordDialogPrompt(platform::ui::Dialogs& dialogs, QWidget* parent) {
    // `dialogs` is held by reference and must outlive the prompt. The QPointer turns null when the
    // parent is destroyed, so a later call opens without a parent instead of using a dangling
    // pointer.
    return [&dialogs, parent = QPointer<QWidget>(parent)](
               std::string_view caption, std::string_view groupCaption) -> std::optional<std::string> {
        shell::TfmGetPasswordDlg dialog(dialogs, parent.data());
        dialog.SetCaption(caption);
        dialog.SetGroupCaption(groupCaption);
        if (dialog.ShowModal() != QDialog::Accepted) return std::nullopt;
        return dialog.PasswordText();
    };
}

FormPasswordPrompts FormPasswordDialogPrompts(datamodel::MainWindowServices& mainWindow,
                                              platform::ui::Dialogs& dialogs, QWidget* parent) {
    return {PasswordDialogPrompt(mainWindow, dialogs, parent), MasterPasswordDialogPrompt(dialogs, parent)};
}

} // namespace formkit
