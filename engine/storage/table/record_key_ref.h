// TZODRecordKeyRef: the key reference of a record index. It turns an index
// definition into a key layout, builds stored and full keys from record
// buffers, and compares keys for the B-tree. Long text columns are kept in
// the tree only as a prefix; when two prefixes are equal and full, the
// comparison reads both records through the table's record manager and
// compares their full keys, so the tree stays small for wide columns while
// keeping an exact order.
//
// Stored key: one column part per index column, in the order of the index
// definition, part i at Columns[i].KeyOffset:
//   offset 0      1 byte   indicator: 1 = NULL, 0 = value present
//   offset 1      n bytes  the field's first n bytes as they lie in a
//                          record buffer (at its MemoryOffset); zero when
//                          the indicator is 1
//   offset 1 + n  2 bytes  tail, zero; only in a truncated part
// A column is truncated when its field is text (CHAR, STRING, WIDECHAR,
// WIDESTRING, BYTES, VARBYTES) and its index column's MaxIndexedSize M lies
// above 0 and below the field's MemoryDataSize: then n = M (for UTF-16
// text M rounded down to an even count, so that the prefix holds whole
// characters and the tail is a UTF-16 terminator) and the part has n + 3
// bytes. Otherwise n = MemoryDataSize and the part MemoryDataSize + 1
// bytes: a number is never cut, whatever its M. The tail terminates a
// prefix whose text fills all n bytes.
// Full key: the same indicator, then always all MemoryDataSize bytes, no
// tail; part i at Columns[i].FullKeyOffset.
//
// Example: Name (STRING of 30 characters, MemoryDataSize 31) with M = 20,
// then Amount (FLOAT, MemoryDataSize 8): the stored key has 23 + 9 = 32
// bytes (Name's indicator at 0, 20 text bytes at 1, tail at 21 and 22,
// Amount's indicator at 23, its double at 24), the full key 32 + 9 = 41.
//
// Keys may not be larger than kMaxKeySize bytes (Init refuses the index):
// with at most that many, four leaf entries fit in the data area of a page
// of the default size, so a split always leaves two entries or more on each
// side and the 32 levels of a key path are never reached.
//
// The table data makes one reference per record index and passes its own
// field definitions and record manager to Init; both must outlive the
// reference. Not thread-safe: callers hold the table's lock, and one
// comparison runs at a time (it uses the reference's work buffers).
#pragma once

#include "engine/foundation/arrays/record_id.h"
#include "engine/storage/btree/btree_key_ref.h"
#include "engine/storage/btree/btree_page.h"
#include "engine/storage/format/file_format_constants.h"
#include "engine/storage/metadata/field_defs.h"
#include "engine/storage/metadata/index_def.h"
#include "engine/storage/table/record_manager.h"

#include <cstdint>
#include <vector>

namespace zod {

class TZODRecordKeyRef final : public TZODBTreeKeyRef {
public:
    // Bytes of the zero tail behind a truncated column's prefix.
    static constexpr int32_t kTailSize = 2;
    // Leaf payload of a record index: the record's ID.
    static constexpr uint16_t kRecordIDSize = sizeof(TZODRecordID);
    // The largest stored key: four leaf entries and the page's B-tree header
    // fit the data area of a default-size page (4096 - 40 - 18 bytes).
    static constexpr int32_t kMaxKeySize =
        (kDefaultPageSize - kPageHeaderSize - TZODBTreePage::ItemsOffset) / 4 - kRecordIDSize;
    static_assert(kMaxKeySize == 1003);

    // No columns, every size 0, no table.
    TZODRecordKeyRef() = default;

    // Makes Columns and CompareLengths `count` elements long; every compare
    // length becomes -1 (whole values). A negative count makes them empty.
    void SetColumnCount(int32_t count) override;

    // Builds the layout of `indexDef` over the table's `fieldDefs` (laid
    // out: CalculateOffsets done) and keeps `recordManager` for reading the
    // records of truncated keys; neither is owned. ColumnCount := the index's
    // column count; DataSize := kRecordIDSize; CurrentRecord := nullptr.
    // `recordManager` may be nullptr for keys that are never compared with
    // records (BuildFullKeyOfRecord then raises 30339).
    // Raises EZODException (the reference is then left as it was):
    //   20045 "Pointer is nil" when fieldDefs is nullptr;
    //   20043 "Cannot find index field '%s'" with the column's name;
    //   20295 "Cannot index BLOB field '%s'. ..." for a BLOB, MEMO or
    //         WIDEMEMO field, with its name;
    //   20042 "Key of index '%s' takes %d bytes, more than the %d bytes an
    //         index key may take" with the index's name, KeySize and
    //         kMaxKeySize.
    void Init(const TZODIndexDef& indexDef, const TZODFieldDefs* fieldDefs, TZODBaseRecordManager* recordManager);

    // Writes the stored key (KeySize bytes) of `recordBuffer` into `key` and
    // remembers the buffer as CurrentRecord (it must stay valid while keys
    // built from it are compared without a record ID).
    void BuildKey(const uint8_t* recordBuffer, uint8_t* key);

    // Writes the full key (FullKeySize bytes) of `recordBuffer` into `key`.
    void BuildFullKey(const uint8_t* recordBuffer, uint8_t* key) const;

    // Reads record `recordID` through the record manager (GetRecord in
    // session `sessionID`, mode current, into a zero-filled record buffer)
    // and writes its full key into `key`. Raises 20170 "Cannot retrieve
    // record for index" when the answer is not nrFound, 30339 "The method
    // '%s' not overrided in class '%s'" when Init got no record manager;
    // the record manager's errors pass through.
    void BuildFullKeyOfRecord(const TZODRecordID& recordID, uint8_t* key, int32_t sessionID);

    // Prepares a partial-key search: with `partial`, each text column of
    // base type 1..4 that is not NULL in `recordBuffer` compares only as
    // many characters as its value there has (UTF-16 units for the wide
    // types, bytes otherwise); every other column, and every column when
    // `partial` is false, compares whole values (-1).
    void SetCompareLengths(const uint8_t* recordBuffer, bool partial);

    // Compares two stored keys over the first ColumnCount columns: NULL
    // before every value, a descending column reversed, NO_CASE columns
    // without regard to case, text up to CompareLengths characters. When a
    // truncated column's prefixes are equal:
    //   - without `useRecords` the keys compare equal and later columns
    //     are not looked at;
    //   - with `useRecords` and `recordID2` (the 6-byte ID of key2's
    //     record), when key1's text fills its whole prefix, the full keys of
    //     the two records are compared and decide (key1's record is
    //     `recordID1`, or CurrentRecord when recordID1 is nullptr); when it
    //     ends inside the prefix, the values are equal and the next column
    //     follows. No record is read in that case;
    //   - with `useRecords` but no recordID2 the column counts as equal.
    // Returns -1, 0 or 1. Raises BuildFullKeyOfRecord's errors, 20170 when
    // key1's record is needed but there is neither recordID1 nor a
    // CurrentRecord, and CompareKeyValues' errors (30044, 30047) unchanged.
    // `sessionID` is the session records are read in.
    int CompareKeys(const uint8_t* key1, const uint8_t* key2, bool useRecords, int32_t sessionID,
                    const uint8_t* recordID1, const uint8_t* recordID2) override;

    // Compares two full keys over the first ColumnCount columns, with the
    // same rules and never reading a record. Returns -1, 0 or 1.
    int CompareFullKeys(const uint8_t* key1, const uint8_t* key2) override;

    // The record buffer the last stored key was built from; not owned.
    const uint8_t* CurrentRecord = nullptr;
    // Per column: -1 to compare whole values, else the characters of a
    // partial-key search value. As long as Columns.
    std::vector<int32_t> CompareLengths;

private:
    // The columns that comparisons take into account.
    int32_t ComparedColumns() const;
    // CompareKeyValues on two column parts (indicator first) whose data
    // has `dataSize` bytes each; the column's direction is not applied.
    static int CompareParts(const TZODKeyColumn& column, const uint8_t* part1, const uint8_t* part2,
                            int32_t dataSize, int32_t maxLength);
    // Whether key1's truncated part, already equal to key2's, holds text
    // that fills the whole prefix: compared again with its first tail byte
    // set, it differs.
    bool FillsPrefix(const TZODKeyColumn& column, const uint8_t* part1, const uint8_t* part2, int32_t maxLength);
    // CompareKeys column by column (any layout); kept out of line, so that
    // the short way of CompareKeys stays short.
    [[gnu::noinline]] int CompareColumns(const uint8_t* key1, const uint8_t* key2, bool useRecords, int32_t sessionID,
                                         const uint8_t* recordID1, const uint8_t* recordID2);
    // Compares the full keys of key1's record and key2's record.
    int CompareRecords(int32_t sessionID, const uint8_t* recordID1, const uint8_t* recordID2);

    TZODBaseRecordManager* recordManager_ = nullptr; // not owned
    // The first column is single-byte text kept whole (set by Init): a key
    // compared on that column alone takes a short way.
    bool wholeTextKey_ = false;
    int32_t layoutBufferSize_ = 0;                   // the field layout's record buffer bytes
    // Work buffers of the comparisons, sized by Init.
    std::vector<uint8_t> partCopy_;
    std::vector<uint8_t> fullKey1_;
    std::vector<uint8_t> fullKey2_;
    std::vector<uint8_t> recordBuffer_;
};

} // namespace zod
