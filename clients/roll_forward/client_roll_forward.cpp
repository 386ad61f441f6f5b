// The client roll-forward run (see client_roll_forward.h): opening the prior
// year, the options dialog, the loop over the prior-year clients in the
// progress window, and the finish that puts everything back.
#include "clients/roll_forward/client_roll_forward.h"

#include "clients/roll_forward/client_roll_forward_internal.h"
#include "clients/roll_forward/roll_client_dialog.h"
#include "clients/roll_forward/roll_forward_avi.h"
#include "clients/roll_forward/roll_forward_avi_job.h"
#include "datamodel/data_module.h"
#include "datamodel/main_window_services.h"
#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "engine/access/table.h"
#include "quillory/tax_year.h"
#include "shell/warning_log_window.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace clients {

namespace client_roll_forward {
namespace {

constexpr std::string_view kOpenFailed = "Failed to open prior year client information.\r\n";
constexpr std::string_view kLocatePriorYear = "See the \"Locate Prior Year Database\" selection on the \"Help\" menu";
constexpr std::string_view kWarningLogCaption = "Roll Forward Warning Log";

std::string ProgressCaption() {
    return "Importing " + std::string(quillory::kPriorTaxYear) + " Client (Filer) Information";
}

// Cancels a pending edit of `table` and reads it again; never raises (the
// run's end must go on).
void CancelAndRefresh(platform::TDataSet& table) noexcept {
    try {
        if (!table.Active()) return;
        if (table.State() == platform::dsInsert || table.State() == platform::dsEdit) table.Cancel();
        table.Refresh();
    } catch (const std::exception&) {
        // The table's next reader sees the rows as they are.
    }
}

// One run: what it changed is put back by Finish, or by the destructor
// when an error ends the run early.
class RollForwardRun {
public:
    RollForwardRun(const ClientRollForwardServices& services, PriorYearTables& prior)
        : services_(services), prior_(prior) {}
    ~RollForwardRun() { PutBack(); }
    RollForwardRun(const RollForwardRun&) = delete;
    RollForwardRun& operator=(const RollForwardRun&) = delete;

    void Execute();

private:
    // Steps 2 to 4: the choices, the handlers off, the dialog. False when
    // the user cancelled.
    bool ChooseOptions(ClientRollForwardOptions& options);
    // The clients one by one in the progress window of `job`.
    void CopyClients(const ClientRollForwardOptions& options, ProgressJob& job);
    // The handlers back on, the dialog freed, the prior year closed, the
    // current-year tables read again, the cursor back. Never raises.
    void RestoreTables() noexcept;
    // The warning log when it has lines, then the message timer.
    void ShowWarningsAndRestartTimer() noexcept;
    void PutBack() noexcept;

    const ClientRollForwardServices& services_;
    PriorYearTables& prior_;
    std::unique_ptr<TqlRollClientDlg> dialog_;
    bool handlersOff_ = false;
    bool timerStopped_ = false;
    bool busy_ = false;
    bool done_ = false;
};

void RollForwardRun::Execute() {
    ClientRollForwardOptions options;
    if (!ChooseOptions(options)) {
        PutBack();
        return;
    }
    services_.MainWindow.SetBusyCursor(true);
    busy_ = true;
    services_.WarningLog.ClearAndClose();
    services_.WarningLog.SetCaption(kWarningLogCaption);
    {
        ProgressJob job(services_.Progress, RollForwardKind::Import, ProgressCaption(),
                        prior_.Clients().RecordCount());
        CopyClients(options, job);
        RestoreTables();
        job.Finish();
    }
    ShowWarningsAndRestartTimer();
    done_ = true;
}

bool RollForwardRun::ChooseOptions(ClientRollForwardOptions& options) {
    datamodel::TQLDM& dataModule = services_.DataModule;
    const std::vector<std::string> choices = ChoiceTexts(prior_.Clients(), CurrentYearClientIds());

    // Posting errors come back to the copy as exceptions, without the data
    // module's own message.
    handlersOff_ = true;
    dataModule.DetachPostErrorHandler(kClientTable);
    dataModule.DetachPostErrorHandler(kStateIdTable);

    dialog_ = std::make_unique<TqlRollClientDlg>(
        RollClientDialogServices{services_.Dialogs, services_.MainWindow, services_.ShowHelp}, services_.DialogParent);
    timerStopped_ = true;
    services_.MainWindow.StopMessageTimer();
    dialog_->SetChoices(choices);
    dialog_->SetPriorYear(kClientTable, services_.Program.PriorYearDatabaseFile, prior_.Clients().RecordCount());
    if (dialog_->ShowModal() != QDialog::Accepted) return false;
    options = dialog_->Options();
    return true;
}

void RollForwardRun::CopyClients(const ClientRollForwardOptions& options, ProgressJob& job) {
    datamodel::TQLDM& dataModule = services_.DataModule;
    for (zod::TZODTable* table : {&dataModule.Client(), &dataModule.Csid(), &dataModule.ALEGroup()})
        if (!table->Active()) table->Open();

    PriorYearDependents dependents;
    dependents.Load(prior_.StateIds(), prior_.Members());
    ClientCopier copier(dataModule, options, dependents, CurrentYearClientIds());

    platform::TDataSet& clients = prior_.Clients();
    int32_t imported = 0;
    int32_t excluded = 0;
    for (clients.First(); !clients.Eof(); clients.Next()) {
        // A confirmed Cancel stops before the next client.
        if (!job.NextRecord()) break;
        job.Step(clients.FieldByName("Name1").AsString());
        if (Excluded(options, clients)) {
            ++excluded;
        } else if (const std::optional<std::string> warning = copier.Copy(clients)) {
            services_.WarningLog.AddWarning(*warning);
            ++excluded;
        } else {
            ++imported;
        }
        job.Window().SetImportedCount(imported);
        job.Window().SetExcludedCount(excluded);
    }
}

void RollForwardRun::RestoreTables() noexcept {
    datamodel::TQLDM& dataModule = services_.DataModule;
    if (handlersOff_) {
        handlersOff_ = false;
        dataModule.AttachPostErrorHandler(kClientTable);
        dataModule.AttachPostErrorHandler(kStateIdTable);
    }
    dialog_.reset();
    prior_.Close();
    CancelAndRefresh(dataModule.Client());
    CancelAndRefresh(dataModule.Csid());
    CancelAndRefresh(dataModule.ALEGroup());
    if (services_.ClientList != nullptr) CancelAndRefresh(*services_.ClientList);
    if (busy_) {
        busy_ = false;
        services_.MainWindow.SetBusyCursor(false);
    }
}

void RollForwardRun::ShowWarningsAndRestartTimer() noexcept {
    try {
        if (services_.WarningLog.WarningCount() > 0) services_.WarningLog.show();
    } catch (const std::exception&) {
        // The log keeps its lines for the next look.
    }
    if (timerStopped_) {
        timerStopped_ = false;
        services_.MainWindow.StartMessageTimer();
    }
}

void RollForwardRun::PutBack() noexcept {
    if (done_) return;
    done_ = true;
    RestoreTables();
    ShowWarningsAndRestartTimer();
}

} // namespace
} // namespace client_roll_forward

void RunClientRollForward(const ClientRollForwardServices& services) {
    using namespace client_roll_forward;
    PriorYearTables prior(services.DataModule);
    services.MainWindow.SetBusyCursor(true);
    try {
        prior.Open();
    } catch (const std::exception&) {
        // Nothing has been written; the user is told where to look.
        prior.Close();
        services.MainWindow.SetBusyCursor(false);
        datamodel::ErrorAbort(services.Dialogs, std::string(kOpenFailed) + std::string(kLocatePriorYear));
    }
    services.MainWindow.SetBusyCursor(false);
    RollForwardRun run(services, prior);
    run.Execute();
}

} // namespace clients
