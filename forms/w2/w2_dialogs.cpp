// The W-2 family's long-lived dialogs (see w2_dialogs.h).
#include "forms/w2/w2_dialogs.h"

#include "formkit/window/form_host.h"
#include "formkit/window/import_dialog_parts.h"
#include "formkit/commands/program_form_windows.h"
#include "forms/w2/select_drive_w2_dialog.h"
#include "forms/w2/select_drive_w2c_dialog.h"
#include "forms/w2/w2_report_import_dialog.h"
#include "shell/application_forms.h"
#include "shell/stand_in_dialogs.h"

#include <string_view>
#include <utility>

namespace forms::w2 {

std::unique_ptr<QWidget> MakeW2Dialog(const shell::AutoCreatedForm& form, const shell::FormWindowsContext& context) {
    const std::string_view name = form.ClassName;
    if (name == "TfmSelectDriveW2" || name == "TfmSelectDriveW2c") {
        datamodel::TQLDM& module = formkit::FormWindowsDataModule(context, "SSA e-file options dialogs");
        formkit::FormHost& main = formkit::FormWindowsMainWindow(context);
        if (name == "TfmSelectDriveW2") return std::make_unique<formkit::TfmSelectDriveW2>(main, module, context.Desktop);
        return std::make_unique<formkit::TfmSelectDriveW2c>(main, module, context.Desktop);
    }
    if (name == "TfmW2REPORT")
        return std::make_unique<formkit::TfmW2REPORT>(
            formkit::ImportDialogServicesOf(context.Desktop, formkit::FormWindowsMainWindow(context)));
    return nullptr;
}

} // namespace forms::w2
