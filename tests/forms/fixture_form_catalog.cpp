// The form windows of the forms' tests run the program's catalog: the
// 1099-MISC and 1099-NEC descriptions and the other forms' minimal ones.
#include "tests/formkit/tax_child_fixture.h"

#include "forms/catalog/program_form_catalog.h"

namespace formkit::testing {

const FormCatalog& FixtureFormCatalog() noexcept { return forms::ProgramFormCatalog(); }

} // namespace formkit::testing
