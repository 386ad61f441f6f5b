// TZODSortedPageList: the hash index over page numbers, its growth and
// shrinking, the use-order chain and the hand-out in page-number order. See
// sorted_page_list.h.
#include "engine/storage/pages/sorted_page_list.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/pages/page_errors.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <new>
#include <utility>

namespace zod {

// Owns pages through raw pointers and threads each one into two intrusive structures: a bucket
// chain for lookup by page number, and a doubly linked chain from least to most recently used. Add
// takes ownership and Remove gives it back, both keeping the two structures, the count and the
// page's list pointer in step. The use chain is also the master list from which Rehash rebuilds
// the buckets.
TZODSortedPageList::TZODSortedPageList() { Rehash(MinBuckets); }

TZODSortedPageList::~TZODSortedPageList() { Clear(); }

// `buckets` must be a power of two: for 64, countr_zero gives 6 and shift_ becomes 26. Old bucket
// links need no clearing, because LinkToBucket overwrites hashNext_ of every page on the use
// chain.
void TZODSortedPageList::Rehash(int32_t buckets) {
    std::vector<TZODPage*> index(static_cast<size_t>(buckets), nullptr); // may raise: nothing is changed yet
    buckets_.swap(index);
    shift_ = 32u - static_cast<uint32_t>(std::countr_zero(static_cast<uint32_t>(buckets)));
    for (TZODPage* page = leastRecent_; page != nullptr; page = page->useNext_) LinkToBucket(*page);
}

void TZODSortedPageList::ShrinkIndex(int32_t buckets) noexcept {
    // A smaller index only gives memory back: without memory for it, the
    // larger one serves on.
    try {
        Rehash(buckets);
    } catch (const std::bad_alloc&) {
    }
}

void TZODSortedPageList::LinkToBucket(TZODPage& page) {
    TZODPage*& head = buckets_[BucketOf(page.pageNo_)];
    page.hashNext_ = head;
    head = &page;
}

// Walks the links themselves, so the head and inner pages are unlinked alike. The page must be in
// the bucket of its current number, so pageNo_ must not change while it is listed.
void TZODSortedPageList::UnlinkFromBucket(TZODPage& page) {
    TZODPage** link = &buckets_[BucketOf(page.pageNo_)];
    while (*link != &page) link = &(*link)->hashNext_;
    *link = page.hashNext_;
    page.hashNext_ = nullptr;
}

// Stamps come from a rising counter, so the chain stays in ascending stamp order.
void TZODSortedPageList::LinkLast(TZODPage* page, int64_t stamp) {
    page->useStamp_ = stamp;
    page->usePrev_ = mostRecent_;
    page->useNext_ = nullptr;
    if (mostRecent_ != nullptr) mostRecent_->useNext_ = page;
    else leastRecent_ = page;
    mostRecent_ = page;
}

void TZODSortedPageList::Unlink(TZODPage* page) {
    if (page->usePrev_ != nullptr) page->usePrev_->useNext_ = page->useNext_;
    else leastRecent_ = page->useNext_;
    if (page->useNext_ != nullptr) page->useNext_->usePrev_ = page->usePrev_;
    else mostRecent_ = page->usePrev_;
    page->usePrev_ = nullptr;
    page->useNext_ = nullptr;
}

TZODPage* TZODSortedPageList::Add(std::unique_ptr<TZODPage> page) {
    assert(page != nullptr && page->list_ == nullptr && Find(page->pageNo_) == nullptr);
    // Grown first, so that running out of memory leaves the list as it was
    // (and `page` destroyed).
    if (count_ + 1 > BucketCount() / 2) Rehash(2 * BucketCount());
    // Ownership is released only after Rehash, the step that can raise. With 1024 buckets, the
    // 513th page doubles the index first.
    TZODPage* raw = page.release();
    raw->list_ = this;
    LinkLast(raw, ++accessCounter_);
    LinkToBucket(*raw);
    ++count_;
    return raw;
}

std::unique_ptr<TZODPage> TZODSortedPageList::Remove(TZODPage& page) {
    assert(page.list_ == this);
    UnlinkFromBucket(page);
    Unlink(&page);
    page.list_ = nullptr;
    --count_;
    // The page must already be off the use chain, or Rehash would link it again. 1024 buckets
    // halve once 63 pages remain, and 512 grow again only at the 257th, so the size does not flip
    // back and forth.
    if (BucketCount() > MinBuckets && count_ < BucketCount() / 16) ShrinkIndex(BucketCount() / 2);
    return std::unique_ptr<TZODPage>(&page);
}

std::unique_ptr<TZODPage> TZODSortedPageList::Delete(int32_t pageNo) {
    if (count_ == 0) throw EZODException(kErrPageListDeleteEmpty, "TSortedPageList.Delete - no elements in array!");
    TZODPage* page = Find(pageNo);
    if (page == nullptr)
        throw EZODException::CreateFmt(kErrPageListDeleteMissing,
                                       "TSortedPageList.Delete - element not found, key = %d, itemCount = %d", pageNo,
                                       count_);
    return Remove(*page);
}

void TZODSortedPageList::Touch(TZODPage& page) {
    if (page.list_ != this) throw EZODException(kErrPageListTouchMissing, "Page not found");
    Unlink(&page);
    LinkLast(&page, ++accessCounter_);
}

void TZODSortedPageList::Clear() {
    for (TZODPage* page = leastRecent_; page != nullptr;) {
        std::unique_ptr<TZODPage> owned(page);
        // Read before `owned` destroys the page at the end of this pass.
        page = page->useNext_;
    }
    leastRecent_ = nullptr;
    mostRecent_ = nullptr;
    count_ = 0;
    if (BucketCount() == MinBuckets) std::fill(buckets_.begin(), buckets_.end(), nullptr);
    else ShrinkIndex(MinBuckets);
}

// Hands out borrowed pointers; the list keeps ownership and its use order.
void TZODSortedPageList::SortedPages(std::vector<TZODPage*>& pages) const {
    pages.clear();
    pages.reserve(static_cast<size_t>(count_));
    for (TZODPage* page = leastRecent_; page != nullptr; page = page->useNext_) pages.push_back(page);
    std::sort(pages.begin(), pages.end(), [](const TZODPage* a, const TZODPage* b) { return a->pageNo_ < b->pageNo_; });
}

} // namespace zod
