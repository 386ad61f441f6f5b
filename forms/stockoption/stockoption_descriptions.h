// The descriptions of Form 3921 (exercise of an incentive stock option) and
// Form 3922 (transfer of stock acquired through an employee stock purchase
// plan), which the shared form window runs from their data and their hooks
// (stock_hooks.h).
//
// Constant data; any thread.
#pragma once

#include "formkit/description/form_description.h"

namespace forms::stockoption {

extern const formkit::FormDescription k3921Description;
extern const formkit::FormDescription k3922Description;

} // namespace forms::stockoption
