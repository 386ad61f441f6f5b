// Inserts of keys that arrive in ascending order take a short way through
// the in-page search (the last entry is compared first while the previous
// search of the tree ended behind it). The short way must give exactly the
// binary search's answer: each sequence of operations below runs on two
// trees, one of them with the short way switched off before every
// operation, and both must end with the same entries on the same pages, in
// (key, record) order, with a sound structure. Seeks made while the short
// way is on (the uniqueness check before each such insert) must end where
// they end without it.
#include "tests/engine/storage/btree/btree_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace zod::testing {
namespace btree_ascending_insert_test {
namespace {

constexpr int32_t kKeySize = 600; // six entries a page: deep trees from few keys

struct Op {
    bool insert = true;
    int32_t key = 0;
    int32_t record = 0;
};

struct Case {
    std::string name;
    std::vector<Op> ops;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::vector<Op> Ascending(int32_t from, int32_t to, int32_t step = 1) {
    std::vector<Op> ops;
    for (int32_t k = from; step > 0 ? k <= to : k >= to; k += step) ops.push_back({true, k, k});
    return ops;
}

std::vector<Op> Concat(std::vector<std::vector<Op>> parts) {
    std::vector<Op> all;
    for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    cases.push_back({"ascending", Ascending(1, 80)});
    cases.push_back({"descending", Ascending(80, 1, -1)});
    cases.push_back({"ascending, one smaller key, ascending again",
                     Concat({Ascending(1, 40), {{true, 5, 500}, {true, 1, 501}}, Ascending(41, 60)})});
    // Equal to the last key: the tie is settled by the record, before or
    // behind the entry already there.
    cases.push_back({"ties with the last key",
                     Concat({Ascending(1, 30),
                             {{true, 30, 1}, {true, 30, 99}, {true, 30, 50}, {true, 31, 2}, {true, 31, 1}},
                             Ascending(32, 45)})});
    // The last entries go, so that the last entry the short way compares
    // with is another one than the previous search saw.
    cases.push_back({"deletes at the end, then keys between",
                     Concat({Ascending(1, 61, 2),
                             {{false, 61, 61}, {false, 59, 59}, {false, 57, 57}, {true, 58, 58}, {true, 56, 56}},
                             Ascending(60, 90, 3)})});
    std::vector<Op> interleaved;
    for (int32_t i = 1; i <= 50; ++i) {
        interleaved.push_back({true, 1000 + i, i});
        interleaved.push_back({true, i, i});
    }
    cases.push_back({"two ascending runs interleaved", interleaved});
    return cases;
}

class BTreeAscendingInsertTest : public ::testing::TestWithParam<Case> {};

TEST_P(BTreeAscendingInsertTest, ShortWayGivesTheBinarySearchsTree) {
    TestTree fast(kKeySize);
    TestTree reference(kKeySize);
    std::vector<std::pair<int32_t, int32_t>> model;
    for (const Op& op : GetParam().ops) {
        const std::vector<uint8_t> key = MakeKey(kKeySize, op.key);
        const std::vector<uint8_t> record = MakeRecordID(op.record, 0);
        reference.keyRef.LastSearchPastEnd = false;
        if (op.insert) {
            fast.Insert(key, record);
            reference.keyRef.LastSearchPastEnd = false;
            reference.Insert(key, record);
            model.emplace_back(op.key, op.record);
        } else {
            EXPECT_TRUE(fast.Delete(key, record)) << op.key;
            reference.keyRef.LastSearchPastEnd = false;
            EXPECT_TRUE(reference.Delete(key, record)) << op.key;
            std::erase(model, std::pair{op.key, op.record});
        }
    }
    std::sort(model.begin(), model.end());

    const IntegerTreeContents got = ExpectSameIntegerTree(fast, reference, model);
    EXPECT_GE(got.shape.depth, 3) << "the sequence reaches inner pages";
}

INSTANTIATE_TEST_SUITE_P(Sequences, BTreeAscendingInsertTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name;
                             for (char c : info.param.name)
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

// The short way is taken only while the last search ended behind the last
// entry: a search that ends inside a page clears it, an append sets it.
TEST(BTreeAscendingInsertHintTest, FollowsWhereTheLastInsertLanded) {
    TestTree tree(kKeySize);
    for (int32_t k = 10; k <= 50; k += 10) tree.Insert(MakeKey(kKeySize, k), MakeRecordID(k, 0));
    EXPECT_TRUE(tree.keyRef.LastSearchPastEnd);
    tree.Insert(MakeKey(kKeySize, 15), MakeRecordID(15, 0));
    EXPECT_FALSE(tree.keyRef.LastSearchPastEnd);
    tree.Insert(MakeKey(kKeySize, 60), MakeRecordID(60, 0));
    EXPECT_TRUE(tree.keyRef.LastSearchPastEnd);
    // A hint left over from the appends never places a smaller key last.
    tree.Insert(MakeKey(kKeySize, 55), MakeRecordID(55, 0));
    EXPECT_FALSE(tree.keyRef.LastSearchPastEnd);
    const IntegerTreeContents contents = ReadIntegerTree(tree);
    EXPECT_EQ(contents.entries, (std::vector<std::pair<int32_t, int32_t>>{
                                    {10, 10}, {15, 15}, {20, 20}, {30, 30}, {40, 40}, {50, 50}, {55, 55}, {60, 60}}));
}

// Before each insert of a unique key the table seeks an equal key; after
// appends that seek tries the last entry first as well. Seeks of every
// condition, in both directions, for keys below, between, equal to the
// last and above every entry, must end where they end without the short
// way (the flag cleared), on trees with and without equal keys.
TEST(BTreeAscendingInsertHintTest, SeeksAfterAppendsEndWhereTheBinarySearchEnds) {
    const TZODConditionType modes[] = {ctEqual, ctLess, ctGreater, ctLessOrEqual, ctGreaterOrEqual};
    for (const int32_t perKey : {1, 3}) {
        TestTree tree(kKeySize);
        // Even key numbers only, so that odd ones fall between entries.
        constexpr int32_t kRecords = 90;
        for (int32_t r = 0; r < kRecords; ++r)
            tree.Insert(MakeKey(kKeySize, 2 * (r / perKey) + 2), MakeRecordID(r, 0));
        ASSERT_TRUE(tree.keyRef.LastSearchPastEnd);
        const int32_t highest = 2 * ((kRecords - 1) / perKey) + 2;
        for (int32_t number = 0; number <= highest + 3; ++number) {
            const std::vector<uint8_t> key = MakeKey(kKeySize, number);
            for (const TZODConditionType mode : modes) {
                for (const bool forward : {true, false}) {
                    SCOPED_TRACE("per key " + std::to_string(perKey) + ", key " + std::to_string(number) + ", mode " +
                                 std::to_string(static_cast<int>(mode)) + (forward ? ", forward" : ", back"));
                    TZODKeyPath expectedPath;
                    tree.keyRef.LastSearchPastEnd = false;
                    const bool expected = tree.Seek(forward, &key, mode, expectedPath);
                    TZODKeyPath path;
                    tree.keyRef.LastSearchPastEnd = true;
                    EXPECT_EQ(tree.Seek(forward, &key, mode, path), expected);
                    if (!expected) continue;
                    ASSERT_EQ(path.Count(), expectedPath.Count());
                    for (int32_t level = 0; level < path.Count(); ++level) {
                        EXPECT_EQ(path.Entry(level).PageNo, expectedPath.Entry(level).PageNo) << level;
                        EXPECT_EQ(path.Entry(level).ItemNo, expectedPath.Entry(level).ItemNo) << level;
                    }
                }
            }
        }
        EXPECT_GE(ReadIntegerTree(tree).shape.depth, 3) << "the seeks pass inner pages";
    }
}

} // namespace
} // namespace btree_ascending_insert_test
} // namespace zod::testing
