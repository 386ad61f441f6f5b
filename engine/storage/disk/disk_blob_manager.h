// TZODDiskBlobManager: the BLOB values of one disk table. It owns the cache
// of values that record buffers hold while they are edited or read, and the
// table's page index of shared BLOB pages (TZODBTreeBlobPageIndex), and
// stores, reads and deletes values on pages of type 11 of the database
// file. The disk table owns one and delegates every BLOB operation to it,
// inside the database's critical section; the manager has no lock of its
// own.
//
// A BLOB field in a record buffer (MemoryDataSize 10 at its MemoryOffset):
//   offset 0  6 bytes  the TZODBlobRef of the stored value (small_blob_page.h);
//                      the only bytes that reach the stored record
//   offset 6  4 bytes  uint32 LE: handle of the field's cache entry in this
//                      manager, 0 for none. Handles are never reused while
//                      the manager lives, so a handle left behind in a copy
//                      of a buffer names nothing once its entry is freed.
//
// Where a value goes: StoredSize + 24 < D (page data size) makes it small,
// an entry of a shared page (small_blob_page.h) that BlobPageIndex chooses
// by the bytes used on it; otherwise it is large and gets pages of its own.
//
// Large value, every page of type 11. First page, data area:
//   offset 0   2 bytes  unused, written 0
//   offset 2   4 bytes  BlockCount (int32)
//   offset 6   8 bytes  StoredSize (int64)
//   offset 14  8 bytes  UncompressedSize (int64)
//   offset 22  4 bytes  ListPageNo (int32): page holding the start of the
//                       page list
//   offset 26  2 bytes  ListOffset (uint16): data offset of the list there
//   offset 28  4 bytes  PageCount (int32): entries of the page list
//   offset 32  D - 32   the first stored bytes
// The stored bytes go on over further data pages, D bytes each from offset
// 0; data pages are not chained. The page list holds PageCount int32 page
// numbers: every data page in order, the first included, so PageCount =
// ceil((StoredSize + 32) / D). It starts in the last data page right after
// the stored bytes, or at offset 0 of a page of its own when the last data
// page is full, and goes on over pages chained through the page header's
// NextPageNo, each from offset 0; a page holds (D - start offset) div 4
// entries. Bytes after the list are zero.
//
// Deleting never frees a page that is not the value's own: a large value's
// pages are freed only when the locator agrees with StoredSize, the list
// lies where the layout puts it, every data and list page is of type 11 and
// met once, and none of them is a shared page of BlobPageIndex. A
// value that fails is left in place (its pages leak) without an error. A
// reference with BlobID 255 is deleted as the kind its page proves: a
// well-formed shared page holding entry 255, or a large value passing the
// check above; when both or neither hold, nothing is deleted.
//
// Preconditions: the page manager's pages have the 40-byte page header
// (database files); field numbers are table field numbers.
#pragma once

#include "engine/storage/btree/btree_blob_page_index.h"
#include "engine/storage/disk/small_blob_page.h"
#include "engine/storage/pages/page_manager.h"
#include "engine/storage/table/field_manager.h"
#include "engine/storage/table/record_manager.h"
#include "engine/storage/table/table_blob_stream.h"
#include "engine/storage/table/table_data.h"
#include "platform/base/stream.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zod {

class TZODCursor;

// What the page list of a large value says, once checked
// (InspectLargeValue).
struct TZODLargeBlobPages {
    int32_t BlockCount = 0;
    int64_t StoredSize = 0;
    int64_t UncompressedSize = 0;
    int32_t ListPageNo = -1;
    uint16_t ListOffset = 0;
    int32_t PageCount = 0;
    // The data pages in order, the first page first.
    std::vector<int32_t> DataPages;
    // The pages holding the list, from ListPageNo on.
    std::vector<int32_t> ListPages;
};

class TZODDiskBlobManager {
public:
    static constexpr int32_t kLargeHeaderSize = 22;
    static constexpr int32_t kLocatorSize = 10;
    static constexpr int32_t kLargeDataAt = kLargeHeaderSize + kLocatorSize;
    // Bytes of a BLOB field in a record buffer: the reference and the handle.
    static constexpr int32_t kFieldSize = TZODBlobRef::StoredSize + 4;

    // An empty cache and a page index without root, over the table's page,
    // record and field managers (none owned; they outlive the manager).
    TZODDiskBlobManager(TZODPageManager& pageManager, TZODBaseRecordManager& recordManager,
                        TZODBaseFieldManager& fieldManager);
    // Frees whatever is left in the cache and the page index; never raises.
    // An owner that must report entries left behind calls
    // CheckCacheReleased first.
    ~TZODDiskBlobManager();
    TZODDiskBlobManager(const TZODDiskBlobManager&) = delete;
    TZODDiskBlobManager& operator=(const TZODDiskBlobManager&) = delete;

    // Raises EZODException 20150 "Blob cache not released" while any cache
    // entry lives.
    void CheckCacheReleased() const;

    // ---- The page index's root in the table metadata: one int32.
    // Raise 20152 / 20153 (the stream messages) when the stream falls short.
    void LoadPageIndexRoot(platform::TStream& stream);
    void SavePageIndexRoot(platform::TStream& stream) const;
    // A new, empty page index (a root page of type 12).
    void CreatePageIndex(int32_t sessionID);

    // ---- Values in record buffers. Every operation below that names a
    // field raises 10592 for a number beyond the fields and 20299 "Field
    // #%d is not a BLOB field" for another field. Buffers are record
    // buffers of the field manager's layout.

    // When `stream` was written to: the field's old cache entry is freed
    // (modified or not) and a new modified one holds the compressed
    // stream's BlockCount and UncompressedSize and a copy of its image's
    // whole content (no Data when empty); the field is NULL when the
    // stream's size is 0. Raises 20154 when the image delivers fewer bytes
    // than its size (the field keeps its old entry).
    void CloseBLOB(uint8_t* buffer, int32_t fieldNo, TZODTableBLOBStream& stream);
    // Frees the field's cache entry, except a modified one when !force;
    // nothing for a nullptr buffer.
    void FreeBLOB(uint8_t* buffer, int32_t fieldNo, bool force);
    // A stream on the field of the cursor's RecordBuffer (the session is
    // the cursor's): new and empty for mode bmWrite, without a buffer or
    // for a NULL field; otherwise over a copy of the field's stored bytes,
    // loaded into the cache first when missing. The image stays in memory
    // with `inMemoryBLOBs`. `newRecord` is not read. Raises 20149 "Stream
    // block size = 0 is not allowed", 20162 "Cannot read BLOB field value"
    // when the value cannot be loaded, 20248 "Invalid blob field size" for
    // a negative UncompressedSize, and the compressed stream's errors; on a
    // failure after loading, the field's cache entry is freed.
    std::unique_ptr<TZODTableBLOBStream> OpenBLOB(TZODCursor& cursor, bool newRecord, uint8_t mode, int32_t fieldNo,
                                                  bool inMemoryBLOBs);
    // The whole value of an uncompressed field of the cursor's
    // RecordBuffer copied into `bytes` straight from its cache entry
    // (loaded as OpenBLOB loads it): what reading OpenBLOB's stream to the
    // end gives, without the stream's copy of the stored bytes. No buffer
    // or a NULL field gives no bytes. False, with `bytes` untouched, for a
    // compressed field or an entry OpenBLOB would refuse (it raises the
    // error then). Raises 20149 and 20162 as OpenBLOB does.
    bool ReadValueInto(TZODCursor& cursor, int32_t fieldNo, std::string& bytes);
    // The field's stored bytes (copied) and descriptor: none and a zero
    // descriptor for a NULL field; otherwise from its cache entry, loaded
    // for `sessionID` when missing. Raises 20291 "Cannot read BLOB field
    // value" when it cannot be loaded.
    void GetBLOBData(int32_t sessionID, uint8_t* buffer, std::vector<uint8_t>& data,
                     TZODBLOBDataDescriptor& descriptor, int32_t fieldNo);
    // Replaces the field's cache entry by a new modified one with the
    // descriptor's values and a copy of the bytes; StoredSize 0 makes the
    // field NULL. Raises 20173 "Invalid BLOB data size = %d. Should be = %d"
    // when StoredSize is not data.size() (nothing changes).
    void SetBLOBData(uint8_t* buffer, const std::vector<uint8_t>& data, const TZODBLOBDataDescriptor& descriptor,
                     int32_t fieldNo);
    // Frees the field's cache entry unless it is modified.
    void FreeBLOBData(uint8_t* buffer, int32_t fieldNo);
    // Frees the cache entry of every BLOB field of the buffer, modified or
    // not; nothing for a nullptr buffer.
    void CancelBLOBs(uint8_t* buffer);

    // ---- Values on pages.

    // Before a record is inserted or updated: for every BLOB field with a
    // modified entry, deletes the stored value the buffer names, writes the
    // new one (none for UncompressedSize 0: the reference becomes (-1,
    // -1)), writes the reference into the buffer and frees the entry.
    // Raises the errors of writing (20290, the page cache's) and of
    // deleting a small value (20171).
    void StoreRecordBlobs(int32_t sessionID, uint8_t* buffer);
    // Before a record is deleted: deletes the stored value of every BLOB
    // field that is not NULL (the references in the buffer stay) and
    // clears Modified of its cache entry.
    void DeleteRecordBlobs(int32_t sessionID, uint8_t* buffer);
    // When the table has BLOB fields: deletes the values of every record
    // (read through the record manager) and empties the page index.
    void DeleteAllBlobs(int32_t sessionID);
    // When the table has BLOB fields: DeleteAllBlobs, then frees the page
    // index's pages.
    void DropStorage(int32_t sessionID);

    // Writes `entry`'s value (small or large, see the top) and answers its
    // reference. Raises 20290 "Cannot add blob. Page is full: ..." when the
    // chosen shared page cannot take the entry, and the page cache's errors.
    TZODBlobRef WriteValue(int32_t sessionID, const TZODBlobCacheEntry& entry);
    // Writes `entry`'s value on pages of its own whatever its size.
    TZODBlobRef WriteLargeValue(int32_t sessionID, const TZODBlobCacheEntry& entry);
    // Reads the value of `ref` into `entry` (Modified cleared); false, with
    // `entry` untouched, when there is no such value or its pages do not
    // hold one (see the top). A small value's page errors pass through.
    bool LoadValue(int32_t sessionID, const TZODBlobRef& ref, TZODBlobCacheEntry& entry);
    // Deletes the value of `ref` (nothing without one); false when it was
    // left in place because its pages do not prove it (see the top).
    // Raises 20171 for a small value whose entry is missing, and the page
    // cache's errors for a small value.
    bool DeleteValue(int32_t sessionID, const TZODBlobRef& ref);
    // Reads and checks the page list of the large value starting on
    // `pageNo` (see the top); false when the pages do not hold one. Never
    // raises but for lack of memory. With `data`, the stored bytes are
    // read into it (StoredSize bytes) as the data pages are checked, so
    // that a reading visits each page once; on false its content means
    // nothing.
    bool InspectLargeValue(int32_t sessionID, int32_t pageNo, TZODLargeBlobPages& pages,
                           ZODBuffer* data = nullptr);

    // Live cache entries.
    int32_t CacheSize() const { return static_cast<int32_t>(cache_.size()); }
    // The field's cache entry in `buffer`; nullptr when none.
    TZODBlobCacheEntry* CacheEntry(const uint8_t* buffer, int32_t fieldNo) const;
    TZODBTreeBlobPageIndex& BlobPageIndex() { return blobPageIndex_; }

private:
    // The definition of BLOB field `fieldNo` (10592 / 20299 otherwise).
    const TZODFieldDef& BLOBField(int32_t fieldNo) const;
    bool HasBLOBFields() const;
    static TZODBlobRef RefIn(const TZODFieldDef& def, const uint8_t* buffer);
    static uint32_t HandleIn(const TZODFieldDef& def, const uint8_t* buffer);
    static void SetHandle(const TZODFieldDef& def, uint8_t* buffer, uint32_t handle);
    // Takes `entry` into the cache under a new handle and answers it.
    uint32_t AddEntry(std::unique_ptr<TZODBlobCacheEntry> entry);
    // Frees the entry the field names (if any) and clears its handle.
    void ReleaseEntry(const TZODFieldDef& def, uint8_t* buffer);
    // The field's entry, loaded for `sessionID` when missing and the
    // reference names a value; nullptr when there is none.
    TZODBlobCacheEntry* LoadedEntry(int32_t sessionID, const TZODFieldDef& def, uint8_t* buffer);
    void StoreModifiedBlob(int32_t sessionID, const TZODFieldDef& def, uint8_t* buffer);

    // disk_blob_values.cpp
    TZODBlobRef WriteSmallValue(int32_t sessionID, const TZODBlobCacheEntry& entry);
    bool LoadLargeValue(int32_t sessionID, int32_t pageNo, TZODBlobCacheEntry& entry);
    bool LoadSmallValue(int32_t sessionID, const TZODBlobRef& ref, TZODBlobCacheEntry& entry);
    void DeleteSmallValue(int32_t sessionID, const TZODBlobRef& ref);
    void FreeLargeValue(int32_t sessionID, const TZODLargeBlobPages& pages);
    // Whether `ref`'s page is a well-formed shared page with its entry.
    bool HoldsSmallValue(int32_t sessionID, const TZODBlobRef& ref);

    TZODPageManager& pageManager_;
    TZODBaseFieldManager& fieldManager_;
    TZODBaseRecordManager& recordManager_;
    std::map<uint32_t, std::unique_ptr<TZODBlobCacheEntry>> cache_;
    uint32_t nextHandle_ = 1;
    TZODBTreeBlobPageIndex blobPageIndex_;
};

} // namespace zod
