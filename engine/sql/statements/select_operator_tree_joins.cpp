// The joins of a SELECT tree (see select_operator_tree_internal.h): key
// lists from USING, ON and WHERE equalities, residual and placed ON parts.
#include "engine/sql/statements/select_operator_tree_internal.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/sql/expressions/expression.h"
#include "engine/sql/operators/ao_join.h"
#include "engine/sql/statements/statement_errors.h"
#include "engine/sql/statements/table_reference.h"

#include <utility>

namespace zod {

namespace {

// The name a USING key is qualified by: the reference's alias, or its table
// name; nothing for a join or a derived table without alias.
std::string JoinsKeyQualifier(const TZODTableReference& reference) {
    if (!reference.Alias.empty()) return reference.Alias;
    return reference.Kind == TZODTableReference::kStoredTable ? reference.TableName : std::string();
}

bool JoinsIsOuter(uint8_t joinType) {
    return joinType == TZODTableReference::kLeftJoin || joinType == TZODTableReference::kRightJoin ||
           joinType == TZODTableReference::kFullJoin;
}

} // namespace

std::unique_ptr<TZODAO> BuildJoinOperator(TZODTableReference& reference, std::unique_ptr<TZODAO> left,
                                          std::unique_ptr<TZODAO> right, TZODExpression* where) {
    const bool outer = JoinsIsOuter(reference.JoinType);
    TZODFields leftKeys;
    TZODFields rightKeys;
    if (!reference.Natural && reference.JoinType != TZODTableReference::kCrossJoin) {
        if (reference.UsingColumns != nullptr) {
            for (const std::string& name : *reference.UsingColumns) {
                TZODSelectListItem leftKey;
                leftKey.TableName = JoinsKeyQualifier(*reference.Left);
                leftKey.FieldName = name;
                leftKeys.Add(leftKey);
                TZODSelectListItem rightKey;
                rightKey.TableName = JoinsKeyQualifier(*reference.Right);
                rightKey.FieldName = name;
                rightKeys.Add(rightKey);
            }
        } else {
            if (reference.OnCondition != nullptr) {
                reference.OnCondition->ExtractJoinConditions(left.get(), right.get(), leftKeys, rightKeys);
            } else {
                for (TZODTableReference* child : {reference.Left.get(), reference.Right.get()})
                    if (child->Kind == TZODTableReference::kJoin && child->OnCondition != nullptr)
                        child->OnCondition->ExtractJoinConditions(left.get(), right.get(), leftKeys, rightKeys);
            }
            if (!outer && where != nullptr) where->ExtractJoinConditions(left.get(), right.get(), leftKeys, rightKeys);
        }
    }
    std::unique_ptr<TZODExpression> residual;
    if (outer && reference.OnCondition != nullptr && !reference.OnCondition->IsEmpty())
        residual = std::move(reference.OnCondition);
    auto join = std::make_unique<TZODAOJoin>(std::move(left), std::move(residual), &rightKeys, &leftKeys,
                                             reference.Natural, reference.JoinType, std::move(right));
    if (!outer && reference.OnCondition != nullptr && !reference.OnCondition->IsEmpty()) {
        reference.OnCondition->DistributeToJoins(join.get(), nullptr, false, true, nullptr);
        if (!reference.OnCondition->IsEmpty())
            throw EZODException(kErrOnNotApplicable, "ON condition for JOIN is not applicable");
    }
    return join;
}

std::unique_ptr<TZODAO> BuildCommaJoin(std::unique_ptr<TZODAO> left, std::unique_ptr<TZODAO> right,
                                       TZODExpression* where) {
    TZODFields leftKeys;
    TZODFields rightKeys;
    const int32_t keys = where != nullptr ? where->ExtractJoinConditions(left.get(), right.get(), leftKeys, rightKeys) : 0;
    return std::make_unique<TZODAOJoin>(std::move(left), nullptr, &rightKeys, &leftKeys, false,
                                        keys > 0 ? TZODAOJoin::kJoinInner : TZODAOJoin::kJoinCross, std::move(right));
}

} // namespace zod
