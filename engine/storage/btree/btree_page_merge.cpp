// TZODBTreePage: merging underfull pages into a neighbour, removing the
// merged child's entry from its parent, and the collapse of a root left
// with one child (see btree_page.h).
//
// Key path convention: when a page at depth d (the root at depth 0) tries
// to merge, keyPath.Level() is d and Entries[d - 1] is its parent's entry,
// whose ItemNo names the page among the parent's children. A merge climbs
// one level (LevelUp) before the parent removes the entry, so that the
// parent in turn finds its own parent at Level - 1.
#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/btree/btree_errors.h"
#include "engine/storage/btree/btree_page.h"

namespace zod {

bool TZODBTreePage::TryMerge(int32_t sessionID, TZODKeyPath& keyPath) {
    if (IsRoot()) return false;
    if (LeftPageNo() != -1) {
        TZODBTreePage left(pageManager_, keyRef_);
        left.Open(sessionID, LeftPageNo());
        if (CanMergeInto(left)) {
            MergeIntoLeft(sessionID, left, keyPath);
            return true;
        }
    }
    if (RightPageNo() != -1) {
        TZODBTreePage right(pageManager_, keyRef_);
        right.Open(sessionID, RightPageNo());
        if (CanMergeInto(right)) {
            MergeIntoRight(sessionID, right, keyPath);
            return true;
        }
    }
    return false;
}

void TZODBTreePage::MergeIntoLeft(int32_t sessionID, TZODBTreePage& target, TZODKeyPath& keyPath) {
    const int32_t count = ItemCount();
    if (RightPageNo() != -1) {
        TZODBTreePage right(pageManager_, keyRef_);
        right.Open(sessionID, RightPageNo());
        right.SetLeftPageNo(LeftPageNo());
        right.MarkModified();
    }
    keyPath.LevelUp();
    if (!IsLeaf() && count > 0) {
        ZODBuffer first = AllocZODBuffer(KeySize());
        GetFirstKey(sessionID, first.get());
        SetItemKey(0, first.get());
    }
    target.AppendItemsFrom(*this, 0, count);
    target.SetRightPageNo(RightPageNo());
    target.MarkModified();
    target.Release();

    TZODBTreePage parent(pageManager_, keyRef_);
    parent.Open(sessionID, keyPath.CurrentPageNo());
    parent.DeleteChildEntry(sessionID, keyPath, true);
    parent.Release();
    FreePageNo(sessionID, PageNo());
}

void TZODBTreePage::MergeIntoRight(int32_t sessionID, TZODBTreePage& target, TZODKeyPath& keyPath) {
    const int32_t count = ItemCount();
    if (LeftPageNo() != -1) {
        TZODBTreePage left(pageManager_, keyRef_);
        left.Open(sessionID, LeftPageNo());
        left.SetRightPageNo(RightPageNo());
        left.MarkModified();
    }
    keyPath.LevelUp();
    if (!target.IsLeaf() && target.ItemCount() > 0) {
        ZODBuffer first = AllocZODBuffer(KeySize());
        target.GetFirstKey(sessionID, first.get());
        target.SetItemKey(0, first.get());
    }
    // The separator that DeleteChildEntry hands on to the right neighbour
    // must bound the entries that move there. The parent's entry for this
    // page may lie above them (it is not lowered when smaller entries enter
    // this subtree from the left), so it is first set to the subtree's
    // actual first key.
    ZODBuffer first;
    if (count > 0) {
        first = AllocZODBuffer(KeySize());
        GetFirstKey(sessionID, first.get());
    }
    target.PrependItemsFrom(*this, 0, count);
    target.SetLeftPageNo(LeftPageNo());
    target.MarkModified();
    target.Release();

    TZODBTreePage parent(pageManager_, keyRef_);
    parent.Open(sessionID, keyPath.CurrentPageNo());
    if (first) parent.SetItemKey(keyPath.Entry(keyPath.Level()).ItemNo, first.get());
    parent.DeleteChildEntry(sessionID, keyPath, false);
    parent.Release();
    FreePageNo(sessionID, PageNo());
}

void TZODBTreePage::DeleteChildEntry(int32_t sessionID, TZODKeyPath& keyPath, bool mergedLeft) {
    if (IsLeaf()) throw EZODException(kErrBTreeDeleteChildOfLeaf, "Internal index error");
    const int32_t level = keyPath.Level();
    const int32_t entry = keyPath.Entry(level).ItemNo;
    if (mergedLeft) {
        // The first child's entries went to a page under another parent:
        // the separator above this subtree rises to this page's next child.
        if (entry == 0 && ItemCount() > 1) {
            for (int32_t j = level - 1; j >= 0; --j) {
                const TZODKeyPathEntry& above = keyPath.Entry(j);
                if (above.ItemNo > 0) {
                    TZODBTreePage ancestor(pageManager_, keyRef_);
                    ancestor.Open(sessionID, above.PageNo);
                    ancestor.SetItemKey(above.ItemNo, ItemKey(1));
                    ancestor.MarkModified();
                    break;
                }
            }
        }
    } else {
        // The right neighbour took the merged child's entries: the separator
        // in front of it falls to the merged child's.
        for (int32_t i = level; i >= 0; --i) {
            const TZODKeyPathEntry& at = keyPath.Entry(i);
            if (at.ItemNo < at.ItemCount - 1) {
                if (i == level) {
                    SetItemKey(at.ItemNo + 1, ItemKey(entry));
                } else {
                    TZODBTreePage ancestor(pageManager_, keyRef_);
                    ancestor.Open(sessionID, at.PageNo);
                    ancestor.SetItemKey(at.ItemNo + 1, ItemKey(entry));
                    ancestor.MarkModified();
                }
                break;
            }
        }
    }
    RemoveItemAt(entry);
    MarkModified();
    if (IsUnderfull() && !TryMerge(sessionID, keyPath) && IsRoot() && ItemCount() == 1) CollapseRoot(sessionID);
}

void TZODBTreePage::CollapseRoot(int32_t sessionID) {
    TZODBTreePage child(pageManager_, keyRef_);
    child.Open(sessionID, ChildPageNo(0));
    const uint8_t mark = RootMark();
    CopyItemsFrom(child, 0, child.ItemCount());
    SetIsRoot(true);
    SetRootMark(mark);
    MarkModified();
    const int32_t childPageNo = child.PageNo();
    child.Release();
    FreePageNo(sessionID, childPageNo);
}

} // namespace zod
