// The state reconciliation windows the program makes: the Maryland MW508,
// Idaho and West Virginia IT-103 windows the state wage files ask at each
// employer (long-lived, made at the program start among the program's
// forms), and the client picker of the Pennsylvania REV-1667 of the Modules
// menu. Qt's user-interface thread only.
#pragma once

#include "formkit/commands/tax_child_windows.h"

#include <memory>

class QDialog;
class QWidget;

namespace shell {
struct AutoCreatedForm;
struct FormWindowsContext;
} // namespace shell

namespace forms::state_reconciliation {

// The window of class `form.ClassName` when it is one of the state
// reconciliation windows; nullptr otherwise.
std::unique_ptr<QWidget> MakeReconciliationWindow(const shell::AutoCreatedForm& form,
                                                  const shell::FormWindowsContext& context);

// The REV-1667 client picker over `services`, parented to `parent`.
std::unique_ptr<QDialog> MakeRev1667Start(const formkit::ReconciliationStartServices& services, QWidget* parent);

} // namespace forms::state_reconciliation
