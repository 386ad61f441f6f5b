// TZODBTreePage: insertion into inner pages and the splits of overfull pages
// (see btree_page.h).
//
// A page that is not the root splits in place: it keeps its lower half and a
// new right neighbour takes the upper half (the larger one when N is odd);
// the parent receives the new page under the key of its first entry. The
// root splits into two new pages and becomes an inner page over them, so
// that its page number never changes.
#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/btree/btree_errors.h"
#include "engine/storage/btree/btree_page.h"

#include <algorithm>

namespace zod {

void TZODBTreePage::InsertIntoNode(int32_t sessionID, const uint8_t* key, int32_t childPageNo,
                                   TZODKeyPath& keyPath) {
    if (IsLeaf()) throw EZODException(kErrBTreeInsertIntoLeaf, "Internal index error");
    const int32_t count = ItemCount();
    int32_t position = count;
    if (count > 1) {
        const int32_t level = keyPath.Level();
        if (level >= 0 && level < keyPath.Count()) position = std::clamp(keyPath.Entry(level).ItemNo + 1, 0, count);
    }
    uint8_t child[ChildPayloadSize];
    StoreLE<int32_t>(child, childPageNo);
    InsertItemAt(position, key, child);
    if (IsOverfull())
        Split(sessionID, keyPath);
    else
        MarkModified();
}

void TZODBTreePage::Split(int32_t sessionID, TZODKeyPath& keyPath) {
    if (IsRoot()) {
        SplitRoot(sessionID);
        return;
    }
    const int32_t count = ItemCount();
    const int32_t half = count / 2;

    TZODBTreePage upper(pageManager_, keyRef_);
    upper.AddNew(sessionID);
    upper.CopyItemsFrom(*this, half, count - half);
    upper.SetRootMark(0);
    upper.SetRightPageNo(RightPageNo());
    upper.SetLeftPageNo(PageNo());
    upper.MarkModified();
    if (RightPageNo() != -1) {
        TZODBTreePage right(pageManager_, keyRef_);
        right.Open(sessionID, RightPageNo());
        right.SetLeftPageNo(upper.PageNo());
        right.MarkModified();
    }
    SetRightPageNo(upper.PageNo());
    SetItemCount(half);
    ZeroFrom(half);
    MarkModified();

    keyPath.LevelUp();
    TZODBTreePage parent(pageManager_, keyRef_);
    parent.Open(sessionID, keyPath.CurrentPageNo());
    parent.InsertIntoNode(sessionID, upper.ItemKey(0), upper.PageNo(), keyPath);
    parent.Release();
    keyPath.LevelDown();
}

void TZODBTreePage::SplitRoot(int32_t sessionID) {
    // The root becomes an inner page of two entries; when two child
    // entries do not fit in a page the tree cannot grow (it would split its
    // root for ever), so such a key size is refused before the root splits.
    if (2 * (int32_t{KeySize()} + ChildPayloadSize) + HeaderSize() > AreaSize())
        throw EZODException(kErrBTreeInsertIntoLeaf, "Internal index error");
    const int32_t count = ItemCount();
    const int32_t half = count / 2;

    TZODBTreePage lower(pageManager_, keyRef_);
    TZODBTreePage upper(pageManager_, keyRef_);
    lower.AddNew(sessionID);
    upper.AddNew(sessionID);
    lower.CopyItemsFrom(*this, 0, half);
    upper.CopyItemsFrom(*this, half, count - half);
    for (TZODBTreePage* page : {&lower, &upper}) {
        page->SetIsRoot(false);
        page->SetRootMark(0);
        page->MarkModified();
    }
    lower.SetLeftPageNo(-1);
    lower.SetRightPageNo(upper.PageNo());
    upper.SetLeftPageNo(lower.PageNo());
    upper.SetRightPageNo(-1);

    SetIsLeaf(false);
    SetItemCount(0);
    ZeroFrom(0);
    uint8_t child[ChildPayloadSize];
    StoreLE<int32_t>(child, lower.PageNo());
    InsertItemAt(0, nullptr, child);
    StoreLE<int32_t>(child, upper.PageNo());
    InsertItemAt(1, upper.ItemKey(0), child);
    MarkModified();
}

} // namespace zod
