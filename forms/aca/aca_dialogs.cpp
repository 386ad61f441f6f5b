// The 1095 family's long-lived dialogs (see aca_dialogs.h).
#include "forms/aca/aca_dialogs.h"

#include "formkit/window/form_host.h"
#include "formkit/commands/program_form_windows.h"
#include "forms/aca/receipt_id_dialog.h"
#include "forms/aca/xml_output_options_dialog.h"
#include "shell/application_forms.h"
#include "shell/stand_in_dialogs.h"

#include <string_view>

namespace forms::aca {

std::unique_ptr<QWidget> MakeAcaDialog(const shell::AutoCreatedForm& form, const shell::FormWindowsContext& context) {
    const std::string_view name = form.ClassName;
    if (name != "TfmXMLOptionsDlg" && name != "TfmReceiptID") return nullptr;
    datamodel::TQLDM& module = formkit::FormWindowsDataModule(context, "AIR filing dialogs");
    formkit::FormHost& main = formkit::FormWindowsMainWindow(context);
    if (name == "TfmXMLOptionsDlg") return std::make_unique<formkit::TfmXMLOptionsDlg>(main, module, context.Desktop);
    return std::make_unique<formkit::TfmReceiptID>(module, main.Program(), context.Desktop.dialogs);
}

} // namespace forms::aca
