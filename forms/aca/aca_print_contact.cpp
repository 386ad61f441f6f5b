// The ACA contact check before Print Forms of the 1095 windows (see
// aca_print.h): the forms print the client's ACA telephone number, so a
// client without one is shown its contacts page first.
#include "forms/aca/aca_print.h"

#include "datamodel/data_module.h"
#include "engine/access/table.h"
#include "formkit/description/form_hooks.h"
#include "formkit/window/form_host.h"
#include "formkit/printing/form_record_tokens.h"
#include "formkit/window/tax_child.h"
#include "formkit/window/tax_child_services.h"
#include "platform/ui/dialogs.h"
#include "shell/client_page_requests.h"

namespace forms::aca {

bool AcaContactReady(const formkit::FormCommandContext& context) {
    datamodel::TQLDM& module = context.services.DataModule;
    if (!formkit::ReturnText(module.Client(), "ACATelephone").empty()) return true;
    platform::ui::MessageBoxRequest request;
    request.Text = "Depress OK to update contact information.";
    request.Caption = "ACA Contact Information Required";
    request.Buttons = platform::ui::DialogButtons::Ok;
    request.Icon = platform::ui::DialogIcon::Warning;
    context.services.Desktop.dialogs.ShowMessageBox(request);
    context.services.MainWindow.RequestClientPage(shell::ClientPage::ACAContact, true);
    if (context.window != nullptr) {
        context.window->EditClient();
        context.window->ShowClientHeader();
    } else if (context.services.EditClient) {
        context.services.EditClient();
    }
    return !formkit::ReturnText(module.Client(), "ACATelephone").empty();
}

} // namespace forms::aca
