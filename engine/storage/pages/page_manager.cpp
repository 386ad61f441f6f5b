// TZODPageManager: taking, releasing, caching, applying and cancelling
// pages per session. See page_manager.h for the life of a page and its
// invariants.
#include "engine/storage/pages/page_manager.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/core/memory_manager.h"
#include "engine/foundation/core/random_source.h"
#include "engine/storage/format/page_header.h"
#include "engine/storage/pages/page_errors.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace zod {

namespace {

// Integer-array steps of a session's page-number lists.
constexpr int32_t kNumbersStep = 10;
constexpr int32_t kNumbersMaxStep = 100;

// Removes the first `count` numbers of `numbers`.
void DropLeading(TZODIntegerArray& numbers, int32_t count) {
    const int32_t remaining = numbers.Count() - count;
    for (int32_t i = 0; i < remaining; ++i) numbers[i] = numbers[i + count];
    numbers.SetSize(remaining);
}

// Lends the manager's scratch vector of pages to one call and takes it back,
// emptied with its storage kept, however the call ends; so that applying a
// session's few changed pages after each insert allocates nothing. A call
// nested in another (through a virtual operation) starts with an empty one.
class ScratchPages {
public:
    explicit ScratchPages(std::vector<TZODPage*>& home) : home_(home), pages_(std::move(home)) {}
    ~ScratchPages() {
        pages_.clear();
        home_ = std::move(pages_);
    }
    ScratchPages(const ScratchPages&) = delete;
    ScratchPages& operator=(const ScratchPages&) = delete;

    std::vector<TZODPage*>& Pages() { return pages_; }

private:
    std::vector<TZODPage*>& home_;
    std::vector<TZODPage*> pages_;
};

// Raises `notDirtyCode` for the first of `pages` that is not dirty, or
// `inUseCode` for the first still in use: pages that are to be written or
// discarded must hold a change and be released.
void CheckReleasedChanges(const std::vector<TZODPage*>& pages, int32_t notDirtyCode, const char* notDirty,
                          int32_t inUseCode, const char* inUse) {
    for (const TZODPage* page : pages) {
        if (!page->IsDirty()) throw EZODException(notDirtyCode, notDirty);
        if (page->UseCount() > 0) throw EZODException(inUseCode, inUse);
    }
}

} // namespace

TZODPageSessionRecord::TZODPageSessionRecord(int32_t sessionID)
    : SessionID(sessionID),
      AddedPages(0, kNumbersStep, kNumbersMaxStep),
      FreedPages(0, kNumbersStep, kNumbersMaxStep) {}

TZODPageManager::TZODPageManager() {
    const int64_t byMemory = MemoryManager().GetFreeMemory() / 1000;
    cacheLimit_ = static_cast<int32_t>(std::min<int64_t>(MaxCacheLimit, byMemory));
}

TZODPageManager::~TZODPageManager() = default;

void TZODPageManager::SetPageGeometry(uint16_t pageSize, uint16_t headerSize) {
    pageSize_ = pageSize;
    headerSize_ = headerSize;
    dataSize_ = static_cast<uint16_t>(pageSize - headerSize);
}

int32_t TZODPageManager::GetTotalPageCount() { return totalPageCount_; }

bool TZODPageManager::IsPageCurrent(int32_t, TZODPage&) { return false; }

void TZODPageManager::AfterPageRead(int32_t, TZODPage&) {}

void TZODPageManager::LoadFromStream(platform::TStream&) {}

void TZODPageManager::SaveToStream(platform::TStream&) {}

void TZODPageManager::RefreshPageIfChanged(TZODPage&) {}

TZODPageSessionRecord* TZODPageManager::FindSession(int32_t sessionID) const {
    // Takes and releases come in runs of one session: the record found last
    // answers most calls without a search.
    if (lastSession_ != nullptr && lastSession_->SessionID == sessionID) return lastSession_;
    for (const auto& session : sessions_)
        if (session->SessionID == sessionID) return lastSession_ = session.get();
    return nullptr;
}

TZODPageSessionRecord& TZODPageManager::GetSession(int32_t sessionID) {
    if (TZODPageSessionRecord* session = FindSession(sessionID)) return *session;
    sessions_.push_back(std::make_unique<TZODPageSessionRecord>(sessionID));
    return *sessions_.back();
}

int32_t TZODPageManager::RandomPageVersion() {
    return RandomBelow(kNewPageVersionLimit);
}

void TZODPageManager::Detach(std::unique_ptr<TZODPage> page) {
    if (page->useCount_ > 0) detached_.push_back(std::move(page));
    // An unused page is destroyed when `page` goes out of scope.
}

void TZODPageManager::DropSharedPage(TZODPage* page) {
    if (page->useCount_ > 0) {
        if (TZODPageSessionRecord* holder = FindSession(page->sessionID_)) --holder->SharedPagesInUse;
    }
    Detach(sharedPages_.Remove(*page));
}

void TZODPageManager::DropChangedPage(TZODSortedPageList& changed, TZODPage* page) { Detach(changed.Remove(*page)); }

bool TZODPageManager::DropUnusedSharedPages(const TZODPage* keep) {
    for (TZODPage* page = sharedPages_.LeastRecentlyUsed(); page != nullptr;) {
        TZODPage* next = sharedPages_.NextMoreRecent(*page);
        if (page->useCount_ == 0 && page != keep) sharedPages_.Remove(*page); // destroyed here
        page = next;
    }
    return sharedPages_.Count() > 0;
}

TZODPage* TZODPageManager::GetPage(int32_t sessionID, int32_t pageNo, bool checkCurrent, uint16_t pageType) {
    if (sessionID == InvalidSessionID || sessionID < SystemSessionID)
        throw EZODException(kErrInvalidSessionID, "Invalid Session ID");
    TZODPageSessionRecord& session = GetSession(sessionID);

    TZODPage* page = session.ChangedPages.Find(pageNo);
    if (page == nullptr) {
        page = sharedPages_.Find(pageNo);
        if (page != nullptr) {
            // Checked before any refresh, so that a page another session
            // works on is never re-read under it.
            if (page->useCount_ > 0 && page->sessionID_ != sessionID)
                throw EZODException(kErrPageUsedByOtherSession, "Page is used by other session");
            // A dirty page holds this session's change in progress: it is
            // newer than the storage and never re-read over.
            if (checkCurrent && !page->isDirty_ && !IsPageCurrent(sessionID, *page)) {
                page->RefreshIfChanged();
                AfterPageRead(sessionID, *page);
            }
        } else {
            std::unique_ptr<TZODPage> fresh = NewPage();
            fresh->pageNo_ = pageNo;
            fresh->sessionID_ = sessionID;
            // A page that cannot be read is not cached: the next GetPage
            // tries the storage again.
            if (!ReadPage(*fresh) || fresh->buffer_ == nullptr)
                throw EZODException::CreateFmt(kErrPageReadFailed,
                                               "Error reading database file page. Page No: %d, type %d", pageNo,
                                               int32_t{pageType});
            page = sharedPages_.Add(std::move(fresh));
            if (!noChecks_ && headerSize_ > 0 && pageType != AnyPageType && page->PageType() != pageType)
                throw EZODException::CreateFmt(kErrPageTypeMismatch,
                                               "Invalid page type. Possible data corruption. Expecting type %d, "
                                               "but found %d",
                                               int32_t{pageType}, int32_t{page->PageType()});
            AfterPageRead(sessionID, *page);
        }
        if (page->useCount_ == 0) ++session.SharedPagesInUse;
    }

    if (page->useCount_ > 0 && page->sessionID_ != sessionID)
        throw EZODException(kErrPageUsedByOtherSession, "Page is used by other session");
    page->sessionID_ = sessionID;
    ++page->useCount_;
    return page;
}

TZODPage* TZODPageManager::AddPage(int32_t sessionID, uint16_t pageType) {
    TZODPageSessionRecord& session = GetSession(sessionID);
    std::unique_ptr<TZODPage> fresh = NewPage();
    AllocatePage(*fresh);
    const int32_t pageNo = fresh->PageNo();
    if (pageNo == -1) throw EZODException(kErrAddPageNoNumber, "Invalid page number");

    fresh->useCount_ = 1;
    fresh->isDirty_ = true;
    fresh->readFromDisk_ = false;
    fresh->sessionID_ = sessionID;
    if (headerSize_ > 0 && fresh->buffer_ != nullptr) {
        fresh->SetPageType(pageType);
        fresh->SetPageVersion(RandomPageVersion());
    }
    // Copies of this number are of a page freed earlier: they go, so that
    // the number stays unique in each list.
    if (TZODPage* stale = sharedPages_.Find(pageNo)) DropSharedPage(stale);
    if (TZODPage* stale = session.ChangedPages.Find(pageNo)) DropChangedPage(session.ChangedPages, stale);
    TZODPage* page = session.ChangedPages.Add(std::move(fresh));
    session.AddedPages.Append(pageNo);
    return page;
}

void TZODPageManager::FreePage(int32_t sessionID, int32_t pageNo) { GetSession(sessionID).FreedPages.Append(pageNo); }

void TZODPageManager::ReleasePage(TZODPage* page) {
    if (page == nullptr || page->useCount_ <= 0) return;
    --page->useCount_;
    if (page->useCount_ == 0) {
        page->readFromDisk_ = false;
        if (page->list_ == nullptr) {
            // A detached page: its last user is done with it.
            auto it = std::find_if(detached_.begin(), detached_.end(),
                                   [page](const std::unique_ptr<TZODPage>& p) { return p.get() == page; });
            if (it != detached_.end()) detached_.erase(it);
            return;
        }
        if (page->list_ == &sharedPages_) {
            TZODPageSessionRecord& session = GetSession(page->sessionID_);
            --session.SharedPagesInUse;
            if (page->isDirty_) {
                if (TZODPage* older = session.ChangedPages.Find(page->PageNo()))
                    DropChangedPage(session.ChangedPages, older);
                session.ChangedPages.Add(sharedPages_.Remove(*page));
            } else {
                sharedPages_.Touch(*page);
            }
        }
    }
    if (page->list_ != &sharedPages_) return;
    if (sharedPages_.Count() <= cacheLimit_) return;
    EvictOne();
}

void TZODPageManager::EvictOne() {
    // At most one page leaves per release; when the least recently used page
    // is in use nothing older exists, and the list stays above the limit
    // until a later release.
    TZODPage* oldest = sharedPages_.LeastRecentlyUsed();
    if (oldest != nullptr && oldest->useCount_ == 0) KeepAsSpare(sharedPages_.Remove(*oldest));
}

std::unique_ptr<TZODPage> TZODPageManager::NewPage() {
    if (sparePage_ != nullptr) return std::move(sparePage_);
    return std::make_unique<TZODPage>(this);
}

void TZODPageManager::KeepAsSpare(std::unique_ptr<TZODPage> page) {
    if (sparePage_ != nullptr) return; // `page` is destroyed
    // Destroyed and made new in its own storage: its buffer and session
    // stamps are released now, as for a destroyed page, and NewPage hands
    // out exactly what a new page is.
    TZODPage* raw = page.release();
    std::destroy_at(raw);
    sparePage_.reset(std::construct_at(raw, this));
}

void TZODPageManager::KeepWrittenPage(std::unique_ptr<TZODPage> /*page*/) {}

void TZODPageManager::DeallocatePages(std::span<const int32_t> pageNos, size_t& released) {
    released = 0;
    for (const int32_t pageNo : pageNos) {
        DeallocatePage(pageNo);
        ++released;
    }
}

void TZODPageManager::ApplyChanges(int32_t sessionID) {
    TZODPageSessionRecord* session = FindSession(sessionID);
    if (session == nullptr) return;
    if (session->SharedPagesInUse > 0)
        throw EZODException(kErrSessionPagesNotReleased, "Some session pages not released");

    // The pages to write, in ascending page number: every changed page
    // that is not freed. Each must be dirty and released; checked before
    // anything is deallocated or written, so a refused commit changes
    // nothing.
    std::vector<int32_t> freed(session->FreedPages.Items(), session->FreedPages.Items() + session->FreedPages.Count());
    std::sort(freed.begin(), freed.end());
    TZODSortedPageList& changed = session->ChangedPages;
    ScratchPages scratch(scratchPages_);
    std::vector<TZODPage*>& pages = scratch.Pages();
    changed.SortedPages(pages);
    if (!freed.empty())
        std::erase_if(pages, [&](const TZODPage* page) {
            return std::binary_search(freed.begin(), freed.end(), page->PageNo());
        });
    CheckReleasedChanges(pages, kErrApplyPageNotDirty, "Invalid page", kErrApplyPageInUse, "Cannot write used page");

    // Freed pages go back to the storage, with every cached copy.
    const std::span<const int32_t> freedNos(session->FreedPages.Items(),
                                            static_cast<size_t>(session->FreedPages.Count()));
    auto dropCopies = [&](std::span<const int32_t> pageNos) {
        for (const int32_t pageNo : pageNos) {
            if (TZODPage* copy = changed.Find(pageNo)) DropChangedPage(changed, copy);
            if (TZODPage* copy = sharedPages_.Find(pageNo)) DropSharedPage(copy);
        }
    };
    size_t released = 0;
    try {
        DeallocatePages(freedNos, released);
    } catch (...) {
        released = std::min(released, freedNos.size());
        dropCopies(freedNos.first(released));
        DropLeading(session->FreedPages, static_cast<int32_t>(released));
        throw;
    }
    dropCopies(freedNos);
    session->FreedPages.SetSize(0);
    session->AddedPages.SetSize(0);

    // Changed pages are written in ascending page number and become the
    // shared version; an older shared copy of the same number is stale now.
    // A page leaves ChangedPages only once written, so a failed write leaves
    // it and the later ones pending.
    for (TZODPage* page : pages) {
        WritePage(*page);
        page->isDirty_ = false;
        std::unique_ptr<TZODPage> written = changed.Remove(*page);
        if (TZODPage* old = sharedPages_.Find(page->PageNo())) DropSharedPage(old);
        if (sharedPages_.Count() < cacheLimit_)
            sharedPages_.Add(std::move(written));
        else
            KeepWrittenPage(std::move(written));
    }
}

void TZODPageManager::CancelChanges(int32_t sessionID) {
    TZODPageSessionRecord* session = FindSession(sessionID);
    if (session == nullptr) return;
    {
        ScratchPages scratch(scratchPages_);
        session->ChangedPages.SortedPages(scratch.Pages());
        CheckReleasedChanges(scratch.Pages(), kErrCancelPageNotDirty, "Invalid index page", kErrCancelPageInUse,
                             "Cannot remove used page");
    }
    session->ChangedPages.Clear();

    // Pages allocated by the cancelled work go back to the storage; copies
    // other sessions may have read of them are dropped with them.
    for (int32_t i = 0; i < session->AddedPages.Count(); ++i) {
        const int32_t pageNo = session->AddedPages[i];
        try {
            DeallocatePage(pageNo);
        } catch (...) {
            DropLeading(session->AddedPages, i);
            throw;
        }
        if (TZODPage* copy = sharedPages_.Find(pageNo)) DropSharedPage(copy);
    }
    session->FreedPages.SetSize(0);
    session->AddedPages.SetSize(0);
    AfterChangesCancelled();
}

void TZODPageManager::CheckAllCommitted() const {
    for (const auto& session : sessions_)
        if (session->ChangedPages.Count() > 0)
            throw EZODException(kErrUncommittedPages, "Cannot free non-commited pages");
}

} // namespace zod
