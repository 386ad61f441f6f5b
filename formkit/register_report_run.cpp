// The form window's register commands (see register_report_run.h).
#include "formkit/register_report_run.h"

#include "clients/report_preview.h"
#include "datamodel/data_module.h"
#include "formkit/register_report.h"
#include "formkit/tax_child.h"
#include "formkit/tax_child_services.h"
#include "shell/main_window.h"

#include <memory>

namespace formkit {

std::string RegisterTitle(const TTaxChild& form) { return form.FormName() + " Register Listing"; }

void RunRegister(TTaxChild& form, RegisterVariant variant, const RegisterReportRun& run) {
    const TaxChildServices& services = form.Services();
    Trpt1099Register reportForm(services.DataModule.Client(), services.Program, form.ReturnTable(), RegisterTitle(form));
    switch (variant) {
    case RegisterVariant::All:
        break;
    case RegisterVariant::MissingTin:
        reportForm.SetMissingTIN(true);
        break;
    case RegisterVariant::TinMatchingError:
        reportForm.SetTINMatchingError(true);
        break;
    case RegisterVariant::CfspException:
        reportForm.SetCFSPException(true);
        break;
    }
    const std::unique_ptr<report::ReportPrinter> printer = reportForm.MakePrinter();
    run(*printer);
    reportForm.AfterPreview(&services.MainWindow);
}

void PreviewRegister(TTaxChild& form, RegisterVariant variant, const clients::ReportPreviewServices& preview) {
    RunRegister(form, variant, [&preview, &form](report::ReportPrinter& printer) {
        clients::RunPreview(preview, printer, form.window());
    });
}

} // namespace formkit
