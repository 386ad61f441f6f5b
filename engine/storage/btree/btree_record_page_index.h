// TZODBTreeRecordPageIndex: the page index of a table's record pages, each
// with the number of records on it. The record manager owns it and uses it
// to find a page with a free slot, to walk the table in page order and to
// convert between record numbers and (page, ordinal). Not thread-safe: the
// record manager runs inside the table layer's critical section.
#pragma once

#include "engine/storage/btree/btree_page_index.h"

#include <cstdint>

namespace zod {

class TZODBTreeRecordPageIndex final : public TZODBTreePageIndex {
public:
    using TZODBTreePageIndex::TZODBTreePageIndex;

    // RecordsPerPage (`needed` is not looked at): a page has room while it
    // holds fewer records.
    int64_t RoomBound(int32_t needed) override;

    // FindPageWithSpace with needed 1.
    bool FindPageWithFreeSlot(int32_t sessionID, int32_t& pageNo);
    // AddToPage(amount, pageNo): a new record page enters with `amount`.
    void AddRecordToPage(int32_t sessionID, int32_t pageNo, int32_t amount);
    // ReduceOrSetPage(1, pageNo, count): count 0 removes the page's entry.
    void SetPageRecordCount(int32_t sessionID, int32_t pageNo, int32_t count);

    // The first / last record page; false when the table has none. Raise
    // 20115 / 20116 "Index error: invalid page number" without a root.
    bool FirstPage(int32_t sessionID, int32_t& pageNo);
    bool LastPage(int32_t sessionID, int32_t& pageNo);
    // The record page after / before `pageNo`; false at the end. Raise
    // 20104 / 20105 "Invalid page number" when `pageNo` has no entry.
    bool NextPage(int32_t sessionID, int32_t pageNo, int32_t& nextPageNo);
    bool PriorPage(int32_t sessionID, int32_t pageNo, int32_t& priorPageNo);

    // The page and 0-based ordinal on it of the record with 0-based number
    // `index` in page order. Raises 20113 "Cannot set RecNo greater than
    // RecordCount" when the table has no more than `index` records.
    void GetPageOfRecNo(int32_t sessionID, int32_t& pageNo, int64_t index, int32_t& ordinal);
    // The 0-based number in page order of the record at `ordinal` on page
    // `pageNo`: the counts of every earlier page plus `ordinal`. Raises
    // 20114 "Invalid page number" when `pageNo` has no entry.
    void GetRecNoOfRecord(int32_t sessionID, int32_t pageNo, int32_t ordinal, int64_t& recNo);
    // The sum of all counts. Raises 20292 "Invalid table RecordPageIndex or
    // MostUpdated. RecordPageIndex.RecordCount=%d, MostUpdated.RecordCount=%d"
    // (the sum, `expected`) when it differs from `expected`.
    int32_t CheckRecordCount(int32_t sessionID, int32_t expected);

    int32_t RecordsPerPage = 0; // record slots of each record page, set by the record manager
};

} // namespace zod
