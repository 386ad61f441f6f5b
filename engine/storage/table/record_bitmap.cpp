// TZODRecordBitmap and ResetBitmap (see record_bitmap.h): positions of
// records and key paths in a cursor's bitmap, and record numbers over them.
// All counting is left to TZODBitsArray.
#include "engine/storage/table/record_bitmap.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/table/table_data.h"
#include "engine/storage/table/table_errors.h"

#include <algorithm>
#include <limits>

namespace zod {
namespace {

constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();
constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();

TZODTableData* CheckedTable(TZODTableData* tableData) {
    if (tableData == nullptr) throw EZODException(kErrBitmapNoTable, "Nil pointer occured");
    return tableData;
}

// A 64-bit position or record number narrowed to the bit array's 32 bits;
// values beyond keep lying beyond, so the array's range checks still see
// them as out of range.
int32_t Narrow(int64_t value) { return static_cast<int32_t>(std::clamp(value, kInt32Min, kInt32Max)); }

// Whether every position is set: position and record number then coincide
// and nothing needs counting.
bool AllSet(const TZODBitsArray& bits) { return bits.BitCount() > 0 && bits.SetBitCount() == bits.BitCount(); }

// The 1-based visible record number of position `bit`; -1 beyond the size.
int64_t RecNoOfBit(const TZODBitsArray& bits, int64_t bit) {
    if (bit >= bits.BitCount()) return -1;
    if (AllSet(bits) && bit >= 0) return bit + 1;
    return int64_t{bits.GetSetBitOrdinal(Narrow(bit))} + 1;
}

// The position of the `recNo`-th set bit (1-based).
int32_t BitOfRecNo(const TZODBitsArray& bits, int64_t recNo) {
    if (AllSet(bits) && recNo >= 1 && recNo <= bits.BitCount()) return static_cast<int32_t>(recNo - 1);
    return bits.GetNthSetBit(Narrow(recNo - 1));
}

// Where FindNext walks from for a current position that may lie beyond
// either end: backward from beyond the size the last bit comes first,
// forward from before 0 the first.
int32_t WalkStart(const TZODBitsArray& bits, int64_t position) {
    return static_cast<int32_t>(std::clamp<int64_t>(position, -1, bits.BitCount()));
}

} // namespace

TZODRecordBitmap::TZODRecordBitmap(TZODTableData* tableData) : TableData(CheckedTable(tableData)) {}

void TZODRecordBitmap::SetSize(int32_t count) { Bits.SetSize(count); }

void TZODRecordBitmap::Clear() {
    Built = false;
    Bits.SetSize(0);
}

void TZODRecordBitmap::SetAll() { Bits.SetAllBits(); }

bool TZODRecordBitmap::IsOutdated() const { return TableData->RecordManager->ChangeCounter != SavedChangeCounter; }

int64_t TZODRecordBitmap::GetVisibleCount() const { return Bits.SetBitCount(); }

// ---- Record mode.

void TZODRecordBitmap::SetRecord(const TZODRecordID& recordID) {
    if (Indexed) {
        Clear();
        return;
    }
    const int32_t bit = TableData->RecordIDToBitIndex(recordID);
    EnsureBit(bit);
    Bits.SetBit(bit, true);
}

void TZODRecordBitmap::ClearRecord(const TZODRecordID& recordID) {
    if (Indexed) {
        Clear();
        return;
    }
    const int32_t bit = TableData->RecordIDToBitIndex(recordID);
    EnsureBit(bit);
    Bits.SetBit(bit, false);
}

int64_t TZODRecordBitmap::GetRecNoByRecordID(const TZODRecordID& recordID) const {
    return RecNoOfBit(Bits, TableData->RecordIDToBitIndex(recordID));
}

void TZODRecordBitmap::GetRecordIDByRecNo(TZODRecordID& recordID, int64_t recNo) const {
    TableData->BitIndexToRecordID(recordID, BitOfRecNo(Bits, recNo));
}

bool TZODRecordBitmap::FindNextRecord(bool fromStart, bool forward, TZODRecordID& recordID,
                                      const TZODRecordID& current) const {
    const int64_t from = fromStart ? 0 : TableData->RecordIDToBitIndex(current);
    int32_t bit = 0;
    if (!Bits.FindNext(fromStart, forward, WalkStart(Bits, from), bit)) return false;
    TableData->BitIndexToRecordID(recordID, bit);
    return true;
}

// ---- Index mode.

void TZODRecordBitmap::SetKeyPath(int32_t indexID, const TZODKeyPath& keyPath) {
    const int32_t bit = Narrow(keyPath.ToOrdinal(Radix(indexID)));
    EnsureBit(bit);
    Bits.SetBit(bit, true);
}

void TZODRecordBitmap::ClearKeyPath(int32_t indexID, const TZODKeyPath& keyPath) {
    const int32_t bit = Narrow(keyPath.ToOrdinal(Radix(indexID)));
    EnsureBit(bit);
    Bits.SetBit(bit, false);
}

bool TZODRecordBitmap::IsKeyPathSet(int32_t indexID, const TZODKeyPath& keyPath) const {
    const int64_t bit = keyPath.ToOrdinal(Radix(indexID));
    if (bit >= Bits.BitCount()) return false;
    return Bits.GetBit(Narrow(bit));
}

int64_t TZODRecordBitmap::GetRecNoByKeyPath(int32_t indexID, const TZODKeyPath& keyPath) const {
    return RecNoOfBit(Bits, keyPath.ToOrdinal(Radix(indexID)));
}

void TZODRecordBitmap::GetKeyPathByRecNo(int32_t indexID, TZODKeyPath& keyPath, int64_t recNo) const {
    keyPath.FromOrdinal(BitOfRecNo(Bits, recNo), Radix(indexID));
}

bool TZODRecordBitmap::FindNextKeyPath(bool fromStart, bool forward, int32_t indexID, TZODKeyPath& keyPath,
                                       const TZODKeyPath& currentKeyPath) const {
    const int32_t radix = Radix(indexID);
    const int64_t from = fromStart ? 0 : currentKeyPath.ToOrdinal(radix);
    int32_t bit = 0;
    if (!Bits.FindNext(fromStart, forward, WalkStart(Bits, from), bit)) return false;
    keyPath.FromOrdinal(bit, radix);
    return true;
}

// ---- Positions.

int32_t TZODRecordBitmap::Radix(int32_t indexID) const {
    return TableData->IndexManager->GetIndex(indexID).GetKeyPathRadix();
}

void TZODRecordBitmap::EnsureBit(int32_t bit) {
    // The last position a bit array can hold is one below the 32-bit limit;
    // a bit at the limit is left to SetBit to refuse.
    if (bit >= Bits.BitCount() && bit < kInt32Max) Bits.SetSize(bit + 1);
}

// ---- Scans.

bool ResetBitmap(TZODRecordBitmap& bitmap, int32_t indexID) {
    bitmap.Clear();
    bitmap.SavedChangeCounter = bitmap.TableData->RecordManager->ChangeCounter;
    bitmap.Indexed = indexID != -1;
    return bitmap.Indexed;
}

} // namespace zod
