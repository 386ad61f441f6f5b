// TZODTemporaryTableData: a table of the temporary database "TEMP", a query
// result or scratch table written once, record after record, and then read.
// Its records live in a TZODTemporaryRecordManager, its indexes on a
// TZODTemporaryPageManager of its own (made by CreateTable) and its BLOB
// values in one append-only BLOB stream. Records are never updated or
// deleted: UpdateRecord and DeleteRecord answer false. The table layer's
// base class runs the create and insert sequences.
//
// InMemoryBLOBs comes from the creating cursor's NoTempFiles: with it set,
// neither the records, the pages nor the BLOB stream ever make a file.
//
// Record image: the record buffer of field_defs.h. A BLOB field's
// MemoryDataSize bytes at its MemoryOffset:
//   offset 0  8 bytes  position, signed 64-bit LE, of the value's entry in
//                      the BLOB stream
//   offset 8  rest     zero
// A NULL field (null flag set) has no value and its bytes are not read.
//
// BLOB stream: a temporary stream (kept in memory with InMemoryBLOBs, else
// moving to a temporary file past its spill threshold), present only while
// the table has BLOB fields and was not emptied. Entries are appended one
// after another and never removed; a value written again is a new entry and
// the old one stays. Entry at position p:
//   p + 0   4 bytes  BlockCount, signed 32-bit LE
//   p + 4   8 bytes  UncompressedSize, signed 64-bit LE
//   p + 12  8 bytes  StoredSize, signed 64-bit LE
//   p + 20  StoredSize bytes: the image of the value's compressed BLOB
//           stream (compressed_blob_stream.h)
//
// Budgets: what the record store, the pages and the BLOB stream keep in
// memory before they use a file. By default the record and page limits come
// from the free memory and the BLOB stream spills past 1 MB; tests lower
// them.
//
// Thread safety: every operation runs under the temporary database's lock,
// which it takes itself.
#pragma once

#include "engine/foundation/streams/zod_temporary_stream.h"
#include "engine/storage/table/table_blob_stream.h"
#include "engine/storage/table/process_table_data.h"
#include "engine/storage/temporary/temporary_page_manager.h"
#include "engine/storage/temporary/temporary_record_manager.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zod {

struct TZODTemporaryBudgets {
    int32_t MemoryRecords = TZODTemporaryRecordManager::MemoryLimitFromFreeMemory;
    int32_t MemoryPages = TZODTemporaryPageManager::MemoryPageLimitFromFreeMemory;
    int32_t BLOBSpillThreshold = TZODTemporaryStream::DefaultSpillThreshold;
};

class TZODTemporaryTableData : public TZODProcessTableData {
public:
    // Bytes of a BLOB stream entry before the stored bytes.
    static constexpr int32_t kBLOBEntryHeaderSize = 20;

    // A table of `database` (not owned; it owns this object) named
    // `tableName`, without managers, page manager or BLOB stream.
    TZODTemporaryTableData(TZODDatabaseData& database, std::string tableName,
                           int32_t growBy = TZODTemporaryRecordManager::DefaultGrowBy,
                           int32_t writeBufferRecords = TZODTemporaryRecordManager::DefaultWriteBufferRecords,
                           const TZODTemporaryBudgets& budgets = {});
    // Frees the indexes before the pages they live on, then the records and
    // the BLOB stream: every temporary file of the table goes.
    ~TZODTemporaryTableData() override;

    // ---- Managers and structure (see table_data.h).
    // A new TZODTemporaryRecordManager(GetRecordBufferSize(), InMemoryBLOBs,
    // GrowBy, WriteBufferRecords) with the record budget.
    void CreateRecordManager() override;
    // InMemoryBLOBs := the cursor's NoTempFiles; a new page manager (the
    // managers of an earlier structure go first); the table layer's create
    // sequence (10132 "Error creating table - no fields were specified"
    // without fields); the BLOB stream when the table has BLOB fields.
    void CreateTable(TZODCursor* cursor, TZODFieldDefs& fieldDefs, TZODIndexDefs& indexDefs,
                     TZODConstraintDefs& constraintDefs) override;
    // Drops the BLOB stream (it is not made again: BLOB operations raise
    // afterwards), the base operation without cursor, every record.
    void EmptyTable(TZODCursor* cursor) override;
    // Gives an emptied table with BLOB fields a new, empty BLOB stream, so
    // that it takes BLOB values again (a query's result table filled anew).
    // Nothing for a table without BLOB fields or that has a stream.
    void RenewBLOBStream();
    // EmptyTable then RenewBLOBStream, for a result table filled again at
    // once: a BLOB stream still in memory, made as RenewBLOBStream makes
    // one and holding no more memory than the stream may fill before it
    // spills, is emptied and kept with its memory instead (the next fill
    // writes into memory already the process's, not into new pages).
    void EmptyForRefill();

    // ---- Record bitmap positions: a record's bit is its number.
    int32_t GetBitmapSize(int32_t sessionID) override;
    int32_t RecordIDToBitIndex(const TZODRecordID& recordID) override;
    void BitIndexToRecordID(TZODRecordID& recordID, int32_t bitIndex) override;

    // ---- BLOBs. `fieldNo` is a table field number; a field that is not a
    // BLOB field raises 10139 "Field #%d is not a BLOB field", one beyond
    // the fields 10592. Without a record buffer: 10516.

    // Appends a written stream's value to the BLOB stream and makes the
    // field of the cursor's RecordBuffer refer to it: nothing for an
    // unwritten stream; an empty value makes the field NULL. Raises 10144
    // "Nil pointer occured" without BLOB stream, 10422 when the end cannot
    // be reached, 10145 "Cannot write to stream. ..." when the entry
    // header cannot be written, 10147 when the stored bytes cannot (the
    // field keeps its old value).
    void CloseBLOB(TZODCursor& cursor, int32_t fieldNo, TZODTableBLOBStream& stream) override;
    // A stream on the field of the cursor's RecordBuffer: empty for a new
    // record, mode bmWrite, no RecordBuffer or a NULL field, else over a
    // copy of the entry's stored bytes. Raises 10140 "Nil pointer occured"
    // without BLOB stream, 10423 "Stream block size = 0 is not allowed",
    // 10141 when the entry cannot be reached, 10142 when its header cannot
    // be read, 10148 when its stored bytes cannot, and the compressed
    // stream's errors.
    std::unique_ptr<TZODTableBLOBStream> OpenBLOB(TZODCursor& cursor, bool newRecord, uint8_t mode,
                                                  int32_t fieldNo) override;
    // An uncompressed value read from the entry's bytes in the BLOB stream
    // straight into `bytes` (OpenBLOB would copy them into an image stream
    // first); the BLOB stream is left where OpenBLOB leaves it. False for a
    // compressed field or an entry whose sizes OpenBLOB would refuse.
    // Raises 10140, 10423, 10141 and 10142 as OpenBLOB does, and 10148
    // when the bytes cannot be read.
    bool ReadBLOBValue(TZODCursor& cursor, int32_t fieldNo, std::string& bytes) override;
    // The field's stored bytes and descriptor in `buffer` (the cursor's
    // RecordBuffer when nullptr): a NULL field gives no bytes and a zero
    // descriptor. The BLOB stream's position is kept. Raises 10143 "Nil
    // pointer occured" without BLOB stream, 10509 when the entry cannot be
    // reached, 10510 when its header cannot be read, 10514 when its stored
    // bytes cannot.
    void GetBLOBData(TZODCursor& cursor, int32_t fieldNo, std::vector<uint8_t>& data,
                     TZODBLOBDataDescriptor& descriptor, uint8_t* buffer) override;
    // Appends bytes and descriptor from GetBLOBData as a new entry and makes
    // the field of `buffer` (the cursor's RecordBuffer when nullptr) refer
    // to it; UncompressedSize 0 makes it NULL. Raises 10506 "Nil pointer
    // occured" without BLOB stream, 10517 "Invalid BLOB data size = %d.
    // Should be = %d" when StoredSize is not the size of `data`, 10507 when
    // the end cannot be reached, 10508 when the entry cannot be written.
    void SetBLOBData(TZODCursor& cursor, int32_t fieldNo, const std::vector<uint8_t>& data,
                     const TZODBLOBDataDescriptor& descriptor, uint8_t* buffer) override;

    // ---- Records.
    // The base insert sequence; raises 10134 "Nil pointer occured" without
    // record manager, 10135 without record buffer.
    bool InsertRecord(TZODCursor& cursor) override;
    // Records are written once: false, nothing changes.
    bool DeleteRecord(TZODCursor& cursor) override;
    bool UpdateRecord(TZODCursor& cursor) override;
    // The cursor's RecordID := record recNo - 1 (record 0 for recNo below
    // 2); the cursor's record number + 1; the record count. Raise "Nil
    // pointer occured" without record manager: 10136, 10137, 10133.
    void InternalSetRecNo(TZODCursor& cursor, int64_t recNo) override;
    int64_t InternalGetRecNo(TZODCursor& cursor) override;
    int64_t InternalGetRecordCount(TZODCursor& cursor) override;

    int32_t GrowBy() const { return growBy_; }
    int32_t WriteBufferRecords() const { return writeBufferRecords_; }
    const TZODTemporaryBudgets& Budgets() const { return budgets_; }
    TZODTemporaryPageManager* Pages() const { return pages_.get(); }
    TZODTemporaryStream* BLOBStream() const { return blobStream_.get(); }
    TZODTemporaryRecordManager* Records() const {
        return static_cast<TZODTemporaryRecordManager*>(RecordManager.get());
    }

private:
    // The definition of BLOB field `fieldNo` (10139 / 10592 otherwise).
    const TZODFieldDef& BLOBField(int32_t fieldNo) const;
    // `buffer`, or the cursor's RecordBuffer when it is nullptr (10516 when
    // neither).
    static uint8_t* BufferFor(TZODCursor& cursor, uint8_t* buffer);
    // Appends an entry to the BLOB stream: the header of `descriptor`, then
    // the stored bytes that `writeStored` writes at the stream's position.
    // Answers the entry's position.
    template <typename WriteStored>
    int64_t AppendEntry(const TZODBLOBDataDescriptor& descriptor, int32_t endCode, int32_t headerCode,
                        WriteStored writeStored);
    // Reads the header of the entry at `position`.
    TZODBLOBDataDescriptor ReadEntryHeader(int64_t position, int32_t seekCode, int32_t readCode);
    // Makes field `fieldNo` of `buffer` refer to the entry at `position`.
    static void StoreEntry(const TZODFieldDef& def, int32_t fieldNo, uint8_t* buffer, int64_t position);
    static int64_t EntryIn(const TZODFieldDef& def, const uint8_t* buffer);

    int32_t growBy_;
    int32_t writeBufferRecords_;
    TZODTemporaryBudgets budgets_;
    std::unique_ptr<TZODTemporaryPageManager> pages_;
    std::unique_ptr<TZODTemporaryStream> blobStream_;
};

} // namespace zod
