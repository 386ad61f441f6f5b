// TZODMemoryRecordManager: the record store of a memory table. Records live
// in one growing block of slots, each RecordBufferSize bytes, with a deleted
// bit per slot; a record's identifier is its slot index. The table layer
// (the memory table data) owns it and calls it under the memory database's
// lock; the manager itself has no lock.
//
// Data:
//   Records      one engine memory block of Capacity x RecordBufferSize
//                bytes; slot i at i x RecordBufferSize.
//   DeletedBits  one engine memory block of ceil(Capacity / 8) bytes; bit i
//                is bit (i mod 8) of byte (i div 8); set = slot i holds no
//                record.
//   FirstIndex, LastIndex  the lowest and highest slot holding a record
//                (both 0 when the table is empty).
//   NoDeletes    no slot below LastIndex is empty, so that slot index and
//                0-based record position coincide and no bits are counted.
//
// Record identifier: TZODRecordID with the slot index (signed 32-bit,
// little-endian) in bytes 0..3 and 0 in bytes 4..5. Only bytes 0..3 are
// read; identifiers are ordered by slot index.
//
// Slots are only appended: a new record takes LastIndex + 1 (slot 0 when
// the table is empty), so deleted slots are not reused while any record
// remains, and the order of slots is the order of insertion.
//
// Growth: a full array grows by GrowBy slots, or doubles when that is
// more, so that filling a large table copies each record a bounded number
// of times. The block stays below 2 GiB, the largest block the engine
// memory manager keeps; an insert beyond it answers False. Slots that
// never held a record are not filled: nothing reads them.
//
// Invariants (InvariantViolation checks them all, walking every slot; the
// tests call it after each batch of changes rather than every operation
// paying for the walk). InsertRecord, DeleteRecord and EmptyTable are the
// only operations that change them.
// 1. Records and DeletedBits are null exactly when Capacity is 0, and hold
//    Capacity x RecordBufferSize and ceil(Capacity / 8) bytes.
// 2. Bit i is clear exactly when slot i (i < Capacity) holds a record; the
//    bits past Capacity in the last byte are set.
// 3. RecordCount is the number of clear bits.
// 4. RecordCount 0: FirstIndex = LastIndex = 0. Otherwise FirstIndex and
//    LastIndex are the lowest and highest clear bits.
// 5. NoDeletes: FirstIndex is 0 and RecordCount is LastIndex + 1 (or 0).
//
// Thread safety: none; one thread at a time, under the memory database's
// lock.
#pragma once

#include "engine/foundation/core/memory_manager.h"
#include "engine/storage/table/record_manager.h"

#include <array>
#include <cstdint>
#include <string>

namespace zod {

class TZODMemoryRecordManager final : public TZODBaseRecordManager {
public:
    // The growth every table of the memory database is made with.
    static constexpr int32_t DefaultGrowBy = 1000;
    // For each byte value of DeletedBits, the number of its clear bits: the
    // records the byte's eight slots hold.
    static const std::array<uint8_t, 256> LiveBitCounts;

    // An empty store for records of `recordBufferSize` bytes, growing by
    // `growBy` slots at a time; no memory is taken until the first insert.
    // Raises EZODException 10011 "Invalid record size = %d" for a size
    // below 1 and 10012 "Invalid record array growth = %d" for a growth
    // below 1.
    TZODMemoryRecordManager(int32_t recordBufferSize, int32_t growBy);
    ~TZODMemoryRecordManager() override;

    // Frees both blocks: Capacity, RecordCount, FirstIndex and LastIndex
    // become 0, NoDeletes true; ChangeCounter moves (every record changed).
    void EmptyTable(int32_t sessionID) override;

    // Copies RecordBufferSize bytes of `buffer` into slot LastIndex + 1
    // (slot 0 when the table is empty), growing the array when that slot
    // is beyond Capacity, and answers the slot's identifier in `recordID`.
    // RecordCount and ChangeCounter grow. False, with nothing changed and
    // `recordID` untouched, when `buffer` is null or the array cannot grow
    // (slot count, block size or the memory manager's refusal).
    bool InsertRecord(int32_t sessionID, const uint8_t* buffer, TZODRecordID& recordID) override;

    // Copies RecordBufferSize bytes of `buffer` over the record in slot
    // `recordID`; ChangeCounter grows. False, with nothing changed, when
    // the slot holds no record (outside FirstIndex .. LastIndex or deleted)
    // or `buffer` is null.
    bool UpdateRecord(int32_t sessionID, const uint8_t* buffer, const TZODRecordID& recordID) override;

    // Zeroes bytes 4..5 of `recordID`, then deletes the record in its slot:
    // RecordCount falls, ChangeCounter grows, and NoDeletes becomes false
    // unless the slot was LastIndex or no record remains. FirstIndex and
    // LastIndex move to the nearest slots still holding records; when the
    // deleted slot was LastIndex, `recordID` is replaced by the new
    // LastIndex. The last record deleted leaves FirstIndex and LastIndex 0
    // and the next insert at slot 0. False, with nothing else changed, when
    // the slot holds no record.
    bool DeleteRecord(int32_t sessionID, TZODRecordID& recordID) override;

    // Moves from navigation.RecordID (or from BOF / EOF when either is set,
    // BOF first) by navigation.Mode in slot order; IndexID is not read.
    //   empty table                      Result 2
    //   BOF in:  current 3, next: FirstIndex, prior 1
    //   EOF in:  current 3, next 2, prior: LastIndex
    //   current: the record in the slot, else 3
    //   next:    the first record in a slot above, else 2
    //   prior:   the last record in a slot below, else 1
    // A mode other than the three gives 3. A record found is copied into
    // navigation.Buffer (when not null), its identifier goes to RecordID,
    // Result 0 and BOF, EOF cleared. Result 1 sets BOF and clears EOF,
    // Result 2 sets EOF and clears BOF; neither touches RecordID. Result 3
    // leaves RecordID, BOF and EOF as they came.
    void GetRecord(int32_t sessionID, TZODNavigation& navigation) override;

    // 0 for equal slot indexes, 1 when a's is the greater, else -1.
    int CompareRecordIDs(const TZODRecordID& a, const TZODRecordID& b) const override;

    // -1 when slot `recordID` lies outside FirstIndex .. LastIndex (or the
    // table is empty); otherwise the slot's place between FirstIndex (1)
    // and LastIndex (RecordCount), interpolated linearly and rounded to the
    // nearest integer, halves to even. Exact while NoDeletes holds.
    int64_t GetApproxRecNo(int32_t sessionID, const TZODRecordID& recordID) override;

    // The slot of the record at 0-based position `position` in slot order;
    // -1 when the position is negative or not below RecordCount.
    int64_t IndexOfPosition(int64_t position) const;
    // The 1-based position of slot `index`: the number of records in slots
    // 0 .. index (for an empty slot, the position of the record before it,
    // 0 when there is none). -1 when the slot lies outside 0 .. LastIndex or
    // the table is empty.
    int64_t PositionOf(int64_t index) const;

    // Record bitmaps in record mode give each record the bit of its slot.
    static int32_t RecordIDToBitIndex(const TZODRecordID& recordID) { return recordID.PageNo(); }
    static TZODRecordID BitIndexToRecordID(int32_t bitIndex) { return TZODRecordID::Make(bitIndex, 0); }
    // Bits a record bitmap needs so that every record has its own:
    // LastIndex + 1, 0 for an empty table. Above RecordCount once records
    // were deleted.
    int32_t BitmapSize() const { return RecordCount > 0 ? lastIndex_ + 1 : 0; }

    // Whether slot `index` holds a record.
    bool HoldsRecord(int64_t index) const;

    int32_t Capacity() const { return capacity_; }
    int32_t GrowBy() const { return growBy_; }
    int32_t FirstIndex() const { return firstIndex_; }
    int32_t LastIndex() const { return lastIndex_; }
    bool NoDeletes() const { return noDeletes_; }

    // A description of the first invariant (see above) that does not hold,
    // empty when all hold. Walks every slot; for tests and debugging.
    std::string InvariantViolation() const;

private:
    uint8_t* Slot(int32_t index) const;
    // Grows the array so that slot `index` exists. Raises 10020 when the
    // slot count or block size would pass their limits, and the memory
    // manager's errors; leaves the store as it was then.
    void Grow(int32_t index);
    // The lowest slot in max(`from`, FirstIndex) .. LastIndex holding a
    // record, or -1.
    int32_t NextLive(int64_t from) const;
    // The highest slot in FirstIndex .. min(`from`, LastIndex) holding a
    // record, or -1.
    int32_t PriorLive(int64_t from) const;
    void CountChange();
    void Found(TZODNavigation& navigation, int32_t index) const;

    ZODBuffer records_;
    ZODBuffer deletedBits_;
    int32_t capacity_ = 0;
    int32_t growBy_ = DefaultGrowBy;
    int32_t firstIndex_ = 0;
    int32_t lastIndex_ = 0;
    bool noDeletes_ = true;
};

} // namespace zod
