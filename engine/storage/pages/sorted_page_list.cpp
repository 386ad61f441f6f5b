// TZODSortedPageList: binary search, ordered insertion and removal, storage
// growth by doubling deltas, and the two eviction scans. See
// sorted_page_list.h.
#include "engine/storage/pages/sorted_page_list.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/pages/page_errors.h"

#include <algorithm>
#include <utility>

namespace zod {

TZODSortedPageList::TZODSortedPageList(int32_t initialCapacity) {
    if (initialCapacity > 0) ResizeStorage(initialCapacity);
}

TZODSortedPageList::~TZODSortedPageList() { Clear(); }

void TZODSortedPageList::DestroyPage(TZODPage* page) noexcept { std::unique_ptr<TZODPage> owner(page); }

int32_t TZODSortedPageList::Search(int32_t key, bool& found) const {
    int32_t lo = 0;
    int32_t hi = count_ - 1;
    while (lo <= hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        const int32_t midKey = keys_[static_cast<size_t>(mid)];
        if (midKey < key) {
            lo = mid + 1;
        } else if (midKey > key) {
            hi = mid - 1;
        } else {
            found = true;
            return mid;
        }
    }
    found = false;
    return lo;
}

void TZODSortedPageList::ResizeStorage(int32_t capacity) {
    keys_.resize(static_cast<size_t>(capacity));
    entries_.resize(static_cast<size_t>(capacity));
}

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

void TZODSortedPageList::SetCount(int32_t n) {
    if (n < 0) n = 0;
    // Entries that leave the list give up their pages first.
    for (int32_t i = n; i < count_; ++i) {
        Entry& entry = entries_[static_cast<size_t>(i)];
        if (entry.page != nullptr) {
            Unlink(entry.page);
            DestroyPage(entry.page);
        }
        entry = Entry{};
        keys_[static_cast<size_t>(i)] = 0;
    }
    if (n == 0) {
        keys_.clear();
        keys_.shrink_to_fit();
        entries_.clear();
        entries_.shrink_to_fit();
    } else if (n > Capacity()) {
        growDelta_ = std::min(2 * growDelta_, maxDelta_);
        const int32_t capacity = Capacity();
        ResizeStorage(capacity + growDelta_ > n ? capacity + growDelta_ : n);
    } else if (n < count_) {
        if (Capacity() - n > shrinkDelta_) {
            shrinkDelta_ = std::min(2 * shrinkDelta_, maxDelta_);
            ResizeStorage(n);
            keys_.shrink_to_fit();
            entries_.shrink_to_fit();
        }
    }
    count_ = n;
}

TZODPage* TZODSortedPageList::Add(std::unique_ptr<TZODPage> page) {
    const int32_t key = page->PageNo();
    bool found = false;
    int32_t index = Search(key, found);
    if (count_ == 1 && key >= keys_[0]) index = 1;
    ++accessCounter_;
    const int32_t oldCount = count_;
    SetCount(count_ + 1);
    std::move_backward(keys_.begin() + index, keys_.begin() + oldCount, keys_.begin() + oldCount + 1);
    std::move_backward(entries_.begin() + index, entries_.begin() + oldCount, entries_.begin() + oldCount + 1);
    TZODPage* raw = page.get();
    raw->list_ = this;
    LinkLast(raw, accessCounter_);
    keys_[static_cast<size_t>(index)] = key;
    entries_[static_cast<size_t>(index)] = Entry{page.release(), accessCounter_};
    return raw;
}

std::unique_ptr<TZODPage> TZODSortedPageList::DeleteAt(int32_t index) {
    std::unique_ptr<TZODPage> page(entries_[static_cast<size_t>(index)].page);
    entries_[static_cast<size_t>(index)].page = nullptr;
    if (page) Unlink(page.get());
    std::move(keys_.begin() + index + 1, keys_.begin() + count_, keys_.begin() + index);
    std::move(entries_.begin() + index + 1, entries_.begin() + count_, entries_.begin() + index);
    entries_[static_cast<size_t>(count_ - 1)] = Entry{}; // its page moved down one place
    SetCount(count_ - 1);
    if (page) page->list_ = nullptr;
    return page;
}

std::unique_ptr<TZODPage> TZODSortedPageList::Delete(int32_t pageNo) {
    if (count_ == 0) throw EZODException(kErrPageListDeleteEmpty, "TSortedPageList.Delete - no elements in array!");
    bool found = false;
    const int32_t index = Search(pageNo, found);
    if (!found)
        throw EZODException::CreateFmt(kErrPageListDeleteMissing,
                                       "TSortedPageList.Delete - element not found, key = %d, itemCount = %d", pageNo,
                                       count_);
    return DeleteAt(index);
}

TZODPage* TZODSortedPageList::Find(int32_t pageNo) const {
    bool found = false;
    const int32_t index = Search(pageNo, found);
    return found ? entries_[static_cast<size_t>(index)].page : nullptr;
}

int32_t TZODSortedPageList::IndexOf(int32_t pageNo) const {
    bool found = false;
    const int32_t index = Search(pageNo, found);
    return found ? index : -1;
}

void TZODSortedPageList::Touch(const TZODPage& page) {
    bool found = false;
    const int32_t index = Search(page.PageNo(), found);
    if (!found || entries_[static_cast<size_t>(index)].page != &page)
        throw EZODException(kErrPageListTouchMissing, "Page not found");
    TZODPage* held = entries_[static_cast<size_t>(index)].page;
    entries_[static_cast<size_t>(index)].stamp = ++accessCounter_;
    Unlink(held);
    LinkLast(held, accessCounter_);
}

void TZODSortedPageList::Clear() {
    leastRecent_ = nullptr;
    mostRecent_ = nullptr;
    for (int32_t i = 0; i < count_; ++i) {
        DestroyPage(entries_[static_cast<size_t>(i)].page);
        entries_[static_cast<size_t>(i)] = Entry{};
        keys_[static_cast<size_t>(i)] = 0;
    }
    count_ = 0;
}

std::vector<std::unique_ptr<TZODPage>> TZODSortedPageList::TakeAll() {
    std::vector<std::unique_ptr<TZODPage>> pages;
    pages.reserve(static_cast<size_t>(count_));
    for (int32_t i = 0; i < count_; ++i) {
        Entry& entry = entries_[static_cast<size_t>(i)];
        if (entry.page != nullptr) {
            entry.page->list_ = nullptr;
            entry.page->usePrev_ = nullptr;
            entry.page->useNext_ = nullptr;
        }
        pages.emplace_back(entry.page);
        entry.page = nullptr;
        entry.stamp = 0;
        keys_[static_cast<size_t>(i)] = 0;
    }
    count_ = 0;
    leastRecent_ = nullptr;
    mostRecent_ = nullptr;
    return pages;
}

TZODPage* TZODSortedPageList::FindLeastRecentlyUsed() {
    // Stamps are distinct and the use-order chain ascends by stamp: its
    // first page is the one with the smallest stamp.
    if (leastRecent_ == nullptr) return nullptr;
    oldestStamp_ = leastRecent_->useStamp_;
    return leastRecent_;
}

TZODPage* TZODSortedPageList::FindOlder() {
    for (int32_t i = 0; i < count_; ++i) {
        const Entry& entry = entries_[static_cast<size_t>(i)];
        if (entry.stamp < oldestStamp_) {
            oldestStamp_ = entry.stamp;
            return entry.page;
        }
    }
    return nullptr;
}

} // namespace zod
