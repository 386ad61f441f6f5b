// TZODExprNodeCast: CAST(value AS type [(length)]) (operator 46). Converts
// its first operand's value to the target's base type; string targets are
// cut to the length operand's value (4096 characters without one). The
// concatenation, CASE and COALESCE nodes also wrap operands in CAST nodes
// (MakeCastNode, expr_node.h) to make their types agree.
// Not thread-safe: a tree is used by one thread at a time.
#pragma once

#include "engine/sql/expressions/expr_node.h"

#include <cstdint>
#include <memory>

namespace zod {

class TZODExprNodeCast : public TZODExprNode {
public:
    // The length of a string target when CAST gives none.
    static constexpr int32_t kDefaultStringLength = 4096;

    // A CAST of `value` to advanced type `targetType`; `length` (may be
    // nullptr) becomes the second operand. The target is not checked here:
    // the parser refuses targets that fail IsComparableAdvancedType.
    TZODExprNodeCast(std::unique_ptr<TZODExprNode> value, uint8_t targetType,
                     std::unique_ptr<TZODExprNode> length = nullptr);

    const char* ClassName() const override { return "TZODExprNodeCast"; }

    // A copy of the operand's value converted to the target's base type
    // (conversion errors 30051/30052 pass through). For a CHAR, STRING,
    // WIDECHAR or WIDESTRING target a non-NULL result is then cut to the
    // length (the length operand read as INTEGER, 4096 without one; wide
    // targets count wide characters); a cut to nothing leaves NULL. A NULL
    // length operand raises the typed value's 30016 "Value is Null".
    TZODVariant& GetValue() override { return Evaluate(nullptr); }
    TZODVariant& Evaluate(TZODEvalState* state) override;
    bool KeepsStateApart() const override { return true; }
    // The target type.
    uint8_t GetDataType() override { return TargetType; }
    // The length operand's current value when there is one (0 when NULL);
    // otherwise 0 for a target that is not a string type, and for a string
    // target a size by the operand's type: the operand's own size for text
    // and byte types, 4, 6, 11, 20, 3, 5, 10 for the integer types
    // (SHORTINT, SMALLINT, INTEGER, LARGEINT, BYTE, WORD and LOGICAL,
    // CARDINAL), 26 for floating-point and date-time types, 21 for
    // CURRENCY, 4096 for memos, 38 for GUID. Raises 30466 "Unsupported data
    // type '%s'" (the operand type's name) for any other operand type.
    int32_t GetDataSize() override;

    // The length operand, or nullptr.
    TZODExprNode* LengthNode() const { return OperandCount() > 1 ? Operand(1) : nullptr; }

    // Advanced type code of the target.
    uint8_t TargetType;
};

} // namespace zod
