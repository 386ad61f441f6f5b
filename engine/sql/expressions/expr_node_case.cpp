// CASE and COALESCE nodes: evaluation in order, the result type folded over
// the results, and the in-place casts that make the results' sizes agree.
#include "engine/sql/expressions/expr_node_case.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/types/value_compare.h"
#include "engine/sql/expressions/expr_node_cast.h"
#include "engine/sql/expressions/expression_errors.h"

#include <algorithm>

namespace zod {

// Evaluates CASE and COALESCE nodes and brings their results to one type. The building calls hand
// each child to the base node's operand list and keep only its position, so a slot can later be
// refilled with a cast without touching the position lists. Evaluate follows those positions and
// copies one value into this node's result. GetDataType folds the result types, and GetDataSize
// uses that type to wrap differing results in casts. Until GetDataSize has run, Evaluate therefore
// returns the chosen value in whatever type its own node yields.
TZODExprNodeCase::TZODExprNodeCase(bool coalesce) : Coalesce(coalesce) {}

int32_t TZODExprNodeCase::Append(std::unique_ptr<TZODExprNode> node) {
    AddOperand(std::move(node));
    return OperandCount() - 1;
}

void TZODExprNodeCase::SetInput(std::unique_ptr<TZODExprNode> input) { inputIndex_ = Append(std::move(input)); }

// Both lists grow together, so entry i of one belongs to entry i of the other. With an input set
// first and two WHENs added, the input is operand 0, the WHENs are 1 and 3, and the THENs 2 and 4.
void TZODExprNodeCase::AddWhen(std::unique_ptr<TZODExprNode> when, std::unique_ptr<TZODExprNode> then) {
    whenIndexes_.push_back(Append(std::move(when)));
    thenIndexes_.push_back(Append(std::move(then)));
}

void TZODExprNodeCase::SetElse(std::unique_ptr<TZODExprNode> elseResult) {
    elseIndex_ = Append(std::move(elseResult));
}

void TZODExprNodeCase::AddCoalesceArgument(std::unique_ptr<TZODExprNode> argument) {
    coalesceIndexes_.push_back(Append(std::move(argument)));
}

std::vector<int32_t> TZODExprNodeCase::ResultIndexes() const {
    if (Coalesce) return coalesceIndexes_;
    std::vector<int32_t> indexes = thenIndexes_;
    if (elseIndex_ >= 0) indexes.push_back(elseIndex_);
    return indexes;
}

TZODVariant& TZODExprNodeCase::Evaluate(TZODEvalState* state) {
    TZODVariant& out = ResultFor(state);
    TZODExprNode* chosen = nullptr;
    // When every argument is NULL, chosen stays empty and control falls through to the ELSE
    // lookup; with no ELSE set that gives nullptr, and the result becomes NULL.
    if (Coalesce) {
        for (int32_t index : coalesceIndexes_) {
            TZODVariant& value = Operand(index)->Evaluate(state);
            if (!value.IsNull()) {
                out.Assign(value, true);
                return out;
            }
        }
    } else if (TZODExprNode* input = Input()) {
        const TZODVariant& inputValue = input->Evaluate(state);
        for (std::size_t i = 0; i < whenIndexes_.size() && !chosen; ++i) {
            const TZODVariant& whenValue = Operand(whenIndexes_[i])->Evaluate(state);
            if (inputValue.Compare(whenValue, false, false, true) == crEqual) chosen = Operand(thenIndexes_[i]);
        }
    } else {
        for (std::size_t i = 0; i < whenIndexes_.size() && !chosen; ++i) {
            const TZODVariant& condition = Operand(whenIndexes_[i])->Evaluate(state);
            // A NULL condition is not a match (three-valued logic).
            if (!condition.IsNull() && condition.GetAsBoolean()) chosen = Operand(thenIndexes_[i]);
        }
    }
    if (!chosen) chosen = Else();
    if (chosen) {
        out.Assign(chosen->Evaluate(state), true);
    } else {
        out.SetNull();
    }
    return out;
}

uint8_t TZODExprNodeCase::GetDataType() {
    uint8_t type = 0;
    bool first = true;
    for (int32_t index : ResultIndexes()) {
        const uint8_t t = Operand(index)->GetDataType();
        type = first ? t : GetResultDataType(type, t, false);
        first = false;
        // Type 0 is final, because folding on could hide the failure. An untyped NULL constant
        // reports 0, so COALESCE over such a NULL and 5 stops at the first argument and raises.
        if (type == 0) break;
    }
    if (type == 0) throw EZODException(kErrExpressionTypeUnknown, "Cannot determine expression type");
    return type;
}

int32_t TZODExprNodeCase::GetDataSize() {
    // Runs before the loop so that types that do not combine raise while the operands are still
    // unchanged.
    const uint8_t type = GetDataType();
    int32_t size = 0;
    for (int32_t index : ResultIndexes()) {
        TZODExprNode* node = Operand(index);
        if (node->Operator != eoCast && node->GetDataType() != type) {
            // The operand is taken out, wrapped and put back at the same position, which keeps the
            // stored indexes valid. The node pointer must then be read again, since the old one
            // now points to the cast's child.
            std::unique_ptr<TZODExprNode> original = ReplaceOperand(index, nullptr);
            ReplaceOperand(index, MakeCastNode(std::move(original), type));
            node = Operand(index);
        }
        size = std::max(size, node->GetDataSize());
    }
    return size;
}

} // namespace zod
