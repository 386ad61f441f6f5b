// The client management window's commands that open client management's
// other windows and reports: Active Forms, Activity Report, Client/State
// Distribution, Client Master, Recipient and Employee Master and Extension
// of Time to File.
#include "clients/locate/locate_client_window.h"

#include "clients/active_forms_window.h"
#include "clients/client_activity_command.h"
#include "clients/client_activation.h"
#include "clients/reports/client_master_report_preview.h"
#include "clients/client_state_distribution_command.h"
#include "clients/extension_of_time_command.h"
#include "clients/extension_of_time_services.h"
#include "clients/master_list_task.h"
#include "clients/recipient_master_options.h"
#include "clients/reports/report_preview.h"
#include "datamodel/printer_routines.h"
#include "datamodel/program_values.h"
#include "datamodel/text_routines.h"
#include "engine/access/table.h"
#include "shell/printer_choice.h"

#include <QCoreApplication>

#include <memory>
#include <string>

namespace clients {

void TqlLocateClient::ActiveFormsClick() {
    if (!HasRows()) return;
    zod::TZODTable& client = activation_->Client();
    // Id and name are copied before the window opens, so its caption data doesn't depend on where
    // the table's cursor goes meanwhile.
    const std::string id = CurrentId();
    const std::string name = client.FieldByName("Name1").AsString();
    const int chosen = ShowActiveForms(
        ActiveFormsServices{services_.DataModule, services_.Program, services_.MainWindow, services_.Dialogs,
                            services_.FormWindowCount, services_.Screen},
        id, name, services_.Program.ActiveClientID, this);
    // The result needs no test here: OpenFormByType ignores a number outside the known form types,
    // and a valid one hides this window.
    OpenFormByType(chosen);
}

void TqlLocateClient::ClientMasterClick() {
    // The services below hold references made from these two pointers, so both must be set;
    // without them the command does nothing.
    if (services_.Printer == nullptr || services_.Screen == nullptr) return;
    // The index name is the list's current order, which OrderClick changes through SetIndex.
    PreviewClientMaster(services_.DataModule, activation_->Client().GetIndexName(),
                        ReportPreviewServices{services_.Dialogs, *services_.Printer, *services_.Screen,
                                              services_.Program, &services_.MainWindow},
                        this);
}

void TqlLocateClient::ExtensionClick() {
    // Only the printer is dereferenced for this command, so a missing Screen doesn't stop it,
    // unlike the commands that open a preview.
    if (services_.Printer == nullptr) return;
    RunExtensionOfTime(ExtensionOfTimeServices{services_.DataModule, services_.Program, services_.MainWindow,
                                               services_.Dialogs, services_.Settings, *services_.Printer,
                                               services_.ShowHelp},
                       services_.OpenTransmitterInformation, this);
}

// One command for both master lists; the flag picks employees or recipients, while dialog, printer
// and preview are the same.
void TqlLocateClient::MasterListClick(bool employees) {
    if (services_.Printer == nullptr || services_.Screen == nullptr) return;
    // Without the program's dialog the command makes its own.
    TfmRecipientMasterOptions* dialog =
        services_.RecipientMasterOptions ? services_.RecipientMasterOptions() : nullptr;
    // Declared outside the block so that a dialog made here lives until RunMasterList returns. It
    // is deleted at the end of the method, whereas the program's dialog is only borrowed and must
    // not be.
    std::unique_ptr<TfmRecipientMasterOptions> own;
    if (dialog == nullptr) {
        own = std::make_unique<TfmRecipientMasterOptions>(services_.Dialogs, this);
        dialog = own.get();
    }
    RunMasterList(services_.DataModule, employees ? MasterKind::Employees : MasterKind::Recipients, *dialog,
                  ReportPreviewServices{services_.Dialogs, *services_.Printer, *services_.Screen, services_.Program,
                                        &services_.MainWindow},
                  this);
}

void TqlLocateClient::ActivityReportClick() {
    if (services_.Printer == nullptr || services_.Screen == nullptr) return;
    // Made at the first click and kept, so later clicks work with the same report object.
    if (!activity_) activity_ = std::make_unique<ClientActivityReport>();
    // The callbacks below hold this local by reference. They are valid only while Click runs, and
    // since activity_ outlives the method, it must not keep them for later use.
    const ReportPreviewServices preview{services_.Dialogs, *services_.Printer, *services_.Screen, services_.Program,
                                        &services_.MainWindow};
    // Besides data, the report gets callbacks for what needs the window. ProcessEvents lets
    // painting and timers go on but holds back clicks and keys, so no second command can start in
    // the middle. ShuttingDown reads the member at each call, so the report sees a change made
    // while events were processed.
    activity_->Click(
        ClientActivityServices{
            .DataModule = services_.DataModule,
            .Program = services_.Program,
            .MainWindow = services_.MainWindow,
            .Dialogs = services_.Dialogs,
            .SelectReportPrinter =
                [&preview] {
                    // Filled by the call and dropped at the end of the callback; nothing here
                    // reads it.
                    datamodel::TPrinterInfo printer;
                    // The print method is read when the report asks for its printer, not when the
                    // click began, so a change in between counts.
                    datamodel::GetPrinterInfo(
                        preview.Dialogs, preview.Printer,
                        shell::ReportPrinterOf(preview.Program, preview.Program.PrintMethod), printer);
                },
            .RunPreview = [this, &preview](report::ReportPrinter& report) { RunPreview(preview, report, this); },
            .ProcessEvents = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); },
            .ShuttingDown = [this] { return shuttingDown_; },
            .SetExplorerFolder = services_.SetExplorerFolder,
        },
        activation_->Client().GetIndexName(), this);
}

// Uses neither Printer nor Screen, so there is no test for them. The form window count and caption
// are passed as functions, which lets the command ask for them at the moment it needs them. User
// input is held back during ProcessEvents, as in the activity report.
void TqlLocateClient::StateDistributionClick() {
    RunClientStateDistribution(
        StateDistributionServices{
            .DataModule = services_.DataModule,
            .Program = services_.Program,
            .MainWindow = services_.MainWindow,
            .Dialogs = services_.Dialogs,
            .FormWindowCount = services_.FormWindowCount,
            .FirstFormWindowCaption = services_.FirstFormWindowCaption,
            .ProcessEvents = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); },
            .SetExplorerFolder = services_.SetExplorerFolder,
        },
        this);
}

} // namespace clients
