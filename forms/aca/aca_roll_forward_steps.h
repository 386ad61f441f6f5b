// The 1095 windows' own steps of a roll forward: each carried return starts
// as a new return of the year (neither corrected nor printed, on the 1094
// and filed electronically, without a unique record ID), and the 1095-C
// window's "Roll forward transmittal 1094-C." copies the client's T94C row
// of the prior year over the current year's, column by column.
//
// The thread that owns the database session; the caller's transaction
// holds the change.
#pragma once

#include <string>
#include <string_view>

namespace platform {
class TDataSet;
} // namespace platform

namespace forms::aca {

// The carried return `record` (inserted, not yet posted) made a return of
// the new year; with `upperNameControl` its name control upper-cased.
void StartCarriedReturn(platform::TDataSet& record, bool upperNameControl);

// Copies every stored column but the auto-increment key of the prior-year
// database `priorDatabase`'s T94C row whose Id is `clientId` into the
// client's row of the year database (made first when there is none). A
// column either side lacks, or whose value the current row refuses, is
// passed over. Answers false, changing nothing, when the prior year has no
// T94C table or no row for the client.
bool RollTransmittalForward(const std::string& priorDatabase, std::string_view clientId);

} // namespace forms::aca
