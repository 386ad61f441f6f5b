// TZODExprNodeBoolean: the logical predicates, with three-valued logic:
//   NOT (one operand): NULL stays NULL, otherwise the negation;
//   AND, OR (two or more): AND is False at the first False operand, else
//     NULL when an operand was NULL, else True; OR likewise with True;
//     evaluation stops at the first deciding operand;
//   IN, NOT IN (tested value, then the list values, or one subquery): NULL
//     when the tested value is NULL, True at the first list value equal to
//     it (texts ignoring case); a NULL list value never matches;
//   BETWEEN, NOT BETWEEN (value, low, high): NULL when any is NULL;
//   LIKE, NOT LIKE (value, pattern; EscapeText): NULL for a NULL pattern, a
//     NULL value reads as the empty text;
//   IS NULL, IS NOT NULL (one operand): never NULL;
//   EXISTS (one subquery).
// The NOT forms negate a non-NULL result.
// Not thread-safe.
#pragma once

#include "engine/sql/expressions/expr_node.h"

#include <string>

namespace zod {

class TZODExprNodeBoolean : public TZODExprNode {
public:
    using TZODExprNode::TZODExprNode;

    const char* ClassName() const override { return "TZODExprNodeBoolean"; }

    // The result as above, a LOGICAL value or a NULL of type LOGICAL.
    // Raises 30116 "Unknown operator: '%s'" for a foreign operator code,
    // 30120 "Not string argument in function '%s'" ("LIKE") for LIKE over
    // values without a common text type, and the typed value's comparison
    // errors.
    TZODVariant& GetValue() override { return Evaluate(nullptr); }
    TZODVariant& Evaluate(TZODEvalState* state) override;
    // True unless a subquery answers (EXISTS, IN a subquery).
    bool KeepsStateApart() const override;
    // LOGICAL.
    uint8_t GetDataType() override;

    TZODScanNodeKind GetScanNodeKind() const override { return TZODScanNodeKind::Logical; }

    // Condition analysis of IS NULL, IS NOT NULL and BETWEEN
    // (condition_analysis_boolean.cpp); other operators offer nothing.
    // Whether the tested indexed field is key column `column` of
    // `indexDef` (after the first column only IS NULL on an equality;
    // BETWEEN only as the first column, with bounds that are non-NULL
    // search values fitting the field, and for text only on a column that
    // ignores case, as BETWEEN compares texts).
    bool CanUseIndexColumn(int32_t column, uint8_t conditionOperator, int32_t sessionID,
                           const TZODScanIndexDef& indexDef) override;
    // Appends the key condition field = NULL (IS NULL) or field beyond
    // NULL (IS NOT NULL), or the two bounds of BETWEEN. Raises 20254 "Pointer is nil" for a field not
    // bound to a cursor, 20255 "Invalid index for search" for an index
    // without columns, and the memory manager's errors.
    void AddScanConditions(TZODScanSearchConditionArray& array, const TZODScanIndexDef& indexDef,
                           TZODScanExpression& owner) override;
    // BETWEEN on a single-byte text column that minds case, with bounds
    // as CanUseIndexColumn asks for them: the lowest case form of the lower
    // bound and the highest of the upper one as the two bounds of the range
    // (condition_analysis_boolean.cpp). Raises as AddScanConditions.
    void AddBoundingScanConditions(TZODScanSearchConditionArray& array, int32_t sessionID,
                                   const TZODScanIndexDef& indexDef, TZODScanExpression& owner) override;
    // IS NULL: a NULL as the next key column of `condition`.
    void AddToScanCondition(TZODScanSearchCondition& condition, const TZODScanIndexDef& indexDef,
                            TZODScanExpression& owner) override;

    // LIKE: the escape character (empty: none); only its first character
    // counts. Windows-1252 text.
    std::string EscapeText;

private:
    bool EvaluateLike(TZODEvalState* state, bool& result);
};

} // namespace zod
