// ClientRollForwardOptions: what the user chose in the roll-forward dialog
// (roll_client_dialog.h) for one client roll-forward run
// (client_roll_forward.h): which prior-year filers stay behind, whether the
// notes and the passwords come along, and an optional single client. The
// defaults are the dialog's.
//
// Plain values; any thread.
#pragma once

#include <string>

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

} // namespace clients
