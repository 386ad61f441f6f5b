// TZODSmallBlobPage, TZODBlobRef and TZODBlobCacheEntry (see
// small_blob_page.h).
#include "engine/storage/disk/small_blob_page.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/disk/blob_page_errors.h"
#include "engine/storage/format/little_endian.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace zod {

namespace {

// Entry header fields, from the start of the entry.
constexpr int32_t kIDAt = 0;
constexpr int32_t kBlockCountAt = 2;
constexpr int32_t kStoredSizeAt = 6;
constexpr int32_t kUncompressedAt = 14;

} // namespace

TZODBlobRef TZODBlobRef::Load(const uint8_t* p) { return TZODBlobRef{LoadLE<int32_t>(p), LoadLE<int16_t>(p + 4)}; }

void TZODBlobRef::Store(uint8_t* p) const {
    StoreLE<int32_t>(p, PageNo);
    StoreLE<int16_t>(p + 4, BlobID);
}

// The length is not stored apart from the block: it is the block's own size, so Data must be
// allocated at exactly the stored length.
int64_t TZODBlobCacheEntry::StoredSize() const { return Data ? MemoryManager().GetMemSize(Data.get()) : 0; }

uint16_t TZODSmallBlobPage::GetBlobCount() const { return LoadLE<uint16_t>(Data()); }

void TZODSmallBlobPage::SetBlobCount(uint16_t value) { StoreLE<uint16_t>(Data(), value); }

// Entries have no index, so each lookup walks from the first entry and adds up sizes. With stored
// sizes 10 and 5, entry 1 starts at 2 + 32 = 34 and n = 2 gives the end, 34 + 27 = 61.
int32_t TZODSmallBlobPage::EntryAt(int32_t n) const {
    if (n < 0 || n > GetBlobCount()) return -1;
    int64_t offset = kCountSize;
    for (int32_t i = 0; i < n; ++i) {
        // The header must fit before its size field is read.
        if (offset + kEntryHeaderSize > Size()) return -1;
        const int64_t stored = LoadLE<int64_t>(Data() + offset + kStoredSizeAt);
        // Bounding the size by the data area keeps the sum below from overflowing and lets other
        // methods narrow it to 32 bits.
        if (stored < 0 || stored > Size()) return -1;
        offset += kEntryHeaderSize + stored;
        if (offset > Size()) return -1;
    }
    return static_cast<int32_t>(offset);
}

int32_t TZODSmallBlobPage::DataAt(int32_t n) const {
    const int32_t offset = EntryAt(n);
    return offset < 0 ? -1 : offset + kEntryHeaderSize;
}

// Asking for the end of the last entry makes EntryAt check each entry on the way.
bool TZODSmallBlobPage::IsWellFormed() const { return EntryAt(GetBlobCount()) >= 0; }

// The check up front covers the whole walk, so the loop adds sizes without testing them again.
int32_t TZODSmallBlobPage::FindBlob(uint16_t blobID) const {
    if (!IsWellFormed()) return -1;
    int32_t offset = kCountSize;
    for (int32_t i = 0; i < GetBlobCount(); ++i) {
        if (LoadLE<uint16_t>(Data() + offset + kIDAt) == blobID) return i;
        offset += kEntryHeaderSize + static_cast<int32_t>(LoadLE<int64_t>(Data() + offset + kStoredSizeAt));
    }
    return -1;
}

// With IDs 0, 2 and 3 on the page the search starts at 3, finds it used and answers 4; the gap at
// 1 is not looked for. On a page that is not well formed no ID counts as used.
uint16_t TZODSmallBlobPage::NewBlobID() const {
    std::vector<uint16_t> used;
    const int32_t count = IsWellFormed() ? GetBlobCount() : 0;
    used.reserve(static_cast<size_t>(count));
    int32_t offset = kCountSize;
    for (int32_t i = 0; i < count; ++i) {
        used.push_back(LoadLE<uint16_t>(Data() + offset + kIDAt));
        offset += kEntryHeaderSize + static_cast<int32_t>(LoadLE<int64_t>(Data() + offset + kStoredSizeAt));
    }
    std::sort(used.begin(), used.end());
    // At most count + 1 candidates are looked at: each used one is passed
    // once.
    uint16_t candidate = GetBlobCount();
    while (candidate != 0xFFFF && std::binary_search(used.begin(), used.end(), candidate))
        candidate = candidate == 0xFFFE ? 0 : static_cast<uint16_t>(candidate + 1);
    // The search steps from 0xFFFE to 0, so 0xFFFF can only come from BlobCount itself.
    if (candidate == 0xFFFF) throw EZODException(kErrBlobInvalidID, "Invalid blob field ID");
    return candidate;
}

// The ID and the offset both depend on the old BlobCount, so they are taken before it is raised.
// The page must be well formed, since the entry goes where the last one ends.
TZODBlobRef TZODSmallBlobPage::AddBlob(const TZODBlobCacheEntry& entry) {
    const uint16_t id = NewBlobID();
    const int32_t offset = EntryAt(GetBlobCount());
    const int64_t stored = entry.StoredSize();
    uint8_t* p = Data() + offset;
    StoreLE<uint16_t>(p + kIDAt, id);
    StoreLE<int32_t>(p + kBlockCountAt, entry.BlockCount);
    StoreLE<int64_t>(p + kStoredSizeAt, stored);
    StoreLE<int64_t>(p + kUncompressedAt, entry.UncompressedSize);
    if (stored > 0) std::memcpy(p + kEntryHeaderSize, entry.Data.get(), static_cast<size_t>(stored));
    SetBlobCount(static_cast<uint16_t>(GetBlobCount() + 1));
    page_.SetIsDirty(true);
    // IDs above 32767 turn negative here, and the lookups cast them back: 0xFFFE is handed out as
    // -2. 0xFFFF would become -1, the mark of a large value.
    return TZODBlobRef{page_.PageNo(), static_cast<int16_t>(id)};
}

// Later entries move to lower offsets and indexes but keep their IDs, so references held in
// records stay valid.
int32_t TZODSmallBlobPage::RemoveBlob(const TZODBlobRef& ref) {
    const int32_t index = FindBlob(static_cast<uint16_t>(ref.BlobID));
    if (index < 0) throw EZODException(kErrBlobNotFound, "Cannot find blob field");
    const int32_t start = EntryAt(index);
    const int32_t freed = kEntryHeaderSize + static_cast<int32_t>(LoadLE<int64_t>(Data() + start + kStoredSizeAt));
    const int32_t end = start + freed;
    // Source and target may overlap, hence memmove. In a 100-byte area, removing a 32-byte entry
    // at 2 moves bytes 34 to 99 down to 2 and then clears 68 to 99.
    std::memmove(Data() + start, Data() + end, static_cast<size_t>(Size() - end));
    std::memset(Data() + Size() - freed, 0, static_cast<size_t>(freed));
    SetBlobCount(static_cast<uint16_t>(GetBlobCount() - 1));
    page_.SetIsDirty(true);
    return freed;
}

bool TZODSmallBlobPage::ReadBlob(TZODBlobCacheEntry& entry, const TZODBlobRef& ref) const {
    const int32_t index = FindBlob(static_cast<uint16_t>(ref.BlobID));
    if (index < 0) return false;
    const uint8_t* p = Data() + EntryAt(index);
    const int64_t stored = LoadLE<int64_t>(p + kStoredSizeAt);
    // The copy is built in a local, so a failed allocation leaves the caller's entry as it was. An
    // empty value keeps it null.
    ZODBuffer data;
    if (stored > 0) {
        data.reset(static_cast<uint8_t*>(MemoryManager().GetMem(stored)));
        std::memcpy(data.get(), p + kEntryHeaderSize, static_cast<size_t>(stored));
    }
    entry.BlockCount = LoadLE<int32_t>(p + kBlockCountAt);
    entry.UncompressedSize = LoadLE<int64_t>(p + kUncompressedAt);
    entry.Data = std::move(data);
    entry.Modified = false;
    return true;
}

} // namespace zod
