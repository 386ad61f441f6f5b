// The program's password windows as the prompts of FormPasswords: the
// password-entry window shell::TfmPasswordDlg for a new form password and
// the password prompt shell::TfmGetPasswordDlg for the client's master
// password. Each prompt makes its window when asked, shows it modally over
// the parent and answers what was typed (not trimmed) for OK.
//
// User-interface thread; a QApplication must exist when a prompt runs.
#pragma once

#include "formkit/window/form_passwords.h"

class QWidget;

namespace datamodel {
class MainWindowServices;
} // namespace datamodel

namespace platform::ui {
class Dialogs;
} // namespace platform::ui

namespace formkit {

// TfmPasswordDlg captioned as asked. `mainWindow` (its Caps Lock balloon)
// and `dialogs` (its beeps) must outlive the prompt; `parent` may be null.
NewPasswordPrompt PasswordDialogPrompt(datamodel::MainWindowServices& mainWindow, platform::ui::Dialogs& dialogs,
                                       QWidget* parent);

// TfmGetPasswordDlg with the caption and the group box caption asked.
// `dialogs` must outlive the prompt; `parent` may be null.
MasterPasswordPrompt MasterPasswordDialogPrompt(platform::ui::Dialogs& dialogs, QWidget* parent);

// Both, for FormPasswords.
FormPasswordPrompts FormPasswordDialogPrompts(datamodel::MainWindowServices& mainWindow,
                                              platform::ui::Dialogs& dialogs, QWidget* parent);

} // namespace formkit
