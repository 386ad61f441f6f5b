// B-tree operations on small trees whose shape is known: splits of the root
// and of other leaves, merges and the collapse of the root, seeks of every
// condition type at the edges, exact finds, key path stepping and
// ordinals, freeing the pages, and the integrity check against damaged
// pages. Keys of 600 bytes make pages of six entries, so that a few
// entries build several pages.
#include "engine/storage/btree/btree_errors.h"
#include "engine/storage/btree/key_path_stepping.h"
#include "platform/base/format.h"
#include "tests/engine/storage/btree/btree_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zod::testing {
namespace btree_tree_operations_test {
namespace {

// Drives the tree with entries picked so that splits, merges and page layouts can be worked out by
// hand, then compares keys, child lists, links and page counts with those layouts. The first
// fixture starts with an empty tree, and the second derives from it and fills the tree in its
// constructor. The integrity tests build their own trees, overwrite page bytes through views and
// expect CheckIntegrity to report the damage. The expected layouts depend on the page capacity
// that follows from the key size, so changing the size invalidates them.
constexpr int32_t kKeySize = 600; // leaves and inner pages hold 6 entries

class BTreeOperationsTest : public ::testing::Test {
protected:
    // A leaf entry takes 600 + 6 bytes and an inner entry 600 + 4. Seven of them would need 4242
    // or 4228 bytes, more than a page of 4096.
    BTreeOperationsTest() : tree_(kKeySize) {}

    // The record number goes into the page part of the record identifier, with slot 0, so records
    // order by that number.
    void Insert(int32_t number, int32_t record) { tree_.Insert(MakeKey(kKeySize, number), MakeRecordID(record, 0)); }
    bool Delete(int32_t number, int32_t record) {
        return tree_.Delete(MakeKey(kKeySize, number), MakeRecordID(record, 0));
    }

    // The key numbers of a page's entries.
    std::vector<int32_t> Keys(int32_t pageNo) {
        auto page = tree_.View(pageNo);
        std::vector<int32_t> keys;
        for (int32_t i = 0; i < page->ItemCount(); ++i) keys.push_back(LoadLE<int32_t>(page->ItemKey(i)));
        return keys;
    }
    std::vector<int32_t> Children(int32_t pageNo) {
        auto page = tree_.View(pageNo);
        std::vector<int32_t> children;
        for (int32_t i = 0; i < page->ItemCount(); ++i) children.push_back(page->ChildPageNo(i));
        return children;
    }
    // (key number, record page number) of the entry a path names.
    std::pair<int32_t, int32_t> EntryAt(const TZODKeyPath& path) {
        // The buffers must have room for a whole key and a whole 6-byte payload. The last argument
        // of the read is the error code to raise when the path names no entry.
        std::vector<uint8_t> key(kKeySize);
        std::vector<uint8_t> rid(6);
        ReadKeyPathEntry(*tree_.pages, tree_.keyRef, 0, path, key.data(), rid.data(), 1);
        return {LoadLE<int32_t>(key.data()), LoadLE<int32_t>(rid.data())};
    }

    TestTree tree_;
};

TEST_F(BTreeOperationsTest, FullRootLeafSplitsIntoTwoChainedLeaves) {
    for (int32_t i = 1; i <= 6; ++i) Insert(i, i);
    EXPECT_TRUE(tree_.OpenRoot()->IsLeaf());
    // The seventh entry does not fit, and the seven are divided into three and four.
    Insert(7, 7);

    auto root = tree_.OpenRoot();
    // The root keeps its page number when it splits: its entries move to child pages, so
    // rootPageNo stays valid for the life of the tree.
    EXPECT_EQ(root->PageNo(), tree_.rootPageNo);
    EXPECT_TRUE(root->IsRoot());
    EXPECT_FALSE(root->IsLeaf());
    const std::vector<int32_t> children = Children(tree_.rootPageNo);
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(Keys(tree_.rootPageNo), (std::vector<int32_t>{0, 4})) << "zero key, then the right leaf's first key";
    EXPECT_EQ(Keys(children[0]), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(Keys(children[1]), (std::vector<int32_t>{4, 5, 6, 7}));
    auto left = tree_.View(children[0]);
    auto right = tree_.View(children[1]);
    EXPECT_EQ(left->LeftPageNo(), -1);
    EXPECT_EQ(left->RightPageNo(), children[1]);
    EXPECT_EQ(right->LeftPageNo(), children[0]);
    EXPECT_EQ(right->RightPageNo(), -1);
    EXPECT_FALSE(left->IsRoot());
    root.reset();
    left.reset();
    right.reset();
    CheckTreeStructure(tree_);
}

TEST_F(BTreeOperationsTest, LeafOfSevenEntriesKeepsThreeAndGivesFourToANewRightPage) {
    // Steps of ten leave gaps, so that 55 can later land in the middle of a full leaf instead of
    // at its end.
    for (int32_t i = 1; i <= 7; ++i) Insert(10 * i, i); // root [.., 40]: leaves (10 20 30) (40 50 60 70)
    Insert(80, 8);
    Insert(90, 9);
    const int32_t full = Children(tree_.rootPageNo)[1];
    ASSERT_EQ(Keys(full), (std::vector<int32_t>{40, 50, 60, 70, 80, 90}));
    // The new entry counts in the division: 55 is third of the seven and stays in the left half,
    // and 60, the first key on the right, becomes the new separator.
    Insert(55, 10); // seven entries: 40 50 55 | 60 70 80 90

    const std::vector<int32_t> children = Children(tree_.rootPageNo);
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[1], full) << "the split page keeps its number";
    EXPECT_EQ(Keys(full), (std::vector<int32_t>{40, 50, 55}));
    EXPECT_EQ(Keys(children[2]), (std::vector<int32_t>{60, 70, 80, 90}));
    EXPECT_EQ(Keys(tree_.rootPageNo), (std::vector<int32_t>{0, 40, 60}));
    EXPECT_EQ(tree_.View(full)->RightPageNo(), children[2]);
    EXPECT_EQ(tree_.View(children[2])->LeftPageNo(), full);
    CheckTreeStructure(tree_);
}

TEST_F(BTreeOperationsTest, RootLeafNeverMergesAndMayBecomeEmpty) {
    Insert(1, 1);
    Insert(2, 2);
    EXPECT_TRUE(Delete(1, 1));
    EXPECT_FALSE(Delete(1, 1)) << "an entry that is no longer there";
    // An entry is identified by key and record together, so a matching key alone deletes nothing.
    EXPECT_FALSE(Delete(2, 3)) << "the key with another record";
    EXPECT_TRUE(Delete(2, 2));
    auto root = tree_.OpenRoot();
    EXPECT_TRUE(root->IsLeaf());
    EXPECT_EQ(root->ItemCount(), 0);
    root.reset();
    TZODKeyPath path;
    // On an empty tree positioning answers false instead of raising an error.
    EXPECT_FALSE(tree_.OpenRoot()->First(0, path));
    EXPECT_FALSE(tree_.OpenRoot()->Last(0, path));
    EXPECT_FALSE(tree_.Seek(true, nullptr, ctNone, path));
    EXPECT_EQ(tree_.pages->TotalPageCount(), 1);
}

TEST_F(BTreeOperationsTest, InnerRootLeftWithOneChildTakesItsContents) {
    for (int32_t i = 1; i <= 7; ++i) Insert(i, i); // leaves (1 2 3) (4 5 6 7)
    ASSERT_EQ(tree_.pages->TotalPageCount(), 3);
    // The merge is triggered by the delete, not by the size alone: the split had already left (1 2
    // 3) with three entries. The 3 + 3 entries just fill one page, and the root, left with a
    // single child, takes over its content, so the page count goes from three to one.
    EXPECT_TRUE(Delete(7, 7)); // (4 5 6) is underfull and fits into (1 2 3)

    auto root = tree_.OpenRoot();
    EXPECT_TRUE(root->IsRoot());
    EXPECT_TRUE(root->IsLeaf());
    EXPECT_EQ(root->RootMark(), 1) << "the root keeps its mark";
    EXPECT_EQ(root->LeftPageNo(), -1);
    EXPECT_EQ(root->RightPageNo(), -1);
    root.reset();
    EXPECT_EQ(Keys(tree_.rootPageNo), (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(tree_.pages->TotalPageCount(), 1) << "both leaves are freed";
    TZODKeyPath path;
    ASSERT_TRUE(tree_.FindEntry(MakeKey(kKeySize, 5), MakeRecordID(5, 0), path));
    EXPECT_EQ(path.Count(), 1);
    EXPECT_EQ(path.Entry(0).PageNo, tree_.rootPageNo);
    // Item numbers start at zero, so key 5 in (1 2 3 4 5 6) is item 4.
    EXPECT_EQ(path.Entry(0).ItemNo, 4);
}

TEST_F(BTreeOperationsTest, UnderfullLeafMergesIntoItsRightNeighbourWhenItHasNoLeftOne) {
    for (int32_t i = 1; i <= 7; ++i) Insert(i, i); // leaves (1 2 3) (4 5 6 7)
    Insert(8, 8);
    Insert(9, 9);
    // Keys 8 and 9 fill the right leaf to (4 5 6 7 8 9), and 10 splits it into (4 5 6) and (7 8 9
    // 10).
    Insert(10, 10); // (1 2 3) (4 5 6) (7 8 9 10)
    ASSERT_EQ(Keys(tree_.rootPageNo), (std::vector<int32_t>{0, 4, 7}));
    // Remembered before the delete to tell which of the two merged pages survives: the neighbour
    // keeps its number, and the underfull page is the one that goes.
    const int32_t first = Children(tree_.rootPageNo)[0];
    EXPECT_TRUE(Delete(1, 1)); // (2 3) underfull: no left neighbour, so into (4 5 6)

    const std::vector<int32_t> children = Children(tree_.rootPageNo);
    ASSERT_EQ(children.size(), 2u);
    EXPECT_NE(children[0], first);
    EXPECT_EQ(Keys(children[0]), (std::vector<int32_t>{2, 3, 4, 5, 6}));
    EXPECT_EQ(tree_.View(children[0])->LeftPageNo(), -1);
    CheckTreeStructure(tree_);
}

TEST_F(BTreeOperationsTest, ThreeLevelTreeShrinksBackToALeaf) {
    // Two levels hold at most 6 x 6 = 36 entries, so 200 entries need at least three.
    for (int32_t i = 0; i < 200; ++i) Insert(i, i);
    TreeShape shape = CheckTreeStructure(tree_);
    EXPECT_GE(shape.depth, 3);
    // The manager's count equals the number of pages reachable from the root, so no page was lost
    // along the way. The loop below repeats this while pages are being merged and freed.
    EXPECT_EQ(tree_.pages->TotalPageCount(), shape.pageCount);
    // Deleting from the middle outwards merges pages on both sides.
    for (int32_t d = 0; d < 100; ++d) {
        ASSERT_TRUE(Delete(100 + d, 100 + d));
        ASSERT_TRUE(Delete(99 - d, 99 - d));
        if (d % 10 == 0) {
            shape = CheckTreeStructure(tree_);
            // CheckTreeStructure reports without stopping the test, so this assertion ends the
            // loop at the first damaged state.
            ASSERT_FALSE(HasFailure()) << "after " << 2 * (d + 1) << " deletes";
            EXPECT_EQ(tree_.pages->TotalPageCount(), shape.pageCount);
            EXPECT_NO_THROW(tree_.CheckIntegrity());
        }
    }
    EXPECT_TRUE(tree_.OpenRoot()->IsLeaf());
    EXPECT_EQ(tree_.pages->TotalPageCount(), 1);
}

// Entries (10, r1), seven times 20 (records 2..8) across pages, (30, r9).
class BTreeSeekTest : public BTreeOperationsTest {
protected:
    BTreeSeekTest() {
        // Entries go in from the highest to the lowest, so the tree has to sort them by key and
        // record. The seventh insert, (20, r3), splits the leaf into records 3 4 5 and 6 7 8 9;
        // records 2 and 1 then join the left leaf. The run of 20s thus crosses a leaf boundary
        // whose separator is 20 as well.
        Insert(30, 9);
        for (int32_t r = 8; r >= 2; --r) Insert(20, r);
        Insert(10, 1);
    }
};

TEST_F(BTreeSeekTest, EveryConditionAtTheEdges) {
    ASSERT_GT(CheckTreeStructure(tree_).pageCount, 2) << "the duplicates span several leaves";
    struct Case {
        TZODConditionType mode;
        int32_t probe;
        std::optional<std::pair<int32_t, int32_t>> forward;  // (key, record) of the first match
        std::optional<std::pair<int32_t, int32_t>> backward; // and of the last
    };
    using E = std::pair<int32_t, int32_t>;
    const std::optional<E> none;
    // For ctLess with probe 25, a key that is not in the tree, the matches run from (10, 1) to
    // (20, 8): forward gives the first and backward the last. The ctNone row shows that the probe
    // is ignored, since probe 0 still yields both ends of the tree.
    const Case cases[] = {
        {ctNone, 0, E{10, 1}, E{30, 9}},
        {ctEqual, 20, E{20, 2}, E{20, 8}},    // between duplicates: the first and the last of them
        {ctEqual, 10, E{10, 1}, E{10, 1}},
        {ctEqual, 15, none, none},
        {ctEqual, 5, none, none},             // before the first key
        {ctEqual, 40, none, none},            // after the last key
        {ctLess, 20, E{10, 1}, E{10, 1}},
        {ctLess, 10, none, none},             // the first key already equals the probe
        {ctLess, 25, E{10, 1}, E{20, 8}},
        {ctLess, 40, E{10, 1}, E{30, 9}},
        {ctGreater, 20, E{30, 9}, E{30, 9}},
        {ctGreater, 15, E{20, 2}, E{30, 9}},
        {ctGreater, 30, none, none},
        {ctGreater, 5, E{10, 1}, E{30, 9}},
        {ctLessOrEqual, 20, E{10, 1}, E{20, 8}},
        {ctLessOrEqual, 10, E{10, 1}, E{10, 1}},
        {ctLessOrEqual, 15, E{10, 1}, E{10, 1}},
        {ctLessOrEqual, 5, none, none},
        {ctLessOrEqual, 40, E{10, 1}, E{30, 9}},
        {ctGreaterOrEqual, 20, E{20, 2}, E{30, 9}},
        {ctGreaterOrEqual, 25, E{30, 9}, E{30, 9}},
        {ctGreaterOrEqual, 30, E{30, 9}, E{30, 9}},
        {ctGreaterOrEqual, 40, none, none},
        {ctGreaterOrEqual, 5, E{10, 1}, E{30, 9}},
    };
    for (const Case& c : cases) {
        const auto probe = MakeKey(kKeySize, c.probe);
        for (bool forward : {true, false}) {
            const std::optional<E>& expected = forward ? c.forward : c.backward;
            TZODKeyPath path;
            const bool found = tree_.Seek(forward, &probe, c.mode, path);
            const std::string what = "mode " + std::to_string(c.mode) + " probe " + std::to_string(c.probe) +
                                     (forward ? " forward" : " backward");
            // This must stop the test on a mismatch: if an entry were found where none is
            // expected, the comparison below would dereference an empty optional.
            ASSERT_EQ(found, expected.has_value()) << what;
            if (found) {
                EXPECT_EQ(EntryAt(path), *expected) << what;
            }
        }
    }
}

TEST_F(BTreeSeekTest, FindEntryAmongDuplicates) {
    // The leaf boundary lies inside this run of duplicates, so the key alone cannot tell which
    // leaf holds a record; the search has to reach records on both sides.
    for (int32_t r = 2; r <= 8; ++r) {
        TZODKeyPath path;
        ASSERT_TRUE(tree_.FindEntry(MakeKey(kKeySize, 20), MakeRecordID(r, 0), path)) << r;
        EXPECT_EQ(EntryAt(path), std::make_pair(20, r));
    }
    TZODKeyPath path;
    // Record 9 exists, but under key 30, and record 2 exists, but under key 20. Both parts have to
    // match in the same entry.
    EXPECT_FALSE(tree_.FindEntry(MakeKey(kKeySize, 20), MakeRecordID(9, 0), path));
    EXPECT_FALSE(tree_.FindEntry(MakeKey(kKeySize, 25), MakeRecordID(2, 0), path));
    // Without a key: the first entry whose payload matches.
    path.Clear();
    const auto rid = MakeRecordID(9, 0);
    ASSERT_TRUE(tree_.OpenRoot()->FindEntry(0, nullptr, rid.data(), path));
    // A path holds one entry per level from the root to the leaf, so its length equals the tree's
    // depth, also when the search had no key to descend by.
    EXPECT_EQ(path.Count(), CheckTreeStructure(tree_).depth);
    EXPECT_EQ(EntryAt(path), std::make_pair(30, 9));
}

TEST_F(BTreeSeekTest, KeyPathsStepThroughEveryEntryAndConvertToOrdinals) {
    TZODKeyPath path;
    ASSERT_TRUE(tree_.OpenRoot()->First(0, path));
    std::vector<std::pair<int32_t, int32_t>> seen;
    std::vector<int64_t> ordinals;
    const int32_t radix = tree_.Radix(); // 4096 / 604 = 6
    ASSERT_EQ(radix, 6);
    // First already stands on an entry, so the body runs before the first step.
    do {
        seen.push_back(EntryAt(path));
        ordinals.push_back(path.ToOrdinal(radix));
        TZODKeyPath back;
        back.FromOrdinal(ordinals.back(), radix);
        // The number of levels must survive the round trip even for the first entry, where the
        // item number is zero on each level.
        ASSERT_EQ(back.Count(), path.Count());
        for (int32_t level = 0; level < path.Count(); ++level) {
            EXPECT_EQ(back.Entry(level).ItemNo, path.Entry(level).ItemNo);
            // An ordinal carries item numbers but no page numbers, so a path rebuilt from it has
            // -1 there.
            EXPECT_EQ(back.Entry(level).PageNo, -1);
        }
    } while (StepKeyPath(*tree_.pages, tree_.keyRef, 0, path, true, 1, 2));
    std::vector<std::pair<int32_t, int32_t>> expected = {{10, 1}};
    for (int32_t r = 2; r <= 8; ++r) expected.emplace_back(20, r);
    expected.emplace_back(30, 9);
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(std::is_sorted(ordinals.begin(), ordinals.end()));
    // Sorted and without equal neighbours means strictly ascending: ordinals keep the order of the
    // entries, and no two entries share one.
    EXPECT_EQ(std::adjacent_find(ordinals.begin(), ordinals.end()), ordinals.end());

    // Past the end the path stays where it is; stepping back returns.
    const TZODKeyPathEntry last = path.Entry(path.Count() - 1);
    EXPECT_FALSE(StepKeyPath(*tree_.pages, tree_.keyRef, 0, path, true, 1, 2));
    EXPECT_EQ(path.Entry(path.Count() - 1), last);
    ASSERT_TRUE(StepKeyPath(*tree_.pages, tree_.keyRef, 0, path, false, 1, 2));
    EXPECT_EQ(EntryAt(path), std::make_pair(20, 8));
}

TEST_F(BTreeSeekTest, KeyPathErrors) {
    TZODKeyPath empty;
    // The caller supplies the codes: 77 for an invalid position and 78 for an invalid page number.
    // Using different values shows which of the two was raised.
    EXPECT_EQ(EngineError(77, [&] { StepKeyPath(*tree_.pages, tree_.keyRef, 0, empty, true, 77, 78); }),
              "Index error: invalid position - Native error: 00077");
    EXPECT_EQ(EngineError(77, [&] { ReadKeyPathEntry(*tree_.pages, tree_.keyRef, 0, empty, nullptr, nullptr, 77); }),
              "Index error: invalid position - Native error: 00077");

    // A leaf whose right link is lost: stepping off its end fails.
    TZODKeyPath path;
    ASSERT_TRUE(tree_.OpenRoot()->First(0, path));
    const int32_t firstLeaf = path.Entry(path.Count() - 1).PageNo;
    {
        auto leaf = tree_.View(firstLeaf);
        // The parent still lists a second leaf, so a right link of -1 here contradicts it and must
        // not be taken for the end of the tree.
        leaf->SetRightPageNo(-1);
        leaf->MarkModified();
    }
    // These steps stay inside the first leaf and do not need its right link; the next one does.
    while (path.Entry(path.Count() - 1).ItemNo < path.Entry(path.Count() - 1).ItemCount - 1)
        ASSERT_TRUE(StepKeyPath(*tree_.pages, tree_.keyRef, 0, path, true, 77, 78));
    EXPECT_EQ(EngineError(78, [&] { StepKeyPath(*tree_.pages, tree_.keyRef, 0, path, true, 77, 78); }),
              "Index error: invalid page number - Native error: 00078");
    // Settles the page marked as modified above before the fixture destroys the tree.
    tree_.pages->ApplyChanges(0);
}

TEST_F(BTreeOperationsTest, InnerPageOperationsOnALeafAreRefused) {
    TZODKeyPath path;
    // The root of a new tree is a leaf, so both calls meet the wrong kind of page, and each is
    // refused with its own code.
    auto root = tree_.OpenRoot();
    const auto key = MakeKey(kKeySize, 1);
    EXPECT_EQ(EngineError(kErrBTreeInsertIntoLeaf, [&] { root->InsertIntoNode(0, key.data(), 5, path); }),
              "Internal index error - Native error: 20020");
    EXPECT_EQ(EngineError(kErrBTreeDeleteChildOfLeaf, [&] { root->DeleteChildEntry(0, path, true); }),
              "Internal index error - Native error: 20024");
}

TEST_F(BTreeOperationsTest, KeysTooLargeForTwoEntriesAPageAreRefusedAtTheRootSplit) {
    // An inner page would need 2 x 2044 + 18 = 4106 bytes. A leaf with two entries would need 2 x
    // 2046 + 18 = 4110, so the first insert fits and the second already forces the split.
    TestTree huge(2040); // 2 x (2040 + 4) + 18 > 4096: an inner page cannot hold two children
    huge.Insert(MakeKey(2040, 1), MakeRecordID(1, 0));
    EXPECT_EQ(EngineError(kErrBTreeInsertIntoLeaf, [&] { huge.Insert(MakeKey(2040, 2), MakeRecordID(2, 0)); }),
              "Internal index error - Native error: 20020");
    // The exception left Insert before it could apply its changes, so whatever was pending is
    // dropped here.
    huge.pages->CancelChanges(0);
}

TEST_F(BTreeOperationsTest, FreePagesKeepsTheRootOnlyWhenAsked) {
    for (int32_t i = 0; i < 60; ++i) Insert(i, i);
    // Sixty entries at six per leaf need at least ten leaves, and the inner pages come on top.
    ASSERT_GT(tree_.pages->TotalPageCount(), 10);
    {
        auto root = tree_.OpenRoot();
        root->FreePages(0, true);
        root->InitRoot(); // the root names freed pages until it is a leaf again
        root->MarkModified();
    }
    tree_.pages->ApplyChanges(0);
    EXPECT_EQ(tree_.pages->TotalPageCount(), 1);
    // The cast holds because the fixture passes no page manager, and TestTree then creates a
    // TZODMemoryPageManager.
    auto* memory = static_cast<TZODMemoryPageManager*>(tree_.pages.get());
    EXPECT_TRUE(memory->IsAllocated(tree_.rootPageNo));
    // With false the root is freed too, so rootPageNo names a freed page afterwards and the tree
    // must not be used again.
    tree_.OpenRoot()->FreePages(0, false);
    tree_.pages->ApplyChanges(0);
    EXPECT_EQ(tree_.pages->TotalPageCount(), 0);
}

// The integrity check against one damaged page at a time. Each case builds
// leaves (10 20 30) (40 50 60) (70 80 90 100) under a root [0, 40, 70].
TEST(BTreeIntegrityTest, FindsDamage) {
    struct Case {
        const char* what;
        // Damages the tree; `leaves` are the root's children.
        std::function<void(TestTree& tree, const std::vector<int32_t>& leaves)> damage;
        int32_t code;
        const char* message; // %d: the page reported
        bool reportsLeaf;    // the page reported is the second leaf, else the root
    };
    // Both helpers overwrite just the leading number in place. The cases count on such writes
    // through one view being seen by the views that CheckIntegrity opens later.
    auto setKey = [](TZODBTreePage& page, int32_t i, int32_t number) { StoreLE<int32_t>(page.ItemKey(i), number); };
    auto setRecord = [](TZODBTreePage& page, int32_t i, int32_t record) { StoreLE<int32_t>(page.ItemData(i), record); };
    // The separator cases each break a different rule: [0, 95, 70] is not ascending; [0, 40, 55]
    // is, but 55 lies below 60, the last key of the second leaf; [0, 45, 70] is too, but 45 lies
    // above 40, the first key of that leaf.
    const Case cases[] = {
        {"a leaf key out of order",
         [&](TestTree& t, const std::vector<int32_t>& leaves) { setKey(*t.View(leaves[1]), 0, 99); },
         kErrBTreeLeafOrder, "Index integrity error. PageNo=%d EntryNo=0", true},
        {"equal keys in a leaf with records out of order",
         [&](TestTree& t, const std::vector<int32_t>& leaves) {
             auto leaf = t.View(leaves[1]);
             // The leaf then starts with (50, 60) and (50, 50): equal keys are allowed, but the
             // records descend.
             setKey(*leaf, 0, 50);
             setRecord(*leaf, 0, 60);
         },
         kErrBTreeLeafOrder, "Index integrity error. PageNo=%d EntryNo=0", true},
        {"left link of a leaf wrong",
         [&](TestTree& t, const std::vector<int32_t>& leaves) { t.View(leaves[1])->SetLeftPageNo(77); },
         kErrBTreeLeftLink, "Index integrity error. Invlaid leaf link. PageNo=%d EntryNo=1", false},
        {"right link of a leaf wrong",
         [&](TestTree& t, const std::vector<int32_t>& leaves) { t.View(leaves[1])->SetRightPageNo(77); },
         kErrBTreeRightLink, "Index integrity error. Invlaid leaf link. PageNo=%d EntryNo=1", false},
        {"separators out of order",
         [&](TestTree& t, const std::vector<int32_t>&) { setKey(*t.OpenRoot(), 1, 95); },
         kErrBTreeNodeOrder, "Index integrity error. PageNo=%d EntryNo=1", false},
        {"separator below the left child's last key",
         [&](TestTree& t, const std::vector<int32_t>&) { setKey(*t.OpenRoot(), 2, 55); },
         kErrBTreeLeftChildAbove, "Index integrity error. PageNo=%d EntryNo=2", false},
        {"separator above the child's first key",
         [&](TestTree& t, const std::vector<int32_t>&) { setKey(*t.OpenRoot(), 1, 45); },
         kErrBTreeRightChildBelow, "Index integrity error. PageNo=%d EntryNo=1", false},
        {"equal keys across two leaves with records out of order",
         [&](TestTree& t, const std::vector<int32_t>& leaves) {
             auto left = t.View(leaves[0]);
             // The first leaf then ends with (40, 90), and the second starts with (40, 40). The
             // separator 40 permits equal keys on both sides, so what remains broken is the record
             // order across the leaves.
             setKey(*left, 2, 40);
             setRecord(*left, 2, 90);
         },
         kErrBTreeRecordOrder, "Index integrity error. PageNo=%d EntryNo=1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh tree, since the damage is never undone.
        TestTree tree(kKeySize);
        for (int32_t i = 1; i <= 10; ++i) tree.Insert(MakeKey(kKeySize, 10 * i), MakeRecordID(10 * i, 0));
        std::vector<int32_t> leaves;
        {
            auto root = tree.OpenRoot();
            // Confirms the layout that the damage functions index into; with other leaves they
            // would break a different rule from the one named.
            ASSERT_EQ(root->ItemCount(), 3);
            for (int32_t i = 0; i < 3; ++i) leaves.push_back(root->ChildPageNo(i));
            ASSERT_EQ(LoadLE<int32_t>(root->ItemKey(2)), 70);
        }
        // Shows that the tree passes before the damage, so the error expected below stems from the
        // damage alone.
        EXPECT_NO_THROW(tree.CheckIntegrity());
        c.damage(tree, leaves);
        // Wrong order inside a leaf is reported with the leaf's page, while wrong links,
        // separators and order across leaves are reported with the parent, here the root, and the
        // entry number of the child.
        const std::string expected = platform::Format(c.message, c.reportsLeaf ? leaves[1] : tree.rootPageNo);
        EXPECT_EQ(EngineError(c.code, [&] { tree.CheckIntegrity(); }),
                  expected + " - Native error: " + std::to_string(c.code));
    }
}

TEST(BTreeIntegrityTest, FindsACycleBackToTheRoot) {
    TestTree tree(kKeySize);
    for (int32_t i = 0; i < 60; ++i) tree.Insert(MakeKey(kKeySize, i), MakeRecordID(i, 0));
    // More than 36 entries make a third level, so the root's children are inner pages.
    ASSERT_GE(CheckTreeStructure(tree).depth, 3);
    int32_t inner = -1;
    {
        auto root = tree.OpenRoot();
        inner = root->ChildPageNo(1);
        auto page = tree.View(inner);
        ASSERT_FALSE(page->IsLeaf());
        // The payload of an inner entry is its child's page number, so the first child of this
        // page is now the root, and a descent that does not notice would go round without end.
        StoreLE<int32_t>(page->ItemData(0), tree.rootPageNo);
    }
    // The report names the page holding the bad link, not the root it leads back to.
    EXPECT_EQ(EngineError(kErrBTreeCircularLink, [&] { tree.CheckIntegrity(); }),
              platform::Format("Index integrity error. Circular links. PageNo=%d EntryNo=0", inner) +
                  " - Native error: 20032");
}

} // namespace
} // namespace btree_tree_operations_test
} // namespace zod::testing
