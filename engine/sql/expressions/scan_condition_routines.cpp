// Expression-side scan-condition routines (see scan_condition_routines.h).
#include "engine/sql/expressions/scan_condition_routines.h"

#include "engine/sql/expressions/expr_node_boolean.h"
#include "engine/sql/expressions/expression.h"

#include <algorithm>

namespace zod {
namespace {

// Matches the ANDed conditions of an expression to index columns, and moves matched nodes out of
// the expression and back. Collect starts conditions and Extend widens one, both descending
// through AND nodes to the nodes accepted here, BETWEEN included. Removal and return pass
// ownership by unique_ptr, so a node belongs either to the expression or to the caller's vector.
bool IsCandidate(const TZODExprNode& node) {
    return node.GetScanNodeKind() == TZODScanNodeKind::Comparison ||
           (node.GetScanNodeKind() == TZODScanNodeKind::Logical &&
            (node.Operator == eoIsNull || node.Operator == eoIsNotNull || node.Operator == eoBetween));
}

bool IsAndNode(const TZODExprNode& node) { return node.Operator == eoAnd; }

// Nothing below a node other than AND is reached, since an operand of OR need not hold for a
// matching row. In a = 1 AND (b = 2 OR c = 3) only a = 1 is offered. One node can add conditions
// for several indexes.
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
        // Growth of FieldCount decides success, so a node that passes the check but adds no column
        // lets the search go on to the next operand.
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
    // With two index columns and FieldCount 2 there is no further key column to fill.
    if (condition.FieldCount >= indexDef.GetColumnCount()) return false;
    return Extend(expression.Root(), expression, condition, indexDef);
}

std::vector<std::unique_ptr<TZODExprNode>> RemoveScanConditionsFromNode(TZODExpression& expression,
                                                                        const TZODScanSearchConditionArray& array,
                                                                        int32_t first, int32_t second) {
    const auto chosen = [&](int32_t position) {
        return position >= 0 && position <= 255 && position < array.Count() ? position : -1;
    };
    // Equal choices are handled once: 3 and 3 give {3, -1}, while 300 and 2 give {-1, 2}.
    const int32_t positions[2] = {chosen(first), chosen(second) == chosen(first) ? -1 : chosen(second)};
    std::vector<std::unique_ptr<TZODExprNode>> detached;
    for (const int32_t position : positions) {
        if (position < 0) continue;
        const TZODScanSearchCondition& condition = array[position];
        const std::size_t pairs = std::min(condition.Expressions.size(), condition.Nodes.size());
        for (std::size_t j = 0; j < pairs; ++j) {
            // A condition can list nodes of several expressions; Expressions[j] tells which one
            // Nodes[j] came from.
            if (condition.Expressions[j] != &expression) continue;
            const TZODScanNode* node = condition.Nodes[j];
            // Read afresh for each pair, because ReleaseRoot in an earlier round may have emptied
            // the expression.
            TZODExprNode* root = expression.Root();
            if (node == nullptr || root == nullptr) continue;
            if (node == root) {
                detached.push_back(expression.ReleaseRoot());
                continue;
            }
            // Only direct operands of the root are compared; a node nested deeper stays in the
            // expression. An AND root stays in place even when it loses operands, so
            // AddScanConditionToNode can append to it again.
            for (int32_t i = 0; i < root->OperandCount(); ++i) {
                if (root->Operand(i) == node) {
                    detached.push_back(root->ExtractOperand(i));
                    break;
                }
            }
        }
    }
    return detached;
}

// Operand order is not restored: taking a out of a AND b and giving it back yields b AND a.
void AddScanConditionToNode(TZODExpression& expression, std::unique_ptr<TZODExprNode> node) {
    if (node == nullptr) return;
    TZODExprNode* root = expression.Root();
    if (root == nullptr) {
        expression.SetRoot(std::move(node));
    } else if (IsAndNode(*root)) {
        root->AddOperand(std::move(node));
    } else {
        auto conjunction = std::make_unique<TZODExprNodeBoolean>(eoAnd);
        // The old root moves into the new AND node before SetRoot installs that node, so it is
        // handed over and not copied.
        conjunction->AddOperand(expression.ReleaseRoot());
        conjunction->AddOperand(std::move(node));
        expression.SetRoot(std::move(conjunction));
    }
}

} // namespace zod
