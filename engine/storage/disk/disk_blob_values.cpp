// TZODDiskBlobManager: writing, reading and deleting BLOB values on the
// pages of the database file, and the checks that keep a delete from
// freeing pages that are not the value's own (layouts in
// disk_blob_manager.h and small_blob_page.h).
#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/disk/blob_page_errors.h"
#include "engine/storage/disk/disk_blob_manager.h"
#include "engine/storage/disk/disk_page_manager.h"
#include "engine/storage/format/little_endian.h"
#include "engine/storage/format/page_types.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace zod {

namespace {

// Large value header and locator, data-area offsets of the first page.
constexpr int32_t kUnusedAt = 0;
constexpr int32_t kBlockCountAt = 2;
constexpr int32_t kStoredSizeAt = 6;
constexpr int32_t kUncompressedAt = 14;
constexpr int32_t kListPageAt = 22;
constexpr int32_t kListOffsetAt = 26;
constexpr int32_t kPageCountAt = 28;
constexpr int32_t kListEntrySize = 4;

// One use of a page, released on every path.
class PageUse {
public:
    PageUse(TZODPageManager& manager, TZODPage* page) : manager_(manager), page_(page) {}
    ~PageUse() { manager_.ReleasePage(page_); }
    PageUse(const PageUse&) = delete;
    PageUse& operator=(const PageUse&) = delete;
    TZODPage* operator->() const { return page_; }
    TZODPage& operator*() const { return *page_; }
    TZODPage* get() const { return page_; }

private:
    TZODPageManager& manager_;
    TZODPage* page_;
};

// A new page of type 11 with a zero data area.
TZODPage* AddBlobPage(TZODPageManager& manager, int32_t sessionID) {
    TZODPage* page = manager.AddPage(sessionID, ptTableBlob);
    std::memset(page->DataArea(), 0, static_cast<size_t>(page->DataSize()));
    page->SetIsDirty(true);
    return page;
}

// Holds the database file's header lock while a large value takes its
// pages, so that each page's allocation (which takes the lock itself)
// finds it held and counts it instead of locking the file byte anew: one
// lock and unlock for the value rather than one per page. Each allocation
// still reads and writes the free-space counters as it always does. When
// the lock is not granted at once (or the pages are not a database
// file's), nothing is held and each allocation waits for it as before.
class BlobPagesHeaderHold {
public:
    explicit BlobPagesHeaderHold(TZODPageManager& manager) {
        auto* disk = dynamic_cast<TZODDiskPageManager*>(&manager);
        if (disk == nullptr) return;
        try {
            if (disk->LockHeader()) disk_ = disk;
        } catch (const EZODException&) {
            // The first allocation takes the lock and reports what fails.
        }
    }
    ~BlobPagesHeaderHold() {
        if (disk_ == nullptr) return;
        try {
            disk_->UnlockHeader();
        } catch (...) {
            // A lock byte that cannot be released goes with the file.
        }
    }
    BlobPagesHeaderHold(const BlobPagesHeaderHold&) = delete;
    BlobPagesHeaderHold& operator=(const BlobPagesHeaderHold&) = delete;

private:
    TZODDiskPageManager* disk_ = nullptr;
};

bool Contains(const std::vector<int32_t>& pages, int32_t pageNo) {
    return std::find(pages.begin(), pages.end(), pageNo) != pages.end();
}

} // namespace

// ---- Writing

TZODBlobRef TZODDiskBlobManager::WriteValue(int32_t sessionID, const TZODBlobCacheEntry& entry) {
    if (entry.StoredSize() + 24 < pageManager_.DataSize()) return WriteSmallValue(sessionID, entry);
    return WriteLargeValue(sessionID, entry);
}

TZODBlobRef TZODDiskBlobManager::WriteSmallValue(int32_t sessionID, const TZODBlobCacheEntry& entry) {
    const int32_t need = static_cast<int32_t>(entry.StoredSize()) + TZODSmallBlobPage::kEntryHeaderSize;
    int32_t pageNo = -1;
    TZODPage* page = blobPageIndex_.FindPageWithRoom(sessionID, need, pageNo)
                         ? pageManager_.GetPage(sessionID, pageNo, true, ptTableBlob)
                         : AddBlobPage(pageManager_, sessionID);
    TZODBlobRef ref;
    {
        PageUse use(pageManager_, page);
        TZODSmallBlobPage blobPage(*page);
        const int32_t end = blobPage.EntryAt(blobPage.GetBlobCount());
        const int32_t dataSize = page->DataSize();
        if (end < 0 || int64_t{end} + need > dataSize)
            throw EZODException::CreateFmt(kErrBlobPageFull,
                                           "Cannot add blob. Page is full: BlobCount=%d, BlobOffset=%d, "
                                           "BlobSize=%d, PageDataSize=%d, SizeInBlobPageIndex=%d",
                                           int32_t{blobPage.GetBlobCount()}, end, need, dataSize,
                                           blobPageIndex_.GetPageUsage(sessionID, page->PageNo()));
        ref = blobPage.AddBlob(entry);
    }
    blobPageIndex_.AddBytesToPage(sessionID, need, ref.PageNo);
    return ref;
}

TZODBlobRef TZODDiskBlobManager::WriteLargeValue(int32_t sessionID, const TZODBlobCacheEntry& entry) {
    const int32_t dataSize = pageManager_.DataSize();
    const int64_t storedSize = entry.StoredSize();
    const uint8_t* stored = entry.Data.get();

    // Declared first: released after the pages' uses.
    const BlobPagesHeaderHold headerHold(pageManager_);
    PageUse first(pageManager_, AddBlobPage(pageManager_, sessionID));
    uint8_t* header = first->DataArea();
    StoreLE<uint16_t>(header + kUnusedAt, 0);
    StoreLE<int32_t>(header + kBlockCountAt, entry.BlockCount);
    StoreLE<int64_t>(header + kStoredSizeAt, storedSize);
    StoreLE<int64_t>(header + kUncompressedAt, entry.UncompressedSize);

    // The stored bytes, page after page; `current` is the last data page
    // and `offset` where its bytes end.
    std::vector<int32_t> dataPages{first->PageNo()};
    TZODPage* current = first.get();
    int32_t offset = kLargeDataAt;
    std::unique_ptr<PageUse> held; // the current page when it is not the first
    for (int64_t done = 0;;) {
        const int64_t chunk = std::min<int64_t>(dataSize - offset, storedSize - done);
        if (chunk > 0) std::memcpy(current->DataArea() + offset, stored + done, static_cast<size_t>(chunk));
        done += chunk;
        offset += static_cast<int32_t>(chunk);
        if (done >= storedSize) break;
        held = std::make_unique<PageUse>(pageManager_, AddBlobPage(pageManager_, sessionID));
        current = held->get();
        dataPages.push_back(current->PageNo());
        offset = 0;
    }

    // The page list, from where the bytes end (a page of its own when the
    // last data page is full).
    if (offset == dataSize) {
        held = std::make_unique<PageUse>(pageManager_, AddBlobPage(pageManager_, sessionID));
        current = held->get();
        offset = 0;
    }
    const int32_t listPageNo = current->PageNo();
    const auto listOffset = static_cast<uint16_t>(offset);
    for (const int32_t pageNo : dataPages) {
        if (offset + kListEntrySize > dataSize) {
            auto next = std::make_unique<PageUse>(pageManager_, AddBlobPage(pageManager_, sessionID));
            current->SetNextPageNo((*next)->PageNo());
            current->SetIsDirty(true);
            held = std::move(next);
            current = held->get();
            offset = 0;
        }
        StoreLE<int32_t>(current->DataArea() + offset, pageNo);
        offset += kListEntrySize;
    }
    current->SetIsDirty(true);

    StoreLE<int32_t>(header + kListPageAt, listPageNo);
    StoreLE<uint16_t>(header + kListOffsetAt, listOffset);
    StoreLE<int32_t>(header + kPageCountAt, static_cast<int32_t>(dataPages.size()));
    first->SetIsDirty(true);
    return TZODBlobRef{first->PageNo(), TZODBlobRef::LargeBlobID};
}

// ---- Checking a large value

bool TZODDiskBlobManager::InspectLargeValue(int32_t sessionID, int32_t pageNo, TZODLargeBlobPages& pages,
                                            ZODBuffer* data) {
    pages = TZODLargeBlobPages{};
    const int64_t dataSize = pageManager_.DataSize();
    const int32_t totalPages = pageManager_.GetTotalPageCount();
    const auto validNo = [&](int32_t no) { return no >= 0 && (totalPages <= 0 || no < totalPages); };
    // Reads a page of type 11 through `visit`; false for another type or
    // when the page cannot be got.
    const auto withBlobPage = [&](int32_t no, const auto& visit) {
        if (!validNo(no)) return false;
        try {
            PageUse use(pageManager_, pageManager_.GetPage(sessionID, no, true, TZODPageManager::AnyPageType));
            if (use->PageType() != ptTableBlob) return false;
            return static_cast<bool>(visit(*use));
        } catch (const EZODException&) {
            return false;
        }
    };

    // The first page's header and locator agree with the layout.
    if (!withBlobPage(pageNo, [&](TZODPage& page) {
            const uint8_t* p = page.DataArea();
            pages.BlockCount = LoadLE<int32_t>(p + kBlockCountAt);
            pages.StoredSize = LoadLE<int64_t>(p + kStoredSizeAt);
            pages.UncompressedSize = LoadLE<int64_t>(p + kUncompressedAt);
            pages.ListPageNo = LoadLE<int32_t>(p + kListPageAt);
            pages.ListOffset = LoadLE<uint16_t>(p + kListOffsetAt);
            pages.PageCount = LoadLE<int32_t>(p + kPageCountAt);
            return true;
        }))
        return false;
    if (pages.StoredSize <= 0 || pages.StoredSize > int64_t{INT32_MAX} * dataSize) return false;
    const int64_t span = pages.StoredSize + kLargeDataAt;
    if (pages.PageCount != (span + dataSize - 1) / dataSize) return false;
    if (totalPages > 0 && pages.PageCount > totalPages) return false;
    const int64_t end = span - (int64_t{pages.PageCount} - 1) * dataSize; // 1 .. D
    const bool listOnLastDataPage = end < dataSize;
    if (pages.ListOffset != (listOnLastDataPage ? end : 0)) return false;

    // The list, page after page; no page is met twice.
    pages.DataPages.reserve(static_cast<size_t>(pages.PageCount));
    int32_t listPage = pages.ListPageNo;
    int32_t offset = pages.ListOffset;
    std::set<int32_t> seen;
    while (static_cast<int32_t>(pages.DataPages.size()) < pages.PageCount) {
        if (!seen.insert(listPage).second) return false;
        pages.ListPages.push_back(listPage);
        int32_t next = -1;
        if (!withBlobPage(listPage, [&](TZODPage& page) {
                const int32_t fit = (static_cast<int32_t>(dataSize) - offset) / kListEntrySize;
                for (int32_t i = 0; i < fit && static_cast<int32_t>(pages.DataPages.size()) < pages.PageCount; ++i)
                    pages.DataPages.push_back(LoadLE<int32_t>(page.DataArea() + offset + i * kListEntrySize));
                next = page.NextPageNo();
                return true;
            }))
            return false;
        if (static_cast<int32_t>(pages.DataPages.size()) < pages.PageCount) {
            listPage = next;
            offset = 0;
        }
    }

    // The data pages: the first page first, each met once, each of type
    // 11; the list starts on the last of them exactly when it is not full,
    // and no other list page is a data page. A reading copies each page's
    // share of the stored bytes on the way.
    if (pages.DataPages.front() != pageNo) return false;
    int64_t copied = 0;
    const auto copyData = [&](TZODPage& page, size_t index) {
        const int64_t offset = index == 0 ? kLargeDataAt : 0;
        const int64_t chunk = std::min<int64_t>(dataSize - offset, pages.StoredSize - copied);
        std::memcpy(data->get() + copied, page.DataArea() + offset, static_cast<size_t>(chunk));
        copied += chunk;
        return true;
    };
    if (data != nullptr) *data = ZODBuffer(static_cast<uint8_t*>(MemoryManager().GetMem(pages.StoredSize)));
    for (size_t i = 0; i < pages.DataPages.size(); ++i) {
        const int32_t no = pages.DataPages[i];
        if (!seen.insert(no).second && !(listOnLastDataPage && i + 1 == pages.DataPages.size() &&
                                         no == pages.ListPageNo))
            return false;
        if (data != nullptr) {
            // The first page was checked above; it is read again for its
            // bytes.
            if (!withBlobPage(no, [&](TZODPage& page) { return copyData(page, i); })) return false;
        } else if (i > 0 && !withBlobPage(no, [](TZODPage&) { return true; })) {
            return false;
        }
    }
    if (listOnLastDataPage != (pages.ListPageNo == pages.DataPages.back())) return false;

    // A shared page of the table is never a large value's.
    if (blobPageIndex_.RootPageNo() != -1) {
        try {
            for (const int32_t no : seen)
                if (blobPageIndex_.GetPageUsage(sessionID, no) != -1) return false;
        } catch (const EZODException&) {
            return false;
        }
    }
    return true;
}

bool TZODDiskBlobManager::HoldsSmallValue(int32_t sessionID, const TZODBlobRef& ref) {
    if (ref.PageNo < 0) return false;
    try {
        PageUse use(pageManager_, pageManager_.GetPage(sessionID, ref.PageNo, true, TZODPageManager::AnyPageType));
        if (use->PageType() != ptTableBlob) return false;
        return TZODSmallBlobPage(*use).FindBlob(static_cast<uint16_t>(ref.BlobID)) >= 0;
    } catch (const EZODException&) {
        return false;
    }
}

// ---- Reading

bool TZODDiskBlobManager::LoadValue(int32_t sessionID, const TZODBlobRef& ref, TZODBlobCacheEntry& entry) {
    if (!ref.HasValue()) return false;
    if (ref.BlobID == TZODBlobRef::LargeBlobID) return LoadLargeValue(sessionID, ref.PageNo, entry);
    if (ref.BlobID != TZODBlobRef::AmbiguousBlobID) return LoadSmallValue(sessionID, ref, entry);
    // 255: large when the pages prove it, else small; reading changes
    // nothing, so a failed reading falls back on the other kind.
    if (LoadLargeValue(sessionID, ref.PageNo, entry)) return true;
    try {
        return LoadSmallValue(sessionID, ref, entry);
    } catch (const EZODException&) {
        return false;
    }
}

bool TZODDiskBlobManager::LoadLargeValue(int32_t sessionID, int32_t pageNo, TZODBlobCacheEntry& entry) {
    TZODLargeBlobPages pages;
    ZODBuffer data;
    if (!InspectLargeValue(sessionID, pageNo, pages, &data)) return false;
    entry.BlockCount = pages.BlockCount;
    entry.UncompressedSize = pages.UncompressedSize;
    entry.Data = std::move(data);
    entry.Modified = false;
    return true;
}

bool TZODDiskBlobManager::LoadSmallValue(int32_t sessionID, const TZODBlobRef& ref, TZODBlobCacheEntry& entry) {
    PageUse use(pageManager_, pageManager_.GetPage(sessionID, ref.PageNo, true, ptTableBlob));
    return TZODSmallBlobPage(*use).ReadBlob(entry, ref);
}

// ---- Deleting

bool TZODDiskBlobManager::DeleteValue(int32_t sessionID, const TZODBlobRef& ref) {
    if (!ref.HasValue()) return true;
    TZODLargeBlobPages pages;
    if (ref.BlobID == TZODBlobRef::LargeBlobID) {
        if (!InspectLargeValue(sessionID, ref.PageNo, pages)) return false;
        FreeLargeValue(sessionID, pages);
        return true;
    }
    if (ref.BlobID == TZODBlobRef::AmbiguousBlobID) {
        const bool large = InspectLargeValue(sessionID, ref.PageNo, pages);
        const bool small = HoldsSmallValue(sessionID, ref);
        if (large == small) return false;
        if (large) {
            FreeLargeValue(sessionID, pages);
            return true;
        }
    }
    DeleteSmallValue(sessionID, ref);
    return true;
}

void TZODDiskBlobManager::DeleteSmallValue(int32_t sessionID, const TZODBlobRef& ref) {
    int32_t freed = 0;
    bool emptied = false;
    {
        PageUse use(pageManager_, pageManager_.GetPage(sessionID, ref.PageNo, true, ptTableBlob));
        TZODSmallBlobPage page(*use);
        freed = page.RemoveBlob(ref);
        emptied = page.GetBlobCount() == 0;
        if (emptied) pageManager_.FreePage(sessionID, ref.PageNo);
    }
    // The index follows the page; a count it lost track of never keeps an
    // emptied page listed, nor goes below zero.
    const int32_t usage = blobPageIndex_.GetPageUsage(sessionID, ref.PageNo);
    if (usage < 0) return;
    if (emptied || usage <= freed)
        blobPageIndex_.ReduceOrSetPage(sessionID, 0, ref.PageNo, 0);
    else
        blobPageIndex_.RemoveBytesFromPage(sessionID, freed, ref.PageNo);
}

void TZODDiskBlobManager::FreeLargeValue(int32_t sessionID, const TZODLargeBlobPages& pages) {
    for (const int32_t pageNo : pages.DataPages) pageManager_.FreePage(sessionID, pageNo);
    for (const int32_t pageNo : pages.ListPages)
        if (!Contains(pages.DataPages, pageNo)) pageManager_.FreePage(sessionID, pageNo);
}

} // namespace zod
