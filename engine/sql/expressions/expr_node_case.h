// TZODExprNodeCase: the CASE expression in its simple form (CASE v WHEN w
// THEN r ... [ELSE e] END) and searched form (CASE WHEN c THEN r ... [ELSE
// e] END), and COALESCE(v1, v2, ...). Every node of the input, WHEN, THEN,
// ELSE and COALESCE lists is also an operand of this node, which owns and
// frees it once; the lists hold operand positions. The operator code is 0.
//
// Evaluation order: the input once; then the WHEN values (conditions) in
// order up to the first match; then only the chosen result. COALESCE
// evaluates its arguments in order up to the first non-NULL one.
//
// Not thread-safe: a tree is used by one thread at a time.
#pragma once

#include "engine/sql/expressions/expr_node.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zod {

class TZODExprNodeCase : public TZODExprNode {
public:
    // An empty CASE (searched until an input is set) or, with `coalesce`,
    // an empty COALESCE.
    explicit TZODExprNodeCase(bool coalesce = false);

    const char* ClassName() const override { return "TZODExprNodeCase"; }

    // ---- Building (the parser, or code that builds conditions itself).
    // The input value of the simple form. Precondition: no input yet.
    void SetInput(std::unique_ptr<TZODExprNode> input);
    // Appends a WHEN value (simple form) or condition (searched form) and
    // its THEN result.
    void AddWhen(std::unique_ptr<TZODExprNode> when, std::unique_ptr<TZODExprNode> then);
    // The ELSE result. Precondition: no ELSE yet.
    void SetElse(std::unique_ptr<TZODExprNode> elseResult);
    // Appends a COALESCE argument.
    void AddCoalesceArgument(std::unique_ptr<TZODExprNode> argument);

    // ---- Inspection.
    bool IsCoalesce() const { return Coalesce; }
    TZODExprNode* Input() const { return NodeAt(inputIndex_); }
    int32_t WhenCount() const { return static_cast<int32_t>(whenIndexes_.size()); }
    TZODExprNode* When(int32_t i) const { return NodeAt(whenIndexes_[static_cast<std::size_t>(i)]); }
    TZODExprNode* Then(int32_t i) const { return NodeAt(thenIndexes_[static_cast<std::size_t>(i)]); }
    TZODExprNode* Else() const { return NodeAt(elseIndex_); }
    int32_t CoalesceArgumentCount() const { return static_cast<int32_t>(coalesceIndexes_.size()); }
    TZODExprNode* CoalesceArgument(int32_t i) const {
        return NodeAt(coalesceIndexes_[static_cast<std::size_t>(i)]);
    }

    // ---- Node operations.
    // COALESCE: a copy of the first argument value that is not NULL, else
    // NULL. Simple CASE: the input is compared with each WHEN value by
    // TZODVariant::Compare (NULL equal to NULL and below every value, case
    // ignored); the first equal one gives its THEN value. Searched CASE:
    // the first condition that is True gives its THEN value; a condition
    // that is NULL counts as False, as everywhere else in SQL. Without a
    // match the ELSE value, or NULL. Errors of the operands and of the
    // comparison (30044) pass through.
    TZODVariant& GetValue() override { return Evaluate(nullptr); }
    TZODVariant& Evaluate(TZODEvalState* state) override;
    bool KeepsStateApart() const override { return true; }
    // The first THEN type folded with each further THEN type and then the
    // ELSE type by GetResultDataType (not for comparison); for COALESCE
    // every argument's type in order. Raises 30283 "Cannot determine
    // expression type" without results or when the types do not combine.
    uint8_t GetDataType() override;
    // Wraps in place, in a CAST node to GetDataType(), every THEN and ELSE
    // value (COALESCE: every argument) whose type differs and which is not
    // a CAST node yet, then answers the largest of their sizes. Raises the
    // errors of GetDataType and of the casts' GetDataSize (30466).
    int32_t GetDataSize() override;

    bool Coalesce;

private:
    TZODExprNode* NodeAt(int32_t index) const { return index < 0 ? nullptr : Operand(index); }
    int32_t Append(std::unique_ptr<TZODExprNode> node);
    // The operand positions of the results (THEN and ELSE, or the COALESCE
    // arguments), in order.
    std::vector<int32_t> ResultIndexes() const;

    int32_t inputIndex_ = -1;
    int32_t elseIndex_ = -1;
    std::vector<int32_t> whenIndexes_;
    std::vector<int32_t> thenIndexes_;
    std::vector<int32_t> coalesceIndexes_;
};

} // namespace zod
