// TZODSmallBlobPage: a view of one shared BLOB page (page type 11), on which
// several small BLOB values of one table live side by side; with the BLOB
// reference a record holds in place of each value (TZODBlobRef) and the
// cached form of one value while a record buffer holds it
// (TZODBlobCacheEntry). The BLOB manager (disk_blob_manager.h) is the only
// caller; it runs inside the database's critical section.
//
// Shared BLOB page, data area (offsets from the end of the 40-byte page
// header, D = page data size), little-endian:
//   offset 0   2 bytes  BlobCount (uint16): entries on the page
//   offset 2   ...      the entries, packed in the order they were added
// Entry n starts at 2 + the sum of (22 + StoredSize) of entries 0 .. n-1:
//   offset 0   2 bytes  BlobID (uint16), unique on the page, never 0xFFFF
//   offset 2   4 bytes  BlockCount (int32): compressed blocks of the value
//   offset 6   8 bytes  StoredSize (int64): stored bytes that follow
//   offset 14  8 bytes  UncompressedSize (int64)
//   offset 22  StoredSize bytes: the value's compressed blocks
//                       (compressed_blob_stream.h)
// The bytes after the last entry are unused and kept zero: a new page
// starts zero-filled and removing an entry zero-fills the bytes it vacates.
//
// BLOB reference, 6 bytes in the stored record (and at the start of the
// field in a record buffer), little-endian: PageNo (int32), BlobID (int16).
// PageNo 0 or -1: no stored value. BlobID -1: a large value whose first
// page is PageNo (disk_blob_manager.h); 255: a value of either kind, told
// apart by its page; any other: entry BlobID of shared page PageNo.
//
// The view does not own its page and checks every entry it walks against
// the data area, so that a damaged page is refused rather than read or
// changed beyond its bytes.
#pragma once

#include "engine/foundation/core/memory_manager.h"
#include "engine/storage/pages/page.h"

#include <cstdint>

namespace zod {

struct TZODBlobRef {
    static constexpr int32_t StoredSize = 6;
    // The BlobID of a large value.
    static constexpr int16_t LargeBlobID = -1;
    // The BlobID whose kind is decided by inspecting the page.
    static constexpr int16_t AmbiguousBlobID = 255;

    int32_t PageNo = -1;
    int16_t BlobID = -1;

    // Whether the reference names a stored value.
    bool HasValue() const { return PageNo != 0 && PageNo != -1; }
    // The 6-byte stored form at `p`.
    static TZODBlobRef Load(const uint8_t* p);
    void Store(uint8_t* p) const;

    friend bool operator==(const TZODBlobRef&, const TZODBlobRef&) = default;
};

// One BLOB value as a record buffer holds it between reading or writing it
// and storing or releasing it. Owned by the BLOB manager's cache.
struct TZODBlobCacheEntry {
    int32_t BlockCount = 0;
    int64_t UncompressedSize = 0;
    // Changed in the buffer and not yet stored.
    bool Modified = false;
    // The stored bytes, an engine memory block of exactly StoredSize bytes;
    // nullptr for an empty value.
    ZODBuffer Data;

    // The size of Data (0 without).
    int64_t StoredSize() const;
};

class TZODSmallBlobPage {
public:
    static constexpr int32_t kCountSize = 2;
    static constexpr int32_t kEntryHeaderSize = 22;

    // A view of `page` (not owned), which has a buffer.
    explicit TZODSmallBlobPage(TZODPage& page) : page_(page) {}

    uint16_t GetBlobCount() const;
    void SetBlobCount(uint16_t value);

    // Data-area offset of entry n (0 <= n <= BlobCount; n = BlobCount gives
    // the end of the last entry) and of its stored bytes. -1 when the
    // entries before it do not fit the data area.
    int32_t EntryAt(int32_t n) const;
    int32_t DataAt(int32_t n) const;
    // Whether every entry's header and stored bytes lie inside the data
    // area, which every change and read below checks first.
    bool IsWellFormed() const;
    // The index of the entry with `blobID`; -1 when none (or the page is
    // not well formed).
    int32_t FindBlob(uint16_t blobID) const;

    // Starting from BlobCount, the first value no entry uses; a used
    // candidate is followed by candidate + 1, 0xFFFE by 0. Raises
    // EZODException 20172 "Invalid blob field ID" when that gives 0xFFFF.
    uint16_t NewBlobID() const;

    // Appends an entry with NewBlobID and `entry`'s BlockCount,
    // UncompressedSize and stored bytes; raises BlobCount; flags the page
    // dirty; answers (this page, the new BlobID). Precondition: the entry
    // fits after the last one (the manager checks it). Raises 20172.
    TZODBlobRef AddBlob(const TZODBlobCacheEntry& entry);

    // Removes the entry of `ref.BlobID`: the following bytes move down over
    // it, the vacated bytes at the end become zero, BlobCount drops by one
    // and the page is flagged dirty. Answers the bytes freed (22 +
    // StoredSize). Raises EZODException 20171 "Cannot find blob field" when
    // there is no such entry or the page is not well formed (nothing
    // changes then).
    int32_t RemoveBlob(const TZODBlobRef& ref);

    // Copies BlockCount, UncompressedSize and the stored bytes (into a new
    // Data block) of the entry of `ref.BlobID` into `entry` and clears
    // Modified; answers true. Without such an entry `entry` is untouched
    // and the answer is false. Raises the memory manager's errors.
    bool ReadBlob(TZODBlobCacheEntry& entry, const TZODBlobRef& ref) const;

private:
    uint8_t* Data() const { return page_.DataArea(); }
    int32_t Size() const { return page_.DataSize(); }

    TZODPage& page_;
};

} // namespace zod
