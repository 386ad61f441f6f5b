// The program's form windows and their dialogs (see program_form_windows.h).
#include "forms/catalog/program_form_windows.h"

#include "formkit/commands/program_form_windows.h"
#include "forms/aca/aca_dialogs.h"
#include "forms/catalog/program_form_catalog.h"
#include "forms/state_reconciliation/state_reconciliation_dialogs.h"
#include "forms/w2/w2_dialogs.h"
#include "shell/application_forms.h"
#include "shell/form_windows.h"

#include <QWidget>

namespace forms {

std::unique_ptr<shell::FormWindowFactory> MakeProgramFormWindows(const shell::FormWindowsContext& context) {
    return formkit::MakeFormWindows(context, ProgramFormCatalog(), &state_reconciliation::MakeRev1667Start);
}

std::unique_ptr<QWidget> MakeProgramFormWindowDialog(const shell::AutoCreatedForm& form,
                                                     const shell::FormWindowsContext& context) {
    if (std::unique_ptr<QWidget> made = w2::MakeW2Dialog(form, context)) return made;
    if (std::unique_ptr<QWidget> made = aca::MakeAcaDialog(form, context)) return made;
    if (std::unique_ptr<QWidget> made = state_reconciliation::MakeReconciliationWindow(form, context)) return made;
    return formkit::MakeFormWindowDialog(form, context);
}

} // namespace forms
