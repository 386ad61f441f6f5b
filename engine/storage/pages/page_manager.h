// TZODPageManager: the page cache, common base of every storage of pages
// (database file, temporary file, memory). It hands out page objects to
// sessions, keeps a shared cache of clean pages, keeps each session's
// changed, added and freed pages apart until the session applies or cancels
// them, and leaves the storage itself to its descendants through the
// abstract operations AllocatePage, DeallocatePage, ReadPage and WritePage.
//
// Sessions: a SessionID is the connection slot number (0 in single-user
// work); -2 (SystemSessionID) is system work of the database itself; -1 is
// invalid and refused by GetPage.
//
// The life of a page (invariants, checked by the tests):
// 1. A page object is in at most one list: SharedPages, or the ChangedPages
//    of the session that changed it. Each list holds a page number at most
//    once.
// 2. A clean page taken by a session stays in SharedPages; released dirty
//    (use count 0) it moves to that session's ChangedPages
//    (ReleasePage), so other sessions keep reading the stored version until
//    ApplyChanges writes it (then it returns to SharedPages, clean).
// 3. A page in use (UseCount > 0) belongs to one session: GetPage refuses
//    it to any other ("Page is used by other session").
// 4. Only pages with UseCount 0 are destroyed. A page that has to leave the
//    cache while a session still holds it (a stale copy replaced by a
//    committed version, a freed page, a copy dropped by AddPage) is
//    detached (List nullptr) and destroyed on its last ReleasePage; any
//    change made to it is dropped, since it is no longer the page's
//    current version. Callers' table locks keep this from happening in
//    correct use.
// 5. SharedPages grows beyond CacheLimit only while its least recently
//    used page is in use; each release of a shared page evicts at most one
//    unused page.
//
// Thread safety: none of its own. Callers serialize every call for one
// database through the database's and tables' critical sections.
#pragma once

#include "engine/foundation/arrays/integer_array.h"
#include "engine/storage/pages/page.h"
#include "engine/storage/pages/sorted_page_list.h"
#include "platform/base/stream.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace zod {

// What the page manager keeps for one session until it applies or cancels.
struct TZODPageSessionRecord {
    explicit TZODPageSessionRecord(int32_t sessionID);

    int32_t SessionID;
    // Pages this session changed and has not yet applied.
    TZODSortedPageList ChangedPages;
    // Page numbers this session allocated (AddPage).
    TZODIntegerArray AddedPages;
    // Page numbers this session asked to free (FreePage).
    TZODIntegerArray FreedPages;
    // Pages of SharedPages this session holds (UseCount > 0); kept by the
    // manager so that ApplyChanges need not scan the shared list.
    int32_t SharedPagesInUse = 0;
};

class TZODPageManager {
public:
    static constexpr int32_t SystemSessionID = -2;
    static constexpr int32_t InvalidSessionID = -1;
    // PageType argument of GetPage that accepts a page of any type.
    static constexpr uint16_t AnyPageType = 255;
    // Upper bound of CacheLimit.
    static constexpr int32_t MaxCacheLimit = 65536;

    // CacheLimit := min(65536, available memory of the engine memory
    // manager / 1000); an empty SharedPages; MultiUser and NoChecks false;
    // sizes 0 until the descendant sets them.
    TZODPageManager();
    // Frees every session list and every cached page, committed or not
    // (call CheckAllCommitted first where uncommitted pages are an error).
    virtual ~TZODPageManager();
    TZODPageManager(const TZODPageManager&) = delete;
    TZODPageManager& operator=(const TZODPageManager&) = delete;

    // --- Virtual operations -------------------------------------------

    // Number of pages of the storage; the base answers TotalPageCount.
    virtual int32_t GetTotalPageCount();
    // Whether a cached page may be used without checking it against the
    // storage; the base answers false.
    virtual bool IsPageCurrent(int32_t sessionID, TZODPage& page);
    // Called after a page was read or refreshed for a session; the base does
    // nothing.
    virtual void AfterPageRead(int32_t sessionID, TZODPage& page);
    // Load or save the storage; the base does nothing.
    virtual void LoadFromStream(platform::TStream& stream);
    virtual void SaveToStream(platform::TStream& stream);
    // Gives `page` a new page number, a buffer and an initialized header in
    // the storage. A page number of -1 afterwards makes AddPage fail.
    virtual void AllocatePage(TZODPage& page) = 0;
    // Releases page number `pageNo` in the storage.
    virtual void DeallocatePage(int32_t pageNo) = 0;
    // Releases the pages of `pageNos` in that order; `released` says how
    // many of the leading ones are released, also when one raises. The base
    // calls DeallocatePage for each; a storage that can release a run more
    // cheaply at once overrides it.
    virtual void DeallocatePages(std::span<const int32_t> pageNos, size_t& released);
    // Fills the page's buffer from storage (allocating it when needed);
    // answers false when the page cannot be read.
    virtual bool ReadPage(TZODPage& page) = 0;
    // Stores the page's buffer.
    virtual void WritePage(TZODPage& page) = 0;

    // Notes `pageNo` in the session's FreedPages (the session record is
    // appended when missing); nothing is released before ApplyChanges.
    virtual void FreePage(int32_t sessionID, int32_t pageNo);

    // Takes page `pageNo` for `sessionID` (its UseCount rises by one): the
    // session's own changed copy when it has one, else the shared copy, read
    // from storage when it is not cached. With `checkCurrent`, a clean
    // cached page that IsPageCurrent does not vouch for is refreshed
    // (TZODPage::RefreshIfChanged, then AfterPageRead); a dirty one holds
    // the caller's change in progress and is never re-read. `pageType` 255
    // accepts any type; otherwise (unless NoChecks, and only when pages
    // have a header) a page of another type is refused.
    // Raises EZODException:
    //   20079 "Invalid Session ID" for SessionID -1 (or below -2), before
    //         anything else;
    //   20080 "Error reading database file page. Page No: %d, type %d"
    //         when ReadPage answers false (the page is not cached then);
    //   20081 "Invalid page type. Possible data corruption. Expecting type
    //         %d, but found %d" (expected, found);
    //   20082 "Page is used by other session" when another session holds it;
    // and whatever ReadPage raises (the page is not cached then).
    virtual TZODPage* GetPage(int32_t sessionID, int32_t pageNo, bool checkCurrent, uint16_t pageType);

    // Writes out the session's work: deallocates its freed pages (dropping
    // their cached copies), writes its changed pages in ascending page
    // number and moves them to SharedPages clean while it has room under
    // CacheLimit (else destroys them), then empties the session's lists.
    // Nothing happens without a session record.
    // Raises EZODException:
    //   20084 "Some session pages not released" when the session still holds
    //         a page of SharedPages (nothing is changed);
    //   20085 "Invalid page" for a changed page that is not dirty, 20086
    //         "Cannot write used page" for one still in use (both are checked
    //         before anything is deallocated or written);
    // and whatever DeallocatePages or WritePage raises: pages written before
    // the failure are in SharedPages, the rest stay in ChangedPages; freed
    // pages not released stay in FreedPages.
    virtual void ApplyChanges(int32_t sessionID);

    // Hook of TZODPage::RefreshIfChanged: re-reads `page` when the storage
    // holds a newer version. The base does nothing.
    virtual void RefreshPageIfChanged(TZODPage& page);

    // --- Non-virtual operations ---------------------------------------

    // Allocates a new page for `sessionID` (AllocatePage) and hands it out
    // in use (UseCount 1) and dirty, in the session's ChangedPages; when
    // pages have a header, its PageType := `pageType` and PageVersion := a
    // random value in 0 .. 0x3FFFFFFE. A cached copy of the same page number
    // in SharedPages (a stale copy of a page freed earlier) is dropped. The
    // number is appended to AddedPages.
    // Raises EZODException 20083 "Invalid page number" when AllocatePage
    // leaves the number at -1, and whatever AllocatePage raises.
    TZODPage* AddPage(int32_t sessionID, uint16_t pageType);

    // Ends one use of `page` (nullptr is ignored). At the last use: a dirty
    // page of SharedPages moves to its session's ChangedPages, a clean one
    // becomes the most recently used; a detached page is destroyed. Then,
    // when SharedPages holds more than CacheLimit pages, its least recently
    // used page is evicted unless it is in use. Releasing a page that is not
    // in use does nothing. Raises only when memory runs out.
    void ReleasePage(TZODPage* page);

    // Discards the session's work: destroys its changed pages, deallocates
    // the pages it added, forgets the pages it freed. Nothing happens
    // without a session record.
    // Raises EZODException 20087 "Invalid index page" for a changed page
    // that is not dirty, 20088 "Cannot remove used page" for one still in
    // use (both checked before anything changes); and whatever
    // DeallocatePage raises (the remaining added numbers stay recorded).
    // AfterChangesCancelled runs once the session's work is gone.
    void CancelChanges(int32_t sessionID);

    // Raises EZODException 20089 "Cannot free non-commited pages" when any
    // session has changed pages not yet applied or cancelled.
    void CheckAllCommitted() const;

    // The record of `sessionID`, or nullptr.
    TZODPageSessionRecord* FindSession(int32_t sessionID) const;
    // The record of `sessionID`, appended (empty) when missing.
    TZODPageSessionRecord& GetSession(int32_t sessionID);
    int32_t SessionCount() const { return static_cast<int32_t>(sessions_.size()); }
    TZODPageSessionRecord& SessionAt(int32_t index) const { return *sessions_[static_cast<size_t>(index)]; }

    // --- Fields -------------------------------------------------------

    int32_t CacheLimit() const { return cacheLimit_; }
    void SetCacheLimit(int32_t limit) { cacheLimit_ = limit; }
    TZODSortedPageList& SharedPages() { return sharedPages_; }
    const TZODSortedPageList& SharedPages() const { return sharedPages_; }
    uint16_t PageSize() const { return pageSize_; }
    uint16_t HeaderSize() const { return headerSize_; }
    uint16_t DataSize() const { return dataSize_; }
    int32_t TotalPageCount() const { return totalPageCount_; }
    bool MultiUser() const { return multiUser_; }
    void SetMultiUser(bool value) { multiUser_ = value; }
    bool NoChecks() const { return noChecks_; }
    void SetNoChecks(bool value) { noChecks_ = value; }
    // Pages dropped from the cache while a session still held them.
    int32_t DetachedPageCount() const { return static_cast<int32_t>(detached_.size()); }

protected:
    // PageSize := pageSize, HeaderSize := headerSize, DataSize := the
    // difference. Precondition: headerSize <= pageSize.
    void SetPageGeometry(uint16_t pageSize, uint16_t headerSize);
    void SetTotalPageCount(int32_t count) { totalPageCount_ = count; }
    // Destroys every page of SharedPages that is not in use (for descendants
    // that replace their whole storage), but `keep` (a page being read).
    // Answers whether any shared page remains (in use).
    bool DropUnusedSharedPages(const TZODPage* keep = nullptr);
    // ApplyChanges wrote `page` and SharedPages has no room for it: the base
    // destroys it; a descendant whose WritePage kept a reference to the
    // page's buffer keeps the page alive as long as it needs that buffer.
    virtual void KeepWrittenPage(std::unique_ptr<TZODPage> page);
    // CancelChanges discarded a session's work (after its added pages were
    // deallocated): a descendant holding storage for work in progress lets
    // it go. The base does nothing.
    virtual void AfterChangesCancelled() {}

private:
    // Removes `page` from SharedPages; destroys it when unused, else keeps
    // it detached until its last release.
    void DropSharedPage(TZODPage* page);
    // Removes `page` from a session's `changed` pages and destroys it or
    // keeps it detached.
    void DropChangedPage(TZODSortedPageList& changed, TZODPage* page);
    void Detach(std::unique_ptr<TZODPage> page);
    void EvictOne();
    // A new page object of this manager: the spare one when there is one.
    // Every cache miss under a full cache evicts a page and makes one, so
    // keeping the evicted object spares an allocation and a free per miss.
    std::unique_ptr<TZODPage> NewPage();
    // Destroys `page` (unused, in no list), keeping its storage as the
    // spare page object when there is none yet.
    void KeepAsSpare(std::unique_ptr<TZODPage> page);
    int32_t RandomPageVersion();

    TZODSortedPageList sharedPages_;
    std::vector<std::unique_ptr<TZODPageSessionRecord>> sessions_; // never removed before the destruction
    mutable TZODPageSessionRecord* lastSession_ = nullptr;         // the record FindSession found last
    std::vector<std::unique_ptr<TZODPage>> detached_;
    std::unique_ptr<TZODPage> sparePage_; // see NewPage
    // Scratch list of ApplyChanges and CancelChanges (see ScratchPages).
    std::vector<TZODPage*> scratchPages_;
    int32_t cacheLimit_ = 0;
    int32_t totalPageCount_ = 0;
    uint16_t pageSize_ = 0;
    uint16_t headerSize_ = 0;
    uint16_t dataSize_ = 0;
    bool multiUser_ = false;
    bool noChecks_ = false;
};

} // namespace zod
