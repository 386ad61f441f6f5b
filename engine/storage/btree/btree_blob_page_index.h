// TZODBTreeBlobPageIndex: the page index of a table's shared BLOB pages,
// each with the number of bytes used on it. The BLOB manager owns it and
// asks it for a page with room for a small BLOB. Not thread-safe: the BLOB
// manager runs inside the table layer's critical section.
#pragma once

#include "engine/storage/btree/btree_page_index.h"

#include <cstdint>

namespace zod {

class TZODBTreeBlobPageIndex final : public TZODBTreePageIndex {
public:
    using TZODBTreePageIndex::TZODBTreePageIndex;

    // The page cache's page data size - 2 - needed: a page has room while
    // value + needed stays below its data size - 2.
    int64_t RoomBound(int32_t needed) override;

    // FindPageWithSpace(needed).
    bool FindPageWithRoom(int32_t sessionID, int32_t needed, int32_t& pageNo);
    // AddToPage(amount, pageNo).
    void AddBytesToPage(int32_t sessionID, int32_t amount, int32_t pageNo);
    // ReduceOrSetPage(amount, pageNo, -1): the entry goes when no byte is
    // left in use.
    void RemoveBytesFromPage(int32_t sessionID, int32_t amount, int32_t pageNo);
    // The bytes used on `pageNo`; -1 when it has no entry. Raises 20117
    // "Index error: invalid page number" without a root.
    int32_t GetPageUsage(int32_t sessionID, int32_t pageNo);
};

} // namespace zod
