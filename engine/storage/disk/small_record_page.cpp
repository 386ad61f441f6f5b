// TZODSmallRecordPage: the bitmap and slots of one record page (see
// small_record_page.h).
#include "engine/storage/disk/small_record_page.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/disk/record_page_errors.h"

#include <bit>
#include <cassert>
#include <cmath>
#include <cstring>

namespace zod {

// Manages fixed-size record slots that follow an occupancy bitmap in a page's data area, one bit
// per slot, lowest bit first. A record ID joins the page number and the slot number, and the
// methods that take one use its slot number alone, so the caller must pair it with the right page.
// Adding fills the lowest free slot and then sets its bit; removing clears the bit and leaves the
// bytes. Navigation, counting and ordinals read the bitmap through BitmapByte, which hides bits
// past the last slot. Changes flag the page dirty.
int32_t TZODSmallRecordPage::RecordsPerPageFor(int32_t dataSize, int32_t recordSize) {
    assert(recordSize >= 1);
    // Each record costs its size plus one bit, and one byte is set aside for rounding the bitmap
    // up. A 4056-byte area with 100-byte records gives 4055 / 100.125, cut to 40.
    const double slots = std::trunc((static_cast<double>(dataSize) - 1.0) / (static_cast<double>(recordSize) + 0.125));
    return slots > 0 ? static_cast<int32_t>(slots) : 0;
}

TZODSmallRecordPage::TZODSmallRecordPage(TZODPage& page, int32_t recordsPerPage, int32_t recordSize)
    : page_(page), recordSize_(recordSize), recordsPerPage_(recordsPerPage),
      bitmapSize_(BitmapSizeFor(recordsPerPage)) {
    // Computed in 64 bits so that large arguments cannot overflow. Slot relies on this check and
    // tests no bounds itself.
    const int64_t needed = int64_t{bitmapSize_} + int64_t{recordsPerPage} * recordSize;
    if (recordsPerPage < 0 || recordSize < 0 || page.DataSize() < needed)
        throw EZODException(kErrRecordPageLayout, "Invalid number of records on page");
}

uint8_t* TZODSmallRecordPage::Slot(int32_t slotNo) const {
    return page_.DataArea() + bitmapSize_ + int64_t{slotNo} * recordSize_;
}

TZODRecordID TZODSmallRecordPage::IDOf(int32_t slotNo) const {
    return TZODRecordID::Make(page_.PageNo(), static_cast<uint16_t>(slotNo));
}

// With 20 slots, byte 2 has 4 valid bits, so the mask is 0x0F and stray bits above them are never
// taken for records.
uint8_t TZODSmallRecordPage::BitmapByte(int32_t byteNo) const {
    const uint8_t bits = Bitmap()[byteNo];
    const int32_t valid = recordsPerPage_ - byteNo * 8;
    return valid >= 8 ? bits : static_cast<uint8_t>(bits & ((1u << valid) - 1));
}

// An out-of-range slot counts as free, so replace, remove and read refuse it before touching
// memory.
bool TZODSmallRecordPage::IsOccupied(int32_t slotNo) const {
    if (slotNo < 0 || slotNo >= recordsPerPage_) return false;
    return (Bitmap()[slotNo / 8] >> (slotNo % 8) & 1) != 0;
}

// The slot number must be in range; callers get it from FindFreeSlot or test it with IsOccupied
// first.
void TZODSmallRecordPage::Set(int32_t slotNo, bool occupied) {
    uint8_t& byte = Bitmap()[slotNo / 8];
    const auto mask = static_cast<uint8_t>(1u << (slotNo % 8));
    byte = occupied ? static_cast<uint8_t>(byte | mask) : static_cast<uint8_t>(byte & ~mask);
    page_.SetIsDirty(true);
}

// The start slot itself counts. From slot 10, byte 1 is masked with 0xFC, which drops slots 8 and
// 9; later bytes are used whole. A start past the bitmap skips the loop and gives -1.
int32_t TZODSmallRecordPage::OccupiedFrom(int32_t from) const {
    if (from < 0) from = 0;
    for (int32_t byteNo = from / 8; byteNo < bitmapSize_; ++byteNo) {
        uint8_t bits = BitmapByte(byteNo);
        if (byteNo == from / 8) bits = static_cast<uint8_t>(bits & (0xFFu << (from % 8)));
        if (bits != 0) return byteNo * 8 + std::countr_zero(bits);
    }
    return -1;
}

// Mirror of OccupiedFrom. From slot 10, byte 1 is masked with 0x07; if 0x05 remains, five leading
// zeros give 8 + 7 - 5 = 10.
int32_t TZODSmallRecordPage::OccupiedUpTo(int32_t from) const {
    if (from >= recordsPerPage_) from = recordsPerPage_ - 1;
    if (from < 0) return -1;
    for (int32_t byteNo = from / 8; byteNo >= 0; --byteNo) {
        uint8_t bits = BitmapByte(byteNo);
        if (byteNo == from / 8) bits = static_cast<uint8_t>(bits & (0xFFu >> (7 - from % 8)));
        if (bits != 0) return byteNo * 8 + 7 - std::countl_zero(bits);
    }
    return -1;
}

bool TZODSmallRecordPage::FindFreeSlot(int32_t& slotNo) const {
    for (int32_t byteNo = 0; byteNo < bitmapSize_; ++byteNo) {
        const uint8_t bits = Bitmap()[byteNo];
        if (bits == 0xFF) continue;
        // The run of low set bits gives the first clear one: 0x17 has three, so bit 3 is free.
        const int32_t slot = byteNo * 8 + std::countr_one(bits);
        // The first clear bit lies past the last slot, so every real slot is taken.
        if (slot >= recordsPerPage_) return false;
        slotNo = slot;
        return true;
    }
    return false;
}

int64_t TZODSmallRecordPage::CountRecords() const {
    int64_t count = 0;
    for (int32_t byteNo = 0; byteNo < bitmapSize_; ++byteNo) count += std::popcount(BitmapByte(byteNo));
    return count;
}

// Only the first recordSize_ bytes of data are stored. On a full page the exception leaves page
// and recordID unchanged.
void TZODSmallRecordPage::AddRecord(std::span<const uint8_t> data, TZODRecordID& recordID) {
    assert(data.size() >= static_cast<size_t>(recordSize_));
    int32_t slotNo = 0;
    if (!FindFreeSlot(slotNo)) throw EZODException(kErrRecordPageFull, "Cannot add record to page. Page is full");
    std::memcpy(Slot(slotNo), data.data(), static_cast<size_t>(recordSize_));
    Set(slotNo, true);
    recordID = IDOf(slotNo);
}

bool TZODSmallRecordPage::ReplaceRecord(std::span<const uint8_t> data, const TZODRecordID& recordID) {
    assert(data.size() >= static_cast<size_t>(recordSize_));
    const int32_t slotNo = recordID.SlotNo();
    if (!IsOccupied(slotNo)) return false;
    std::memcpy(Slot(slotNo), data.data(), static_cast<size_t>(recordSize_));
    // The bitmap does not change here, so Set is not called and the page must be flagged directly.
    page_.SetIsDirty(true);
    return true;
}

bool TZODSmallRecordPage::RemoveRecord(const TZODRecordID& recordID) {
    const int32_t slotNo = recordID.SlotNo();
    if (!IsOccupied(slotNo)) return false;
    Set(slotNo, false);
    return true;
}

bool TZODSmallRecordPage::ReadRecord(const TZODRecordID& recordID, std::span<uint8_t> dest) const {
    assert(dest.size() >= static_cast<size_t>(recordSize_));
    const int32_t slotNo = recordID.SlotNo();
    if (!IsOccupied(slotNo)) return false;
    std::memcpy(dest.data(), Slot(slotNo), static_cast<size_t>(recordSize_));
    return true;
}

// The output ID is assigned only once a record is found.
void TZODSmallRecordPage::FirstRecord(TZODRecordID& recordID) const {
    const int32_t slotNo = OccupiedFrom(0);
    if (slotNo < 0)
        throw EZODException::CreateFmt(kErrRecordPageNoFirst, "Record not found. PageNo=%d, PageRecordCount=%d",
                                       page_.PageNo(), CountRecords());
    recordID = IDOf(slotNo);
}

void TZODSmallRecordPage::LastRecord(TZODRecordID& recordID) const {
    const int32_t slotNo = OccupiedUpTo(recordsPerPage_ - 1);
    if (slotNo < 0) throw EZODException(kErrRecordPageNoLast, "Record not found");
    recordID = IDOf(slotNo);
}

// The starting slot need not be occupied, so a walk can go on after its current record is removed.
// At the end the slot number stays and the page number becomes this page's.
bool TZODSmallRecordPage::NextRecord(TZODRecordID& recordID) const {
    const int32_t slotNo = OccupiedFrom(int32_t{recordID.SlotNo()} + 1);
    recordID = slotNo < 0 ? TZODRecordID::Make(page_.PageNo(), recordID.SlotNo()) : IDOf(slotNo);
    return slotNo >= 0;
}

bool TZODSmallRecordPage::PriorRecord(TZODRecordID& recordID) const {
    // From slot 0 this passes -1, which OccupiedUpTo answers with -1.
    const int32_t slotNo = OccupiedUpTo(int32_t{recordID.SlotNo()} - 1);
    recordID = slotNo < 0 ? TZODRecordID::Make(page_.PageNo(), recordID.SlotNo()) : IDOf(slotNo);
    return slotNo >= 0;
}

// Ordinals count occupied slots from 0. For a first byte of 0x0B (slots 0, 1, 3) and ordinal 2,
// two low bits are dropped, leaving 0x08 and slot 3. A negative or too large ordinal raises the
// error.
void TZODSmallRecordPage::RecordByOrdinal(int32_t ordinal, TZODRecordID& recordID) const {
    if (ordinal >= 0) {
        int32_t seen = 0;
        for (int32_t byteNo = 0; byteNo < bitmapSize_; ++byteNo) {
            uint8_t bits = BitmapByte(byteNo);
            const int32_t here = std::popcount(bits);
            if (seen + here <= ordinal) {
                seen += here;
                continue;
            }
            // Drop the lowest set bits until the wanted one is the lowest.
            for (; seen < ordinal; ++seen) bits = static_cast<uint8_t>(bits & (bits - 1));
            recordID = IDOf(byteNo * 8 + std::countr_zero(bits));
            return;
        }
    }
    throw EZODException(kErrRecordPageNoOrdinal, "Record not found");
}

// Counts the occupied slots below the record, the inverse of RecordByOrdinal for an occupied slot.
// For slot 10 it adds all of byte 0 and the low two bits of byte 1. A slot past the end gives the
// full record count.
int32_t TZODSmallRecordPage::OrdinalOf(const TZODRecordID& recordID) const {
    const int32_t below = recordID.SlotNo() < recordsPerPage_ ? recordID.SlotNo() : recordsPerPage_;
    int32_t count = 0;
    for (int32_t byteNo = 0; byteNo * 8 < below; ++byteNo) {
        uint8_t bits = BitmapByte(byteNo);
        const int32_t left = below - byteNo * 8;
        if (left < 8) bits = static_cast<uint8_t>(bits & ((1u << left) - 1));
        count += std::popcount(bits);
    }
    return count;
}

} // namespace zod
