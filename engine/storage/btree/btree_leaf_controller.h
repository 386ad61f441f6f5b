// TZODBTreeLeafController: the tree operations of a leaf page, whose entries
// are (key, payload) pairs in key order, equal keys ordered by payload
// (CompareRecordIDs). Created and used only by TZODBTreePage; see
// btree_page_controller.h for the operations. Not thread-safe.
#pragma once

#include "engine/storage/btree/btree_page_controller.h"

namespace zod {

class TZODBTreeLeafController final : public TZODBTreePageController {
public:
    using TZODBTreePageController::TZODBTreePageController;

    // CompareRecordIDs(recordID, payload of entry itemNo).
    int CompareWithEntry(bool useRecords, int32_t sessionID, const uint8_t* key, const uint8_t* recordID,
                         int32_t itemNo) override;
    // Inserts at the search position (before an equal entry), enlarging the
    // page buffer by one item when the entry does not fit; an overfull page
    // is split at once (TZODBTreePage::Split), otherwise (page, p, N) is
    // pushed on the key path.
    void Insert(int32_t sessionID, const uint8_t* key, const uint8_t* data, TZODKeyPath& keyPath) override;
    // Removes the exact entry; a non-root page left underfull tries to merge
    // into a neighbour. The key path is left at the leaf's parent level.
    bool Delete(int32_t sessionID, const uint8_t* key, const uint8_t* data, TZODKeyPath& keyPath) override;
    // Frees the page unless it is the root and keepRoot.
    void FreePages(int32_t sessionID, bool keepRoot) override;
    // Neighbouring keys must ascend; with untruncated keys equal keys must
    // have strictly ascending payloads. Raises 20028 "Index integrity error.
    // PageNo=%d EntryNo=%d".
    void CheckIntegrity(int32_t sessionID, TZODKeyPath& keyPath) override;
    // With a key: the entry equal in key and payload; without: the first
    // entry whose payload equals data.
    bool FindEntry(int32_t sessionID, const uint8_t* key, const uint8_t* data, TZODKeyPath& keyPath) override;
    bool First(int32_t sessionID, TZODKeyPath& keyPath) override;
    bool Last(int32_t sessionID, TZODKeyPath& keyPath) override;
    bool Seek(int32_t sessionID, bool forward, const uint8_t* key, TZODConditionType mode,
              TZODKeyPath& keyPath) override;
    void GetFirstKey(int32_t sessionID, uint8_t* key) override;
    void GetLastKey(int32_t sessionID, uint8_t* key) override;
    void GetFirstKeyAndData(int32_t sessionID, uint8_t* key, uint8_t* data) override;
    void GetLastKeyAndData(int32_t sessionID, uint8_t* key, uint8_t* data) override;

private:
    // FindEntry whose in-page search looks at entry `hint` first (-1: none;
    // see TZODBTreePage::SearchInPage).
    bool FindEntryFrom(int32_t sessionID, const uint8_t* key, const uint8_t* data, TZODKeyPath& keyPath,
                       int32_t hint);
};

} // namespace zod
