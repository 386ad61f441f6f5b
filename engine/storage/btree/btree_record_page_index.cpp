// TZODBTreeRecordPageIndex (see btree_record_page_index.h).
#include "engine/storage/btree/btree_record_page_index.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/btree/btree_errors.h"

namespace zod {

int64_t TZODBTreeRecordPageIndex::RoomBound(int32_t) { return RecordsPerPage; }

bool TZODBTreeRecordPageIndex::FindPageWithFreeSlot(int32_t sessionID, int32_t& pageNo) {
    return FindPageWithSpace(sessionID, 1, pageNo);
}

void TZODBTreeRecordPageIndex::AddRecordToPage(int32_t sessionID, int32_t pageNo, int32_t amount) {
    AddToPage(sessionID, amount, pageNo);
}

void TZODBTreeRecordPageIndex::SetPageRecordCount(int32_t sessionID, int32_t pageNo, int32_t count) {
    ReduceOrSetPage(sessionID, 1, pageNo, count);
}

bool TZODBTreeRecordPageIndex::FirstPage(int32_t sessionID, int32_t& pageNo) {
    TZODKeyPath path;
    if (!First(sessionID, path)) return false;
    pageNo = GetKey(sessionID, path);
    return true;
}

bool TZODBTreeRecordPageIndex::LastPage(int32_t sessionID, int32_t& pageNo) {
    TZODKeyPath path;
    if (!Last(sessionID, path)) return false;
    pageNo = GetKey(sessionID, path);
    return true;
}

bool TZODBTreeRecordPageIndex::NextPage(int32_t sessionID, int32_t pageNo, int32_t& nextPageNo) {
    TZODKeyPath path;
    if (!FindPage(sessionID, pageNo, path)) throw EZODException(kErrPageIndexNextUnknown, "Invalid page number");
    if (!Next(sessionID, path)) return false;
    nextPageNo = GetKey(sessionID, path);
    return true;
}

bool TZODBTreeRecordPageIndex::PriorPage(int32_t sessionID, int32_t pageNo, int32_t& priorPageNo) {
    TZODKeyPath path;
    if (!FindPage(sessionID, pageNo, path)) throw EZODException(kErrPageIndexPriorUnknown, "Invalid page number");
    if (!Prior(sessionID, path)) return false;
    priorPageNo = GetKey(sessionID, path);
    return true;
}

void TZODBTreeRecordPageIndex::GetPageOfRecNo(int32_t sessionID, int32_t& pageNo, int64_t index, int32_t& ordinal) {
    TZODKeyPath path;
    bool found = false;
    if (First(sessionID, path)) {
        int64_t total = 0;
        Walk(sessionID, path, true, [&](int32_t page, uint16_t value) {
            if (total + value > index) {
                pageNo = page;
                ordinal = static_cast<int32_t>(index - total);
                found = true;
                return false;
            }
            total += value;
            return true;
        });
    }
    if (!found) throw EZODException(kErrPageIndexRecNoBeyond, "Cannot set RecNo greater than RecordCount");
}

void TZODBTreeRecordPageIndex::GetRecNoOfRecord(int32_t sessionID, int32_t pageNo, int32_t ordinal, int64_t& recNo) {
    TZODKeyPath path;
    if (!FindPage(sessionID, pageNo, path)) throw EZODException(kErrPageIndexRecNoUnknown, "Invalid page number");
    int64_t before = 0;
    if (Prior(sessionID, path)) {
        Walk(sessionID, path, false, [&](int32_t, uint16_t value) {
            before += value;
            return true;
        });
    }
    recNo = before + ordinal;
}

int32_t TZODBTreeRecordPageIndex::CheckRecordCount(int32_t sessionID, int32_t expected) {
    TZODKeyPath path;
    int64_t sum = 0;
    if (First(sessionID, path)) {
        Walk(sessionID, path, true, [&](int32_t, uint16_t value) {
            sum += value;
            return true;
        });
    }
    if (sum != expected)
        throw EZODException::CreateFmt(
            kErrPageIndexRecordCount,
            "Invalid table RecordPageIndex or MostUpdated. RecordPageIndex.RecordCount=%d, MostUpdated.RecordCount=%d",
            sum, expected);
    return static_cast<int32_t>(sum);
}

} // namespace zod
