// TZODDiskBlobManager: the cache of BLOB values held by record buffers and
// the operations of the table layer on it (see disk_blob_manager.h). The
// values' pages are in disk_blob_values.cpp.
#include "engine/storage/disk/disk_blob_manager.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/streams/stream_routines.h"
#include "engine/foundation/types/data_types.h"
#include "engine/storage/cursor/zod_cursor.h"
#include "engine/storage/disk/blob_page_errors.h"
#include "engine/storage/format/little_endian.h"
#include "engine/storage/metadata/record_fields.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <utility>

namespace zod {

namespace {

// Stream transfers take 32-bit counts; larger images move in chunks.
constexpr int64_t kChunk = int64_t{1} << 30;

// A new engine memory block holding `size` bytes of `source`; nullptr for 0.
ZODBuffer CopyBytes(const uint8_t* source, int64_t size) {
    // A size of 0 never reaches GetMem or memcpy, so an empty value is held as a null Data
    // pointer; ReadValueInto relies on testing for that only when the size is above 0.
    if (size <= 0) return ZODBuffer();
    ZODBuffer data(static_cast<uint8_t*>(MemoryManager().GetMem(size)));
    std::memcpy(data.get(), source, static_cast<size_t>(size));
    return data;
}

// The stored bytes of `entry`, which must exist.
std::span<const uint8_t> StoredBytes(const TZODBlobCacheEntry* entry) {
    // The span borrows the entry's memory and is valid only until the entry is released or
    // replaced. An entry without Data and with stored size 0 gives an empty span, not an error.
    if (entry == nullptr) throw EZODException(kErrBlobCacheEntryNil, "Pointer is nil");
    return {entry->Data.get(), static_cast<size_t>(entry->StoredSize())};
}

} // namespace

TZODDiskBlobManager::TZODDiskBlobManager(TZODPageManager& pageManager, TZODBaseRecordManager& recordManager,
                                         TZODBaseFieldManager& fieldManager)
    : pageManager_(pageManager), fieldManager_(fieldManager), recordManager_(recordManager),
      blobPageIndex_(&pageManager) {}

// Entries still cached go with the map, modified ones included: their values are not written to
// pages here.
TZODDiskBlobManager::~TZODDiskBlobManager() = default;

void TZODDiskBlobManager::CheckCacheReleased() const {
    if (!cache_.empty()) throw EZODException(kErrBlobCacheNotReleased, "Blob cache not released");
}

// ---- Page index root

void TZODDiskBlobManager::LoadPageIndexRoot(platform::TStream& stream) {
    uint8_t bytes[4];
    // The four bytes go through a local buffer, so a stream that falls short raises before the
    // root of the page index is changed.
    LoadDataFromStream(bytes, 4, stream, kErrBlobIndexRootRead);
    blobPageIndex_.SetRootPageNo(LoadLE<int32_t>(bytes));
}

void TZODDiskBlobManager::SavePageIndexRoot(platform::TStream& stream) const {
    uint8_t bytes[4];
    StoreLE<int32_t>(bytes, blobPageIndex_.RootPageNo());
    SaveDataToStream(bytes, 4, stream, kErrBlobIndexRootWrite);
}

void TZODDiskBlobManager::CreatePageIndex(int32_t sessionID) { blobPageIndex_.CreateTree(sessionID); }

// ---- Fields and handles

const TZODFieldDef& TZODDiskBlobManager::BLOBField(int32_t fieldNo) const {
    // fieldManager_ is a reference, so this method being const does not make FieldDefs const;
    // as_const does, and picks the const GetFieldDef.
    const TZODFieldDef& def = std::as_const(fieldManager_.FieldDefs).GetFieldDef(fieldNo);
    // The size test guards the raw offsets used by RefIn, HandleIn and SetHandle: a field that
    // passes has room for the 6-byte reference and the 4-byte handle, 10 bytes in all.
    if (!IsBlobBaseType(def.BaseType) || def.MemoryDataSize < kFieldSize)
        throw EZODException::CreateFmt(kErrBlobNotBLOBField, "Field #%d is not a BLOB field", fieldNo);
    return def;
}

bool TZODDiskBlobManager::HasBLOBFields() const { return fieldManager_.HasBLOBFields(); }

// Like HandleIn and SetHandle, this checks neither the buffer nor the definition; callers pass a
// definition whose size has been tested.
TZODBlobRef TZODDiskBlobManager::RefIn(const TZODFieldDef& def, const uint8_t* buffer) {
    return TZODBlobRef::Load(buffer + def.MemoryOffset);
}

uint32_t TZODDiskBlobManager::HandleIn(const TZODFieldDef& def, const uint8_t* buffer) {
    // The handle follows the reference directly: with MemoryOffset 20 the reference takes bytes 20
    // to 25 and the handle bytes 26 to 29.
    return LoadLE<uint32_t>(buffer + def.MemoryOffset + TZODBlobRef::StoredSize);
}

void TZODDiskBlobManager::SetHandle(const TZODFieldDef& def, uint8_t* buffer, uint32_t handle) {
    StoreLE<uint32_t>(buffer + def.MemoryOffset + TZODBlobRef::StoredSize, handle);
}

TZODBlobCacheEntry* TZODDiskBlobManager::CacheEntry(const uint8_t* buffer, int32_t fieldNo) const {
    // Tested before the field number, so a nullptr buffer answers nullptr even for a number that
    // BLOBField would refuse.
    if (buffer == nullptr) return nullptr;
    // Handle 0 needs no test of its own: AddEntry never gives it out, so the look-up finds
    // nothing.
    const auto it = cache_.find(HandleIn(BLOBField(fieldNo), buffer));
    return it != cache_.end() ? it->second.get() : nullptr;
}

uint32_t TZODDiskBlobManager::AddEntry(std::unique_ptr<TZODBlobCacheEntry> entry) {
    // Handles only grow, so that a stale copy of one names nothing; 0 and
    // live handles are passed over once the counter wraps.
    while (nextHandle_ == 0 || cache_.count(nextHandle_) != 0) ++nextHandle_;
    // After handle 4294967295 the unsigned counter wraps to 0; the next call steps over 0 to 1,
    // and on to 2 if 1 still names a live entry.
    const uint32_t handle = nextHandle_++;
    cache_.emplace(handle, std::move(entry));
    return handle;
}

void TZODDiskBlobManager::ReleaseEntry(const TZODFieldDef& def, uint8_t* buffer) {
    // Erasing a handle that is not in the map does nothing, so a field without an entry may be
    // released too. The stored reference stays as it is; pointers and spans into the entry are
    // dead from here on.
    cache_.erase(HandleIn(def, buffer));
    SetHandle(def, buffer, 0);
}

TZODBlobCacheEntry* TZODDiskBlobManager::LoadedEntry(int32_t sessionID, const TZODFieldDef& def, uint8_t* buffer) {
    const auto it = cache_.find(HandleIn(def, buffer));
    // A cached entry wins over the stored reference, so readers of this buffer see a change that
    // has not been written to pages yet.
    if (it != cache_.end()) return it->second.get();
    // The handle names nothing at this point. Clearing it before the load leaves the field at 0 on
    // each path that returns nullptr or raises.
    SetHandle(def, buffer, 0);
    const TZODBlobRef ref = RefIn(def, buffer);
    if (!ref.HasValue()) return nullptr;
    auto entry = std::make_unique<TZODBlobCacheEntry>();
    if (!LoadValue(sessionID, ref, *entry)) return nullptr;
    // Taken before the move, since the unique_ptr is empty afterwards. The entry itself does not
    // move, and the map keeps it at this address until it is erased.
    TZODBlobCacheEntry* loaded = entry.get();
    SetHandle(def, buffer, AddEntry(std::move(entry)));
    return loaded;
}

// ---- Operations on record buffers

void TZODDiskBlobManager::CloseBLOB(uint8_t* buffer, int32_t fieldNo, TZODTableBLOBStream& stream) {
    const TZODFieldDef& def = BLOBField(fieldNo);
    // A stream that was only read changes nothing: the field keeps its entry, its handle and its
    // NULL state.
    if (!stream.Written()) return;
    // The new entry is filled before the old one goes, so that a failed
    // read leaves the field as it was.
    auto entry = std::make_unique<TZODBlobCacheEntry>();
    const TZODBlobDescriptor& descriptor = stream.Compressed().Descriptor();
    entry->BlockCount = static_cast<int32_t>(descriptor.BlockCount);
    entry->UncompressedSize = descriptor.UncompressedSize;
    // This flag makes StoreModifiedBlob write the value and makes FreeBLOB without force keep it.
    entry->Modified = true;
    TZODStream& image = stream.Image();
    const int64_t size = image.GetSize();
    if (size > 0) {
        entry->Data.reset(static_cast<uint8_t*>(MemoryManager().GetMem(size)));
        // The image is read from its start whatever its position; the position is put back after
        // the copy.
        const int64_t position = image.GetPosition();
        image.Seek(0, platform::soFromBeginning);
        // Each pass asks for at most 2^30 bytes, which fits the 32-bit count: an image of 2.5 GiB
        // is read as 1, 1 and 0.5 GiB. An image of exactly 1 GiB takes one pass.
        for (int64_t done = 0; done < size;) {
            const auto chunk = static_cast<int32_t>(std::min(kChunk, size - done));
            LoadDataFromStream(entry->Data.get() + done, chunk, image, kErrBlobImageRead);
            done += chunk;
        }
        image.Seek(position, platform::soFromBeginning);
    }
    // Asked while the buffer is still unchanged, so an error here leaves the field with its old
    // entry. The size is the stream's own, not that of the compressed image.
    const bool empty = stream.GetSize() == 0;
    ReleaseEntry(def, buffer);
    SetHandle(def, buffer, AddEntry(std::move(entry)));
    SetFieldNull(buffer, fieldNo, empty);
}

void TZODDiskBlobManager::FreeBLOB(uint8_t* buffer, int32_t fieldNo, bool force) {
    if (buffer == nullptr) return;
    const TZODFieldDef& def = BLOBField(fieldNo);
    const auto it = cache_.find(HandleIn(def, buffer));
    if (it == cache_.end()) {
        // The handle is stale or already 0; clearing it keeps the buffer from carrying a number
        // that names no entry.
        SetHandle(def, buffer, 0);
        return;
    }
    // A modified entry is the only holder of a value not yet stored, so it goes only by force, as
    // CancelBLOBs does.
    if (it->second->Modified && !force) return;
    cache_.erase(it);
    SetHandle(def, buffer, 0);
}

std::unique_ptr<TZODTableBLOBStream> TZODDiskBlobManager::OpenBLOB(TZODCursor& cursor, bool, uint8_t mode,
                                                                   int32_t fieldNo, bool inMemoryBLOBs) {
    const TZODFieldDef& def = BLOBField(fieldNo);
    TZODBlobDescriptor descriptor = TZODTableBLOBStream::DescriptorFor(def, kErrStreamBlockSizeZero);
    uint8_t* buffer = cursor.RecordBuffer;
    // Opening for writing does not load the old value or touch the cache; the field changes only
    // when CloseBLOB takes the written stream. The nullptr test must come before IsFieldNull,
    // which gets the buffer.
    if (mode == bmWrite || buffer == nullptr || IsFieldNull(buffer, fieldNo))
        return TZODTableBLOBStream::Open(fieldNo, mode, inMemoryBLOBs, descriptor, {});
    TZODBlobCacheEntry* entry = LoadedEntry(CursorSessionID(&cursor), def, buffer);
    // The field is not NULL here, so no entry means that its reference names no value or that the
    // pages did not yield one.
    if (entry == nullptr) throw EZODException(kErrBlobOpenNoValue, "Cannot read BLOB field value");
    try {
        // Checked inside the try block so that the handler below also frees an entry with a bad
        // size.
        if (entry->UncompressedSize < 0) throw EZODException(kErrBlobInvalidSize, "Invalid blob field size");
        descriptor.BlockCount = entry->BlockCount;
        descriptor.UncompressedSize = entry->UncompressedSize;
        return TZODTableBLOBStream::Open(fieldNo, mode, inMemoryBLOBs, descriptor, StoredBytes(entry));
    } catch (...) {
        // The entry goes whether modified or not, so the next call loads from the stored reference
        // instead of meeting the same failing entry again.
        ReleaseEntry(def, buffer);
        throw;
    }
}

bool TZODDiskBlobManager::ReadValueInto(TZODCursor& cursor, int32_t fieldNo, std::string& bytes) {
    const TZODFieldDef& def = BLOBField(fieldNo);
    const TZODBlobDescriptor descriptor = TZODTableBLOBStream::DescriptorFor(def, kErrStreamBlockSizeZero);
    // Only for algorithm 0 are the stored bytes the value itself; otherwise the caller has to go
    // through the stream of OpenBLOB.
    if (descriptor.Algorithm != 0) return false;
    uint8_t* buffer = cursor.RecordBuffer;
    if (buffer == nullptr || IsFieldNull(buffer, fieldNo)) {
        bytes.clear();
        return true;
    }
    // The same entry OpenBLOB would copy into its stream: a value already
    // loaded for this buffer (or changed in it) is the one read.
    const TZODBlobCacheEntry* entry = LoadedEntry(CursorSessionID(&cursor), def, buffer);
    if (entry == nullptr) throw EZODException(kErrBlobOpenNoValue, "Cannot read BLOB field value");
    // A size the stream would refuse (or could not read in one call) is
    // left to OpenBLOB, which raises its error and frees the entry.
    const int64_t size = entry->UncompressedSize;
    // The entry must hold at least the announced bytes: size 100 with 80 stored is refused, size
    // 80 with 100 stored gives the first 80. Data may be null only for size 0.
    if (size < 0 || size > INT32_MAX || entry->StoredSize() < size || (size > 0 && entry->Data == nullptr))
        return false;
    bytes.assign(reinterpret_cast<const char*>(entry->Data.get()), static_cast<size_t>(size));
    return true;
}

void TZODDiskBlobManager::GetBLOBData(int32_t sessionID, uint8_t* buffer, std::vector<uint8_t>& data,
                                      TZODBLOBDataDescriptor& descriptor, int32_t fieldNo) {
    const TZODFieldDef& def = BLOBField(fieldNo);
    // Both results are reset before the NULL test and the load, so nothing of an earlier call
    // remains in them when the field is NULL or the load raises.
    data.clear();
    descriptor = TZODBLOBDataDescriptor{};
    if (IsFieldNull(buffer, fieldNo)) return;
    const TZODBlobCacheEntry* entry = LoadedEntry(sessionID, def, buffer);
    if (entry == nullptr) throw EZODException(kErrBlobGetNoValue, "Cannot read BLOB field value");
    descriptor.BlockCount = entry->BlockCount;
    descriptor.UncompressedSize = entry->UncompressedSize;
    descriptor.StoredSize = entry->StoredSize();
    const std::span<const uint8_t> stored = StoredBytes(entry);
    // Copied because the cache entry may be freed or replaced while the caller still uses the
    // data.
    data.assign(stored.begin(), stored.end());
}

void TZODDiskBlobManager::SetBLOBData(uint8_t* buffer, const std::vector<uint8_t>& data,
                                      const TZODBLOBDataDescriptor& descriptor, int32_t fieldNo) {
    const TZODFieldDef& def = BLOBField(fieldNo);
    // Compared before anything is allocated or released; CopyBytes below trusts StoredSize as the
    // number of bytes it may read from data.
    if (descriptor.StoredSize != static_cast<int64_t>(data.size()))
        throw EZODException::CreateFmt(kErrBlobDataSize, "Invalid BLOB data size = %d. Should be = %d",
                                       static_cast<int64_t>(data.size()), descriptor.StoredSize);
    auto entry = std::make_unique<TZODBlobCacheEntry>();
    entry->BlockCount = descriptor.BlockCount;
    entry->UncompressedSize = descriptor.UncompressedSize;
    entry->Modified = true;
    entry->Data = CopyBytes(data.data(), descriptor.StoredSize);
    // The new entry is complete before the old one goes, the same order as in CloseBLOB.
    ReleaseEntry(def, buffer);
    SetHandle(def, buffer, AddEntry(std::move(entry)));
    // NULL follows from the stored size here, whereas StoreModifiedBlob decides by
    // UncompressedSize whether a value is written.
    SetFieldNull(buffer, fieldNo, descriptor.StoredSize == 0);
}

void TZODDiskBlobManager::FreeBLOBData(uint8_t* buffer, int32_t fieldNo) { FreeBLOB(buffer, fieldNo, false); }

void TZODDiskBlobManager::CancelBLOBs(uint8_t* buffer) {
    if (buffer == nullptr) return;
    const TZODFieldDefs& defs = fieldManager_.FieldDefs;
    // Runs for every record a cursor gives up or closes: only the BLOB
    // fields the field manager listed are visited, their definitions read
    // without a bounds check per field, inside the count.
    const int32_t count = defs.Count();
    for (const int32_t fieldNo : fieldManager_.BlobFieldNos()) {
        // Stopping at the first number beyond the count, rather than skipping it, is right only
        // while BlobFieldNos lists the numbers in ascending order. The test also has to precede
        // GetItemUnchecked.
        if (fieldNo >= count) break;
        const TZODFieldDef& def = defs.GetItemUnchecked(fieldNo);
        if (!IsBlobBaseType(def.BaseType)) continue;
        // A BLOB field too small for a handle does not take the short way; it goes on to FreeBLOB,
        // where BLOBField raises.
        if (cache_.empty() && def.MemoryDataSize >= kFieldSize) {
            // No value is cached: what FreeBLOB does then, without the
            // look-up.
            SetHandle(def, buffer, 0);
            continue;
        }
        FreeBLOB(buffer, fieldNo, true);
    }
}

// ---- Storing and deleting the values of records

void TZODDiskBlobManager::StoreModifiedBlob(int32_t sessionID, const TZODFieldDef& def, uint8_t* buffer) {
    const auto it = cache_.find(HandleIn(def, buffer));
    // Entries that were merely read are left cached, and the stored value behind them stays in
    // place.
    if (it == cache_.end() || !it->second->Modified) return;
    TZODBlobCacheEntry& entry = *it->second;
    TZODBlobRef ref = RefIn(def, buffer);
    if (ref.HasValue()) {
        // The answer is ignored: an old value that could not be proven stays on its pages, and the
        // new one is written all the same.
        DeleteValue(sessionID, ref);
        ref = TZODBlobRef{};
        // The empty reference goes into the buffer before the new value is written. If WriteValue
        // raises, the buffer then no longer names the deleted value, and the entry, still
        // modified, keeps the new one.
        ref.Store(buffer + def.MemoryOffset);
    }
    if (entry.UncompressedSize > 0) ref = WriteValue(sessionID, entry);
    ref.Store(buffer + def.MemoryOffset);
    entry.Modified = false;
    // Once the reference is in the buffer the cached copy is not needed; a later read loads the
    // value from its pages.
    ReleaseEntry(def, buffer);
}

void TZODDiskBlobManager::StoreRecordBlobs(int32_t sessionID, uint8_t* buffer) {
    const TZODFieldDefs& defs = fieldManager_.FieldDefs;
    const int32_t count = defs.Count();
    for (const int32_t fieldNo : fieldManager_.BlobFieldNos()) {
        if (fieldNo >= count) break;
        // NULL fields are not skipped: a field just set to NULL has a modified entry whose
        // handling deletes the old stored value. Fields are stored one by one, so an error leaves
        // the earlier ones written, with their new references in the buffer.
        if (IsBlobBaseType(defs.GetFieldDef(fieldNo).BaseType)) StoreModifiedBlob(sessionID, BLOBField(fieldNo), buffer);
    }
}

void TZODDiskBlobManager::DeleteRecordBlobs(int32_t sessionID, uint8_t* buffer) {
    const TZODFieldDefs& defs = fieldManager_.FieldDefs;
    const int32_t count = defs.Count();
    for (const int32_t fieldNo : fieldManager_.BlobFieldNos()) {
        if (fieldNo >= count) break;
        if (!IsBlobBaseType(defs.GetFieldDef(fieldNo).BaseType) || IsFieldNull(buffer, fieldNo)) continue;
        const TZODFieldDef& def = BLOBField(fieldNo);
        const TZODBlobRef ref = RefIn(def, buffer);
        // The reference stays in the buffer, so a second call with the same buffer would go for
        // the same value again.
        if (ref.HasValue()) DeleteValue(sessionID, ref);
        // What CacheEntry answers for this field, without checking the
        // definition a second time.
        if (cache_.empty()) continue;
        // With Modified cleared, StoreModifiedBlob passes the entry over and FreeBLOBData can free
        // it.
        if (const auto it = cache_.find(HandleIn(def, buffer)); it != cache_.end()) it->second->Modified = false;
    }
}

void TZODDiskBlobManager::DeleteAllBlobs(int32_t sessionID) {
    if (!HasBLOBFields()) return;
    const TZODFieldDefs& defs = fieldManager_.FieldDefs;
    // The larger of the two sizes is taken so that both the record manager, which fills the
    // buffer, and the field offsets used on it stay inside.
    std::vector<uint8_t> scratch(
        static_cast<size_t>(std::max(recordManager_.RecordBufferSize, fieldManager_.RecordBufferSize())), 0);
    TZODNavigation navigation;
    navigation.Mode = nmNext;
    navigation.IndexID = -1;
    navigation.IsBOF = true;
    navigation.Buffer = scratch.data();
    for (;;) {
        recordManager_.GetRecord(sessionID, navigation);
        // Any result but nrFound ends the scan, not only the end of the table.
        if (navigation.Result != nrFound) break;
        // A record read from the table holds no cache entry of this
        // manager: whatever the handle bytes say is not ours.
        for (const int32_t fieldNo : fieldManager_.BlobFieldNos())
            if (fieldNo < defs.Count() && IsBlobBaseType(defs.GetFieldDef(fieldNo).BaseType))
                SetHandle(BLOBField(fieldNo), scratch.data(), 0);
        // The handles had to be zeroed first: a leftover number equal to a live handle would clear
        // Modified on an entry that belongs to another buffer.
        DeleteRecordBlobs(sessionID, scratch.data());
        // Only the first read starts before the first record; the same navigation object then
        // carries the scan from record to record.
        navigation.IsBOF = false;
        navigation.Mode = nmNext;
    }
    // The index is emptied last because deleting a value still needs it: a large value's pages are
    // checked against its shared pages.
    blobPageIndex_.EmptyTree(sessionID);
}

void TZODDiskBlobManager::DropStorage(int32_t sessionID) {
    if (!HasBLOBFields()) return;
    // Values go before the tree for the same reason; once DropTree has run there is no index left
    // to check them against.
    DeleteAllBlobs(sessionID);
    blobPageIndex_.DropTree(sessionID);
}

} // namespace zod
