// The disk page manager's pages and commits: page offsets, page reads and
// writes with checksum and encryption, page versions and multi-user
// staleness, the free-space store, the file size, and the journaled commit
// (see disk_page_manager.h for the commit's states and invariants).
#include "engine/storage/disk/disk_page_manager.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/disk/disk_page_manager_errors.h"
#include "engine/storage/file/retry_with_sleep.h"
#include "engine/storage/format/little_endian.h"
#include "engine/storage/format/lock_byte_map.h"
#include "engine/storage/format/page_data_coding.h"
#include "engine/storage/format/page_types.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>
#include <limits>

namespace zod {

namespace {

constexpr int32_t kPageVersionOffset = 4;

// The most pages one read or write of a commit moves: runs of consecutive
// pages go to and from the file in one call each, up to this many.
constexpr size_t kCommitRunPages = 64;

// Calls `transfer(first, count)` for each run of consecutive numbers in
// `pageNos` (ascending or not), a run holding at most kCommitRunPages
// numbers; `first` is the index in `pageNos` where the run starts.
template <typename Transfer>
void ForEachPageRun(std::span<const int32_t> pageNos, const Transfer& transfer) {
    size_t first = 0;
    while (first < pageNos.size()) {
        size_t end = first + 1;
        while (end < pageNos.size() && end - first < kCommitRunPages &&
               static_cast<int64_t>(pageNos[end]) == static_cast<int64_t>(pageNos[end - 1]) + 1)
            ++end;
        transfer(first, end - first);
        first = end;
    }
}

} // namespace

// --- Offsets and raw bytes -----------------------------------------------------

int64_t TZODDiskPageManager::GetPageOffset(int32_t pageNo) const { return layout_.PageOffset(pageNo, PageSize()); }

int64_t TZODDiskPageManager::ExpectedFileSize(int32_t totalPageCount) const {
    return layout_.FirstPageOffset + static_cast<int64_t>(totalPageCount) * PageSize();
}

bool TZODDiskPageManager::IsMapPage(int32_t pageNo) const {
    return freeSpace_ != nullptr && pageNo >= 0 && freeSpace_->IsMapPage(pageNo);
}

std::vector<uint8_t> TZODDiskPageManager::TakeImageCopy(const uint8_t* bytes) {
    std::vector<uint8_t> image = imagePool_.Take(static_cast<size_t>(PageSize()));
    std::memcpy(image.data(), bytes, image.size());
    return image;
}

std::vector<uint8_t>& TZODDiskPageManager::WriteSetPage(int32_t pageNo) {
    auto found = writeSet_->Pages.find(pageNo);
    if (found != writeSet_->Pages.end()) {
        PendingImage& pending = found->second;
        if (pending.Borrowed != nullptr) {
            // Changed in part: the cached page's buffer stays as it is.
            pending.Own = TakeImageCopy(pending.Borrowed);
            pending.Borrowed = nullptr;
        }
        return pending.Own;
    }
    // Zeros where the file ends inside the page.
    std::vector<uint8_t> image = imagePool_.Take(static_cast<size_t>(PageSize()));
    std::fill(image.begin(), image.end(), uint8_t{0});
    file_->ReadAt(image.data(), kErrReadMapPage, GetPageOffset(pageNo), PageSize());
    if (GetPageOffset(pageNo) < writeSet_->OriginalFileSize)
        writeSet_->ReadOriginals.insert_or_assign(pageNo, TakeImageCopy(image.data()));
    // A stamp of the page goes into its image, which the commit writes whole.
    if (auto stamp = writeSet_->Stamps.find(pageNo); stamp != writeSet_->Stamps.end()) {
        StoreLE<int32_t>(image.data() + kPageVersionOffset, stamp->second);
        writeSet_->Stamps.erase(stamp);
    }
    return writeSet_->Pages.emplace(pageNo, PendingImage{std::move(image), nullptr}).first->second.Own;
}

void TZODDiskPageManager::OverlayStamp(int32_t pageNo, int32_t offset, std::span<uint8_t> out) const {
    if (!writeSet_) return;
    const auto stamp = writeSet_->Stamps.find(pageNo);
    if (stamp == writeSet_->Stamps.end()) return;
    std::array<uint8_t, 4> bytes{};
    StoreLE<int32_t>(bytes.data(), stamp->second);
    // The part of the stamp's bytes that `out` covers.
    const int64_t from = std::max<int64_t>(offset, kPageVersionOffset);
    const int64_t to = std::min<int64_t>(static_cast<int64_t>(offset) + static_cast<int64_t>(out.size()),
                                         kPageVersionOffset + static_cast<int64_t>(bytes.size()));
    for (int64_t at = from; at < to; ++at)
        out[static_cast<size_t>(at - offset)] = bytes[static_cast<size_t>(at - kPageVersionOffset)];
}

void TZODDiskPageManager::ReadRaw(int32_t pageNo, int32_t offset, std::span<uint8_t> out, int32_t errorCode) {
    if (writeSet_) {
        auto found = writeSet_->Pages.find(pageNo);
        if (found != writeSet_->Pages.end()) {
            std::memcpy(out.data(), found->second.data() + offset, out.size());
            return;
        }
    }
    file_->ReadAt(out.data(), errorCode, GetPageOffset(pageNo) + offset, static_cast<int32_t>(out.size()));
    OverlayStamp(pageNo, offset, out);
}

void TZODDiskPageManager::WriteRaw(int32_t pageNo, int32_t offset, std::span<const uint8_t> in, int32_t errorCode) {
    if (writeSet_) {
        std::memcpy(WriteSetPage(pageNo).data() + offset, in.data(), in.size());
        return;
    }
    zeroTail_.Written(pageNo);
    file_->WriteBuffer(in.data(), errorCode, GetPageOffset(pageNo) + offset, static_cast<int32_t>(in.size()));
}

// --- Direct page access ----------------------------------------------------------

void TZODDiskPageManager::ReadAtPageOffset(int32_t pageNo, int32_t offset, std::span<uint8_t> out) {
    const int64_t end = static_cast<int64_t>(offset) + static_cast<int64_t>(out.size());
    if (offset < 0 || end > PageSize())
        throw EZODException::CreateFmt(kErrPageOffsetRead, "Error - invalid page offset = %d, page size = %d",
                                       static_cast<int32_t>(end), static_cast<int32_t>(PageSize()));
    ReadRaw(pageNo, offset, out, kErrReadAtPageOffset);
}

void TZODDiskPageManager::WriteAtPageOffset(int32_t pageNo, int32_t offset, std::span<const uint8_t> in) {
    const int64_t end = static_cast<int64_t>(offset) + static_cast<int64_t>(in.size());
    if (offset < 0 || end > PageSize())
        throw EZODException::CreateFmt(kErrPageOffsetWrite, "Error - invalid page offset = %d, page size = %d",
                                       static_cast<int32_t>(end), static_cast<int32_t>(PageSize()));
    // Internal direct-access files are not transactional: their bytes go
    // to the file at once, also while a commit is collecting (whose copy of
    // the page's old bytes is then out of date).
    if (writeSet_) writeSet_->ReadOriginals.erase(pageNo);
    zeroTail_.Written(pageNo);
    file_->WriteBuffer(in.data(), kErrWriteAtPageOffset, GetPageOffset(pageNo) + offset,
                       static_cast<int32_t>(in.size()));
}

// --- Page versions -------------------------------------------------------------

int32_t TZODDiskPageManager::GetPageVersionOnDisk(int32_t pageNo) {
    // A read that fails, or stops at the end of the file, leaves the
    // freed-page value: the cached copy is kept.
    std::array<uint8_t, 4> bytes{};
    StoreLE<int32_t>(bytes.data(), kFreedPageVersion);
    try {
        ReadRaw(pageNo, kPageVersionOffset, bytes, kErrReadPageVersion);
    } catch (const EZODException&) {
        return kFreedPageVersion;
    }
    return LoadLE<int32_t>(bytes.data());
}

void TZODDiskPageManager::SetPageVersionOnDisk(int32_t pageNo, int32_t version) {
    // A page of the old file that the commit does not write whole: the
    // stamp goes alone (journaled and written as four bytes).
    if (writeSet_ && pageNo >= 0 && !writeSet_->Pages.contains(pageNo) &&
        GetPageOffset(pageNo) + PageSize() <= writeSet_->OriginalFileSize) {
        writeSet_->Stamps.insert_or_assign(pageNo, version);
        return;
    }
    std::array<uint8_t, 4> bytes{};
    StoreLE<int32_t>(bytes.data(), version);
    WriteRaw(pageNo, kPageVersionOffset, bytes, kErrWritePageVersion);
}

// --- Page cache overrides --------------------------------------------------------

int32_t TZODDiskPageManager::GetTotalPageCount() {
    // Another process holds the header lock for the length of its commit:
    // the count waits for it as a commit would.
    if (!RetryWithSleep(kLockRetryTries, kLockRetrySleepMs, [this] { return LockHeader(); }, clock_))
        throw EZODException(kErrDiskPageCountLocked, "Database is locked");
    try {
        ReadHeader();
    } catch (...) {
        UnlockHeader();
        throw;
    }
    UnlockHeader();
    SetTotalPageCount(header_.TotalPageCount);
    return header_.TotalPageCount;
}

bool TZODDiskPageManager::IsPageCurrent(int32_t sessionID, TZODPage& page) {
    if (!MultiUser()) return true;
    int32_t tableStamp = 0;
    int32_t pageStamp = 0;
    if (!tablePagesCache_.GetCurrentPageStamp(sessionID, tableStamp)) return false;
    if (!page.GetSessionStamp(sessionID, pageStamp)) return false;
    return tableStamp == pageStamp;
}

void TZODDiskPageManager::AfterPageRead(int32_t sessionID, TZODPage& page) {
    if (!MultiUser()) return;
    int32_t stamp = 0;
    if (tablePagesCache_.GetCurrentPageStamp(sessionID, stamp)) page.SetSessionStamp(sessionID, stamp);
}

void TZODDiskPageManager::AllocatePage(TZODPage& page) {
    RequireOpen(kErrDiskNotOpen);
    page.SetPageNo(TakePageNumber());
    page.AllocateBuffer();
}

namespace disk_page_manager_pages {

// The work since the last commit or rollback allocates pages one by one
// until it has taken this many: a transaction of a few rows or one large
// value never takes pages ahead, and allocates exactly as it did one page
// at a time (nothing to give back at its commit).
constexpr int32_t kSingleAllocations = 32;
// The longest run of pages taken at once.
constexpr int32_t kLongestRun = 32;

// How many pages to take for the allocation after `allocated` ones: about a
// quarter of what the work has used so far, so that what goes back unused at
// its end stays small beside what it used.
int32_t RunLength(int32_t allocated) {
    if (allocated < kSingleAllocations) return 1;
    return std::min(kLongestRun, allocated / 4);
}

} // namespace disk_page_manager_pages

int32_t TZODDiskPageManager::TakePageNumber() {
    ++allocatedSinceSettle_;
    if (!reservedPages_.empty()) {
        const int32_t pageNo = reservedPages_.back();
        reservedPages_.pop_back();
        return pageNo;
    }
    // Inside a commit the maps go into its write set: one page at a time,
    // as before.
    const int32_t length = writeSet_ ? 1 : disk_page_manager_pages::RunLength(allocatedSinceSettle_ - 1);
    if (length <= 1) return freeSpace_->AllocatePage();
    std::array<int32_t, disk_page_manager_pages::kLongestRun> run{};
    const int32_t taken = freeSpace_->AllocatePages(std::span<int32_t>(run.data(), static_cast<size_t>(length)));
    reservedPages_.assign(run.rend() - taken, run.rend() - 1);
    return run[0];
}

void TZODDiskPageManager::ReturnReservedPages() {
    if (reservedPages_.empty()) return;
    // Forgotten first: should the freeing fail, the pages stay used (a
    // leak), never handed out twice.
    const std::vector<int32_t> pages = std::move(reservedPages_);
    reservedPages_.clear();
    freeSpace_->FreePages(pages);
}

void TZODDiskPageManager::ReturnReservedPagesQuietly() noexcept {
    allocatedSinceSettle_ = 0;
    if (reservedPages_.empty()) return;
    if (!IsOpen() || readOnly_ || leaveFileAlone_ || writeSet_ || !freeSpace_) {
        reservedPages_.clear();
        return;
    }
    try {
        RunAsCommit(kErrDiskCommitLocked, [this] { ReturnReservedPages(); });
    } catch (...) {
        // The pages stay recorded as used: a leak, which is harmless.
    }
    reservedPages_.clear();
}

void TZODDiskPageManager::AfterChangesCancelled() { ReturnReservedPagesQuietly(); }

void TZODDiskPageManager::DeallocatePage(int32_t pageNo) {
    size_t released = 0;
    DeallocatePages(std::span<const int32_t>(&pageNo, 1), released);
}

void TZODDiskPageManager::DeallocatePages(std::span<const int32_t> pageNos, size_t& released) {
    released = 0;
    if (pageNos.empty()) return;
    RequireOpen(kErrDiskNotOpen);
    auto release = [this, pageNos] {
        // Other processes keep their cached copy of a freed page
        // (RefreshPageIfChanged), so that a stale reader never re-reads it.
        for (const int32_t pageNo : pageNos) SetPageVersionOnDisk(pageNo, kFreedPageVersion);
        freeSpace_->FreePages(pageNos);
    };
    if (writeSet_) {
        release();
    } else {
        // Freeing outside a commit (a cancelled session's pages) changes
        // maps, header and size together: it is a commit of its own.
        RunAsCommit(kErrDiskCommitLocked, release);
    }
    released = pageNos.size();
}

bool TZODDiskPageManager::ReadPage(TZODPage& page) {
    if (page.Buffer() == nullptr) page.AllocateBuffer();
    const int32_t pageNo = page.PageNo();
    std::span<uint8_t> bytes(page.Buffer(), PageSize());
    const PendingImage* pending = nullptr;
    if (writeSet_) {
        auto found = writeSet_->Pages.find(pageNo);
        if (found != writeSet_->Pages.end()) pending = &found->second;
    }
    bool read = true;
    if (pending != nullptr) {
        std::memcpy(bytes.data(), pending->data(), bytes.size());
    } else {
        struct Reading {
            const TZODPage*& slot;
            const TZODPage* saved;
            ~Reading() { slot = saved; }
        } reading{pageBeingRead_, pageBeingRead_};
        pageBeingRead_ = &page;
        read = ReadCommittedPage(pageNo, bytes);
        if (read) OverlayStamp(pageNo, 0, bytes);
    }
    if (!read) {
        page.SetPageVersion(kFreedPageVersion);
        return false;
    }
    if (GetEncrypted() && !IsMapPage(pageNo)) {
        try {
            DecryptPageData(bytes, password_.Password, pageNo, !NoChecks());
        } catch (const EZODException&) {
            // A page that a rolled-back transaction allocated and gave back
            // was never written: it lies past the end of the file, or holds
            // only the freed stamp the rollback put on it. A cursor may
            // still name it (its record before a refresh). It holds
            // nothing, as in a plain file, and is no damage; any other page
            // that fails its check is. The header, not encrypted, stays.
            if (GetPageOffset(pageNo) >= file_->GetSize()) {
                std::fill(bytes.begin(), bytes.end(), uint8_t{0});
            } else if (LoadLE<int32_t>(bytes.data() + kPageVersionOffset) == kFreedPageVersion) {
                std::fill(bytes.begin() + kPageHeaderSize, bytes.end(), uint8_t{0});
            } else {
                throw;
            }
        }
    }
    page.SetReadFromDisk(true);
    return true;
}

// Another process writes its commit's pages in place (FlushCommit) while
// this one may read without any table lock (a table being opened, the
// headers re-read after a rollback, the table list): such a read could meet
// a page half written, or a page that the commit links to and has not
// written yet. Every commit sets State 1 in the header before its first
// page and raises ChangeCounter after its last, all under the header lock.
// So the page is taken when ChangeCounter and State, read after it, still
// show the finished commit they showed at some moment before it (the last
// look, commitStampSeen_, else a look just before); a page whose read a
// commit may have overlapped is read once more that way, then under the
// header lock, which waits for that commit to end. Taken by a writable
// process, that lock settles the journal of a committer that died midway
// (LockHeader, invariant 4) before the page is read: what a dead commit
// half wrote is never read, changed and committed again on top of its
// playback. The playback drops the cache's unused pages but the one being
// read (pageBeingRead_), which its reader fills right after. A read-only
// process cannot play a journal back: it takes the lock byte alone and
// reads the page as found, as a read-only opener does. Alone on the file,
// or holding the header lock, no other commit can run.
bool TZODDiskPageManager::ReadCommittedPage(int32_t pageNo, std::span<uint8_t> bytes) {
    const int64_t offset = GetPageOffset(pageNo);
    const int32_t size = static_cast<int32_t>(bytes.size());
    if (!MultiUser() || headerLockCount_ > 0) return file_->ReadBuffer(bytes.data(), offset, size);
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!commitStampSeen_) commitStampSeen_ = ReadCommitStamp();
        if (!commitStampSeen_ || (*commitStampSeen_)[4] != kStateConsistent) break;
        const bool read = file_->ReadBuffer(bytes.data(), offset, size);
        const std::optional<std::array<uint8_t, 5>> after = ReadCommitStamp();
        if (after == commitStampSeen_) return read;
        commitStampSeen_ = after;
    }
    commitStampSeen_.reset();
    if (!readOnly_ && freeSpace_) {
        if (!RetryWithSleep(kLockRetryTries, kLockRetrySleepMs, [this] { return LockHeader(); }, clock_))
            throw EZODException(kErrDiskReadPageLocked, "Database is locked");
        bool read = false;
        try {
            read = file_->ReadBuffer(bytes.data(), offset, size);
        } catch (...) {
            UnlockQuietly();
            throw;
        }
        UnlockHeader();
        return read;
    }
    const int64_t lockPosition = HeaderLockPosition(layout_);
    if (!RetryWithSleep(kLockRetryTries, kLockRetrySleepMs,
                        [this, lockPosition] { return file_->LockByte(1, lockPosition); }, clock_))
        throw EZODException(kErrDiskReadPageLocked, "Database is locked");
    bool read = false;
    try {
        read = file_->ReadBuffer(bytes.data(), offset, size);
    } catch (...) {
        file_->UnlockByte(1, lockPosition);
        throw;
    }
    file_->UnlockByte(1, lockPosition);
    return read;
}

std::optional<std::array<uint8_t, 5>> TZODDiskPageManager::ReadCommitStamp() {
    static_assert(TZODDatabaseHeader::StateOffset == TZODDatabaseHeader::ChangeCounterOffset + 4);
    std::array<uint8_t, 5> stamp{};
    if (!file_->ReadShared(stamp.data(), layout_.SignatureOffset + TZODDatabaseHeader::ChangeCounterOffset,
                           static_cast<int32_t>(stamp.size())))
        return std::nullopt;
    return stamp;
}

std::optional<std::array<uint8_t, 5>> TZODDiskPageManager::CurrentCommitStamp() noexcept {
    if (!file_) return std::nullopt;
    try {
        return ReadCommitStamp();
    } catch (...) {
        return std::nullopt;
    }
}

void TZODDiskPageManager::WritePage(TZODPage& page) {
    const int32_t pageNo = page.PageNo();
    // 0x7FFFFFFC is followed by 0; a freed page's 0x7FFFFFFF as well.
    uint32_t version = static_cast<uint32_t>(page.PageVersion()) + 1u;
    if (version > static_cast<uint32_t>(kMaxPageVersion)) version = 0;
    page.SetPageVersion(static_cast<int32_t>(version));
    const bool encrypt = GetEncrypted() && !IsMapPage(pageNo) && page.EncryptOnWrite();
    if (writeSet_ && !encrypt) {
        // The commit writes the cached page's own bytes: it stays alive and
        // unchanged until FlushCommit (in SharedPages, else KeepWrittenPage).
        writeSet_->Stamps.erase(pageNo); // the page goes whole
        PendingImage& pending = writeSet_->Pages[pageNo];
        pending.Own.clear();
        pending.Borrowed = page.Buffer();
        return;
    }
    std::vector<uint8_t> image(page.Buffer(), page.Buffer() + PageSize());
    if (encrypt) {
        // The copy is coded, the cached page stays plain; its header takes
        // the stamped algorithm and checksum (the header is never coded).
        EncryptPageData(image, password_.Algorithm, password_.Password, pageNo);
        std::memcpy(page.Buffer(), image.data(), kPageHeaderSize);
    }
    if (writeSet_) {
        writeSet_->Stamps.erase(pageNo);
        writeSet_->Pages[pageNo] = PendingImage{std::move(image), nullptr};
        return;
    }
    zeroTail_.Written(pageNo);
    file_->WriteBuffer(image.data(), kErrWritePage, GetPageOffset(pageNo), PageSize());
}

void TZODDiskPageManager::KeepWrittenPage(std::unique_ptr<TZODPage> page) {
    if (writeSet_) writeSet_->KeptPages.push_back(std::move(page));
}

void TZODDiskPageManager::FreePage(int32_t sessionID, int32_t pageNo) {
    if (freeSpace_) freeSpace_->CheckNotMapPage(pageNo);
    TZODPageManager::FreePage(sessionID, pageNo);
}

TZODPage* TZODDiskPageManager::GetPage(int32_t sessionID, int32_t pageNo, bool checkCurrent, uint16_t pageType) {
    if (freeSpace_ && pageNo >= 0) {
        // The same index roots, leaves and record pages are taken over and
        // over: the check (two divisions) runs again only for a page number
        // that is not in the table of the ones that passed.
        int32_t& checked = checkedNonMapPages_[static_cast<std::size_t>(pageNo) % checkedNonMapPages_.size()];
        if (checked != pageNo) {
            freeSpace_->CheckNotMapPage(pageNo);
            checked = pageNo;
        }
    }
    return TZODPageManager::GetPage(sessionID, pageNo, checkCurrent, pageType);
}

void TZODDiskPageManager::RefreshPageIfChanged(TZODPage& page) {
    if (!MultiUser() || page.Buffer() == nullptr) return;
    const int32_t onDisk = GetPageVersionOnDisk(page.PageNo());
    if (onDisk == kFreedPageVersion || onDisk == page.PageVersion()) {
        page.SetPageVersion(onDisk);
        return;
    }
    ReadPage(page);
}

// --- Free-space store ------------------------------------------------------------

TZODFreeSpaceCounters TZODDiskPageManager::ReadHeaderCounters() {
    checkedMapPageNo_ = -1;
    // An allocation or freeing that has just taken the header lock itself
    // (held once) finds the header LockHeader read under it, and nothing
    // can have changed it since: one read of the header per call instead
    // of two. Whoever holds the lock around the call reads it again.
    const bool readAtLock = headerReadAtLock_ && headerLockCount_ == 1;
    headerReadAtLock_ = false;
    if (!readAtLock) ReadHeader();
    if (!readOnly_) {
        // With the file opened exclusively nobody else writes maps or
        // header: when the header holds what this manager wrote last, with
        // no failure since, map and header agree and the map need not be
        // read again (one read of a map page per allocation otherwise).
        const TZODFreeSpaceCounters read{header_.LastUsedPageNo, header_.TotalPageCount};
        const bool agree = exclusive_ && trustedCounters_ && *trustedCounters_ == read;
        trustedCounters_.reset(); // until the next header write succeeds
        if (!agree) ReconcileAllocationCounters();
    }
    return {header_.LastUsedPageNo, header_.TotalPageCount};
}

void TZODDiskPageManager::ReconcileAllocationCounters() {
    // An allocation writes its map pages and then the header, in place and
    // unsynced; when the map page reached the disk and the header did not
    // (a write that failed, a crash that kept some unsynced writes), the
    // map records pages above LastUsedPageNo, or beyond TotalPageCount, as
    // used. The free-space manager would then hand out LastUsedPageNo + 1
    // again ("already used"). Such pages were never committed: they are
    // counted as used (leaked) rather than lost track of.
    const TZODFreeSpaceGeometry geometry = TZODFreeSpaceGeometry::Make(PageSize(), header_.ExtentPageCount);
    const int32_t perPFS = geometry.PagesPerPFS;
    const int64_t fileSize = writeSet_ ? writeSet_->FileSize : file_->GetSize();
    const int64_t whole = fileSize > layout_.FirstPageOffset ? (fileSize - layout_.FirstPageOffset) / PageSize() : 0;
    const int32_t pagesInFile = static_cast<int32_t>(std::min<int64_t>(whole, std::numeric_limits<int32_t>::max()));
    int32_t highest = header_.LastUsedPageNo;
    std::vector<uint8_t>& pfs = checkedMap_;
    pfs.resize(static_cast<size_t>(PageSize()));
    for (int32_t k = 0;; ++k) {
        const int64_t base = static_cast<int64_t>(k) * perPFS;
        if (base >= pagesInFile) break;
        if (base + perPFS - 1 <= highest) continue; // nothing above `highest` here
        checkedMapPageNo_ = -1;
        ReadRaw(static_cast<int32_t>(base), 0, pfs, kErrReadMapPage);
        if (LoadLE<uint16_t>(pfs.data() + 8) != ptPFS) break; // never stored: nothing beyond counts
        // The allocation that asked for the counters reads this page next.
        checkedMapPageNo_ = static_cast<int32_t>(base);
        const int32_t limit = static_cast<int32_t>(std::min<int64_t>(perPFS - 1, pagesInFile - 1 - base));
        for (int32_t c = free_space_map::LastSetPFSBit(pfs, limit); c >= 0;
             c = c > 0 ? free_space_map::LastSetPFSBit(pfs, c - 1) : -1) {
            const int32_t pageNo = static_cast<int32_t>(base) + c;
            if (geometry.IsMapPage(pageNo)) continue;
            highest = std::max(highest, pageNo);
            break;
        }
    }
    if (highest <= header_.LastUsedPageNo) return;
    header_.LastUsedPageNo = highest;
    if (highest >= header_.TotalPageCount) header_.TotalPageCount = pagesInFile;
}

void TZODDiskPageManager::WriteHeaderCounters(const TZODFreeSpaceCounters& counters) {
    trustedCounters_.reset();
    header_.LastUsedPageNo = counters.LastUsedPageNo;
    header_.TotalPageCount = counters.TotalPageCount;
    WriteHeader();
    if (exclusive_) trustedCounters_ = counters;
}

int32_t TZODDiskPageManager::TakeCheckedMapPage(std::span<uint8_t> page) {
    const int32_t pageNo = checkedMapPageNo_;
    checkedMapPageNo_ = -1;
    if (pageNo < 0 || page.size() < checkedMap_.size()) return -1;
    std::copy(checkedMap_.begin(), checkedMap_.end(), page.begin());
    return pageNo;
}

void TZODDiskPageManager::ReadPage(int32_t pageNo, std::span<uint8_t> page) {
    ReadRaw(pageNo, 0, page.first(PageSize()), kErrReadMapPage);
}

void TZODDiskPageManager::WritePage(int32_t pageNo, std::span<const uint8_t> page) {
    if (writeSet_) {
        writeSet_->Stamps.erase(pageNo);
        writeSet_->Pages[pageNo] = PendingImage{std::vector<uint8_t>(page.begin(), page.begin() + PageSize()), nullptr};
        return;
    }
    zeroTail_.Written(pageNo);
    file_->WriteBuffer(page.data(), kErrWritePage, GetPageOffset(pageNo), PageSize());
}

// --- File size -------------------------------------------------------------------

int32_t TZODDiskPageManager::GrowFile(int32_t count) {
    RequireOpen(kErrDiskNotOpen);
    if (count < 1) return header_.TotalPageCount;
    headerReadAtLock_ = false;
    const int32_t total = header_.TotalPageCount + count;
    if (writeSet_) {
        writeSet_->FileSize = ExpectedFileSize(total);
    } else {
        const int64_t oldSize = file_->GetSize();
        file_->SetSize(ExpectedFileSize(total));
        NoteGrowth(oldSize);
    }
    header_.TotalPageCount = total;
    return total;
}

int32_t TZODDiskPageManager::CutPages(int32_t count) {
    RequireOpen(kErrDiskNotOpen);
    if (count < 1 || header_.TotalPageCount - count < 0) return header_.TotalPageCount;
    headerReadAtLock_ = false;
    const int32_t total = header_.TotalPageCount - count;
    header_.TotalPageCount = total;
    if (writeSet_) {
        writeSet_->FileSize = ExpectedFileSize(total);
        writeSet_->Pages.erase(writeSet_->Pages.lower_bound(total), writeSet_->Pages.end());
        writeSet_->Stamps.erase(writeSet_->Stamps.lower_bound(total), writeSet_->Stamps.end());
    } else {
        file_->SetSize(ExpectedFileSize(total));
        zeroTail_.Cut(ExpectedFileSize(total));
    }
    WriteHeader();
    return total;
}

void TZODDiskPageManager::NoteGrowth(int64_t oldSize) {
    // Another process may write the file in multi-user work: nothing about
    // its bytes can be vouched for.
    if (MultiUser() || readOnly_) {
        zeroTail_.Forget();
        return;
    }
    if (!zeroTail_.From()) zeroTail_.SetGeometry(layout_.FirstPageOffset, PageSize());
    zeroTail_.Grown(oldSize);
}

void TZODDiskPageManager::TruncateFile() {
    RequireOpen(kErrDiskNotOpen);
    RunAsCommit(kErrDiskCommitLocked, [this] {
        const int32_t unused = header_.TotalPageCount - 1 - header_.LastUsedPageNo;
        if (unused > 0) CutPages(unused);
    });
}

void TZODDiskPageManager::Flush() {
    RequireOpen(kErrDiskNotOpen);
    file_->FlushFileBuffers();
}

// --- The commit ----------------------------------------------------------------------

void TZODDiskPageManager::ApplyChanges(int32_t sessionID) {
    const TZODPageSessionRecord* session = FindSession(sessionID);
    if (session == nullptr || (session->ChangedPages.Count() == 0 && session->AddedPages.Count() == 0 &&
                               session->FreedPages.Count() == 0))
        return;
    RequireOpen(kErrDiskNotOpen);
    RunAsCommit(kErrDiskCommitLocked, [this, sessionID] {
        TZODPageManager::ApplyChanges(sessionID);
        // The pages taken ahead and not used go back with this commit.
        ReturnReservedPages();
    });
    allocatedSinceSettle_ = 0;
}

template <typename Work>
void TZODDiskPageManager::RunAsCommit(int32_t lockErrorCode, Work work) {
    if (readOnly_)
        throw EZODException::CreateFmt(kErrCommitReadOnly, "Cannot change database file %s: it is opened read-only",
                                       file_->FileName());
    // A file replaced or removed under this process (a restore by another
    // program) takes no more commits: what they wrote would be lost.
    file_->RequireStillAtPath();
    if (!RetryWithSleep(kLockRetryTries, kLockRetrySleepMs, [this] { return LockHeader(); }, clock_))
        throw EZODException(lockErrorCode, "Database is locked");
    try {
        BeginCommit();
        work();
        FlushCommit();
    } catch (const EZODException&) {
        // An engine error (a failed read, write or sync): undo at once.
        AbortCommit(true);
        UnlockQuietly();
        throw;
    } catch (...) {
        // Anything else (out of memory, the process being torn down) leaves
        // the file alone, now and at Close: a hot journal is played back by
        // the next process that takes the header lock or opens the file.
        leaveFileAlone_ = true;
        AbortCommit(false);
        UnlockQuietly();
        throw;
    }
    UnlockHeader();
}

void TZODDiskPageManager::UnlockQuietly() noexcept {
    try {
        UnlockHeader();
    } catch (...) {
        // The original failure is the one to report.
        headerLockCount_ = 0;
        headerReadAtLock_ = false;
    }
}

void TZODDiskPageManager::BeginCommit() {
    assert(!writeSet_ && headerLockCount_ > 0); // Idle -> Collecting under the header lock
    ReadHeader();
    WriteSet set;
    set.OriginalFileSize = file_->GetSize();
    set.FileSize = set.OriginalFileSize;
    set.OriginalHeader = header_;
    writeSet_.emplace(std::move(set));
}

void TZODDiskPageManager::FlushCommit() {
    assert(writeSet_ && headerLockCount_ > 0); // Collecting -> Journaled
    WriteSet& set = *writeSet_;
    // Journaled: what the commit overwrites, made durable first.
    TZODCommitJournalRecord record;
    record.ChangeCounter = set.OriginalHeader.ChangeCounter;
    record.PageSize = PageSize();
    record.OriginalFileSize = set.OriginalFileSize;
    record.HeaderOffset = layout_.SignatureOffset;
    record.HeaderImage.resize(TZODDatabaseHeader::StoredSize);
    set.OriginalHeader.Encode(std::span<uint8_t, TZODDatabaseHeader::StoredSize>(record.HeaderImage));
    // The pages whose before-images the journal takes, in journal order;
    // their images are gathered once the list is complete (below).
    std::vector<int32_t> kept;
    auto keep = [&](int32_t pageNo) { kept.push_back(pageNo); };
    // Pages the file gained since this manager's last look and that hold
    // zeros need no image: the playback cuts the file back to where those
    // zeros begin and lengthens it again. Pages written there since (map
    // pages of a growth, pages of earlier commits) keep their images, also
    // when this commit does not write them, since the cut wipes them.
    // Used only when it spares more images than it adds.
    const std::optional<int64_t> zeroFrom = zeroTail_.From();
    std::vector<int32_t> heldInTail;
    bool useZeroTail = zeroFrom && *zeroFrom < set.OriginalFileSize && !MultiUser();
    if (useZeroTail) {
        for (int32_t pageNo : zeroTail_.WrittenBefore(set.OriginalFileSize))
            if (!set.Pages.contains(pageNo)) heldInTail.push_back(pageNo);
        size_t spared = 0;
        for (const auto& [pageNo, image] : set.Pages)
            if (GetPageOffset(pageNo) < set.OriginalFileSize && zeroTail_.IsZero(pageNo)) ++spared;
        useZeroTail = spared > heldInTail.size();
    }
    auto knownZero = [&](int32_t pageNo) { return useZeroTail && zeroTail_.IsZero(pageNo); };
    if (useZeroTail) {
        record.ZeroTailOffset = *zeroFrom;
        for (int32_t pageNo : heldInTail) keep(pageNo);
    }
    // Pages the commit overwrites inside the old size (those beyond it go
    // when the playback restores the size)...
    for (const auto& [pageNo, image] : set.Pages)
        if (GetPageOffset(pageNo) < set.OriginalFileSize && !knownZero(pageNo)) keep(pageNo);
    // ...and pages the commit cuts off the end of the file.
    if (set.FileSize < set.OriginalFileSize) {
        const int64_t firstCut = (set.FileSize - layout_.FirstPageOffset + PageSize() - 1) / PageSize();
        for (int64_t pageNo = std::max<int64_t>(firstCut, 0); GetPageOffset(static_cast<int32_t>(pageNo)) < set.OriginalFileSize; ++pageNo) {
            // In the known tail a cut page is zeros or was kept above.
            const bool inTail = useZeroTail && GetPageOffset(static_cast<int32_t>(pageNo)) >= *zeroFrom;
            if (!inTail) keep(static_cast<int32_t>(pageNo));
        }
    }
    KeepBeforeImages(kept, record);
    // The stamps written alone keep the bytes they overwrite; in the known
    // zeros the playback's cut restores those.
    KeepStampsBefore(record, knownZero);
    journal_->Write(record);
    set.Journal = std::move(record);

    // Writing: State 1, the pages, the size; then the sync that makes the
    // pages durable before the header that declares the commit done.
    TZODDatabaseHeader committing = header_;
    committing.State = kStateCommitting;
    std::array<uint8_t, TZODDatabaseHeader::StoredSize> bytes{};
    committing.Encode(bytes);
    file_->WriteBuffer(bytes.data(), kErrWriteHeader, layout_.SignatureOffset, TZODDatabaseHeader::StoredSize);
    WritePendingPages();
    WritePendingStamps();
    if (set.FileSize != set.OriginalFileSize) file_->SetSize(set.FileSize);
    file_->FlushFileBuffers();

    // Durable: the new ChangeCounter, which also retires the journal (it no
    // longer matches the header), synced before the journal is emptied.
    TZODDatabaseHeader done = header_;
    done.ChangeCounter = header_.ChangeCounter + 1;
    done.State = kStateConsistent;
    done.Encode(bytes);
    file_->WriteBuffer(bytes.data(), kErrWriteHeader, layout_.SignatureOffset, TZODDatabaseHeader::StoredSize);
    file_->FlushFileBuffers();
    header_ = done;
    // What the file's end holds now: the commit's growth brought zeros, its
    // pages are written, its cut took pages away.
    if (zeroTail_.From() || (set.FileSize > set.OriginalFileSize && !MultiUser())) {
        if (set.FileSize > set.OriginalFileSize) NoteGrowth(set.OriginalFileSize);
        for (const auto& [pageNo, image] : set.Pages) zeroTail_.Written(pageNo);
        for (const auto& [pageNo, version] : set.Stamps) zeroTail_.Written(pageNo);
        if (set.FileSize < set.OriginalFileSize) zeroTail_.Cut(set.FileSize);
    }
    KeepImagesOf(set);
    writeSet_.reset();
    try {
        journal_->Invalidate(false);
    } catch (const EZODException&) {
        // The commit is durable; a journal left behind no longer matches the
        // header and is never played back.
    }
}

void TZODDiskPageManager::KeepBeforeImages(std::span<const int32_t> pageNos, TZODCommitJournalRecord& record) {
    WriteSet& set = *writeSet_;
    const size_t pageSize = static_cast<size_t>(PageSize());
    record.Pages.resize(record.Pages.size() + pageNos.size());
    const std::span<TZODJournalPage> images = std::span(record.Pages).last(pageNos.size());
    // Pages read by this commit and unchanged in the file since come from
    // the write set; the others are read from the file, a run of
    // consecutive pages in one read.
    std::vector<int32_t> unread;
    std::vector<size_t> unreadAt;
    for (size_t i = 0; i < pageNos.size(); ++i) {
        images[i].FileOffset = GetPageOffset(pageNos[i]);
        if (auto read = set.ReadOriginals.find(pageNos[i]); read != set.ReadOriginals.end()) {
            images[i].Bytes = std::move(read->second);
            set.ReadOriginals.erase(read);
        } else {
            unread.push_back(pageNos[i]);
            unreadAt.push_back(i);
        }
    }
    std::vector<uint8_t> run;
    ForEachPageRun(unread, [&](size_t first, size_t count) {
        TZODJournalPage& head = images[unreadAt[first]];
        if (count == 1) {
            head.Bytes = imagePool_.Take(pageSize);
            std::fill(head.Bytes.begin(), head.Bytes.end(), uint8_t{0});
            file_->ReadAt(head.Bytes.data(), kErrReadMapPage, head.FileOffset, static_cast<int32_t>(pageSize));
            return;
        }
        run.assign(count * pageSize, 0);
        file_->ReadAt(run.data(), kErrReadMapPage, head.FileOffset, static_cast<int32_t>(run.size()));
        for (size_t k = 0; k < count; ++k) images[unreadAt[first + k]].Bytes = TakeImageCopy(run.data() + k * pageSize);
    });
}

template <typename Skip>
void TZODDiskPageManager::KeepStampsBefore(TZODCommitJournalRecord& record, const Skip& skip) {
    for (const auto& [pageNo, version] : writeSet_->Stamps) {
        if (skip(pageNo)) continue;
        TZODJournalPatch patch;
        patch.FileOffset = GetPageOffset(pageNo) + kPageVersionOffset;
        patch.Bytes.assign(4, 0);
        file_->ReadAt(patch.Bytes.data(), kErrReadMapPage, patch.FileOffset, static_cast<int32_t>(patch.Bytes.size()));
        record.Patches.push_back(std::move(patch));
    }
}

void TZODDiskPageManager::WritePendingStamps() {
    for (const auto& [pageNo, version] : writeSet_->Stamps) {
        std::array<uint8_t, 4> bytes{};
        StoreLE<int32_t>(bytes.data(), version);
        file_->WriteBuffer(bytes.data(), kErrWritePageVersion, GetPageOffset(pageNo) + kPageVersionOffset,
                           static_cast<int32_t>(bytes.size()));
    }
}

void TZODDiskPageManager::WritePendingPages() {
    const WriteSet& set = *writeSet_;
    const size_t pageSize = static_cast<size_t>(PageSize());
    std::vector<int32_t> pageNos;
    std::vector<const uint8_t*> images;
    pageNos.reserve(set.Pages.size());
    images.reserve(set.Pages.size());
    for (const auto& [pageNo, image] : set.Pages) {
        pageNos.push_back(pageNo);
        images.push_back(image.data());
    }
    // A run of consecutive pages goes to the file in one write.
    std::vector<uint8_t> run;
    ForEachPageRun(pageNos, [&](size_t first, size_t count) {
        const int64_t offset = GetPageOffset(pageNos[first]);
        if (count == 1) {
            file_->WriteBuffer(images[first], kErrWritePage, offset, static_cast<int32_t>(pageSize));
            return;
        }
        run.resize(count * pageSize);
        for (size_t k = 0; k < count; ++k) std::memcpy(run.data() + k * pageSize, images[first + k], pageSize);
        file_->WriteBuffer(run.data(), kErrWritePage, offset, static_cast<int32_t>(run.size()));
    });
}

void TZODDiskPageManager::KeepImagesOf(WriteSet& set) noexcept {
    for (auto& [pageNo, pending] : set.Pages) imagePool_.Give(std::move(pending.Own));
    for (auto& [pageNo, original] : set.ReadOriginals) imagePool_.Give(std::move(original));
    if (set.Journal)
        for (TZODJournalPage& page : set.Journal->Pages) imagePool_.Give(std::move(page.Bytes));
}

void TZODDiskPageManager::AbortCommit(bool undo) {
    if (!writeSet_) return;
    WriteSet set = std::move(*writeSet_);
    writeSet_.reset();
    // The file may hold part of the commit, or its playback: its end is
    // read as unknown from here on.
    zeroTail_.Forget();
    header_ = set.OriginalHeader;
    trustedCounters_.reset();
    if (undo) {
        try {
            if (set.Journal) {
                // The file may hold part of the commit: undo it now. When
                // that fails too, the journal stays hot and the next header
                // lock or Open plays it back.
                PlayBack(*set.Journal);
            } else {
                // Nothing reached the database; a journal written without
                // its sync could still match the header, so it goes.
                journal_->Invalidate(true);
            }
        } catch (const EZODException&) {
        }
    }
    // The cache must not serve pages of the failed commit.
    DropUnusedSharedPages();
}

} // namespace zod
