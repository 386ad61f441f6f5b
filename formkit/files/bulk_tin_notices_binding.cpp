// The bulk TIN print commands bound to the program (see
// bulk_tin_notices_binding.h).
#include "formkit/files/bulk_tin_notices_binding.h"

#include "clients/reports/report_preview.h"
#include "engine/access/table.h"
#include "formkit/files/bulk_tin_notices.h"
#include "formkit/files/bulk_tin_results_report.h"
#include "formkit/window/form_host.h"
#include "formkit/window/tax_child.h"
#include "platform/ui/services.h"
#include "shell/help_menu.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <string>
#include <utility>

namespace formkit {
namespace {

// The open form window shows the dates the run stamped on its returns.
void RefreshBulkTinFormWindow(FormHost& main) {
    // The cast gives null both when no form window is active and when the active one is of another
    // kind, so either case ends here without a refresh.
    auto* form = dynamic_cast<TTaxChild*>(main.ActiveFormWindow());
    if (form == nullptr) return;
    zod::TZODTable& returns = form->ReturnTable();
    // A closed table, or one in a state other than browsing such as an edit in progress, is left
    // as it is, so the refresh does not disturb a row being changed.
    if (returns.Active() && returns.State() == platform::dsBrowse) returns.Refresh();
}

} // namespace

BulkTinPrintHooks MakeBulkTinPrintHooks(const platform::ui::Services& desktop, const datamodel::ProgramValues& program,
                                        const FormCatalog& catalog, std::function<FormHost*()> mainWindow) {
    BulkTinPrintHooks hooks;
    // The preview services are put together on each call because they point at the main window
    // carried by that call's context.
    hooks.PreviewResults = [desktop, &program](const BulkTinPrintContext& context) {
        const clients::ReportPreviewServices preview{desktop.dialogs, desktop.printer, desktop.screen, program,
                                                     &context.MainWindow};
        PreviewBulkTinResults(context, preview);
    };
    hooks.PrintNotices = [desktop, &program, &catalog,
                          mainWindow = std::move(mainWindow)](const BulkTinPrintContext& context) {
        // The main window is asked for at each print, not when the hooks are made; an empty
        // function counts as no main window.
        FormHost* main = mainWindow ? mainWindow() : nullptr;
        BulkTinNoticeServices services{desktop.printer, program, catalog, desktop.clock};
        if (main != nullptr) {
            // These lambdas keep the bare pointer, so the main window must live until
            // PrintBulkTinNotices returns; the services holding them are a local of this call.
            services.OptionsHooks.ShowMessageWindow = [main](std::string_view text) { main->ShowMessageWindow(text); };
            services.OptionsHooks.OrderForms = [main](std::string_view searchText) {
                main->OrderForms(searchText);
            };
            services.RefreshFormWindows = [main] { RefreshBulkTinFormWindow(*main); };
        }
        PrintBulkTinNotices(context, services);
    };
    return hooks;
}

} // namespace formkit
