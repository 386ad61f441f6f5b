// TZODBTreeBlobPageIndex (see btree_blob_page_index.h).
#include "engine/storage/btree/btree_blob_page_index.h"

namespace zod {

// The bound is exclusive. With a data size of 4000 and 100 bytes needed it is 3898: a page using
// 3897 bytes has room, one using 3898 does not. A request larger than the page gives a negative
// bound.
int64_t TZODBTreeBlobPageIndex::RoomBound(int32_t needed) {
    // value + needed < DataSize - 2, with the sum kept out of 32 bits.
    return int64_t{PageManager()->DataSize()} - 2 - int64_t{needed};
}

bool TZODBTreeBlobPageIndex::FindPageWithRoom(int32_t sessionID, int32_t needed, int32_t& pageNo) {
    return FindPageWithSpace(sessionID, needed, pageNo);
}

void TZODBTreeBlobPageIndex::AddBytesToPage(int32_t sessionID, int32_t amount, int32_t pageNo) {
    AddToPage(sessionID, amount, pageNo);
}

void TZODBTreeBlobPageIndex::RemoveBytesFromPage(int32_t sessionID, int32_t amount, int32_t pageNo) {
    ReduceOrSetPage(sessionID, amount, pageNo, -1);
}

int32_t TZODBTreeBlobPageIndex::GetPageUsage(int32_t sessionID, int32_t pageNo) {
    TZODKeyPath path;
    // FindPage fills `path`, which GetValue then reads, so the value is fetched only after a
    // successful search.
    if (!FindPage(sessionID, pageNo, path)) return -1;
    return GetValue(sessionID, path);
}

} // namespace zod
