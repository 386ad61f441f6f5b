// TZODScanSearchCondition: one condition of a planned scan, either a key
// condition on one index (Operator, KeyBuffer, FieldCount, IndexID) or an
// expression condition (Expression; the scan evaluates it on every record).
// Key conditions remember the expressions and nodes merged into them so
// that the scan can take those nodes out of their expressions while it runs.
// The scan planner of the table layer builds them, and the expression
// nodes fill them. Not thread-safe.
#pragma once

#include "engine/foundation/arrays/condition_type.h"
#include "engine/foundation/arrays/scan_interfaces.h"

#include <cstdint>
#include <vector>

namespace zod {

class TZODScanSearchCondition {
public:
    // No key buffer, IndexID -1, no expression, Operator and FieldCount 0,
    // empty lists; `bufferNotOwned` says whether key buffers put here later
    // belong to someone else.
    explicit TZODScanSearchCondition(bool bufferNotOwned = false) : BufferNotOwned(bufferNotOwned) {}

    // Frees the key buffer unless it is not owned.
    ~TZODScanSearchCondition();

    TZODScanSearchCondition(const TZODScanSearchCondition&) = delete;
    TZODScanSearchCondition& operator=(const TZODScanSearchCondition&) = delete;

    // Makes this condition a copy of `source`: its own key buffer is freed
    // (unless not owned) and replaced by a new copy of source's
    // KeyBufferSize bytes (none when source has no buffer or a size of 0), which this
    // condition owns; the other fields are copied; Expressions and Nodes
    // become copies of source's lists (the entries are shared). Raises the
    // memory manager's errors, leaving this condition as it was; 30137
    // "Memory overrun detected" after the copy when the old buffer was overrun.
    void Assign(const TZODScanSearchCondition& source);

    // Frees KeyBuffer (through the engine memory manager) unless it is
    // null or not owned, and sets it to null. Raises 30137 when the block
    // was overrun (it is freed all the same).
    void FreeKeyBuffer();

    // The filter expression the condition stands for; null for a key
    // condition. Not owned.
    TZODScanExpression* Expression = nullptr;
    // Condition type (condition_type.h); ctNone for an expression condition.
    uint8_t Operator = ctNone;
    // A record image (null flags and field data laid out like a record
    // buffer) holding the comparison values; a block of the engine memory
    // manager, owned unless BufferNotOwned. Null when none.
    uint8_t* KeyBuffer = nullptr;
    int32_t KeyBufferSize = 0;
    // How many leading columns of the index the condition covers.
    int32_t FieldCount = 0;
    // Object ID of the index definition; -1 for none.
    int32_t IndexID = -1;
    // The condition needs no evaluation on each record (its truth is
    // guaranteed elsewhere); it may be dropped when not chosen for the scan.
    bool Redundant = false;
    // The expressions whose nodes were merged into this condition, and those
    // nodes: Nodes[i] belongs to Expressions[i].
    std::vector<TZODScanExpression*> Expressions;
    std::vector<TZODScanNode*> Nodes;
    // KeyBuffer belongs to someone else and is never freed here.
    bool BufferNotOwned = false;
    // String columns compare only as many characters as the search value has.
    bool PartialKey = false;
    // Set on both bounds of a range that holds exactly the records one node
    // accepts although the node stays in its expression (a BETWEEN in case
    // forms, see AddBoundingScanConditions): that node and its expression.
    // A scan on these two bounds alone need not test the node again.
    // Null otherwise; not owned.
    const TZODScanNode* ExactRangeNode = nullptr;
    const TZODScanExpression* ExactRangeExpression = nullptr;
};

} // namespace zod
