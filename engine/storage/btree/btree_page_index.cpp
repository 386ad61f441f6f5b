// TZODBTreePageIndex (see btree_page_index.h).
#include "engine/storage/btree/btree_page_index.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/btree/btree_errors.h"
#include "engine/storage/btree/btree_page.h"
#include "engine/storage/btree/key_path_stepping.h"
#include "engine/storage/format/little_endian.h"

namespace zod {
namespace {

// Callers pass their own code with the same text, so the number alone tells which operation ran
// without a root.
[[noreturn]] void InvalidIndexPageNumber(int32_t code) {
    throw EZODException(code, "Index error: invalid page number");
}

} // namespace

TZODBTreePageIndex::TZODBTreePageIndex(TZODPageManager* pageManager) : pageManager_(pageManager) {}

TZODBTreePageIndex::~TZODBTreePageIndex() = default;

// An earlier tree is not freed here: the old root number is simply overwritten, so DropTree has to
// come first if one exists.
void TZODBTreePageIndex::CreateTree(int32_t sessionID) {
    TZODBTreePage root(pageManager_, &keyRef_);
    root.AddNew(sessionID);
    root.InitRoot();
    root.MarkModified();
    // Taken over last, so an exception from the page cache while the page is being set up leaves
    // the previous root number in place.
    rootPageNo_ = root.PageNo();
}

void TZODBTreePageIndex::DropTree(int32_t sessionID) {
    if (rootPageNo_ == -1) return;
    TZODBTreePage root(pageManager_, &keyRef_);
    root.Open(sessionID, rootPageNo_);
    root.FreePages(sessionID, false);
    // Reset only once the pages are freed. From then on a second DropTree or an EmptyTree returns
    // at once, while searches raise their no-root error.
    rootPageNo_ = -1;
}

void TZODBTreePageIndex::EmptyTree(int32_t sessionID) {
    if (rootPageNo_ == -1) return;
    TZODBTreePage root(pageManager_, &keyRef_);
    root.Open(sessionID, rootPageNo_);
    // Keeping the root page allocated means rootPageNo_ stays valid, so the owner has no new
    // number to persist.
    root.FreePages(sessionID, true);
    // Must follow FreePages, which still needs the root's old entries to reach the pages below it.
    root.InitRoot();
    root.MarkModified();
}

bool TZODBTreePageIndex::First(int32_t sessionID, TZODKeyPath& keyPath) {
    if (rootPageNo_ == -1) InvalidIndexPageNumber(kErrPageIndexFirstNoRoot);
    // The tree operations push onto the path they are given, so entries left from an earlier
    // search would end up in front of the new ones.
    keyPath.Clear();
    TZODBTreePage root(pageManager_, &keyRef_);
    root.Open(sessionID, rootPageNo_);
    return root.First(sessionID, keyPath);
}

bool TZODBTreePageIndex::Last(int32_t sessionID, TZODKeyPath& keyPath) {
    if (rootPageNo_ == -1) InvalidIndexPageNumber(kErrPageIndexLastNoRoot);
    keyPath.Clear();
    TZODBTreePage root(pageManager_, &keyRef_);
    root.Open(sessionID, rootPageNo_);
    return root.Last(sessionID, keyPath);
}

bool TZODBTreePageIndex::Next(int32_t sessionID, TZODKeyPath& keyPath) {
    // The two codes keep the failures apart: the first is for a path without a position, the
    // second for a neighbour page that is missing.
    return StepKeyPath(*pageManager_, keyRef_, sessionID, keyPath, true, kErrPageIndexNextPosition,
                       kErrPageIndexNextPage);
}

bool TZODBTreePageIndex::Prior(int32_t sessionID, TZODKeyPath& keyPath) {
    return StepKeyPath(*pageManager_, keyRef_, sessionID, keyPath, false, kErrPageIndexPriorPosition,
                       kErrPageIndexPriorPage);
}

// With a leaf holding pages 3, 7 and 9, a path at item 1 and pageNo 7, a forward step yields
// neighbour 9 and item 2. Had page 3 been removed meanwhile, item 1 would hold 9 instead of 7 and
// the answer would be false.
bool TZODBTreePageIndex::StepWithinLeaf(int32_t sessionID, TZODKeyPath& keyPath, int32_t pageNo, bool forward,
                                        int32_t& neighbour) noexcept {
    if (keyPath.Count() == 0) return false;
    TZODKeyPathEntry& entry = keyPath.Entry(keyPath.Count() - 1);
    try {
        TZODBTreePage leaf(pageManager_, &keyRef_);
        leaf.Open(sessionID, entry.PageNo);
        const int32_t items = leaf.ItemCount();
        const int32_t next = entry.ItemNo + (forward ? 1 : -1);
        // The order matters: the page must be a leaf with 4-byte keys and both positions must lie
        // inside it before any key is read. The page may have changed since the path was taken, so
        // the key comparison comes last and confirms that the entry is still the expected one.
        if (!leaf.IsLeaf() || leaf.KeySize() != 4 || entry.ItemNo < 0 || entry.ItemNo >= items || next < 0 ||
            next >= items || LoadLE<int32_t>(leaf.ItemKey(entry.ItemNo)) != pageNo)
            return false;
        // The last read that can fail comes before the path is touched, so a failure leaves the
        // path as it was.
        neighbour = LoadLE<int32_t>(leaf.ItemKey(next));
        entry.ItemNo = next;
        entry.ItemCount = items;
        return true;
    } catch (...) {
        // The function is noexcept, so an escaping exception would end the process; a read error
        // therefore becomes the same answer as a changed leaf.
        return false;
    }
}

bool TZODBTreePageIndex::FindPage(int32_t sessionID, int32_t pageNo, TZODKeyPath& keyPath) {
    if (rootPageNo_ == -1) InvalidIndexPageNumber(kErrPageIndexFindNoRoot);
    keyPath.Clear();
    uint8_t key[4];
    // Same byte order in which keys are read back elsewhere in this class; a search key in another
    // order would not match the stored ones.
    StoreLE<int32_t>(key, pageNo);
    TZODBTreePage root(pageManager_, &keyRef_);
    root.Open(sessionID, rootPageNo_);
    return root.Seek(sessionID, true, key, ctEqual, keyPath);
}

uint16_t TZODBTreePageIndex::GetValue(int32_t sessionID, const TZODKeyPath& keyPath) {
    uint8_t data[2];
    ReadKeyPathEntry(*pageManager_, keyRef_, sessionID, keyPath, nullptr, data, kErrPageIndexGetValuePosition);
    return LoadLE<uint16_t>(data);
}

int32_t TZODBTreePageIndex::GetKey(int32_t sessionID, const TZODKeyPath& keyPath) {
    uint8_t key[4];
    ReadKeyPathEntry(*pageManager_, keyRef_, sessionID, keyPath, key, nullptr, kErrPageIndexGetKeyPosition);
    return LoadLE<int32_t>(key);
}

// Only overwrites the count: a value of 0 does not take the entry out, which is the job of
// ReduceOrSetPage.
void TZODBTreePageIndex::SetValue(int32_t sessionID, const TZODKeyPath& keyPath, uint16_t value) {
    if (keyPath.Count() == 0) throw EZODException(kErrPageIndexSetValuePosition, "Index error: invalid position");
    const TZODKeyPathEntry& entry = keyPath.Entry(keyPath.Count() - 1);
    TZODBTreePage leaf(pageManager_, &keyRef_);
    leaf.Open(sessionID, entry.PageNo);
    if (entry.ItemNo < 0 || entry.ItemNo >= leaf.ItemCount())
        throw EZODException(kErrPageIndexSetValuePosition, "Index error: invalid position");
    StoreLE<uint16_t>(leaf.ItemData(entry.ItemNo), value);
    leaf.MarkModified();
}

// From page 7 in leaves (3, 7) and (9, 12), a forward walk visits 7, 9, 12 and a backward one 7,
// 3. The current leaf stays open while `visit` runs.
void TZODBTreePageIndex::Walk(int32_t sessionID, const TZODKeyPath& start, bool forward,
                              const std::function<bool(int32_t pageNo, uint16_t value)>& visit) {
    if (start.Count() == 0) return;
    const TZODKeyPathEntry& entry = start.Entry(start.Count() - 1);
    const int32_t step = forward ? 1 : -1;
    int32_t pageNo = entry.PageNo;
    bool atStart = true;
    // A chain longer than the storage has pages goes round in a circle.
    const int64_t pageLimit = pageManager_->GetTotalPageCount();
    int64_t visited = 0;
    TZODBTreePage leaf(pageManager_, &keyRef_);
    while (pageNo != -1) {
        // With 10 pages in the storage, the tenth leaf is still visited and the eleventh raises.
        if (++visited > pageLimit)
            throw EZODException::CreateFmt(kErrBTreeLeafCycle, "Index is damaged: circular leaf links. PageNo=%d",
                                           pageNo);
        leaf.Open(sessionID, pageNo);
        const int32_t count = leaf.ItemCount();
        // The start leaf from the path's entry, every further one from its
        // near end.
        int32_t i = atStart ? entry.ItemNo : (forward ? 0 : count - 1);
        atStart = false;
        // Testing both ends serves both directions and also passes over an empty leaf: backwards,
        // i starts at -1 and the body never runs.
        for (; i >= 0 && i < count; i += step) {
            if (!visit(LoadLE<int32_t>(leaf.ItemKey(i)), LoadLE<uint16_t>(leaf.ItemData(i)))) return;
        }
        // The link is read while the leaf is still held; after Release its content may no longer
        // be used.
        pageNo = forward ? leaf.RightPageNo() : leaf.LeftPageNo();
        leaf.Release();
    }
}

bool TZODBTreePageIndex::LeafWithSpace(int32_t sessionID, int32_t leafPageNo, bool fromEnd, int32_t needed,
                                       int32_t& pageNo) {
    TZODBTreePage leaf(pageManager_, &keyRef_);
    leaf.Open(sessionID, leafPageNo);
    const int32_t count = leaf.ItemCount();
    // Computed once, since RoomBound is virtual and depends only on `needed`, not on the entry.
    const int64_t bound = RoomBound(needed);
    for (int32_t k = 0; k < count; ++k) {
        const int32_t i = fromEnd ? count - 1 - k : k;
        // Strictly below: with a bound of 100, a count of 99 qualifies and 100 does not.
        if (int64_t{LoadLE<uint16_t>(leaf.ItemData(i))} < bound) {
            pageNo = LoadLE<int32_t>(leaf.ItemKey(i));
            return true;
        }
    }
    return false;
}

bool TZODBTreePageIndex::FindPageWithSpace(int32_t sessionID, int32_t needed, int32_t& pageNo) {
    // Every entry of the two end leaves is offered: pages in the middle of
    // the index are not searched, so the cost stays at two leaf pages.
    TZODKeyPath path;
    // Last and First clear the path themselves, so one path serves both searches. An empty tree
    // ends here with false.
    if (!Last(sessionID, path)) return false;
    const int32_t lastLeaf = path.Entry(path.Count() - 1).PageNo;
    if (LeafWithSpace(sessionID, lastLeaf, true, needed, pageNo)) return true;
    if (!First(sessionID, path)) return false;
    const int32_t firstLeaf = path.Entry(path.Count() - 1).PageNo;
    // In a tree of a single leaf both ends are the same page, which has already been searched in
    // full.
    return firstLeaf != lastLeaf && LeafWithSpace(sessionID, firstLeaf, false, needed, pageNo);
}

void TZODBTreePageIndex::AddToPage(int32_t sessionID, int32_t amount, int32_t pageNo) {
    if (rootPageNo_ == -1) InvalidIndexPageNumber(kErrPageIndexAddNoRoot);
    TZODKeyPath path;
    if (!FindPage(sessionID, pageNo, path)) {
        uint8_t key[4];
        uint8_t data[2];
        StoreLE<int32_t>(key, pageNo);
        StoreLE<uint16_t>(data, static_cast<uint16_t>(amount));
        path.Clear();
        TZODBTreePage root(pageManager_, &keyRef_);
        root.Open(sessionID, rootPageNo_);
        // rootPageNo_ is not updated afterwards, so this relies on the tree keeping its root on
        // the same page when it grows.
        root.Insert(sessionID, key, data, path);
        return;
    }
    // The entry's leaf is taken once for reading the count and storing the
    // new one (GetValue and SetValue would take it twice).
    const TZODKeyPathEntry& entry = path.Entry(path.Count() - 1);
    TZODBTreePage leaf(pageManager_, &keyRef_);
    leaf.Open(sessionID, entry.PageNo);
    if (entry.ItemNo < 0 || entry.ItemNo >= leaf.ItemCount())
        throw EZODException(kErrPageIndexGetValuePosition, "Index error: invalid position");
    const uint16_t value = LoadLE<uint16_t>(leaf.ItemData(entry.ItemNo));
    // Tested before the store, so a refused addition leaves the leaf unchanged. The narrowing
    // below relies on RoomBound admitting no sum above 65535.
    if (!HasRoom(value, amount))
        throw EZODException(kErrPageIndexFull, "Cannot add data item to page. Page is full");
    StoreLE<uint16_t>(leaf.ItemData(entry.ItemNo), static_cast<uint16_t>(value + amount));
    leaf.MarkModified();
}

void TZODBTreePageIndex::ReduceOrSetPage(int32_t sessionID, int32_t amount, int32_t pageNo, int32_t newValue) {
    if (rootPageNo_ == -1) throw EZODException(kErrPageIndexReduceNoRoot, "Invalid page number");
    TZODKeyPath path;
    if (!FindPage(sessionID, pageNo, path)) throw EZODException(kErrPageIndexReduceUnknown, "Invalid page number");
    uint16_t value = 0;
    {
        // The entry's leaf is taken once for reading the count and storing
        // the new one (GetValue and SetValue would take it twice); it is
        // given back before a removal descends from the root.
        const TZODKeyPathEntry& entry = path.Entry(path.Count() - 1);
        TZODBTreePage leaf(pageManager_, &keyRef_);
        leaf.Open(sessionID, entry.PageNo);
        if (entry.ItemNo < 0 || entry.ItemNo >= leaf.ItemCount())
            throw EZODException(kErrPageIndexGetValuePosition, "Index error: invalid position");
        value = LoadLE<uint16_t>(leaf.ItemData(entry.ItemNo));
        // From a count of 5, an amount of 2 stores 3, an amount of 5 gives 0 and leads to the
        // removal below, and an amount of 6 raises.
        if (newValue < 0) {
            // Taking away more than the page holds would wrap the uint16
            // count round to a huge value; it is refused like reducing an
            // empty page.
            if (value == 0 || value < amount)
                throw EZODException(kErrPageIndexReduceEmpty, "Index error: page is empty");
            newValue = value - amount;
        }
        // Only a new count of 0 gets past this block, whose end closes the leaf.
        if (newValue != 0) {
            StoreLE<uint16_t>(leaf.ItemData(entry.ItemNo), static_cast<uint16_t>(newValue));
            leaf.MarkModified();
            return;
        }
    }
    uint8_t key[4];
    uint8_t data[2];
    StoreLE<int32_t>(key, pageNo);
    // Delete looks for the exact pair of key and data, so it needs the count still stored in the
    // leaf, not the new one: reducing 5 by 5 deletes (pageNo, 5).
    StoreLE<uint16_t>(data, value);
    // FindPage filled the path; Delete gets an empty one for its own descent from the root.
    path.Clear();
    TZODBTreePage root(pageManager_, &keyRef_);
    root.Open(sessionID, rootPageNo_);
    root.Delete(sessionID, key, data, path);
}

} // namespace zod
