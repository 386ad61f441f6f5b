// The descriptions of the two ACA forms: Form 1095-B (health coverage: a
// responsible individual, the months of coverage, the origin of coverage
// and the plan sponsor of Part II) and Form 1095-C (employer-provided
// offer and coverage: an employee and the monthly grid of lines 14 to 17),
// each with the covered individuals of its returns as detail rows.
//
// Constant data; any thread.
#pragma once

#include "formkit/description/form_description.h"

namespace forms::aca {

extern const formkit::FormDescription k1095BDescription;
extern const formkit::FormDescription k1095CDescription;

} // namespace forms::aca
