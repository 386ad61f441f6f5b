// The W-2c window's own commands on the client's returns: the import of
// every non-void W-2 the client filed as new W-2c returns, and the swap of
// the previously reported and corrected columns of every W-2c. Each runs
// in one transaction: an error rolls every change back and passes on.
//
// User-interface thread only (they prompt through the window's dialogs).
#pragma once

#include "formkit/description/form_hooks.h"

#include <string>
#include <string_view>

namespace datamodel {
class TQLDM;
} // namespace datamodel

namespace forms::w2 {

inline constexpr std::string_view kImportOriginalsCaption = "Import Original W-2 Forms";
inline constexpr std::string_view kImportOriginalsDone = "All non-void original W-2 forms have been imported!";
inline constexpr std::string_view kSwapCaption = "Swap Previously Reported and Corrected Columns";
inline constexpr std::string_view kSwapQuestion =
    "The \"Previously Reported\" and \"Corrected\" columns will be swapped for ALL employees.\r\n\r\n"
    "Okay to proceed?";
inline constexpr std::string_view kSwapDone = "All employees have been successfully updated!";

// "Original W-2s to be imported for reporting year " + year + " = " +
// count + "\r\n\r\nOkay to proceed?".
std::string ImportOriginalsQuestion(std::string_view taxYear, int count);

// The state id of client `clientId` for `state` (the client's state-id
// rows);
// empty for a blank state or one without a row.
std::string ClientStateId(datamodel::TQLDM& module, std::string_view clientId, std::string_view state);

// File > Import Original W-2 Forms...: counts the client's non-void W-2s,
// asks, then adds one W-2c per non-void W-2 (employee, wages and state
// lines as previously reported, the state ids from the client's rows, the
// client's tax year) and tells when done. No: nothing changes.
void ImportOriginalW2Forms(const formkit::FormCommandContext& context);

// Tools > Swap Previous <-> Corrected...: asks, then exchanges the pairs
// of every W-2c, void ones included, that belong to its corrections
// (efile/w2c_corrections.h; a box that is no correction stays as it is),
// and tells when done.
void SwapPreviousAndCorrected(const formkit::FormCommandContext& context);

} // namespace forms::w2
