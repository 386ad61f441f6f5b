// Native error codes raised by the page cache (TZODPage, TZODSortedPageList,
// TZODPageManager and TZODMemoryPageManager), so that callers and tests can
// recognise a condition by its number. Constants only; any thread.
#pragma once

#include <cstdint>

namespace zod {

// TZODPage
inline constexpr int32_t kErrPageBufferNil = 10440;         // "Invalid page buffer. Buffer is Nil"
inline constexpr int32_t kErrPageResizeTooSmall = 10441;    // "Invalid page modification"

// TZODSortedPageList
inline constexpr int32_t kErrPageListTouchMissing = 10442;  // "Page not found"
inline constexpr int32_t kErrPageListDeleteEmpty = 10443;   // "TSortedPageList.Delete - no elements in array!"
inline constexpr int32_t kErrPageListDeleteMissing = 10444; // "TSortedPageList.Delete - element not found, ..."

// TZODPageManager
inline constexpr int32_t kErrInvalidSessionID = 20079;      // "Invalid Session ID"
inline constexpr int32_t kErrPageReadFailed = 20080;        // "Error reading database file page. ..."
inline constexpr int32_t kErrPageTypeMismatch = 20081;      // "Invalid page type. Possible data corruption. ..."
inline constexpr int32_t kErrPageUsedByOtherSession = 20082; // "Page is used by other session"
inline constexpr int32_t kErrAddPageNoNumber = 20083;       // "Invalid page number"
inline constexpr int32_t kErrSessionPagesNotReleased = 20084; // "Some session pages not released"
inline constexpr int32_t kErrApplyPageNotDirty = 20085;     // "Invalid page"
inline constexpr int32_t kErrApplyPageInUse = 20086;        // "Cannot write used page"
inline constexpr int32_t kErrCancelPageNotDirty = 20087;    // "Invalid index page"
inline constexpr int32_t kErrCancelPageInUse = 20088;       // "Cannot remove used page"
inline constexpr int32_t kErrUncommittedPages = 20089;      // "Cannot free non-commited pages"
inline constexpr int32_t kErrMemoryLoadPagesInUse = 20090;  // "Some session pages not released" (memory LoadFromStream)

// TZODMemoryPageManager
inline constexpr int32_t kErrMemoryAllocateTaken = 20037;   // "Page allocation not released"
inline constexpr int32_t kErrMemoryReadUnallocated = 10392; // "Page allocation not released"
inline constexpr int32_t kErrMemoryWriteUnallocated = 10393; // "Page allocation not released"
// Stream form of TZODMemoryPageManager: one code per item, reading / writing.
inline constexpr int32_t kErrMemoryReadCapacity = 10369;
inline constexpr int32_t kErrMemoryReadMaxPageNo = 10370;
inline constexpr int32_t kErrMemoryReadGrowBy = 10371;
inline constexpr int32_t kErrMemoryReadPageSize = 10372;
inline constexpr int32_t kErrMemoryReadHeaderSize = 10373;
inline constexpr int32_t kErrMemoryReadPageCount = 10374;
inline constexpr int32_t kErrMemoryReadPages = 10375;
inline constexpr int32_t kErrMemoryWriteCapacity = 10362;
inline constexpr int32_t kErrMemoryWriteMaxPageNo = 10363;
inline constexpr int32_t kErrMemoryWriteGrowBy = 10364;
inline constexpr int32_t kErrMemoryWritePageSize = 10365;
inline constexpr int32_t kErrMemoryWriteHeaderSize = 10366;
inline constexpr int32_t kErrMemoryWritePageCount = 10367;
inline constexpr int32_t kErrMemoryWritePages = 10368;

} // namespace zod
