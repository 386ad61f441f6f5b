// TZODSortedPageList: the list that holds pages of the page cache, sorted by
// page number, with a last-use stamp per entry for eviction. The page
// manager keeps one shared list of clean pages and one list of changed pages
// per session. The list owns the page objects it holds: a page taken out
// with Delete/DeleteAt is handed back to the caller, and pages still held
// by dropped entries (SetCount below Count, Clear, destruction) are
// destroyed.
//
// Invariants:
// 1. Keys[0 .. Count-1] ascend; entry i holds the page whose number is
//    Keys[i], and that page's List is this list.
// 2. 0 <= Count <= Capacity; both arrays hold Capacity elements.
// 3. Every stamp is at most AccessCounter; stamps of the held pages are
//    distinct, since each Add and Touch takes the next counter value.
// 4. The held pages are also chained in ascending stamp order (least
//    recently used first), so that the eviction scan needs no search.
//
// Storage grows and shrinks by deltas that double up to MaxDelta (10,000),
// so that adding and removing pages rarely reallocates.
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
    static constexpr int32_t InitialDelta = 1000;
    static constexpr int32_t MaxDeltaValue = 10000;

    // An empty list whose storage is made ready for `initialCapacity`
    // entries (Count 0); GrowDelta and ShrinkDelta 1000, MaxDelta 10000,
    // AccessCounter 0.
    explicit TZODSortedPageList(int32_t initialCapacity = 0);
    ~TZODSortedPageList();
    TZODSortedPageList(const TZODSortedPageList&) = delete;
    TZODSortedPageList& operator=(const TZODSortedPageList&) = delete;

    // Takes ownership of `page` and inserts it at the search position of its
    // page number (a list of one entry puts a number equal to or above its
    // key after that key); the entry's stamp is the incremented
    // AccessCounter; the page's List becomes this list. Answers the page.
    // Precondition: page is not nullptr.
    TZODPage* Add(std::unique_ptr<TZODPage> page);

    // Removes the entry of `pageNo` and hands its page back (List nullptr).
    // Raises EZODException 10443 "TSortedPageList.Delete - no elements in
    // array!" on an empty list, 10444 "TSortedPageList.Delete - element not
    // found, key = %d, itemCount = %d" when the number is not in the list.
    std::unique_ptr<TZODPage> Delete(int32_t pageNo);

    // Removes entry `index` (0 <= index < Count) and hands its page back.
    std::unique_ptr<TZODPage> DeleteAt(int32_t index);

    // The page with number `pageNo`, or nullptr.
    TZODPage* Find(int32_t pageNo) const;
    // The index of `pageNo`, or -1.
    int32_t IndexOf(int32_t pageNo) const;

    // Gives the entry of `page` the stamp AccessCounter + 1 (the counter is
    // incremented). Raises 10442 "Page not found" when the page is not in
    // the list.
    void Touch(const TZODPage& page);

    // Count 0; the storage is kept; pages still held are destroyed.
    void Clear();

    // Hands every page back in ascending page number (their List nullptr)
    // and leaves the list empty with its storage kept.
    std::vector<std::unique_ptr<TZODPage>> TakeAll();

    // Makes the list `n` entries long (n >= 0). n = 0 releases the storage
    // (Capacity 0). n above Capacity: GrowDelta := min(2 x GrowDelta,
    // MaxDelta); Capacity += GrowDelta when that exceeds n, else Capacity :=
    // n. n below Count: when Capacity - n exceeds ShrinkDelta, ShrinkDelta :=
    // min(2 x ShrinkDelta, MaxDelta) and Capacity := n. New entries are
    // empty (no page, stamp 0); pages of dropped entries are destroyed.
    void SetCount(int32_t n);

    // The page with the smallest stamp (the first in key order among equal
    // stamps), remembering its stamp in OldestStamp; nullptr when empty.
    TZODPage* FindLeastRecentlyUsed();
    // The first page in key order whose stamp is below OldestStamp, which
    // becomes the new OldestStamp; nullptr when there is none.
    TZODPage* FindOlder();

    int32_t Count() const { return count_; }
    int32_t Capacity() const { return static_cast<int32_t>(keys_.size()); }
    int32_t GrowDelta() const { return growDelta_; }
    int32_t ShrinkDelta() const { return shrinkDelta_; }
    int32_t MaxDelta() const { return maxDelta_; }
    int64_t AccessCounter() const { return accessCounter_; }
    int64_t OldestStamp() const { return oldestStamp_; }

    // Entry `index` (0 <= index < Count): its key, page and stamp.
    int32_t KeyAt(int32_t index) const { return keys_[static_cast<size_t>(index)]; }
    TZODPage* PageAt(int32_t index) const { return entries_[static_cast<size_t>(index)].page; }
    int64_t StampAt(int32_t index) const { return entries_[static_cast<size_t>(index)].stamp; }

private:
    // Plain pointers keep the entries trivially copyable, so that insertion
    // and removal move them with one memmove; the list owns every page an
    // entry points to and destroys it through DestroyPage.
    struct Entry {
        TZODPage* page = nullptr;
        int64_t stamp = 0;
    };
    static void DestroyPage(TZODPage* page) noexcept;

    // The index of `key`, or the index at which it would be inserted.
    int32_t Search(int32_t key, bool& found) const;
    void ResizeStorage(int32_t capacity);
    // Use-order chain: append as most recent, and remove.
    void LinkLast(TZODPage* page, int64_t stamp);
    void Unlink(TZODPage* page);

    std::vector<int32_t> keys_;  // Capacity elements
    std::vector<Entry> entries_; // Capacity elements, parallel to keys_
    int32_t count_ = 0;
    int32_t growDelta_ = InitialDelta;
    int32_t shrinkDelta_ = InitialDelta;
    int32_t maxDelta_ = MaxDeltaValue;
    int64_t accessCounter_ = 0;
    int64_t oldestStamp_ = 0;
    TZODPage* leastRecent_ = nullptr;
    TZODPage* mostRecent_ = nullptr;
};

} // namespace zod
