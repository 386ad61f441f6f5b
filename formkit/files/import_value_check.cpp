// The check of an imported return's values (see import_value_check.h).
#include "formkit/files/import_value_check.h"

#include "formkit/description/box_value_rules.h"
#include "formkit/description/form_hooks.h"
#include "formkit/files/import_row_cancel.h"

#include <optional>

namespace formkit {

// Asks FirstBoxValueFault for the first value a box refuses. Without one the row stays pending and
// the caller posts it; with one the row is cancelled before the throw, so whoever catches it has
// no insert left over.
void CheckImportedValues(const FormDescription& form, platform::TDataSet& row, std::string_view where,
                         int32_t taxYear) {
    const std::optional<BoxValueFault> fault = FirstBoxValueFault(form, DataSetRecordView(row), taxYear);
    if (!fault) return;
    ImportCancelQuietly(row);
    throw EImportValueRefused(std::string(where) + ": " + BoxValueFaultText(*fault) + "; nothing was imported");
}

} // namespace formkit
