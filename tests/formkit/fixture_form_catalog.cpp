// The form windows of the form window's own tests run the test form alone
// (tests/support/test_form_catalog.h): no form library is linked.
#include "tests/formkit/tax_child_fixture.h"
#include "tests/support/test_form_catalog.h"

namespace formkit::testing {

const FormCatalog& FixtureFormCatalog() noexcept { return qytest::TestFormCatalog(); }

} // namespace formkit::testing
