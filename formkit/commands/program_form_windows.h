// The program start's factories of the form windows' layer: the form
// windows of the Forms menu (TTaxChild over each form's description) and
// the long-lived dialogs they show (e-file options, the progress window of
// long jobs, control report, tab stops, record filter, user information,
// range selection, the filers of a TIN, B-notice information), made in
// their places among the program's forms. The form families make their own
// dialogs through the same getters (forms/catalog chains them).
// Qt's user-interface thread only.
#pragma once

#include "formkit/commands/tax_child_windows.h"

#include <functional>
#include <memory>
#include <string_view>

class QDialog;
class QWidget;

namespace datamodel {
class TQLDM;
} // namespace datamodel

namespace shell {
class FormWindowFactory;
struct AutoCreatedForm;
struct FormWindowsContext;
} // namespace shell

namespace formkit {

class FormCatalog;
class FormHost;

// What makes the state reconciliation's client picker of the Modules menu.
using ReconciliationStartMaker =
    std::function<std::unique_ptr<QDialog>(const ReconciliationStartServices&, QWidget* parent)>;

// The form windows' factory over `context` and the forms of `catalog`,
// which must both outlive it; `reconciliationStart` makes the state
// reconciliation's client picker (empty: the program has none). Raises
// EFormCatalogGap (form_catalog_checks.h) when the catalog leaves a form
// unanswered.
std::unique_ptr<shell::FormWindowFactory> MakeFormWindows(const shell::FormWindowsContext& context,
                                                          const FormCatalog& catalog,
                                                          ReconciliationStartMaker reconciliationStart = {});

// The main window of `context`, for a dialog made at the program start;
// raises std::logic_error when it is not made yet.
FormHost& FormWindowsMainWindow(const shell::FormWindowsContext& context);
// The data module of `context`; raises std::logic_error "the data module is
// made before the <what>" when it is not open yet.
datamodel::TQLDM& FormWindowsDataModule(const shell::FormWindowsContext& context, std::string_view what);

// The dialog of class `form.ClassName`; nullptr for a class this layer
// does not make (the program start then puts a stand-in in its place).
std::unique_ptr<QWidget> MakeFormWindowDialog(const shell::AutoCreatedForm& form,
                                              const shell::FormWindowsContext& context);

} // namespace formkit
