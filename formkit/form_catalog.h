// The catalog of form descriptions: the description of each of the 32 forms
// that have a window, by form-type number. Most are minimal for now (the
// identity the shared window needs: class name, record noun and
// type-of-return code); their boxes, copies, tokens and the rest join them
// form by form.
//
// Constant data; any thread.
#pragma once

#include "formkit/form_description.h"

#include <span>

namespace formkit {

// The description of form-type number `formType` (the row of
// datamodel::FormTypes); nullptr for the two summary forms without a window
// (W3, 1096) and for a number outside the registry.
const FormDescription* FormDescriptionByType(int formType) noexcept;

// The 32 descriptions, in form-type order.
std::span<const FormDescription* const> AllFormDescriptions() noexcept;

} // namespace formkit
