// TZODBTreePage: page access, the data-area layout, the fill rules, the
// in-page search and the forwarding of tree operations (see btree_page.h).
// Splits live in btree_page_split.cpp, merges in btree_page_merge.cpp.
#include "engine/storage/btree/btree_page.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/btree/btree_errors.h"
#include "engine/storage/format/page_types.h"

#include <algorithm>
#include <cstring>

namespace zod {

TZODBTreePage::TZODBTreePage(TZODPageManager* pageManager, TZODBTreeKeyRef* keyRef)
    : pageManager_(pageManager),
      keyRef_(keyRef),
      pageHeaderSize_(pageManager->HeaderSize()),
      areaSize_(pageManager->DataSize()),
      leafController_(*this),
      nodeController_(*this) {}

TZODBTreePage::~TZODBTreePage() { Release(); }

void TZODBTreePage::Open(int32_t sessionID, int32_t pageNo) {
    depth_ = 0;
    visits_ = 0;
    visitCounter_ = &visits_;
    TakePage(sessionID, pageNo);
}

void TZODBTreePage::TakePage(int32_t sessionID, int32_t pageNo) {
    SetPage(pageManager_->GetPage(sessionID, pageNo, true, ptTableIndex));
    try {
        CheckFields();
    } catch (...) {
        Release();
        throw;
    }
}

void TZODBTreePage::OpenChild(const TZODBTreePage& parent, int32_t sessionID, int32_t itemNo) {
    if (itemNo < 0 || itemNo >= parent.ItemCount())
        throw EZODException::CreateFmt(kErrBTreePageDamaged, "Index page is damaged. PageNo=%d EntryNo=%d",
                                       parent.PageNo(), itemNo);
    const int32_t childPageNo = parent.ChildPageNo(itemNo);
    // Every level of a sound tree fits into a key path; a deeper descent
    // goes round a page that names itself or an ancestor as a child.
    if (parent.depth_ + 1 >= TZODKeyPath::MaxLevels)
        throw EZODException::CreateFmt(kErrBTreeTooDeep, "Index is damaged: deeper than %d levels. PageNo=%d",
                                       TZODKeyPath::MaxLevels, childPageNo);
    // A sound tree shows each page to one descent a few times at most (the
    // integrity check looks up each separator's neighbours once per
    // level); children shared by several parents would let a search run
    // through the same subtrees over and over.
    // The page count is asked only past the bound it can never lower
    // (2 × MaxLevels): on disk it is a locked read of the file header,
    // too dear for every step of every descent.
    const int64_t visits = ++*parent.visitCounter_;
    if (visits > 2 * int64_t{TZODKeyPath::MaxLevels}) {
        const int64_t limit = (int64_t{pageManager_->GetTotalPageCount()} + 1) * 2 * TZODKeyPath::MaxLevels;
        if (visits > limit)
            throw EZODException::CreateFmt(
                kErrBTreeTooManyVisits, "Index is damaged: a descent visits more pages than the index has. PageNo=%d",
                childPageNo);
    }
    depth_ = parent.depth_ + 1;
    visitCounter_ = parent.visitCounter_;
    TakePage(sessionID, childPageNo);
}

void TZODBTreePage::CheckFields() const {
    const int64_t room = int64_t{page_->BufferSize()} - pageHeaderSize_;
    if (room < ItemsOffset)
        throw EZODException::CreateFmt(kErrBTreePageDamaged, "Index page is damaged. PageNo=%d", PageNo());
    const int64_t used = int64_t{HeaderSize()} + int64_t{ItemCount()} * ItemSize();
    if (int32_t{KeySize()} != keyRef_->KeySize || used > room)
        throw EZODException::CreateFmt(kErrBTreePageDamaged,
                                       "Index page is damaged. PageNo=%d KeySize=%d ItemCount=%d ExtensionSize=%d",
                                       PageNo(), int32_t{KeySize()}, ItemCount(), int32_t{ExtensionSize()});
}

void TZODBTreePage::AddNew(int32_t sessionID) {
    SetPage(pageManager_->AddPage(sessionID, ptTableIndex));
    Clear();
}

void TZODBTreePage::Release() {
    if (page_ == nullptr) return;
    TZODPage* page = page_;
    page_ = nullptr;
    pageManager_->ReleasePage(page);
}

void TZODBTreePage::FreePageNo(int32_t sessionID, int32_t pageNo) { pageManager_->FreePage(sessionID, pageNo); }

// --- Layout -----------------------------------------------------------------

void TZODBTreePage::SetItemKey(int32_t i, const uint8_t* key) {
    uint8_t* target = ItemKey(i);
    if (key == nullptr)
        std::memset(target, 0, KeySize());
    else
        std::memmove(target, key, KeySize());
}

void TZODBTreePage::SetItemData(int32_t i, const uint8_t* data) {
    std::memmove(ItemData(i), data, static_cast<std::size_t>(PayloadSize()));
}

void TZODBTreePage::Clear() {
    std::memset(Header(), 0, static_cast<std::size_t>(AreaSize()));
    SetLeftPageNo(-1);
    SetRightPageNo(-1);
}

void TZODBTreePage::InitRoot() {
    Clear();
    SetIsRoot(true);
    SetIsLeaf(true);
    SetRootMark(1);
    SetKeySize(static_cast<uint16_t>(keyRef_->KeySize));
}

void TZODBTreePage::ZeroFrom(int32_t from) {
    const int32_t start = HeaderSize() + from * ItemSize();
    const int32_t end = AreaSize();
    if (start < end) std::memset(Header() + start, 0, static_cast<std::size_t>(end - start));
}

void TZODBTreePage::EnsureRoomFor(int32_t count) {
    const int32_t needed = pageHeaderSize_ + HeaderSize() + count * ItemSize();
    if (needed > page_->BufferSize()) ResizeBuffer(std::max(needed, int32_t{PageSize()} + ItemSize()));
}

void TZODBTreePage::CopyItemsFrom(const TZODBTreePage& source, int32_t first, int32_t n) {
    const int32_t header = source.HeaderSize();
    std::memcpy(Header(), source.Header(), static_cast<std::size_t>(header));
    SetItemCount(0);
    EnsureRoomFor(n);
    std::memcpy(ItemKey(0), source.ItemKey(first), static_cast<std::size_t>(n * ItemSize()));
    SetItemCount(n);
    ZeroFrom(n);
}

void TZODBTreePage::AppendItemsFrom(const TZODBTreePage& source, int32_t first, int32_t n) {
    const int32_t count = ItemCount();
    EnsureRoomFor(count + n);
    std::memcpy(ItemKey(count), source.ItemKey(first), static_cast<std::size_t>(n * ItemSize()));
    SetItemCount(count + n);
}

void TZODBTreePage::PrependItemsFrom(const TZODBTreePage& source, int32_t first, int32_t n) {
    const int32_t count = ItemCount();
    EnsureRoomFor(count + n);
    const std::size_t size = static_cast<std::size_t>(ItemSize());
    std::memmove(ItemKey(n), ItemKey(0), static_cast<std::size_t>(count) * size);
    std::memcpy(ItemKey(0), source.ItemKey(first), static_cast<std::size_t>(n) * size);
    SetItemCount(count + n);
}

void TZODBTreePage::InsertItemAt(int32_t p, const uint8_t* key, const uint8_t* payload) {
    const int32_t count = ItemCount();
    EnsureRoomFor(count + 1);
    const std::size_t size = static_cast<std::size_t>(ItemSize());
    uint8_t* at = ItemKey(p);
    std::memmove(at + size, at, static_cast<std::size_t>(count - p) * size);
    SetItemCount(count + 1);
    SetItemKey(p, key);
    SetItemData(p, payload);
}

void TZODBTreePage::RemoveItemAt(int32_t p) {
    const int32_t count = ItemCount();
    if (count == 0) throw EZODException(kErrBTreePageEmpty, "Index error: page is empty");
    const std::size_t size = static_cast<std::size_t>(ItemSize());
    uint8_t* at = ItemKey(p);
    std::memmove(at, at + size, static_cast<std::size_t>(count - 1 - p) * size);
    SetItemCount(count - 1);
    ZeroFrom(count - 1);
}

// --- Fill rules ---------------------------------------------------------------

bool TZODBTreePage::EntryFits() const { return (ItemCount() + 1) * ItemSize() + HeaderSize() <= AreaSize(); }

bool TZODBTreePage::IsOverfull() const { return ItemCount() * ItemSize() + HeaderSize() > AreaSize(); }

bool TZODBTreePage::IsUnderfull() const { return ItemCount() * ItemSize() < (AreaSize() - HeaderSize()) / 2; }

bool TZODBTreePage::CanMergeInto(const TZODBTreePage& target) const {
    // A page without entries moves nothing and always goes: left in the
    // tree, an empty leaf would end First / Last and the key path steps
    // early, and an empty inner page has no child to descend to. (With the
    // strict rule alone it would stay whenever the neighbour is exactly
    // full, as 673 page-index entries fill a 4056-byte data area.)
    const int32_t count = ItemCount();
    return count == 0 || (count + target.ItemCount()) * ItemSize() + HeaderSize() < target.AreaSize();
}

// --- In-page search -------------------------------------------------------------

namespace {

// Whether one of the compared columns keeps only a prefix of its values in
// the tree: then a key equal to a separator by the stored bytes may still
// lie on either side of the entries behind it.
bool ComparesPrefixes(const TZODBTreeKeyRef& keyRef) {
    const int32_t count = std::min(keyRef.ColumnCount, keyRef.GetColumnCount());
    for (int32_t i = 0; i < count; ++i)
        if (keyRef.Columns[static_cast<std::size_t>(i)].TailSize != 0) return true;
    return false;
}

} // namespace

int32_t TZODBTreePage::SearchInPage(bool useRecords, int32_t sessionID, const uint8_t* key, const uint8_t* recordID,
                                    int32_t lowBound, int32_t* outcome, int32_t mode, int32_t hint) {
    const int32_t count = ItemCount();
    if (count == 0) {
        if (outcome != nullptr) *outcome = SearchEmptyPage;
        return 0;
    }
    const bool leaf = IsLeaf();
    const int32_t size = ItemSize();
    const int32_t keySize = KeySize();
    const uint8_t* const items = ItemKey(0);
    TZODBTreeKeyRef& keyRef = *keyRef_;
    // Separators carry no record, so they compare by their stored bytes.
    // A tie is settled against the first entry of the child the separator
    // leads to when a record ID is given, or when records are to be used
    // and the stored bytes may be a prefix.
    const bool settleTies = !leaf && (recordID != nullptr || (useRecords && ComparesPrefixes(keyRef)));
    auto compare = [&](int32_t i) {
        const uint8_t* entry = items + i * size;
        if (leaf) {
            const int c = keyRef.CompareKeys(key, entry, useRecords, sessionID, nullptr, entry + keySize);
            if (c != 0 || recordID == nullptr) return c;
            return leafController_.CompareWithEntry(useRecords, sessionID, key, recordID, i);
        }
        const int c = keyRef.CompareKeys(key, entry, false, sessionID, nullptr, nullptr);
        if (c != 0 || !settleTies) return c;
        return nodeController_.CompareWithEntry(useRecords, sessionID, key, recordID, i);
    };
    // Keys arriving in ascending order land behind the last entry on every
    // level. While the last insert or delete search of this tree ended
    // there, the last entry is compared first: a key above it gets the
    // binary search's answer (the insertion point `count`, not found) without
    // the walk, whose last step would have compared that same entry. That
    // holds in every mode: above the last entry no entry is equal, so the
    // bounds of the equal entries are empty too. The uniqueness check before
    // an insert of the next ascending key (a seek for an equal key) takes
    // the same shortcut. Any other outcome falls back to the binary search,
    // so that an equal key settles as before.
    if (keyRef.LastSearchPastEnd && count - 1 >= lowBound && compare(count - 1) > 0) {
        if (outcome != nullptr) *outcome = SearchNotFound;
        return count;
    }
    // SearchFirstEqual and SearchLastEqual narrow to the bounds of the
    // equal entries, so that a run of them costs no walk: an equal entry
    // sends the search on to its left (SearchFirstEqual) or right
    // (SearchLastEqual), and lo ends on the first entry not below the key,
    // hi on the last one not above it. SearchAnyEqual stops at the first
    // equal entry it meets. Without an equal entry, lo ends on the
    // insertion point.
    int32_t lo = lowBound;
    int32_t hi = count - 1;
    bool found = false;
    // One step of the search at entry `at` (lo <= at <= hi): narrows
    // [lo, hi] to the side the key lies on; true when SearchAnyEqual met
    // an equal entry (the answer).
    auto step = [&](int32_t at) {
        const int c = compare(at);
        if (c == 0) {
            found = true;
            if (mode == SearchAnyEqual) return true;
        }
        if (c < 0 || (c == 0 && mode == SearchFirstEqual))
            hi = at - 1;
        else
            lo = at + 1;
        return false;
    };
    auto foundAt = [&](int32_t at) {
        keyRef.LastSearchPastEnd = false;
        if (outcome != nullptr) *outcome = SearchFound;
        return at;
    };
    // A hinted entry and its neighbour on the key's side are steps like
    // those of the binary search, only at other places: each keeps every
    // entry below lo before the key and every entry above hi after it (or,
    // narrowing to a bound of the equal entries, on the bound's side), so
    // the walk below ends on the same answer.
    if (hint >= lo && hint <= hi) {
        if (step(hint)) return foundAt(hint);
        const int32_t next = lo == hint + 1 ? hint + 1 : hint - 1;
        if (next >= lo && next <= hi && step(next)) return foundAt(next);
    }
    while (lo <= hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        if (step(mid)) return foundAt(mid);
    }
    if (mode == SearchAnyEqual) keyRef.LastSearchPastEnd = lo == count;
    if (outcome != nullptr) *outcome = found ? SearchFound : SearchNotFound;
    return found && mode == SearchLastEqual ? hi : lo;
}

// --- Forwarding ---------------------------------------------------------------------

void TZODBTreePage::Insert(int32_t sessionID, const uint8_t* key, const uint8_t* data, TZODKeyPath& keyPath) {
    BeginOperation();
    if (IsLeaf())
        leafController_.Insert(sessionID, key, data, keyPath);
    else
        nodeController_.Insert(sessionID, key, data, keyPath);
}

bool TZODBTreePage::Delete(int32_t sessionID, const uint8_t* key, const uint8_t* data, TZODKeyPath& keyPath) {
    BeginOperation();
    return IsLeaf() ? leafController_.Delete(sessionID, key, data, keyPath)
                    : nodeController_.Delete(sessionID, key, data, keyPath);
}

bool TZODBTreePage::FindEntry(int32_t sessionID, const uint8_t* key, const uint8_t* data, TZODKeyPath& keyPath) {
    BeginOperation();
    return IsLeaf() ? leafController_.FindEntry(sessionID, key, data, keyPath)
                    : nodeController_.FindEntry(sessionID, key, data, keyPath);
}

bool TZODBTreePage::First(int32_t sessionID, TZODKeyPath& keyPath) {
    BeginOperation();
    return IsLeaf() ? leafController_.First(sessionID, keyPath) : nodeController_.First(sessionID, keyPath);
}

bool TZODBTreePage::Last(int32_t sessionID, TZODKeyPath& keyPath) {
    BeginOperation();
    return IsLeaf() ? leafController_.Last(sessionID, keyPath) : nodeController_.Last(sessionID, keyPath);
}

bool TZODBTreePage::Seek(int32_t sessionID, bool forward, const uint8_t* key, TZODConditionType mode,
                         TZODKeyPath& keyPath) {
    BeginOperation();
    if (ItemCount() == 0) return false;
    return IsLeaf() ? leafController_.Seek(sessionID, forward, key, mode, keyPath)
                    : nodeController_.Seek(sessionID, forward, key, mode, keyPath);
}

void TZODBTreePage::FreePages(int32_t sessionID, bool keepRoot) {
    BeginOperation();
    if (PageNo() == -1) return;
    if (IsLeaf())
        leafController_.FreePages(sessionID, keepRoot);
    else
        nodeController_.FreePages(sessionID, keepRoot);
}

void TZODBTreePage::CheckIntegrity(int32_t sessionID, TZODKeyPath& keyPath) {
    BeginOperation();
    if (IsLeaf())
        leafController_.CheckIntegrity(sessionID, keyPath);
    else
        nodeController_.CheckIntegrity(sessionID, keyPath);
}

void TZODBTreePage::GetFirstKey(int32_t sessionID, uint8_t* key) {
    BeginOperation();
    if (IsLeaf())
        leafController_.GetFirstKey(sessionID, key);
    else
        nodeController_.GetFirstKey(sessionID, key);
}

void TZODBTreePage::GetLastKey(int32_t sessionID, uint8_t* key) {
    BeginOperation();
    if (IsLeaf())
        leafController_.GetLastKey(sessionID, key);
    else
        nodeController_.GetLastKey(sessionID, key);
}

void TZODBTreePage::GetFirstKeyAndData(int32_t sessionID, uint8_t* key, uint8_t* data) {
    BeginOperation();
    if (IsLeaf())
        leafController_.GetFirstKeyAndData(sessionID, key, data);
    else
        nodeController_.GetFirstKeyAndData(sessionID, key, data);
}

void TZODBTreePage::GetLastKeyAndData(int32_t sessionID, uint8_t* key, uint8_t* data) {
    BeginOperation();
    if (IsLeaf())
        leafController_.GetLastKeyAndData(sessionID, key, data);
    else
        nodeController_.GetLastKeyAndData(sessionID, key, data);
}

} // namespace zod
