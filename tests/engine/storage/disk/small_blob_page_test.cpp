// TZODSmallBlobPage: entries on a shared BLOB page against hand-worked data
// areas, new identifiers, removal that keeps the other entries intact, and
// damaged pages that are refused rather than changed.
#include "engine/storage/disk/blob_page_errors.h"
#include "engine/storage/disk/small_blob_page.h"
#include "tests/engine/storage/disk/disk_blob_manager_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace zod::testing {
namespace small_blob_page_test {
namespace {

class SmallBlobPageTest : public ::testing::Test {
protected:
    SmallBlobPageTest() : pages_(128, 40) {
        page_ = pages_.AddPage(kSession, ptTableBlob);
        std::memset(page_->DataArea(), 0, static_cast<size_t>(page_->DataSize()));
    }
    ~SmallBlobPageTest() override { pages_.ReleasePage(page_); }

    static TZODBlobCacheEntry Entry(int32_t blockCount, int64_t uncompressed, const std::vector<uint8_t>& bytes) {
        TZODBlobCacheEntry entry;
        entry.BlockCount = blockCount;
        entry.UncompressedSize = uncompressed;
        entry.Modified = true;
        if (!bytes.empty()) {
            entry.Data.reset(static_cast<uint8_t*>(MemoryManager().GetMem(static_cast<int64_t>(bytes.size()))));
            std::memcpy(entry.Data.get(), bytes.data(), bytes.size());
        }
        return entry;
    }

    std::vector<uint8_t> Area() const { return {page_->DataArea(), page_->DataArea() + page_->DataSize()}; }

    MapPageManager pages_;
    TZODPage* page_;
};

// Three entries of 3, 5 and 2 stored bytes, as AddBlob lays them out.
std::vector<uint8_t> ThreeEntries() {
    return Bytes(88)
        .U16(0, 3)
        .U16(2, 0).I32(4, 1).I64(8, 3).I64(16, 30).Raw(24, {0xA1, 0xA2, 0xA3})
        .U16(27, 1).I32(29, 2).I64(33, 5).I64(41, 50).Raw(49, {0xB1, 0xB2, 0xB3, 0xB4, 0xB5})
        .U16(54, 2).I32(56, 1).I64(60, 2).I64(68, 20).Raw(76, {0xC1, 0xC2})
        .Get();
}

TEST_F(SmallBlobPageTest, AddBlobPacksEntriesAsLaidOut) {
    TZODSmallBlobPage page(*page_);
    page_->SetIsDirty(false);
    EXPECT_EQ(page.AddBlob(Entry(1, 30, {0xA1, 0xA2, 0xA3})), (TZODBlobRef{page_->PageNo(), 0}));
    EXPECT_TRUE(page_->IsDirty());
    EXPECT_EQ(page.AddBlob(Entry(2, 50, {0xB1, 0xB2, 0xB3, 0xB4, 0xB5})), (TZODBlobRef{page_->PageNo(), 1}));
    EXPECT_EQ(page.AddBlob(Entry(1, 20, {0xC1, 0xC2})), (TZODBlobRef{page_->PageNo(), 2}));
    EXPECT_EQ(Area(), ThreeEntries());
    EXPECT_EQ(page.EntryAt(1), 27);
    EXPECT_EQ(page.DataAt(2), 76);
    EXPECT_EQ(page.EntryAt(3), 78);
}

TEST_F(SmallBlobPageTest, RemovingTheMiddleEntryMovesTheLaterOnesDownAndKeepsTheirIDs) {
    const std::vector<uint8_t> image = ThreeEntries();
    std::memcpy(page_->DataArea(), image.data(), image.size());
    page_->SetIsDirty(false);
    TZODSmallBlobPage page(*page_);
    EXPECT_EQ(page.RemoveBlob(TZODBlobRef{page_->PageNo(), 1}), 27);
    EXPECT_TRUE(page_->IsDirty());
    const std::vector<uint8_t> expected = Bytes(88)
                                              .U16(0, 2)
                                              .U16(2, 0).I32(4, 1).I64(8, 3).I64(16, 30).Raw(24, {0xA1, 0xA2, 0xA3})
                                              .U16(27, 2).I32(29, 1).I64(33, 2).I64(41, 20).Raw(49, {0xC1, 0xC2})
                                              .Get();
    EXPECT_EQ(Area(), expected);

    TZODBlobCacheEntry last;
    last.Modified = true;
    ASSERT_TRUE(page.ReadBlob(last, TZODBlobRef{page_->PageNo(), 2}));
    EXPECT_EQ(last.BlockCount, 1);
    EXPECT_EQ(last.UncompressedSize, 20);
    EXPECT_FALSE(last.Modified);
    ASSERT_EQ(last.StoredSize(), 2);
    EXPECT_EQ(last.Data.get()[1], 0xC2);
}

TEST_F(SmallBlobPageTest, NewBlobIDStartsAtTheCountAndPassesUsedIDs) {
    TZODSmallBlobPage page(*page_);
    // Entries with IDs 2 and 3: candidates 2 and 3 are taken.
    page.AddBlob(Entry(1, 1, {1}));
    page.AddBlob(Entry(1, 1, {2}));
    StoreLE<uint16_t>(page_->DataArea() + page.EntryAt(0), 2);
    StoreLE<uint16_t>(page_->DataArea() + page.EntryAt(1), 3);
    EXPECT_EQ(page.NewBlobID(), 4);
    // IDs 5 and 1 with count 2: candidate 2 is free.
    StoreLE<uint16_t>(page_->DataArea() + page.EntryAt(0), 5);
    StoreLE<uint16_t>(page_->DataArea() + page.EntryAt(1), 1);
    EXPECT_EQ(page.NewBlobID(), 2);
    // A count of 0xFFFF leaves no identifier.
    page.SetBlobCount(0xFFFF);
    EXPECT_EQ(NativeErrorOf([&] { page.NewBlobID(); }), kErrBlobInvalidID);
}

TEST_F(SmallBlobPageTest, AbsentEntriesAndDamagedPagesAreRefusedUnchanged) {
    struct Case {
        const char* name;
        void (*damage)(uint8_t* area);
        uint16_t blobID;
    };
    const Case cases[] = {
        {"no such ID", [](uint8_t*) {}, 7},
        {"stored size past the page", [](uint8_t* area) { StoreLE<int64_t>(area + 33, 1000); }, 2},
        {"negative stored size", [](uint8_t* area) { StoreLE<int64_t>(area + 8, -5); }, 1},
        {"count beyond the entries", [](uint8_t* area) { StoreLE<uint16_t>(area, 4); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> image = ThreeEntries();
        c.damage(image.data());
        std::memcpy(page_->DataArea(), image.data(), image.size());
        TZODSmallBlobPage page(*page_);
        EXPECT_EQ(NativeErrorOf([&] { page.RemoveBlob(TZODBlobRef{page_->PageNo(), static_cast<int16_t>(c.blobID)}); }),
                  kErrBlobNotFound);
        TZODBlobCacheEntry entry;
        entry.BlockCount = 99;
        EXPECT_FALSE(page.ReadBlob(entry, TZODBlobRef{page_->PageNo(), static_cast<int16_t>(c.blobID)}));
        EXPECT_EQ(entry.BlockCount, 99);
        EXPECT_EQ(Area(), image);
    }
}

TEST(BlobRefTest, StoredFormIsPageNoThenBlobID) {
    uint8_t bytes[6];
    TZODBlobRef{0x01020304, -1}.Store(bytes);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 6), (std::vector<uint8_t>{4, 3, 2, 1, 0xFF, 0xFF}));
    EXPECT_EQ(TZODBlobRef::Load(bytes), (TZODBlobRef{0x01020304, -1}));
    EXPECT_FALSE((TZODBlobRef{0, 3}).HasValue());
    EXPECT_FALSE((TZODBlobRef{-1, 3}).HasValue());
    EXPECT_TRUE((TZODBlobRef{1, 3}).HasValue());
}

} // namespace
} // namespace small_blob_page_test
} // namespace zod::testing
