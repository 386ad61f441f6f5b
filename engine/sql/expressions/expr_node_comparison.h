// TZODExprNodeComparison: the comparison operators 1 to 6 (=, <>, >, <, >=,
// <=) between two operands, and the quantified comparison against a
// subquery (ALL, ANY/SOME). The result is a Boolean, never NULL:
//  - with strict NULL compare (SQL) any comparison involving a NULL is
//    False;
//  - without it (Locate conditions, comparisons with string constants) a
//    NULL equals NULL and ranks below every value.
// Texts compare by the collation, ignoring case with CaseInsensitive, and
// by the right text's length only with PartialCompare (prefix compare).
// Not thread-safe.
#pragma once

#include "engine/sql/expressions/expr_node.h"

namespace zod {

class TZODExprNodeComparison : public TZODExprNode {
public:
    // A comparison of `left` and `right` by `op` (1..6).
    TZODExprNodeComparison(uint8_t op, std::unique_ptr<TZODExprNode> left, std::unique_ptr<TZODExprNode> right,
                           bool partialCompare, bool caseInsensitive, bool strictNullCompare);

    const char* ClassName() const override { return "TZODExprNodeComparison"; }

    // Converts a wide-string constant compared with an ANSI text field to
    // STRING once. Does not descend into the operands.
    void Prepare() override;
    // The Boolean result (see above). Raises 30117 "Unknown operator: '%s'"
    // for an operator outside 1..6, and the typed value's comparison errors
    // (incompatible types). A quantified comparison asks its subquery.
    TZODVariant& GetValue() override { return Evaluate(nullptr); }
    TZODVariant& Evaluate(TZODEvalState* state) override;
    // True unless quantified (the subquery keeps its own rows).
    bool KeepsStateApart() const override { return Quantifier == kQuantifierNone; }
    // LOGICAL.
    uint8_t GetDataType() override;

    TZODScanNodeKind GetScanNodeKind() const override { return TZODScanNodeKind::Comparison; }

    // Condition analysis (condition_analysis_comparison.cpp).
    // Whether this comparison of an indexed field (maybe inside UPPER or
    // LOWER) with a search value (a constant or an outer reference) can be
    // key column `column` of `indexDef` for a condition of type
    // `conditionOperator`, so that the index finds exactly the records the
    // comparison accepts. May set CaseInsensitive (field inside UPPER or
    // LOWER). Raises the search value's evaluation errors.
    bool CanUseIndexColumn(int32_t column, uint8_t conditionOperator, int32_t sessionID,
                           const TZODScanIndexDef& indexDef) override;
    // Appends the key condition of this comparison on `indexDef` to
    // `array` (and, for a strict < or <=, the condition that bounds the
    // range at NULL). Raises 20055 "Pointer is nil" without field and
    // value, 20054 "Pointer is nil" for a field not bound to a cursor,
    // 20057 "Invalid index for search" for an index without columns, the
    // memory manager's and the key conversion's errors.
    void AddScanConditions(TZODScanSearchConditionArray& array, const TZODScanIndexDef& indexDef,
                           TZODScanExpression& owner) override;
    // Writes the search value as the next key column of `condition`;
    // nothing without field and value. Raises the key conversion's errors.
    void AddToScanCondition(TZODScanSearchCondition& condition, const TZODScanIndexDef& indexDef,
                            TZODScanExpression& owner) override;
    // Whether this is "field = field" between plain fields that are no
    // outer references, one a column of `op`, the other of `otherOp`.
    // Raises 10404 (first operand) / 10405 (second) "Ambiguous field
    // reference to '%s'" for a field the two have more than once.
    bool IsJoinCondition(TZODAOColumns* op, TZODAOColumns* otherOp) override;

    // 0 none, 1 ALL, 2 ANY (and SOME).
    static constexpr uint8_t kQuantifierNone = 0;
    static constexpr uint8_t kQuantifierAll = 1;
    static constexpr uint8_t kQuantifierAny = 2;

    bool StrictNullCompare = true;
    uint8_t Quantifier = kQuantifierNone;
};

} // namespace zod
