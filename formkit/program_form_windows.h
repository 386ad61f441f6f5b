// The program start's factories of the form windows' layer: the form
// windows of the Forms menu (TTaxChild over each form's description) and
// the long-lived dialogs they show (e-file options, the progress window of
// long jobs, control report, tab stops, record filter, user information,
// West Virginia reconciliation, range selection, the filers of a TIN,
// B-notice information), made in their places among the program's forms.
// Qt's user-interface thread only.
#pragma once

#include <memory>

class QWidget;

namespace shell {
class FormWindowFactory;
struct AutoCreatedForm;
struct FormWindowsContext;
} // namespace shell

namespace formkit {

class FormCatalog;

// The form windows' factory over `context` and the forms of `catalog`,
// which must both outlive it. Raises EFormCatalogGap (form_catalog_checks.h)
// when the catalog leaves a form unanswered.
std::unique_ptr<shell::FormWindowFactory> MakeFormWindows(const shell::FormWindowsContext& context,
                                                          const FormCatalog& catalog);

// The dialog of class `form.ClassName`; nullptr for a class this layer
// does not make (the program start then puts a stand-in in its place).
std::unique_ptr<QWidget> MakeFormWindowDialog(const shell::AutoCreatedForm& form,
                                              const shell::FormWindowsContext& context);

} // namespace formkit
