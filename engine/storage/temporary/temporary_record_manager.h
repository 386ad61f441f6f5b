// TZODTemporaryRecordManager: the record store of a temporary table. Records
// are written once, in order, and then read; they are never updated or
// deleted. The first MemoryLimit records live in one growing block of
// engine memory; every further record goes to a temporary file that is made
// for the first of them and removed with the manager (or by EmptyTable).
// With InMemory set there is no limit and no file, whatever the size.
//
// Record identifier: the 0-based insertion number as an unsigned 48-bit
// number, little-endian, in the 6 bytes of TZODRecordID.
//
// Memory: MemoryRecords holds MemoryCapacity slots of RecordBufferSize
// bytes; record i (i < MemoryCount) at i x RecordBufferSize. The first
// block has 8 slots (GrowBy when that is fewer); afterwards the block
// grows by GrowBy slots, or doubles when that is more, never beyond
// MemoryLimit (without InMemory) and never to 2 GiB, the largest block of
// the engine memory manager; an insert that would need more answers False.
// Blocks are taken from and given back to the thread's kept blocks
// (temporary_block_cache.h), so that the tables of one statement after
// another reuse them.
//
// Temporary file layout: record i (i >= MemoryLimit) at byte offset
// (i - MemoryLimit) x RecordBufferSize, RecordBufferSize bytes of the record
// image as the cursor gave it; nothing else. A record bound for the file
// first waits in the write buffer; the next file record, or a read of any
// file record, writes it out, so that the buffer holds at most the most
// recent file record.
//
// MemoryLimit: by default one tenth of the free memory that the engine
// memory manager reports at creation, divided by the record size (and kept
// below 2 GiB of records); a constructor argument sets it instead (tests).
//
// Thread safety: none; the table layer calls it under the database's lock.
#pragma once

#include "engine/foundation/core/memory_manager.h"
#include "engine/foundation/streams/zod_stream.h"
#include "engine/storage/table/record_manager.h"

#include <cstdint>
#include <memory>

namespace zod {

class TZODTemporaryRecordManager : public TZODBaseRecordManager {
public:
    // The growth and write buffer every table of the temporary database
    // is made with.
    static constexpr int32_t DefaultGrowBy = 1000;
    static constexpr int32_t DefaultWriteBufferRecords = 10;
    // The memoryLimit argument that asks for the limit from free memory.
    static constexpr int32_t MemoryLimitFromFreeMemory = -1;

    // An empty store for records of `recordSize` bytes; `writeBufferRecords`
    // below 1 counts as 1, `growBy` below 1 as 1. `memoryLimit` is the
    // number of records kept in memory (MemoryLimitFromFreeMemory: from the
    // free memory, see the top). Raises EZODException 10124 "Invalid record
    // size = %d" for a size below 1, and the memory manager's errors.
    TZODTemporaryRecordManager(int32_t recordSize, bool inMemory, int32_t growBy, int32_t writeBufferRecords,
                               int32_t memoryLimit = MemoryLimitFromFreeMemory);
    // Frees the records; the temporary file is removed.
    ~TZODTemporaryRecordManager() override;

    // Frees the memory records and removes the temporary file; RecordCount
    // 0, ChangeCounter moves.
    void EmptyTable(int32_t sessionID) override;
    // Appends a copy of `buffer` (to memory while there is room, else to
    // the file) and answers its number; RecordCount and ChangeCounter grow.
    // False, with nothing stored, when `buffer` is null or anything fails
    // (memory, no temporary file, a write of the previous file record).
    bool InsertRecord(int32_t sessionID, const uint8_t* buffer, TZODRecordID& recordID) override;
    // Records are written once: both answer false and change nothing.
    bool UpdateRecord(int32_t sessionID, const uint8_t* buffer, const TZODRecordID& recordID) override;
    bool DeleteRecord(int32_t sessionID, TZODRecordID& recordID) override;
    // Moves from navigation.RecordID (or from BOF / EOF when either is set,
    // BOF first) by navigation.Mode in insertion order:
    //   empty table                      Result 2
    //   BOF in:  current 3, next: record 0, prior 1
    //   EOF in:  current 3, next 2, prior: the last record
    //   current: the record, 3 when the number is not below RecordCount
    //   next:    number + 1, 2 beyond the last record
    //   prior:   number - 1, 1 before record 0
    // A mode other than the three gives 3. A record reached is copied into
    // navigation.Buffer (when not null), its number goes to RecordID,
    // Result 0 and BOF, EOF cleared; Result 1 sets BOF, 2 sets EOF; 3
    // leaves the position as it came. A record that cannot be read raises
    // 10127 (see ReadRecord) rather than passing for a missing one.
    void GetRecord(int32_t sessionID, TZODNavigation& navigation) override;
    // By record number: -1, 0 or 1.
    int CompareRecordIDs(const TZODRecordID& a, const TZODRecordID& b) const override;
    // Record number + 1; -1 when the number is not below RecordCount.
    int64_t GetApproxRecNo(int32_t sessionID, const TZODRecordID& recordID) override;

    // Copies record `recordNo` (0 <= recordNo < RecordCount) into `buffer`:
    // from memory, or from the file after the write buffer went out. Any
    // failure raises EZODException 10127 "Error retrieving record".
    void ReadRecord(int64_t recordNo, uint8_t* buffer);

    static int64_t RecordNo(const TZODRecordID& recordID);
    static TZODRecordID MakeRecordID(int64_t recordNo);

    int32_t MemoryLimit() const { return memoryLimit_; }
    int32_t MemoryCount() const { return memoryCount_; }
    int32_t MemoryCapacity() const { return memoryCapacity_; }
    int32_t GrowBy() const { return growBy_; }
    int32_t WriteBufferRecords() const { return writeBufferRecords_; }
    int32_t WriteBufferCount() const { return writeBufferCount_; }
    bool InMemory() const { return inMemory_; }
    bool HasFile() const { return file_ != nullptr; }

protected:
    // The temporary file the records beyond MemoryLimit go to
    // (CreateTemporaryFile); tests put a stream of theirs in between.
    virtual std::unique_ptr<TZODStream> NewTemporaryFile();

private:
    // Grows MemoryRecords for one more record; false when MemoryLimit (or,
    // InMemory, the 2 GiB block) is reached. Raises the memory manager's
    // errors.
    bool GrowMemory();
    // Writes the records waiting in WriteBuffer to the file (10126, 10128,
    // 10125); they stay waiting when that fails.
    void FlushWriteBuffer();
    void CountChange();

    ZODBuffer memoryRecords_;
    ZODBuffer writeBuffer_;
    std::unique_ptr<TZODStream> file_;
    int32_t writeBufferRecords_;
    int32_t memoryCount_ = 0;
    int32_t memoryCapacity_ = 0;
    int32_t writeBufferCount_ = 0;
    int32_t memoryLimit_ = 0;
    int32_t growBy_;
    bool inMemory_;
};

} // namespace zod
