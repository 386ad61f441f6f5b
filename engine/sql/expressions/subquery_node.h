// TZODExprNodeSubquery: the node of a nested SELECT inside an expression,
// as the expression nodes and the parser see it. The statement machinery
// that runs it lives in a higher layer, which derives the concrete node
// from this class and makes it in its expression environment's
// CreateSubquery (expression_bindings.h). The parser creates subquery nodes
// only there; in an expression made without an environment a SELECT inside
// the text raises 30339.
//
// Not thread-safe: a node is evaluated by one thread at a time.
#pragma once

#include "engine/sql/expressions/expr_node.h"

namespace zod {

class TZODExprNodeSubquery : public TZODExprNode {
public:
    // `oneFieldCheck`: the result must have one column; `oneRowCheck`: one
    // row.
    TZODExprNodeSubquery(bool oneFieldCheck, bool oneRowCheck)
        : OneFieldCheck(oneFieldCheck), OneRowCheck(oneRowCheck) {}

    const char* ClassName() const override { return "TZODExprNodeSubquery"; }

    // EXISTS: the result has at least one record.
    virtual bool Exists() = 0;
    // IN: `value` is among the values of the result's first column.
    virtual bool Contains(const TZODVariant& value) = 0;
    // Quantified comparison: `value` compared by `op` (1..6) with the
    // result's first column under `quantifier` (1 ALL, 2 ANY); False for an
    // empty result.
    virtual bool CompareQuantified(uint8_t op, uint8_t quantifier, const TZODVariant& value) = 0;

    bool OneFieldCheck;
    bool OneRowCheck;
};

} // namespace zod
