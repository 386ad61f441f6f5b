// The known zero bytes at the end of a database file (see file_zero_tail.h).
#include "engine/storage/disk/file_zero_tail.h"

#include <algorithm>

namespace zod {

void TZODFileZeroTail::Grown(int64_t oldSize) {
    if (from_) return; // the bytes past the old end are zeros as well
    // Round up to the start of a page, never before the first page.
    const int64_t past = std::max<int64_t>(oldSize - firstPageOffset_, 0);
    const int64_t pages = (past + pageSize_ - 1) / pageSize_;
    from_ = firstPageOffset_ + pages * pageSize_;
    written_.clear();
}

void TZODFileZeroTail::Cut(int64_t newSize) {
    if (!from_) return;
    std::erase_if(written_, [&](int32_t pageNo) { return PageStart(pageNo) >= newSize; });
    if (newSize < *from_) {
        // Rounded up as in Grown: a page cut in part keeps its first bytes.
        const int64_t past = std::max<int64_t>(newSize - firstPageOffset_, 0);
        from_ = firstPageOffset_ + (past + pageSize_ - 1) / pageSize_ * pageSize_;
        std::erase_if(written_, [&](int32_t pageNo) { return PageStart(pageNo) < *from_; });
    }
}

void TZODFileZeroTail::Written(int32_t pageNo) {
    if (!from_ || pageNo < 0 || PageStart(pageNo) + pageSize_ <= *from_) return;
    if (PageStart(pageNo) < *from_) {
        // A page across From() (not page-aligned knowledge): nothing of it
        // is claimed any more.
        from_ = PageStart(pageNo) + pageSize_;
        std::erase_if(written_, [&](int32_t no) { return PageStart(no) < *from_; });
        Advance();
        return;
    }
    written_.insert(pageNo);
    Advance();
    if (written_.size() > kMostListed) Forget();
}

bool TZODFileZeroTail::IsZero(int32_t pageNo) const {
    return from_ && pageNo >= 0 && PageStart(pageNo) >= *from_ && !written_.contains(pageNo);
}

std::vector<int32_t> TZODFileZeroTail::WrittenBefore(int64_t end) const {
    std::vector<int32_t> pages;
    for (int32_t pageNo : written_) {
        if (PageStart(pageNo) >= end) break;
        pages.push_back(pageNo);
    }
    return pages;
}

void TZODFileZeroTail::Advance() {
    while (!written_.empty()) {
        const int32_t first = *written_.begin();
        if (PageStart(first) != *from_) break;
        written_.erase(written_.begin());
        from_ = *from_ + pageSize_;
    }
}

} // namespace zod
