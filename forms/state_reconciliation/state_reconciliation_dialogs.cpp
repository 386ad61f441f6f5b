// The state reconciliation windows the program makes (see
// state_reconciliation_dialogs.h).
#include "forms/state_reconciliation/state_reconciliation_dialogs.h"

#include "formkit/window/form_host.h"
#include "formkit/commands/program_form_windows.h"
#include "forms/state_reconciliation/idaho_reconciliation_window.h"
#include "forms/state_reconciliation/maryland_reconciliation_window.h"
#include "forms/state_reconciliation/rev1667_start_window.h"
#include "forms/state_reconciliation/west_virginia_window.h"
#include "shell/application_forms.h"
#include "shell/stand_in_dialogs.h"

#include <string_view>

namespace forms::state_reconciliation {

// Builds the program's state reconciliation windows on request and hands each one to the caller as
// its owner. The first function compares the form's class name with three literals, case included,
// and passes on the parts of the context that window's constructor takes; the second builds the
// client picker from the start services.
std::unique_ptr<QWidget> MakeReconciliationWindow(const shell::AutoCreatedForm& form,
                                                  const shell::FormWindowsContext& context) {
    const std::string_view name = form.ClassName;
    if (name == "Tmw508")
        return std::make_unique<formkit::Tmw508>(formkit::FormWindowsMainWindow(context), context.Desktop);
    if (name == "TIDW2")
        return std::make_unique<formkit::TIDW2>(formkit::FormWindowsMainWindow(context), context.Desktop.dialogs);
    if (name == "TWVW2") return std::make_unique<formkit::TWVW2>(formkit::FormWindowsMainWindow(context));
    return nullptr;
}

std::unique_ptr<QDialog> MakeRev1667Start(const formkit::ReconciliationStartServices& services, QWidget* parent) {
    // The braces fill Rev1667Services by position, so their order must match the struct's members.
    // The result has to be destroyed before a non-null `parent`, because Qt deletes a parent's
    // children too.
    return std::make_unique<formkit::TfmRev1667Start>(
        formkit::Rev1667Services{services.Desktop, services.DataModule, services.MainWindow, services.Program}, parent);
}

} // namespace forms::state_reconciliation
