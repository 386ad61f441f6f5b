// The description of Form 1099-R, distributions from pensions, annuities,
// retirement or profit-sharing plans, IRAs and insurance contracts, which
// the shared form window runs from its data.
//
// Constant data; any thread.
#pragma once

#include "formkit/description/form_description.h"

namespace forms::retirement {

extern const formkit::FormDescription kRDescription;
// Form 1099-Q, payments from qualified education programs, and Form
// 1099-SA, distributions from an HSA, Archer MSA or Medicare Advantage MSA.
extern const formkit::FormDescription kQDescription;
extern const formkit::FormDescription kSaDescription;

// Forms 5498 (IRA contribution information), 5498-ESA (Coverdell ESA
// contribution information) and 5498-SA (HSA, Archer MSA or Medicare
// Advantage MSA information).
extern const formkit::FormDescription k5498Description;
extern const formkit::FormDescription k5498EsaDescription;
extern const formkit::FormDescription k5498SaDescription;

} // namespace forms::retirement
