// TZODBaseRecordManager: the abstract record store of one table, and the
// navigation request its GetRecord fills in. Every engine (disk record
// pages, temporary records, the memory array) derives from it; the table
// layer, the index manager and record navigation reach records through
// nothing else.
//
// Record identifiers are the engine-wide 6-byte TZODRecordID; only the
// record manager that made one interprets it, and IDs are ordered only
// through CompareRecordIDs.
//
// Thread safety: one thread at a time, under the table's lock (the owner,
// the table data, serialises every call).
#pragma once

#include "engine/foundation/arrays/record_id.h"

#include <cstdint>

namespace zod {

// Session ID that stands for no particular session (EmptyTable).
inline constexpr int32_t kNoParticularSession = -2;

// Directions of a navigation request.
enum TZODNavigationMode : uint8_t {
    nmCurrent = 0,
    nmNext = 1,
    nmPrior = 2,
};

// Outcomes of a navigation request.
enum TZODNavigationResult : uint8_t {
    nrFound = 0,          // the record was found and copied into Buffer
    nrBOF = 1,            // the move ran off the start
    nrEOF = 2,            // the move ran off the end (also: empty table)
    nrRecordNotFound = 3, // the current record does not exist
};

// What GetRecord of a record manager, of an index and of record
// navigation fill in. The flags are IsBOF / IsEOF as on the cursor: EOF is
// a macro of the C library.
struct TZODNavigation {
    uint8_t Mode = nmCurrent;
    // The index that gives the order; -1 for the record manager's own order.
    int32_t IndexID = -1;
    // In: the current position. Out: the record reached.
    TZODRecordID RecordID;
    // Receives the record (RecordBufferSize bytes); not owned.
    uint8_t* Buffer = nullptr;
    // In: the position is before the first record (next then gives the
    // first record). Out: set when the move ran off the start.
    bool IsBOF = false;
    // In: the position is after the last record (prior then gives the last
    // record). Out: set when the move ran off the end.
    bool IsEOF = false;
    // Out: a TZODNavigationResult.
    uint8_t Result = nrFound;

    // The request ran off the start (Result 1, BOF set) or the end (Result
    // 2, EOF set); RecordID stays.
    void RanOffStart() {
        IsBOF = true;
        IsEOF = false;
        Result = nrBOF;
    }
    void RanOffEnd() {
        IsBOF = false;
        IsEOF = true;
        Result = nrEOF;
    }
};

class TZODBaseRecordManager {
public:
    virtual ~TZODBaseRecordManager() = default;

    // Removes every record; RecordCount becomes 0 and ChangeCounter moves.
    // `sessionID` may be kNoParticularSession.
    virtual void EmptyTable(int32_t sessionID) = 0;
    // Stores a copy of `buffer` (RecordBufferSize bytes) as a new record
    // and answers its ID; RecordCount and ChangeCounter grow by one. False,
    // without an exception, when the store fails.
    virtual bool InsertRecord(int32_t sessionID, const uint8_t* buffer, TZODRecordID& recordID) = 0;
    // Overwrites record `recordID` with `buffer`; ChangeCounter grows.
    // False when there is no such record.
    virtual bool UpdateRecord(int32_t sessionID, const uint8_t* buffer, const TZODRecordID& recordID) = 0;
    // Removes record `recordID`; RecordCount falls and ChangeCounter grows.
    // False when there is no such record. May replace `recordID` by a
    // neighbour's ID.
    virtual bool DeleteRecord(int32_t sessionID, TZODRecordID& recordID) = 0;
    // Fills `navigation` (see TZODNavigation); an empty table gives nrEOF.
    virtual void GetRecord(int32_t sessionID, TZODNavigation& navigation) = 0;
    // The record manager's own order of record IDs: -1, 0 or 1.
    virtual int CompareRecordIDs(const TZODRecordID& a, const TZODRecordID& b) const = 0;
    // Approximate 1-based position of `recordID` in the record manager's
    // order; for cost estimates only.
    virtual int64_t GetApproxRecNo(int32_t sessionID, const TZODRecordID& recordID) = 0;
    // Between BeginPageHold and the matching EndPageHold (pairs nest), reads
    // may keep the page of the last record read in use for the next read of
    // the same session, so that a scan over the records of one page takes
    // it from the page cache once. The caller keeps a hold only within one
    // call under the database lock (and, in multi-user work, the table's
    // read lock), with no other session working on the table meanwhile. The
    // default keeps nothing.
    virtual void BeginPageHold() {}
    virtual void EndPageHold() noexcept {}

    // Records in the table.
    int64_t RecordCount = 0;
    // Moved by every successful insert, update and delete; record bitmaps
    // and temporary indexes compare their saved copy with it.
    int32_t ChangeCounter = 0;
    // Bytes of one record buffer.
    int32_t RecordBufferSize = 0;

protected:
    TZODBaseRecordManager() = default;
    TZODBaseRecordManager(const TZODBaseRecordManager&) = delete;
    TZODBaseRecordManager& operator=(const TZODBaseRecordManager&) = delete;
};

// A page hold of a record manager (BeginPageHold) for the length of a
// scope; `active` false holds nothing.
class TZODRecordPageHold {
public:
    TZODRecordPageHold(TZODBaseRecordManager& records, bool active) : records_(active ? &records : nullptr) {
        if (records_ != nullptr) records_->BeginPageHold();
    }
    ~TZODRecordPageHold() {
        if (records_ != nullptr) records_->EndPageHold();
    }
    TZODRecordPageHold(const TZODRecordPageHold&) = delete;
    TZODRecordPageHold& operator=(const TZODRecordPageHold&) = delete;

private:
    TZODBaseRecordManager* records_;
};

} // namespace zod
