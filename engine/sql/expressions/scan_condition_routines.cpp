// Expression-side scan-condition routines (see scan_condition_routines.h).
#include "engine/sql/expressions/scan_condition_routines.h"

#include "engine/sql/expressions/expr_node_boolean.h"
#include "engine/sql/expressions/expression.h"

#include <algorithm>

namespace zod {
namespace {

bool IsCandidate(const TZODExprNode& node) {
    return node.GetScanNodeKind() == TZODScanNodeKind::Comparison ||
           (node.GetScanNodeKind() == TZODScanNodeKind::Logical &&
            (node.Operator == eoIsNull || node.Operator == eoIsNotNull));
}

bool IsAndNode(const TZODExprNode& node) { return node.Operator == eoAnd; }

void Collect(TZODExprNode* node, TZODExpression& expression, const TZODScanIndexDefs& indexDefs,
             TZODScanSearchConditionArray& array, int32_t sessionID) {
    if (node == nullptr) return;
    if (IsCandidate(*node)) {
        for (int32_t i = 0; i < indexDefs.Count(); ++i) {
            const TZODScanIndexDef& def = indexDefs.GetItem(i);
            if (node->CanUseIndexColumn(0, 0, sessionID, def)) node->AddScanConditions(array, def, expression);
        }
    } else if (IsAndNode(*node)) {
        for (int32_t i = 0; i < node->OperandCount(); ++i)
            Collect(node->Operand(i), expression, indexDefs, array, sessionID);
    }
}

bool Extend(TZODExprNode* node, TZODExpression& expression, TZODScanSearchCondition& condition,
            const TZODScanIndexDef& indexDef) {
    if (node == nullptr) return false;
    if (IsCandidate(*node)) {
        if (!node->CanUseIndexColumn(condition.FieldCount, condition.Operator, -1, indexDef)) return false;
        const int32_t before = condition.FieldCount;
        node->AddToScanCondition(condition, indexDef, expression);
        return condition.FieldCount > before;
    }
    if (IsAndNode(*node)) {
        for (int32_t i = 0; i < node->OperandCount(); ++i)
            if (Extend(node->Operand(i), expression, condition, indexDef)) return true;
    }
    return false;
}

} // namespace

void CollectNodeScanConditions(TZODExpression& expression, const TZODScanIndexDefs& indexDefs,
                               TZODScanSearchConditionArray& array, int32_t sessionID) {
    Collect(expression.Root(), expression, indexDefs, array, sessionID);
}

bool CanNodeUseIndex(TZODExpression& expression, TZODScanSearchCondition& condition,
                     const TZODScanIndexDef& indexDef) {
    if (condition.FieldCount >= indexDef.GetColumnCount()) return false;
    return Extend(expression.Root(), expression, condition, indexDef);
}

void RemoveScanConditionsFromNode(TZODExpression& expression, const TZODScanSearchConditionArray& array,
                                  int32_t first, int32_t second) {
    const auto chosen = [&](int32_t position) {
        return position >= 0 && position <= 255 && position < array.Count() ? position : -1;
    };
    const int32_t positions[2] = {chosen(first), chosen(second) == chosen(first) ? -1 : chosen(second)};
    for (const int32_t position : positions) {
        if (position < 0) continue;
        const TZODScanSearchCondition& condition = array[position];
        const std::size_t pairs = std::min(condition.Expressions.size(), condition.Nodes.size());
        for (std::size_t j = 0; j < pairs; ++j) {
            if (condition.Expressions[j] != &expression) continue;
            TZODScanNode* node = condition.Nodes[j];
            TZODExprNode* root = expression.Root();
            if (node == nullptr || root == nullptr) continue;
            if (node == root)
                expression.SetScanRoot(nullptr);
            else
                root->RemoveOperand(node);
        }
    }
}

void AddScanConditionToNode(TZODExpression& expression, TZODExprNode* node) {
    if (node == nullptr) return;
    std::unique_ptr<TZODExprNode> owned(node);
    TZODExprNode* root = expression.Root();
    if (root == nullptr) {
        expression.SetRoot(std::move(owned));
    } else if (IsAndNode(*root)) {
        root->AddOperand(std::move(owned));
    } else {
        auto conjunction = std::make_unique<TZODExprNodeBoolean>(eoAnd);
        conjunction->AddOperand(expression.ReleaseRoot());
        conjunction->AddOperand(std::move(owned));
        expression.SetRoot(std::move(conjunction));
    }
}

} // namespace zod
