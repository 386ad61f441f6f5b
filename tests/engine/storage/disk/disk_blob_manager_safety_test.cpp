// TZODDiskBlobManager: deleting a value frees only pages that are provably
// its own. Damaged page lists of large values are left in place (their
// pages leak) and the values beside them stay readable; a reference with
// BlobID 255 is deleted as the kind its page proves, and only its own entry
// of a shared page goes.
#include "engine/storage/disk/blob_page_errors.h"
#include "tests/engine/storage/disk/disk_blob_manager_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace zod::testing {
namespace disk_blob_manager_safety_test {
namespace {

// Public members: the damage table below reaches them.
class BlobDeleteSafetyTest : public BlobManagerTest {
public:
    // Two small values on one shared page, a large value of three data
    // pages, and the victim: a large value of 29 data pages whose list
    // runs over three pages (5 entries after its bytes at offset 68, 22,
    // then 2).
    void Build() {
        // Make gives a new storage, so each call starts from undamaged pages, and the lines below
        // reset the references and the layout that a damage case may have changed.
        Make(128);
        // A small entry takes 22 bytes plus its value, after a 2 byte entry count at the start of
        // the page: 2 + 27 + 28 = 57 of the 88 data bytes are used by these two.
        small1 = Store(Pattern(5, 1));
        small2 = Store(Pattern(6, 2));
        other = Store(Pattern(200, 3));
        // A large value's bytes follow 32 bytes at the start of its first page. 2500 + 32 = 2532 =
        // 28 * 88 + 68, so the 29th page ends its bytes at offset 68 and has room for (88 - 68) /
        // 4 = 5 list entries; the next list page takes 88 / 4 = 22 and the last one the remaining
        // 2.
        victim = Store(Pattern(2500, 4));
        Commit();
        ASSERT_TRUE(blobs->InspectLargeValue(kSession, victim.PageNo, layout));
        ASSERT_EQ(layout.ListPages.size(), 3u);
        ASSERT_EQ(layout.ListOffset, 68);
        before = PagesInUse();
    }

    // The committed data area / header of a page, changed in place (the
    // page cache re-reads pages whose stored image changed).
    uint8_t* Area(int32_t pageNo) { return pages->stored.at(pageNo).data() + 40; }
    // The damage cases change the page type at offset 8 and the next page number at offset 10 of
    // this header.
    uint8_t* Header(int32_t pageNo) { return pages->stored.at(pageNo).data(); }
    // List entry `k` of the first list page.
    uint8_t* ListEntry(int32_t k) { return Area(layout.ListPages[0]) + layout.ListOffset + 4 * k; }

    // The neighbours read back as stored.
    void ExpectNeighboursIntact() {
        // Sizes and seeds repeat those in Build, so the two must change together.
        EXPECT_EQ(Read(small1), Pattern(5, 1));
        EXPECT_EQ(Read(small2), Pattern(6, 2));
        EXPECT_EQ(Read(other), Pattern(200, 3));
    }

    TZODBlobRef small1, small2, other, victim;
    TZODLargeBlobPages layout;
    std::set<int32_t> before;
};

TEST_F(BlobDeleteSafetyTest, AnIntactLargeValueFreesExactlyItsPages) {
    Build();
    Delete(victim);
    const std::vector<int32_t> freed = FreedPages();
    // The last data page is also the first list page, so the set holds 29 + 3 - 1 = 31 pages.
    // Comparing the sizes as well catches a page freed twice, which the sets alone would hide.
    std::set<int32_t> own(layout.DataPages.begin(), layout.DataPages.end());
    own.insert(layout.ListPages.begin(), layout.ListPages.end());
    EXPECT_EQ(std::set<int32_t>(freed.begin(), freed.end()), own);
    EXPECT_EQ(freed.size(), own.size());
    ExpectNeighboursIntact();
}

TEST_F(BlobDeleteSafetyTest, ADamagedLargeValueIsLeftInPlaceAndFreesNothing) {
    struct Case {
        const char* name;
        std::function<void(BlobDeleteSafetyTest&)> damage;
    };
    const auto addI32 = [](uint8_t* p, int32_t d) { StoreLE<int32_t>(p, LoadLE<int32_t>(p) + d); };
    // Offsets used in the first page's data area: 6 is the stored size, 22 the first list page, 26
    // the list offset and 28 the page count. Each case breaks a fact that ties these, the list and
    // the page headers together, or points the reference at a page that does not start a large
    // value.
    const std::vector<Case> cases = {
        {"page count one more", [&](BlobDeleteSafetyTest& t) { addI32(t.Area(t.victim.PageNo) + 28, 1); }},
        {"page count one less", [&](BlobDeleteSafetyTest& t) { addI32(t.Area(t.victim.PageNo) + 28, -1); }},
        {"stored size a page larger",
         [](BlobDeleteSafetyTest& t) {
             // 2588 + 32 = 2620 bytes would need 30 pages of 88, while the page count and the list
             // still say 29.
             uint8_t* p = t.Area(t.victim.PageNo) + 6;
             StoreLE<int64_t>(p, LoadLE<int64_t>(p) + 88);
         }},
        {"list offset moved",
         [](BlobDeleteSafetyTest& t) { StoreLE<uint16_t>(t.Area(t.victim.PageNo) + 26, 72); }},
        {"list page not the last data page",
         [](BlobDeleteSafetyTest& t) { StoreLE<int32_t>(t.Area(t.victim.PageNo) + 22, t.other.PageNo); }},
        {"list entry names the shared page",
         [](BlobDeleteSafetyTest& t) { StoreLE<int32_t>(t.ListEntry(2), t.small1.PageNo); }},
        {"list entry names the page index root", [](BlobDeleteSafetyTest& t) { StoreLE<int32_t>(t.ListEntry(2), 0); }},
        {"list entry repeats a data page",
         [](BlobDeleteSafetyTest& t) { StoreLE<int32_t>(t.ListEntry(3), t.victim.PageNo); }},
        {"list entry beyond the file", [](BlobDeleteSafetyTest& t) { StoreLE<int32_t>(t.ListEntry(1), 5000); }},
        {"first entry is not the first page",
         [](BlobDeleteSafetyTest& t) {
             // The swap leaves the same set of pages in the list and breaks only their order, so a
             // check for foreign or repeated pages alone would not notice it.
             const int32_t second = LoadLE<int32_t>(t.ListEntry(1));
             StoreLE<int32_t>(t.ListEntry(0), second);
             StoreLE<int32_t>(t.ListEntry(1), t.victim.PageNo);
         }},
        {"list chain loops back",
         [](BlobDeleteSafetyTest& t) { StoreLE<int32_t>(t.Header(t.layout.ListPages[1]) + 10, t.layout.ListPages[0]); }},
        {"list chain ends early",
         [](BlobDeleteSafetyTest& t) { StoreLE<int32_t>(t.Header(t.layout.ListPages[1]) + 10, -1); }},
        {"a data page of another type",
         [](BlobDeleteSafetyTest& t) { StoreLE<uint16_t>(t.Header(t.layout.DataPages[7]) + 8, ptTableIndex); }},
        {"first page of another type",
         [](BlobDeleteSafetyTest& t) { StoreLE<uint16_t>(t.Header(t.victim.PageNo) + 8, 3); }},
        {"reference to the shared page", [](BlobDeleteSafetyTest& t) { t.victim = TZODBlobRef{t.small1.PageNo, -1}; }},
        {"reference to a data page", [](BlobDeleteSafetyTest& t) { t.victim.PageNo = t.layout.DataPages[3]; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        c.damage(*this);
        EXPECT_EQ(NativeErrorOf([&] { Delete(victim); }), 0);
        EXPECT_TRUE(FreedPages().empty());
        // Hides the fixture's page store of the same name for the rest of the loop body; Commit
        // and PagesInUse still work on the store.
        TZODLargeBlobPages pages;
        EXPECT_FALSE(blobs->InspectLargeValue(kSession, victim.PageNo, pages));
        // Nor can it be read.
        std::vector<uint8_t> buffer = NewBuffer();
        victim.Store(buffer.data() + Offset(kBlobField));
        SetFieldNull(buffer.data(), kBlobField, false);
        std::vector<uint8_t> data;
        TZODBLOBDataDescriptor descriptor;
        EXPECT_EQ(NativeErrorOf([&] { blobs->GetBLOBData(kSession, buffer.data(), data, descriptor, kBlobField); }),
                  kErrBlobGetNoValue);
        // Checked in each case, because the next Build replaces the manager and TearDown would
        // count only the last one's entries.
        EXPECT_EQ(blobs->CacheSize(), 0);
        ExpectNeighboursIntact();
        Commit();
        // The damage changed page contents but not which pages exist, so the set from Build still
        // applies: the value's own pages stay allocated.
        EXPECT_EQ(PagesInUse(), before);
    }
}

TEST_F(BlobDeleteSafetyTest, BlobID255OnASharedPageRemovesOnlyItsOwnEntry) {
    Build();
    const TZODBlobRef third = Store(Pattern(7, 5));
    // The third entry takes 22 + 7 = 29 bytes, and 57 + 29 = 86 still fits into 88.
    ASSERT_EQ(third.PageNo, small1.PageNo);
    Commit();
    // The entries become 7, 255 and 9.
    const int32_t page = small1.PageNo;
    StoreLE<uint16_t>(Area(page) + 2, 7);
    // An entry starts with its 2 byte BlobID. The entries begin at 2, 2 + 27 = 29 and 29 + 28 =
    // 57, in the order they were stored.
    StoreLE<uint16_t>(Area(page) + 2 + 27, 255);
    StoreLE<uint16_t>(Area(page) + 2 + 27 + 28, 9);
    const TZODBlobRef id7{page, 7}, id255{page, 255}, id9{page, 9};
    EXPECT_EQ(Read(id255), Pattern(6, 2));
    const int32_t usage = blobs->BlobPageIndex().GetPageUsage(kSession, page);

    Delete(id255);
    EXPECT_TRUE(FreedPages().empty());
    EXPECT_EQ(Read(id7), Pattern(5, 1));
    EXPECT_EQ(Read(id9), Pattern(7, 5));
    EXPECT_EQ(Read(other), Pattern(200, 3));
    EXPECT_EQ(Read(victim), Pattern(2500, 4));
    // The removed entry held 6 bytes of value, so the usage falls by 22 + 6 = 28.
    EXPECT_EQ(blobs->BlobPageIndex().GetPageUsage(kSession, page), usage - 28);
    Commit();
    EXPECT_EQ(LoadLE<uint16_t>(Area(page)), 2);

    Delete(id7);
    Delete(id9);
    // The page is freed when its last entry goes. The commit above emptied the list of freed
    // pages, so the page must appear exactly once although two values were deleted.
    EXPECT_EQ(FreedPages(), (std::vector<int32_t>{page}));
}

TEST_F(BlobDeleteSafetyTest, BlobID255NamingALargeValueFreesItsPages) {
    Build();
    // The same page as the victim's own reference, but with a BlobID that could also name a small
    // entry; reading and deleting must both settle on the large value.
    const TZODBlobRef asAmbiguous{victim.PageNo, 255};
    EXPECT_EQ(Read(asAmbiguous), Pattern(2500, 4));
    Delete(asAmbiguous);
    const std::vector<int32_t> freed = FreedPages();
    std::set<int32_t> own(layout.DataPages.begin(), layout.DataPages.end());
    own.insert(layout.ListPages.begin(), layout.ListPages.end());
    EXPECT_EQ(std::set<int32_t>(freed.begin(), freed.end()), own);
    ExpectNeighboursIntact();
}

TEST_F(BlobDeleteSafetyTest, BlobID255ProvingNeitherKindDeletesNothing) {
    Build();
    const std::vector<uint8_t> image = pages->stored.at(small1.PageNo);
    // Neither entry of the shared page carries 255, and the page does not start a large value. The
    // delete returns without an error here, unlike a small reference that finds no entry.
    Delete(TZODBlobRef{small1.PageNo, 255});
    EXPECT_TRUE(FreedPages().empty());
    Commit();
    EXPECT_EQ(pages->stored.at(small1.PageNo), image);
    ExpectNeighboursIntact();
    EXPECT_EQ(PagesInUse(), before);
}

TEST_F(BlobDeleteSafetyTest, ASmallReferenceToALargeValuesPageFindsNoEntryAndChangesNothing) {
    Build();
    const std::vector<uint8_t> image = pages->stored.at(victim.PageNo);
    // BlobID 0 can only mean a small entry, so the delete reports an error instead of trying the
    // page as a large value.
    EXPECT_EQ(NativeErrorOf([&] { Delete(TZODBlobRef{victim.PageNo, 0}); }), kErrBlobNotFound);
    EXPECT_TRUE(FreedPages().empty());
    Commit();
    EXPECT_EQ(pages->stored.at(victim.PageNo), image);
    EXPECT_EQ(Read(victim), Pattern(2500, 4));
}

} // namespace
} // namespace disk_blob_manager_safety_test
} // namespace zod::testing
