// The catalog interface of the form window (see form_catalog.h).
#include "formkit/description/form_catalog.h"

namespace formkit {

FormCatalog::~FormCatalog() = default;

} // namespace formkit
