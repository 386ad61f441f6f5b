// Placement of a query's conditions on its operator tree: pushing the
// conjuncts of a WHERE, ON or HAVING condition down to the operators that
// can compute them, and taking field = field equalities between the two
// inputs of a join out as the join's key columns (see expression.h).
#include "engine/foundation/arrays/integer_array.h"
#include "engine/sql/expressions/ao_condition_target.h"
#include "engine/sql/expressions/expr_node_boolean.h"
#include "engine/sql/expressions/expr_node_field.h"
#include "engine/sql/expressions/expression.h"
#include "engine/sql/expressions/select_list_fields.h"

#include <vector>

namespace zod {
namespace {

bool IsConditionAndNode(const TZODExprNode* node) { return node != nullptr && node->Operator == eoAnd; }

// How many columns of `op` the field names, without making any visible.
int32_t CountColumns(TZODAOColumns& op, const TZODExprNodeField& field, bool keepHidden) {
    TZODIntegerArray found(0, 10, 100);
    return op.FindFields(field.FieldName, field.Qualifier, false, keepHidden, &found, false);
}

// Whether no field of `node`'s tree that the last IsComputableIn took for
// an outer reference is a column of `scope`, the operator the placement
// started from: such a field belongs to this query, and taking it from the
// outer query in one input would read the wrong value.
bool OuterReferencesOutside(const TZODExprNode* node, TZODAOColumns& scope, bool flag) {
    if (node == nullptr) return true;
    if (const auto* field = dynamic_cast<const TZODExprNodeField*>(node))
        return !field->OuterReference || CountColumns(scope, *field, flag) == 0;
    for (int32_t i = 0; i < node->OperandCount(); ++i)
        if (!OuterReferencesOutside(node->Operand(i), scope, flag)) return false;
    return true;
}

struct TPlacement {
    TZODAOConditionTarget& scope;
    TZODAOColumns* otherOp;
    bool flag;
    bool recurse;
    TZODCursor* cursor;
};

bool Placeable(TZODExprNode* conjunct, TZODAOConditionTarget& op, const TPlacement& placement) {
    if (conjunct == nullptr) return false;
    if (!conjunct->IsComputableIn(&op, placement.otherOp, placement.flag, placement.cursor)) return false;
    return &op == &placement.scope || OuterReferencesOutside(conjunct, placement.scope, placement.flag);
}

void Distribute(TZODExpression& expression, TZODAOConditionTarget* op, const TPlacement& placement) {
    if (op == nullptr || expression.Root() == nullptr) return;
    if (placement.recurse && !op->IsOuterJoin()) {
        Distribute(expression, op->GetLeftInput(), placement);
        Distribute(expression, op->GetRightInput(), placement);
    }
    TZODExprNode* root = expression.Root();
    if (root == nullptr) return;

    std::unique_ptr<TZODExprNode> taken;
    if (!IsConditionAndNode(root)) {
        if (Placeable(root, *op, placement)) taken = expression.ReleaseRoot();
    } else {
        // Decide first, move afterwards: a look-up that fails part-way
        // leaves the condition whole.
        std::vector<int32_t> positions;
        for (int32_t i = 0; i < root->OperandCount(); ++i)
            if (Placeable(root->Operand(i), *op, placement)) positions.push_back(i);
        bool combined = false;
        for (auto it = positions.rbegin(); it != positions.rend(); ++it) {
            std::unique_ptr<TZODExprNode> conjunct = root->ExtractOperand(*it);
            if (!taken) {
                taken = std::move(conjunct);
            } else if (!combined) {
                auto conjunction = std::make_unique<TZODExprNodeBoolean>(eoAnd);
                conjunction->AddOperand(std::move(conjunct));
                conjunction->AddOperand(std::move(taken));
                taken = std::move(conjunction);
                combined = true;
            } else {
                taken->InsertOperand(0, std::move(conjunct)); // keep the conjuncts' order
            }
        }
        if (root->OperandCount() == 0) expression.SetRoot(nullptr);
    }
    if (taken) op->AddCondition(std::make_unique<TZODExpression>(std::move(taken)));
}

} // namespace

void TZODExpression::DistributeToJoins(TZODAOConditionTarget* op, TZODAOColumns* otherOp, bool flag, bool recurse,
                                       TZODCursor* cursor) {
    TreeChanged();
    if (op == nullptr) return;
    const TPlacement placement{*op, otherOp, flag, recurse, cursor};
    Distribute(*this, op, placement);
}

int32_t TZODExpression::ExtractJoinConditions(TZODAOColumns* op, TZODAOColumns* otherOp, TZODFields& leftFields,
                                              TZODFields& rightFields) {
    TreeChanged();
    if (!root_) return 0;
    // Appends the key pair of an accepted equality, the column of `op` to
    // the left list whichever side of the = it stands on.
    const auto addKeys = [&](TZODExprNode& condition) {
        auto* first = dynamic_cast<TZODExprNodeField*>(condition.Operand(0));
        auto* second = dynamic_cast<TZODExprNodeField*>(condition.Operand(1));
        if (first == nullptr || second == nullptr) return;
        if (op == nullptr || CountColumns(*op, *first, false) != 1) std::swap(first, second);
        TZODSelectListItem left;
        left.TableName = first->Qualifier;
        left.FieldName = first->FieldName;
        TZODSelectListItem right;
        right.TableName = second->Qualifier;
        right.FieldName = second->FieldName;
        leftFields.Add(left);
        rightFields.Add(right);
    };

    int32_t extracted = 0;
    if (IsConditionAndNode(root_.get())) {
        int32_t i = 0;
        while (i < root_->OperandCount()) {
            TZODExprNode* conjunct = root_->Operand(i);
            if (conjunct == nullptr || !conjunct->IsJoinCondition(op, otherOp)) {
                ++i;
                continue;
            }
            addKeys(*conjunct);
            root_->ExtractOperand(i).reset();
            ++extracted;
        }
        if (root_->OperandCount() == 0) root_.reset();
    } else if (root_->OperandCount() == 2 && root_->IsJoinCondition(op, otherOp)) {
        addKeys(*root_);
        root_.reset();
        extracted = 1;
    }
    return extracted;
}

} // namespace zod
