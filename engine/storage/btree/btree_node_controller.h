// TZODBTreeNodeController: the tree operations of an inner page, whose
// entries are (key, child page number) pairs: entry i leads to the subtree
// whose entries are not below entry i's key; the key of entry 0 is never
// used by searches. Each child is opened through the page cache for the
// duration of the call. Created and used only by TZODBTreePage; see
// btree_page_controller.h for the operations. Not thread-safe.
#pragma once

#include "engine/storage/btree/btree_page_controller.h"

namespace zod {

class TZODBTreeNodeController final : public TZODBTreePageController {
public:
    using TZODBTreePageController::TZODBTreePageController;

    // Compares (key, recordID) with the first entry of child itemNo's
    // subtree: CompareKeys with records (key's record is recordID, or the
    // key reference's current one for nullptr), then CompareRecordIDs
    // unless recordID is nullptr.
    int CompareWithEntry(bool useRecords, int32_t sessionID, const uint8_t* key, const uint8_t* recordID,
                         int32_t itemNo) override;
    // Descends into the one child whose subtree takes (key, data).
    void Insert(int32_t sessionID, const uint8_t* key, const uint8_t* data, TZODKeyPath& keyPath) override;
    bool Delete(int32_t sessionID, const uint8_t* key, const uint8_t* data, TZODKeyPath& keyPath) override;
    // Frees every child's subtree, then the page unless root and keepRoot.
    void FreePages(int32_t sessionID, bool keepRoot) override;
    // Checks each child (cycles 20032, sibling links 20033 / 20034, the
    // child's own subtree), then the separators against each other (20029)
    // and against the children on both sides (20030, 20031, 20194), all
    // "Index integrity error. ..." with this page's number and the entry.
    void CheckIntegrity(int32_t sessionID, TZODKeyPath& keyPath) override;
    // Tries the children that can hold the key, in ascending order.
    bool FindEntry(int32_t sessionID, const uint8_t* key, const uint8_t* data, TZODKeyPath& keyPath) override;
    bool First(int32_t sessionID, TZODKeyPath& keyPath) override;
    bool Last(int32_t sessionID, TZODKeyPath& keyPath) override;
    // Tries the children that can hold satisfying entries, in the direction
    // of the seek; the first success ends the walk.
    bool Seek(int32_t sessionID, bool forward, const uint8_t* key, TZODConditionType mode,
              TZODKeyPath& keyPath) override;
    void GetFirstKey(int32_t sessionID, uint8_t* key) override;
    void GetLastKey(int32_t sessionID, uint8_t* key) override;
    void GetFirstKeyAndData(int32_t sessionID, uint8_t* key, uint8_t* data) override;
    void GetLastKeyAndData(int32_t sessionID, uint8_t* key, uint8_t* data) override;

private:
    // The children [lo, hi] that can hold entries satisfying `mode`
    // against `key` (all children without a key or with mode 0). Where the
    // stored bytes of a truncated key tie with a separator, the key is
    // compared with the first entry of that separator's child, reading
    // records, so that the range is right for truncated keys too without
    // taking in every child whose separator shares the stored prefix.
    void ChildRange(int32_t sessionID, const uint8_t* key, TZODConditionType mode, int32_t& lo, int32_t& hi);
};

} // namespace zod
