// TZODBTreeLeafController (see btree_leaf_controller.h).
#include "engine/storage/btree/btree_leaf_controller.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/btree/btree_errors.h"
#include "engine/storage/btree/btree_page.h"

#include <cstring>

namespace zod {

// Performs searches, changes and checks on the entries of one leaf, where a descent through the
// tree ends. An operation finds a position in the page, then changes the page or pushes that
// position on the caller's key path, which the inner levels have already filled down to the
// parent. Searches that find nothing leave the path as they got it. Deletions also pass position
// hints from one call to the next through the key reference.
int TZODBTreeLeafController::CompareWithEntry(bool, int32_t, const uint8_t*, const uint8_t* recordID, int32_t itemNo) {
    return CompareRecordIDs(recordID, page_.ItemData(itemNo), page_.PayloadSize());
}

void TZODBTreeLeafController::Insert(int32_t sessionID, const uint8_t* key, const uint8_t* data,
                                     TZODKeyPath& keyPath) {
    const int32_t p = page_.SearchInPage(true, sessionID, key, data, 0, nullptr, TZODBTreePage::SearchAnyEqual);
    page_.InsertItemAt(p, key, data);
    // The entry goes in before the size test, so a split distributes it along with the old ones.
    // Split receives the key path in place of the push below.
    if (page_.IsOverfull()) {
        page_.Split(sessionID, keyPath);
    } else {
        page_.MarkModified();
        // The count is read after the insertion: a new entry at position 2 of a leaf that held 5
        // is pushed as (page, 2, 6).
        keyPath.Push(page_.PageNo(), p, page_.ItemCount());
    }
}

bool TZODBTreeLeafController::Delete(int32_t sessionID, const uint8_t* key, const uint8_t* data,
                                     TZODKeyPath& keyPath) {
    // Deletions in key order find their entry where the previous one was
    // taken out (or just in front of it): the search starts there.
    TZODBTreeKeyRef::TZODSearchHint& hint = page_.KeyRef()->DeleteHints[static_cast<std::size_t>(page_.Depth())];
    // A miss returns before the hint, the path or the page is changed.
    if (!FindEntryFrom(sessionID, key, data, keyPath, hint.Start())) return false;
    // After a deletion at 7, one found at 6, 7 or 8 makes the next search start at its position;
    // one found at 12 ends the run, and Start() gives -1.
    hint.Note(keyPath.Entry(keyPath.Count() - 1).ItemNo);
    // The leaf's own level leaves the path: merges climb from its parent.
    const int32_t p = keyPath.Entry(keyPath.Count() - 1).ItemNo;
    keyPath.Pop();
    page_.RemoveItemAt(p);
    page_.MarkModified();
    if (!page_.IsRoot() && page_.IsUnderfull()) page_.TryMerge(sessionID, keyPath);
    return true;
}

void TZODBTreeLeafController::FreePages(int32_t sessionID, bool keepRoot) {
    if (!(page_.IsRoot() && keepRoot)) page_.FreePageNo(sessionID, page_.PageNo());
}

// Compares stored keys without asking for record reads. Where a column is truncated, equal stored
// keys may stand for different values, so their payload order proves nothing and is not tested.
void TZODBTreeLeafController::CheckIntegrity(int32_t, TZODKeyPath&) {
    TZODBTreeKeyRef& keyRef = *page_.KeyRef();
    const bool untruncated = !keyRef.HasTruncatedColumns();
    const int32_t count = page_.ItemCount();
    for (int32_t i = 0; i + 1 < count; ++i) {
        const int c = keyRef.CompareKeys(page_.ItemKey(i), page_.ItemKey(i + 1), false, -1, nullptr, nullptr);
        const bool recordsOutOfOrder =
            c == 0 && untruncated &&
            CompareRecordIDs(page_.ItemData(i), page_.ItemData(i + 1), page_.PayloadSize()) >= 0;
        if (c > 0 || recordsOutOfOrder)
            throw EZODException::CreateFmt(kErrBTreeLeafOrder, "Index integrity error. PageNo=%d EntryNo=%d",
                                           page_.PageNo(), i);
    }
}

bool TZODBTreeLeafController::FindEntry(int32_t sessionID, const uint8_t* key, const uint8_t* data,
                                        TZODKeyPath& keyPath) {
    return FindEntryFrom(sessionID, key, data, keyPath, -1);
}

bool TZODBTreeLeafController::FindEntryFrom(int32_t sessionID, const uint8_t* key, const uint8_t* data,
                                            TZODKeyPath& keyPath, int32_t hint) {
    const int32_t count = page_.ItemCount();
    const int32_t payloadSize = page_.PayloadSize();
    // Payloads are ordered only among equal keys, so without a key the leaf is scanned from its
    // start.
    if (key == nullptr) {
        for (int32_t p = 0; p < count; ++p) {
            if (CompareRecordIDs(page_.ItemData(p), data, payloadSize) == 0) {
                keyPath.Push(page_.PageNo(), p, count);
                return true;
            }
        }
        return false;
    }
    int32_t outcome = 0;
    int32_t p =
        page_.SearchInPage(true, sessionID, key, data, 0, &outcome, TZODBTreePage::SearchFirstEqual, hint);
    if (outcome != TZODBTreePage::SearchFound) return false;
    TZODBTreeKeyRef& keyRef = *page_.KeyRef();
    // The walk does not stop early at a larger payload, since truncated keys need not keep payload
    // order. With one key at entries 1 and 2 and payloads 4 and 9, looking for 9 starts at 1 and
    // ends at 2.
    while (CompareRecordIDs(page_.ItemData(p), data, payloadSize) != 0) {
        ++p;
        if (p >= count || keyRef.CompareKeys(key, page_.ItemKey(p), false, sessionID, nullptr, nullptr) != 0)
            return false;
    }
    keyPath.Push(page_.PageNo(), p, count);
    return true;
}

bool TZODBTreeLeafController::First(int32_t, TZODKeyPath& keyPath) {
    const int32_t count = page_.ItemCount();
    if (count == 0) return false;
    keyPath.Push(page_.PageNo(), 0, count);
    return true;
}

bool TZODBTreeLeafController::Last(int32_t, TZODKeyPath& keyPath) {
    const int32_t count = page_.ItemCount();
    if (count == 0) return false;
    keyPath.Push(page_.PageNo(), count - 1, count);
    return true;
}

// Forward stops at the first entry that meets the condition, backward at the last. With keys 10,
// 20, 20, 30 and key 20, ctEqual gives 1 or 2, ctLess 0 either way, ctGreater 3, ctLessOrEqual 0
// or 2 and ctGreaterOrEqual 1 or 3.
bool TZODBTreeLeafController::Seek(int32_t sessionID, bool forward, const uint8_t* key, TZODConditionType mode,
                                   TZODKeyPath& keyPath) {
    const int32_t count = page_.ItemCount();
    if (count == 0) return false;
    int32_t p = forward ? 0 : count - 1;
    if (key != nullptr && mode != ctNone) {
        int32_t outcome = 0;
        auto search = [&](int32_t searchMode) {
            return page_.SearchInPage(true, sessionID, key, nullptr, 0, &outcome, searchMode);
        };
        switch (mode) {
        case ctEqual:
            p = search(forward ? TZODBTreePage::SearchFirstEqual : TZODBTreePage::SearchLastEqual);
            if (outcome != TZODBTreePage::SearchFound) return false;
            break;
        case ctLess:
            // Entries before the first equal one (or the insertion point).
            p = search(TZODBTreePage::SearchFirstEqual) - 1;
            if (p < 0) return false;
            if (forward) p = 0;
            break;
        case ctGreater:
            p = search(TZODBTreePage::SearchLastEqual);
            // A miss already yields the insertion point, which is the first greater entry: 25
            // among 10, 20, 20, 30 gives 3.
            if (outcome == TZODBTreePage::SearchFound) ++p;
            if (p >= count) return false;
            if (!forward) p = count - 1;
            break;
        case ctLessOrEqual:
            p = search(forward ? TZODBTreePage::SearchFirstEqual : TZODBTreePage::SearchLastEqual);
            if (outcome == TZODBTreePage::SearchNotFound) --p;
            if (p < 0) return false;
            if (forward) p = 0;
            break;
        case ctGreaterOrEqual:
            // Backward needs only to know that some entry qualifies, as the answer is then the
            // last entry; any equal one will do.
            p = search(forward ? TZODBTreePage::SearchFirstEqual : TZODBTreePage::SearchAnyEqual);
            if (p >= count) return false;
            if (!forward) p = count - 1;
            break;
        default:
            return false;
        }
    }
    keyPath.Push(page_.PageNo(), p, count);
    return true;
}

// An empty leaf yields zero bytes, so the caller's KeySize buffer is filled in either case.
void TZODBTreeLeafController::GetFirstKey(int32_t, uint8_t* key) {
    if (page_.ItemCount() == 0)
        std::memset(key, 0, page_.KeySize());
    else
        std::memcpy(key, page_.ItemKey(0), page_.KeySize());
}

void TZODBTreeLeafController::GetLastKey(int32_t, uint8_t* key) {
    const int32_t count = page_.ItemCount();
    if (count == 0)
        std::memset(key, 0, page_.KeySize());
    else
        std::memcpy(key, page_.ItemKey(count - 1), page_.KeySize());
}

void TZODBTreeLeafController::GetFirstKeyAndData(int32_t sessionID, uint8_t* key, uint8_t* data) {
    GetFirstKey(sessionID, key);
    if (page_.ItemCount() == 0)
        std::memset(data, 0, static_cast<std::size_t>(page_.PayloadSize()));
    else
        std::memcpy(data, page_.ItemData(0), static_cast<std::size_t>(page_.PayloadSize()));
}

void TZODBTreeLeafController::GetLastKeyAndData(int32_t sessionID, uint8_t* key, uint8_t* data) {
    GetLastKey(sessionID, key);
    const int32_t count = page_.ItemCount();
    if (count == 0)
        std::memset(data, 0, static_cast<std::size_t>(page_.PayloadSize()));
    else
        std::memcpy(data, page_.ItemData(count - 1), static_cast<std::size_t>(page_.PayloadSize()));
}

} // namespace zod
