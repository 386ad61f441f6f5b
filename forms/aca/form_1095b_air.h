// The 1095-B's part of the shared AIR filing run (formkit/efile/air_filing.h):
// the 1094-B from the active client (also the issuer of every return), and
// each reportable return with its responsible individual, its sponsor when
// Part II applies, and its covered individuals from the detail rows.
#pragma once

#include "formkit/efile/air_filing.h"

namespace forms::aca {

extern const formkit::AirFilingSteps k1095BAirFiling;

} // namespace forms::aca
