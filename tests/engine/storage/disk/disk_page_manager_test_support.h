// Shared helpers of the disk page manager tests: a manual clock installed
// for the test (lock retries run instantly), pages written and read with a
// recognisable fill, and raw looks at a database file image.
#pragma once

#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/disk/disk_page_manager.h"
#include "engine/storage/format/little_endian.h"
#include "engine/storage/format/page_types.h"
#include "platform/clock/clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace zod::disk_test {

inline constexpr int32_t kSession = 0;
inline constexpr int32_t kTestPageSize = 512;
inline constexpr int32_t kTestExtent = 8;

// Adds a record page whose data area is filled with `fill`, commits nothing.
inline int32_t AddFilledPage(TZODDiskPageManager& pages, uint8_t fill, int32_t session = kSession) {
    TZODPage* page = pages.AddPage(session, ptTableRecord);
    std::memset(page->DataArea(), fill, static_cast<size_t>(page->DataSize()));
    const int32_t pageNo = page->PageNo();
    pages.ReleasePage(page);
    return pageNo;
}

// Page numbers and the fill of their data areas.
using PageFills = std::map<int32_t, uint8_t>;

// Creates `name` with `count` committed record pages, filled 1, 2, ...
// (wrapping after 200), and answers their fills.
inline PageFills CreateFilledPages(platform::FileSystem& files, const std::string& name, int32_t count,
                                   const TZODPassword& password = {}) {
    platform::ManualClock clock;
    TZODDiskPageManager pages(files, clock);
    pages.Create(name, password, kTestPageSize, kTestExtent);
    PageFills fills;
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t fill = static_cast<uint8_t>(1 + i % 200);
        fills[AddFilledPage(pages, fill)] = fill;
    }
    pages.ApplyChanges(kSession);
    return fills;
}

// Changes the data area of an existing page to `fill`.
inline void ChangePage(TZODDiskPageManager& pages, int32_t pageNo, uint8_t fill, int32_t session = kSession) {
    TZODPage* page = pages.GetPage(session, pageNo, true, TZODPageManager::AnyPageType);
    std::memset(page->DataArea(), fill, static_cast<size_t>(page->DataSize()));
    page->SetIsDirty(true);
    pages.ReleasePage(page);
}

// The fill of a page's data area, or -1 when the bytes are not uniform.
inline int32_t PageFill(TZODDiskPageManager& pages, int32_t pageNo, int32_t session = kSession) {
    TZODPage* page = pages.GetPage(session, pageNo, true, TZODPageManager::AnyPageType);
    const uint8_t first = page->DataArea()[0];
    int32_t result = first;
    for (int32_t i = 0; i < page->DataSize(); ++i)
        if (page->DataArea()[i] != first) result = -1;
    pages.ReleasePage(page);
    return result;
}

// Runs `body` and answers the native code of the EZODException it raised,
// or 0 when it raised nothing.
inline int32_t NativeCodeOf(const std::function<void()>& body) {
    try {
        body();
    } catch (const EZODException& error) {
        return error.NativeError();
    }
    return 0;
}

// Byte positions in a file with the default layout.
inline int64_t PageOffsetIn(int32_t pageNo, int32_t pageSize = kTestPageSize) {
    return 380 + static_cast<int64_t>(pageNo) * pageSize;
}

inline int32_t StoredPageVersion(const std::vector<uint8_t>& file, int32_t pageNo) {
    return LoadLE<int32_t>(file.data() + PageOffsetIn(pageNo) + 4);
}

// Options of Open as the caller passes them.
struct OpenResult {
    bool MultiUser = false;
    bool NeedsRepair = false;
    bool ReadOnly = false;
};

inline OpenResult OpenDatabase(TZODDiskPageManager& pages, const std::string& name, const TZODPassword& password = {},
                               bool multiUser = false, bool exclusive = false, bool readOnly = false) {
    OpenResult result{multiUser, false, readOnly};
    pages.Open(name, password, result.MultiUser, exclusive, result.NeedsRepair, result.ReadOnly);
    return result;
}

} // namespace zod::disk_test
