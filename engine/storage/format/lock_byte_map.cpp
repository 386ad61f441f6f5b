// Positions of the lock bytes (see lock_byte_map.h).
#include "engine/storage/format/lock_byte_map.h"

namespace zod {

// Computes lock byte positions without taking locks. The header area positions follow the offsets
// in the given layout, so it must already match the file. Table lock bytes are grouped by type,
// then by slot, so processes sharing a file must use the same slot count.
int64_t TablesLockPosition(const TZODFileLayout& layout) { return layout.ReservedBlockOffset + kTablesLockBlockOffset; }

int64_t HeaderLockPosition(const TZODFileLayout& layout) { return layout.ReservedBlockOffset + kHeaderLockBlockOffset; }

int64_t ObjectIDLockPosition(const TZODFileLayout& layout) { return layout.ObjectIDOffset; }

int64_t SessionSlotPosition(int32_t slot) { return slot; }

int64_t TableLocksFileSize(int32_t slotCount) { return static_cast<int64_t>(kTableLocksBytesPerSlot) * slotCount; }

// The division drops an incomplete slot: 30 bytes give 2.
int32_t TableLocksSlotCount(int64_t fileSize) { return static_cast<int32_t>(fileSize / kTableLocksBytesPerSlot); }

int64_t TableLockBytePosition(int32_t slotCount, TZODTableLockType type, int32_t slot) {
    if (type == ltExclusive) return -1;
    // With 10 slots, ltEdit (2) of slot 3 is byte 23.
    return static_cast<int64_t>(type) * slotCount + slot;
}

int64_t RecordLockBytePosition(int32_t slotCount, int32_t slot) {
    return TableLockBytePosition(slotCount, ltRecord, slot);
}

int64_t LockedRecordIDPosition(int32_t slotCount, int32_t slot) {
    // The identifiers follow the six rows of lock bytes: with 10 slots, slot 3 has its at 60 + 18
    // = 78.
    return static_cast<int64_t>(6) * slotCount + static_cast<int64_t>(kLockedRecordIDSize) * slot;
}

} // namespace zod
