// The 1095-C's part of the shared AIR filing run (formkit/efile/air_filing.h):
// the 1094-C data asked in the "1094-C Options" dialog before the returns
// are counted (a corrected 1094-C names the transmission it corrects and
// carries no returns), the 1094-C from the active client, its 1094-C row
// and ALE group members, and each reportable employee with the offer and
// coverage rows of its grid and its covered individuals.
#pragma once

#include "formkit/efile/air_filing.h"

namespace forms::aca {

extern const formkit::AirFilingSteps k1095CAirFiling;

} // namespace forms::aca
