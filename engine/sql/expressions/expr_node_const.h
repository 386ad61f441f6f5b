// TZODExprNodeConst: a constant of an expression (a literal, a parameter's
// value, a Locate key). The parser or the caller fills Value; GetValue
// returns it unchanged. Not thread-safe.
#pragma once

#include "engine/sql/expressions/expr_node.h"

namespace zod {

class TZODExprNodeConst final : public TZODExprNode {
public:
    // A NULL constant without a type.
    TZODExprNodeConst() = default;
    // A constant holding a copy of `value` (type, null state and data).
    explicit TZODExprNodeConst(const TZODVariant& value);

    const char* ClassName() const override { return "TZODExprNodeConst"; }

    // The value the constant was given. Never raises.
    TZODVariant& GetValue() override { return Value; }
    // The constant itself, whatever the state (callers only read it).
    TZODVariant& Evaluate(TZODEvalState* /*state*/) override { return Value; }
    bool KeepsStateApart() const override { return true; }
    // The advanced type of the value's base type (0 for an untyped NULL).
    uint8_t GetDataType() override;
    // For a non-NULL text value its length in bytes without the terminator
    // (two per character for wide text); otherwise 0.
    int32_t GetDataSize() override;
    // True.
    bool IsComputableIn(TZODAOColumns* op, TZODAOColumns* otherOp, bool flag, TZODCursor* cursor) override;
};

} // namespace zod
