// LoadSortedEntries (see btree_bulk_load.h).
#include "engine/storage/btree/btree_bulk_load.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/btree/btree_errors.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace zod {
namespace {

// One page of a level, as the level above sees it: its number and the key
// of the first entry of its subtree (pointing into an entry).
struct Child {
    int32_t PageNo;
    const uint8_t* FirstKey;
};

// Writes `count` items of one level over the fewest new pages of
// `capacity` items, linked left to right, and answers the pages.
// `write(page, index, first, n)` writes items first .. first + n - 1 as the
// page's entries 0 .. n - 1; `firstKey(i)` is the subtree key of item i.
template <class Write, class FirstKey>
std::vector<Child> WriteLevel(TZODBTreePage& root, int32_t sessionID, bool leaf, std::size_t count,
                              std::size_t capacity, Write&& write, FirstKey&& firstKey) {
    const std::size_t pages = (count + capacity - 1) / capacity;
    std::vector<Child> level;
    level.reserve(pages);
    std::unique_ptr<TZODBTreePage> previous;
    for (std::size_t p = 0; p < pages; ++p) {
        // Page p takes items count x p / pages up to count x (p + 1) / pages:
        // the page sizes differ by one at most.
        const std::size_t first = count * p / pages;
        const std::size_t next = count * (p + 1) / pages;
        auto page = std::make_unique<TZODBTreePage>(root.PageManager(), root.KeyRef());
        page->AddNew(sessionID);
        page->SetIsLeaf(leaf);
        page->SetKeySize(root.KeySize());
        if (previous != nullptr) {
            page->SetLeftPageNo(previous->PageNo());
            previous->SetRightPageNo(page->PageNo());
            previous->MarkModified();
        }
        write(*page, p, first, next - first);
        page->SetItemCount(static_cast<int32_t>(next - first));
        page->MarkModified();
        level.push_back({page->PageNo(), firstKey(first)});
        previous = std::move(page);
    }
    return level;
}

// Writes children first .. first + n - 1 of `children` as the entries of
// inner page `page`; the first entry of the leftmost page of a level has a
// zero key.
void WriteChildren(TZODBTreePage& page, bool leftmost, const std::vector<Child>& children, std::size_t first,
                   std::size_t n) {
    uint8_t child[TZODBTreePage::ChildPayloadSize];
    for (std::size_t i = 0; i < n; ++i) {
        const Child& entry = children[first + i];
        const auto item = static_cast<int32_t>(i);
        page.SetItemKey(item, leftmost && i == 0 ? nullptr : entry.FirstKey);
        StoreLE<int32_t>(child, entry.PageNo);
        page.SetItemData(item, child);
    }
}

} // namespace

void LoadSortedEntries(TZODBTreePage& root, int32_t sessionID, std::span<const uint8_t* const> entries) {
    if (!root.IsLeaf() || root.ItemCount() != 0 || root.HeaderSize() != TZODBTreePage::ItemsOffset)
        throw EZODException::CreateFmt(kErrBTreePageDamaged, "Index page is damaged. PageNo=%d", root.PageNo());
    const std::size_t count = entries.size();
    if (count == 0) return;
    const int32_t keySize = root.KeySize();
    const int32_t room = root.AreaSize() - TZODBTreePage::ItemsOffset;
    const auto leafCapacity = static_cast<std::size_t>(std::max(0, room / root.ItemSize()));
    const auto nodeCapacity =
        static_cast<std::size_t>(std::max(0, room / (keySize + TZODBTreePage::ChildPayloadSize)));

    auto writeEntries = [&](TZODBTreePage& page, std::size_t, std::size_t first, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            const auto item = static_cast<int32_t>(i);
            page.SetItemKey(item, entries[first + i]);
            page.SetItemData(item, entries[first + i] + keySize);
        }
    };
    if (count <= leafCapacity) {
        writeEntries(root, 0, 0, count);
        root.SetItemCount(static_cast<int32_t>(count));
        root.MarkModified();
        return;
    }
    // More than a leaf: the root becomes an inner page, which must hold two
    // entries at least.
    if (nodeCapacity < 2 || leafCapacity < 1) throw EZODException(kErrBTreeInsertIntoLeaf, "Internal index error");

    std::vector<Child> level = WriteLevel(root, sessionID, true, count, leafCapacity, writeEntries,
                                          [&](std::size_t i) { return entries[i]; });
    while (level.size() > nodeCapacity) {
        const std::vector<Child>& children = level;
        std::vector<Child> above = WriteLevel(
            root, sessionID, false, children.size(), nodeCapacity,
            [&](TZODBTreePage& page, std::size_t p, std::size_t first, std::size_t n) {
                WriteChildren(page, p == 0, children, first, n);
            },
            [&](std::size_t i) { return children[i].FirstKey; });
        level = std::move(above);
    }
    root.SetIsLeaf(false);
    WriteChildren(root, true, level, 0, level.size());
    root.SetItemCount(static_cast<int32_t>(level.size()));
    root.MarkModified();
}

} // namespace zod
