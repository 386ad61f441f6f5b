// The stored bytes of B-tree pages, compared byte for byte with pages worked
// out by hand: a root leaf, the inner root and the two leaves of a root
// split, and the same leaf behind the 40-byte page header of database
// files; then the entry moves and the fill rules.
#include "engine/storage/btree/btree_page.h"
#include "engine/storage/btree/btree_record_page_index.h"
#include "engine/storage/pages/memory_page_manager.h"
#include "tests/engine/storage/btree/btree_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace zod::testing {
namespace btree_page_layout_test {
namespace {

// A page of `size` zero bytes with `bytes` written at `offset`, for each
// (offset, bytes) pair.
std::vector<uint8_t> PageImage(std::size_t size,
                               std::initializer_list<std::pair<std::size_t, std::vector<uint8_t>>> parts) {
    std::vector<uint8_t> image(size, 0);
    for (const auto& [offset, bytes] : parts)
        std::copy(bytes.begin(), bytes.end(), image.begin() + static_cast<std::ptrdiff_t>(offset));
    return image;
}

std::vector<uint8_t> Stored(const TZODMemoryPageManager& pages, int32_t pageNo) {
    const uint8_t* buffer = pages.PageBuffer(pageNo);
    return std::vector<uint8_t>(buffer, buffer + TZODMemoryPageManager::MemoryPageSize);
}

TEST(BTreePageLayoutTest, RootLeafOfThreeEntries) {
    TZODMemoryPageManager pages;
    TZODBTreeRecordPageIndex index(&pages);
    index.CreateTree(0);
    // Out of order on purpose: the leaf keeps its entries sorted.
    index.AddRecordToPage(0, 12, 4);
    index.AddRecordToPage(0, 5, 3);
    index.AddRecordToPage(0, 9, 2);
    pages.ApplyChanges(0);

    ASSERT_EQ(index.RootPageNo(), 0);
    const std::vector<uint8_t> expected = PageImage(4096, {
        {0, {0x01, 0x01}},                   // IsRoot, IsLeaf
        {2, {0xFF, 0xFF, 0xFF, 0xFF}},       // LeftPageNo -1
        {6, {0xFF, 0xFF, 0xFF, 0xFF}},       // RightPageNo -1
        {10, {0x01, 0x00}},                  // made by InitRoot; reserved
        {12, {0x04, 0x00}},                  // KeySize 4
        {14, {0x03, 0x00}},                  // ItemCount 3
        {16, {0x00, 0x00}},                  // ExtensionSize 0
        {18, {0x05, 0x00, 0x00, 0x00, 0x03, 0x00}}, // page 5: 3 records
        {24, {0x09, 0x00, 0x00, 0x00, 0x02, 0x00}}, // page 9: 2 records
        {30, {0x0C, 0x00, 0x00, 0x00, 0x04, 0x00}}, // page 12: 4 records
    });
    EXPECT_EQ(Stored(pages, 0), expected);
}

TEST(BTreePageLayoutTest, RootSplitIntoInnerRootAndTwoLeaves) {
    // A leaf of 4-byte keys and 2-byte values holds 679 entries in a
    // 4096-byte data area (679 x 6 + 18 = 4092); the 680th splits the root
    // into page 1 (entries 0..339) and page 2 (340..679).
    TZODMemoryPageManager pages;
    TZODBTreeRecordPageIndex index(&pages);
    index.CreateTree(0);
    for (int32_t i = 0; i < 680; ++i) index.AddRecordToPage(0, 10 * i, 1);
    pages.ApplyChanges(0);

    EXPECT_EQ(Stored(pages, 0), PageImage(4096, {
        {0, {0x01, 0x00}},                                   // the root is now an inner page
        {2, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {10, {0x01, 0x00, 0x04, 0x00, 0x02, 0x00, 0x00, 0x00}}, // mark kept, KeySize 4, 2 entries
        {18, {0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00}}, // zero key -> page 1
        {26, {0x48, 0x0D, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00}}, // key 3400 -> page 2
    }));

    std::vector<uint8_t> lower = PageImage(4096, {
        {0, {0x00, 0x01}},                                   // not the root, a leaf
        {2, {0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0x00, 0x00, 0x00}}, // no left neighbour, right: page 2
        {10, {0x00, 0x00, 0x04, 0x00, 0x54, 0x01, 0x00, 0x00}}, // 340 entries
    });
    std::vector<uint8_t> upper = PageImage(4096, {
        {0, {0x00, 0x01}},
        {2, {0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}}, // left: page 1, no right neighbour
        {10, {0x00, 0x00, 0x04, 0x00, 0x54, 0x01, 0x00, 0x00}},
    });
    for (int32_t i = 0; i < 340; ++i) {
        const std::size_t at = 18 + 6 * static_cast<std::size_t>(i);
        StoreLE<int32_t>(lower.data() + at, 10 * i);
        StoreLE<uint16_t>(lower.data() + at + 4, 1);
        StoreLE<int32_t>(upper.data() + at, 10 * (i + 340));
        StoreLE<uint16_t>(upper.data() + at + 4, 1);
    }
    EXPECT_EQ(Stored(pages, 1), lower);
    EXPECT_EQ(Stored(pages, 2), upper);
}

TEST(BTreePageLayoutTest, DataAreaFollowsThePageHeaderOfDatabaseFiles) {
    auto owned = std::make_unique<HeaderedPageManager>();
    HeaderedPageManager& pages = *owned;
    TZODBTreeRecordPageIndex index(&pages);
    index.CreateTree(0);
    index.AddRecordToPage(0, 5, 3);
    index.AddRecordToPage(0, 9, 2);
    pages.ApplyChanges(0);

    const std::vector<uint8_t>& page = pages.Stored(index.RootPageNo());
    ASSERT_EQ(page.size(), 4096u);
    EXPECT_EQ(std::vector<uint8_t>(page.begin(), page.begin() + 4), (std::vector<uint8_t>{'D', 'O', 'V', 'U'}));
    EXPECT_EQ(LoadLE<uint16_t>(page.data() + 8), 12) << "a TableIndex page";
    const std::vector<uint8_t> area(page.begin() + 40, page.end());
    EXPECT_EQ(area, PageImage(4056, {
        {0, {0x01, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {10, {0x01, 0x00, 0x04, 0x00, 0x02, 0x00, 0x00, 0x00}},
        {18, {0x05, 0x00, 0x00, 0x00, 0x03, 0x00, 0x09, 0x00, 0x00, 0x00, 0x02, 0x00}},
    }));
}

TEST(BTreePageLayoutTest, AnIndexPageOfAnotherTypeIsRefused) {
    auto owned = std::make_unique<HeaderedPageManager>();
    owned->SetCacheLimit(0); // nothing stays cached: the next GetPage reads the page
    TZODPage* record = owned->AddPage(0, 10); // a record page
    const int32_t pageNo = record->PageNo();
    owned->ReleasePage(record);
    owned->ApplyChanges(0);
    TestKeyRef keyRef(8);
    TZODBTreePage view(owned.get(), &keyRef);
    EXPECT_EQ(EngineError(20081, [&] { view.Open(0, pageNo); }),
              "Invalid page type. Possible data corruption. Expecting type 12, but found 10 - Native error: 20081");
}

// Entry moves between two views on memory pages with 8-byte keys.
class BTreePageEntriesTest : public ::testing::Test {
protected:
    BTreePageEntriesTest() : keyRef_(8), a_(&pages_, &keyRef_), b_(&pages_, &keyRef_) {
        a_.AddNew(0);
        a_.InitRoot();
        b_.AddNew(0);
        b_.InitRoot();
        b_.SetIsRoot(false);
    }
    ~BTreePageEntriesTest() override {
        a_.Release();
        b_.Release();
        pages_.ApplyChanges(0);
    }

    // Fills `page` with entries of the given key numbers, record (n, 0).
    void Fill(TZODBTreePage& page, std::initializer_list<int32_t> numbers) {
        for (int32_t n : numbers) {
            const auto key = MakeKey(8, n);
            const auto rid = MakeRecordID(n, 0);
            page.InsertItemAt(page.ItemCount(), key.data(), rid.data());
        }
    }
    std::vector<int32_t> Numbers(const TZODBTreePage& page) {
        std::vector<int32_t> numbers;
        for (int32_t i = 0; i < page.ItemCount(); ++i) {
            numbers.push_back(LoadLE<int32_t>(page.ItemKey(i)));
            EXPECT_EQ(LoadLE<int32_t>(page.ItemData(i)), numbers.back()) << "payload moved with its key";
        }
        return numbers;
    }

    TZODMemoryPageManager pages_;
    TestKeyRef keyRef_;
    TZODBTreePage a_;
    TZODBTreePage b_;
};

TEST_F(BTreePageEntriesTest, InsertRemoveAndMoveEntries) {
    Fill(a_, {1, 2, 3, 4});
    Fill(b_, {7, 8});
    const auto key = MakeKey(8, 5);
    const auto rid = MakeRecordID(5, 0);
    a_.InsertItemAt(2, key.data(), rid.data());
    EXPECT_EQ(Numbers(a_), (std::vector<int32_t>{1, 2, 5, 3, 4}));
    a_.RemoveItemAt(2);
    EXPECT_EQ(Numbers(a_), (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(a_.ItemKey(4)[0], 0) << "the freed entry is zeroed";

    b_.PrependItemsFrom(a_, 2, 2);
    EXPECT_EQ(Numbers(b_), (std::vector<int32_t>{3, 4, 7, 8}));
    b_.AppendItemsFrom(a_, 0, 1);
    EXPECT_EQ(Numbers(b_), (std::vector<int32_t>{3, 4, 7, 8, 1}));

    a_.SetLeftPageNo(41);
    a_.SetRightPageNo(42);
    b_.CopyItemsFrom(a_, 1, 2);
    EXPECT_EQ(Numbers(b_), (std::vector<int32_t>{2, 3}));
    EXPECT_TRUE(b_.IsRoot()) << "the header is copied from the source";
    EXPECT_EQ(b_.LeftPageNo(), 41);
    EXPECT_EQ(b_.RightPageNo(), 42);
    EXPECT_EQ(b_.ItemKey(2)[0], 0) << "bytes behind the copied entries are zero";

    a_.Clear();
    EXPECT_EQ(a_.ItemCount(), 0);
    EXPECT_FALSE(a_.IsRoot());
    EXPECT_FALSE(a_.IsLeaf());
    EXPECT_EQ(a_.KeySize(), 0);
    EXPECT_EQ(a_.LeftPageNo(), -1);
    EXPECT_EQ(a_.RightPageNo(), -1);
    EXPECT_EQ(EngineError(20025, [&] { a_.RemoveItemAt(0); }), "Index error: page is empty - Native error: 20025");
}

TEST_F(BTreePageEntriesTest, FillRules) {
    // 8-byte keys and 6-byte payloads: 14-byte entries; 4096-byte pages hold
    // (4096 - 18) / 14 = 291 of them. Underfull below (4096 - 18) / 2 = 2039
    // bytes of entries, that is at 145 entries or fewer.
    struct Case {
        int32_t count;
        bool fits, overfull, underfull;
    };
    for (const Case& c : {Case{0, true, false, true}, Case{145, true, false, true}, Case{146, true, false, false},
                          Case{290, true, false, false}, Case{291, false, false, false},
                          Case{292, false, true, false}}) {
        a_.SetItemCount(0);
        for (int32_t i = 0; i < c.count; ++i) a_.InsertItemAt(i, nullptr, MakeRecordID(i, 0).data());
        EXPECT_EQ(a_.EntryFits(), c.fits) << c.count;
        EXPECT_EQ(a_.IsOverfull(), c.overfull) << c.count;
        EXPECT_EQ(a_.IsUnderfull(), c.underfull) << c.count;
    }
    // A 292nd entry went into a buffer enlarged by one entry.
    EXPECT_GE(a_.Page()->BufferSize(), 4096 + 14);

    // Merging: (N + N_T) x 14 + 18 < 4096, that is N + N_T <= 291; an empty
    // page always merges.
    struct MergeCase {
        int32_t count, targetCount;
        bool merges;
    };
    for (const MergeCase& c : {MergeCase{145, 146, true}, MergeCase{145, 147, false}, MergeCase{0, 291, true},
                               MergeCase{1, 290, true}, MergeCase{1, 291, false}}) {
        a_.SetItemCount(c.count);
        b_.SetItemCount(c.targetCount);
        EXPECT_EQ(a_.CanMergeInto(b_), c.merges) << c.count << " into " << c.targetCount;
    }
    a_.SetItemCount(0);
    b_.SetItemCount(0);
}

} // namespace
} // namespace btree_page_layout_test
} // namespace zod::testing
