// A seeded random workload on B-trees over memory pages (and once over pages
// with the header of database files), checked against an ordered reference
// container: inserts, deletes (of present and absent
// entries), exact finds and seeks of every condition type in both
// directions, with keys of random sizes and many duplicates. After every
// batch the whole tree is checked: structure, contents, page accounting,
// the tree's own integrity check, and key paths walked entry by entry with
// ordinals that follow the in-order position.
#include "engine/storage/btree/key_path_stepping.h"
#include "tests/engine/storage/btree/btree_test_support.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace zod::testing {
namespace btree_random_workload_test {
namespace {

struct Entry {
    std::vector<uint8_t> key;
    std::vector<uint8_t> rid;
};

// Orders entries as the tree does: by key, then by record identifier.
struct EntryLess {
    TestKeyRef* keyRef;
    bool operator()(const Entry& a, const Entry& b) const {
        const int c = keyRef->CompareKeys(a.key.data(), b.key.data(), false, -1, nullptr, nullptr);
        if (c != 0) return c < 0;
        return CompareRecordIDs(a.rid.data(), b.rid.data(), 6) < 0;
    }
};

using Reference = std::set<Entry, EntryLess>;

struct WorkloadCase {
    const char* name;
    int32_t keySize;    // bytes of a key: the deeper trees come from the larger keys
    int32_t maxText;    // longest text part of a key
    int32_t numberSpan; // key numbers are drawn from [-numberSpan, numberSpan]
    int32_t operations;
    uint32_t seed;
    int32_t minDepth;    // levels the tree must reach at its largest
    bool databasePages;  // pages with the 40-byte header of database files, else memory pages
};

class RandomWorkloadTest : public ::testing::TestWithParam<WorkloadCase> {
protected:
    RandomWorkloadTest()
        : tree_(GetParam().keySize, GetParam().databasePages ? std::make_unique<HeaderedPageManager>() : nullptr),
          reference_(EntryLess{&tree_.keyRef}) {
        // Changes are applied once a batch, as a transaction would; the
        // apply also proves that every operation released its pages.
        tree_.applyEachChange = false;
    }

    std::vector<uint8_t> RandomKey() {
        const WorkloadCase& c = GetParam();
        std::uniform_int_distribution<int32_t> number(-c.numberSpan, c.numberSpan);
        std::uniform_int_distribution<int32_t> length(0, c.maxText);
        std::uniform_int_distribution<int> letter('a', 'c');
        std::string text(static_cast<std::size_t>(length(random_)), 'a');
        for (char& ch : text) ch = static_cast<char>(letter(random_));
        return MakeKey(c.keySize, number(random_), text);
    }

    // An entry of the reference near a random key.
    const Entry& SomeEntry() {
        auto it = reference_.lower_bound(Entry{RandomKey(), MakeRecordID(INT32_MIN, 0)});
        return it == reference_.end() ? *reference_.begin() : *it;
    }

    void InsertOne() {
        Entry entry{RandomKey(), MakeRecordID(++nextRecord_, static_cast<uint16_t>(random_() & 0xFFFF))};
        tree_.Insert(entry.key, entry.rid);
        reference_.insert(std::move(entry));
    }

    void DeleteOne() {
        if (reference_.empty() || random_() % 8 == 0) {
            // An entry that is not there: an existing key with a new record.
            const std::vector<uint8_t> key = reference_.empty() ? RandomKey() : SomeEntry().key;
            EXPECT_FALSE(tree_.Delete(key, MakeRecordID(INT32_MAX - 1, 7)));
            return;
        }
        const Entry entry = SomeEntry();
        ASSERT_TRUE(tree_.Delete(entry.key, entry.rid));
        reference_.erase(entry);
    }

    void FindOne() {
        if (reference_.empty()) return;
        const Entry& entry = SomeEntry();
        TZODKeyPath path;
        ASSERT_TRUE(tree_.FindEntry(entry.key, entry.rid, path));
        ExpectEntryAt(path, entry, "FindEntry");
    }

    // Seeks a random key with a random condition and direction and compares
    // the entry found with the reference's answer.
    void SeekOne() {
        const auto mode = static_cast<TZODConditionType>(random_() % 6);
        const bool forward = random_() % 2 == 0;
        const std::vector<uint8_t> key = random_() % 2 == 0 || reference_.empty() ? RandomKey() : SomeEntry().key;
        auto firstAtLeast = reference_.lower_bound(Entry{key, MakeRecordID(INT32_MIN, 0)});
        auto firstAbove = reference_.upper_bound(Entry{key, MakeRecordID(INT32_MAX, 0xFFFF)});
        const Entry* expected = nullptr;
        auto firstOf = [&](Reference::const_iterator from, Reference::const_iterator to) {
            return from != to ? &*from : nullptr;
        };
        auto lastOf = [&](Reference::const_iterator from, Reference::const_iterator to) {
            return from != to ? &*std::prev(to) : nullptr;
        };
        switch (mode) {
        case ctNone:
            expected = forward ? firstOf(reference_.begin(), reference_.end())
                               : lastOf(reference_.begin(), reference_.end());
            break;
        case ctEqual:
            expected = forward ? firstOf(firstAtLeast, firstAbove) : lastOf(firstAtLeast, firstAbove);
            break;
        case ctLess:
            expected = forward ? firstOf(reference_.begin(), firstAtLeast) : lastOf(reference_.begin(), firstAtLeast);
            break;
        case ctGreater:
            expected = forward ? firstOf(firstAbove, reference_.end()) : lastOf(firstAbove, reference_.end());
            break;
        case ctLessOrEqual:
            expected = forward ? firstOf(reference_.begin(), firstAbove) : lastOf(reference_.begin(), firstAbove);
            break;
        case ctGreaterOrEqual:
            expected = forward ? firstOf(firstAtLeast, reference_.end()) : lastOf(firstAtLeast, reference_.end());
            break;
        }
        TZODKeyPath path;
        const bool found = tree_.Seek(forward, &key, mode, path);
        const std::string what = "Seek mode " + std::to_string(mode) + (forward ? " forward" : " backward");
        ASSERT_EQ(found, expected != nullptr) << what;
        if (found) {
            ExpectEntryAt(path, *expected, what);
        }
    }

    void ExpectEntryAt(const TZODKeyPath& path, const Entry& expected, const std::string& what) {
        std::vector<uint8_t> key(static_cast<std::size_t>(tree_.keyRef.KeySize));
        std::vector<uint8_t> rid(6);
        ReadKeyPathEntry(*tree_.pages, tree_.keyRef, TestTree::kSession, path, key.data(), rid.data(), 1);
        EXPECT_EQ(key, expected.key) << what;
        EXPECT_EQ(rid, expected.rid) << what;
    }

    // The whole tree against the reference; answers the tree's depth.
    int32_t CheckEverything() {
        auto expected = reference_.begin();
        std::size_t visited = 0;
        bool differs = false;
        const TreeShape shape = CheckTreeStructure(tree_, [&](const uint8_t* key, const uint8_t* data) {
            if (differs || expected == reference_.end() ||
                std::memcmp(key, expected->key.data(), expected->key.size()) != 0 ||
                std::memcmp(data, expected->rid.data(), 6) != 0) {
                if (!differs) ADD_FAILURE() << "leaf entry " << visited << " differs from the reference";
                differs = true;
                return;
            }
            ++expected;
            ++visited;
        });
        if (::testing::Test::HasFailure()) return 0;
        EXPECT_EQ(shape.positions.size(), reference_.size());
        if (shape.positions.size() != reference_.size()) return 0;
        // Every page the tree holds is allocated, and no other: merges free
        // what they empty.
        EXPECT_EQ(tree_.pages->TotalPageCount(), shape.pageCount);
        EXPECT_NO_THROW(tree_.CheckIntegrity());

        // Walk every entry with key paths: each names the entry's place,
        // ordinals rise with the position and convert back to the same
        // item numbers.
        TZODKeyPath path;
        const bool any = tree_.OpenRoot()->First(TestTree::kSession, path);
        EXPECT_EQ(any, !reference_.empty());
        if (!any) return shape.depth;
        const int32_t radix = tree_.Radix();
        int64_t previous = 0;
        std::size_t position = 0;
        do {
            const TZODKeyPathEntry& leaf = path.Entry(path.Count() - 1);
            const int64_t ordinal = path.ToOrdinal(radix);
            TZODKeyPath back;
            back.FromOrdinal(ordinal, radix);
            bool same = back.Count() == path.Count();
            for (int32_t level = 0; same && level < path.Count(); ++level)
                same = back.Entry(level).ItemNo == path.Entry(level).ItemNo;
            if (path.Count() != shape.depth || position >= shape.positions.size() ||
                std::make_pair(leaf.PageNo, leaf.ItemNo) != shape.positions[position] || ordinal <= previous || !same) {
                ADD_FAILURE() << "key path walk breaks at position " << position;
                return 0;
            }
            previous = ordinal;
            ++position;
        } while (StepKeyPath(*tree_.pages, tree_.keyRef, TestTree::kSession, path, true, 1, 2));
        EXPECT_EQ(position, reference_.size());
        // And back from the end.
        path.Clear();
        EXPECT_TRUE(tree_.OpenRoot()->Last(TestTree::kSession, path));
        std::size_t backwards = 1;
        while (StepKeyPath(*tree_.pages, tree_.keyRef, TestTree::kSession, path, false, 1, 2)) ++backwards;
        EXPECT_EQ(backwards, reference_.size());
        for (int32_t level = 0; level < path.Count(); ++level) EXPECT_EQ(path.Entry(level).ItemNo, 0);
        return shape.depth;
    }

    TestTree tree_;
    Reference reference_;
    std::mt19937 random_{GetParam().seed};
    int32_t nextRecord_ = 0;
};

TEST_P(RandomWorkloadTest, MatchesOrderedReference) {
    const WorkloadCase& c = GetParam();
    constexpr int32_t kBatch = 1000;
    int32_t deepest = 0;
    for (int32_t op = 0; op < c.operations; ++op) {
        // The tree grows in the first third, holds its size, then shrinks:
        // splits first, then merges and root collapses.
        const double phase = static_cast<double>(op) / c.operations;
        const int insertPercent = phase < 0.3 ? 55 : (phase < 0.7 ? 27 : 15);
        const int roll = static_cast<int>(random_() % 100);
        if (roll < insertPercent)
            InsertOne();
        else if (roll < insertPercent + 25)
            DeleteOne();
        else if (roll < insertPercent + 30)
            FindOne();
        else
            SeekOne();
        if (::testing::Test::HasFailure()) FAIL() << "operation " << op;
        if ((op + 1) % kBatch == 0) {
            tree_.pages->ApplyChanges(TestTree::kSession);
            deepest = std::max(deepest, CheckEverything());
            if (::testing::Test::HasFailure()) FAIL() << "after operation " << op;
        }
    }
    // Drain: every entry goes, the root is an empty leaf again and every
    // other page is free.
    while (!reference_.empty()) {
        const Entry entry = *reference_.begin();
        ASSERT_TRUE(tree_.Delete(entry.key, entry.rid));
        reference_.erase(reference_.begin());
    }
    tree_.pages->ApplyChanges(TestTree::kSession);
    CheckEverything();
    EXPECT_EQ(tree_.pages->TotalPageCount(), 1);
    EXPECT_TRUE(tree_.OpenRoot()->IsLeaf());
    EXPECT_GE(deepest, c.minDepth) << "the workload should grow a tree of several levels";
}

INSTANTIATE_TEST_SUITE_P(Workloads, RandomWorkloadTest,
                         ::testing::Values(
                             // narrow keys: wide pages, shallow tree
                             WorkloadCase{"Narrow", 8, 4, 400, 30000, 1, 2, false},
                             // wide keys: a dozen entries a page, deep tree
                             WorkloadCase{"Wide", 300, 12, 300, 100000, 2, 4, false},
                             // very wide keys: six entries a page, many merges
                             WorkloadCase{"VeryWide", 600, 12, 100, 20000, 3, 4, false},
                             // pages of database files: 4056-byte data areas behind a page
                             // header, read and written through copies
                             WorkloadCase{"DatabasePages", 120, 12, 300, 20000, 4, 3, true},
                             // four entries a page and few distinct keys: merges into the
                             // right neighbour once left a separator above the entries that
                             // moved, and the entries could no longer be found
                             WorkloadCase{"MergeRightSeparator", 1000, 1, 50, 8000, 1000, 4, false}),
                         [](const ::testing::TestParamInfo<WorkloadCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace btree_random_workload_test
} // namespace zod::testing
