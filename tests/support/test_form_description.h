// A form described by the tests alone: the form window's own tests run it
// where any form with boxes will do, so that they need none of the
// program's form libraries. It sits on the registry's form type 1 (its
// return table and its row of the Forms menu) with a frame and a few boxes
// of each kind the window makes: the payer's frame boxes, a TIN type list,
// a masked TIN, two-line name and street boxes, a city, a state, a code, an
// amount and a flag. Later work grows it to use every part of the
// description vocabulary.
//
// A second test form, on the registry's form type 17 (the 1098 table, whose
// columns include dates, whole and floating numbers), holds a box of each
// further kind and the rows of the rule engine: a date box with its picker,
// latest date and remembered value, a whole-number, a floating and a year
// box, a client-column box, a computed box, a box shown only for a CFSP
// client, an exclusive pair of check boxes, a second address block, a
// required date and a detail amount that must not exceed its total. Its
// print dialog's copies each lie on a sheet of another kind (the Copy A
// strip, an instructions page, empty forms filling the last sheet, 2 x 2,
// the legal-size mailer).
//
// Constant data; any thread.
#pragma once

#include "formkit/description/form_description.h"
#include "tests/support/recording_form_hooks.h"

namespace qytest {

// The form type the test form runs as.
inline constexpr int kTestFormType = 1;

extern const formkit::FormDescription kTestFormDescription;

// The test form with the hooks that record their calls, on the same form
// type (the catalog answers it while a test_form_catalog.h HookedTestForm
// lives).
extern const RecordingFormHooks kTestFormHooks;
extern const formkit::FormDescription kHookedTestFormDescription;

// The form type of the second test form, and its texts the tests look for.
inline constexpr int kTestBoxesFormType = 17;
inline constexpr std::string_view kTestDateRequired = "Date of origination required";
inline constexpr std::string_view kTestRefundAboveInterest =
    "\"Refund of overpaid interest\" must not exceed \"Mortgage interest\"";

extern const formkit::FormDescription kTestBoxesFormDescription;

} // namespace qytest
