// File > Import > Roll Forward Prior Year... (see roll_forward_command.h).
#include "formkit/files/roll_forward_command.h"

#include "clients/roll_forward/roll_forward_avi.h"
#include "clients/roll_forward/roll_forward_avi_job.h"
#include "datamodel/data_module.h"
#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "engine/access/database.h"
#include "engine/access/table.h"
#include "formkit/window/detail_grid.h"
#include "formkit/files/detail_rows.h"
#include "formkit/description/form_hooks.h"
#include "formkit/window/form_host.h"
#include "formkit/files/import_option_prompts.h"
#include "formkit/files/import_run.h"
#include "formkit/window/roll_forward_hint.h"
#include "formkit/window/tax_child.h"
#include "formkit/window/wait_cursor.h"
#include "platform/base/exception.h"

#include <string>

namespace formkit {
namespace {

// The interval handed to ShowReturnCountEvery, which the progress hook calls after each prior-year
// record, copied or not.
constexpr int32_t kRollForwardReturnCountInterval = 100;

// Closes the table before the database it is read through. RollForwardPriorYear calls this before
// opening, when opening failed and, through PriorYearConnection, on leaving. It must not throw:
// the destructor may run while another error is passing, and a second one would end the program.
void RollDisconnectPriorYear(datamodel::TQLDM& dataModule) noexcept {
    try {
        dataModule.RollForwardTable().Close();
        if (dataModule.DOVUYearDataBase().GetConnected()) dataModule.DOVUYearDataBase().Close();
    } catch (...) {
        // Nothing was written to the prior year.
    }
}

// The prior-year table stays open and the database connected while this
// lives; both are let go on every way out.
class PriorYearConnection {
public:
    // Opens nothing itself; it only takes on the duty of disconnecting. The data module must
    // outlive it.
    explicit PriorYearConnection(datamodel::TQLDM& dataModule) : dataModule_(dataModule) {}
    ~PriorYearConnection() { RollDisconnectPriorYear(dataModule_); }
    // A copy would disconnect the prior year while the first holder still reads it.
    PriorYearConnection(const PriorYearConnection&) = delete;
    PriorYearConnection& operator=(const PriorYearConnection&) = delete;

private:
    datamodel::TQLDM& dataModule_;
};

} // namespace

std::string RollForwardProgressCaption(std::string_view formName) {
    return "Importing " + std::string(formName) + " Information";
}

// Up to the dialog's answer only the prior year is opened and read, so leaving early needs no
// rollback. The connection is declared outside the block of the ImportRun, so the run is ended,
// committed or not, before the prior-year table closes.
std::optional<RollForwardCounts> RollForwardPriorYear(TTaxChild& window) {
    const TaxChildServices& services = window.Services();
    datamodel::TQLDM& dataModule = services.DataModule;
    // 1.
    ShowRollForwardHint(window, window.Fields().RollForward, false);
    // A table left open by earlier use is closed first, because the table name is set anew below.
    RollDisconnectPriorYear(dataModule);
    PriorYearConnection connection(dataModule);
    zod::TZODTable& prior = dataModule.RollForwardTable();
    int32_t priorCount = 0;
    {
        // 2.
        WaitCursor wait;
        bool opened = false;
        try {
            prior.SetTableName(window.ReturnTable().GetTableName());
            prior.Open();
            // Counted once, before the dialog. The same number feeds the dialog, the length of the
            // progress bar and the announcement's threshold.
            priorCount = prior.RecordCount();
            opened = true;
            // A form with detail rows needs the prior year's detail table
            // too: its returns would otherwise come without them.
            if (window.Description().detail != nullptr) {
                // A table of its own, used only to ask whether the detail rows exist. A missing
                // one turns `opened` back to false although the returns were found.
                zod::TZODTable rows;
                rows.SetDatabaseName(prior.GetDatabaseName());
                rows.SetTableName(DetailTableName(window.Description(), window.Fields().ClientId));
                opened = rows.GetExists();
            }
        } catch (const std::exception&) {
            // Whatever the failure was, the user gets the one "not found" text.
            opened = false;
        }
        if (!opened) {
            // Disconnected before the box is shown, so the prior-year file is not held while the
            // user reads it. The guard's later call then finds nothing connected.
            RollDisconnectPriorYear(dataModule);
            datamodel::ErrorAbort(services.Desktop.dialogs, kPriorYearNotFoundText);
        }
    }
    // 3.
    const std::optional<RollForwardChoices> choices =
        AskRollForwardOptions(window, services.Program.PriorYearDatabaseFile, priorCount);
    if (!choices) return std::nullopt;
    // 4.
    WaitCursor wait;
    // Stays empty when the window has no progress window. The run then works the same, but nothing
    // can cancel it from the hook.
    std::optional<clients::ProgressJob> job;
    if (clients::TRollForwardAvi* progress = ImportProgressWindow(window))
        job.emplace(*progress, clients::RollForwardKind::Import, RollForwardProgressCaption(window.FormName()),
                    priorCount);
    services.MainWindow.AnnounceLongOperation(kRollForwardAnnounceTitle, kRollForwardAnnounceText,
                                              kRollForwardAnnounceThreshold, priorCount);
    RollForwardHooks hooks;
    hooks.IsCfspState = [&dataModule](std::string_view code) { return dataModule.IsCFSPState(code); };
    hooks.Progress = [&window, &job](int32_t read, const RollForwardCounts& counts) {
        (void)read;
        window.ShowReturnCountEvery(kRollForwardReturnCountInterval, window.RecordCount());
        if (!job) return true;
        job->Window().SetImportedCount(counts.Imported);
        job->Window().SetExcludedCount(counts.Excluded);
        job->Step();
        // A false answer makes RollForwardReturns raise EAbort, which leaves the block below
        // before Commit.
        return job->NextRecord();
    };
    // Filled by the Carried hook while returns are copied and read afterwards by
    // RollDetailRowsForward, so it must outlive both calls.
    CarriedKeys carried;
    if (const DetailBlock* detail = window.Description().detail) hooks.Carried = CarriedKeysInto(*detail, carried);
    RollForwardCounts counts;
    {
        // 5-7; 9 on every way out.
        ImportRun run(window);
        // Asked once before any row is touched. With 3 prior-year records NextRecord is called 4
        // times: here and after each record.
        if (job && !job->NextRecord()) throw platform::EAbort();
        // The detail rows of a client without returns belong to none.
        if (const DetailBlock* detail = window.Description().detail;
            detail != nullptr && window.Description().files.rollForwardDialog.emptyTableOnly)
            EmptyDetailRows(DetailTableName(window.Description(), window.Fields().ClientId));
        counts = RollForwardReturns(prior, window.GetDataSet(), window.Description(), *choices, hooks);
        // Runs after the returns, since the carried keys are complete only then. The amount
        // columns are named only when the user chose to initialize for a new year; otherwise the
        // list is empty.
        if (const DetailBlock* detail = window.Description().detail)
            RollDetailRowsForward(*detail, prior.GetDatabaseName(),
                                  DetailTableName(window.Description(), window.Fields().ClientId), carried,
                                  choices->ZeroNumerics ? detail->rollForwardAmounts
                                                        : std::span<const std::string_view>{});
        // The form's rows beside its returns (the 1095-C's transmittal),
        // in the same transaction.
        if (const FormHooks* own = window.Description().hooks)
            own->RollForwardBeside(window, prior.GetDatabaseName(), *choices);
        // The returns, the detail rows and the form's rows beside them are kept together here. An
        // error in any of the steps above skips this line.
        run.Commit();
    }
    window.ShowClientHeader();
    // The detail rows were written by table name, not through the grid, so it has to read them
    // again.
    if (TDetailGrid* grid = window.DetailGrid()) grid->Reload();
    // Reached only after a committed run; a cancelled or failed one drops the job without Finish.
    if (job) job->Finish();
    return counts;
}

} // namespace formkit
