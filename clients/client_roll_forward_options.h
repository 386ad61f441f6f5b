// ClientRollForwardOptions: what the user chose in the roll-forward dialog
// (roll_client_dialog.h) for one client roll-forward run
// (client_roll_forward.h): which prior-year filers stay behind, whether the
// notes and the passwords come along, and an optional single client. The
// defaults are the dialog's. Also the password columns of a filer that a
// run without security clears.
//
// Plain values; any thread.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace clients {

struct ClientRollForwardOptions {
    // Filers marked inactive in the prior year stay behind.
    bool ExcludeInactive = false;
    // Filers that terminated business (MMREFTermBusiness) stay behind.
    bool ExcludeTerminated = true;
    // Filers that filed a final return stay behind.
    bool ExcludeFinalReturn = true;
    // Filers whose TaxYear is not exactly the prior year stay behind.
    bool ExcludeTaxReportPrior = true;
    // Filers marked for corrected returns only stay behind.
    bool ExcludeCorrectedReturns = false;
    // The rolled filers' note registers are emptied.
    bool DoNotCopyNotes = false;
    // The master and form passwords come along; off, they are cleared.
    bool MaintainSecurity = true;
    // The one client to roll (its trimmed Id, compared regardless of case);
    // empty rolls every client.
    std::string SpecificClientId;
};

// The 34 password columns of Client: the master password and one per form.
inline constexpr std::array<std::string_view, 34> kClientPasswordColumns = {
    "Password",   "Password3",  "PasswordX",  "Password2",  "Password8",   "PasswordFP",  "Password4",
    "PasswordB",  "Password5",  "PasswordP",  "Password1",  "PasswordF",   "Password6",   "PasswordMC",
    "PasswordT",  "PasswordA",  "PasswordNE", "PasswordD",  "Password7",   "PasswordQ",   "Password9",
    "PasswordS",  "PasswordM",  "PasswordL",  "PasswordV",  "PasswordK",   "PasswordN",   "PasswordZ",
    "PasswordU",  "PasswordW",  "PasswordW2", "PasswordW2C", "Password5BM", "Password5CM",
};

} // namespace clients
