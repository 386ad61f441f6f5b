// TZODExprNodeArithmetic: the arithmetic operators: n-ary sum (21; a
// difference is a sum with negated operands), negation (22, one operand),
// product (23) and quotient (24), evaluated with the typed value's Add,
// Invert, Multiply and Divide. The numeric functions (codes 50 to 65) are
// arithmetic nodes too: a descendant class evaluates them by overriding the
// function extension points below.
// Integer results that do not fit their type raise instead of wrapping:
// 30122 "Integer overflow in numeric operator '%s'" (sum and negation) and
// 30125 (product), with the operator's text.
// Not thread-safe.
#pragma once

#include "engine/sql/expressions/expr_node.h"

namespace zod {

class TZODExprNodeArithmetic : public TZODExprNode {
public:
    using TZODExprNode::TZODExprNode;

    const char* ClassName() const override { return "TZODExprNodeArithmetic"; }

    // Codes 21 to 24 as above (NULL operands give NULL as the typed value's
    // operations do; their errors pass through); any other code is handed
    // to GetFunctionValue.
    TZODVariant& GetValue() override { return Evaluate(nullptr); }
    TZODVariant& Evaluate(TZODEvalState* state) override;
    // Codes 21 to 24 (the functions keep their result in the node).
    bool KeepsStateApart() const override {
        return Operator == eoAdd || Operator == eoNegate || Operator == eoMultiply || Operator == eoDivide;
    }
    // Codes 21 to 24: the base rule (common type of the operands); any
    // other code: GetFunctionDataType.
    uint8_t GetDataType() override;

protected:
    // Extension points for the numeric functions. The base GetFunctionValue
    // raises 30121 "Unknown operator: '%s'" with OperatorName(Operator);
    // the base GetFunctionDataType applies the base rule.
    virtual TZODVariant& GetFunctionValue(TZODEvalState* state);
    virtual uint8_t GetFunctionDataType();
};

} // namespace zod
