// TZODBTreeBlobPageIndex (see btree_blob_page_index.h).
#include "engine/storage/btree/btree_blob_page_index.h"

namespace zod {

bool TZODBTreeBlobPageIndex::HasRoom(uint16_t value, int32_t needed) {
    return int64_t{value} + needed < int64_t{PageManager()->DataSize()} - 2;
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
    if (!FindPage(sessionID, pageNo, path)) return -1;
    return GetValue(sessionID, path);
}

} // namespace zod
