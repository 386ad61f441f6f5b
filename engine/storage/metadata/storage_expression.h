// TZODStorageExpression: an expression of the SQL engine as the storage
// layer sees it. Field definitions keep the parsed expression of a default
// value, cursors keep their filter and the condition the SQL engine pushed
// down to them; all of them hold expressions through this base without
// including anything of the layer above. The SQL engine's TZODExpression
// derives from it; an owned expression is deleted through the virtual
// destructor.
//
// The base is also the scan-planning expression of scan_interfaces.h, so that
// the table layer can hand a cursor's conditions to scan planning.
//
// Not thread-safe: an expression is used by one thread at a time.
#pragma once

#include "engine/foundation/arrays/scan_interfaces.h"
#include "engine/foundation/types/zod_variant.h"

#include <memory>

namespace zod {

class TZODAOColumns; // the SQL engine's operator columns (expression_bindings.h)
class TZODCursor;

class TZODStorageExpression : public TZODScanExpression {
public:
    ~TZODStorageExpression() override = default;

    // Binds the expression's field references to `cursor`'s fields; outer
    // references to the columns of `op` or to `outerCursor` (either may be
    // nullptr), then prepares the tree. Raises the SQL engine's binding
    // errors (a field that nothing has: 30115).
    virtual void BindToCursor(TZODCursor* cursor, TZODAOColumns* op, TZODCursor* outerCursor) = 0;

    // The expression's value (NULL kept as NULL; a copy the caller owns),
    // its field references reading `recordBuffer` (not owned), or no record
    // when that is nullptr: a field default is evaluated for no record.
    // Raises what evaluating raises. The base raises 30339 "The method '%s'
    // not overrided in class '%s'": an expression kind that cannot be
    // evaluated by storage.
    virtual TZODVariant EvaluateValue(uint8_t* recordBuffer);

    // Whether the expression holds for `recordBuffer` (as EvaluateValue):
    // its value is not NULL and true. The base reads EvaluateValue; the SQL
    // engine answers without making a value where it can.
    virtual bool EvaluateCondition(uint8_t* recordBuffer);
    // EvaluateCondition over `recordBuffer` again, its contents changed,
    // for a caller that tests record after record in one buffer: valid only
    // when the last call on the expression was EvaluateCondition or this
    // one with the same buffer and nothing bound, changed or evaluated the
    // expression since. The base answers EvaluateCondition.
    virtual bool EvaluateConditionAgain(uint8_t* recordBuffer) { return EvaluateCondition(recordBuffer); }
};

// An owned expression.
using TZODExpressionPtr = std::unique_ptr<TZODStorageExpression>;

} // namespace zod
