// TZODBTreeNodeController (see btree_node_controller.h).
#include "engine/storage/btree/btree_node_controller.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/btree/btree_errors.h"
#include "engine/storage/btree/btree_page.h"

#include <algorithm>
#include <cstring>

namespace zod {
namespace {

// Routes tree operations from an inner page to its children and checks that separators, sibling
// links and subtrees agree. An insertion or deletion picks one child by an in-page search, while
// lookups and seeks try the children in the range that ChildRange works out. These push the page's
// level on the key path before they enter the child, so the path runs from the root towards the
// leaf; a lookup or seek that fails in a child pops the level again. The first and last keys of a
// subtree are read from its leaves, not from separators.
[[noreturn]] void IntegrityError(int32_t code, int32_t pageNo, int32_t entryNo) {
    throw EZODException::CreateFmt(code, "Index integrity error. PageNo=%d EntryNo=%d", pageNo, entryNo);
}

// A view of child `itemNo` of `parent`, opened for the scope.
class ChildView {
public:
    ChildView(TZODBTreePage& parent, int32_t sessionID, int32_t itemNo)
        : view_(parent.PageManager(), parent.KeyRef()) {
        view_.OpenChild(parent, sessionID, itemNo);
    }
    TZODBTreePage* operator->() { return &view_; }
    TZODBTreePage& operator*() { return view_; }

private:
    TZODBTreePage view_;
};

} // namespace

// Judges entry itemNo by the first leaf entry below it, not by its separator, whose stored bytes
// can tie when a column is truncated.
int TZODBTreeNodeController::CompareWithEntry(bool, int32_t sessionID, const uint8_t* key, const uint8_t* recordID,
                                              int32_t itemNo) {
    TZODBTreeKeyRef& keyRef = *page_.KeyRef();
    const int32_t dataSize = keyRef.DataSize;
    const int32_t size = int32_t{page_.KeySize()} + dataSize;
    // Ties are common with duplicate keys: small keys stay on the stack.
    uint8_t local[256];
    ZODBuffer heap;
    // With 40 key bytes and a 6-byte payload, 46 bytes fit on the stack; 300 and 6 need the heap
    // block. The payload follows the key in either case.
    if (size > static_cast<int32_t>(sizeof local)) heap = AllocZODBuffer(size);
    uint8_t* firstKey = heap ? heap.get() : local;
    uint8_t* firstData = firstKey + page_.KeySize();
    {
        // The inner scope ends the child's view before the comparison, which may read records;
        // firstKey and firstData are copies and outlive it.
        ChildView child(page_, sessionID, itemNo);
        child->GetFirstKeyAndData(sessionID, firstKey, firstData);
    }
    const int c = keyRef.CompareKeys(key, firstKey, true, sessionID, recordID, firstData);
    // Without a recordID a tie on the key stays 0, as there is no payload to decide it.
    return c != 0 || recordID == nullptr ? c : CompareRecordIDs(recordID, firstData, dataSize);
}

void TZODBTreeNodeController::Insert(int32_t sessionID, const uint8_t* key, const uint8_t* data,
                                     TZODKeyPath& keyPath) {
    int32_t outcome = 0;
    // The search begins at entry 1, because entry 0 may carry a zero key and leads to what lies
    // below separator 1.
    int32_t p = page_.SearchInPage(false, sessionID, key, data, 1, &outcome, TZODBTreePage::SearchAnyEqual);
    // A miss gives the insertion point, and the child in front of it covers the key: with
    // separators 20 at 1 and 40 at 2, key 30 gives 2 and goes to child 1, key 10 gives 1 and goes
    // to child 0.
    if (outcome == TZODBTreePage::SearchNotFound) --p;
    keyPath.Push(page_.PageNo(), p, page_.ItemCount());
    ChildView child(page_, sessionID, p);
    child->Insert(sessionID, key, data, keyPath);
}

bool TZODBTreeNodeController::Delete(int32_t sessionID, const uint8_t* key, const uint8_t* data,
                                     TZODKeyPath& keyPath) {
    int32_t outcome = 0;
    // Deletions in key order take the same child, or its neighbour, one
    // after the other: the search starts where the previous one ended.
    TZODBTreeKeyRef::TZODSearchHint& hint = page_.KeyRef()->DeleteHints[static_cast<std::size_t>(page_.Depth())];
    int32_t p = page_.SearchInPage(false, sessionID, key, data, 1, &outcome, TZODBTreePage::SearchAnyEqual,
                                   hint.Start());
    // Noted before the step back to the child, since the next search starts from a search position
    // and not from a child number.
    hint.Note(p);
    if (outcome == TZODBTreePage::SearchNotFound) --p;
    keyPath.Push(page_.PageNo(), p, page_.ItemCount());
    ChildView child(page_, sessionID, p);
    return child->Delete(sessionID, key, data, keyPath);
}

void TZODBTreeNodeController::FreePages(int32_t sessionID, bool keepRoot) {
    const int32_t count = page_.ItemCount();
    // Children go first, as they are opened through this page's entries. keepRoot is handed down
    // unchanged and spares only a page for which IsRoot() holds.
    for (int32_t i = 0; i < count; ++i) {
        ChildView child(page_, sessionID, i);
        child->FreePages(sessionID, keepRoot);
    }
    if (!(page_.IsRoot() && keepRoot)) page_.FreePageNo(sessionID, page_.PageNo());
}

void TZODBTreeNodeController::CheckIntegrity(int32_t sessionID, TZODKeyPath& keyPath) {
    const int32_t pageNo = page_.PageNo();
    const int32_t count = page_.ItemCount();
    for (int32_t i = 0; i < count; ++i) {
        const int32_t childPageNo = page_.ChildPageNo(i);
        // A child naming a page above it would make the walk endless (a
        // child naming this page is caught one level down, once this page
        // is on the path).
        if (keyPath.ContainsPage(childPageNo))
            throw EZODException::CreateFmt(kErrBTreeCircularLink,
                                           "Index integrity error. Circular links. PageNo=%d EntryNo=%d", pageNo, i);
        // This page joins the path before the child is checked, so a descendant that points back
        // to it is caught by ContainsPage.
        keyPath.Push(pageNo, i, count);
        {
            ChildView child(page_, sessionID, i);
            // Only neighbours under the same parent are compared: with children 12, 15 and 19,
            // page 15 must link left to 12 and right to 19, while the outer links of 12 and 19 are
            // not tested here.
            if (i > 0 && child->LeftPageNo() != page_.ChildPageNo(i - 1)) {
                throw EZODException::CreateFmt(kErrBTreeLeftLink,
                                               "Index integrity error. Invlaid leaf link. PageNo=%d EntryNo=%d",
                                               pageNo, i);
            }
            if (i < count - 1 && child->RightPageNo() != page_.ChildPageNo(i + 1)) {
                throw EZODException::CreateFmt(kErrBTreeRightLink,
                                               "Index integrity error. Invlaid leaf link. PageNo=%d EntryNo=%d",
                                               pageNo, i);
            }
            child->CheckIntegrity(sessionID, keyPath);
        }
        keyPath.Pop();
    }

    // Separators: ascending, and each between the last key of the child on
    // its left and the first key of the child it leads to.
    TZODBTreeKeyRef& keyRef = *page_.KeyRef();
    const int32_t keySize = page_.KeySize();
    const int32_t dataSize = keyRef.DataSize;
    const bool untruncated = !keyRef.HasTruncatedColumns();
    // One block holds both entries: with 10 key bytes and 6 payload bytes it has 32 bytes, and the
    // parts start at 0, 10, 16 and 26.
    ZODBuffer scratch = AllocZODBuffer(2 * (int64_t{keySize} + dataSize));
    uint8_t* lastKey = scratch.get();
    uint8_t* lastData = lastKey + keySize;
    uint8_t* firstKey = lastData + dataSize;
    uint8_t* firstData = firstKey + keySize;
    auto compare = [&](const uint8_t* a, const uint8_t* b) {
        return keyRef.CompareKeys(a, b, false, -1, nullptr, nullptr);
    };
    // Runs after the walk above, so the descents to first and last entries cross subtrees already
    // checked for circles. Entry 0 has no left neighbour and may hold a zero key, so its separator
    // is not compared.
    for (int32_t i = 1; i < count; ++i) {
        if (i + 1 < count && compare(page_.ItemKey(i), page_.ItemKey(i + 1)) > 0)
            IntegrityError(kErrBTreeNodeOrder, pageNo, i);
        {
            ChildView left(page_, sessionID, i - 1);
            left->GetLastKeyAndData(sessionID, lastKey, lastData);
        }
        {
            ChildView right(page_, sessionID, i);
            right->GetFirstKeyAndData(sessionID, firstKey, firstData);
        }
        // Equality passes on either side: last key 20, separator 20 and first key 20 are valid
        // with duplicates, and so is a first key of 25.
        if (compare(lastKey, page_.ItemKey(i)) > 0) IntegrityError(kErrBTreeLeftChildAbove, pageNo, i);
        if (compare(firstKey, page_.ItemKey(i)) < 0) IntegrityError(kErrBTreeRightChildBelow, pageNo, i);
        // The leaf check sees pairs within one page only; this one covers equal keys that run
        // across the border between two children.
        if (untruncated && compare(lastKey, firstKey) == 0 && CompareRecordIDs(lastData, firstData, dataSize) >= 0)
            IntegrityError(kErrBTreeRecordOrder, pageNo, i);
    }
}

// Sets lo and hi to the inclusive range of children that may hold a match. A child in the range
// can still have none, so callers must be ready to try the next.
void TZODBTreeNodeController::ChildRange(int32_t sessionID, const uint8_t* key, TZODConditionType mode, int32_t& lo,
                                         int32_t& hi) {
    const int32_t count = page_.ItemCount();
    lo = 0;
    hi = count - 1;
    if (count == 0 || key == nullptr || mode == ctNone) return;
    // The rules below take each separator i as a boundary V between the
    // last entry of child i - 1 and the first entry of child i, and need
    // the key's exact order against it. A separator's stored bytes give it
    // unless they tie with the key while a compared column keeps only a
    // prefix; the search then compares with the first entry of child i,
    // reading records. Either boundary lies between the two children, so
    // the boundaries ascend and the binary search stays sound.
    int32_t outcome = 0;
    auto search = [&](int32_t searchMode) {
        return page_.SearchInPage(true, sessionID, key, nullptr, 1, &outcome, searchMode);
    };
    switch (mode) {
    case ctEqual: {
        // Equal keys may also end the child in front of the first equal
        // separator.
        lo = search(TZODBTreePage::SearchFirstEqual) - 1;
        // With separators 20, 20, 40 at entries 1 to 3, key 20 finds 1 and then 2, giving children
        // 0 to 2; key 30 misses at 3, and child 2 alone remains.
        hi = outcome == TZODBTreePage::SearchFound ? search(TZODBTreePage::SearchLastEqual) : lo;
        break;
    }
    case ctLess:
        hi = search(TZODBTreePage::SearchFirstEqual) - 1;
        break;
    // Children in front of the last equal separator hold nothing greater than the key: with
    // separators 20, 20, 40, key 20 gives lo = 2. Key 30 misses at 3 and also gives 2.
    case ctGreater: {
        const int32_t p = search(TZODBTreePage::SearchLastEqual);
        lo = outcome == TZODBTreePage::SearchNotFound ? p - 1 : p;
        break;
    }
    case ctLessOrEqual: {
        const int32_t p = search(TZODBTreePage::SearchLastEqual);
        hi = outcome == TZODBTreePage::SearchNotFound ? p - 1 : p;
        break;
    }
    case ctGreaterOrEqual:
        lo = search(TZODBTreePage::SearchFirstEqual) - 1;
        break;
    default:
        break;
    }
    lo = std::max(lo, 0);
    hi = std::min(hi, count - 1);
}

bool TZODBTreeNodeController::FindEntry(int32_t sessionID, const uint8_t* key, const uint8_t* data,
                                        TZODKeyPath& keyPath) {
    int32_t lo = 0;
    int32_t hi = 0;
    // A payload alone does not tell which child holds it, so without a key ctNone selects the full
    // range.
    ChildRange(sessionID, key, key != nullptr ? ctEqual : ctNone, lo, hi);
    const int32_t count = page_.ItemCount();
    for (int32_t i = lo; i <= hi; ++i) {
        keyPath.Push(page_.PageNo(), i, count);
        ChildView child(page_, sessionID, i);
        if (child->FindEntry(sessionID, key, data, keyPath)) return true;
        keyPath.Pop();
    }
    return false;
}

bool TZODBTreeNodeController::First(int32_t sessionID, TZODKeyPath& keyPath) {
    const int32_t count = page_.ItemCount();
    if (count == 0) return false;
    keyPath.Push(page_.PageNo(), 0, count);
    ChildView child(page_, sessionID, 0);
    return child->First(sessionID, keyPath);
}

bool TZODBTreeNodeController::Last(int32_t sessionID, TZODKeyPath& keyPath) {
    const int32_t count = page_.ItemCount();
    if (count == 0) return false;
    keyPath.Push(page_.PageNo(), count - 1, count);
    ChildView child(page_, sessionID, count - 1);
    return child->Last(sessionID, keyPath);
}

bool TZODBTreeNodeController::Seek(int32_t sessionID, bool forward, const uint8_t* key, TZODConditionType mode,
                                   TZODKeyPath& keyPath) {
    int32_t lo = 0;
    int32_t hi = 0;
    ChildRange(sessionID, key, mode, lo, hi);
    const int32_t count = page_.ItemCount();
    const int32_t step = forward ? 1 : -1;
    // Children are visited in seek order, so the first hit is the answer. For ctGreater with key
    // 20, a child holding only 20s returns false and the next one is tried. Testing both bounds
    // lets one loop serve both directions.
    for (int32_t i = forward ? lo : hi; lo <= i && i <= hi; i += step) {
        keyPath.Push(page_.PageNo(), i, count);
        ChildView child(page_, sessionID, i);
        if (child->Seek(sessionID, forward, key, mode, keyPath)) return true;
        keyPath.Pop();
    }
    return false;
}

// Goes down to the leaf because the key stored in entry 0 may be zero.
void TZODBTreeNodeController::GetFirstKey(int32_t sessionID, uint8_t* key) {
    if (page_.ItemCount() == 0) {
        std::memset(key, 0, page_.KeySize());
        return;
    }
    ChildView child(page_, sessionID, 0);
    child->GetFirstKey(sessionID, key);
}

// The last separator is only a lower bound for the last child, so the greatest key has to be read
// from the leaf.
void TZODBTreeNodeController::GetLastKey(int32_t sessionID, uint8_t* key) {
    const int32_t count = page_.ItemCount();
    if (count == 0) {
        std::memset(key, 0, page_.KeySize());
        return;
    }
    ChildView child(page_, sessionID, count - 1);
    child->GetLastKey(sessionID, key);
}

void TZODBTreeNodeController::GetFirstKeyAndData(int32_t sessionID, uint8_t* key, uint8_t* data) {
    if (page_.ItemCount() == 0) {
        std::memset(key, 0, page_.KeySize());
        std::memset(data, 0, page_.KeyRef()->DataSize);
        return;
    }
    ChildView child(page_, sessionID, 0);
    child->GetFirstKeyAndData(sessionID, key, data);
}

// An inner page without entries yields zero bytes for both parts, as an empty leaf does.
void TZODBTreeNodeController::GetLastKeyAndData(int32_t sessionID, uint8_t* key, uint8_t* data) {
    const int32_t count = page_.ItemCount();
    if (count == 0) {
        std::memset(key, 0, page_.KeySize());
        std::memset(data, 0, page_.KeyRef()->DataSize);
        return;
    }
    ChildView child(page_, sessionID, count - 1);
    child->GetLastKeyAndData(sessionID, key, data);
}

} // namespace zod
