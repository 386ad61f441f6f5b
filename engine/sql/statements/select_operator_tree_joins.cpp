// The joins of a SELECT tree (see select_operator_tree_internal.h): key
// lists from USING, ON and WHERE equalities, residual and placed ON parts.
#include "engine/sql/statements/select_operator_tree_internal.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/sql/expressions/expression.h"
#include "engine/sql/operators/ao_join.h"
#include "engine/sql/statements/statement_errors.h"
#include "engine/sql/statements/table_reference.h"

#include "engine/sql/expressions/expr_node.h"
#include "engine/sql/expressions/expr_node_field.h"
#include "platform/text/ansi_case.h"

#include <algorithm>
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

// Whether `conjunct` compares two columns both qualified by names that the
// table scan `item` does not go by: a table scan finds no column under
// another table's name, so the conjunct names no column of `item` and
// cannot link it.
bool JoinsNamesOtherTables(TZODExprNode& conjunct, const TZODAO& item) {
    if (!item.IsTableScan || conjunct.OperandCount() != 2) return false;
    for (int32_t i = 0; i < 2; ++i) {
        const auto* field = dynamic_cast<const TZODExprNodeField*>(conjunct.Operand(i));
        if (field == nullptr || field->Qualifier.empty() || platform::AnsiSameText(field->Qualifier, item.TableName) ||
            platform::AnsiSameText(field->Qualifier, item.TableAlias))
            return false;
    }
    return true;
}

// Whether a conjunct of `where` (or `where` itself) is an equality between a
// column of `joined` and a column of `item`. A look-up that fails (an
// ambiguous name) counts as no link: the join made then raises it.
//
// Between two table scans a conjunct that names neither of `item`'s names
// is passed over without a look-up: a table scan finds at most one column
// for a name, so the look-up could neither link nor fail, and the columns
// it would mark visible in `joined` are marked when the next join over
// `joined` takes its keys from the same conjuncts.
bool JoinsLinked(TZODExpression* where, TZODAO* joined, TZODAO* item) {
    if (where == nullptr || where->Root() == nullptr) return false;
    TZODExprNode* root = where->Root();
    const bool betweenScans = joined->IsTableScan && item->IsTableScan;
    try {
        if (root->Operator != eoAnd) {
            if (betweenScans && JoinsNamesOtherTables(*root, *item)) return false;
            return root->OperandCount() == 2 && root->IsJoinCondition(joined, item);
        }
        for (int32_t i = 0; i < root->OperandCount(); ++i) {
            TZODExprNode* conjunct = root->Operand(i);
            if (conjunct == nullptr || (betweenScans && JoinsNamesOtherTables(*conjunct, *item))) continue;
            if (conjunct->IsJoinCondition(joined, item)) return true;
        }
    } catch (const EZODException&) {
        return false;
    }
    return false;
}

// Which of `items` the column `fieldNo` of `op` comes from: its source is
// followed down through the joins made over the items.
size_t JoinsColumnOrigin(const TZODAO& op, int32_t fieldNo, const std::vector<const TZODAO*>& items) {
    const TZODAO* current = &op;
    int32_t column = fieldNo;
    for (;;) {
        const TZODFieldLink& link = current->Fields[static_cast<size_t>(column)];
        const auto found = std::find(items.begin(), items.end(), link.SourceOperator);
        if (found != items.end()) return static_cast<size_t>(found - items.begin());
        if (link.SourceOperator == nullptr) return items.size();
        current = link.SourceOperator;
        column = link.SourceFieldNo;
    }
}

} // namespace

std::unique_ptr<TZODAO> BuildCommaJoins(std::vector<std::unique_ptr<TZODAO>> items, TZODExpression* where) {
    std::vector<const TZODAO*> itemOrder;
    for (const auto& item : items) itemOrder.push_back(item.get());
    std::unique_ptr<TZODAO> source = std::move(items[0]);
    std::vector<std::unique_ptr<TZODAO>> waiting;
    for (size_t i = 1; i < items.size(); ++i) waiting.push_back(std::move(items[i]));
    bool reordered = false;
    while (!waiting.empty()) {
        size_t next = 0;
        if (!JoinsLinked(where, source.get(), waiting[0].get())) {
            for (size_t j = 1; j < waiting.size(); ++j)
                if (JoinsLinked(where, source.get(), waiting[j].get())) {
                    next = j;
                    reordered = true;
                    break;
                }
        }
        std::unique_ptr<TZODAO> right = std::move(waiting[next]);
        waiting.erase(waiting.begin() + static_cast<std::ptrdiff_t>(next));
        source = BuildCommaJoin(std::move(source), std::move(right), where);
    }
    if (reordered) {
        // The columns of the items' order, named as that order names them.
        std::vector<size_t> origin;
        for (int32_t i = 0; i < source->FieldCount(); ++i) origin.push_back(JoinsColumnOrigin(*source, i, itemOrder));
        std::vector<size_t> positions(origin.size());
        for (size_t i = 0; i < positions.size(); ++i) positions[i] = i;
        std::stable_sort(positions.begin(), positions.end(),
                         [&](size_t a, size_t b) { return origin[a] < origin[b]; });
        static_cast<TZODAOJoin&>(*source).ReorderColumns(positions);
    }
    return source;
}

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
