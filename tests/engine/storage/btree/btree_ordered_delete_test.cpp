// Deletions whose keys follow each other (a range of the key deleted in
// order, either way) start each in-page search where the previous deletion's
// search ended at that depth (TZODBTreeKeyRef::DeleteHints). The hint must
// never change an answer: the in-page search gives the unhinted answer for
// every hint position, and each sequence of deletions (with inserts between
// them, also through another key reference on the same pages) leaves the
// same entries on the same pages as a tree whose hints are cleared before
// every operation, with a sound structure after every step.
#include "tests/engine/storage/btree/btree_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace zod::testing {
namespace btree_ordered_delete_test {
namespace {

struct Op {
    bool insert = false;
    int32_t key = 0;
    int32_t record = 0;
    bool throughOther = false; // through a second key reference, whose hints are its own
};

struct Case {
    std::string name;
    int32_t keySize;         // 600: six entries a page, deep trees; 8: hundreds a page
    std::vector<Op> fill;    // inserted first
    std::vector<Op> ops;     // then run one by one, checked after each
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Entries (key, record) for records first .. last with key record / perKey:
// runs of perKey equal keys.
std::vector<Op> Fill(int32_t first, int32_t last, int32_t perKey = 1) {
    std::vector<Op> ops;
    for (int32_t r = first; r <= last; ++r) ops.push_back({true, r / perKey, r});
    return ops;
}

// Deletions of the records in `records`, keys as Fill made them.
std::vector<Op> Deletes(const std::vector<int32_t>& records, int32_t perKey = 1) {
    std::vector<Op> ops;
    for (int32_t r : records) ops.push_back({false, r / perKey, r});
    return ops;
}

std::vector<int32_t> Run(int32_t from, int32_t to, int32_t step = 1) {
    std::vector<int32_t> records;
    for (int32_t r = from; step > 0 ? r <= to : r >= to; r += step) records.push_back(r);
    return records;
}

// Records 1 .. n in a scattered order (a stride prime to n).
std::vector<int32_t> Scattered(int32_t n) {
    std::vector<int32_t> records;
    for (int32_t i = 0; i < n; ++i) records.push_back(1 + static_cast<int32_t>((int64_t{i} * 37 + 11) % n));
    return records;
}

// Records taken from both ends towards the middle.
std::vector<int32_t> FromBothEnds(int32_t from, int32_t to) {
    std::vector<int32_t> records;
    while (from <= to) {
        records.push_back(from++);
        if (from <= to) records.push_back(to--);
    }
    return records;
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (int32_t keySize : {600, 8}) {
        const int32_t n = keySize == 600 ? 240 : 1500;
        const std::string size = keySize == 600 ? "long keys, " : "short keys, ";
        cases.push_back({size + "ascending range", keySize, Fill(1, n), Deletes(Run(n / 4, n / 4 + n / 2))});
        cases.push_back({size + "descending range", keySize, Fill(1, n), Deletes(Run(n - 10, n / 5, -1))});
        cases.push_back({size + "every entry ascending", keySize, Fill(1, n), Deletes(Run(1, n))});
        cases.push_back({size + "every entry descending", keySize, Fill(1, n), Deletes(Run(n, 1, -1))});
        cases.push_back({size + "scattered", keySize, Fill(1, n), Deletes(Scattered(n))});
        cases.push_back({size + "from both ends", keySize, Fill(1, n), Deletes(FromBothEnds(1, n))});
        cases.push_back({size + "every second entry", keySize, Fill(1, n), Deletes(Run(2, n, 2))});
        // Runs of equal keys: the entries of one key are ordered by record,
        // and a run may span pages.
        cases.push_back({size + "duplicates ascending", keySize, Fill(1, n, 7), Deletes(Run(n / 3, n, 1), 7)});
        cases.push_back({size + "duplicates descending", keySize, Fill(1, n, 7), Deletes(Run(n, 1, -1), 7)});
        cases.push_back({size + "duplicates scattered", keySize, Fill(1, n, 7), Deletes(Scattered(n), 7)});
        // The tree changes between the deletions: an insert in front of the
        // next deleted entry moves it one place on, a delete one place back,
        // through this key reference or another one on the same pages.
        std::vector<Op> changing;
        for (int32_t r = n / 4; r <= n / 2; ++r) {
            changing.push_back({false, r, r});
            if (r % 3 == 0) changing.push_back({true, r + 1, n + r, (r % 2) == 0});
            if (r % 5 == 0) changing.push_back({false, r + 3, r + 3, (r % 2) != 0});
            if (r % 5 == 0) changing.push_back({true, r + 3, r + 3, (r % 4) == 0});
        }
        cases.push_back({size + "inserts and deletes between", keySize, Fill(1, n), changing});
        // A run of deletions emptied the tree's first pages; new entries
        // land there again and go in turn.
        std::vector<Op> refill = Deletes(Run(1, n / 2));
        for (const Op& op : Fill(1, n / 4)) refill.push_back({true, op.key, op.record + 5 * n, true});
        for (const Op& op : Fill(1, n / 4)) refill.push_back({false, op.key, op.record + 5 * n});
        cases.push_back({size + "emptied, refilled, emptied", keySize, Fill(1, n), refill});
    }
    return cases;
}

// One operation on `tree`, through its own key reference or through
// `other` (a second reference over the same pages, as another connection's
// index has).
bool Apply(TestTree& tree, TestKeyRef& other, const Op& op) {
    const std::vector<uint8_t> key = MakeKey(tree.keyRef.KeySize, op.key);
    const std::vector<uint8_t> record = MakeRecordID(op.record, 0);
    if (!op.throughOther) {
        if (!op.insert) return tree.Delete(key, record);
        tree.Insert(key, record);
        return true;
    }
    TZODBTreePage root(tree.pages.get(), &other);
    root.Open(TestTree::kSession, tree.rootPageNo);
    TZODKeyPath path;
    bool done = true;
    if (op.insert)
        root.Insert(TestTree::kSession, key.data(), record.data(), path);
    else
        done = root.Delete(TestTree::kSession, key.data(), record.data(), path);
    root.Release();
    tree.pages->ApplyChanges(TestTree::kSession);
    return done;
}

class BTreeOrderedDeleteTest : public ::testing::TestWithParam<Case> {};

TEST_P(BTreeOrderedDeleteTest, HintedDeletionsGiveTheUnhintedTree) {
    const Case& c = GetParam();
    TestTree hinted(c.keySize);
    TestTree plain(c.keySize);
    TestKeyRef hintedOther(c.keySize);
    TestKeyRef plainOther(c.keySize);
    std::vector<std::pair<int32_t, int32_t>> model;
    for (const Op& op : c.fill) {
        Apply(hinted, hintedOther, op);
        Apply(plain, plainOther, op);
        model.emplace_back(op.key, op.record);
    }
    const int32_t startDepth = ReadIntegerTree(hinted).shape.depth;
    EXPECT_GE(startDepth, 2) << "the deletions reach inner pages";
    int32_t step = 0;
    for (const Op& op : c.ops) {
        SCOPED_TRACE(::testing::Message() << "step " << step++ << (op.insert ? " insert " : " delete ") << op.key
                                          << "/" << op.record);
        plain.keyRef.DeleteHints = {};
        plainOther.DeleteHints = {};
        const bool hintedDone = Apply(hinted, hintedOther, op);
        const bool plainDone = Apply(plain, plainOther, op);
        const auto at = std::find(model.begin(), model.end(), std::pair{op.key, op.record});
        if (op.insert) {
            model.emplace_back(op.key, op.record);
        } else {
            const bool present = at != model.end();
            EXPECT_EQ(hintedDone, present);
            EXPECT_EQ(plainDone, present);
            if (present) model.erase(at);
        }
        // Pages merge and empty as the deletions go: the structure holds
        // after each one.
        CheckTreeStructure(hinted);
        if (::testing::Test::HasFailure()) return;
    }
    std::sort(model.begin(), model.end());
    ExpectSameIntegerTree(hinted, plain, model);
}

INSTANTIATE_TEST_SUITE_P(Sequences, BTreeOrderedDeleteTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name;
                             for (char ch : info.param.name)
                                 if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
                             return name;
                         });

// The in-page search gives the same position and outcome with any hint,
// inside the page, on its ends or outside it, for keys that are there, lie
// between entries or lie outside all of them, in every search mode.
struct SearchCase {
    const char* name;
    int32_t keySize;
    int32_t perKey;   // equal keys a key number has
    bool innerPage;   // search the root of a deeper tree
};

class BTreeHintedSearchTest : public ::testing::TestWithParam<SearchCase> {};

TEST_P(BTreeHintedSearchTest, AnyHintGivesTheUnhintedAnswer) {
    const SearchCase& c = GetParam();
    TestTree tree(c.keySize);
    // Even key numbers only, so that odd ones fall between entries.
    const int32_t records = c.innerPage ? 150 : 60;
    for (int32_t r = 0; r < records; ++r) tree.Insert(MakeKey(c.keySize, 2 * (r / c.perKey) + 2), MakeRecordID(r, 0));
    std::unique_ptr<TZODBTreePage> page = tree.OpenRoot();
    ASSERT_EQ(page->IsLeaf(), !c.innerPage);
    const int32_t count = page->ItemCount();
    ASSERT_GE(count, 4);
    const int32_t lowBound = c.innerPage ? 1 : 0;
    const int32_t highestKey = 2 * ((records - 1) / c.perKey) + 2;
    struct Mode {
        int32_t mode;
        bool withRecord;
    };
    // SearchAnyEqual is asked with a record, which makes the equal entry
    // unique, as the deletions ask it.
    const Mode modes[] = {{TZODBTreePage::SearchFirstEqual, false},
                          {TZODBTreePage::SearchLastEqual, false},
                          {TZODBTreePage::SearchFirstEqual, true},
                          {TZODBTreePage::SearchAnyEqual, true}};
    for (const Mode& m : modes) {
        for (int32_t number = 0; number <= highestKey + 2; ++number) {
            const std::vector<uint8_t> key = MakeKey(c.keySize, number);
            // A record of this key when it has one, else any record.
            const int32_t record = number % 2 == 0 && number >= 2 ? ((number - 2) / 2) * c.perKey + c.perKey / 2 : 7;
            const std::vector<uint8_t> rid = MakeRecordID(record, 0);
            const uint8_t* recordID = m.withRecord ? rid.data() : nullptr;
            tree.keyRef.LastSearchPastEnd = false;
            int32_t expectedOutcome = 0;
            const int32_t expected = page->SearchInPage(!c.innerPage, TestTree::kSession, key.data(), recordID,
                                                        lowBound, &expectedOutcome, m.mode);
            const bool expectedPastEnd = tree.keyRef.LastSearchPastEnd;
            for (int32_t hint = -1; hint <= count; ++hint) {
                tree.keyRef.LastSearchPastEnd = false;
                int32_t outcome = 0;
                const int32_t got = page->SearchInPage(!c.innerPage, TestTree::kSession, key.data(), recordID,
                                                       lowBound, &outcome, m.mode, hint);
                EXPECT_EQ(got, expected) << "mode " << m.mode << " key " << number << " hint " << hint;
                EXPECT_EQ(outcome, expectedOutcome) << "mode " << m.mode << " key " << number << " hint " << hint;
                EXPECT_EQ(tree.keyRef.LastSearchPastEnd, expectedPastEnd) << "key " << number << " hint " << hint;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, BTreeHintedSearchTest,
                         ::testing::Values(SearchCase{"LeafUniqueKeys", 8, 1, false},
                                           SearchCase{"LeafEqualKeys", 8, 4, false},
                                           SearchCase{"InnerUniqueKeys", 200, 1, true},
                                           SearchCase{"InnerEqualKeys", 200, 5, true}),
                         [](const ::testing::TestParamInfo<SearchCase>& info) { return info.param.name; });

// The hint follows the deletions: it is taken while they meet their entries
// on the same or a neighbouring place, and dropped after a jump.
TEST(BTreeDeleteHintTest, FollowsWhereTheLastDeletionLanded) {
    TestTree tree(8);
    for (int32_t k = 1; k <= 50; ++k) tree.Insert(MakeKey(8, k), MakeRecordID(k, 0));
    const TZODBTreeKeyRef::TZODSearchHint& leaf = tree.keyRef.DeleteHints[0];
    ASSERT_TRUE(tree.Delete(MakeKey(8, 20), MakeRecordID(20, 0)));
    EXPECT_EQ(leaf.Position, 19);
    ASSERT_TRUE(tree.Delete(MakeKey(8, 21), MakeRecordID(21, 0)));
    EXPECT_EQ(leaf.Position, 19) << "the next key moved into the deleted entry's place";
    EXPECT_TRUE(leaf.Sequential);
    ASSERT_TRUE(tree.Delete(MakeKey(8, 40), MakeRecordID(40, 0)));
    EXPECT_FALSE(leaf.Sequential) << "a jump drops the hint";
    EXPECT_EQ(leaf.Start(), -1);
    ASSERT_TRUE(tree.Delete(MakeKey(8, 39), MakeRecordID(39, 0)));
    EXPECT_TRUE(leaf.Sequential) << "descending keys land one place back";
    EXPECT_FALSE(tree.Delete(MakeKey(8, 39), MakeRecordID(39, 0))) << "a deleted entry is not found again";
    EXPECT_FALSE(tree.Delete(MakeKey(8, 38), MakeRecordID(99, 0))) << "the key alone does not match";
    const IntegerTreeContents contents = ReadIntegerTree(tree);
    EXPECT_EQ(contents.entries.size(), 46u);
}

} // namespace
} // namespace btree_ordered_delete_test
} // namespace zod::testing
