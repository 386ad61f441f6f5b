// TZODMemoryTableData's BLOB values: the block store, the handles in record
// images and the BLOB operations of the table layer. See
// memory_table_data.h for the layouts and who releases a block.
#include "engine/storage/memory/memory_table_data.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/streams/stream_routines.h"
#include "engine/foundation/types/data_types.h"
#include "engine/storage/format/little_endian.h"
#include "engine/storage/memory/memory_errors.h"
#include "engine/storage/metadata/record_fields.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <utility>

namespace zod {

namespace {

// Stream transfers take 32-bit counts; larger images move in chunks.
constexpr int64_t kChunk = int64_t{1} << 30;

// Callers go on to use the pointer or handle they have just tested, so this must not return.
[[noreturn]] void RaiseNilPointer(int32_t code) { throw EZODException(code, "Nil pointer occured"); }

} // namespace

// ---- TZODMemoryBLOBBlocks

ZODBuffer TZODMemoryBLOBBlocks::NewBlock(int32_t blockCount, int64_t uncompressedSize, int64_t storedSize) {
    // The header holds the block count in bytes 0..3 and the uncompressed size in bytes 4..11. The
    // stored size is not written, as StoredSize derives it from the allocation. The bytes after
    // the header are not filled here; the caller must write them before the block is added.
    ZODBuffer block(static_cast<uint8_t*>(MemoryManager().GetMem(kHeaderSize + storedSize)));
    StoreLE<int32_t>(block.get(), blockCount);
    StoreLE<int64_t>(block.get() + 4, uncompressedSize);
    return block;
}

int32_t TZODMemoryBLOBBlocks::BlockCount(const uint8_t* block) { return LoadLE<int32_t>(block); }

int64_t TZODMemoryBLOBBlocks::UncompressedSize(const uint8_t* block) { return LoadLE<int64_t>(block + 4); }

int64_t TZODMemoryBLOBBlocks::StoredSize(const uint8_t* block) {
    // Works only for blocks made by NewBlock, whose allocation is exactly the header plus the
    // stored bytes.
    return MemoryManager().GetMemSize(block) - kHeaderSize;
}

// Takes ownership of the block. A handle is the entry's index plus 1, so that 0 can mean no value:
// the first block goes to entries_[0] and gets handle 1. Released handles are reused oldest first:
// after releasing 2 and then 1, the next block gets 2. A new block starts unmarked.
uint32_t TZODMemoryBLOBBlocks::Add(ZODBuffer block) {
    uint32_t handle;
    if (!free_.empty()) {
        handle = free_.front();
        free_.pop_front();
        entries_[handle - 1] = Entry{std::move(block), false};
    } else {
        // More than 2^32 - 1 live blocks would not fit in memory first.
        entries_.push_back(Entry{std::move(block), false});
        handle = static_cast<uint32_t>(entries_.size());
    }
    ++live_;
    return handle;
}

const TZODMemoryBLOBBlocks::Entry* TZODMemoryBLOBBlocks::EntryOf(uint32_t handle) const {
    // Zero is refused before handle - 1 could wrap around. A released entry has no block, so a
    // stale handle gives null until its number is used again.
    if (handle == 0 || handle > entries_.size()) return nullptr;
    const Entry& entry = entries_[handle - 1];
    return entry.Block != nullptr ? &entry : nullptr;
}

uint8_t* TZODMemoryBLOBBlocks::Find(uint32_t handle) const {
    const Entry* entry = EntryOf(handle);
    return entry != nullptr ? entry->Block.get() : nullptr;
}

bool TZODMemoryBLOBBlocks::Release(uint32_t handle) {
    // A second release of the same handle stops here; otherwise the number would be queued twice
    // and two values would come to share one handle.
    if (EntryOf(handle) == nullptr) return false;
    entries_[handle - 1] = Entry{};
    free_.push_back(handle);
    --live_;
    return true;
}

bool TZODMemoryBLOBBlocks::IsStored(uint32_t handle) const {
    const Entry* entry = EntryOf(handle);
    return entry != nullptr && entry->Stored;
}

void TZODMemoryBLOBBlocks::MarkStored(uint32_t handle) {
    // Unknown handles, 0 among them, are ignored, so callers may pass the handle of a null field.
    if (EntryOf(handle) != nullptr) entries_[handle - 1].Stored = true;
}

// ---- Handles in record images

const TZODFieldDef& TZODMemoryTableData::BLOBField(int32_t fieldNo) const {
    // A table without a field manager has no fields, so any number gets the same error as a field
    // of another type.
    if (!FieldManager) throw EZODException::CreateFmt(kErrMemoryNotBLOBField, "Field #%d is not a BLOB field", fieldNo);
    const TZODFieldDef& def = FieldManager->FieldDefs.GetFieldDef(fieldNo);
    if (!IsBlobBaseType(def.BaseType))
        throw EZODException::CreateFmt(kErrMemoryNotBLOBField, "Field #%d is not a BLOB field", fieldNo);
    return def;
}

uint32_t TZODMemoryTableData::HandleIn(const TZODFieldDef& def, int32_t fieldNo, const uint8_t* buffer) {
    // The null flag decides: the bytes of a null field are not read as a handle.
    return IsFieldNull(buffer, fieldNo) ? 0 : LoadLE<uint32_t>(buffer + def.MemoryOffset);
}

void TZODMemoryTableData::Replace(const TZODFieldDef& def, int32_t fieldNo, uint8_t* buffer, uint32_t handle) {
    // The old handle must be read before the field is cleared. The whole field is zeroed and then
    // the handle written, so bytes beyond the handle are 0; handle 0 makes the field null.
    const uint32_t old = HandleIn(def, fieldNo, buffer);
    std::memset(buffer + def.MemoryOffset, 0, static_cast<size_t>(def.MemoryDataSize));
    StoreLE<uint32_t>(buffer + def.MemoryOffset, handle);
    SetFieldNull(buffer, fieldNo, handle == 0);
    // A marked block is left alive, since images other than this buffer may carry its handle. An
    // unmarked one is freed here, or nothing would name it any more. Writing the same handle again
    // must not free its block.
    if (old != 0 && old != handle && !blobs_.IsStored(old)) blobs_.Release(old);
}

void TZODMemoryTableData::MarkStored(const uint8_t* buffer) {
    // Null fields yield handle 0, which the block store ignores. With no BLOB fields the loop does
    // not run and FieldManager is not touched.
    for (const int32_t fieldNo : blobFields_)
        blobs_.MarkStored(HandleIn(std::as_const(FieldManager->FieldDefs).GetFieldDef(fieldNo), fieldNo, buffer));
}

// ---- BLOB operations

void TZODMemoryTableData::CloseBLOB(TZODCursor& cursor, int32_t fieldNo, TZODTableBLOBStream& stream) {
    TZODDatabaseLock lock(DatabaseData);
    // A stream that was only read changes nothing, and returns before the field or the buffer is
    // checked.
    if (!stream.Written()) return;
    const TZODFieldDef& def = BLOBField(fieldNo);
    uint8_t* buffer = cursor.RecordBuffer;
    if (buffer == nullptr) RaiseNilPointer(kErrMemoryBLOBNoBuffer);
    // An empty value is kept as a null field, without a block.
    if (stream.GetSize() == 0) {
        Replace(def, fieldNo, buffer, 0);
        return;
    }
    // The new block is filled before the old one goes, so that a failed
    // read leaves the field as it was.
    const TZODBlobDescriptor& descriptor = stream.Compressed().Descriptor();
    TZODStream& image = stream.Image();
    const int64_t size = image.GetSize();
    ZODBuffer block = TZODMemoryBLOBBlocks::NewBlock(static_cast<int32_t>(descriptor.BlockCount),
                                                     descriptor.UncompressedSize, size);
    // The image is copied from its start wherever the stream stands, and the position is put back
    // afterwards.
    const int64_t position = image.GetPosition();
    image.Seek(0, platform::soFromBeginning);
    uint8_t* stored = TZODMemoryBLOBBlocks::Stored(block.get());
    // An image of 1.5 GiB moves as one chunk of 1 GiB and one of 0.5 GiB, each of which fits the
    // 32-bit count.
    for (int64_t done = 0; done < size;) {
        const auto chunk = static_cast<int32_t>(std::min(kChunk, size - done));
        LoadDataFromStream(stored + done, chunk, image, kErrMemoryBLOBShortRead);
        done += chunk;
    }
    image.Seek(position, platform::soFromBeginning);
    // The new block is added while the old one is still live, so it cannot be given the old
    // handle, and Replace sees two different numbers.
    Replace(def, fieldNo, buffer, blobs_.Add(std::move(block)));
}

void TZODMemoryTableData::FreeBLOB(uint8_t* buffer, int32_t fieldNo) {
    TZODDatabaseLock lock(DatabaseData);
    // A table without BLOB fields returns quietly, before the field number or buffer is looked at.
    if (!FieldManager || !FieldManager->HasBLOBFields()) return;
    const TZODFieldDef& def = BLOBField(fieldNo);
    if (buffer == nullptr) RaiseNilPointer(kErrMemoryBLOBNoBuffer);
    if (IsFieldNull(buffer, fieldNo)) return;
    // Unlike Replace, this frees the block whether or not it is marked. A handle without a block
    // raises before the field is changed; after a success the field is null, so a second call does
    // nothing.
    if (!blobs_.Release(LoadLE<uint32_t>(buffer + def.MemoryOffset))) RaiseNilPointer(kErrMemoryBLOBFreeNoBlock);
    std::memset(buffer + def.MemoryOffset, 0, static_cast<size_t>(def.MemoryDataSize));
    SetFieldNull(buffer, fieldNo, true);
}

std::unique_ptr<TZODTableBLOBStream> TZODMemoryTableData::OpenBLOB(TZODCursor& cursor, bool, uint8_t mode,
                                                                   int32_t fieldNo) {
    TZODDatabaseLock lock(DatabaseData);
    const TZODFieldDef& def = BLOBField(fieldNo);
    TZODBlobDescriptor descriptor = TZODTableBLOBStream::DescriptorFor(def, kErrMemoryBLOBBlockSizeZero);
    const uint8_t* buffer = cursor.RecordBuffer;
    // Writing starts from an empty value; the old one stays in the record until CloseBLOB replaces
    // it. A missing buffer also opens an empty stream here, where the other operations raise.
    if (mode == bmWrite || buffer == nullptr || IsFieldNull(buffer, fieldNo))
        return TZODTableBLOBStream::Open(fieldNo, mode, InMemoryBLOBs, descriptor, {});
    const uint8_t* block = blobs_.Find(LoadLE<uint32_t>(buffer + def.MemoryOffset));
    if (block == nullptr) RaiseNilPointer(kErrMemoryBLOBOpenNoBlock);
    // The descriptor built from the field definition is completed with the counts kept in the
    // block's header.
    descriptor.BlockCount = TZODMemoryBLOBBlocks::BlockCount(block);
    descriptor.UncompressedSize = TZODMemoryBLOBBlocks::UncompressedSize(block);
    const std::span<const uint8_t> stored(TZODMemoryBLOBBlocks::Stored(block),
                                          static_cast<size_t>(TZODMemoryBLOBBlocks::StoredSize(block)));
    return TZODTableBLOBStream::Open(fieldNo, mode, InMemoryBLOBs, descriptor, stored);
}

void TZODMemoryTableData::GetBLOBData(TZODCursor& cursor, int32_t fieldNo, std::vector<uint8_t>& data,
                                      TZODBLOBDataDescriptor& descriptor, uint8_t* buffer) {
    TZODDatabaseLock lock(DatabaseData);
    const TZODFieldDef& def = BLOBField(fieldNo);
    // A buffer passed in takes precedence over the cursor's own record.
    if (buffer == nullptr) buffer = cursor.RecordBuffer;
    if (buffer == nullptr) RaiseNilPointer(kErrMemoryBLOBNoBuffer);
    // Both outputs are reset before the null test, so a null field answers empty data and a
    // default descriptor instead of what the caller passed in.
    data.clear();
    descriptor = TZODBLOBDataDescriptor{};
    if (IsFieldNull(buffer, fieldNo)) return;
    const uint8_t* block = blobs_.Find(LoadLE<uint32_t>(buffer + def.MemoryOffset));
    if (block == nullptr) RaiseNilPointer(kErrMemoryBLOBGetNoBlock);
    descriptor.BlockCount = TZODMemoryBLOBBlocks::BlockCount(block);
    descriptor.UncompressedSize = TZODMemoryBLOBBlocks::UncompressedSize(block);
    descriptor.StoredSize = TZODMemoryBLOBBlocks::StoredSize(block);
    const uint8_t* stored = TZODMemoryBLOBBlocks::Stored(block);
    // The bytes are copied as stored, not decompressed, so SetBLOBData can take them back together
    // with this descriptor.
    data.assign(stored, stored + descriptor.StoredSize);
}

void TZODMemoryTableData::SetBLOBData(TZODCursor& cursor, int32_t fieldNo, const std::vector<uint8_t>& data,
                                      const TZODBLOBDataDescriptor& descriptor, uint8_t* buffer) {
    TZODDatabaseLock lock(DatabaseData);
    const TZODFieldDef& def = BLOBField(fieldNo);
    if (buffer == nullptr) buffer = cursor.RecordBuffer;
    if (buffer == nullptr) RaiseNilPointer(kErrMemoryBLOBNoBuffer);
    // Checked before anything changes, so a mismatch leaves the field and its block as they were.
    if (descriptor.StoredSize != static_cast<int64_t>(data.size()))
        throw EZODException::CreateFmt(kErrMemoryBLOBDataSize, "Invalid BLOB data size = %d. Should be = %d",
                                       static_cast<int64_t>(data.size()), descriptor.StoredSize);
    if (descriptor.StoredSize == 0) {
        Replace(def, fieldNo, buffer, 0);
        return;
    }
    ZODBuffer block =
        TZODMemoryBLOBBlocks::NewBlock(descriptor.BlockCount, descriptor.UncompressedSize, descriptor.StoredSize);
    std::memcpy(TZODMemoryBLOBBlocks::Stored(block.get()), data.data(), data.size());
    // The block is complete before it gets a handle, and the old value goes only after that, as in
    // CloseBLOB.
    Replace(def, fieldNo, buffer, blobs_.Add(std::move(block)));
}

} // namespace zod
