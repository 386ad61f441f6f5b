// TZODEvalState: what changes from one evaluation of an expression tree to
// the next, kept apart from the tree so that one prepared tree serves many
// evaluators (cursors, sessions, threads), each with its own state: the
// record buffers the fields of the inner and the outer side read from, and
// one slot per node of the tree (numbered when the tree is prepared): the
// node's value, and for aggregates the running sum and count of the group.
// The tree itself holds only what parsing, binding and preparing decided.
//
// Making a state allocates nothing; its value slots are made on its first
// evaluation and reused after that, so evaluating record after record
// allocates nothing for the state.
//
// Thread safety: a state is used by one thread at a time.
#pragma once

#include "engine/foundation/types/zod_variant.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zod {

class TZODEvalState {
public:
    // The record the fields of side `outerSide` read from next (not owned;
    // nullptr: the fields' own buffers, i.e. the cursor's record buffer or
    // the last TZODExprNode::SetRecordBuffer). Never raises.
    void SetRecordBuffer(const uint8_t* buffer, bool outerSide) { buffers_[outerSide ? 1 : 0] = buffer; }
    const uint8_t* RecordBuffer(bool outerSide) const { return buffers_[outerSide ? 1 : 0]; }

    // Makes at least `count` slots (existing slots keep their values).
    void ReserveSlots(int32_t count) {
        if (count > 0 && slots_.size() < static_cast<std::size_t>(count)) slots_.resize(static_cast<std::size_t>(count));
    }
    int32_t SlotCount() const { return static_cast<int32_t>(slots_.size()); }
    // Slot `slot` (0 <= slot < SlotCount()): the node's value, and an
    // aggregate's running sum and count.
    TZODVariant& SlotValue(int32_t slot) { return slots_[static_cast<std::size_t>(slot)].Value; }
    TZODVariant& SlotSum(int32_t slot) { return slots_[static_cast<std::size_t>(slot)].Sum; }
    int32_t& SlotCounter(int32_t slot) { return slots_[static_cast<std::size_t>(slot)].Count; }

private:
    struct TSlot {
        TZODVariant Value;
        TZODVariant Sum;
        int32_t Count = 0;
    };

    std::array<const uint8_t*, 2> buffers_{nullptr, nullptr};
    std::vector<TSlot> slots_;
};

} // namespace zod
