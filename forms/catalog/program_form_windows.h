// The program's form windows and their dialogs as the program start makes
// them: the shared form window's factory over the program's catalog, with
// the state reconciliation's client picker, and each long-lived dialog of
// the form windows made by its family or by the shared form window.
// Qt's user-interface thread only.
#pragma once

#include <memory>

class QWidget;

namespace shell {
class FormWindowFactory;
struct AutoCreatedForm;
struct FormWindowsContext;
} // namespace shell

namespace forms {

// The form windows' factory over `context` (which must outlive it) and
// the program's catalog.
std::unique_ptr<shell::FormWindowFactory> MakeProgramFormWindows(const shell::FormWindowsContext& context);

// The dialog of class `form.ClassName`, made by the family that has it or
// else by the shared form window; nullptr for a class none makes (the
// program start then puts a stand-in in its place).
std::unique_ptr<QWidget> MakeProgramFormWindowDialog(const shell::AutoCreatedForm& form,
                                                     const shell::FormWindowsContext& context);

} // namespace forms
