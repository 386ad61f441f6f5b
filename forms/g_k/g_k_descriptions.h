// The descriptions of the government-payments form 1099-G and the payment
// card and third party network form 1099-K, which the shared form window
// runs from their data.
//
// Constant data; any thread.
#pragma once

#include "formkit/description/form_description.h"

namespace forms::g_k {

extern const formkit::FormDescription kGDescription;
extern const formkit::FormDescription kKDescription;

} // namespace forms::g_k
