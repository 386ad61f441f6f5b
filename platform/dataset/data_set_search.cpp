// TDataSet: bookmarks and the base answers of the searches that
// descendants implement (Locate, Lookup, FindRecord).
#include "platform/dataset/data_set.h"

namespace platform {

// Saves the cursor's place as raw bytes and returns to it, and gives fixed negative answers to the
// searches. GetBookmark yields an empty vector when there is no current record, and GotoBookmark
// ignores that value, so the two can be paired without a check between them.
TBookmark TDataSet::GetBookmark() {
    const TRecordBuffer buffer = ActiveBuffer();
    if (!Active() || buffer == nullptr || bookmarkSize_ <= 0 || GetBookmarkFlag(buffer) != bfCurrent) return {};
    // Sized before the call because GetBookmarkData gets a bare pointer and no length.
    TBookmark bookmark(static_cast<size_t>(bookmarkSize_));
    GetBookmarkData(buffer, bookmark.data());
    return bookmark;
}

void TDataSet::GotoBookmark(const TBookmark& bookmark) {
    if (bookmark.empty()) return;
    CheckBrowseMode();
    DoBeforeScroll();
    InternalGotoBookmark(bookmark.data());
    // InternalGotoBookmark has moved the cursor; the buffer ring is rebuilt around that record
    // here, before DoAfterScroll runs.
    Resync(rmExact | rmCenter);
    DoAfterScroll();
}

bool TDataSet::BookmarkValid(const TBookmark& bookmark) {
    (void)bookmark;
    return false;
}

int TDataSet::CompareBookmarks(const TBookmark& a, const TBookmark& b) {
    (void)a;
    (void)b;
    return 0;
}

bool TDataSet::Locate(std::string_view keyFields, std::span<const Variant> keyValues, TLocateOptions options) {
    (void)keyFields;
    (void)keyValues;
    (void)options;
    return false;
}

Variant TDataSet::Lookup(std::string_view keyFields, std::span<const Variant> keyValues,
                         std::string_view resultField) {
    (void)keyFields;
    (void)keyValues;
    (void)resultField;
    return Variant::Null();
}

bool TDataSet::FindRecord(bool restart, bool goForward) {
    (void)restart;
    (void)goForward;
    return false;
}

} // namespace platform
