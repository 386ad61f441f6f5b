// TZODTemporaryRecordManager: records in memory up to a limit, then in a
// temporary file behind a one-record write buffer. See
// temporary_record_manager.h.
#include "engine/storage/temporary/temporary_record_manager.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/streams/stream_routines.h"
#include "engine/storage/temporary/temporary_block_cache.h"
#include "engine/storage/temporary/temporary_errors.h"
#include "engine/storage/temporary/temporary_file.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace zod {

namespace {

// The engine memory manager records a block's size in 31 bits: no block
// may reach 2 GiB.
constexpr int64_t kMaxBlockBytes = INT32_MAX;
// The largest number that fits the 6 bytes of a record identifier; InsertRecord refuses once
// RecordCount reaches it.
constexpr int64_t kMaxRecordNo = (int64_t{1} << 48) - 1;
// The records of the first memory block (fewer when GrowBy is smaller).
constexpr int32_t kFirstBlockRecords = 8;

} // namespace

TZODTemporaryRecordManager::TZODTemporaryRecordManager(int32_t recordSize, bool inMemory, int32_t growBy,
                                                       int32_t writeBufferRecords, int32_t memoryLimit)
    : writeBufferRecords_(std::max(writeBufferRecords, 1)), growBy_(std::max(growBy, 1)), inMemory_(inMemory) {
    // Checked before the divisions by recordSize below.
    if (recordSize < 1) throw EZODException::CreateFmt(kErrTemporaryRecordSize, "Invalid record size = %d", recordSize);
    RecordBufferSize = recordSize;
    const int64_t maxRecords = kMaxBlockBytes / recordSize;
    const int64_t limit =
        memoryLimit >= 0 ? memoryLimit : MemoryManager().GetFreeMemory() / 10 / recordSize;
    // The cap keeps a full memory block within kMaxBlockBytes: for records of 100 bytes at most
    // 21474836 of them, whatever the free memory or the argument says.
    memoryLimit_ = static_cast<int32_t>(std::clamp<int64_t>(limit, 0, maxRecords));
    writeBuffer_ = AllocZODBuffer(int64_t{writeBufferRecords_} * recordSize);
}

TZODTemporaryRecordManager::~TZODTemporaryRecordManager() { GiveBackTemporaryBlock(std::move(memoryRecords_)); }

// Byte 0 is the lowest: bytes 01 02 00 00 00 00 give 1 + 2 x 256 = 513. With 48 bits the result
// cannot be negative.
int64_t TZODTemporaryRecordManager::RecordNo(const TZODRecordID& recordID) {
    int64_t recordNo = 0;
    for (size_t i = 0; i < recordID.Bytes.size(); ++i) recordNo |= int64_t{recordID.Bytes[i]} << (8 * i);
    return recordNo;
}

TZODRecordID TZODTemporaryRecordManager::MakeRecordID(int64_t recordNo) {
    TZODRecordID recordID;
    for (size_t i = 0; i < recordID.Bytes.size(); ++i)
        recordID.Bytes[i] = static_cast<uint8_t>(static_cast<uint64_t>(recordNo) >> (8 * i));
    return recordID;
}

std::unique_ptr<TZODStream> TZODTemporaryRecordManager::NewTemporaryFile() { return CreateTemporaryFile(); }

void TZODTemporaryRecordManager::CountChange() {
    // Bitmaps compare counters for equality only; -1 stays the mark of a
    // bitmap never reset, so the counter wraps to 0.
    ChangeCounter = ChangeCounter == INT32_MAX ? 0 : ChangeCounter + 1;
}

// The limit and the write buffer stay as the constructor made them, so the store can be filled
// again at once. Setting writeBufferCount_ to 0 drops a waiting record that would otherwise be
// flushed into the next file.
void TZODTemporaryRecordManager::EmptyTable(int32_t) {
    GiveBackTemporaryBlock(std::move(memoryRecords_));
    file_.reset();
    memoryCount_ = 0;
    memoryCapacity_ = 0;
    writeBufferCount_ = 0;
    RecordCount = 0;
    CountChange();
}

// Capacities with GrowBy 1000 run 8, 1008, 2016, 4032 until the bound cuts the last step. False
// means the bound is reached, which sends InsertRecord on to the file; a failed allocation raises
// instead, so that records do not move to the file before memory holds MemoryLimit of them.
bool TZODTemporaryRecordManager::GrowMemory() {
    const int64_t maxRecords = kMaxBlockBytes / RecordBufferSize;
    const int64_t bound = inMemory_ ? maxRecords : memoryLimit_;
    if (memoryCapacity_ >= bound) return false;
    // Most results are a handful of rows (a look-up by key): the first
    // block holds a few records, so that such a result does not allocate
    // and touch GrowBy slots it never fills.
    const int64_t step = memoryCapacity_ == 0 ? std::min(growBy_, kFirstBlockRecords)
                                              : std::max(growBy_, memoryCapacity_);
    const int64_t capacity = std::min<int64_t>(int64_t{memoryCapacity_} + step, bound);
    // The new block is taken before the old one is given up, so a raise here leaves the stored
    // records and the capacity as they were.
    ZODBuffer records = TakeTemporaryBlock(capacity * RecordBufferSize);
    if (memoryCount_ > 0)
        std::memcpy(records.get(), memoryRecords_.get(), static_cast<size_t>(int64_t{memoryCount_} * RecordBufferSize));
    GiveBackTemporaryBlock(std::exchange(memoryRecords_, std::move(records)));
    memoryCapacity_ = static_cast<int32_t>(capacity);
    return true;
}

// Waiting records are the last ones counted in RecordCount, so their place follows from it: with a
// limit of 100, 103 records and one waiting, record 102 goes to slot 2 of the file. This holds
// since the file gets records only after memory is full at memoryLimit_. A waiting record implies
// that file_ exists.
void TZODTemporaryRecordManager::FlushWriteBuffer() {
    if (writeBufferCount_ == 0) return;
    if (writeBufferCount_ > writeBufferRecords_)
        throw EZODException::CreateFmt(kErrTemporaryWriteBufferFull, "Invalid record count = %d. Limit is %d",
                                       writeBufferCount_, writeBufferRecords_);
    const int64_t firstWaiting = RecordCount - writeBufferCount_;
    SetStreamPosition(*file_, kErrTemporaryFlushSeek, (firstWaiting - memoryLimit_) * RecordBufferSize);
    const int32_t bytes = writeBufferCount_ * RecordBufferSize;
    if (file_->Write(writeBuffer_.get(), bytes) != bytes)
        throw EZODException(kErrTemporaryFlushWrite, "Error writing to stream");
    // Cleared only after a full write, so that a failed flush can be repeated at the same
    // position.
    writeBufferCount_ = 0;
}

bool TZODTemporaryRecordManager::InsertRecord(int32_t, const uint8_t* buffer, TZODRecordID& recordID) {
    if (buffer == nullptr || RecordCount >= kMaxRecordNo) return false;
    try {
        if (memoryCount_ < memoryCapacity_ || GrowMemory()) {
            std::memcpy(memoryRecords_.get() + int64_t{memoryCount_} * RecordBufferSize, buffer,
                        static_cast<size_t>(RecordBufferSize));
            ++memoryCount_;
        } else {
            if (inMemory_) return false;
            if (!file_) file_ = NewTemporaryFile();
            // Must come before the copy and before RecordCount grows: the flush derives the file
            // position from both counts, and the emptied buffer lets the new record take slot 0.
            FlushWriteBuffer();
            std::memcpy(writeBuffer_.get() + int64_t{writeBufferCount_} * RecordBufferSize, buffer,
                        static_cast<size_t>(RecordBufferSize));
            ++writeBufferCount_;
        }
    } catch (...) {
        // A failed insert is an answer, not an error: the caller reports it.
        return false;
    }
    // Reached only when the record is stored, so a failed insert leaves the number free for the
    // next one.
    recordID = MakeRecordID(RecordCount);
    ++RecordCount;
    CountChange();
    return true;
}

bool TZODTemporaryRecordManager::UpdateRecord(int32_t, const uint8_t*, const TZODRecordID&) { return false; }

bool TZODTemporaryRecordManager::DeleteRecord(int32_t, TZODRecordID&) { return false; }

void TZODTemporaryRecordManager::ReadRecord(int64_t recordNo, uint8_t* buffer) {
    try {
        if (recordNo < 0 || recordNo >= RecordCount) throw EZODException(kErrTemporaryRecordRead, "No such record");
        if (recordNo < memoryCount_) {
            std::memcpy(buffer, memoryRecords_.get() + recordNo * RecordBufferSize,
                        static_cast<size_t>(RecordBufferSize));
            return;
        }
        if (!file_) throw EZODException(kErrTemporaryRecordRead, "No temporary file");
        // The wanted record may be the one still waiting; after the flush the file holds the
        // records from memoryLimit_ on.
        FlushWriteBuffer();
        SetStreamPosition(*file_, kErrTemporaryReadSeek, (recordNo - memoryLimit_) * RecordBufferSize);
        LoadDataFromStream(buffer, RecordBufferSize, *file_, kErrTemporaryReadShort);
    } catch (...) {
        // Replaces whatever was raised above, the range check included, by the one code that
        // callers see.
        throw EZODException(kErrTemporaryRecordRead, "Error retrieving record");
    }
}

void TZODTemporaryRecordManager::GetRecord(int32_t, TZODNavigation& navigation) {
    // Tested before the mode, so an empty table reports its end even for an unknown mode.
    if (RecordCount == 0) return navigation.RanOffEnd();
    const uint8_t mode = navigation.Mode;
    int64_t target;
    if (mode != nmCurrent && mode != nmNext && mode != nmPrior) {
        navigation.Result = nrRecordNotFound;
        return;
    }
    if (navigation.IsBOF) {
        if (mode == nmPrior) return navigation.RanOffStart();
        if (mode == nmCurrent) {
            navigation.Result = nrRecordNotFound;
            return;
        }
        target = 0;
    } else if (navigation.IsEOF) {
        if (mode == nmNext) return navigation.RanOffEnd();
        if (mode == nmCurrent) {
            navigation.Result = nrRecordNotFound;
            return;
        }
        target = RecordCount - 1;
    } else {
        const int64_t current = RecordNo(navigation.RecordID);
        if (mode == nmCurrent) {
            // InternalSetRecNo does not check its number against the count, so a position past the
            // end can arrive here.
            if (current >= RecordCount) {
                navigation.Result = nrRecordNotFound;
                return;
            }
            target = current;
        } else if (mode == nmNext) {
            if (current >= RecordCount - 1) return navigation.RanOffEnd();
            target = current + 1;
        } else {
            if (current < 1) return navigation.RanOffStart();
            // A position beyond the records (a record number set past the
            // end) steps back onto the last record.
            target = std::min(current - 1, RecordCount - 1);
        }
    }
    // Read before the position changes: when this raises, the cursor still stands where it was.
    if (navigation.Buffer != nullptr) ReadRecord(target, navigation.Buffer);
    navigation.RecordID = MakeRecordID(target);
    navigation.IsBOF = false;
    navigation.IsEOF = false;
    navigation.Result = nrFound;
}

int TZODTemporaryRecordManager::CompareRecordIDs(const TZODRecordID& a, const TZODRecordID& b) const {
    const int64_t left = RecordNo(a);
    const int64_t right = RecordNo(b);
    // Compared as numbers, because byte order would put 256 (00 01) before 1 (01 00).
    return left == right ? 0 : (left > right ? 1 : -1);
}

int64_t TZODTemporaryRecordManager::GetApproxRecNo(int32_t, const TZODRecordID& recordID) {
    const int64_t recordNo = RecordNo(recordID);
    // The answer is exact here and counts from 1: record 0 gives 1.
    return recordNo < RecordCount ? recordNo + 1 : -1;
}

} // namespace zod
