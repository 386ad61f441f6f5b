// TZODScanSearchConditionArray (see scan_search_condition_array.h).
#include "engine/foundation/arrays/scan_search_condition_array.h"

#include "engine/foundation/arrays/array_errors.h"
#include "engine/foundation/core/ezod_exception.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace zod {
namespace {

// Turns the comparisons held in filter expressions into key conditions on indexes, then lends
// their nodes out of the expressions for the length of a scan. AssignIndexes finds usable nodes
// through WalkCandidates and lengthens the resulting keys through ExtendFrom, both of which
// descend through AND only. Once positions are picked, KeepChosen prunes the list and corrects
// them, and DetachFromNodes and ReattachToNodes must then get the same positions over an unchanged
// list. Those two share detached_, which owns each node between the calls.
bool IsCandidate(const TZODScanNode& node) {
    switch (node.GetScanNodeKind()) {
    case TZODScanNodeKind::Comparison: return true;
    case TZODScanNodeKind::Logical:
        // Null tests and BETWEEN share the Logical kind with AND, so the operator has to tell them
        // apart. AND itself yields false here, which lets callers go on to their IsAnd branch.
        return node.GetOperator() == kScanOperatorIsNull || node.GetOperator() == kScanOperatorIsNotNull ||
               node.GetOperator() == kScanOperatorBetween;
    default: return false;
    }
}

bool IsAnd(const TZODScanNode& node) {
    return node.GetScanNodeKind() == TZODScanNodeKind::Logical && node.GetOperator() == kScanOperatorAnd;
}

// Calls `visit` on every candidate node reached from `node` through AND
// nodes, operands in order.
template <typename Visit>
void WalkCandidates(TZODScanNode* node, const Visit& visit) {
    if (!node) return;
    if (IsCandidate(*node)) {
        visit(*node);
    } else if (IsAnd(*node)) {
        // Each operand of an AND must hold for a record to pass, so one operand alone may narrow
        // the scan. Under other logical nodes that does not follow: of "a = 1 AND (b = 2 OR c =
        // 3)" only "a = 1" is visited.
        for (int32_t i = 0; i < node->GetOperandCount(); ++i) WalkCandidates(node->GetOperand(i), visit);
    }
}

// Lets the first candidate node under `node` (AND operands in order) that
// can serve the condition's next column add itself; whether one did.
bool ExtendFrom(TZODScanNode* node, TZODScanSearchCondition& condition, const TZODScanIndexDef& indexDef,
                TZODScanExpression& owner) {
    if (!node) return false;
    if (IsCandidate(*node)) {
        // FieldCount doubles as the zero-based position of the next column: with 2 columns
        // covered, column 2 is asked for. The count is tested first so that a fully covered index
        // is never asked about a column past its end.
        if (condition.FieldCount >= indexDef.GetColumnCount() ||
            !node->CanUseIndexColumn(condition.FieldCount, condition.Operator, -1, indexDef))
            return false;
        const int32_t before = condition.FieldCount;
        node->AddToScanCondition(condition, indexDef, owner);
        // Only a column actually added counts: a node that agrees and then
        // adds nothing must not keep the passes going for ever.
        return condition.FieldCount > before;
    }
    if (IsAnd(*node)) {
        // Stops at the first success, because the condition now needs a different column, which an
        // operand already passed over may serve.
        for (int32_t i = 0; i < node->GetOperandCount(); ++i)
            if (ExtendFrom(node->GetOperand(i), condition, indexDef, owner)) return true;
    }
    return false;
}

} // namespace

int32_t TZODScanSearchConditionArray::Chosen(int32_t position) const {
    // Maps each unusable position to -1, which equals no list index; with Count 3, position 3
    // gives -1 and position 2 stays 2.
    return position >= 0 && position <= 255 && position < Count() ? position : -1;
}

// Leaves detached_ alone. ReattachToNodes looks its nodes up through the conditions, so it has to
// run before they are cleared.
void TZODScanSearchConditionArray::Clear() { items_.clear(); }

void TZODScanSearchConditionArray::Delete(int32_t index) {
    if (index < 0 || index >= Count())
        throw EZODException::CreateFmt(kErrScanItemNumber, "Invalid item number - ItemNo = %d, ItemCount = %d", index, Count());
    if (!items_[static_cast<size_t>(index)]) throw EZODException(kErrScanItemNil, "Nil pointer occured");
    // Later conditions move down one place, so positions saved by a caller go stale; KeepChosen
    // adjusts its two for this reason.
    items_.erase(items_.begin() + index);
}

void TZODScanSearchConditionArray::AddNodeCondition(TZODScanExpression* expression) {
    auto condition = std::make_unique<TZODScanSearchCondition>();
    condition->Expression = expression;
    items_.push_back(std::move(condition));
}

void TZODScanSearchConditionArray::Add(const TZODScanSearchCondition& condition) {
    if (!condition.Expression && condition.IndexID == -1)
        throw EZODException::CreateFmt(kErrScanConditionInvalid, "Invalid scan condition - indexID = %d, count = %d", condition.IndexID,
                                       Count());
    // The copy is complete before it enters the list, so a failing Assign leaves the list
    // unchanged.
    auto copy = std::make_unique<TZODScanSearchCondition>();
    copy->Assign(condition);
    items_.push_back(std::move(copy));
}

void TZODScanSearchConditionArray::Add(TZODScanSearchCondition&& condition) {
    if (condition.BufferNotOwned) {
        // Taking over a borrowed pointer would make the list free a block that belongs to someone
        // else. The const view selects the copying overload, whose Assign gives the item its own
        // buffer.
        Add(std::as_const(condition));
        return;
    }
    if (!condition.Expression && condition.IndexID == -1)
        throw EZODException::CreateFmt(kErrScanConditionInvalid, "Invalid scan condition - indexID = %d, count = %d", condition.IndexID,
                                       Count());
    // The new item is in the list before anything moves, so that a failure
    // leaves the condition as it was.
    items_.push_back(std::make_unique<TZODScanSearchCondition>());
    TZODScanSearchCondition& taken = *items_.back();
    // What a copy holds: no buffer without bytes to copy (a buffer of no
    // size stays with the condition, which frees it).
    if (condition.KeyBufferSize > 0 && condition.KeyBuffer != nullptr) {
        taken.KeyBuffer = condition.KeyBuffer;
        taken.KeyBufferSize = condition.KeyBufferSize;
        // Without this both destructors would free the same block. BufferNotOwned keeps its
        // default false in the new item, which makes the list the owner.
        condition.KeyBuffer = nullptr;
        condition.KeyBufferSize = 0;
    }
    taken.Expression = condition.Expression;
    taken.Operator = condition.Operator;
    taken.FieldCount = condition.FieldCount;
    taken.IndexID = condition.IndexID;
    taken.Redundant = condition.Redundant;
    taken.PartialKey = condition.PartialKey;
    taken.ExactRangeNode = condition.ExactRangeNode;
    taken.ExactRangeExpression = condition.ExactRangeExpression;
    taken.Expressions = std::move(condition.Expressions);
    taken.Nodes = std::move(condition.Nodes);
    // A moved-from vector is only guaranteed to be valid, not empty, hence the explicit clears.
    condition.Expressions.clear();
    condition.Nodes.clear();
}

void TZODScanSearchConditionArray::AssignIndexes(const TZODScanIndexDefs& indexDefs, int32_t sessionID,
                                                 bool boundingConditions) {
    // Key conditions appended on the way have no expression, so walking the
    // growing list by position visits each expression condition once.
    for (int32_t i = 0; i < Count(); ++i) {
        TZODScanExpression* expression = (*this)[i].Expression;
        if (!expression) continue;
        WalkCandidates(expression->GetScanRoot(), [&](TZODScanNode& node) {
            for (int32_t d = 0; d < indexDefs.Count(); ++d) {
                const TZODScanIndexDef& def = indexDefs.GetItem(d);
                // Column 0 with operator 0 asks whether the node can start a key on this index.
                // One node may do so for several definitions, leaving alternative conditions in
                // the list.
                if (node.CanUseIndexColumn(0, 0, sessionID, def))
                    node.AddScanConditions(*this, def, *expression);
                else if (boundingConditions)
                    node.AddBoundingScanConditions(*this, sessionID, def, *expression);
            }
        });
    }

    std::vector<TZODScanExpression*> expressions;
    for (const auto& condition : items_)
        if (condition->Expression) expressions.push_back(condition->Expression);
    if (expressions.empty()) return;
    // Runs after the first loop has finished, so it covers the conditions just appended as well as
    // key conditions that were in the list before the call.
    for (int32_t i = 0; i < Count(); ++i)
        if (!(*this)[i].Expression) ExtendConditionFromNodes(i, indexDefs.GetByID((*this)[i].IndexID), expressions);
}

void TZODScanSearchConditionArray::ExtendConditionFromNodes(int32_t index, const TZODScanIndexDef* indexDef,
                                                             std::span<TZODScanExpression* const> expressions) {
    assert(index >= 0 && index < Count());
    if (!indexDef || indexDef->GetColumnCount() < 2 || index < 0 || index >= Count()) return;
    TZODScanSearchCondition& condition = (*this)[index];
    bool extended;
    // Ends because each successful round raises FieldCount and ExtendFrom refuses at the column
    // count. On index (a, b, c) with a covered, "c = 3 AND b = 2" can add b in the first round and
    // c in the second.
    do {
        extended = false;
        for (TZODScanExpression* expression : expressions) {
            if (expression && ExtendFrom(expression->GetScanRoot(), condition, *indexDef, *expression)) {
                extended = true;
                break;
            }
        }
    } while (extended);
}

void TZODScanSearchConditionArray::KeepChosen(int32_t& first, int32_t& second) {
    // Every position is examined, the last one included.
    int32_t i = 0;
    while (i < Count()) {
        const bool chosen = i == Chosen(first) || i == Chosen(second);
        if (!chosen && (*this)[i].Redundant) {
            Delete(i);
            // Same range as in Chosen, so a -1 is not touched. With first = 2 and second = 0,
            // deleting position 1 makes first 1 and leaves second. A position at or beyond Count
            // stays beyond it, since both drop by one.
            if (first >= 0 && first <= 255 && first > i) --first;
            if (second >= 0 && second <= 255 && second > i) --second;
            i = 0;
        } else {
            ++i;
        }
    }
}

void TZODScanSearchConditionArray::DetachFromNodes(int32_t first, int32_t second) {
    // When both positions name the same condition the second becomes -1, so its nodes are handled
    // once.
    const int32_t chosen[2] = {Chosen(first), Chosen(second) == Chosen(first) ? -1 : Chosen(second)};
    for (const auto& holder : items_) {
        TZODScanExpression* expression = holder->Expression;
        if (!expression) continue;
        for (int32_t position : chosen) {
            if (position < 0) continue;
            const TZODScanSearchCondition& condition = (*this)[position];
            const size_t pairs = std::min(condition.Expressions.size(), condition.Nodes.size());
            for (size_t j = 0; j < pairs; ++j) {
                if (condition.Expressions[j] != expression) continue;
                TZODScanNode* node = condition.Nodes[j];
                // Read anew for each pair, because an earlier pair may have taken the root and
                // left the expression empty.
                TZODScanNode* root = expression->GetScanRoot();
                if (!node || !root) continue;
                std::unique_ptr<TZODScanNode> taken =
                    root == node ? expression->ReplaceScanRoot(nullptr) : root->DetachOperand(node);
                // Only a node really handed over is recorded; this record is what later allows it
                // to be given back.
                if (taken) detached_.push_back({expression, std::move(taken)});
            }
        }
    }
}

void TZODScanSearchConditionArray::ReattachToNodes(int32_t first, int32_t second) {
    const int32_t chosen[2] = {Chosen(first), Chosen(second) == Chosen(first) ? -1 : Chosen(second)};
    for (int32_t position : chosen) {
        if (position < 0) continue;
        const TZODScanSearchCondition& condition = (*this)[position];
        const size_t pairs = std::min(condition.Expressions.size(), condition.Nodes.size());
        for (size_t j = 0; j < pairs; ++j) {
            TZODScanExpression* expression = condition.Expressions[j];
            const TZODScanNode* node = condition.Nodes[j];
            // Matches by pointer identity on both expression and node, so a pair that was not
            // detached finds nothing and its expression stays as it is.
            const auto taken = std::find_if(detached_.begin(), detached_.end(), [&](const DetachedNode& d) {
                return d.expression == expression && d.node.get() == node;
            });
            if (taken == detached_.end()) continue; // never taken out
            // Ownership moves out before the erase, which would otherwise destroy the node along
            // with its entry.
            std::unique_ptr<TZODScanNode> owned = std::move(taken->node);
            detached_.erase(taken);
            // A remaining root gets the node at the end of its operands, so order can change:
            // AND(a, b, c) with a lent out comes back as AND(b, c, a). An empty expression means
            // the node was itself the root.
            if (TZODScanNode* root = expression->GetScanRoot())
                root->AppendOperand(std::move(owned));
            else
                expression->ReplaceScanRoot(std::move(owned));
        }
    }
}

} // namespace zod
