// TZODBTreePageIndex: a B+ tree keyed by page number (TZODPageKeyRef: int32
// key, uint16 payload) that lists pages of one table with a count for each:
// the records on a record page (TZODBTreeRecordPageIndex) or the bytes used
// on a shared BLOB page (TZODBTreeBlobPageIndex). A page whose count is 0
// has no entry. The entries come in page-number order, so the index also
// gives the table's pages in physical order.
//
// The index owns its key reference; the page cache and the persistence of
// RootPageNo (in the table's metadata) belong to the owner. Not
// thread-safe: the owner runs inside the table layer's critical section.
#pragma once

#include "engine/foundation/arrays/key_path.h"
#include "engine/storage/btree/page_key_ref.h"
#include "engine/storage/pages/page_manager.h"

#include <cstdint>
#include <functional>

namespace zod {

class TZODBTreePageIndex {
public:
    // An index without tree (RootPageNo -1) in `pageManager` (not owned).
    explicit TZODBTreePageIndex(TZODPageManager* pageManager);
    virtual ~TZODBTreePageIndex();
    TZODBTreePageIndex(const TZODBTreePageIndex&) = delete;
    TZODBTreePageIndex& operator=(const TZODBTreePageIndex&) = delete;

    // Whether a page whose count is `value` can take `needed` more: the
    // count lies below RoomBound(needed).
    bool HasRoom(uint16_t value, int32_t needed) { return int64_t{value} < RoomBound(needed); }
    // The counts below which a page can take `needed` more. One bound for
    // all entries, so that the search for a page with room reads counts
    // without a call per entry.
    virtual int64_t RoomBound(int32_t needed) = 0;

    int32_t RootPageNo() const { return rootPageNo_; }
    // Adopts the root of a tree loaded by the owner.
    void SetRootPageNo(int32_t pageNo) { rootPageNo_ = pageNo; }
    TZODPageKeyRef& KeyRef() { return keyRef_; }
    TZODPageManager* PageManager() const { return pageManager_; }

    // A new page of type 12 becomes the root, an empty leaf flagged as
    // modified; RootPageNo := its number. Errors of the page cache pass
    // through.
    void CreateTree(int32_t sessionID);
    // Frees every page of the tree, the root included; RootPageNo := -1.
    // Nothing without a root.
    void DropTree(int32_t sessionID);
    // Frees every page but the root, which becomes an empty leaf again.
    // Nothing without a root.
    void EmptyTree(int32_t sessionID);

    // Clear `keyPath`, then the path of the first / last entry; false for
    // an empty tree. Raise EZODException 20115 / 20116 "Index error: invalid
    // page number" without a root.
    bool First(int32_t sessionID, TZODKeyPath& keyPath);
    bool Last(int32_t sessionID, TZODKeyPath& keyPath);
    // The neighbouring entry (StepKeyPath); false at the end. Raise 20099 /
    // 20101 "Index error: invalid position" for an empty path, 20100 /
    // 20102 "Index error: invalid page number" for a missing neighbour.
    bool Next(int32_t sessionID, TZODKeyPath& keyPath);
    bool Prior(int32_t sessionID, TZODKeyPath& keyPath);
    // One step within the leaf of a path kept from earlier: when the leaf
    // still holds page `pageNo`'s entry where the path says and a neighbour
    // entry beside it, the path moves onto that neighbour (the leaf's
    // present entry count taken over), `neighbour` gets its page number and
    // the answer is true. Otherwise (the leaf changed, the step would leave
    // it, the leaf cannot be read) false, with `keyPath` left to be taken
    // anew; never raises. Reads the leaf once.
    bool StepWithinLeaf(int32_t sessionID, TZODKeyPath& keyPath, int32_t pageNo, bool forward,
                        int32_t& neighbour) noexcept;
    // The path of page `pageNo`'s entry; false when it has none. Raises
    // 20117 "Index error: invalid page number" without a root.
    bool FindPage(int32_t sessionID, int32_t pageNo, TZODKeyPath& keyPath);
    // The count / page number of the path's entry. Raise 20107 / 20103
    // "Index error: invalid position" for an empty path.
    uint16_t GetValue(int32_t sessionID, const TZODKeyPath& keyPath);
    int32_t GetKey(int32_t sessionID, const TZODKeyPath& keyPath);
    // Stores the count of the path's entry and flags its page as modified.
    // Raises 20108 "Index error: invalid position" for an empty path.
    void SetValue(int32_t sessionID, const TZODKeyPath& keyPath, uint16_t value);

    // A page with room for `needed` (HasRoom), looked for among the entries
    // of the last leaf (from its end) and then of the first leaf (from its
    // start); false when none of them has room (the owner then allocates a
    // new page). Touches at most two leaves. Raises 20116 without a root.
    bool FindPageWithSpace(int32_t sessionID, int32_t needed, int32_t& pageNo);
    // Adds `amount` to page `pageNo`'s count; a page without entry enters
    // with count `amount` (no room check). Raises 20118 "Index error: invalid
    // page number" without a root, 20106 "Cannot add data item to page. Page
    // is full" when HasRoom refuses.
    void AddToPage(int32_t sessionID, int32_t amount, int32_t pageNo);
    // newValue >= 0: the page's count becomes newValue, and newValue 0
    // removes its entry. newValue < 0: the count drops by `amount` (the
    // entry goes when it reaches 0). Raises 20110 / 20111 "Invalid page
    // number" without a root / for a page without entry, 20112 "Index
    // error: page is empty" when the count is 0 or smaller than `amount`.
    void ReduceOrSetPage(int32_t sessionID, int32_t amount, int32_t pageNo, int32_t newValue);

protected:
    // Calls `visit`(page number, count) for the entries from the path's
    // position (included) onwards (or backwards), leaf by leaf, until
    // `visit` answers false or the entries run out. Raises 20036 "Index is
    // damaged: circular leaf links. PageNo=%d" when the walk meets more
    // leaves than the storage has pages.
    void Walk(int32_t sessionID, const TZODKeyPath& start, bool forward,
              const std::function<bool(int32_t pageNo, uint16_t value)>& visit);

private:
    // Checks the leaf entries of one leaf page for room.
    bool LeafWithSpace(int32_t sessionID, int32_t leafPageNo, bool fromEnd, int32_t needed, int32_t& pageNo);

    int32_t rootPageNo_ = -1;
    TZODPageKeyRef keyRef_;
    TZODPageManager* pageManager_;
};

} // namespace zod
