// TZODBTreePageController: the tree operations of one B-tree page, as one
// abstract base with a leaf implementation (TZODBTreeLeafController) and an
// inner-page implementation (TZODBTreeNodeController). A TZODBTreePage owns
// one of each and forwards every tree operation to the one its IsLeaf flag
// selects. Controllers are created and used only by TZODBTreePage.
//
// Keys are KeySize bytes (the page's KeySize), leaf payloads the key
// reference's DataSize bytes. Out-parameters are caller buffers of those
// sizes. Not thread-safe: callers hold the database's critical section.
#pragma once

#include "engine/foundation/arrays/condition_type.h"
#include "engine/foundation/arrays/key_path.h"

#include <cstdint>

namespace zod {

class TZODBTreePage;

class TZODBTreePageController {
public:
    explicit TZODBTreePageController(TZODBTreePage& page) : page_(page) {}
    TZODBTreePageController(const TZODBTreePageController&) = delete;
    TZODBTreePageController& operator=(const TZODBTreePageController&) = delete;
    virtual ~TZODBTreePageController() = default;

    // Tie-break of the in-page search once `key` compared equal to entry
    // `itemNo`: -1, 0 or 1 as the entry (key, recordID) sorts before, at or
    // after that entry.
    virtual int CompareWithEntry(bool useRecords, int32_t sessionID, const uint8_t* key, const uint8_t* recordID,
                                 int32_t itemNo) = 0;
    // Adds the entry (key, data) to the subtree of this page.
    virtual void Insert(int32_t sessionID, const uint8_t* key, const uint8_t* data, TZODKeyPath& keyPath) = 0;
    // Removes the entry (key, data) from the subtree; false when it is not
    // there.
    virtual bool Delete(int32_t sessionID, const uint8_t* key, const uint8_t* data, TZODKeyPath& keyPath) = 0;
    // Frees the pages of the subtree (the root only when !keepRoot).
    virtual void FreePages(int32_t sessionID, bool keepRoot) = 0;
    // Checks the order and links of the subtree.
    virtual void CheckIntegrity(int32_t sessionID, TZODKeyPath& keyPath) = 0;
    // Pushes the path of the exact entry (key, data); false when absent.
    virtual bool FindEntry(int32_t sessionID, const uint8_t* key, const uint8_t* data, TZODKeyPath& keyPath) = 0;
    // Pushes the path of the first / last entry of the subtree.
    virtual bool First(int32_t sessionID, TZODKeyPath& keyPath) = 0;
    virtual bool Last(int32_t sessionID, TZODKeyPath& keyPath) = 0;
    // Pushes the path of the first (forward) or last entry that satisfies
    // `mode` against `key`.
    virtual bool Seek(int32_t sessionID, bool forward, const uint8_t* key, TZODConditionType mode,
                      TZODKeyPath& keyPath) = 0;
    // Copies the key (and payload) of the first / last entry of the subtree.
    virtual void GetFirstKey(int32_t sessionID, uint8_t* key) = 0;
    virtual void GetLastKey(int32_t sessionID, uint8_t* key) = 0;
    virtual void GetFirstKeyAndData(int32_t sessionID, uint8_t* key, uint8_t* data) = 0;
    virtual void GetLastKeyAndData(int32_t sessionID, uint8_t* key, uint8_t* data) = 0;

protected:
    TZODBTreePage& page_;
};

} // namespace zod
