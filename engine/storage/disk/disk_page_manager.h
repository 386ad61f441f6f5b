// TZODDiskPageManager: the page manager of one database file. It creates and
// opens the file, keeps the three header blocks in memory and writes them
// back, turns page numbers into file offsets, reads and writes pages with
// their checksum and encryption, hands page allocation and freeing to the
// free-space manager (as its TZODFreeSpacePageStore), takes the database-wide
// locks of the header area, hands out object identifiers, serves internal
// direct-access files (TZODDirectPageAccess) and, in multi-user mode, decides
// when a cached page must be checked against the file because another
// process may have changed it (page versions and the table pages cache).
//
// The commit (ApplyChanges), a state machine:
//   Idle ──ApplyChanges──▶ Collecting ──▶ Journaled ──▶ Writing ──▶ Durable ──▶ Idle
//   Collecting  under the header lock, the base ApplyChanges and the
//               free-space manager run; every file write they make (changed
//               pages, versions of freed pages, map pages, the header, the
//               file size) goes into an in-memory write set that reads of
//               the same commit consult. Nothing touches the file.
//   Journaled   TZODCommitJournal::Write: the header and the before-image
//               of every page the write set overwrites inside the old file
//               size or the commit cuts off, synced (commit_journal.h).
//               Single-user, pages the file gained since and that still
//               hold zeros (zeroTail_, file_zero_tail.h) have no image: the
//               journal names where those zeros begin, and the images of
//               the pages written there since. A page of the old file
//               whose only change is its version stamp (a freed page) has
//               no image either: the journal keeps the four bytes of the
//               stamp as they were (a patch).
//   Writing     header with State 1, then the write set in place and the
//               new file size; the database is synced.
//   Durable     header with State 2 and ChangeCounter + 1, synced; the
//               journal is emptied.
// Invariants:
//   1. Outside a commit the write set is empty (FlushCommit and AbortCommit
//      clear it on every path).
//   2. The database file is overwritten by a commit only after its journal
//      is durable; the new ChangeCounter is durable only after every page.
//   3. A committer holds the header lock from the moment it begins until
//      its journal is emptied or played back. So whoever newly takes the
//      header lock and finds a journal with content knows that its writer
//      is gone: it died, or finished and failed to empty it.
//   4. The first writable process to take the header lock after a
//      committer died settles its journal before it does anything else
//      under that lock (ResolveJournal): a journal whose ChangeCounter the
//      header still holds and whose header shows State 1 is played back
//      (pages may be half written); with State 2 the committer died before
//      its first write to the database, and the journal is emptied unplayed;
//      a journal of a finished commit, or a torn one (its writer died
//      before its sync, before the database was touched), is emptied. Page
//      allocation, the only change made outside commits, also happens under
//      the header lock, so no live process's work can lie between a
//      committer's death and the settling of its journal: a playback never
//      undoes a live process's allocation or commit.
//   5. Open, under the header lock, plays back a journal the header still
//      matches whatever State reads: after a power loss the State 1 header
//      may be lost while pages were kept, and every process then starts
//      with Open; without a power loss invariant 4 has emptied any journal
//      a live process could have met.
//   6. A journal that the header matches but that cannot belong to the file
//      as it stands (another page size or header place, a page image
//      outside the file, a patch outside one page of the old file, an old
//      file size beyond what the journal could restore) is refused: neither played back nor emptied; the file opens
//      as it is and the next commit replaces the journal.
//   7. A process that closes the file cleanly deletes the journal when it is
//      empty, under the header lock (the next commit creates it again).
//   8. A read-only opener never rolls back: a hot journal makes it report
//      NeedsRepair, and it reads the file as it finds it.
//   9. In multi-user work a page read from the file (ReadPage) holds what
//      a finished commit wrote, never a page another process's commit is
//      writing: a read that such a commit may have overlapped (the header's
//      ChangeCounter or State moved, or State 1) is done again, at last
//      under the header lock (ReadCommittedPage), whose taking settles the
//      journal of a committer that died midway (invariant 4). So a writable
//      process never reads, changes and commits again what a dead commit
//      half wrote. Only a read-only process reads such pages as found (it
//      can neither play the journal back nor write what it read).
// Writes made outside commits: page allocation (the free-space maps, then
// the header, in place and unsynced; the next commit's sync makes them
// durable). A crash or a failed write may lose part of an allocation that no
// commit has used yet: its pages come back free, or, when the map kept them
// and the header did not, ReconcileAllocationCounters (run whenever the
// free-space manager reads the header, except on a file opened exclusively
// whose header holds the counters this manager's last successful header
// write stored) counts them as used: they leak, which is harmless. Residual risk, with writes reaching the disk out of
// order: a growth that creates a new PFS page (one per 8 × (PageSize - 40)
// pages) could have its header durable and that PFS page not; the free-space
// manager then reports a wrong page type rather than handing out pages.
// Once the work since the last commit or rollback has allocated several
// pages, AllocatePage takes a run of pages at once (one header lock, one
// header read and write for the run) and hands out the rest of the run to
// the next allocations. Those pages are recorded as used in the maps from
// the start, exactly as if each had been allocated then, so other processes
// never get them. The pages of the run still unused go back in the next
// commit (inside it, journaled with it), after a rollback (as a commit of
// their own) and at Close; a crash before leaves them used: they leak, as
// an allocation no commit has used does.
// Freeing outside a commit (CancelChanges) and TruncateFile run as commits
// of their own. Internal direct-access files write their bytes in place at
// once (their lock bytes and slots are not transactional); a commit that
// rewrites one of their pages (creating or deleting the file) and is rolled
// back restores that page as it was when the commit began.
//
// Within a process the disk database's critical section serializes every
// call; across processes the header lock orders commits, allocations and
// header changes, the object identifier lock NextObjectID.
#pragma once

#include "engine/storage/disk/commit_journal.h"
#include "engine/storage/disk/direct_page_access.h"
#include "engine/storage/disk/file_zero_tail.h"
#include "engine/storage/disk/free_space_manager.h"
#include "engine/storage/disk/free_space_page_store.h"
#include "engine/storage/disk/page_image_pool.h"
#include "engine/storage/disk/table_pages_cache.h"
#include "engine/storage/file/database_file.h"
#include "engine/storage/format/database_header.h"
#include "engine/storage/format/file_layout.h"
#include "engine/storage/format/page_header.h"
#include "engine/storage/format/password.h"
#include "engine/storage/format/password_check_block.h"
#include "engine/storage/format/reserved_block.h"
#include "engine/storage/pages/page_manager.h"
#include "platform/clock/clock.h"
#include "platform/files/file.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zod {

class TZODDiskPageManager : public TZODPageManager, public TZODFreeSpacePageStore, public TZODDirectPageAccess {
public:
    // A closed manager over `files`; `clock` paces the lock retries. Both
    // are borrowed and outlive the manager. Header defaults as in
    // TZODDatabaseHeader.
    explicit TZODDiskPageManager(platform::FileSystem& files, platform::Clock& clock = platform::CurrentClock());
    // Closes the file when open. Uncommitted pages are dropped.
    ~TZODDiskPageManager() override;

    // --- Lifecycle -------------------------------------------------------

    // Creates a new, empty database file (no pages) and leaves it open,
    // single-user, for reading and writing. Raises 10461 "Error - database
    // file %s is in use." when a file is open; 10473 for a password whose
    // algorithm is above 7; the file layer's and the header writes' errors.
    // Preconditions: 40 < pageSize <= 32767, extentPageCount >= 1.
    void Create(const std::string& fileName, const TZODPassword& password, int32_t pageSize, int32_t extentPageCount);

    // Opens an existing file. `readOnly` in: asked for; out: how it was
    // opened (the read-only probe may set it). `multiUser` in: asked for;
    // out: false when the file was opened read-only by attribute or
    // exclusively. `needsRepair` out: State is not 2 with no journal to roll
    // back, the Version is below 2.99, or (read-only) a hot journal waits.
    // A hot journal is played back first when the file is writable.
    // Raises 10462 when a file is open; 30364 when the file cannot be opened
    // (missing, sharing violation); 20230 "Database is locked"; 10470 for a
    // wrong signature; 20237 "Invalid database format"; 30445 "Cannot open
    // database - incorrect password"; 10483 when a hot journal cannot be
    // played back. The manager is closed after any failure.
    void Open(const std::string& fileName, const TZODPassword& password, bool& multiUser, bool exclusive,
              bool& needsRepair, bool& readOnly);

    // Closes the file when open (a failure to close is swallowed) and frees
    // the free-space manager. Pages cached or pending are dropped.
    void Close();

    const TZODDatabaseHeader& GetDatabaseHeader() const { return header_; }
    const TZODPassword& GetPassword() const { return password_; }
    bool GetEncrypted() const { return header_.Encrypted != 0; }
    bool IsOpen() const { return file_->IsOpen(); }
    bool Exclusive() const { return exclusive_; }
    bool ReadOnly() const { return readOnly_; }
    int32_t ExtentPageCount() const { return header_.ExtentPageCount; }
    const TZODFileLayout& Layout() const { return layout_; }
    const std::string& FileName() const { return file_->FileName(); }

    // nullptr while closed.
    TZODDatabaseFreeSpaceManager* FreeSpace() { return freeSpace_.get(); }
    TZODDiskTablePagesCacheManager& TablePagesCache() { return tablePagesCache_; }

    // --- Header blocks ---------------------------------------------------

    // Re-reads header block 1 (zeroed first; a short file leaves zeros).
    // Inside a commit, the commit's header is current and nothing is read.
    // Raises 10459 when closed, 10464 when the read fails.
    void ReadHeader();
    // Writes header block 1 (into the write set inside a commit). Raises
    // 10460 when closed, 10462 when the write fails.
    void WriteHeader();

    // --- Locks (one-byte locks of the header area; each answers success) --

    bool LockTables();
    bool UnlockTables();
    // Counted: the byte is taken only by the first LockHeader and released
    // by the UnlockHeader that brings the count back to 0 (the others
    // answer true). Newly taking it on a writable file re-reads the header
    // and settles a journal left by a dead committer (invariant 4).
    bool LockHeader();
    bool UnlockHeader() override;
    bool LockObjectID();
    bool UnlockObjectID();
    int32_t HeaderLockCount() const { return headerLockCount_; }

    // --- Object identifiers ----------------------------------------------

    // The next object identifier: NextObjectID + 1, stored back when the
    // file is writable. On a read-only file the value is not stored; it is
    // the stored value + 1 plus a random 0..9999, raised when needed above
    // every identifier any read-only database of this process handed out,
    // so that no value repeats within the process.
    // Raises 30399 when closed; 30401 "Cannot get NextObjectID. File area
    // is Locked." when the lock is not obtained; 30400 / 30404 on file
    // errors.
    int32_t GetNextObjectID();

    // --- File size ---------------------------------------------------------

    // Appends `count` pages (nothing when count < 1): file size := page 0's
    // offset + (TotalPageCount + count) × PageSize; TotalPageCount += count
    // in memory (the caller writes the header). Answers TotalPageCount.
    int32_t GrowFile(int32_t count) override;
    // Cuts `count` pages off the end when 1 <= count <= TotalPageCount and
    // writes the header. Answers TotalPageCount.
    int32_t CutPages(int32_t count) override;
    // Cuts the free pages after LastUsedPageNo, as a commit of its own.
    // Raises 20213 when the header lock is not obtained.
    void TruncateFile();
    // Makes everything written to the database file durable (fdatasync).
    void Flush();

    // --- Pages ---------------------------------------------------------------

    // FirstPageOffset + pageNo × PageSize; raises 10471 for a negative number.
    int64_t GetPageOffset(int32_t pageNo) const;
    // The version stored in the page's header in the file; 0x7FFFFFFF when
    // it cannot be read. Never raises.
    int32_t GetPageVersionOnDisk(int32_t pageNo);
    // Stores `version` in the page's header in the file (the write set in a
    // commit: a stamp of its own for a page of the old file the commit does
    // not write whole, else in the page's image). Raises 20198 when the
    // write fails.
    void SetPageVersionOnDisk(int32_t pageNo, int32_t version);

    // The header's ChangeCounter and State in the file as they are now (five
    // bytes, read through the file's shared view when the file system has
    // one, TZODDatabaseFile::ReadShared, else by one read call); empty when the file is not open or they cannot be
    // read. Every commit moves them before its first write to the database
    // and again when it ends, so two equal readings mean that no commit of
    // any process ended in between. Never raises.
    std::optional<std::array<uint8_t, 5>> CurrentCommitStamp() noexcept;

    // Overrides of the page cache.
    int32_t GetTotalPageCount() override;
    bool IsPageCurrent(int32_t sessionID, TZODPage& page) override;
    void AfterPageRead(int32_t sessionID, TZODPage& page) override;
    void AllocatePage(TZODPage& page) override;
    void DeallocatePage(int32_t pageNo) override;
    // The whole run under one header lock and one pass of the free-space
    // maps (FreePages); each page gets the freed stamp, which the commit
    // writes alone (a stamp of the write set) when it changes nothing else
    // of the page. Inside a commit nothing counts as released until the
    // run is done: a failure aborts the commit, which leaves the file as it
    // was, so every page is still to be freed.
    void DeallocatePages(std::span<const int32_t> pageNos, size_t& released) override;
    // In multi-user work a page another process's commit may be writing is
    // read again once that commit ended (invariant 9); raises 20236
    // "Database is locked" when the header lock cannot be had for that.
    bool ReadPage(TZODPage& page) override;
    void WritePage(TZODPage& page) override;
    void FreePage(int32_t sessionID, int32_t pageNo) override;
    TZODPage* GetPage(int32_t sessionID, int32_t pageNo, bool checkCurrent, uint16_t pageType) override;
    // The crash-safe commit of one session (see the file comment). Nothing
    // happens when the session has nothing freed, added or changed. Raises
    // 10484 "Cannot change database file %s: it is opened read-only"; 20213
    // "Database is locked" when the header lock is not obtained; the
    // base's errors, and the file and journal errors of the write-out; after
    // a failure the file is as the last commit left it (rolled back at once,
    // or by the next opener when even that fails) and the shared cache holds
    // no page of the failed commit.
    void ApplyChanges(int32_t sessionID) override;
    void RefreshPageIfChanged(TZODPage& page) override;

protected:
    void KeepWrittenPage(std::unique_ptr<TZODPage> page) override;
    // Hands the pages taken ahead back, as a commit of their own.
    void AfterChangesCancelled() override;

public:

    // --- TZODFreeSpacePageStore ----------------------------------------------

    bool TryLockHeader() override { return LockHeader(); }
    TZODFreeSpaceCounters ReadHeaderCounters() override;
    void WriteHeaderCounters(const TZODFreeSpaceCounters& counters) override;
    void ReadPage(int32_t pageNo, std::span<uint8_t> page) override;
    void WritePage(int32_t pageNo, std::span<const uint8_t> page) override;
    int32_t TakeCheckedMapPage(std::span<uint8_t> page) override;

    // --- TZODDirectPageAccess ------------------------------------------------

    // Raise 10476 / 10477 "Error - invalid page offset = %d, page size = %d"
    // when offset + size exceeds the page, 10474 / 10475 on file errors.
    void ReadAtPageOffset(int32_t pageNo, int32_t offset, std::span<uint8_t> out) override;
    void WriteAtPageOffset(int32_t pageNo, int32_t offset, std::span<const uint8_t> in) override;
    bool LockPageByte(int32_t pageNo, int32_t offset) override;
    bool UnlockPageByte(int32_t pageNo, int32_t offset) override;
    bool IsPageByteLocked(int32_t pageNo, int32_t offset) override;
    bool IsPageRegionLocked(int32_t pageNo, int32_t offset, int32_t count) override;

    // Whether a commit is collecting its writes (for tests).
    bool InCommit() const { return writeSet_.has_value(); }
    // How many pages AllocatePage has taken ahead and not handed out yet
    // (for tests).
    int32_t ReservedPageCount() const { return static_cast<int32_t>(reservedPages_.size()); }

private:
    // A page image as it goes to the file: bytes of its own, or the buffer
    // of the cached page the commit wrote (alive until the commit ends:
    // in SharedPages, or in KeptPages).
    struct PendingImage {
        std::vector<uint8_t> Own;
        const uint8_t* Borrowed = nullptr;
        const uint8_t* data() const { return Borrowed != nullptr ? Borrowed : Own.data(); }
    };
    // The file writes of the commit being collected.
    struct WriteSet {
        std::map<int32_t, PendingImage> Pages; // page images as they go to the file
        // Written pages the cache had no room for, whose buffers Pages uses.
        std::vector<std::unique_ptr<TZODPage>> KeptPages;
        // The file's bytes of pages inside OriginalFileSize that
        // WriteSetPage read, while nothing has written them since: the
        // journal takes them instead of reading the pages again.
        std::map<int32_t, std::vector<uint8_t>> ReadOriginals;
        // Pages of the old file whose only change is the version in their
        // header (a freed page's stamp), by page number, never in Pages:
        // the commit journals and writes those four bytes alone. A page
        // that comes into Pages takes its stamp along.
        std::map<int32_t, int32_t> Stamps;
        int64_t OriginalFileSize = 0;
        int64_t FileSize = 0;            // the size the commit leaves
        TZODDatabaseHeader OriginalHeader; // as read when the commit began
        std::optional<TZODCommitJournalRecord> Journal; // once written and synced
    };

    // Open helpers.
    bool ProbeReadOnly(const std::string& fileName, bool& multiUser);
    void ReadAndCheckHeaderArea(bool& needsRepair);
    void ReadCheckBlock();
    void WriteCheckBlock();
    void ReadReservedBlock();
    void WriteReservedBlock();
    void RequireOpen(int32_t code) const;
    void MakeFreeSpaceManager();

    // The journal beside the file, as judged under the header lock with
    // header_ just read (invariants 4 to 6).
    enum class JournalFinding : uint8_t {
        Empty,   // no journal, or an empty one
        Hot,     // a commit's, which the header still matches
        Retired, // of a finished commit, or torn: not a journal
        Unfit,   // matches the header, cannot belong to the file as it is
    };
    JournalFinding ExamineJournal(std::optional<TZODCommitJournalRecord>& record);
    // Whether `record` can be played back over the file as it stands.
    bool JournalFitsFile(const TZODCommitJournalRecord& record);
    // Settles the journal under a header lock newly taken (invariant 4).
    void ResolveJournal();
    // Open's journal step (invariant 5). Answers whether a hot journal was
    // found (and, when `rollBack`, played back).
    bool RecoverFromJournal(bool rollBack);
    void PlayBack(const TZODCommitJournalRecord& record);
    // Close's removal of an empty journal (invariant 7); never raises.
    void RemoveIdleJournal() noexcept;

    // Commit machinery.
    void BeginCommit();
    void FlushCommit();
    // Appends to record.Pages the before-images of `pageNos` (pages inside
    // the old file size), in that order: those the commit read and the file
    // still holds come from the write set, the others from the file, runs
    // of consecutive pages in one read each.
    void KeepBeforeImages(std::span<const int32_t> pageNos, TZODCommitJournalRecord& record);
    // Writes the write set's pages in place, runs of consecutive pages in
    // one write each.
    void WritePendingPages();
    // Ends a failed commit: forgets the write set and drops the shared
    // cache's unused pages; with `undo`, plays the journal back (or retires
    // an unsynced one) right away.
    void AbortCommit(bool undo);
    void UnlockQuietly() noexcept;
    template <typename Work>
    void RunAsCommit(int32_t lockErrorCode, Work work);

    // Page `pageNo` from the file as the last finished commit left it:
    // never a page another process is writing in place. Answers false when
    // the read stops short; raises kErrDiskReadPageLocked when a commit of
    // another process has to be waited out and the header lock cannot be
    // had (how, beside its definition in disk_page_manager_pages.cpp).
    bool ReadCommittedPage(int32_t pageNo, std::span<uint8_t> bytes);
    // ChangeCounter and State as the file's header holds them now; empty
    // when they cannot be read.
    std::optional<std::array<uint8_t, 5>> ReadCommitStamp();

    // Raw page bytes through the write set.
    std::vector<uint8_t>& WriteSetPage(int32_t pageNo);
    // A page image holding a copy of the PageSize bytes at `bytes`, in a
    // buffer from imagePool_.
    std::vector<uint8_t> TakeImageCopy(const uint8_t* bytes);
    // Gives the page images of a commit that has ended (its own images,
    // the originals it read, its journal's before-images) to imagePool_.
    void KeepImagesOf(WriteSet& set) noexcept;
    // Puts the write set's stamp of `pageNo`, if any, over `out`, the bytes
    // of that page from `offset` on as the file holds them.
    void OverlayStamp(int32_t pageNo, int32_t offset, std::span<uint8_t> out) const;
    // Appends to record.Patches the file's bytes under the stamps of the
    // write set, but those of `skip` pages.
    template <typename Skip>
    void KeepStampsBefore(TZODCommitJournalRecord& record, const Skip& skip);
    // Writes the write set's stamps in place.
    void WritePendingStamps();
    void ReadRaw(int32_t pageNo, int32_t offset, std::span<uint8_t> out, int32_t errorCode);
    void WriteRaw(int32_t pageNo, int32_t offset, std::span<const uint8_t> in, int32_t errorCode);
    bool IsMapPage(int32_t pageNo) const;
    // Raises LastUsedPageNo (and TotalPageCount) in memory to what the PFS
    // map records as used: an allocation whose header write was lost.
    void ReconcileAllocationCounters();
    int64_t ExpectedFileSize(int32_t totalPageCount) const;
    // The number of the next page AllocatePage hands out: from the pages
    // taken ahead, else from the free-space manager (a run of them once the
    // work since the last commit or rollback has allocated enough).
    int32_t TakePageNumber();
    // Frees the pages taken ahead and not handed out; inside a commit.
    void ReturnReservedPages();
    // Returns them as a commit of its own, when there are any and the file
    // can be written; never raises (on a failure they stay used: a leak).
    void ReturnReservedPagesQuietly() noexcept;
    // The file grows outside a commit from `oldSize`: remembered as zeros
    // when this manager is the file's only writer.
    void NoteGrowth(int64_t oldSize);

    platform::FileSystem& files_;
    platform::Clock& clock_;
    std::unique_ptr<TZODDatabaseFile> file_;
    std::unique_ptr<TZODDatabaseFreeSpaceManager> freeSpace_;
    // Page numbers GetPage found not to be map pages, each in the slot of
    // its low bits (-1: empty). Whether a page is a map page follows from
    // freeSpace_'s geometry alone, so an entry holds while that manager
    // lives; MakeFreeSpaceManager and Close empty the table.
    std::array<int32_t, 64> checkedNonMapPages_ = EmptyCheckedPages();
    static constexpr std::array<int32_t, 64> EmptyCheckedPages() {
        std::array<int32_t, 64> pages{};
        pages.fill(-1);
        return pages;
    }
    std::unique_ptr<TZODCommitJournal> journal_;
    TZODDatabaseHeader header_;
    TZODPasswordCheckBlock checkBlock_;
    TZODReservedBlock reservedBlock_;
    TZODPassword password_;
    TZODFileLayout layout_;
    TZODDiskTablePagesCacheManager tablePagesCache_;
    std::optional<WriteSet> writeSet_;
    int32_t headerLockCount_ = 0;
    // LockHeader newly took the header lock and read header_ under it, and
    // nothing has changed header_ since; consumed by the next
    // ReadHeaderCounters, cleared when the lock goes.
    bool headerReadAtLock_ = false;
    int64_t heldHeaderLockPosition_ = -1; // the byte LockHeader took (the layout may move during Open)
    bool exclusive_ = false;
    bool readOnly_ = false;
    // The cached page ReadPage is filling: a playback run meanwhile (the
    // header lock taken to read it) must not destroy it under the reader.
    const TZODPage* pageBeingRead_ = nullptr;
    // A commit ended by something other than an engine error (the process
    // may be going down): Close leaves the journal alone.
    bool leaveFileAlone_ = false;
    // ChangeCounter and State as ReadCommittedPage last saw them in the
    // file (raw header bytes 38..42); empty when not known.
    std::optional<std::array<uint8_t, 5>> commitStampSeen_;
    // The counters of the last header write of an allocation that
    // succeeded, on a file opened exclusively; empty after any other header
    // read (see ReadHeaderCounters).
    std::optional<TZODFreeSpaceCounters> trustedCounters_;
    // The last PFS page ReconcileAllocationCounters read (its buffer is kept
    // between calls) and its number, or -1: handed over once by
    // TakeCheckedMapPage; every ReadHeaderCounters starts without one.
    std::vector<uint8_t> checkedMap_;
    int32_t checkedMapPageNo_ = -1;
    // Pages the free-space manager recorded as used for this manager and
    // that AllocatePage has not handed out yet, highest first (handed out
    // from the back, in ascending order).
    std::vector<int32_t> reservedPages_;
    // Pages allocated since the last commit or rollback: the size of the
    // next run taken ahead grows with it.
    int32_t allocatedSinceSettle_ = 0;
    // Page images of ended commits, handed to the next ones (their number
    // bounded by kKeptImageBytes); emptied by Close.
    static constexpr size_t kKeptImageBytes = size_t{4} << 20;
    TZODPageImagePool imagePool_{kKeptImageBytes};
    // The zeros this manager knows at the end of the file, while it works
    // single-user (nobody else writes the file): pages the file gained
    // since and that a commit writes go into its journal as "zeros from
    // here" instead of as images. Every in-place page write, growth, cut,
    // commit and playback keeps it up to date or forgets it.
    TZODFileZeroTail zeroTail_;
};

} // namespace zod
