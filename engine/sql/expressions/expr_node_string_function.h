// TZODExprNodeStringFunction: concatenation (25, two or more operands) and,
// through a descendant class that overrides the function extension points
// below, the string functions (26 to 33).
//
// Concatenation: a copy of the first operand's value (converted to STRING
// when it is no text) with every further operand's value appended by the
// typed value's Add; a NULL operand adds nothing, a NULL first operand is
// skipped. GetDataSize first wraps every operand whose type differs from
// the node's type (and is no CAST node yet) in a CAST node to that type,
// then sums the operands' sizes; the casts stay in place.
// Not thread-safe.
#pragma once

#include "engine/sql/expressions/expr_node.h"

namespace zod {

class TZODExprNodeStringFunction : public TZODExprNode {
public:
    using TZODExprNode::TZODExprNode;

    const char* ClassName() const override { return "TZODExprNodeStringFunction"; }

    // Code 25 as above; any other code: GetFunctionValue.
    TZODVariant& GetValue() override { return Evaluate(nullptr); }
    TZODVariant& Evaluate(TZODEvalState* state) override;
    // Concatenation (the functions keep their result in the node).
    bool KeepsStateApart() const override { return Operator == eoConcat; }
    // Code 25: the base rule; any other code: GetFunctionDataType.
    uint8_t GetDataType() override;
    // Code 25 as above; any other code: GetFunctionDataSize.
    int32_t GetDataSize() override;

protected:
    // Extension points for the string functions. The base GetFunctionValue
    // raises 30131 "Unknown operator: '%s'" with OperatorName(Operator);
    // the base GetFunctionDataType and GetFunctionDataSize apply the base
    // rules of TZODExprNode.
    virtual TZODVariant& GetFunctionValue(TZODEvalState* state);
    virtual uint8_t GetFunctionDataType();
    virtual int32_t GetFunctionDataSize();
};

} // namespace zod
