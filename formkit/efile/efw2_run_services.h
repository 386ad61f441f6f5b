// What the program gives the SSA wage-file writer (efile::TMagW2) of a
// W-2 run: the error box, the existing-filers window, the Pennsylvania
// totals for REV-1667, the three state reconciliation windows made at the
// program start (Maryland MW508, Idaho, West Virginia IT-103) and the
// store of the NAICS code a Maryland reconciliation changed on the active
// client.
//
// User-interface thread only.
#pragma once

#include "efile/efw2_writer.h"

namespace formkit {

struct TaxChildServices;

// The writer's services over `services` (which must outlive the writer):
// the windows are the ones handed in the services' Dialogs (none
// without it, so a state file that needs one is refused); the totals and
// the NAICS code go to the data module for the active client.
efile::Efw2Services MakeEfw2RunServices(const TaxChildServices& services);

} // namespace formkit
