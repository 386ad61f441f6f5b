// TZODRecordBitmap: a cursor's set of visible records, one bit per record
// (record mode) or per key position in the cursor's current index (index
// mode). A scan fills it when a filter, a range or a distinct count
// restricts the cursor; counts, record numbers and restricted steps then
// work on the bits.
//
// Positions. Record mode: the bit of a record is the table's
// RecordIDToBitIndex, and BitIndexToRecordID turns it back. Index mode:
// the bit is the ordinal of the record's key path in the index
// (TZODKeyPath::ToOrdinal with the index's GetKeyPathRadix); ordinals start
// at 1, so bit 0 stays unused.
//
// The bitmap is valid while the record manager's ChangeCounter equals
// SavedChangeCounter (-1 at creation: a fresh bitmap is outdated).
//
// Thread safety: none; used under its cursor's table lock.
#pragma once

#include "engine/foundation/arrays/bits_array.h"
#include "engine/foundation/arrays/key_path.h"
#include "engine/foundation/arrays/record_id.h"
#include "engine/storage/cursor/cursor_record_bitmap.h"

#include <cstdint>

namespace zod {

class TZODTableData;

class TZODRecordBitmap final : public TZODCursorRecordBitmap {
public:
    // An empty, unbuilt bitmap over `tableData` (not owned). Raises 10425
    // "Nil pointer occured" for nullptr.
    explicit TZODRecordBitmap(TZODTableData* tableData);

    // The number of positions (existing bits are kept).
    void SetSize(int32_t count);
    // Built := false and size 0.
    void Clear() override;
    // Every position set.
    void SetAll();
    // The record manager's ChangeCounter differs from SavedChangeCounter.
    bool IsOutdated() const;
    int64_t GetVisibleCount() const;

    // Record mode: grow when needed and set (clear) the record's bit. Index
    // mode: Clear (the bitmap must be rebuilt).
    void SetRecord(const TZODRecordID& recordID);
    void ClearRecord(const TZODRecordID& recordID);
    // Grow when needed, then set or clear the key path's bit.
    void SetKeyPath(int32_t indexID, const TZODKeyPath& keyPath);
    void ClearKeyPath(int32_t indexID, const TZODKeyPath& keyPath);
    // False beyond the size, else the bit.
    bool IsKeyPathSet(int32_t indexID, const TZODKeyPath& keyPath) const;
    // -1 when the bit lies beyond the size; else the 1-based visible
    // record number (the set bits up to and including it).
    int64_t GetRecNoByRecordID(const TZODRecordID& recordID) const;
    int64_t GetRecNoByKeyPath(int32_t indexID, const TZODKeyPath& keyPath) const;
    // The record (key path) of the recNo-th set bit (1-based).
    void GetRecordIDByRecNo(TZODRecordID& recordID, int64_t recNo) const;
    void GetKeyPathByRecNo(int32_t indexID, TZODKeyPath& keyPath, int64_t recNo) const;
    // The next set bit after (forward) or before the current one, or the
    // first (forward) or last one with `fromStart`; false when none.
    bool FindNextRecord(bool fromStart, bool forward, TZODRecordID& recordID, const TZODRecordID& current) const;
    bool FindNextKeyPath(bool fromStart, bool forward, int32_t indexID, TZODKeyPath& keyPath,
                         const TZODKeyPath& currentKeyPath) const;

    TZODBitsArray Bits;
    TZODTableData* TableData;
    bool Built = false;
    bool Indexed = false;
    int32_t SavedChangeCounter = -1;

private:
    // The key-path radix of index `indexID` of the table.
    int32_t Radix(int32_t indexID) const;
    // Grows the size to `bit` + 1 when it is not above `bit`.
    void EnsureBit(int32_t bit);
};

// Before a scan: Clear, SavedChangeCounter := the record manager's
// ChangeCounter, Indexed := (indexID != -1); answers Indexed.
bool ResetBitmap(TZODRecordBitmap& bitmap, int32_t indexID);

} // namespace zod
