// The dialogs a form window opens, typed from forms kept by object name
// (see form_dialogs.h).
#include "formkit/form_dialogs.h"

#include "clients/locate_filers_window.h"
#include "clients/roll_forward_avi.h"
#include "formkit/asc_import_dialog.h"
#include "formkit/b_notice_dialog.h"
#include "formkit/control_report_dialog.h"
#include "formkit/filter_dialog.h"
#include "formkit/idaho_reconciliation_window.h"
#include "formkit/maryland_reconciliation_window.h"
#include "formkit/name_parse_dialog.h"
#include "formkit/receipt_id_dialog.h"
#include "formkit/riride_import_dialog.h"
#include "formkit/select_drive_dialog.h"
#include "formkit/select_drive_w2_dialog.h"
#include "formkit/select_drive_w2c_dialog.h"
#include "formkit/two_pass_dialog.h"
#include "formkit/w2_report_import_dialog.h"
#include "formkit/west_virginia_window.h"
#include "formkit/xml_output_options_dialog.h"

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
        .SelectDriveW2 = Typed<TfmSelectDriveW2>(shared, TfmSelectDriveW2::kObjectName),
        .SelectDriveW2c = Typed<TfmSelectDriveW2c>(shared, TfmSelectDriveW2c::kObjectName),
        .XmlOptions = Typed<TfmXMLOptionsDlg>(shared, TfmXMLOptionsDlg::kObjectName),
        .ReceiptId = Typed<TfmReceiptID>(shared, TfmReceiptID::kObjectName),
        .WestVirginia = Typed<TWVW2>(shared, TWVW2::kObjectName),
        .Maryland = Typed<Tmw508>(shared, Tmw508::kObjectName),
        .Idaho = Typed<TIDW2>(shared, TIDW2::kObjectName),
        .ControlReport = Typed<TfmControlReportDlg>(shared, "fmControlReportDlg"),
        .Filter = Typed<TfmFilterDialog>(shared, TfmFilterDialog::kObjectName),
        .BNotice = Typed<TfmBNotice>(shared, "fmBNotice"),
        .LocateFilers = Typed<clients::TfmLocateFilers>(shared, "fmLocateFilers"),
        .TwoPass = Typed<TfmTwoPass>(shared, TfmTwoPass::kObjectName),
        .Riride = Typed<TfmRIRIDE>(shared, TfmRIRIDE::kTexts.ObjectName),
        .W2Report = Typed<TfmW2REPORT>(shared, TfmW2REPORT::kTexts.ObjectName),
        .TextImport = Typed<TfmASCImportDialog>(shared, TfmASCImportDialog::kObjectName),
        .NameParse = Typed<TfmParse>(shared, TfmParse::kObjectName),
        .Progress = Typed<clients::TRollForwardAvi>(shared, "RollForwardAvi"),
    };
}

} // namespace formkit
