// ReturnMaintenance: the maintenance commands of a form window's Tools
// menu that work on the whole return table of the window's client:
//   Kill This File            deletes every return of the form for the
//                             client, in one transaction;
//   Assign Account Numbers    gives each return that is not VOID and has no
//                             account (the form's void and account roles)
//                             an account of its own: the first
//                             letter of Name1, upper-cased, and nine
//                             random digits, never one the table holds or
//                             the run gave already;
//   Update Taxpayer Database  copies every return's payee into the shared
//                             Recipient table.
// Each asks first, and runs inside one transaction of the current-year
// database: an error leaves every return (and every Recipient row) as it
// was.
//
// The window hands in its return table and what the run does to it through
// MaintenanceWindow; the rest comes from its FormWindowContext. Both are
// borrowed for the service's life.
//
// User-interface thread only.
#pragma once

#include "formkit/description/form_description.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace zod {
class TZODTable;
} // namespace zod

namespace formkit {

struct FormWindowContext;

// The form window as the maintenance commands see it. The window
// implements it; it must outlive the service.
class MaintenanceWindow {
public:
    virtual ~MaintenanceWindow() = default;
    // The window's return table (open, unless a command closed it).
    virtual zod::TZODTable& Returns() = 0;
    // The record noun of the form ("recipient").
    virtual std::string RecordNoun() = 0;
    // The window's Updating flag: while it is set the window's before-post
    // and after-post handling does nothing.
    virtual void SetUpdating(bool updating) = 0;
    // Enables or disables the window's data-aware controls.
    virtual void SetControlsEnabled(bool enabled) = 0;
    // Puts the focus on the window's TIN edit.
    virtual void FocusTin() = 0;
    // The form's columns by role.
    virtual const RoleColumns& Roles() = 0;
    // Whether the form's taxpayer master is the employee master (the
    // W-2's): Update Taxpayer Database then posts to it.
    virtual bool EmployeeMaster() { return false; }
    // Kill This File, inside its transaction after the returns: deletes
    // the detail rows of a master/detail form; nothing for other forms.
    virtual void EmptyDetails() {}
};

// A draw from 0 to 999,999,999.
using AccountDraw = std::function<int32_t()>;

class ReturnMaintenance {
public:
    static constexpr std::string_view kKillFailed =
        "Unable to erase existing records. Table may be in use by another user";
    static constexpr std::string_view kKilled = "All returns have been successfully deleted";
    static constexpr std::string_view kAssigned = "Account assignment complete.";
    static constexpr std::string_view kUpdated = "Update complete.";
    static constexpr int32_t kMaxAccountDraw = 999'999'999;

    // `context` and `window` are borrowed. `draw` gives the account
    // numbers' digits; empty: a generator seeded from the clock.
    ReturnMaintenance(FormWindowContext& context, MaintenanceWindow& window, AccountDraw draw = {});
    ~ReturnMaintenance();
    ReturnMaintenance(const ReturnMaintenance&) = delete;
    ReturnMaintenance& operator=(const ReturnMaintenance&) = delete;

    // Tools > Kill This File: ConfirmDeleteReturns; on Yes the table is
    // closed and emptied inside a transaction, which is committed, and the
    // main window's messages pane says kKilled. Whatever happened, the
    // table is opened again and the controls enabled. An error while
    // emptying or committing is rolled back (every return stays) and ends
    // in the error box kKillFailed and the silent platform::EAbort.
    // Answers false when the user said No.
    bool KillThisFile();

    // Tools > Assign Account Numbers (nothing, false, for a form without an
    // account role): ConfirmProceed with
    // AssignAccountsQuestion; on Yes every return without an account
    // (trimmed) that is not VOID gets AccountNumber(Name1, draw), drawn
    // again while it equals an account of the table or of this run. The
    // run goes over the table in "IX_DEFAULT" order with Updating set,
    // then commits and shows kAssigned. The index and the return the
    // window stood on are restored also after an error, which passes on
    // once every change is rolled back. Answers false when the user said
    // No.
    bool AssignAccountNumbers();

    // Tools > Update Taxpayer Database: ConfirmProceed with
    // UpdateTaxpayerDatabaseQuestion; on Yes every return, VOID or not,
    // goes to TQLDM::PostToRecipientMaster (which skips a return without
    // TIN or Name1); commit, then kUpdated. Errors as for
    // AssignAccountNumbers. A form whose window answers EmployeeMaster()
    // posts to TQLDM::PostToEmployeeMaster instead.
    bool UpdateTaxpayerDatabase();

    // The account of a return named `name1` for the draw `digits`: the
    // first character of the name upper-cased and the digits zero-padded
    // to nine ("S012345678"); the nine digits alone for an empty name.
    static std::string AccountNumber(std::string_view name1, int32_t digits);

private:
    // The loop of the two copying commands over every return in
    // "IX_DEFAULT" order, with the meter, the Updating flag and the
    // transaction around it; `stopTimer`: the message timer is stopped
    // meanwhile.
    void RunOverReturns(bool stopTimer, const std::function<void(zod::TZODTable&)>& step,
                        std::string_view done);

    FormWindowContext& context_;
    MaintenanceWindow& window_;
    AccountDraw draw_;
};

} // namespace formkit
