// TZODDiskRecordManager: the record store of a disk table. Records live in
// the slots of the table's record pages (small_record_page.h gives the page
// layout); the table's record page index (TZODBTreeRecordPageIndex), which
// the manager owns, lists each record page with the number of records on
// it, in page-number order. The manager inserts, updates, deletes and reads
// records, walks them in physical order (page order, then slot order),
// converts between record numbers and identifiers, keeps RecordCount and
// ChangeCounter, and rebuilds the page index after damage.
//
// Record identifier: TZODRecordID with the record page number (int32) in
// bytes 0..3 and the slot (uint16) in bytes 4..5; ordered by page, then
// slot.
//
// Every record passes through the work buffer in its disk form (R bytes,
// the field manager's data layout): writing converts the caller's memory
// record into it, reading converts it into the caller's buffer. Pages are
// taken from the page cache with the caller's session (type 10 where the
// page is known to be a record page, any type where a stored identifier is
// followed) and released on every path.
//
// Stored state, written by the disk table:
//   table header record, at the caller's offset (WriteState / ReadState),
//   little-endian:
//     +0  int32  ChangeCounter
//     +4  int32  RecordCount, low 32 bits (read back sign-extended)
//   table metadata (SavePageIndexRoot / LoadPageIndexRoot):
//     int32  root page number of the page index, little-endian
//
// Invariants between calls (VerifyPageIndex checks the first):
// 1. RecordCount is the sum of the counts in the page index.
// 2. Each page in the page index is a record page of the table holding as
//    many records as its count, at least 1 and at most N; a page whose last
//    record goes is freed and leaves the index.
// 3. RecordCount and ChangeCounter change only when an operation succeeds.
//
// Thread safety: none; the disk table calls it under the database's
// critical section (and, in multi-user work, under its table lock).
#pragma once

#include "engine/foundation/core/memory_manager.h"
#include "engine/storage/btree/btree_record_page_index.h"
#include "engine/storage/disk/disk_read_batch.h"
#include "engine/storage/disk/record_page_checks.h"
#include "engine/storage/disk/small_record_page.h"
#include "engine/storage/pages/page_manager.h"
#include "engine/storage/table/field_manager.h"
#include "engine/storage/table/record_manager.h"
#include "platform/base/stream.h"

#include <cstdint>
#include <span>

namespace zod {

class TZODDiskRecordManager final : public TZODBaseRecordManager {
public:
    // Page type of record pages.
    static constexpr uint16_t RecordPageType = 10;

    // A store over `pageManager` (the database's page cache) for the table
    // `tableID`, whose records `fieldManager` converts; `checks` answers for
    // the database (all three borrowed, they must outlive the manager). The
    // page index has no tree yet (CreatePageIndex or LoadPageIndexRoot) and
    // there is no layout before InitLayout.
    TZODDiskRecordManager(TZODPageManager& pageManager, TZODBaseFieldManager& fieldManager, int32_t tableID,
                          TZODRecordPageChecks& checks);
    ~TZODDiskRecordManager() override;

    // ---- Layout and stored state.

    // Sets RecordBufferSize and DiskRecordSize, takes a work buffer of
    // `diskRecordSize` bytes, computes N (RecordsPerPage) for the page
    // manager's data size and gives it to the page index; RecordCount and
    // ChangeCounter become 0. Raises 20174 "Cannot create table. Record is
    // too large to fit in current database page. Please increase page size
    // of database file or decrease record size" when no record fits a page
    // (nothing changes then), and the memory manager's errors.
    // Preconditions: both sizes >= 1.
    void InitLayout(int32_t recordBufferSize, int32_t diskRecordSize);
    // Reads the 8 bytes of the table header record at `offset` (see the
    // top) and moves `offset` past them. Raises 20177 "Invalid record
    // manager state at offset %d" when they lie beyond `buffer` (nothing
    // changes).
    void ReadState(std::span<const uint8_t> buffer, int32_t& offset);
    // Writes them at `offset` and moves it past them. Raises 20178 "No room
    // for the record manager state at offset %d" when they do not fit.
    void WriteState(std::span<uint8_t> buffer, int32_t& offset) const;
    // Reads / writes the root page number of the page index (see the top).
    // Raise 20179 / 20175 with the checked stream routines' messages.
    void LoadPageIndexRoot(platform::TStream& stream);
    void SavePageIndexRoot(platform::TStream& stream) const;
    // A new, empty page index (a new root page). Page-cache errors pass
    // through.
    void CreatePageIndex(int32_t sessionID);
    // EmptyTable, then frees the page index's own pages.
    void DropStorage(int32_t sessionID);

    // ---- TZODBaseRecordManager.

    // Frees every record page in the page index and empties the index;
    // RecordCount becomes 0 and ChangeCounter moves on by one (so that
    // record bitmaps and other processes' copies taken before the table was
    // emptied are seen to be stale). Page-cache and index errors pass
    // through.
    void EmptyTable(int32_t sessionID) override;
    // Stores `buffer` (a memory record) in a free slot of a page that the
    // page index offers, or of a new record page (owner: the table), and
    // answers its identifier; RecordCount and ChangeCounter grow by one.
    // Never raises: any failure answers False, with RecordCount and
    // ChangeCounter unchanged and the slot or new page given back as far as
    // possible (the caller cancels the session's page changes).
    bool InsertRecord(int32_t sessionID, const uint8_t* buffer, TZODRecordID& recordID) override;
    // Overwrites record `recordID` with `buffer`; ChangeCounter grows.
    // False, with nothing written, when the slot is empty or the page is not
    // a record page of the table (IsTableRecordPage: the page cache checks
    // the type only of pages it reads from storage, 20081, not of pages it
    // holds). Other page-cache errors pass through.
    bool UpdateRecord(int32_t sessionID, const uint8_t* buffer, const TZODRecordID& recordID) override;
    // Removes record `recordID` (`recordID` is left as it is); RecordCount
    // falls, ChangeCounter grows, the page index takes the page's new count
    // and a page left empty is freed. False, with nothing changed, when the
    // slot is empty or the page is not a record page of the table.
    // Page-cache and index errors pass through.
    bool DeleteRecord(int32_t sessionID, TZODRecordID& recordID) override;
    // Fills `navigation` in physical order; IndexID is not read:
    //   empty table                  Result 2 (EOF set)
    //   BOF in:  next: the first record; prior 1; current 3
    //   EOF in:  prior: the last record; next 2; current 3
    //   current: the record, 3 when the slot is empty or the page is not
    //            a record page of the table (any more)
    //   next:    the next record on the page, else the first of the next
    //            page in the index, else 2; 2 as well when the page is not
    //            a record page of the table (any more)
    //   prior:   the prior record on the page, else the last of the prior
    //            page, else 1; when the page is not a record page of the
    //            table (any more): the table's last record
    //   another mode: 3
    // A page this session emptied and freed but has not yet applied counts
    // as freed. A record found is converted into navigation.Buffer (when
    // not null), its identifier goes to RecordID, Result 0 and BOF, EOF
    // cleared; Result 1 sets BOF, 2 sets EOF, 3 leaves both. An occupied
    // slot that cannot be read raises 20145 / 20146 (next, on the page /
    // the next page) or 20147 / 20148 (prior) "Record not found"; the
    // first / last record of a page the index lists raise 20143 / 20144 on
    // an empty page; page-cache and index errors pass through.
    void GetRecord(int32_t sessionID, TZODNavigation& navigation) override;
    // Appends to `batch` the records that follow `after` in physical order
    // (the rest of its page, then the following pages of the page index)
    // until the batch is full or the table ends; stops quietly at a page
    // that is no record page of the table any more. Page-cache and index
    // errors pass through (the caller then drops the batch).
    void CollectFollowing(int32_t sessionID, const TZODRecordID& after, TZODDiskReadBatch& batch);
    // Offers record `recordID` itself to `batch`; nothing when its slot is
    // empty or its page is no record page of the table (false: not found).
    // Page-cache errors pass through.
    bool CollectRecord(int32_t sessionID, const TZODRecordID& recordID, TZODDiskReadBatch& batch);
    // The read batch of the table's multi-user forward steps
    // (disk_read_batch.h) and the epoch it is valid for: the epoch moves,
    // and the batch is dropped, with every change, header state read,
    // layout and page index change, and whenever NewReadEpoch is called.
    TZODDiskReadBatch& ReadBatch() { return readBatch_; }
    // A record in disk form (DiskRecordSize bytes) into a record buffer, as
    // GetRecord converts what it finds.
    void DataToBuffer(const uint8_t* data, uint8_t* buffer) const { fieldManager_.DataToMemory(data, buffer); }
    uint64_t ReadEpoch() const { return readEpoch_; }
    void NewReadEpoch();

    // By page number, then slot: -1, 0 or 1.
    int CompareRecordIDs(const TZODRecordID& a, const TZODRecordID& b) const override;
    // RecordCount div 2 for any record: an estimate for costs only.
    int64_t GetApproxRecNo(int32_t sessionID, const TZODRecordID& recordID) override;
    // While a hold is on, GetRecord keeps the record page it read last in
    // use (one page at most) and reads from it again, without the page
    // cache, as long as the same session reads it in the same read epoch;
    // any change through the manager, and every new epoch, gives it back
    // first. The last EndPageHold gives it back.
    void BeginPageHold() override { ++holdDepth_; }
    void EndPageHold() noexcept override;

    // ---- Record numbers (1-based, in physical order).

    // The record numbered `recNo`. Raises 20113 "Cannot set RecNo greater
    // than RecordCount" beyond the records in the index, 20146 "Record not
    // found" for a number below 1 or a page holding fewer records than its
    // count; page-cache errors pass through.
    void SetRecNo(int32_t sessionID, TZODRecordID& recordID, int64_t recNo);
    // The number of record `recordID`: the records in the pages before its
    // page, plus those on its page below its slot, plus 1. Raises 20114
    // "Invalid page number" when its page is not in the index.
    int64_t GetRecNo(int32_t sessionID, const TZODRecordID& recordID);

    // ---- Damage.

    // Rebuilds the page index from the file: a new, empty index, then every
    // page 1 .. page count - 1 that is of type 10, owned by the table, a
    // record page of the table (IsTableRecordPage) and in use enters with
    // its record count, which RecordCount sums. Pages that cannot be read or
    // examined and pages without records are left out. The old index's
    // pages are not freed (the old index cannot be trusted). Errors of
    // making the new index pass through.
    void RepairPageIndex(int32_t sessionID);
    // Raises 20292 "Invalid table RecordPageIndex or MostUpdated.
    // RecordPageIndex.RecordCount=%d, MostUpdated.RecordCount=%d" when the
    // counts of the page index do not add up to RecordCount.
    void VerifyPageIndex(int32_t sessionID);

    // True when the checks accept any page; otherwise when `page` has a
    // PageVersion of at most 0x7FFFFFFD, page type 10 and the table as its
    // OwnerTableID.
    bool IsTableRecordPage(TZODPage& page);

    int32_t RecordsPerPage() const { return recordsPerPage_; }
    int32_t DiskRecordSize() const { return diskRecordSize_; }
    int32_t TableID() const { return tableID_; }
    TZODBTreeRecordPageIndex& PageIndex() { return pageIndex_; }
    // The last page in the page index; -1 when it lists none (or has no
    // tree).
    int32_t LastPageNo(int32_t sessionID);

private:
    class PageHolder;

    void CountChange();
    // Gives the page a hold keeps back to the page cache (when there is one).
    void DropHeldPage() noexcept;
    // Page `pageNo` for a read by `sessionID` (GetPage with checkCurrent,
    // `pageType`). Without a hold: a page of the cache, which `page` then
    // releases. With one: the held page when it is that page, for the same
    // session and epoch, else the page from the cache, which becomes the
    // held page in place of the former; `page` releases nothing then.
    void ReadPage(int32_t sessionID, int32_t pageNo, uint16_t pageType, PageHolder& page);
    // The work buffer as the span of one disk record.
    std::span<uint8_t> Work() const;
    // A record found on `page` at `recordID`: read into the work buffer
    // (`unreadableCode` "Record not found" when the slot is empty), then
    // into navigation.Buffer; RecordID, flags and Result set.
    void Found(const TZODSmallRecordPage& page, const TZODRecordID& recordID, int32_t unreadableCode,
               TZODNavigation& navigation);
    // The first record of the first page / the last record of the last page
    // in the index; nrEOF / nrBOF when the index lists none.
    void FirstInTable(int32_t sessionID, TZODNavigation& navigation);
    void LastInTable(int32_t sessionID, TZODNavigation& navigation);
    void NextRecord(int32_t sessionID, TZODNavigation& navigation);
    void PriorRecord(int32_t sessionID, TZODNavigation& navigation);
    // Where a step from page `pageNo` out of the page index ends.
    enum class Neighbour { Found, None, Unlisted };
    // The page after (forward) or before `pageNo` in the page index.
    // Unlisted when `pageNo` has no entry and `pageIsEmpty` (a page this
    // session freed but has not yet applied); an unlisted page that still
    // holds records raises 20104 / 20105 "Invalid page number".
    Neighbour NeighbourPage(int32_t sessionID, int32_t pageNo, bool forward, bool pageIsEmpty, int32_t& neighbour);
    // RepairPageIndex for one page: its record count when it is one of the
    // table's record pages in use, else 0.
    int64_t CountOwnRecords(int32_t sessionID, int32_t pageNo);

    TZODBTreeRecordPageIndex pageIndex_;
    TZODPageManager& pageManager_;
    TZODBaseFieldManager& fieldManager_;
    int32_t recordsPerPage_ = 0;
    int32_t diskRecordSize_ = 0;
    ZODBuffer workBuffer_;
    int32_t tableID_;
    TZODRecordPageChecks& checks_;
    uint64_t readEpoch_ = 0;
    TZODDiskReadBatch readBatch_;
    // The page index position of the page the last step between pages
    // reached, so that the next step from that page goes on from it rather
    // than searching the index from its root. It holds only for the session
    // that took it (sessions see their own unapplied changes), the read
    // epoch it was taken in (every change, header read and index change
    // moves the epoch) and the same root; the step from it also checks that
    // its leaf entry still names the page, and stays within that leaf.
    struct StepPosition {
        int32_t SessionID = -1;
        uint64_t Epoch = 0;
        int32_t RootPageNo = -1;
        int32_t PageNo = -1;
        TZODKeyPath Path;
    };
    StepPosition lastStep_;
    // The page of the last read under a hold (BeginPageHold), in use by
    // SessionID since the read epoch Epoch.
    struct HeldPage {
        TZODPage* Page = nullptr;
        int32_t SessionID = -1;
        uint64_t Epoch = 0;
        // IsTableRecordPage of Page once asked: 0 not yet, 1 yes, -1 no.
        int8_t TableRecordPage = 0;
    };
    int32_t holdDepth_ = 0;
    HeldPage held_;
};

} // namespace zod
