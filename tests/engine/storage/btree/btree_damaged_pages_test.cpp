// Trees whose stored pages were damaged: each damage must end in an engine
// error naming the page, never in a read or write outside a page buffer or
// a descent without end. The trees live on memory pages, whose bytes the
// tests change in place.
#include "engine/storage/btree/btree_errors.h"
#include "engine/storage/btree/btree_record_page_index.h"
#include "engine/storage/format/page_types.h"
#include "tests/engine/storage/btree/btree_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace zod::testing {
namespace btree_damaged_pages_test {
namespace {

constexpr int32_t kKeySize = 8;

// A tree of two levels: an inner root over a few leaves.
struct TwoLevelTree {
    TwoLevelTree() : tree(kKeySize) {
        for (int32_t i = 0; i < 1000; ++i) tree.Insert(MakeKey(kKeySize, i), MakeRecordID(i, 0));
        auto root = tree.OpenRoot();
        EXPECT_FALSE(root->IsLeaf());
        EXPECT_GE(root->ItemCount(), 3);
        for (int32_t i = 0; i < root->ItemCount(); ++i) children.push_back(root->ChildPageNo(i));
    }
    // Changes the data area of page `pageNo` as the page cache holds it.
    void Patch(int32_t pageNo, const std::function<void(uint8_t* area)>& change) {
        TZODPage* page = tree.pages->GetPage(TestTree::kSession, pageNo, true, ptTableIndex);
        change(page->DataArea());
        tree.pages->ReleasePage(page);
    }
    void PatchUInt16(int32_t pageNo, int offset, uint16_t value) {
        Patch(pageNo, [&](uint8_t* area) { StoreLE<uint16_t>(area + offset, value); });
    }
    void GetFirstKeyAndData() {
        std::vector<uint8_t> key(kKeySize), data(6);
        tree.OpenRoot()->GetFirstKeyAndData(TestTree::kSession, key.data(), data.data());
    }
    void GetLastKeyAndData() {
        std::vector<uint8_t> key(kKeySize), data(6);
        tree.OpenRoot()->GetLastKeyAndData(TestTree::kSession, key.data(), data.data());
    }

    TestTree tree;
    std::vector<int32_t> children;
};

struct DamageCase {
    const char* name;
    std::function<void(TwoLevelTree&)> damage;
    std::function<void(TwoLevelTree&)> operation;
    int32_t code;
};

// Header offsets of the data area (btree_page.h).
constexpr int kKeySizeAt = 12;
constexpr int kItemCountAt = 14;
constexpr int kExtensionSizeAt = 16;

TEST(BTreeDamagedPages, EachDamageIsAnEngineErrorNamingThePage) {
    auto check = [](TwoLevelTree& t) { t.tree.CheckIntegrity(); };
    auto first = [](TwoLevelTree& t) { t.GetFirstKeyAndData(); };
    auto last = [](TwoLevelTree& t) { t.GetLastKeyAndData(); };
    auto seek = [](TwoLevelTree& t) {
        TZODKeyPath path;
        const auto key = MakeKey(kKeySize, 999);
        t.tree.Seek(true, &key, ctEqual, path);
    };
    const std::vector<DamageCase> cases = {
        // CheckIntegrity compared keys far behind the leaf's buffer.
        {"LeafItemCountBeyondPage",
         [](TwoLevelTree& t) { t.PatchUInt16(t.children[1], kItemCountAt, 60000); }, check,
         kErrBTreePageDamaged},
        {"LeafExtensionSizeBeyondPage",
         [](TwoLevelTree& t) { t.PatchUInt16(t.children[1], kExtensionSizeAt, 4000); }, check,
         kErrBTreePageDamaged},
        {"RootItemCountBeyondPage",
         [](TwoLevelTree& t) { t.PatchUInt16(t.tree.rootPageNo, kItemCountAt, 0xFFFF); }, seek,
         kErrBTreePageDamaged},
        // A child's key size above its parent's made GetFirstKey copy the
        // child's key size into the parent's scratch buffer.
        {"ChildKeySizeAboveTree",
         [](TwoLevelTree& t) { t.PatchUInt16(t.children[1], kKeySizeAt, 200); }, check,
         kErrBTreePageDamaged},
        {"FirstChildKeySizeAboveTree",
         [](TwoLevelTree& t) { t.PatchUInt16(t.children[0], kKeySizeAt, 200); }, first,
         kErrBTreePageDamaged},
        {"ChildKeySizeBelowTree",
         [](TwoLevelTree& t) { t.PatchUInt16(t.children[0], kKeySizeAt, 2); }, first,
         kErrBTreePageDamaged},
        // An inner page naming itself as a child made GetFirstKeyAndData /
        // GetLastKeyAndData recurse until the stack was gone.
        {"RootNamesItselfAsFirstChild",
         [](TwoLevelTree& t) {
             TZODBTreePage root(t.tree.pages.get(), &t.tree.keyRef);
             root.Open(TestTree::kSession, t.tree.rootPageNo);
             StoreLE<int32_t>(root.ItemData(0), t.tree.rootPageNo);
         },
         first, kErrBTreeTooDeep},
        {"RootNamesItselfAsLastChild",
         [](TwoLevelTree& t) {
             TZODBTreePage root(t.tree.pages.get(), &t.tree.keyRef);
             root.Open(TestTree::kSession, t.tree.rootPageNo);
             StoreLE<int32_t>(root.ItemData(root.ItemCount() - 1), t.tree.rootPageNo);
         },
         last, kErrBTreeTooDeep},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        TwoLevelTree t;
        c.damage(t);
        const std::string message = EngineError(c.code, [&] { c.operation(t); });
        EXPECT_NE(message.find("PageNo="), std::string::npos) << message;
    }
}

TEST(BTreeDamagedPages, AnyExtensionSizeThatFitsIsAccepted) {
    TestTree tree(kKeySize);
    for (int32_t i = 0; i < 3; ++i) tree.Insert(MakeKey(kKeySize, i), MakeRecordID(i, 0));
    uint8_t* area = static_cast<TZODMemoryPageManager&>(*tree.pages).PageBuffer(tree.rootPageNo);
    // Move the entries behind an extension area of 10 bytes.
    std::memmove(area + 28, area + 18, 3 * (kKeySize + 6));
    StoreLE<uint16_t>(area + kExtensionSizeAt, 10);
    EXPECT_NO_THROW(tree.CheckIntegrity());
    TZODKeyPath path;
    const auto key = MakeKey(kKeySize, 2);
    EXPECT_TRUE(tree.Seek(true, &key, ctEqual, path));
}

TEST(BTreeDamagedPages, CircularLeafChainEndsTheWalk) {
    TZODMemoryPageManager pages;
    TZODBTreeRecordPageIndex index(&pages);
    index.RecordsPerPage = 10;
    index.CreateTree(0);
    for (int32_t pageNo = 1000; pageNo < 3000; ++pageNo) index.AddRecordToPage(0, pageNo, 1);
    pages.ApplyChanges(0);
    TZODKeyPath path;
    ASSERT_TRUE(index.Last(0, path));
    const int32_t lastLeaf = path.Entry(path.Count() - 1).PageNo;
    ASSERT_TRUE(index.First(0, path));
    const int32_t firstLeaf = path.Entry(path.Count() - 1).PageNo;
    ASSERT_NE(firstLeaf, lastLeaf);
    StoreLE<int32_t>(pages.PageBuffer(lastLeaf) + 6, firstLeaf); // RightPageNo
    EngineError(kErrBTreeLeafCycle, [&] { index.CheckRecordCount(0, 2000); });
}

// Inner pages whose children are all one page, level under level, make a
// search for an absent entry among equal keys try every path: 100 children
// on each of six levels would be 10^12 descents. The descent counts the
// children it takes and stops with an engine error.
TEST(BTreeDamagedPages, SharedChildrenEndTheSearch) {
    TestTree tree(kKeySize);
    TZODPageManager& pages = *tree.pages;
    const std::vector<uint8_t> zeroKey(kKeySize, 0);
    int32_t below = -1;
    {
        TZODBTreePage leaf(&pages, &tree.keyRef);
        leaf.AddNew(TestTree::kSession);
        leaf.SetKeySize(kKeySize);
        leaf.SetIsLeaf(true);
        leaf.InsertItemAt(0, zeroKey.data(), MakeRecordID(1, 0).data());
        leaf.MarkModified();
        below = leaf.PageNo();
    }
    auto fillInner = [&](TZODBTreePage& page) {
        uint8_t child[4];
        StoreLE<int32_t>(child, below);
        for (int32_t i = 0; i < 100; ++i) page.InsertItemAt(i, zeroKey.data(), child);
        page.MarkModified();
        below = page.PageNo();
    };
    for (int level = 0; level < 5; ++level) {
        TZODBTreePage inner(&pages, &tree.keyRef);
        inner.AddNew(TestTree::kSession);
        inner.SetKeySize(kKeySize);
        fillInner(inner);
    }
    {
        TZODBTreePage root(&pages, &tree.keyRef);
        root.Open(TestTree::kSession, tree.rootPageNo);
        root.SetIsLeaf(false);
        fillInner(root);
    }
    pages.ApplyChanges(TestTree::kSession);
    TZODKeyPath path;
    EngineError(kErrBTreeTooManyVisits, [&] { tree.FindEntry(zeroKey, MakeRecordID(2, 0), path); });
    // The one entry there is still found.
    EXPECT_TRUE(tree.FindEntry(zeroKey, MakeRecordID(1, 0), path));
}

// The count of children taken is per operation: one root view may serve
// any number of operations on a sound tree.
TEST(BTreeDamagedPages, OneRootViewServesManyOperations) {
    TwoLevelTree t;
    auto root = t.tree.OpenRoot();
    for (int32_t i = 0; i < 3000; ++i) {
        TZODKeyPath path;
        const auto key = MakeKey(kKeySize, i % 1000);
        ASSERT_TRUE(root->FindEntry(TestTree::kSession, key.data(), MakeRecordID(i % 1000, 0).data(), path)) << i;
    }
}

} // namespace
} // namespace btree_damaged_pages_test
} // namespace zod::testing
