// File > Import > Roll Forward Prior Year... of a form window: the client's
// returns of the same form in the prior-year database (the table of the
// window's name in the file of ProgramValues::PriorYearDatabaseFile,
// opened through the data module's RollForwardTable with the prior-year
// password) are copied as new returns into the window's table, as the
// user chose in the roll-forward dialog (roll_forward_dialog.h), by
// RollForwardReturns (roll_forward_run.h) inside one transaction.
//
// In order: the window's prior-year hint is cleared; a prior-year table
// that cannot be opened ends with the error box "Prior year information
// not found."; the dialog (the prior-year file and all the table's
// records, void ones included) answered with Cancel ends silently; the run
// shows the progress window "Importing <form> Information" with a bar over
// the prior-year records and, from 200 records, the main window's
// announcement. The user's Cancel in the progress window or any error
// rolls every return of the run back, without the completion box; a
// return that cannot be copied or posted is counted as excluded. The
// prior-year database is connected only while the command runs and is
// never written.
//
// Qt's user-interface thread only.
#pragma once

#include "formkit/files/roll_forward_run.h"

#include <optional>

namespace formkit {

class TTaxChild;

inline constexpr std::string_view kPriorYearNotFoundText = "Prior year information not found";
inline constexpr std::string_view kRollForwardAnnounceTitle = "Importing...";
inline constexpr std::string_view kRollForwardAnnounceText = "Rolling forward prior year...";
inline constexpr int32_t kRollForwardAnnounceThreshold = 200;

// "Importing " + form name + " Information".
std::string RollForwardProgressCaption(std::string_view formName);

// The command. Answers the counts of a complete run; std::nullopt when the
// dialog was cancelled. Raises platform::EAbort after the error box or the
// progress window's Cancel; other errors pass on after the rollback.
std::optional<RollForwardCounts> RollForwardPriorYear(TTaxChild& window);

} // namespace formkit
