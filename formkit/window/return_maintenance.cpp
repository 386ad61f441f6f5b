// The maintenance commands of the form windows' Tools menu (see
// return_maintenance.h): Kill This File, Assign Account Numbers and Update
// Taxpayer Database.
#include "formkit/window/return_maintenance.h"

#include "datamodel/data_module.h"
#include "datamodel/main_window_services.h"
#include "datamodel/message_routines.h"
#include "datamodel/text_routines.h"
#include "engine/access/table.h"
#include "formkit/window/filers_by_tin_search.h"
#include "formkit/window/form_window_context.h"
#include "formkit/description/role_fields.h"
#include "platform/base/exception.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"

#include <QCoreApplication>

#include <exception>
#include <memory>
#include <random>
#include <stdexcept>
#include <unordered_set>
#include <utility>

namespace formkit {

namespace return_maintenance {
namespace {

// Runs `step`; its error is kept in `first` when none is kept yet, so that
// every closing step runs.
template <typename Step>
void Closing(std::exception_ptr& first, Step&& step) {
    try {
        step();
    } catch (...) {
        // Only the first error is kept, since later ones may merely follow from it. The caller
        // rethrows it after the last closing step.
        if (!first) first = std::current_exception();
    }
}

// How often a clashing account is drawn again before the run gives up.
constexpr int kMaxDraws = 10'000;

// The accounts the table `returns` holds now, trimmed and upper-cased, read
// through a cursor of their own so that the window's does not move.
std::unordered_set<std::string> AccountsOf(const zod::TZODTable& returns, std::string_view accountColumn) {
    // A second table object over the same database and table name has its own cursor, so the scan
    // leaves the record and index of `returns` alone.
    zod::TZODTable reader;
    reader.SetDatabaseName(returns.GetDatabaseName());
    reader.SetTableName(returns.GetTableName());
    reader.SetReadOnly(true);
    reader.Open();
    std::unordered_set<std::string> accounts;
    for (reader.First(); !reader.Eof(); reader.Next()) {
        const std::string account = platform::TrimStr(reader.FieldByName(accountColumn).AsString());
        // Upper-cased to match what AccountNumber produces: a stored "s012345678" then blocks a
        // draw of "S012345678". Blank accounts are left out, as they block nothing.
        if (!account.empty()) accounts.insert(platform::AnsiUpperCase(account));
    }
    reader.Close();
    return accounts;
}

AccountDraw ClockSeededDraw() {
    // The engine sits behind a shared pointer because std::function may be copied: the copies go
    // on with one sequence instead of each repeating the same numbers. It is seeded from
    // std::random_device.
    auto engine = std::make_shared<std::mt19937>(std::random_device{}());
    return [engine] {
        // Both ends are included, so 0 and 999,999,999 can be drawn and no draw needs more than
        // nine digits.
        std::uniform_int_distribution<int32_t> digits(0, ReturnMaintenance::kMaxAccountDraw);
        return digits(*engine);
    };
}

} // namespace
} // namespace return_maintenance

// An empty `draw` falls back to the random generator; passing one in makes the accounts
// predictable. Both references must outlive this object.
ReturnMaintenance::ReturnMaintenance(FormWindowContext& context, MaintenanceWindow& window, AccountDraw draw)
    : context_(context), window_(window),
      draw_(draw ? std::move(draw) : return_maintenance::ClockSeededDraw()) {}

ReturnMaintenance::~ReturnMaintenance() = default;

std::string ReturnMaintenance::AccountNumber(std::string_view name1, int32_t digits) {
    // The empty name is tested first and leaves the digits alone. "miller" with 42 gives
    // "M000000042".
    std::string account = name1.empty() ? std::string() : platform::AnsiUpperCase(name1.substr(0, 1));
    account += datamodel::PadLeftZeros(9, std::to_string(digits));
    return account;
}

// Works in three stages: the guarded work, the closing steps that run whatever happened, and then
// the report of one outcome. Errors are held back until the closing is over, so the user never
// sees a message while the table is still closed and the controls disabled.
bool ReturnMaintenance::KillThisFile() {
    using return_maintenance::Closing;
    if (!datamodel::ConfirmDeleteReturns(context_.Dialogs)) return false;
    datamodel::TQLDM& module = context_.DataModule;
    datamodel::MainWindowServices& main = context_.MainWindow;
    zod::TZODTable& returns = window_.Returns();
    // Set only for a failure while emptying or committing, which ends in the kKillFailed box;
    // `error` holds what passes on unchanged.
    bool failed = false;
    std::exception_ptr error;
    try {
        main.SetBusyCursor(true);
        window_.SetControlsEnabled(false);
        // Closed before it is emptied; the closing steps open it again on every path.
        returns.Close();
        module.StartTransaction();
        main.StopMessageTimer();
        // Emptied inside the transaction: a failure here or at the commit
        // is rolled back with it, and every return stays.
        try {
            returns.EmptyTable();
            // In the same transaction as the returns, so that detail rows and their returns go
            // together or stay together.
            window_.EmptyDetails();
            module.Commit();
        } catch (const platform::EAbort&) {
            // A silent abort goes to the outer handler and on to the caller as it is, without the
            // kKillFailed box.
            throw;
        } catch (...) {
            failed = true;
        }
        if (!failed) main.ShowStatusMessage(kKilled);
    } catch (...) {
        error = std::current_exception();
    }
    std::exception_ptr closing;
    Closing(closing, [&] { main.StartMessageTimer(); });
    // Runs after a successful commit too, when there is nothing left to undo. It has to come
    // before the table is opened again, so that the window reads the rows as they stand after the
    // rollback.
    Closing(closing, [&] { module.Rollback(); });
    Closing(closing, [&] { returns.Open(); });
    Closing(closing, [&] { window_.SetControlsEnabled(true); });
    Closing(closing, [&] { main.SetBusyCursor(false); });
    Closing(closing, [&] { window_.FocusTin(); });
    // Order of precedence: an error of the work itself, then the failed emptying, and an error of
    // the closing steps only when the work went through.
    if (error) std::rethrow_exception(error);
    if (failed) datamodel::ErrorAbort(context_.Dialogs, kKillFailed);
    if (closing) std::rethrow_exception(closing);
    return true;
}

bool ReturnMaintenance::AssignAccountNumbers() {
    const RoleColumns& roles = window_.Roles();
    // Without an account column there is nothing to fill, so the command ends before the user is
    // asked anything.
    if (roles.account.empty()) return false;
    if (!datamodel::ConfirmProceed(context_.Dialogs, AssignAccountsQuestion(window_.RecordNoun()))) return false;
    // Every account the table holds, and then every one this run gives: a
    // draw that meets one is drawn again.
    std::unordered_set<std::string> taken = return_maintenance::AccountsOf(window_.Returns(), roles.account);
    // The step skips returns that already have an account, so a second run fills only those still
    // without one.
    RunOverReturns(
        true,
        [this, &taken, &roles](zod::TZODTable& returns) {
            // The field is looked up on each pass, while `roles` is held by reference; the
            // window's role columns must stay in place until the run ends.
            platform::TField& accountField = returns.FieldByName(roles.account);
            if (!platform::TrimStr(accountField.AsString()).empty()) return;
            if (RoleFlag(returns, roles.voided)) return;
            const std::string name = returns.FieldByName("Name1").AsString();
            std::string account;
            for (int draws = 0;; ++draws) {
                // Reached after 10,000 clashing draws for one return. The exception goes through
                // RunOverReturns, which rolls back the accounts already given in this run.
                if (draws == return_maintenance::kMaxDraws)
                    throw std::runtime_error("No unused account number could be drawn.");
                account = AccountNumber(name, draw_());
                // The insert both tests and reserves: it reports false for an account already in
                // the set, and a new one is blocked for the returns that follow.
                if (taken.insert(account).second) break;
            }
            returns.Edit();
            accountField.SetAsString(account);
            returns.Post();
        },
        kAssigned);
    return true;
}

bool ReturnMaintenance::UpdateTaxpayerDatabase() {
    if (!datamodel::ConfirmProceed(context_.Dialogs, UpdateTaxpayerDatabaseQuestion(window_.RecordNoun())))
        return false;
    datamodel::TQLDM& module = context_.DataModule;
    if (window_.EmployeeMaster()) {
        // Opened before the run begins its transaction, and left open afterwards.
        if (!module.Employee().Active()) module.Employee().Open();
        RunOverReturns(
            false,
            [&module](zod::TZODTable& returns) {
                module.PostToEmployeeMaster(returns, returns.FieldByName("Counter").AsInteger());
            },
            kUpdated);
        return true;
    }
    // Here the recipient master takes the place of the employee master; apart from the target
    // table the two branches run alike.
    if (!module.Recipient().Active()) module.Recipient().Open();
    RunOverReturns(
        false,
        [&module](zod::TZODTable& returns) {
            module.PostToRecipientMaster(returns, returns.FieldByName("Counter").AsInteger());
        },
        kUpdated);
    return true;
}

// Shared frame of the copying commands: saves the window's place, calls `step` once per return
// inside one transaction, and puts the window back on success and failure alike. `step` may edit
// and post the current record but must not move the cursor, which the loop advances.
void ReturnMaintenance::RunOverReturns(bool stopTimer, const std::function<void(zod::TZODTable&)>& step,
                                       std::string_view done) {
    using return_maintenance::Closing;
    datamodel::TQLDM& module = context_.DataModule;
    datamodel::MainWindowServices& main = context_.MainWindow;
    zod::TZODTable& returns = window_.Returns();
    // Index and bookmark are taken before anything changes, because the run switches the index and
    // moves through the whole table.
    const std::string index = returns.GetIndexName();
    const platform::TBookmark mark = returns.GetBookmark();
    std::exception_ptr error;
    try {
        // Set before the first post, so that the window's own post handling stays out of the run.
        window_.SetUpdating(true);
        main.SetBusyCursor(true);
        main.StartMeter(returns.RecordCount());
        window_.SetControlsEnabled(false);
        // The run goes in this order whatever index the window is showing.
        returns.SetIndexName("IX_DEFAULT");
        module.StartTransaction();
        if (stopTimer) main.StopMessageTimer();
        int32_t part = 0;
        for (returns.First(); !returns.Eof(); returns.Next()) {
            main.SetMeterProgress(++part);
            // Lets the meter repaint during a long run. User input is held back, so that no click
            // or key can start another command in the middle of the transaction; without an
            // application object there are no events to process.
            if (QCoreApplication::instance() != nullptr) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            step(returns);
        }
        module.Commit();
        // Shown after the commit, so the message appears only once the changes are kept; the
        // controls are still disabled behind it.
        datamodel::ShowInformation(context_.Dialogs, main, done);
    } catch (...) {
        error = std::current_exception();
    }
    std::exception_ptr closing;
    if (stopTimer) Closing(closing, [&] { main.StartMessageTimer(); });
    // Undoes the run when it stopped early. It comes before the refresh below, which would
    // otherwise read changes that are about to disappear.
    Closing(closing, [&] { module.Rollback(); });
    Closing(closing, [&] { window_.SetUpdating(false); });
    Closing(closing, [&] { window_.SetControlsEnabled(true); });
    Closing(closing, [&] {
        // A step that failed between Edit and Post leaves the record in edit state. It is
        // cancelled before the index change and the refresh touch the table.
        if (returns.State() == platform::dsEdit || returns.State() == platform::dsInsert) returns.Cancel();
    });
    Closing(closing, [&] { main.SetBusyCursor(false); });
    Closing(closing, [&] { main.HideMeter(); });
    // Restored before the bookmark is used, so that the window stands on its return in its own
    // order.
    Closing(closing, [&] { returns.SetIndexName(index); });
    // Read again: a rolled-back run leaves nothing of its own in view.
    Closing(closing, [&] {
        returns.Refresh();
        // The bookmark is tested first, since the table may have been empty or the record may be
        // gone after the refresh.
        if (!mark.empty() && returns.BookmarkValid(mark)) returns.GotoBookmark(mark);
    });
    Closing(closing, [&] { window_.FocusTin(); });
    // The run's own error goes before one from the closing steps, which may only be a consequence
    // of it.
    if (error) std::rethrow_exception(error);
    if (closing) std::rethrow_exception(closing);
}

} // namespace formkit
