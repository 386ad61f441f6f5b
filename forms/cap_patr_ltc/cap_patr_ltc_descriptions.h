// The descriptions of the 1099-CAP, 1099-PATR and 1099-LTC forms: a
// corporation's return of a shareholder's exchanged stock, a cooperative's
// distributions to a patron, and a payer's long-term care benefits paid to
// a policyholder for an insured person. The shared form window runs them
// from their data alone.
//
// Constant data; any thread.
#pragma once

#include "formkit/description/form_description.h"

namespace forms::cap_patr_ltc {

extern const formkit::FormDescription kCapDescription;
extern const formkit::FormDescription kPatrDescription;
extern const formkit::FormDescription kLtcDescription;

} // namespace forms::cap_patr_ltc
