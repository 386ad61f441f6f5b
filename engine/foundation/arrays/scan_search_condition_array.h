// TZODScanSearchConditionArray: the owned list of scan conditions that the
// table layer's scan planner builds for one scan, and the operations that
// turn comparisons inside expression conditions into key conditions, drop
// conditions made redundant by the chosen ones, and take the chosen
// conditions' nodes out of their expressions while the scan runs (and give
// them back afterwards). Not thread-safe; used under the table lock.
//
// Chosen positions ("first", "second") name the one or two conditions the
// planner picked; a position outside 0..255, or at or beyond Count, counts
// as no choice (the planner passes -1).
//
// Detaching and reattaching: DetachFromNodes remembers every node it takes
// out of an expression, and ReattachToNodes gives back exactly those, so a
// node that was never taken out is never added a second time. The array
// owns the nodes it took out until it gives them back; the caller runs
// ReattachToNodes when the scan ends, also after a failure (an array freed
// first frees the nodes it still holds).
#pragma once

#include "engine/foundation/arrays/scan_interfaces.h"
#include "engine/foundation/arrays/scan_search_condition.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace zod {

class TZODScanSearchConditionArray {
public:
    TZODScanSearchConditionArray() = default;
    TZODScanSearchConditionArray(TZODScanSearchConditionArray&&) noexcept = default;
    TZODScanSearchConditionArray& operator=(TZODScanSearchConditionArray&&) noexcept = default;

    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    // Condition `index`; precondition 0 <= index < Count.
    TZODScanSearchCondition& operator[](int32_t index) { return *items_[static_cast<std::size_t>(index)]; }
    const TZODScanSearchCondition& operator[](int32_t index) const { return *items_[static_cast<std::size_t>(index)]; }

    // Frees every condition.
    void Clear();

    // Frees condition `index` and closes the gap. Raises 10413 "Invalid item
    // number - ItemNo = %d, ItemCount = %d" outside 0..Count - 1.
    void Delete(int32_t index);

    // Appends an expression condition for `expression`: Operator 0, no key
    // buffer, FieldCount 0, IndexID -1.
    void AddNodeCondition(TZODScanExpression* expression);

    // Appends a copy (Assign) of `condition`, which must have an expression
    // or an index. Raises 10388 "Invalid scan condition - indexID = %d,
    // count = %d" (IndexID, Count) for one with neither; the memory
    // manager's errors from the copy.
    void Add(const TZODScanSearchCondition& condition);
    // Add for a condition its caller has done with: the same condition is
    // appended, but the key buffer (one holding bytes) and the lists move
    // instead of being copied (a key buffer the condition does not own is
    // copied, as Add does). `condition` is left without them.
    void Add(TZODScanSearchCondition&& condition);

    // Turns comparisons inside the expression conditions into key
    // conditions: every candidate node (a comparison, IS NULL or IS NOT
    // NULL, reached from the root through AND nodes) is offered each index
    // definition in order and, when its CanUseIndexColumn(0, 0, sessionID,
    // definition) answers true, appends key conditions. Then, when some
    // condition has an expression, every key condition is extended from the
    // expressions (ExtendConditionFromNodes with its own index definition).
    // With `boundingConditions`, a node refused for a definition appends
    // the key conditions that only bound a range of it instead
    // (AddBoundingScanConditions). Errors of the nodes pass through.
    void AssignIndexes(const TZODScanIndexDefs& indexDefs, int32_t sessionID, bool boundingConditions = false);

    // Extends key condition `index` on `indexDef` (null or fewer than 2
    // columns: nothing) column by column: in passes over `expressions`, the
    // first candidate node that can serve the condition's next column
    // (CanUseIndexColumn(FieldCount, Operator, -1, indexDef)) adds itself
    // (AddToScanCondition); passes repeat until one extends nothing.
    // Precondition: 0 <= index < Count.
    void ExtendConditionFromNodes(int32_t index, const TZODScanIndexDef* indexDef,
                                  std::span<TZODScanExpression* const> expressions);

    // Deletes every redundant condition other than the chosen ones, lowering
    // `first` and `second` as conditions before them go.
    void KeepChosen(int32_t& first, int32_t& second);

    // Takes the nodes that the chosen conditions took from the expressions
    // of this list's expression conditions out of those expressions: a root
    // node leaves the expression empty, any other leaves the root's operand
    // list. The scan then evaluates only the rest.
    void DetachFromNodes(int32_t first, int32_t second);

    // Gives back the nodes of the chosen conditions that DetachFromNodes took
    // out: to an empty expression as its root, else appended to the root's
    // operands.
    void ReattachToNodes(int32_t first, int32_t second);

private:
    // A node taken out of `expression` (not owned), held until given back.
    struct DetachedNode {
        TZODScanExpression* expression;
        std::unique_ptr<TZODScanNode> node;
    };

    // The chosen positions as valid indexes, or -1.
    int32_t Chosen(int32_t position) const;

    std::vector<std::unique_ptr<TZODScanSearchCondition>> items_;
    std::vector<DetachedNode> detached_;
};

} // namespace zod
