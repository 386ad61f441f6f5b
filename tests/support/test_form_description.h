// A form described by the tests alone: the form window's own tests run it
// where any form with boxes will do, so that they need none of the
// program's form libraries. It sits on the registry's form type 1 (its
// return table and its row of the Forms menu) with a frame and a few boxes
// of each kind the window makes: the payer's frame boxes, a TIN type list,
// a masked TIN, two-line name and street boxes, a city, a state, a code, an
// amount and a flag. Later work grows it to use every part of the
// description vocabulary.
//
// Constant data; any thread.
#pragma once

#include "formkit/form_description.h"

namespace qytest {

// The form type the test form runs as.
inline constexpr int kTestFormType = 1;

extern const formkit::FormDescription kTestFormDescription;

} // namespace qytest
