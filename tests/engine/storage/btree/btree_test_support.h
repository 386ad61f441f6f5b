// Helpers of the B-tree tests: a key reference over (signed int32, text)
// keys of a chosen size, a tree on memory pages, an independent structural
// check that reads the pages byte by byte, a page manager whose pages carry
// the 40-byte page header of database files, and a matcher for engine
// errors.
#pragma once

#include "engine/foundation/core/ezod_exception.h"
#include "tests/support/engine_error.h"
#include "engine/storage/btree/btree_key_ref.h"
#include "engine/storage/btree/btree_page.h"
#include "engine/storage/format/little_endian.h"
#include "engine/storage/pages/memory_page_manager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <string>
#include <vector>

namespace zod::testing {


// Keys of `keySize` bytes (>= 4): a signed int32 at offset 0, then text
// bytes padded with zeros. Keys order by the number, then by the text
// (memcmp over the padded bytes, so a shorter text sorts first). Leaf
// payloads are 6-byte record identifiers.
class TestKeyRef final : public TZODBTreeKeyRef {
public:
    explicit TestKeyRef(int32_t keySize, uint16_t dataSize = 6) {
        KeySize = keySize;
        FullKeySize = keySize;
        DataSize = dataSize;
        SetColumnCount(1);
        ColumnCount = 1;
    }
    int CompareKeys(const uint8_t* key1, const uint8_t* key2, bool, int32_t, const uint8_t*,
                    const uint8_t*) override {
        const int32_t a = LoadLE<int32_t>(key1);
        const int32_t b = LoadLE<int32_t>(key2);
        if (a != b) return a < b ? -1 : 1;
        const int c = std::memcmp(key1 + 4, key2 + 4, static_cast<std::size_t>(KeySize - 4));
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    int CompareFullKeys(const uint8_t* key1, const uint8_t* key2) override {
        return CompareKeys(key1, key2, false, -1, nullptr, nullptr);
    }
};

// A key of `keySize` bytes for (number, text); text longer than the room
// is cut.
inline std::vector<uint8_t> MakeKey(int32_t keySize, int32_t number, const std::string& text = {}) {
    std::vector<uint8_t> key(static_cast<std::size_t>(keySize), 0);
    StoreLE<int32_t>(key.data(), number);
    std::memcpy(key.data() + 4, text.data(), std::min<std::size_t>(text.size(), key.size() - 4));
    return key;
}

// A 6-byte record identifier payload.
inline std::vector<uint8_t> MakeRecordID(int32_t pageNo, uint16_t slotNo) {
    std::vector<uint8_t> id(6);
    StoreLE<int32_t>(id.data(), pageNo);
    StoreLE<uint16_t>(id.data() + 4, slotNo);
    return id;
}

// A tree with an empty root leaf on a page manager (memory pages unless a
// test hands in another), session 0. Operations go through the root as the
// indexes do, each followed by ApplyChanges unless `applyEachChange` is
// cleared (the caller then applies the changes of a batch at once).
class TestTree {
public:
    explicit TestTree(int32_t keySize, std::unique_ptr<TZODPageManager> pageManager = nullptr)
        : keyRef(keySize), pages(pageManager ? std::move(pageManager) : std::make_unique<TZODMemoryPageManager>()) {
        TZODBTreePage root(pages.get(), &keyRef);
        root.AddNew(kSession);
        root.InitRoot();
        root.MarkModified();
        rootPageNo = root.PageNo();
        root.Release();
        pages->ApplyChanges(kSession);
    }

    void Insert(const std::vector<uint8_t>& key, const std::vector<uint8_t>& data) {
        TZODKeyPath path;
        OpenRoot()->Insert(kSession, key.data(), data.data(), path);
        if (applyEachChange) pages->ApplyChanges(kSession);
    }
    bool Delete(const std::vector<uint8_t>& key, const std::vector<uint8_t>& data) {
        TZODKeyPath path;
        const bool deleted = OpenRoot()->Delete(kSession, key.data(), data.data(), path);
        if (applyEachChange) pages->ApplyChanges(kSession);
        return deleted;
    }
    bool Seek(bool forward, const std::vector<uint8_t>* key, TZODConditionType mode, TZODKeyPath& path) {
        path.Clear();
        return OpenRoot()->Seek(kSession, forward, key ? key->data() : nullptr, mode, path);
    }
    bool FindEntry(const std::vector<uint8_t>& key, const std::vector<uint8_t>& data, TZODKeyPath& path) {
        path.Clear();
        return OpenRoot()->FindEntry(kSession, key.data(), data.data(), path);
    }
    void CheckIntegrity() {
        TZODKeyPath path;
        OpenRoot()->CheckIntegrity(kSession, path);
    }
    // A view of page `pageNo`, open for the caller's scope.
    std::unique_ptr<TZODBTreePage> View(int32_t pageNo) {
        auto view = std::make_unique<TZODBTreePage>(pages.get(), &keyRef);
        view->Open(kSession, pageNo);
        return view;
    }
    std::unique_ptr<TZODBTreePage> OpenRoot() { return View(rootPageNo); }
    // The most entries a full inner page holds: the radix of key path
    // ordinals.
    int32_t Radix() const { return pages->DataSize() / (keyRef.KeySize + 4); }

    static constexpr int32_t kSession = 0;
    TestKeyRef keyRef;
    std::unique_ptr<TZODPageManager> pages;
    int32_t rootPageNo = -1;
    bool applyEachChange = true;
};

// What the structural check found.
struct TreeShape {
    // Where each leaf entry lies, in key order: (leaf page number, entry).
    std::vector<std::pair<int32_t, int32_t>> positions;
    int32_t pageCount = 0; // pages reachable from the root
    int32_t depth = 0;     // levels, the root's included
};

// Called with each leaf entry's key and payload, in key order.
using EntryVisitor = std::function<void(const uint8_t* key, const uint8_t* data)>;

// Walks the whole tree, reading the pages' bytes, and fails the current
// test on the first broken invariant: page header fields, fill limits, zero
// bytes behind the entries, non-root pages holding entries, sibling chains
// equal to the parents' child lists, leaves at one depth, separators
// between the children's keys, and ascending (key, payload) order across
// all leaves. Hands every leaf entry to `visit` when one is given.
TreeShape CheckTreeStructure(TestTree& tree, const EntryVisitor& visit = {});

// Every leaf entry of a tree whose keys and payloads start with a
// little-endian int32, as (key number, payload number) in tree order, and
// where each lies. Checks the tree's structure and integrity on the way.
struct IntegerTreeContents {
    std::vector<std::pair<int32_t, int32_t>> entries;
    TreeShape shape;
};
IntegerTreeContents ReadIntegerTree(TestTree& tree);
// Expects `tree` and `reference` (the same operations without a shortcut
// under test) both to hold exactly `model`, sorted, with the same entries on
// the same pages and the same shape; answers what `tree` holds.
IntegerTreeContents ExpectSameIntegerTree(TestTree& tree, TestTree& reference,
                                          const std::vector<std::pair<int32_t, int32_t>>& model);

// A page manager that keeps pages in memory but, like database files, puts
// a 40-byte page header in front of each page's data area, so that the
// data area starts at offset 40 and pages have a type. Pages are copied in
// on reading and out on writing; TotalPageCount counts allocated pages.
class HeaderedPageManager final : public TZODPageManager {
public:
    explicit HeaderedPageManager(uint16_t pageSize = 4096) { SetPageGeometry(pageSize, 40); }
    void AllocatePage(TZODPage& page) override;
    void DeallocatePage(int32_t pageNo) override;
    bool ReadPage(TZODPage& page) override;
    void WritePage(TZODPage& page) override;
    // The stored bytes of page `pageNo` as last written.
    const std::vector<uint8_t>& Stored(int32_t pageNo) const { return stored_[static_cast<std::size_t>(pageNo)]; }
    bool IsAllocated(int32_t pageNo) const { return used_[static_cast<std::size_t>(pageNo)]; }

private:
    std::vector<std::vector<uint8_t>> stored_;
    std::vector<bool> used_;
};

} // namespace zod::testing
