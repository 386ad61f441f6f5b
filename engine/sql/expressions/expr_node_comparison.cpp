// Comparison nodes: the six comparison operators with strict or ranking
// NULL semantics, and quantified comparisons against a subquery.
#include "engine/sql/expressions/expr_node_comparison.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/types/value_compare.h"
#include "engine/sql/expressions/expr_node_const.h"
#include "engine/sql/expressions/expr_node_field.h"
#include "engine/sql/expressions/expression_errors.h"
#include "engine/sql/expressions/logical_value_internal.h"
#include "engine/sql/expressions/subquery_node.h"

namespace zod {

// Compares two operands, or one operand with a subquery's rows, and yields a Boolean. Prepare can
// convert a constant's text type ahead of evaluation, so that the work is not repeated for each
// record. Evaluate computes the left value first, then either passes it to the subquery or
// compares it with the right value and maps the ordering code to the operator's answer. The NULL
// mode affects both the comparison call and the reading of its code for <>.
TZODExprNodeComparison::TZODExprNodeComparison(uint8_t op, std::unique_ptr<TZODExprNode> left,
                                               std::unique_ptr<TZODExprNode> right, bool partialCompare,
                                               bool caseInsensitive, bool strictNullCompare)
    : TZODExprNode(op, std::move(left), std::move(right)), StrictNullCompare(strictNullCompare) {
    PartialCompare = partialCompare;
    CaseInsensitive = caseInsensitive;
}

void TZODExprNodeComparison::Prepare() {
    if (OperandCount() < 2) return;
    // Two passes cover both orders: field on the left with the constant on the right, then the
    // reverse.
    for (int32_t i = 0; i < 2; ++i) {
        const auto* field = dynamic_cast<const TZODExprNodeField*>(Operand(i));
        auto* constant = dynamic_cast<TZODExprNodeConst*>(Operand(1 - i));
        if (field == nullptr || constant == nullptr || !field->IsBound()) continue;
        if (IsStringBaseType(field->BaseType) && !IsWideStringBaseType(field->BaseType) &&
            !constant->Value.IsNull() && constant->Value.IsWideString())
            constant->Value.ConvertToType(bdtString);
    }
}

TZODVariant& TZODExprNodeComparison::Evaluate(TZODEvalState* state) {
    TZODVariant& out = ResultFor(state);
    if (!IsComparisonOperator(Operator) || OperandCount() < 2 || Operand(0) == nullptr || Operand(1) == nullptr)
        throw EZODException::CreateFmt(kErrComparisonUnknownOperator, "Unknown operator: '%s'", OperatorName(Operator));
    const TZODVariant& left = Operand(0)->Evaluate(state);
    // The right operand is not evaluated as a single value here; the subquery receives the left
    // value and does the comparing itself.
    if (Quantifier != kQuantifierNone) {
        auto* subquery = dynamic_cast<TZODExprNodeSubquery*>(Operand(1));
        if (subquery == nullptr)
            throw EZODException::CreateFmt(kErrComparisonUnknownOperator, "Unknown operator: '%s'",
                                           OperatorName(Operator));
        SetLogical(out, subquery->CompareQuantified(Operator, Quantifier, left));
        return out;
    }
    const TZODVariant& right = Operand(1)->Evaluate(state);
    const int r = left.Compare(right, StrictNullCompare, PartialCompare, CaseInsensitive);
    bool result = false;
    switch (Operator) {
    case eoEqual: result = r == crEqual; break;
    // Under strict compare a NULL gives a code that is neither less, equal nor greater, so testing
    // only for "not equal" would make NULL <> 5 True. Without strict compare NULL ranks below 5,
    // and NULL <> 5 is True.
    case eoNotEqual: result = StrictNullCompare ? (r == crLess || r == crGreater) : r != crEqual; break;
    case eoGreater: result = r == crGreater; break;
    case eoLess: result = r == crLess; break;
    case eoGreaterOrEqual: result = r == crEqual || r == crGreater; break;
    case eoLessOrEqual: result = r == crEqual || r == crLess; break;
    default: break;
    }
    SetLogical(out, result);
    return out;
}

uint8_t TZODExprNodeComparison::GetDataType() { return adtLogical; }

} // namespace zod
