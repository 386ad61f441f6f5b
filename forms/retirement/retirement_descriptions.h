// The description of Form 1099-R, distributions from pensions, annuities,
// retirement or profit-sharing plans, IRAs and insurance contracts, which
// the shared form window runs from its data.
//
// Constant data; any thread.
#pragma once

#include "formkit/form_description.h"

namespace forms::retirement {

extern const formkit::FormDescription kRDescription;
// Form 1099-Q, payments from qualified education programs, and Form
// 1099-SA, distributions from an HSA, Archer MSA or Medicare Advantage MSA.
extern const formkit::FormDescription kQDescription;
extern const formkit::FormDescription kSaDescription;

} // namespace forms::retirement
