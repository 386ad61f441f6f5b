// TZODTemporaryTableData: managers, structure, records and BLOB values of a
// temporary table. See temporary_table_data.h for the layouts.
#include "engine/storage/temporary/temporary_table_data.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/streams/stream_errors.h"
#include "engine/foundation/streams/stream_routines.h"
#include "engine/foundation/types/data_types.h"
#include "engine/storage/format/little_endian.h"
#include "engine/storage/metadata/record_fields.h"
#include "engine/storage/temporary/temporary_errors.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace zod {

namespace {

// Stream transfers take 32-bit counts; larger values move in chunks.
constexpr int64_t kChunk = int64_t{1} << 30;

[[noreturn]] void RaiseNil(int32_t code) { throw EZODException(code, "Nil pointer occured"); }

} // namespace

// Stores the settings only. Pages, records and the BLOB stream come with CreateTable; until then
// GetBitmapSize answers 0, and inserting a record or storing a BLOB value raises.
TZODTemporaryTableData::TZODTemporaryTableData(TZODDatabaseData& database, std::string tableName, int32_t growBy,
                                               int32_t writeBufferRecords, const TZODTemporaryBudgets& budgets)
    : TZODProcessTableData(database, std::move(tableName)), growBy_(growBy), writeBufferRecords_(writeBufferRecords),
      budgets_(budgets) {}

TZODTemporaryTableData::~TZODTemporaryTableData() {
    // Open index objects hold pages of pages_, which goes before the base
    // class frees the managers.
    IndexManager.reset();
    RecordManager.reset();
    blobStream_.reset();
    // PageManager does not own the page manager; pages_ does and is destroyed before the base
    // class destructor runs, which must not find the stale pointer.
    PageManager = nullptr;
}

// ---- Managers and structure

void TZODTemporaryTableData::CreateRecordManager() {
    TZODDatabaseLock lock(DatabaseData);
    RecordManager = std::make_unique<TZODTemporaryRecordManager>(GetRecordBufferSize(), InMemoryBLOBs, growBy_,
                                                                 writeBufferRecords_, budgets_.MemoryRecords);
}

void TZODTemporaryTableData::CreateTable(TZODCursor* cursor, TZODFieldDefs& fieldDefs, TZODIndexDefs& indexDefs,
                                         TZODConstraintDefs& constraintDefs) {
    TZODDatabaseLock lock(DatabaseData);
    // One flag of the cursor decides for pages, records and BLOB values whether temporary files
    // may be made. Without a cursor the earlier setting stays.
    if (cursor != nullptr) InMemoryBLOBs = cursor->NoTempFiles;
    // What an earlier structure left lives on the pages about to go.
    IndexManager.reset();
    RecordManager.reset();
    blobStream_.reset();
    // The old page manager is destroyed by this assignment, so nothing may hold its pages by now.
    // PageManager is pointed at the new one before RunCreateTable runs.
    pages_ = std::make_unique<TZODTemporaryPageManager>(InMemoryBLOBs, budgets_.MemoryPages);
    PageManager = pages_.get();
    RunCreateTable(cursor, fieldDefs, indexDefs, constraintDefs, kErrTemporaryNoFields);
    // Needs the field definitions, hence after RunCreateTable. Without a BLOB field blobStream_
    // stays null, which is the state the BLOB methods test before they use it.
    if (FieldManager->HasBLOBFields())
        blobStream_ = std::make_unique<TZODTemporaryStream>(InMemoryBLOBs, budgets_.BLOBSpillThreshold);
}

// The BLOB stream is dropped and not made again, so a table with BLOB fields needs RenewBLOBStream
// before values can be stored; EmptyForRefill does both. The cursor is not used.
void TZODTemporaryTableData::EmptyTable(TZODCursor*) {
    TZODDatabaseLock lock(DatabaseData);
    blobStream_.reset();
    TZODTableData::EmptyTable(nullptr);
    if (RecordManager) RecordManager->EmptyTable(kNoParticularSession);
    ApplyChanges(kNoParticularSession, false);
}

void TZODTemporaryTableData::RenewBLOBStream() {
    TZODDatabaseLock lock(DatabaseData);
    // An existing stream is left alone, so that values already stored in it are not lost.
    if (blobStream_ != nullptr || FieldManager == nullptr || !FieldManager->HasBLOBFields()) return;
    blobStream_ = std::make_unique<TZODTemporaryStream>(InMemoryBLOBs, budgets_.BLOBSpillThreshold);
}

// Empties the table for a new set of records and tries to keep the BLOB stream instead of making a
// new one. The stream is moved out first, because EmptyTable destroys the one it finds. EmptyTable
// and RenewBLOBStream lock again inside this lock, so the database lock has to allow nesting.
void TZODTemporaryTableData::EmptyForRefill() {
    TZODDatabaseLock lock(DatabaseData);
    std::unique_ptr<TZODTemporaryStream> kept = std::move(blobStream_);
    EmptyTable(nullptr);
    // The kept stream must match what RenewBLOBStream would make and hold no more memory than the
    // threshold, a negative one counting as 0. EmptyInMemory comes last since it changes the
    // stream, and a false answer from it drops the stream too.
    const bool keep = kept != nullptr && kept->NeverSpill() == InMemoryBLOBs &&
                      kept->SpillThreshold() == budgets_.BLOBSpillThreshold &&
                      kept->MemoryCapacity() <= std::max<int64_t>(budgets_.BLOBSpillThreshold, 0) &&
                      kept->EmptyInMemory();
    if (keep) {
        blobStream_ = std::move(kept);
        return;
    }
    kept.reset();
    RenewBLOBStream();
}

// ---- Record bitmap positions

int32_t TZODTemporaryTableData::GetBitmapSize(int32_t) {
    TZODDatabaseLock lock(DatabaseData);
    if (!RecordManager) return 0;
    return static_cast<int32_t>(std::min<int64_t>(RecordManager->RecordCount, INT32_MAX));
}

int32_t TZODTemporaryTableData::RecordIDToBitIndex(const TZODRecordID& recordID) {
    // The record number itself is the bit: the third record has number 2 and bit 2.
    // BitIndexToRecordID is the reverse.
    return static_cast<int32_t>(TZODTemporaryRecordManager::RecordNo(recordID));
}

void TZODTemporaryTableData::BitIndexToRecordID(TZODRecordID& recordID, int32_t bitIndex) {
    recordID = TZODTemporaryRecordManager::MakeRecordID(bitIndex);
}

// ---- Records

bool TZODTemporaryTableData::InsertRecord(TZODCursor& cursor) {
    TZODDatabaseLock lock(DatabaseData);
    // Checked here so that the errors carry the temporary table's codes; the insert itself is left
    // to the base class.
    if (!RecordManager) RaiseNil(kErrTemporaryInsertNoRecords);
    if (cursor.RecordBuffer == nullptr) RaiseNil(kErrTemporaryInsertNoBuffer);
    return TZODTableData::InsertRecord(cursor);
}

bool TZODTemporaryTableData::DeleteRecord(TZODCursor&) { return false; }

bool TZODTemporaryTableData::UpdateRecord(TZODCursor&) { return false; }

void TZODTemporaryTableData::InternalSetRecNo(TZODCursor& cursor, int64_t recNo) {
    TZODDatabaseLock lock(DatabaseData);
    if (!RecordManager) RaiseNil(kErrTemporarySetRecNo);
    // recNo counts from 1, record numbers from 0: 5 gives 4, while 1, 0 and negative values give
    // 0. There is no upper check; GetRecord deals with a position beyond the last record.
    cursor.RecordID = TZODTemporaryRecordManager::MakeRecordID(recNo < 2 ? 0 : recNo - 1);
}

int64_t TZODTemporaryTableData::InternalGetRecNo(TZODCursor& cursor) {
    TZODDatabaseLock lock(DatabaseData);
    if (!RecordManager) RaiseNil(kErrTemporaryGetRecNo);
    return TZODTemporaryRecordManager::RecordNo(cursor.RecordID) + 1;
}

int64_t TZODTemporaryTableData::InternalGetRecordCount(TZODCursor&) {
    TZODDatabaseLock lock(DatabaseData);
    if (!RecordManager) RaiseNil(kErrTemporaryRecordCount);
    return RecordManager->RecordCount;
}

// ---- BLOB entries

const TZODFieldDef& TZODTemporaryTableData::BLOBField(int32_t fieldNo) const {
    if (!FieldManager)
        throw EZODException::CreateFmt(kErrTemporaryNotBLOBField, "Field #%d is not a BLOB field", fieldNo);
    const TZODFieldDef& def = std::as_const(FieldManager->FieldDefs).GetFieldDef(fieldNo);
    if (!IsBlobBaseType(def.BaseType))
        throw EZODException::CreateFmt(kErrTemporaryNotBLOBField, "Field #%d is not a BLOB field", fieldNo);
    return def;
}

uint8_t* TZODTemporaryTableData::BufferFor(TZODCursor& cursor, uint8_t* buffer) {
    if (buffer == nullptr) buffer = cursor.RecordBuffer;
    if (buffer == nullptr) RaiseNil(kErrTemporaryBLOBNoBuffer);
    return buffer;
}

// A BLOB field's slot in the record holds the 8-byte position of its entry in blobStream_. It has
// a meaning only while the field is not null, so callers test IsFieldNull first.
int64_t TZODTemporaryTableData::EntryIn(const TZODFieldDef& def, const uint8_t* buffer) {
    return LoadLE<int64_t>(buffer + def.MemoryOffset);
}

void TZODTemporaryTableData::StoreEntry(const TZODFieldDef& def, int32_t fieldNo, uint8_t* buffer, int64_t position) {
    // Clears the whole slot, so that bytes behind the 8 of the position do not keep old content.
    std::memset(buffer + def.MemoryOffset, 0, static_cast<size_t>(def.MemoryDataSize));
    StoreLE<int64_t>(buffer + def.MemoryOffset, position);
    SetFieldNull(buffer, fieldNo, false);
}

// Adds an entry at the end of blobStream_: a header of 4 + 8 + 8 bytes, then the stored bytes that
// writeStored puts out. Earlier entries are not overwritten, so a field given a new value points
// to a new entry while the old one stays in the stream. The result is the entry's start, which the
// caller puts into the record with StoreEntry.
template <typename WriteStored>
int64_t TZODTemporaryTableData::AppendEntry(const TZODBLOBDataDescriptor& descriptor, int32_t endCode,
                                            int32_t headerCode, WriteStored writeStored) {
    TZODStream& stream = *blobStream_;
    const int64_t position = stream.GetSize();
    SetStreamPosition(stream, endCode, position);
    uint8_t header[kBLOBEntryHeaderSize];
    StoreLE<int32_t>(header, descriptor.BlockCount);
    StoreLE<int64_t>(header + 4, descriptor.UncompressedSize);
    StoreLE<int64_t>(header + 12, descriptor.StoredSize);
    SaveDataToStream(header, kBLOBEntryHeaderSize, stream, headerCode);
    // Must write exactly descriptor.StoredSize bytes, as readers take that many after the header.
    writeStored(stream);
    return position;
}

// Leaves the stream just after the header, at the first stored byte; GetBLOBData reads on from
// there without another seek.
TZODBLOBDataDescriptor TZODTemporaryTableData::ReadEntryHeader(int64_t position, int32_t seekCode,
                                                               int32_t readCode) {
    SetStreamPosition(*blobStream_, seekCode, position);
    uint8_t header[kBLOBEntryHeaderSize];
    LoadDataFromStream(header, kBLOBEntryHeaderSize, *blobStream_, readCode);
    TZODBLOBDataDescriptor descriptor;
    descriptor.BlockCount = LoadLE<int32_t>(header);
    descriptor.UncompressedSize = LoadLE<int64_t>(header + 4);
    descriptor.StoredSize = LoadLE<int64_t>(header + 12);
    return descriptor;
}

// ---- BLOB operations

void TZODTemporaryTableData::CloseBLOB(TZODCursor& cursor, int32_t fieldNo, TZODTableBLOBStream& stream) {
    TZODDatabaseLock lock(DatabaseData);
    if (!blobStream_) RaiseNil(kErrTemporaryCloseNoStream);
    // A stream that was opened but not written leaves the field as it is.
    if (!stream.Written()) return;
    const TZODFieldDef& def = BLOBField(fieldNo);
    uint8_t* buffer = BufferFor(cursor, nullptr);
    if (stream.GetSize() == 0) {
        SetFieldNull(buffer, fieldNo, true);
        return;
    }
    TZODStream& image = stream.Image();
    TZODBLOBDataDescriptor descriptor;
    descriptor.BlockCount = static_cast<int32_t>(stream.Compressed().Descriptor().BlockCount);
    descriptor.UncompressedSize = stream.Compressed().Descriptor().UncompressedSize;
    descriptor.StoredSize = image.GetSize();
    // The field changes only once the whole entry is in the stream.
    const int64_t position = AppendEntry(descriptor, kErrTemporaryCloseSeekEnd, kErrTemporaryCloseWrite,
                                         [&](TZODStream& target) { image.SaveToStream(target); });
    StoreEntry(def, fieldNo, buffer, position);
}

std::unique_ptr<TZODTableBLOBStream> TZODTemporaryTableData::OpenBLOB(TZODCursor& cursor, bool newRecord,
                                                                      uint8_t mode, int32_t fieldNo) {
    TZODDatabaseLock lock(DatabaseData);
    if (!blobStream_) RaiseNil(kErrTemporaryOpenNoStream);
    const TZODFieldDef& def = BLOBField(fieldNo);
    TZODBlobDescriptor descriptor = TZODTableBLOBStream::DescriptorFor(def, kErrTemporaryBLOBBlockSizeZero);
    const uint8_t* buffer = cursor.RecordBuffer;
    // In these cases no stored value is loaded: a new record, write mode, no buffer, or a null
    // field. The null test has to follow the buffer test, since it reads the buffer.
    if (newRecord || mode == bmWrite || buffer == nullptr || IsFieldNull(buffer, fieldNo))
        return TZODTableBLOBStream::Open(fieldNo, mode, InMemoryBLOBs, descriptor, {});
    const int64_t position = EntryIn(def, buffer);
    const TZODBLOBDataDescriptor entry = ReadEntryHeader(position, kErrTemporaryOpenSeek, kErrTemporaryOpenRead);
    descriptor.BlockCount = entry.BlockCount;
    descriptor.UncompressedSize = entry.UncompressedSize;
    // The stored bytes are copied into a stream of their own, so later seeks and appends on
    // blobStream_ do not disturb the open BLOB.
    auto image = std::make_unique<TZODTemporaryStream>(InMemoryBLOBs);
    image->LoadFromStream(*blobStream_, entry.StoredSize, position + kBLOBEntryHeaderSize);
    return std::make_unique<TZODTableBLOBStream>(fieldNo, mode, std::move(image), descriptor, false);
}

// Reads a value straight into bytes, without the image copy OpenBLOB makes. False is no error: it
// tells the caller to go through OpenBLOB, and bytes is then unchanged.
bool TZODTemporaryTableData::ReadBLOBValue(TZODCursor& cursor, int32_t fieldNo, std::string& bytes) {
    TZODDatabaseLock lock(DatabaseData);
    if (!blobStream_) RaiseNil(kErrTemporaryOpenNoStream);
    const TZODFieldDef& def = BLOBField(fieldNo);
    const TZODBlobDescriptor descriptor = TZODTableBLOBStream::DescriptorFor(def, kErrTemporaryBLOBBlockSizeZero);
    if (descriptor.Algorithm != 0) return false;
    const uint8_t* buffer = cursor.RecordBuffer;
    if (buffer == nullptr || IsFieldNull(buffer, fieldNo)) {
        bytes.clear();
        return true;
    }
    TZODStream& stream = *blobStream_;
    const int64_t position = EntryIn(def, buffer);
    const TZODBLOBDataDescriptor entry = ReadEntryHeader(position, kErrTemporaryOpenSeek, kErrTemporaryOpenRead);
    const int64_t start = position + kBLOBEntryHeaderSize;
    // Sizes the image stream would refuse (a value longer than its stored
    // bytes, stored bytes past the end of the stream) are left to OpenBLOB,
    // which raises the error.
    const int64_t size = entry.UncompressedSize;
    if (size < 0 || size > INT32_MAX || entry.StoredSize < size || entry.StoredSize > stream.GetSize() - start)
        return false;
    bytes.resize(static_cast<size_t>(size));
    // Sizes up to INT32_MAX need at most two rounds: 1.5 GiB is read as 1073741824 and then
    // 536870912 bytes.
    for (int64_t done = 0; done < size;) {
        const auto chunk = static_cast<int32_t>(std::min(kChunk, size - done));
        LoadDataFromStream(bytes.data() + done, chunk, stream, kErrLoadFromStreamRead);
        done += chunk;
    }
    // Where OpenBLOB leaves the stream: just after the entry's header.
    stream.Seek(start, platform::soFromBeginning);
    return true;
}

// Hands out the stored bytes as they are, still compressed if they were, with the descriptor that
// SetBLOBData takes to store them again. The stream position is put back on success and on
// failure.
void TZODTemporaryTableData::GetBLOBData(TZODCursor& cursor, int32_t fieldNo, std::vector<uint8_t>& data,
                                         TZODBLOBDataDescriptor& descriptor, uint8_t* buffer) {
    TZODDatabaseLock lock(DatabaseData);
    const TZODFieldDef& def = BLOBField(fieldNo);
    buffer = BufferFor(cursor, buffer);
    data.clear();
    descriptor = TZODBLOBDataDescriptor{};
    // Tested before the stream, so a null field answers with empty data even when there is no BLOB
    // stream.
    if (IsFieldNull(buffer, fieldNo)) return;
    if (!blobStream_) RaiseNil(kErrTemporaryGetNoStream);
    TZODStream& stream = *blobStream_;
    const int64_t before = stream.GetPosition();
    try {
        const TZODBLOBDataDescriptor entry = ReadEntryHeader(EntryIn(def, buffer), kErrTemporaryGetSeek,
                                                             kErrTemporaryGetRead);
        // A damaged entry must not ask for more bytes than the stream holds.
        const int64_t size = std::clamp<int64_t>(entry.StoredSize, 0, stream.GetSize() - stream.GetPosition());
        data.resize(static_cast<size_t>(size));
        for (int64_t done = 0; done < size;) {
            const auto chunk = static_cast<int32_t>(std::min(kChunk, size - done));
            LoadDataFromStream(data.data() + done, chunk, stream, kErrTemporaryGetReadBytes);
            done += chunk;
        }
        if (size != entry.StoredSize)
            LoadDataFromStream(data.data(), 1, stream, kErrTemporaryGetReadBytes); // raises: the entry ends early
        // Set only after the bytes were read; until then the caller's descriptor holds the default
        // values.
        descriptor = entry;
    } catch (...) {
        data.clear();
        stream.Seek(before, platform::soFromBeginning);
        throw;
    }
    stream.Seek(before, platform::soFromBeginning);
}

void TZODTemporaryTableData::SetBLOBData(TZODCursor& cursor, int32_t fieldNo, const std::vector<uint8_t>& data,
                                         const TZODBLOBDataDescriptor& descriptor, uint8_t* buffer) {
    TZODDatabaseLock lock(DatabaseData);
    if (!blobStream_) RaiseNil(kErrTemporarySetNoStream);
    const TZODFieldDef& def = BLOBField(fieldNo);
    buffer = BufferFor(cursor, buffer);
    // A value of length 0 is stored as null, whatever data holds, so no entry is written.
    if (descriptor.UncompressedSize == 0) {
        SetFieldNull(buffer, fieldNo, true);
        return;
    }
    // StoredSize goes into the header and readers rely on it, so a mismatch is refused before the
    // stream is touched.
    if (descriptor.StoredSize != static_cast<int64_t>(data.size()))
        throw EZODException::CreateFmt(kErrTemporaryBLOBDataSize, "Invalid BLOB data size = %d. Should be = %d",
                                       static_cast<int64_t>(data.size()), descriptor.StoredSize);
    const int64_t position =
        AppendEntry(descriptor, kErrTemporarySetSeekEnd, kErrTemporarySetWrite, [&](TZODStream& target) {
            for (size_t done = 0; done < data.size();) {
                const auto chunk =
                    static_cast<int32_t>(std::min<int64_t>(kChunk, static_cast<int64_t>(data.size() - done)));
                SaveDataToStream(data.data() + done, chunk, target, kErrTemporarySetWrite);
                done += static_cast<size_t>(chunk);
            }
        });
    // Comes after the whole entry is written: if AppendEntry raises, the record keeps its old
    // value.
    StoreEntry(def, fieldNo, buffer, position);
}

} // namespace zod
