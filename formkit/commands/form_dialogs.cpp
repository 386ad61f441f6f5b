// The dialogs a form window opens, typed from forms kept by object name
// (see form_dialogs.h).
#include "formkit/window/form_dialogs.h"

#include "clients/locate/locate_filers_window.h"
#include "clients/roll_forward/roll_forward_avi.h"
#include "efile/idaho_reconciliation.h"
#include "efile/maryland_reconciliation.h"
#include "efile/west_virginia_reconciliation.h"
#include "formkit/files/asc_import_dialog.h"
#include "formkit/printing/b_notice_dialog.h"
#include "formkit/reports/control_report_dialog.h"
#include "formkit/window/filter_dialog.h"
#include "formkit/window/name_parse_dialog.h"
#include "formkit/files/riride_import_dialog.h"
#include "formkit/efile/select_drive_dialog.h"
#include "formkit/efile/ssa_efile_options_dialog.h"
#include "formkit/window/two_pass_dialog.h"

#include <memory>
#include <utility>

namespace formkit {
namespace {

// The accessor of the form named `name`, when it is a Dialog.
template <class Dialog>
std::function<Dialog*()> Typed(const std::shared_ptr<std::function<QWidget*(std::string_view)>>& find,
                               std::string_view name) {
    return [find, name]() -> Dialog* { return *find ? dynamic_cast<Dialog*>((*find)(name)) : nullptr; };
}

} // namespace

FormDialogs FormDialogsByName(std::function<QWidget*(std::string_view objectName)> find) {
    const auto shared = std::make_shared<std::function<QWidget*(std::string_view)>>(std::move(find));
    return FormDialogs{
        .SelectDrive = Typed<TfmSelectDrive>(shared, TfmSelectDrive::kObjectName),
        .Efw2Options = Typed<SsaEfileOptionsDialog>(shared, kEfw2OptionsDialogName),
        .Efw2cOptions = Typed<SsaEfileOptionsDialog>(shared, kEfw2cOptionsDialogName),
        .WestVirginia = Typed<efile::WestVirginiaReconciliation>(shared, kWestVirginiaWindowName),
        .Maryland = Typed<efile::MarylandReconciliation>(shared, kMarylandWindowName),
        .Idaho = Typed<efile::IdahoReconciliation>(shared, kIdahoWindowName),
        .ControlReport = Typed<TfmControlReportDlg>(shared, "fmControlReportDlg"),
        .Filter = Typed<TfmFilterDialog>(shared, TfmFilterDialog::kObjectName),
        .BNotice = Typed<TfmBNotice>(shared, "fmBNotice"),
        .LocateFilers = Typed<clients::TfmLocateFilers>(shared, "fmLocateFilers"),
        .TwoPass = Typed<TfmTwoPass>(shared, TfmTwoPass::kObjectName),
        .Riride = Typed<TfmRIRIDE>(shared, TfmRIRIDE::kTexts.ObjectName),
        .Efw2Import = Typed<TfmRIRIDE>(shared, kEfw2ImportDialogName),
        .TextImport = Typed<TfmASCImportDialog>(shared, TfmASCImportDialog::kObjectName),
        .NameParse = Typed<TfmParse>(shared, TfmParse::kObjectName),
        .Progress = Typed<clients::TRollForwardAvi>(shared, "RollForwardAvi"),
        .Find = [shared](std::string_view name) -> QWidget* { return *shared ? (*shared)(name) : nullptr; },
    };
}

} // namespace formkit
