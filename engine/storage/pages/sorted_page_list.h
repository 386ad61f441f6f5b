// TZODSortedPageList: the list that holds pages of the page cache, found by
// page number, with a last-use stamp per page for eviction, and handed out
// in ascending page number where order matters (SortedPages). The page
// manager keeps one shared list of clean pages and one list of changed
// pages per session. The list owns the page objects it holds: a page taken
// out with Delete/Remove is handed back to the caller, and pages still held
// by Clear or the destruction are destroyed.
//
// Layout: a hash index of power-of-two size over the page numbers
// (Fibonacci hashing), whose buckets chain the pages through the pages
// themselves (TZODPage::hashNext_), and an intrusive chain of the pages in
// use order (TZODPage::usePrev_/useNext_). Neither allocates per page:
// Add, Delete, Remove, Find and Touch take expected constant time, and the
// index is rebuilt (from the use-order chain) only when it doubles or
// halves.
//
// Invariants:
// 1. Each held page is in the bucket of its page number, exactly once, and
//    its List is this list; Count is the number of held pages. A page
//    number is held at most once (Add's precondition).
// 2. The index has at least MinBuckets buckets and at least twice Count,
//    so that chains stay short; it halves when Count falls below a
//    sixteenth of them (memory allowing), so a list that shrinks gives its
//    memory back.
// 3. Every stamp is at most AccessCounter; stamps of the held pages are
//    distinct, since each Add and Touch takes the next counter value.
// 4. The held pages are also chained in ascending stamp order (least
//    recently used first), so that the eviction needs no search.
//
// Thread safety: none; the page manager's callers serialize access.
#pragma once

#include "engine/storage/pages/page.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zod {

class TZODSortedPageList {
public:
    // Size of the index of an empty list.
    static constexpr int32_t MinBuckets = 16;

    // An empty list (Count 0, MinBuckets buckets, AccessCounter 0).
    TZODSortedPageList();
    ~TZODSortedPageList();
    TZODSortedPageList(const TZODSortedPageList&) = delete;
    TZODSortedPageList& operator=(const TZODSortedPageList&) = delete;

    // Takes ownership of `page` as the most recently used page: its stamp
    // is the incremented AccessCounter, its List this list. Answers the
    // page. Preconditions: page is not nullptr, in no list, and its number
    // is not held yet (checked in debug builds).
    TZODPage* Add(std::unique_ptr<TZODPage> page);

    // Removes the page of `pageNo` and hands it back (List nullptr).
    // Raises EZODException 10443 "TSortedPageList.Delete - no elements in
    // array!" on an empty list, 10444 "TSortedPageList.Delete - element not
    // found, key = %d, itemCount = %d" when the number is not in the list.
    std::unique_ptr<TZODPage> Delete(int32_t pageNo);

    // Removes `page` and hands it back (List nullptr). Precondition: the
    // page is held by this list (page.List() == this).
    std::unique_ptr<TZODPage> Remove(TZODPage& page);

    // The page with number `pageNo`, or nullptr.
    TZODPage* Find(int32_t pageNo) const {
        TZODPage* page = buckets_[BucketOf(pageNo)];
        while (page != nullptr && page->pageNo_ != pageNo) page = page->hashNext_;
        return page;
    }

    // Gives `page` the stamp AccessCounter + 1 (the counter is incremented)
    // and makes it the most recently used page. Raises 10442 "Page not
    // found" when the page is not held by this list.
    void Touch(TZODPage& page);

    // Destroys every held page; Count 0, MinBuckets buckets (memory
    // allowing).
    void Clear();

    // Fills `pages` (emptied first) with the held pages in ascending page
    // number. The caller passes its own vector so that a repeated call
    // need not allocate.
    void SortedPages(std::vector<TZODPage*>& pages) const;

    // The page with the smallest stamp, or nullptr when empty.
    TZODPage* LeastRecentlyUsed() const { return leastRecent_; }
    // The page used next after `page` (the one with the next larger stamp),
    // or nullptr after the most recently used page. Precondition: `page` is
    // held by this list. With LeastRecentlyUsed it walks the list in use
    // order; a page may be removed once the walk has moved past it.
    TZODPage* NextMoreRecent(const TZODPage& page) const { return page.useNext_; }

    int32_t Count() const { return count_; }
    int32_t BucketCount() const { return static_cast<int32_t>(buckets_.size()); }
    int64_t AccessCounter() const { return accessCounter_; }
    // The stamp of `page`. Precondition: the page is held by this list.
    static int64_t StampOf(const TZODPage& page) { return page.useStamp_; }

private:
    size_t BucketOf(int32_t pageNo) const {
        // Fibonacci hashing: the top bits of the product spread runs of
        // neighbouring numbers and strides alike over the buckets.
        return static_cast<size_t>((static_cast<uint32_t>(pageNo) * 0x9E3779B9u) >> shift_);
    }
    // Rebuilds the index with `buckets` buckets (a power of two >=
    // MinBuckets) from the use-order chain. Raises std::bad_alloc without
    // memory for it, leaving the index as it was.
    void Rehash(int32_t buckets);
    // Rehash to a smaller index when memory allows; else nothing.
    void ShrinkIndex(int32_t buckets) noexcept;
    // Puts `page` at the head of its bucket's chain.
    void LinkToBucket(TZODPage& page);
    // Unlinks `page` from its bucket chain.
    void UnlinkFromBucket(TZODPage& page);
    // Use-order chain: append as most recent, and remove.
    void LinkLast(TZODPage* page, int64_t stamp);
    void Unlink(TZODPage* page);

    std::vector<TZODPage*> buckets_; // heads of the bucket chains
    uint32_t shift_ = 0;             // 32 - log2(bucket count)
    int32_t count_ = 0;
    int64_t accessCounter_ = 0;
    TZODPage* leastRecent_ = nullptr;
    TZODPage* mostRecent_ = nullptr;
};

} // namespace zod
