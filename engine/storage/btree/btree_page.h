// TZODBTreePage: a view of one page of a B+ tree (page type 12, "TableIndex
// Page") while one operation works on it. It reads and writes the page's
// data area, and forwards every tree operation to its leaf or node
// controller according to IsLeaf. Record indexes and page indexes keep their
// trees through it.
//
// Data area of a B-tree page (after the page header; D bytes, the page
// cache's DataSize), little-endian:
//   offset 0   1 byte   IsRoot       1 on the root page, 0 elsewhere
//   offset 1   1 byte   IsLeaf       1 on a leaf, 0 on an inner page
//   offset 2   int32    LeftPageNo   left neighbour on the level, -1 none
//   offset 6   int32    RightPageNo  right neighbour on the level, -1 none
//   offset 10  1 byte   root mark    1 when InitRoot made the page; never read
//   offset 11  1 byte   reserved     0
//   offset 12  uint16   KeySize      bytes of one key
//   offset 14  uint16   ItemCount    number of entries
//   offset 16  uint16   ExtensionSize bytes of an extension area; always 0
//   offset 18 + ExtensionSize: the entries, entry i at H + i x S:
//              KeySize key bytes, then the payload (the key reference's
//              DataSize bytes on a leaf, an int32 child page number on an
//              inner page).
// H = 18 + ExtensionSize, S = KeySize + payload size. Bytes behind the last
// entry are zero on pages this engine writes (readers accept anything).
// The root mark is written 1 by InitRoot only; pages made by splits carry
// 0, and a root that takes back its only child's contents keeps its own.
//
// Fill rules: an entry fits when (N + 1) x S + H <= D; a page is overfull
// when N x S + H > D (split at once); underfull when N x S < (D - H) div 2;
// a page merges into a neighbour T when (N + N_T) x S + H < D, and always
// when it has no entry left.
//
// Tree invariants kept by the operations:
// 1. Leaf entries ascend by key (the key reference's CompareKeys), equal
//    keys by payload (CompareRecordIDs).
// 2. For an inner entry i > 0 with key K: every entry of child i - 1's
//    subtree has a key <= K and every entry of child i's subtree a key >= K.
// 3. All pages of one level are chained through LeftPageNo / RightPageNo in
//    key order, across parents; all leaves lie at the same depth.
// 4. The root keeps its page number for the life of the tree; a non-root
//    page always holds at least one entry.
//
// Stored pages are not trusted: Open checks that KeySize equals the tree's
// key size and that the header and ItemCount entries lie inside the page
// buffer (any ExtensionSize is accepted when they do), and a descent from
// parent to child (OpenChild) counts its depth and ends with an error beyond
// TZODKeyPath::MaxLevels levels, so that a page naming itself or an
// ancestor as a child cannot recurse without end; a descent also counts the
// children it takes, so that pages shared by several parents cannot make a
// search run through the same subtrees without end.
//
// Lifetime: a view is created over a page taken from the page cache (Open,
// AddNew) and gives it back with Release or its destructor. Several views
// may show one page at a time; a view never caches the page buffer across
// calls, so a buffer enlarged through one view is seen by the others.
// Not thread-safe: callers hold the database's critical section and one
// session works on a tree at a time.
#pragma once

#include "engine/foundation/arrays/condition_type.h"
#include "engine/foundation/arrays/key_path.h"
#include "engine/storage/btree/btree_key_ref.h"
#include "engine/storage/btree/btree_leaf_controller.h"
#include "engine/storage/btree/btree_node_controller.h"
#include "engine/storage/format/little_endian.h"
#include "engine/storage/pages/page.h"
#include "engine/storage/pages/page_manager.h"

#include <cstdint>

namespace zod {

class TZODBTreePage : public TZODPageController {
public:
    static constexpr int32_t ItemsOffset = 18; // header size without extension
    static constexpr int32_t ChildPayloadSize = 4;

    // Outcomes of SearchInPage.
    static constexpr int32_t SearchFound = 1;
    static constexpr int32_t SearchNotFound = 2;
    static constexpr int32_t SearchEmptyPage = 5;
    // Modes of SearchInPage: where an equal match settles.
    static constexpr int32_t SearchFirstEqual = 0;
    static constexpr int32_t SearchLastEqual = 1;
    static constexpr int32_t SearchAnyEqual = 2;

    // A view without a page over the tree of `keyRef` kept in
    // `pageManager`; neither is owned.
    TZODBTreePage(TZODPageManager* pageManager, TZODBTreeKeyRef* keyRef);
    // Gives the page back to the page cache when the view still holds it.
    ~TZODBTreePage();
    TZODBTreePage(const TZODBTreePage&) = delete;
    TZODBTreePage& operator=(const TZODBTreePage&) = delete;

    // --- Page access ----------------------------------------------------

    // Takes page `pageNo` for `sessionID` (GetPage with the type check for
    // type 12) and checks its fields (CheckFields). Raises the page cache's
    // errors (20079 session, 20080 read, 20081 type, 20082 used by another
    // session) and 20026 for a damaged page (the page is given back).
    // Precondition: the view holds no page.
    void Open(int32_t sessionID, int32_t pageNo);
    // Open for child `itemNo` of inner page `parent`, one level below it.
    // Raises 20035 "Index is damaged: deeper than %d levels. PageNo=%d" when
    // the child would lie deeper than TZODKeyPath::MaxLevels, 20038 "Index
    // is damaged: a descent visits more pages than the index has.
    // PageNo=%d" when one tree operation, from the page where its descent
    // began, has taken more than 2 x 32 x (page count + 1) children (pages
    // shared by several parents), 20026 for an item number outside the
    // parent's entries, and Open's errors.
    void OpenChild(const TZODBTreePage& parent, int32_t sessionID, int32_t itemNo);
    // Levels above this view's page on the current descent (0 at the page
    // where the descent began).
    int32_t Depth() const { return depth_; }
    // Allocates a new page of type 12 for `sessionID` and clears it (Clear).
    // Raises the page cache's errors. Precondition: the view holds no page.
    void AddNew(int32_t sessionID);
    // Gives the page back to the page cache (nothing when none is held).
    void Release();
    // Flags the page as changed.
    void MarkModified() { SetIsDirty(true); }
    // Hands `pageNo` back to the page cache (FreePage for `sessionID`).
    void FreePageNo(int32_t sessionID, int32_t pageNo);

    TZODPageManager* PageManager() const { return pageManager_; }
    TZODBTreeKeyRef* KeyRef() const { return keyRef_; }
    bool HasPage() const { return page_ != nullptr; }

    // --- Header fields (precondition: a page is held) ---------------------

    bool IsRoot() const { return Header()[0] != 0; }
    void SetIsRoot(bool value) { Header()[0] = value ? 1 : 0; }
    bool IsLeaf() const { return Header()[1] != 0; }
    void SetIsLeaf(bool value) { Header()[1] = value ? 1 : 0; }
    int32_t LeftPageNo() const { return LoadLE<int32_t>(Header() + 2); }
    void SetLeftPageNo(int32_t pageNo) { StoreLE<int32_t>(Header() + 2, pageNo); }
    int32_t RightPageNo() const { return LoadLE<int32_t>(Header() + 6); }
    void SetRightPageNo(int32_t pageNo) { StoreLE<int32_t>(Header() + 6, pageNo); }
    uint8_t RootMark() const { return Header()[10]; }
    void SetRootMark(uint8_t value) { Header()[10] = value; }
    uint16_t KeySize() const { return LoadLE<uint16_t>(Header() + 12); }
    void SetKeySize(uint16_t size) { StoreLE<uint16_t>(Header() + 12, size); }
    int32_t ItemCount() const { return LoadLE<uint16_t>(Header() + 14); }
    void SetItemCount(int32_t count) { StoreLE<uint16_t>(Header() + 14, static_cast<uint16_t>(count)); }
    uint16_t ExtensionSize() const { return LoadLE<uint16_t>(Header() + 16); }

    // Payload bytes of an entry: the key reference's DataSize on a leaf, 4
    // on an inner page.
    int32_t PayloadSize() const { return IsLeaf() ? int32_t{keyRef_->DataSize} : ChildPayloadSize; }
    // KeySize + PayloadSize.
    int32_t ItemSize() const { return int32_t{KeySize()} + PayloadSize(); }
    // 18 + ExtensionSize.
    int32_t HeaderSize() const { return ItemsOffset + int32_t{ExtensionSize()}; }

    // Pointers to the key and the payload of entry i (0 <= i, within the
    // buffer); valid until the buffer is enlarged.
    uint8_t* ItemKey(int32_t i) const { return Header() + HeaderSize() + i * ItemSize(); }
    uint8_t* ItemData(int32_t i) const { return ItemKey(i) + KeySize(); }
    // Copies KeySize bytes of `key` into entry i (zeros for nullptr).
    void SetItemKey(int32_t i, const uint8_t* key);
    // Copies PayloadSize bytes of `data` into entry i.
    void SetItemData(int32_t i, const uint8_t* data);
    // The child page number of inner entry i.
    int32_t ChildPageNo(int32_t i) const { return LoadLE<int32_t>(ItemData(i)); }

    // All header fields 0, LeftPageNo and RightPageNo -1; the entry area
    // zero-filled.
    void Clear();
    // Clear, then IsRoot 1, IsLeaf 1, root mark 1, KeySize := the key
    // reference's KeySize.
    void InitRoot();
    // Copies `source`'s header, then its entries first .. first + n - 1 to
    // the start of this page; ItemCount := n.
    void CopyItemsFrom(const TZODBTreePage& source, int32_t first, int32_t n);
    // Appends `source`'s entries first .. first + n - 1 behind this page's.
    void AppendItemsFrom(const TZODBTreePage& source, int32_t first, int32_t n);
    // Moves this page's entries up by n, then puts `source`'s entries
    // first .. first + n - 1 in front.
    void PrependItemsFrom(const TZODBTreePage& source, int32_t first, int32_t n);

    // --- Fill rules -------------------------------------------------------

    bool EntryFits() const;
    bool IsOverfull() const;
    bool IsUnderfull() const;
    // Whether this page may be merged into `target` (a page of the same
    // level): when it holds no entry, or by the fill rule.
    bool CanMergeInto(const TZODBTreePage& target) const;

    // --- Search within the page -------------------------------------------

    // Binary search of (key, recordID) over entries lowBound .. N - 1 (see
    // the SearchXxx constants). On a leaf, keys compare with the entries'
    // records when `useRecords` (a truncated key then compares by its full
    // value), and an equal key with a recordID is decided by
    // CompareRecordIDs. On an inner page, keys compare with the separators'
    // stored bytes; a tie is decided by the node controller's
    // CompareWithEntry (the first entry of the child, with records) when a
    // recordID is given, or when `useRecords` and a compared column is
    // truncated (its TailSize is not 0). Found: *outcome 1 and, by `mode`,
    // the first or last entry comparing equal (not below lowBound) or any
    // one. Not found: *outcome 2 and the insertion point. Empty page: 0 and
    // *outcome 5. `outcome` may be nullptr. Errors of the key reference
    // pass through.
    // `hint` (-1: none) is an entry to compare first, then its neighbour on
    // the side the key lies: when the answer is there, the search costs two
    // comparisons. On a page in key order the answer is the one without
    // hint (for SearchAnyEqual: while at most one entry compares equal, as
    // with a recordID, which the deletions pass).
    int32_t SearchInPage(bool useRecords, int32_t sessionID, const uint8_t* key, const uint8_t* recordID,
                         int32_t lowBound, int32_t* outcome, int32_t mode, int32_t hint = -1);

    // --- Tree operations (forwarded to the controllers) -------------------
    //
    // Called on the root with an empty key path unless said otherwise.
    // Keys are KeySize bytes, leaf payloads the key reference's DataSize
    // bytes. Errors of the page cache (GetPage, AddPage) and of the key
    // reference pass through; pages changed before a failure stay changed
    // in the cache, whose ApplyChanges / CancelChanges decide their fate.

    // Adds the entry (key, data); the tree grows by a root split when the
    // root overflows. A nullptr key stores zero key bytes. Afterwards the
    // key path names the new entry when no page split, else it is scratch.
    // Raises 20020 "Internal index error" when the keys are so large that
    // an inner page cannot hold two of them.
    void Insert(int32_t sessionID, const uint8_t* key, const uint8_t* data, TZODKeyPath& keyPath);
    // Inserts (key, childPageNo) into this inner page after the entry
    // keyPath.Entry(Level) names (at N when N <= 1), and splits the page
    // when it overflows. Raises 20020 "Internal index error" on a leaf.
    void InsertIntoNode(int32_t sessionID, const uint8_t* key, int32_t childPageNo, TZODKeyPath& keyPath);
    // Removes the entry (key, data); false when it does not exist. Pages
    // left underfull merge into a neighbour when they fit; an inner root
    // left with one child takes the child's contents. Raises 20025 "Index
    // error: page is empty" for a damaged page. The key path is scratch
    // afterwards.
    bool Delete(int32_t sessionID, const uint8_t* key, const uint8_t* data, TZODKeyPath& keyPath);
    // On the parent of a child that was just merged into a neighbour
    // (mergedLeft: into its left one): fixes the separators, removes the
    // child's entry keyPath.Entry(Level).ItemNo, and merges or collapses
    // this page in turn. Raises 20024 "Internal index error" on a leaf.
    void DeleteChildEntry(int32_t sessionID, TZODKeyPath& keyPath, bool mergedLeft);
    // Pushes the path of the entry equal to (key, data) in key and payload
    // (without a key: the first entry whose payload equals data); false
    // when there is none.
    bool FindEntry(int32_t sessionID, const uint8_t* key, const uint8_t* data, TZODKeyPath& keyPath);
    // Push the path of the first / last entry; false for an empty tree.
    bool First(int32_t sessionID, TZODKeyPath& keyPath);
    bool Last(int32_t sessionID, TZODKeyPath& keyPath);
    // Pushes the path of the first (forward) or last (backward) entry whose
    // key satisfies `mode` against `key` (ctNone or a nullptr key: any
    // entry); false when none does, and at once on an empty page.
    bool Seek(int32_t sessionID, bool forward, const uint8_t* key, TZODConditionType mode, TZODKeyPath& keyPath);
    // Frees every page of the subtree through the page cache, the root only
    // when !keepRoot. Nothing when the view's page number is -1.
    void FreePages(int32_t sessionID, bool keepRoot);
    // Checks the subtree's key order, sibling links and separators,
    // comparing keys without records. Raises the "Index integrity error.
    // ..." errors 20028 - 20034 and 20194 (btree_errors.h) with the page and
    // entry where the damage shows.
    void CheckIntegrity(int32_t sessionID, TZODKeyPath& keyPath);
    // Copy the key (KeySize bytes) and payload (DataSize bytes) of the
    // first / last entry of the subtree; zeros for an empty tree.
    void GetFirstKey(int32_t sessionID, uint8_t* key);
    void GetLastKey(int32_t sessionID, uint8_t* key);
    void GetFirstKeyAndData(int32_t sessionID, uint8_t* key, uint8_t* data);
    void GetLastKeyAndData(int32_t sessionID, uint8_t* key, uint8_t* data);

    // --- Restructuring, used by the controllers ---------------------------

    // Makes room for one more entry in the buffer (when it does not fit),
    // moves entries p .. N - 1 up and stores (key, payload) at p.
    void InsertItemAt(int32_t p, const uint8_t* key, const uint8_t* payload);
    // Removes entry p, moving the later ones down; raises 20025 "Index
    // error: page is empty" on an empty page.
    void RemoveItemAt(int32_t p);
    // Splits this overfull page (root or not) and enters the new page in
    // the parent named by the key path.
    void Split(int32_t sessionID, TZODKeyPath& keyPath);
    // Tries to merge this non-root page into its left, else its right
    // neighbour; answers whether it did. keyPath.Level() is this page's
    // depth (the parent's entry is Level - 1).
    bool TryMerge(int32_t sessionID, TZODKeyPath& keyPath);

    // The page's data area and its size (the page cache's DataSize), taken
    // from the geometry cached at construction.
    uint8_t* Area() const { return page_->Buffer() + pageHeaderSize_; }
    int32_t AreaSize() const { return areaSize_; }

private:
    uint8_t* Header() const { return Area(); }
    // Raises 20026 "Index page is damaged. PageNo=%d KeySize=%d ItemCount=%d
    // ExtensionSize=%d" when KeySize differs from the tree's key size or the
    // header and the entries do not fit into the page buffer.
    void CheckFields() const;
    // GetPage and CheckFields (Open without starting a descent).
    void TakePage(int32_t sessionID, int32_t pageNo);
    // A tree operation called on the page where a descent begins counts
    // its children afresh.
    void BeginOperation() {
        if (depth_ == 0) visits_ = 0;
    }
    void SplitRoot(int32_t sessionID);
    // Both release `target` before they climb to the parent.
    void MergeIntoLeft(int32_t sessionID, TZODBTreePage& target, TZODKeyPath& keyPath);
    void MergeIntoRight(int32_t sessionID, TZODBTreePage& target, TZODKeyPath& keyPath);
    // Grows the buffer so that `count` entries fit behind the header.
    void EnsureRoomFor(int32_t count);
    void CollapseRoot(int32_t sessionID);
    // Zeroes the entry area from entry `from` to the end of the page.
    void ZeroFrom(int32_t from);

    TZODPageManager* pageManager_;
    TZODBTreeKeyRef* keyRef_;
    int32_t pageHeaderSize_; // the page cache's page header size
    int32_t areaSize_;       // the page cache's page data size
    int32_t depth_ = 0;      // see Depth
    // Children taken by the descent this view belongs to; the counter lives
    // in the view where the descent began.
    int64_t visits_ = 0;
    int64_t* visitCounter_ = &visits_;
    TZODBTreeLeafController leafController_;
    TZODBTreeNodeController nodeController_;
};

} // namespace zod
