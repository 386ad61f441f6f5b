// Condition analysis of comparisons: whether a comparison between an
// indexed field and a search value can serve as a key column of an index,
// the key conditions it makes for the scan planner, and whether it is a
// field = field equality between the two inputs of a join.
//
// The index must find exactly the records the comparison accepts, since
// the scan takes the comparison out of the filter while it runs. Beyond the
// column, type, case and operator rules, a comparison is therefore refused
// when its search value would change on the way into the key (see
// ValueFitsField) and when, with strict NULL compare (any comparison with a
// NULL is False), its search value is NULL. With strict NULL compare a
// field compared by < or <= would take in the NULL keys, which lie on the
// "less" side of every value in the index's order; such a comparison adds a
// second key condition on the same index that bounds the range at NULL
// (as IS NOT NULL does), so that the planner scans from the first value.
#include "engine/foundation/arrays/integer_array.h"
#include "engine/foundation/arrays/scan_search_condition_array.h"
#include "engine/foundation/core/ezod_exception.h"
#include "engine/sql/expressions/condition_analysis_internal.h"
#include "engine/sql/expressions/expr_node_comparison.h"
#include "engine/sql/expressions/expr_node_field.h"
#include "engine/sql/expressions/expression_bindings.h"
#include "engine/sql/expressions/expression_errors.h"
#include "engine/storage/metadata/index_def.h"

#include <utility>

namespace zod {
namespace {

// The condition type of "field op value" on an index whose first column is
// ascending or descending (the type compares keys in the index's order);
// ctNone for an operator no key condition expresses.
uint8_t ConditionTypeFor(uint8_t fieldSideOp, bool descending) {
    switch (fieldSideOp) {
    case eoEqual: return ctEqual;
    case eoLess: return descending ? ctGreater : ctLess;
    case eoGreater: return descending ? ctLess : ctGreater;
    case eoLessOrEqual: return descending ? ctGreaterOrEqual : ctLessOrEqual;
    case eoGreaterOrEqual: return descending ? ctLessOrEqual : ctGreaterOrEqual;
    default: return ctNone;
    }
}

// How many columns of `op` the field names (0 without an operator).
int32_t CountIn(TZODAOColumns* op, const TZODExprNodeField& field, bool makeVisible) {
    if (op == nullptr) return 0;
    TZODIntegerArray found(0, 10, 100);
    return op->FindFields(field.FieldName, field.Qualifier, false, false, &found, makeVisible);
}

// A plain field node that is not an outer reference, or nullptr.
TZODExprNodeField* InnerField(TZODExprNode* node) {
    auto* field = dynamic_cast<TZODExprNodeField*>(node);
    return field != nullptr && !field->OuterReference ? field : nullptr;
}

} // namespace

bool TZODExprNodeComparison::CanUseIndexColumn(int32_t column, uint8_t conditionOperator, int32_t sessionID,
                                               const TZODScanIndexDef& indexDef) {
    const TZODIndexDef* def = AsIndexDef(indexDef);
    if (def == nullptr) return false;
    TZODConditionOperands operands;
    if (!FindComparisonOperands(*this, operands)) return false;
    const TZODExprNodeField& field = *operands.Field;
    if (!FieldMatchesIndexColumn(field, column, sessionID, *def)) return false;
    if (IsBlobBaseType(field.BaseType)) return false;
    if (IsStringBaseType(field.BaseType) && def->GetColumn(column).CaseInsensitive != CaseInsensitive) return false;
    if (PartialCompare) return false;
    if (!IsComparisonOperator(Operator) || Operator == eoNotEqual) return false;
    if (column > 0 && (conditionOperator != ctEqual || Operator != eoEqual)) return false;

    const TZODVariant& value = operands.Value->GetValue();
    if (StrictNullCompare && value.IsNull()) return false;
    return ValueFitsField(value, field, !operands.FieldIsSecond);
}

void TZODExprNodeComparison::AddScanConditions(TZODScanSearchConditionArray& array, const TZODScanIndexDef& indexDef,
                                               TZODScanExpression& owner) {
    TZODConditionOperands operands;
    if (!FindComparisonOperands(*this, operands)) throw EZODException(kErrComparisonOperandsMissing, "Pointer is nil");
    if (operands.Field->Cursor == nullptr) throw EZODException(kErrComparisonFieldUnbound, "Pointer is nil");
    if (indexDef.GetColumnCount() < 1) throw EZODException(kErrComparisonIndexEmpty, "Invalid index for search");

    const TZODIndexDef* def = AsIndexDef(indexDef);
    const bool descending = def != nullptr && def->GetColumn(0).Descending;
    const uint8_t fieldSideOp = operands.FieldIsSecond ? MirroredOperator(Operator) : Operator;
    const uint8_t conditionType = ConditionTypeFor(fieldSideOp, descending);
    // <> (and a foreign code) has no key condition; CanUseIndexColumn
    // refuses it, so only a caller that skipped it gets here.
    if (conditionType == ctNone) return;

    TZODScanSearchCondition condition;
    StartKeyCondition(condition, *operands.Field, indexDef, conditionType, PartialCompare);
    AppendKeyValue(condition, *operands.Field, operands.Value->GetValue(), owner, *this);
    array.Add(std::move(condition));
    if (StrictNullCompare && (fieldSideOp == eoLess || fieldSideOp == eoLessOrEqual))
        AppendNullKeyCondition(array, *operands.Field, indexDef, NotNullConditionType(descending), owner, *this);
}

void TZODExprNodeComparison::AddToScanCondition(TZODScanSearchCondition& condition, const TZODScanIndexDef&,
                                                TZODScanExpression& owner) {
    TZODConditionOperands operands;
    if (!FindComparisonOperands(*this, operands)) return;
    AppendKeyValue(condition, *operands.Field, operands.Value->GetValue(), owner, *this);
}

bool TZODExprNodeComparison::IsJoinCondition(TZODAOColumns* op, TZODAOColumns* otherOp) {
    if (Operator != eoEqual || Quantifier != kQuantifierNone || OperandCount() != 2) return false;
    TZODExprNodeField* first = InnerField(Operand(0));
    TZODExprNodeField* second = InnerField(Operand(1));
    if (first == nullptr || second == nullptr) return false;

    const int32_t firstInOp = CountIn(op, *first, true);
    const int32_t firstInOther = CountIn(otherOp, *first, true);
    if (firstInOp + firstInOther > 1)
        throw EZODException::CreateFmt(kErrJoinFirstFieldAmbiguous, "Ambiguous field reference to '%s'",
                                       first->FieldName);
    const int32_t secondInOp = CountIn(op, *second, true);
    const int32_t secondInOther = CountIn(otherOp, *second, true);
    if (secondInOp + secondInOther > 1)
        throw EZODException::CreateFmt(kErrJoinSecondFieldAmbiguous, "Ambiguous field reference to '%s'",
                                       second->FieldName);

    return firstInOp + firstInOther == 1 && secondInOp + secondInOther == 1 && firstInOp != secondInOp;
}

} // namespace zod
