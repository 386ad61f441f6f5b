// Condition analysis of the logical predicates IS NULL and IS NOT NULL: an
// indexed field tested for NULL becomes a key condition against a NULL key
// (NULL keys lie below every value in an ascending column and above every
// value in a descending one). The other logical predicates take no part in
// key conditions; AND nodes are walked by the callers.
#include "engine/foundation/arrays/scan_search_condition_array.h"
#include "engine/foundation/core/ezod_exception.h"
#include "engine/sql/expressions/condition_analysis_internal.h"
#include "engine/sql/expressions/expr_node_boolean.h"
#include "engine/sql/expressions/expr_node_field.h"
#include "engine/sql/expressions/expression_errors.h"
#include "engine/storage/metadata/index_def.h"

namespace zod {
namespace {

bool IsNullTest(uint8_t op) { return op == eoIsNull || op == eoIsNotNull; }

// The indexable field the NULL test looks at, or nullptr.
TZODExprNodeField* TestedField(TZODExprNode& node) {
    if (!IsNullTest(node.Operator) || node.OperandCount() != 1) return nullptr;
    uint8_t caseFunction = 0;
    return IndexableField(node.Operand(0), caseFunction);
}

} // namespace

bool TZODExprNodeBoolean::CanUseIndexColumn(int32_t column, uint8_t conditionOperator, int32_t sessionID,
                                            const TZODScanIndexDef& indexDef) {
    const TZODIndexDef* def = AsIndexDef(indexDef);
    TZODExprNodeField* field = TestedField(*this);
    if (def == nullptr || field == nullptr) return false;
    if (!FieldMatchesIndexColumn(*field, column, sessionID, *def)) return false;
    if (IsBlobBaseType(field->BaseType)) return false;
    // After the first column only an equality extends the key.
    return column == 0 || (Operator == eoIsNull && conditionOperator == ctEqual);
}

void TZODExprNodeBoolean::AddScanConditions(TZODScanSearchConditionArray& array, const TZODScanIndexDef& indexDef,
                                            TZODScanExpression& owner) {
    if (!IsNullTest(Operator)) return;
    TZODExprNodeField* field = TestedField(*this);
    if (field == nullptr || field->Cursor == nullptr) throw EZODException(kErrNullTestFieldUnbound, "Pointer is nil");
    if (indexDef.GetColumnCount() < 1) throw EZODException(kErrNullTestIndexEmpty, "Invalid index for search");

    const TZODIndexDef* def = AsIndexDef(indexDef);
    const bool descending = def != nullptr && def->GetColumn(0).Descending;
    const uint8_t conditionType =
        Operator == eoIsNull ? static_cast<uint8_t>(ctEqual) : NotNullConditionType(descending);
    AppendNullKeyCondition(array, *field, indexDef, conditionType, owner, *this);
}

void TZODExprNodeBoolean::AddToScanCondition(TZODScanSearchCondition& condition, const TZODScanIndexDef&,
                                             TZODScanExpression& owner) {
    // Only IS NULL extends a key (an equality with NULL); IS NOT NULL can
    // only start one.
    if (Operator != eoIsNull) return;
    TZODExprNodeField* field = TestedField(*this);
    if (field == nullptr) return;
    const TZODVariant nullValue;
    AppendKeyValue(condition, *field, nullValue, owner, *this);
}

} // namespace zod
