// TZODSmallRecordPage: a short-lived view of one record page of a disk table
// in the page cache: its occupancy bitmap and its record slots. The record
// manager makes one for each page it takes and drops it before it releases
// the page; the view owns nothing.
//
// Record page: a page of type 10 ("TableRecord Page"). Of its 40-byte page
// header (page_header.h) the record store uses PageVersion (a live record
// page has at most 0x7FFFFFFD), PageType (10) and OwnerTableID (the owning
// table). The data area, D = PageSize - 40 bytes, holds from data offset 0:
//   offset       size             content
//   0            B = ceil(N / 8)  occupancy bitmap: bit i is bit (i mod 8)
//                                 of byte (i div 8), least significant bit
//                                 first; set = slot i holds a record
//   B + i x R    R                slot i (0 <= i < N): one record's disk
//                                 image (field_manager.h)
//   B + N x R    the rest         unused
// R is the table's disk record size; N, the slots per page, is the same on
// every page of the table: Trunc((D - 1) / (R + 0.125)) (RecordsPerPageFor).
// Bits of the last bitmap byte beyond N and slots whose bit is clear hold
// stale bytes that are never read.
//
// Record identifiers name (page number, slot); the operations read only the
// slot. A slot number at or beyond N names no record.
//
// Every change flags the page as modified (TZODPage::IsDirty), so that the
// page cache writes it back.
//
// Thread safety: none; the record manager works under the database's
// critical section.
#pragma once

#include "engine/foundation/arrays/record_id.h"
#include "engine/storage/pages/page.h"

#include <cstdint>
#include <span>

namespace zod {

class TZODSmallRecordPage {
public:
    // The slots a record page of `dataSize` data bytes holds for records of
    // `recordSize` bytes: Trunc((D - 1) / (R + 0.125)) in floating point;
    // 0 when not even one fits. Precondition: recordSize >= 1.
    static int32_t RecordsPerPageFor(int32_t dataSize, int32_t recordSize);
    // B, the bytes of the bitmap of `recordsPerPage` slots.
    static int32_t BitmapSizeFor(int32_t recordsPerPage) { return (recordsPerPage + 7) / 8; }

    // A view of `page` (it must have a buffer) with `recordsPerPage` slots
    // of `recordSize` bytes. Raises EZODException 20140 "Invalid number of
    // records on page" when B + N x R exceeds the page's data area (or
    // either number is below 0).
    TZODSmallRecordPage(TZODPage& page, int32_t recordsPerPage, int32_t recordSize);

    TZODPage& Page() const { return page_; }
    int32_t PageNo() const { return page_.PageNo(); }
    int32_t RecordSize() const { return recordSize_; }
    int32_t RecordsPerPage() const { return recordsPerPage_; }
    int32_t BitmapSize() const { return bitmapSize_; }

    // Whether slot `slotNo` holds a record; false at or beyond N.
    bool IsOccupied(int32_t slotNo) const;
    // The lowest free slot; false when all N are taken.
    bool FindFreeSlot(int32_t& slotNo) const;
    // The records on the page: the set bits among the first N.
    int64_t CountRecords() const;

    // Stores the first R bytes of `data` in the lowest free slot, marks it
    // taken and answers (this page, slot). Raises 20141 "Cannot add record
    // to page. Page is full" when no slot is free (nothing changes).
    // Precondition: `data` holds R bytes.
    void AddRecord(std::span<const uint8_t> data, TZODRecordID& recordID);
    // Overwrites the record in `recordID`'s slot with R bytes of `data`;
    // false, with nothing written, when the slot holds no record.
    bool ReplaceRecord(std::span<const uint8_t> data, const TZODRecordID& recordID);
    // Clears the slot's bit; false when it holds no record.
    bool RemoveRecord(const TZODRecordID& recordID);
    // Copies the slot's R bytes to `dest`; false when it holds no record.
    // Precondition: `dest` holds R bytes.
    bool ReadRecord(const TZODRecordID& recordID, std::span<uint8_t> dest) const;
    // The slot's R bytes in place on the page (valid while the page is
    // held and unchanged); nullptr when it holds no record. Lets a reader
    // convert the record straight into its own layout, one copy.
    const uint8_t* RecordBytes(const TZODRecordID& recordID) const {
        const int32_t slotNo = recordID.SlotNo();
        return IsOccupied(slotNo) ? Slot(slotNo) : nullptr;
    }

    // The lowest occupied slot. Raises 20143 "Record not found. PageNo=%d,
    // PageRecordCount=%d" (this page, CountRecords) on an empty page.
    void FirstRecord(TZODRecordID& recordID) const;
    // The highest occupied slot. Raises 20144 "Record not found" on an
    // empty page.
    void LastRecord(TZODRecordID& recordID) const;
    // The lowest occupied slot above `recordID`'s slot; false when there is
    // none (the slot stays). recordID's page becomes this page either way.
    bool NextRecord(TZODRecordID& recordID) const;
    // The highest occupied slot below `recordID`'s slot; false when there
    // is none. recordID's page becomes this page either way.
    bool PriorRecord(TZODRecordID& recordID) const;
    // The occupied slot with exactly `ordinal` occupied slots below it
    // (ordinal from 0). Raises 20146 "Record not found" when there is none.
    void RecordByOrdinal(int32_t ordinal, TZODRecordID& recordID) const;
    // The number of occupied slots below `recordID`'s slot.
    int32_t OrdinalOf(const TZODRecordID& recordID) const;

private:
    uint8_t* Bitmap() const { return page_.DataArea(); }
    uint8_t* Slot(int32_t slotNo) const;
    // The occupancy bits of bitmap byte `byteNo`, without the bits beyond N.
    uint8_t BitmapByte(int32_t byteNo) const;
    // The lowest occupied slot at or above `from`, the highest at or below
    // `from`; -1 for none.
    int32_t OccupiedFrom(int32_t from) const;
    int32_t OccupiedUpTo(int32_t from) const;
    void Set(int32_t slotNo, bool occupied);
    TZODRecordID IDOf(int32_t slotNo) const;

    TZODPage& page_;
    int32_t recordSize_;
    int32_t recordsPerPage_;
    int32_t bitmapSize_;
};

} // namespace zod
