// TZODMemoryTableData: a table of the in-memory database "MEMORY". It keeps
// its records in a TZODMemoryRecordManager, its indexes on a
// TZODMemoryPageManager of its own and its BLOB values in a store of
// memory blocks of its own (TZODMemoryBLOBBlocks); nothing reaches a file.
// The table layer's base class runs the create, insert, update and delete
// sequences; this class supplies the managers, record numbers, bitmap
// positions and BLOB values, and frees itself when it is deleted.
//
// Record image: the record buffer of field_defs.h, the same bytes the
// cursors work on. A BLOB field's MemoryDataSize bytes at its MemoryOffset:
//   offset 0  4 bytes  handle, unsigned 32-bit LE: the field's block in the
//                      table's BLOB store; 0 = no block
//   offset 4  rest     zero
// A NULL field (null flag set) has no value and its bytes are not read. A
// non-NULL field whose handle names no live block is a damaged image: the
// operations raise "Nil pointer occured" (10112 OpenBLOB, 10118 FreeBLOB,
// 10511 GetBLOBData).
//
// BLOB block, one engine memory block per value:
//   offset 0   4 bytes  BlockCount, signed 32-bit LE
//   offset 4   8 bytes  UncompressedSize, signed 64-bit LE (low 32 bits,
//                       then high 32 bits)
//   offset 12  n bytes  the stored bytes: the image of the value's
//                       compressed BLOB stream (compressed_blob_stream.h);
//                       n = block size - 12, at least 1 (an empty value is
//                       NULL and has no block)
//
// Handles: 1, 2, ... in order of first use; a released handle is reused
// only after its block is released, the one released longest ago first,
// so that a handle left behind in a discarded buffer rarely names a new
// value soon. Record images never hold pointers.
//
// Who releases a block. A record buffer read from the table holds the same
// handles as the stored record: the blocks are shared, and the store marks
// each block that a stored record holds (Stored). InsertRecord marks the
// blocks of the new record; UpdateRecord releases the stored blocks the
// record no longer holds and marks the new ones; DeleteRecord (through
// CancelBLOBs of the cursor's buffer) and EmptyTable release the records'
// blocks. CloseBLOB and SetBLOBData replace the block of a field in a
// buffer and release the old one only when no stored record holds it, so
// that an edit given up after a BLOB was written leaves the stored value
// as it was (the new block then stays in the store until the table is
// freed: a cursor may still be about to post it). FreeBLOB releases
// whatever block the buffer names.
//
// Thread safety: every operation runs under the memory database's lock,
// which it takes itself; the managers and the store have no lock.
#pragma once

#include "engine/foundation/core/memory_manager.h"
#include "engine/storage/memory/memory_record_manager.h"
#include "engine/storage/pages/memory_page_manager.h"
#include "engine/storage/table/table_blob_stream.h"
#include "engine/storage/table/process_table_data.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace zod {

// The BLOB blocks of one memory table, by handle (layout above).
class TZODMemoryBLOBBlocks {
public:
    static constexpr int64_t kHeaderSize = 12;

    TZODMemoryBLOBBlocks() = default;
    TZODMemoryBLOBBlocks(const TZODMemoryBLOBBlocks&) = delete;
    TZODMemoryBLOBBlocks& operator=(const TZODMemoryBLOBBlocks&) = delete;

    // A new block with the header filled and `storedSize` (at least 1)
    // stored bytes left to the caller. Raises the memory manager's errors.
    static ZODBuffer NewBlock(int32_t blockCount, int64_t uncompressedSize, int64_t storedSize);
    static int32_t BlockCount(const uint8_t* block);
    static int64_t UncompressedSize(const uint8_t* block);
    static int64_t StoredSize(const uint8_t* block);
    static uint8_t* Stored(uint8_t* block) { return block + kHeaderSize; }
    static const uint8_t* Stored(const uint8_t* block) { return block + kHeaderSize; }

    // Takes `block` into the store, not yet Stored; answers its handle.
    uint32_t Add(ZODBuffer block);
    // The live block of `handle`, or nullptr.
    uint8_t* Find(uint32_t handle) const;
    // Frees the block of `handle`; false when it names no live block.
    bool Release(uint32_t handle);
    // Whether a stored record holds the block (false for no live block),
    // and marking it so.
    bool IsStored(uint32_t handle) const;
    void MarkStored(uint32_t handle);

    int64_t LiveCount() const { return live_; }

private:
    struct Entry {
        ZODBuffer Block;
        bool Stored = false;
    };
    const Entry* EntryOf(uint32_t handle) const;

    std::vector<Entry> entries_; // handle h at h - 1
    std::deque<uint32_t> free_;  // released handles, oldest first
    int64_t live_ = 0;
};

class TZODMemoryTableData final : public TZODProcessTableData {
public:
    // A table of `database` (not owned; it owns this object) named
    // `tableName`, without managers, with a page manager of its own,
    // InMemoryBLOBs set and record slots added `growBy` at a time.
    TZODMemoryTableData(TZODDatabaseData& database, std::string tableName,
                        int32_t growBy = TZODMemoryRecordManager::DefaultGrowBy);
    // Frees the indexes before the page manager they live on, then every
    // record and BLOB block.
    ~TZODMemoryTableData() override;

    // ---- Managers and structure (see table_data.h).
    // A new TZODMemoryRecordManager(GetRecordBufferSize(), GrowBy).
    void CreateRecordManager() override;
    // The base operation, then the BLOB fields are noted.
    void CreateFieldManager(TZODFieldDefs& fieldDefs) override;
    // The table layer's create sequence; 10025 "Error creating table - no
    // fields were specified" without fields.
    void CreateTable(TZODCursor* cursor, TZODFieldDefs& fieldDefs, TZODIndexDefs& indexDefs,
                     TZODConstraintDefs& constraintDefs) override;
    // The base operation (autoincrement values, indexes), then every
    // record's BLOB blocks are released and the records removed.
    void EmptyTable(TZODCursor* cursor) override;

    // ---- Record bitmap positions: a record's bit is its slot. The bitmap
    // covers LastIndex + 1 slots, so that records in slots beyond the
    // record count (after deletes) have bits too.
    int32_t GetBitmapSize(int32_t sessionID) override;
    int32_t RecordIDToBitIndex(const TZODRecordID& recordID) override;
    void BitIndexToRecordID(TZODRecordID& recordID, int32_t bitIndex) override;

    // ---- BLOBs. `fieldNo` is a table field number; a field that is not a
    // BLOB field raises 10113 "Field #%d is not a BLOB field" (also when
    // the table has no fields), one beyond the fields 10592.

    // Stores a written stream's value into field stream.FieldNo() of the
    // cursor's RecordBuffer: nothing for an unwritten stream; an empty
    // value makes the field NULL; otherwise a new block holds the image's
    // whole content and the compressed stream's BlockCount and
    // UncompressedSize. The field's old block goes (see the top). Raises
    // 10114 "Nil pointer occured" without a RecordBuffer; 10117 "Cannot
    // read from stream. Position = %d, Stream size = %d, Block size = %d,
    // Bytes Read = %d" when the image delivers fewer bytes than its size
    // (the field keeps its old value).
    void CloseBLOB(TZODCursor& cursor, int32_t fieldNo, TZODTableBLOBStream& stream) override;
    // When the table has BLOB fields and the field is not NULL in `buffer`:
    // frees its block and sets it NULL. Raises 10118 "Nil pointer occured"
    // when the handle names no live block, 10421 from HasBLOBFields.
    void FreeBLOB(uint8_t* buffer, int32_t fieldNo) override;
    // A stream on the field of the cursor's RecordBuffer, its image kept in
    // memory: empty for mode bmWrite, without RecordBuffer or for a NULL
    // field, else over a copy of the field's stored bytes. Raises 10420
    // "Stream block size = 0 is not allowed" for a field block size of 0,
    // 10112 "Nil pointer occured" when the handle names no live block, and
    // the compressed stream's errors. `newRecord` is not read: a new
    // record's BLOB fields are NULL until written.
    std::unique_ptr<TZODTableBLOBStream> OpenBLOB(TZODCursor& cursor, bool newRecord, uint8_t mode,
                                                  int32_t fieldNo) override;
    // The field's stored bytes and descriptor in `buffer` (the cursor's
    // RecordBuffer when nullptr): a NULL field gives no bytes and a zero
    // descriptor. Raises 10114 without a buffer, 10511 "Nil pointer
    // occured" when the handle names no live block.
    void GetBLOBData(TZODCursor& cursor, int32_t fieldNo, std::vector<uint8_t>& data,
                     TZODBLOBDataDescriptor& descriptor, uint8_t* buffer) override;
    // Stores bytes and descriptor from GetBLOBData as the field's value in
    // `buffer` (the cursor's RecordBuffer when nullptr): StoredSize 0 makes
    // it NULL, else a new block holds a copy. The old block goes as in
    // CloseBLOB. Raises 10114 without a buffer, 10119 "Invalid BLOB data
    // size = %d. Should be = %d" when StoredSize is not the size of `data`.
    void SetBLOBData(TZODCursor& cursor, int32_t fieldNo, const std::vector<uint8_t>& data,
                     const TZODBLOBDataDescriptor& descriptor, uint8_t* buffer) override;

    // ---- Records: the base sequences, with the BLOB bookkeeping above.
    bool InsertRecord(TZODCursor& cursor) override;
    bool UpdateRecord(TZODCursor& cursor) override;
    // The cursor's RecordID := the slot of 1-based record `recNo` (nothing
    // when there is no such record); the 1-based number of the cursor's
    // slot (-1 beyond the records); the record count. Raise "Nil pointer
    // occured" without record manager: 10074, 10033, 10009.
    void InternalSetRecNo(TZODCursor& cursor, int64_t recNo) override;
    int64_t InternalGetRecNo(TZODCursor& cursor) override;
    int64_t InternalGetRecordCount(TZODCursor& cursor) override;
    // The field manager's last value for the session (a single-user
    // session without drawn values when `session` is nullptr); 0 before
    // the table was created.
    int64_t GetLastAutoIncValue(int32_t fieldNo, TZODBaseSession* session) override;

    int32_t GrowBy() const { return growBy_; }
    TZODMemoryPageManager& Pages() { return pages_; }
    const TZODMemoryBLOBBlocks& BLOBBlocks() const { return blobs_; }
    TZODMemoryRecordManager* Records() const { return static_cast<TZODMemoryRecordManager*>(RecordManager.get()); }

protected:
    // CreateConstraintManager refuses a constraint kind other than 0, 2, 3
    // and 4 with 30040 "Not implemented yet".
    int32_t ConstraintKindNotImplementedCode() const override;

private:
    // The definition of BLOB field `fieldNo` (10113 / 10592 otherwise).
    const TZODFieldDef& BLOBField(int32_t fieldNo) const;
    // The field's handle in `buffer`; 0 when it is NULL.
    static uint32_t HandleIn(const TZODFieldDef& def, int32_t fieldNo, const uint8_t* buffer);
    // Makes `handle` (0: none, the field NULL) the field's value in
    // `buffer`, releasing the old block unless a stored record holds it.
    void Replace(const TZODFieldDef& def, int32_t fieldNo, uint8_t* buffer, uint32_t handle);
    // Marks every BLOB block `buffer` holds as held by a stored record.
    void MarkStored(const uint8_t* buffer);

    int32_t growBy_;
    // The BLOB fields' numbers, from CreateFieldManager.
    std::vector<int32_t> blobFields_;
    TZODMemoryPageManager pages_;
    TZODMemoryBLOBBlocks blobs_;
};

} // namespace zod
