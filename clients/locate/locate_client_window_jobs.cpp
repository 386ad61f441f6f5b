// The client management window's jobs that write data: the roll-forward of
// the prior year's filers (also offered at the first show of an empty
// list), the client text import and the client and recipient exports.
#include "clients/locate/locate_client_window.h"

#include "clients/client_activation.h"
#include "clients/client_export.h"
#include "clients/roll_forward/client_roll_forward.h"
#include "clients/client_text_import.h"
#include "clients/roll_forward/roll_forward_avi.h"
#include "datamodel/data_module.h"
#include "datamodel/main_window_services.h"
#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "engine/access/table.h"
#include "quillory/tax_year.h"
#include "shell/warning_log_window.h"

#include <QLineEdit>
#include <QWidget>

#include <memory>
#include <string>
#include <string_view>

namespace clients {
namespace locate_client_jobs {
namespace {

// The message box indexes of the roll-forward offer.
constexpr int32_t kButtonsYesNo = 4;
constexpr int32_t kDefaultFirst = 0;
constexpr int32_t kIconQuestion = 4;

} // namespace
} // namespace locate_client_jobs

// Null both when no callback is set and when the callback has no window to give, so callers test
// only the result.
TRollForwardAvi* TqlLocateClient::ProgressWindow() const {
    return services_.ProgressWindow ? services_.ProgressWindow() : nullptr;
}

// The log is made at the first request and kept in warningLog_, so later jobs write to the same
// window. PdfFolder is handed over only at that creation. Without a Desktop no log can be made and
// the result is null, which the jobs take as the sign to stop.
shell::TfmErrorLog* TqlLocateClient::WarningLog() {
    if (warningLog_ == nullptr && services_.Desktop != nullptr)
        warningLog_ = std::make_unique<shell::TfmErrorLog>(*services_.Desktop, services_.Program.PdfFolder);
    return warningLog_.get();
}

// Tests the same two things the jobs need, but without creating the log as WarningLog would.
// UpdateTaskActions calls this often to enable the roll-forward and import actions.
bool TqlLocateClient::JobsAvailable() const { return services_.Desktop != nullptr && ProgressWindow() != nullptr; }

void TqlLocateClient::RollForwardClick() {
    TRollForwardAvi* progress = ProgressWindow();
    shell::TfmErrorLog* log = WarningLog();
    if (progress == nullptr || log == nullptr) return;
    // The destructor reads the list again however the roll-forward ends, by return or by
    // exception, since clients may have been added before it stopped.
    struct Refresh {
        TqlLocateClient& window;
        ~Refresh() {
            // An exception that left a destructor would end the program, so Guarded shows the
            // error here instead.
            window.Guarded([this] {
                window.RefreshGrid();
                window.UpdateTaskActions();
            });
        }
    } refresh{*this};
    RunClientRollForward(ClientRollForwardServices{services_.DataModule, services_.Program, services_.MainWindow,
                                                   services_.Dialogs, *progress, *log, &activation_->Client(),
                                                   services_.ShowHelp, this});
}

void TqlLocateClient::OfferRollForward() {
    if (!JobsAvailable()) return;
    zod::TZODTable& client = activation_->Client();
    // The filter is off during the test. With the active list on, a table holding nothing but
    // inactive clients would look empty and the roll-forward would be offered by mistake. The
    // former state is put back before the answer is used.
    const bool filtered = client.Filtered();
    client.SetFiltered(false);
    const bool empty = client.IsEmpty();
    client.SetFiltered(filtered);
    if (!empty) return;
    const int32_t prior = CountPriorYearClients(services_.DataModule);
    if (prior <= 0) return;
    const std::string_view year = quillory::kTaxYear;
    const std::string_view priorYear = quillory::kPriorTaxYear;
    if (services_.ShowMessageWindow)
        services_.ShowMessageWindow("Roll Forward Clients from " + std::string(priorYear) + " to " + std::string(year));
    // The message text is set to empty on both ways out of the question, after an answer and after
    // an exception.
    int32_t answer = 0;
    try {
        // The first list fills the question, the second the total: 12 prior-year filers give
        // "Total Clients Found = 12".
        answer = datamodel::MessageBoxFmt(services_.Dialogs, "Do you want to roll forward to %s?", "Total %s Found = %s",
                                          locate_client_jobs::kButtonsYesNo, locate_client_jobs::kDefaultFirst,
                                          locate_client_jobs::kIconQuestion, {year}, {"Clients", prior});
    } catch (...) {
        if (services_.ShowMessageWindow) services_.ShowMessageWindow("");
        throw;
    }
    if (services_.ShowMessageWindow) services_.ShowMessageWindow("");
    if (answer == datamodel::mrYes) RollForwardClick();
}

void TqlLocateClient::ImportTextClick() {
    TRollForwardAvi* progress = ProgressWindow();
    shell::TfmErrorLog* log = WarningLog();
    if (progress == nullptr || log == nullptr) return;
    ImportClientTextFile(ClientImportServices{
        .DataModule = services_.DataModule,
        .Program = services_.Program,
        .MainWindow = services_.MainWindow,
        .Dialogs = services_.Dialogs,
        .Progress = *progress,
        .WarningLog = *log,
        .ListTable = activation_->Client(),
        .ShowHelp = services_.ShowHelp,
        .RefreshList =
            [this] {
                // The grid comes first because UpdateTaskActions counts the rows of the model that
                // RefreshGrid reads again.
                RefreshGrid();
                UpdateTaskActions();
            },
        .FocusSearch = [this] { searchEdit_->setFocus(); },
    });
}

// Built anew for each export, so it carries the settings of that moment. The client table is the
// window's own, the one the list shows, while the recipients come from the data module.
ClientExportServices TqlLocateClient::ExportServices() {
    return ClientExportServices{
        .DataModule = services_.DataModule,
        .Program = services_.Program,
        .MainWindow = services_.MainWindow,
        .Dialogs = services_.Dialogs,
        .Settings = services_.Settings,
        .ClientTable = activation_->Client(),
        .RecipientTable = services_.DataModule.Recipient(),
        .Parent = this,
        .ShowHelp = services_.ShowHelp,
    };
}

void TqlLocateClient::ExportClientsClick() { ExportClients(ExportServices()); }

void TqlLocateClient::ExportRecipientsClick() { ExportRecipients(ExportServices()); }

} // namespace clients
