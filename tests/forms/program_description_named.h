// The program's description of a form named as the Forms menu names it,
// for the tests that check what a form's description answers.
//
// Constant data; any thread.
#pragma once

#include "datamodel/form_registry.h"
#include "forms/catalog/program_form_catalog.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace formkit::testing {

// The description of `form` ("1099-NEC" ...); std::logic_error for a form
// the program's catalog does not describe.
inline const FormDescription& ProgramDescriptionNamed(std::string_view form) {
    const FormDescription* found = forms::ProgramFormCatalog().ByType(datamodel::FindFormTypeByName(form));
    if (found == nullptr) throw std::logic_error("no description of " + std::string(form));
    return *found;
}

} // namespace formkit::testing
