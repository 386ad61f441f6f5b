// TZODStorageExpression's default members (see storage_expression.h).
#include "engine/storage/metadata/storage_expression.h"

#include "engine/foundation/core/core_errors.h"
#include "engine/foundation/core/ezod_exception.h"

namespace zod {

// Base evaluation for expressions: EvaluateValue throws until a derived class overrides it, and
// EvaluateCondition turns whatever it returns into a yes or no.
TZODVariant TZODStorageExpression::EvaluateValue(uint8_t* /*recordBuffer*/) {
    throw EZODException::CreateFmt(kErrMethodNotOverridden, "The method '%s' not overrided in class '%s'",
                                   "EvaluateValue", "TZODStorageExpression");
}

bool TZODStorageExpression::EvaluateCondition(uint8_t* recordBuffer) {
    const TZODVariant value = EvaluateValue(recordBuffer);
    // NULL is tested first, so an unknown result rejects the record without being converted to a
    // boolean.
    return !value.IsNull() && value.GetAsBoolean();
}

} // namespace zod
