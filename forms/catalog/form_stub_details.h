// The detail rows of the catalog's master/detail stubs: the covered
// individuals of the 1095-B and 1095-C returns, in the grid under their
// windows, until the ACA family's library describes them in full.
//
// Constant data; any thread.
#pragma once

#include "formkit/form_detail.h"

namespace forms::catalog {

extern const formkit::DetailBlock k1095BCoveredIndividuals;
extern const formkit::DetailBlock k1095CCoveredIndividuals;

} // namespace forms::catalog
