// String-function nodes: concatenation, and the extension points through
// which the string functions plug in.
#include "engine/sql/expressions/expr_node_string_function.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/sql/expressions/expression_errors.h"

namespace zod {

TZODVariant& TZODExprNodeStringFunction::Evaluate(TZODEvalState* state) {
    TZODVariant& out = ResultFor(state);
    if (Operator != eoConcat) return GetFunctionValue(state);
    bool first = true;
    for (int32_t i = 0; i < OperandCount(); ++i) {
        TZODExprNode* operand = Operand(i);
        if (operand == nullptr) continue;
        const TZODVariant& value = operand->Evaluate(state);
        if (first) {
            // The first operand present sets the result's type, and text types are kept. An
            // INTEGER 12 followed by 'ab' is first converted to '12', so that Add appends text
            // instead of adding numbers.
            out.Assign(value, true);
            if (!out.IsString()) out.ConvertToType(bdtString);
            first = false;
        } else {
            out.Add(value);
        }
    }
    // `first` is still true only when no operand was present, and the result is then cleared as a
    // STRING.
    if (first) out.Clear(bdtString);
    return out;
}

uint8_t TZODExprNodeStringFunction::GetDataType() {
    return Operator == eoConcat ? TZODExprNode::GetDataType() : GetFunctionDataType();
}

int32_t TZODExprNodeStringFunction::GetDataSize() {
    if (Operator != eoConcat) return GetFunctionDataSize();
    const uint8_t type = GetDataType();
    int64_t size = 0;
    for (int32_t i = 0; i < OperandCount(); ++i) {
        TZODExprNode* operand = Operand(i);
        if (operand == nullptr) continue;
        // Make every operand deliver the node's type, so that the sizes add.
        if (operand->Operator != eoCast && operand->GetDataType() != type) {
            // Taking the operand out of its slot hands its ownership to `inner`, which then moves
            // into the new cast node.
            std::unique_ptr<TZODExprNode> inner = ReplaceOperand(i, nullptr);
            ReplaceOperand(i, MakeCastNode(std::move(inner), type));
            // The slot now holds the cast, whose size is the one to add, so the pointer is read
            // again.
            operand = Operand(i);
        }
        size += operand->GetDataSize();
    }
    // The sum is kept in 64 bits and capped: two operands of 2000000000 give 4000000000, returned
    // as 2147483647.
    return size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(size);
}

TZODVariant& TZODExprNodeStringFunction::GetFunctionValue(TZODEvalState* /*state*/) {
    throw EZODException::CreateFmt(kErrStringFunctionUnknownOperator, "Unknown operator: '%s'", OperatorName(Operator));
}

uint8_t TZODExprNodeStringFunction::GetFunctionDataType() { return TZODExprNode::GetDataType(); }

int32_t TZODExprNodeStringFunction::GetFunctionDataSize() { return TZODExprNode::GetDataSize(); }

} // namespace zod
