// A third test form that takes one return of the form window's whole road:
// the second test form's boxes and rules (test_form_description.h) on the
// registry's form type 17, with the columns of the shared commands named by
// their role, FIRE amounts by code and the form's own fields of the payee
// record at the 1098 writer's places (a date, an indicator and a text),
// a text import layout with date, whole-number and floating columns, the
// form image's tokens of its amounts and property, and
// the hooks that record their calls. The catalog answers it for its type
// while a test_form_catalog.h RoadTestForm lives.
//
// Constant data; any thread.
#pragma once

#include "formkit/description/form_description.h"
#include "tests/support/recording_form_hooks.h"

namespace qytest {

// The road form's hooks.
extern const RecordingFormHooks kTestRoadFormHooks;

// The road form; made on first use, after the second test form it grows.
const formkit::FormDescription& TestRoadFormDescription();

} // namespace qytest
