// The page indexes of record pages and BLOB pages: counts per page, the
// search for a page with room, record numbers in page order, walking the
// pages, their errors, and the trees they keep on memory pages and on pages
// with the header of database files.
#include "engine/storage/btree/btree_blob_page_index.h"
#include "engine/storage/btree/btree_errors.h"
#include "engine/storage/btree/btree_record_page_index.h"
#include "tests/engine/storage/btree/btree_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <string>
#include <vector>

namespace zod::testing {
namespace btree_page_index_test {
namespace {

constexpr int32_t kSession = 0;

class RecordPageIndexTest : public ::testing::Test {
protected:
    RecordPageIndexTest() : index_(&pages_) { index_.CreateTree(kSession); }
    ~RecordPageIndexTest() override { pages_.ApplyChanges(kSession); }

    // Every page of the index in order, by NextPage from the first.
    std::vector<int32_t> AllPages() {
        std::vector<int32_t> all;
        int32_t pageNo = -1;
        if (!index_.FirstPage(kSession, pageNo)) return all;
        do all.push_back(pageNo);
        while (index_.NextPage(kSession, all.back(), pageNo));
        return all;
    }
    int32_t Count(int32_t pageNo) {
        TZODKeyPath path;
        return index_.FindPage(kSession, pageNo, path) ? index_.GetValue(kSession, path) : -1;
    }

    TZODMemoryPageManager pages_;
    TZODBTreeRecordPageIndex index_;
};

// Counts added to pages on every leaf of a tree of several levels land on
// their own entry, survive the changes being applied (pages that carry the
// header of database files are copied out only when marked changed), and
// are refused for a full page without changing anything.
TEST(RecordPageIndexCountsTest, AddedCountsLandOnTheirEntryOnEveryLeaf) {
    HeaderedPageManager pages;
    pages.SetCacheLimit(2); // pages are read back from what was written
    TZODBTreeRecordPageIndex index(&pages);
    index.CreateTree(kSession);
    index.RecordsPerPage = 6; // every sixth page ends full: 1 + 2 + 3 records
    constexpr int32_t kPages = 2000; // page numbers 1000.. : several leaves
    std::vector<int32_t> expected(kPages, 0);
    for (int32_t round = 0; round < 3; ++round) {
        for (int32_t i = round; i < kPages; i += 1 + round) {
            const int32_t amount = 1 + (i + round) % 3;
            index.AddRecordToPage(kSession, 1000 + i, amount);
            expected[static_cast<size_t>(i)] += amount;
        }
        pages.ApplyChanges(kSession);
    }
    {
        TZODBTreePage root(&pages, &index.KeyRef());
        root.Open(kSession, index.RootPageNo());
        EXPECT_FALSE(root.IsLeaf()) << "the counts lie on several leaves";
    }
    auto count = [&](int32_t pageNo) {
        TZODKeyPath path;
        return index.FindPage(kSession, pageNo, path) ? int32_t{index.GetValue(kSession, path)} : -1;
    };
    for (int32_t i = 0; i < kPages; ++i) {
        const int32_t want = expected[static_cast<size_t>(i)];
        ASSERT_EQ(count(1000 + i), want == 0 ? -1 : want) << "page " << 1000 + i;
        if (want < 6) continue;
        EXPECT_EQ(EngineError(kErrPageIndexFull, [&] { index.AddRecordToPage(kSession, 1000 + i, 1); }),
                  "Cannot add data item to page. Page is full - Native error: 20106");
        EXPECT_EQ(count(1000 + i), want) << "a refused count changes nothing";
    }
    pages.ApplyChanges(kSession);
}

TEST_F(RecordPageIndexTest, RecordNumbersInPageOrder) {
    index_.RecordsPerPage = 10;
    index_.AddRecordToPage(kSession, 12, 4);
    index_.AddRecordToPage(kSession, 5, 3);
    index_.AddRecordToPage(kSession, 9, 2);

    struct Case {
        int64_t index;
        int32_t pageNo, ordinal;
    };
    for (const Case& c : {Case{0, 5, 0}, Case{2, 5, 2}, Case{3, 9, 0}, Case{4, 9, 1}, Case{5, 12, 0}, Case{8, 12, 3}}) {
        int32_t pageNo = -1;
        int32_t ordinal = -1;
        index_.GetPageOfRecNo(kSession, pageNo, c.index, ordinal);
        EXPECT_EQ(pageNo, c.pageNo) << c.index;
        EXPECT_EQ(ordinal, c.ordinal) << c.index;
        int64_t recNo = -1;
        index_.GetRecNoOfRecord(kSession, c.pageNo, c.ordinal, recNo);
        EXPECT_EQ(recNo, c.index) << "and back";
    }
    int32_t pageNo = -1;
    int32_t ordinal = -1;
    EXPECT_EQ(EngineError(kErrPageIndexRecNoBeyond, [&] { index_.GetPageOfRecNo(kSession, pageNo, 9, ordinal); }),
              "Cannot set RecNo greater than RecordCount - Native error: 20113");
    int64_t recNo = -1;
    EXPECT_EQ(EngineError(kErrPageIndexRecNoUnknown, [&] { index_.GetRecNoOfRecord(kSession, 6, 0, recNo); }),
              "Invalid page number - Native error: 20114");

    EXPECT_EQ(index_.CheckRecordCount(kSession, 9), 9);
    EXPECT_EQ(EngineError(kErrPageIndexRecordCount, [&] { index_.CheckRecordCount(kSession, 10); }),
              "Invalid table RecordPageIndex or MostUpdated. RecordPageIndex.RecordCount=9, "
              "MostUpdated.RecordCount=10 - Native error: 20292");
}

TEST_F(RecordPageIndexTest, CountsComeAndGo) {
    index_.RecordsPerPage = 1;
    index_.AddRecordToPage(kSession, 7, 1); // a new page enters even when one record fills it
    EXPECT_EQ(Count(7), 1);
    int32_t pageNo = -1;
    EXPECT_FALSE(index_.FindPageWithFreeSlot(kSession, pageNo));
    EXPECT_EQ(EngineError(kErrPageIndexFull, [&] { index_.AddRecordToPage(kSession, 7, 1); }),
              "Cannot add data item to page. Page is full - Native error: 20106");

    index_.RecordsPerPage = 5;
    index_.AddRecordToPage(kSession, 7, 1);
    EXPECT_EQ(Count(7), 2);
    index_.SetPageRecordCount(kSession, 7, 4);
    EXPECT_EQ(Count(7), 4);
    index_.AddRecordToPage(kSession, 3, 1);
    EXPECT_EQ(AllPages(), (std::vector<int32_t>{3, 7}));

    index_.SetPageRecordCount(kSession, 7, 0); // the page leaves the index
    EXPECT_EQ(Count(7), -1);
    EXPECT_EQ(AllPages(), (std::vector<int32_t>{3}));
    int32_t next = -1;
    EXPECT_EQ(EngineError(kErrPageIndexNextUnknown, [&] { index_.NextPage(kSession, 7, next); }),
              "Invalid page number - Native error: 20104");
    EXPECT_EQ(EngineError(kErrPageIndexPriorUnknown, [&] { index_.PriorPage(kSession, 7, next); }),
              "Invalid page number - Native error: 20105");
    EXPECT_EQ(EngineError(kErrPageIndexReduceUnknown, [&] { index_.SetPageRecordCount(kSession, 7, 2); }),
              "Invalid page number - Native error: 20111");

    // Reducing by one (a negative new count) down to nothing.
    index_.ReduceOrSetPage(kSession, 1, 3, -1);
    EXPECT_EQ(Count(3), -1);
    EXPECT_EQ(AllPages(), std::vector<int32_t>{});
    EXPECT_FALSE(index_.LastPage(kSession, pageNo));
}

TEST_F(RecordPageIndexTest, ReducingMoreThanTheCountIsRefused) {
    // The count is a uint16: taking away more than it holds would store a
    // huge count instead of failing.
    index_.RecordsPerPage = 100;
    index_.AddRecordToPage(kSession, 4, 2);
    EXPECT_EQ(EngineError(kErrPageIndexReduceEmpty, [&] { index_.ReduceOrSetPage(kSession, 3, 4, -1); }),
              "Index error: page is empty - Native error: 20112");
    EXPECT_EQ(Count(4), 2);
}

TEST_F(RecordPageIndexTest, ManyPagesOverSeveralLeaves) {
    // 679 entries fill a leaf of memory pages; 2000 pages make a tree of
    // one inner root over several leaves.
    index_.RecordsPerPage = 2;
    std::vector<int32_t> expected;
    for (int32_t i = 0; i < 2000; ++i) {
        const int32_t pageNo = (i * 7919) % 2000 + 100; // every page 100..2099 once, out of order
        index_.AddRecordToPage(kSession, pageNo, 2);
    }
    for (int32_t pageNo = 100; pageNo < 2100; ++pageNo) expected.push_back(pageNo);
    EXPECT_EQ(AllPages(), expected);
    int32_t pageNo = -1;
    ASSERT_TRUE(index_.LastPage(kSession, pageNo));
    EXPECT_EQ(pageNo, 2099);
    std::vector<int32_t> backwards;
    do backwards.push_back(pageNo);
    while (index_.PriorPage(kSession, backwards.back(), pageNo));
    EXPECT_EQ(backwards.size(), 2000u);
    EXPECT_EQ(backwards.back(), 100);

    int32_t at = -1;
    int32_t ordinal = -1;
    index_.GetPageOfRecNo(kSession, at, 2 * 1500 + 1, ordinal);
    EXPECT_EQ(at, 1600);
    EXPECT_EQ(ordinal, 1);
    EXPECT_EQ(index_.CheckRecordCount(kSession, 4000), 4000);

    // Only the two end leaves are offered: a free slot in the middle leaf
    // is not found, one in the first leaf is, one in the last leaf first.
    EXPECT_FALSE(index_.FindPageWithFreeSlot(kSession, pageNo));
    index_.SetPageRecordCount(kSession, 1100, 1);
    EXPECT_FALSE(index_.FindPageWithFreeSlot(kSession, pageNo));
    index_.SetPageRecordCount(kSession, 101, 1);
    ASSERT_TRUE(index_.FindPageWithFreeSlot(kSession, pageNo));
    EXPECT_EQ(pageNo, 101);
    index_.SetPageRecordCount(kSession, 2090, 1);
    ASSERT_TRUE(index_.FindPageWithFreeSlot(kSession, pageNo));
    EXPECT_EQ(pageNo, 2090);

    // Every page leaves again; the tree shrinks back to its root.
    for (int32_t p = 100; p < 2100; ++p) index_.SetPageRecordCount(kSession, p, 0);
    EXPECT_EQ(AllPages(), std::vector<int32_t>{});
    pages_.ApplyChanges(kSession);
    EXPECT_EQ(pages_.TotalPageCount(), 1);
}

TEST_F(RecordPageIndexTest, EmptyAndDropTree) {
    index_.RecordsPerPage = 3;
    for (int32_t p = 0; p < 1500; ++p) index_.AddRecordToPage(kSession, p, 1);
    const int32_t root = index_.RootPageNo();
    index_.EmptyTree(kSession);
    pages_.ApplyChanges(kSession);
    EXPECT_EQ(index_.RootPageNo(), root);
    EXPECT_EQ(pages_.TotalPageCount(), 1);
    EXPECT_EQ(AllPages(), std::vector<int32_t>{});
    index_.AddRecordToPage(kSession, 8, 1);
    EXPECT_EQ(AllPages(), std::vector<int32_t>{8});

    index_.DropTree(kSession);
    pages_.ApplyChanges(kSession);
    EXPECT_EQ(index_.RootPageNo(), -1);
    EXPECT_EQ(pages_.TotalPageCount(), 0);
    index_.DropTree(kSession); // nothing left to drop
    index_.EmptyTree(kSession);

    index_.SetRootPageNo(root);
    EXPECT_EQ(index_.RootPageNo(), root);
    index_.SetRootPageNo(-1);
}

TEST_F(RecordPageIndexTest, Errors) {
    TZODKeyPath empty;
    int32_t pageNo = -1;
    struct Case {
        const char* what;
        std::function<void()> call;
        int32_t code;
        const char* message;
    };
    const Case withRoot[] = {
        {"Next", [&] { index_.Next(kSession, empty); }, 20099, "Index error: invalid position"},
        {"Prior", [&] { index_.Prior(kSession, empty); }, 20101, "Index error: invalid position"},
        {"GetKey", [&] { index_.GetKey(kSession, empty); }, 20103, "Index error: invalid position"},
        {"GetValue", [&] { index_.GetValue(kSession, empty); }, 20107, "Index error: invalid position"},
        {"SetValue", [&] { index_.SetValue(kSession, empty, 1); }, 20108, "Index error: invalid position"},
        {"ReduceOrSetPage", [&] { index_.ReduceOrSetPage(kSession, 1, 5, 0); }, 20111, "Invalid page number"},
    };
    const Case withoutRoot[] = {
        {"First", [&] { index_.First(kSession, empty); }, 20115, "Index error: invalid page number"},
        {"Last", [&] { index_.Last(kSession, empty); }, 20116, "Index error: invalid page number"},
        {"FindPage", [&] { index_.FindPage(kSession, 5, empty); }, 20117, "Index error: invalid page number"},
        {"AddToPage", [&] { index_.AddToPage(kSession, 1, 5); }, 20118, "Index error: invalid page number"},
        {"ReduceOrSetPage", [&] { index_.ReduceOrSetPage(kSession, 1, 5, 0); }, 20110, "Invalid page number"},
        {"FindPageWithSpace", [&] { index_.FindPageWithSpace(kSession, 1, pageNo); }, 20116,
         "Index error: invalid page number"},
    };
    for (const Case& c : withRoot) {
        EXPECT_EQ(EngineError(c.code, c.call), std::string(c.message) + " - Native error: " + std::to_string(c.code))
            << c.what;
    }
    index_.DropTree(kSession);
    for (const Case& c : withoutRoot) {
        EXPECT_EQ(EngineError(c.code, c.call), std::string(c.message) + " - Native error: " + std::to_string(c.code))
            << c.what;
    }
}

TEST_F(RecordPageIndexTest, ReducingAnEmptyCountIsRefused) {
    // A count of 0 never stays in a sound index; a damaged one is refused.
    index_.RecordsPerPage = 3;
    index_.AddRecordToPage(kSession, 6, 1);
    TZODKeyPath path;
    ASSERT_TRUE(index_.FindPage(kSession, 6, path));
    index_.SetValue(kSession, path, 0);
    EXPECT_EQ(EngineError(kErrPageIndexReduceEmpty, [&] { index_.ReduceOrSetPage(kSession, 1, 6, -1); }),
              "Index error: page is empty - Native error: 20112");
}

TEST_F(RecordPageIndexTest, MissingNeighbourWhileStepping) {
    index_.RecordsPerPage = 3;
    for (int32_t p = 0; p < 700; ++p) index_.AddRecordToPage(kSession, p, 1); // two leaves
    TZODKeyPath path;
    ASSERT_TRUE(index_.FindPage(kSession, 339, path)); // the last entry of the first leaf
    {
        TZODBTreePage leaf(&pages_, &index_.KeyRef());
        leaf.Open(kSession, path.Entry(path.Count() - 1).PageNo);
        ASSERT_EQ(path.Entry(path.Count() - 1).ItemNo, leaf.ItemCount() - 1);
        leaf.SetRightPageNo(-1);
        leaf.MarkModified();
    }
    EXPECT_EQ(EngineError(kErrPageIndexNextPage, [&] { index_.Next(kSession, path); }),
              "Index error: invalid page number - Native error: 20100");
    ASSERT_TRUE(index_.FindPage(kSession, 340, path)); // the first entry of the second leaf
    {
        TZODBTreePage leaf(&pages_, &index_.KeyRef());
        leaf.Open(kSession, path.Entry(path.Count() - 1).PageNo);
        leaf.SetLeftPageNo(-1);
        leaf.MarkModified();
    }
    EXPECT_EQ(EngineError(kErrPageIndexPriorPage, [&] { index_.Prior(kSession, path); }),
              "Index error: invalid page number - Native error: 20102");
}

TEST(BlobPageIndexTest, UsedBytesPerPage) {
    TZODMemoryPageManager pages; // 4096 data bytes a page: room while used + needed < 4094
    TZODBTreeBlobPageIndex index(&pages);
    index.CreateTree(kSession);
    struct RoomCase {
        uint16_t used;
        int32_t needed;
        bool room;
    };
    for (const RoomCase& c : {RoomCase{0, 4093, true}, RoomCase{0, 4094, false}, RoomCase{4000, 93, true},
                              RoomCase{4000, 94, false}}) {
        EXPECT_EQ(index.HasRoom(c.used, c.needed), c.room) << c.used << " + " << c.needed;
    }

    index.AddBytesToPage(kSession, 100, 40);
    index.AddBytesToPage(kSession, 3900, 41);
    index.AddBytesToPage(kSession, 50, 40);
    EXPECT_EQ(index.GetPageUsage(kSession, 40), 150);
    EXPECT_EQ(index.GetPageUsage(kSession, 41), 3900);
    EXPECT_EQ(index.GetPageUsage(kSession, 42), -1);

    int32_t pageNo = -1;
    ASSERT_TRUE(index.FindPageWithRoom(kSession, 193, pageNo)); // the last page is offered first
    EXPECT_EQ(pageNo, 41);
    ASSERT_TRUE(index.FindPageWithRoom(kSession, 194, pageNo)); // 3900 + 194 is too much for page 41
    EXPECT_EQ(pageNo, 40);
    EXPECT_FALSE(index.FindPageWithRoom(kSession, 3944, pageNo));
    EXPECT_EQ(EngineError(kErrPageIndexFull, [&] { index.AddBytesToPage(kSession, 194, 41); }),
              "Cannot add data item to page. Page is full - Native error: 20106");

    index.RemoveBytesFromPage(kSession, 50, 40);
    EXPECT_EQ(index.GetPageUsage(kSession, 40), 100);
    EXPECT_EQ(EngineError(kErrPageIndexReduceEmpty, [&] { index.RemoveBytesFromPage(kSession, 101, 40); }),
              "Index error: page is empty - Native error: 20112");
    index.RemoveBytesFromPage(kSession, 100, 40); // the last bytes: the page leaves the index
    EXPECT_EQ(index.GetPageUsage(kSession, 40), -1);
    pages.ApplyChanges(kSession);
}

// On pages of database files a page-index leaf holds exactly 673 entries
// ((4096 - 40 - 18) / 6). A leaf emptied next to such a full leaf could not
// merge by the fill rule alone: it stayed in the tree, and First / Last
// then answered that the index was empty.
TEST(PageIndexOnDatabasePagesTest, EmptiedLeafBesideAnExactlyFullLeafLeavesTheTree) {
    HeaderedPageManager pages;
    TZODBTreeRecordPageIndex index(&pages);
    index.RecordsPerPage = 5;
    index.CreateTree(kSession);
    for (int32_t i = 0; i < 674; ++i) index.AddRecordToPage(kSession, 10 * i, 1); // leaves of 337 and 337
    for (int32_t i = 0; i < 336; ++i) index.AddRecordToPage(kSession, 10 * i + 5, 1); // the left one: 673
    {
        TZODBTreePage root(&pages, &index.KeyRef());
        root.Open(kSession, index.RootPageNo());
        ASSERT_EQ(root.ItemCount(), 2);
        TZODBTreePage left(&pages, &index.KeyRef());
        left.Open(kSession, root.ChildPageNo(0));
        ASSERT_EQ(left.ItemCount(), 673);
        ASSERT_FALSE(left.EntryFits());
    }
    for (int32_t i = 337; i < 674; ++i) index.SetPageRecordCount(kSession, 10 * i, 0);

    int32_t pageNo = -1;
    ASSERT_TRUE(index.LastPage(kSession, pageNo));
    EXPECT_EQ(pageNo, 3360);
    ASSERT_TRUE(index.FirstPage(kSession, pageNo));
    EXPECT_EQ(pageNo, 0);
    EXPECT_EQ(index.CheckRecordCount(kSession, 673), 673);
    pages.ApplyChanges(kSession);
    TZODBTreePage root(&pages, &index.KeyRef());
    root.Open(kSession, index.RootPageNo());
    EXPECT_TRUE(root.IsLeaf()) << "the root took back its one remaining child";
    EXPECT_EQ(root.ItemCount(), 673);
}

// Counts taken away or set on pages on every leaf of a tree of several
// levels land on their own entry and survive the changes being applied
// (the leaf is read and written in one visit, and must still be marked
// changed); a count reaching 0 removes the entry, and a refused reduction
// changes nothing.
TEST(RecordPageIndexCountsTest, ReducedAndSetCountsLandOnTheirEntryOnEveryLeaf) {
    HeaderedPageManager pages;
    pages.SetCacheLimit(2); // pages are read back from what was written
    TZODBTreeRecordPageIndex index(&pages);
    index.CreateTree(kSession);
    index.RecordsPerPage = 60;
    constexpr int32_t kPages = 2000; // page numbers 1000.. : several leaves
    std::vector<int32_t> expected(kPages, 0);
    for (int32_t i = 0; i < kPages; ++i) {
        expected[static_cast<size_t>(i)] = 3 + i % 5;
        index.AddRecordToPage(kSession, 1000 + i, expected[static_cast<size_t>(i)]);
    }
    pages.ApplyChanges(kSession);
    auto count = [&](int32_t pageNo) {
        TZODKeyPath path;
        return index.FindPage(kSession, pageNo, path) ? int32_t{index.GetValue(kSession, path)} : -1;
    };
    struct Step {
        const char* what;
        int32_t amount;   // for a reduction (newValue < 0)
        int32_t newValue; // >= 0: the count to set
    };
    const Step steps[] = {
        {"reduce by 1", 1, -1},
        {"reduce by 2", 2, -1},
        {"set to 2", 1, 2},
        {"reduce by 1 again", 1, -1},
        {"reduce by more than is left", 2, -1},
        {"set to 0", 1, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        for (int32_t i = 0; i < kPages; i += 3) {
            int32_t& want = expected[static_cast<size_t>(i)];
            if (want <= 0) continue;
            if (step.newValue < 0 && want < step.amount) {
                EXPECT_EQ(EngineError(kErrPageIndexReduceEmpty,
                                      [&] { index.ReduceOrSetPage(kSession, step.amount, 1000 + i, -1); }),
                          "Index error: page is empty - Native error: 20112");
                continue;
            }
            index.ReduceOrSetPage(kSession, step.amount, 1000 + i, step.newValue);
            want = step.newValue < 0 ? want - step.amount : step.newValue;
        }
        pages.ApplyChanges(kSession);
        for (int32_t i = 0; i < kPages; ++i) {
            const int32_t want = expected[static_cast<size_t>(i)];
            ASSERT_EQ(count(1000 + i), want == 0 ? -1 : want) << "page " << 1000 + i;
        }
    }
    EXPECT_EQ(index.CheckRecordCount(kSession, std::accumulate(expected.begin(), expected.end(), 0)),
              std::accumulate(expected.begin(), expected.end(), 0));
}

} // namespace
} // namespace btree_page_index_test
} // namespace zod::testing
