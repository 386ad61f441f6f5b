// TZODSortedPageList: look-ups, use order and page-number order against a
// model over several shapes of page numbers, the growth and shrinking of the
// hash index, the Delete and Touch errors, and that the list owns (and
// destroys) its pages.
#include "engine/storage/pages/sorted_page_list.h"

#include "engine/foundation/core/memory_manager.h"
#include "engine/storage/pages/page_errors.h"
#include "map_page_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <map>
#include <random>

namespace zod {
namespace {

using testing::MapPageManager;
using testing::NativeErrorOf;

// The pages keep a pointer to the fixture's manager. The lists are locals of the test bodies, so
// they and their pages are gone before the manager is destroyed.
class SortedPageListTest : public ::testing::Test {
protected:
    // Makes a page that belongs to no list and has no buffer; a test that counts memory calls
    // AllocateBuffer itself.
    std::unique_ptr<TZODPage> NewPage(int32_t pageNo) {
        auto page = std::make_unique<TZODPage>(&manager);
        page->SetPageNo(pageNo);
        return page;
    }

    // The page numbers in the order SortedPages hands them out.
    static std::vector<int32_t> Numbers(const TZODSortedPageList& list) {
        std::vector<TZODPage*> pages;
        list.SortedPages(pages);
        std::vector<int32_t> numbers;
        for (const TZODPage* page : pages) {
            // Each page must also point back to the list that holds it, so every call of Numbers
            // checks this link along with the order.
            EXPECT_EQ(page->List(), &list) << "page " << page->PageNo();
            numbers.push_back(page->PageNo());
        }
        return numbers;
    }

    // The page numbers in use order, least recently used first.
    static std::vector<int32_t> UseOrder(const TZODSortedPageList& list) {
        std::vector<int32_t> numbers;
        // Follows the use order from its oldest end until NextMoreRecent returns null; a page
        // missing from the chain makes the result too short.
        for (TZODPage* page = list.LeastRecentlyUsed(); page != nullptr; page = list.NextMoreRecent(*page))
            numbers.push_back(page->PageNo());
        return numbers;
    }

    MapPageManager manager;
};

// Random adds, deletes, removals and touches, compared after every step with
// a model of the held numbers and their stamps. The shapes of numbers make
// the index grow, shrink and chain colliding numbers.
TEST_F(SortedPageListTest, FindsPagesAndKeepsTheUseOrderAgainstAModel) {
    // Maps a random draw to a page number. Each shape yields 600 distinct numbers, few enough that
    // draws often hit a number already held.
    struct Shape {
        const char* name;
        int32_t (*number)(uint32_t draw);
    };
    // The strides leave the low bits of the numbers equal, which crowds an index that looks at
    // those bits only. In the last shape the product stays below 2^32, and the cast makes it
    // negative from a remainder of 301 on: 301 * 7158278 exceeds the largest int32.
    const Shape shapes[] = {
        {"dense", [](uint32_t draw) { return static_cast<int32_t>(draw % 600); }},
        {"stride 4096", [](uint32_t draw) { return static_cast<int32_t>(draw % 600) * 4096; }},
        {"stride 2^20", [](uint32_t draw) { return static_cast<int32_t>(draw % 600) << 20; }},
        {"any int32", [](uint32_t draw) { return static_cast<int32_t>(draw % 600 * 7158278u); }},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        TZODSortedPageList list;
        std::map<int32_t, int64_t> model; // number -> stamp
        // A fixed seed, set anew for each shape, repeats the same draws in every run, so a failing
        // step can be reproduced.
        std::mt19937 random(7);
        // Mirrors AccessCounter: adding and touching each take the next stamp, deleting and
        // removing take none.
        int64_t counter = 0;
        for (int step = 0; step < 6000; ++step) {
            // Phases of mostly adding, then mostly removing, so that the
            // index grows and shrinks several times.
            const bool filling = (step / 1000) % 2 == 0;
            const int32_t key = shape.number(random());
            const bool held = model.count(key) != 0;
            // Choice 0 touches a held page in both phases. Choice 1 goes against the phase: it
            // removes a held page while filling and adds a missing one while draining.
            const uint32_t choice = random() % 8;
            if (held && choice == 0) {
                TZODPage* page = list.Find(key);
                ASSERT_NE(page, nullptr);
                list.Touch(*page);
                model[key] = ++counter;
            } else if (!held) {
                // While draining, a missing number is added for one choice in eight. The other
                // steps change nothing, so skipping the checks below loses nothing.
                if (!filling && choice != 1) continue;
                TZODPage* page = list.Add(NewPage(key));
                EXPECT_EQ(page->PageNo(), key);
                model[key] = ++counter;
            } else if (!filling || choice == 1) {
                // Both ways out of the list are used. While draining, the choices 2, 4 and 6
                // delete by number and the odd ones remove by page; while filling, only choice 1
                // gets here, so it is Remove.
                std::unique_ptr<TZODPage> page =
                    choice % 2 == 0 ? list.Delete(key) : list.Remove(*list.Find(key));
                ASSERT_NE(page, nullptr);
                EXPECT_EQ(page->PageNo(), key);
                // A page that left the list must have lost its link to it, otherwise it could not
                // join another list.
                EXPECT_EQ(page->List(), nullptr);
                model.erase(key);
            }

            ASSERT_EQ(list.Count(), static_cast<int32_t>(model.size())) << "step " << step;
            ASSERT_EQ(list.AccessCounter(), counter);
            const int32_t buckets = list.BucketCount();
            ASSERT_TRUE(std::has_single_bit(static_cast<uint32_t>(buckets))) << buckets;
            ASSERT_GE(buckets, TZODSortedPageList::MinBuckets);
            // The index is at most half full: 16 buckets hold up to 8 pages, and the ninth makes
            // it grow.
            ASSERT_GE(buckets, 2 * list.Count());
            // The index halves once less than a sixteenth of it is used.
            if (buckets > TZODSortedPageList::MinBuckets) {
                ASSERT_GE(list.Count(), buckets / 16) << "step " << step;
            }
            // The least recently used page has the smallest stamp.
            auto oldest = std::min_element(model.begin(), model.end(),
                                           [](const auto& a, const auto& b) { return a.second < b.second; });
            if (oldest == model.end()) {
                ASSERT_EQ(list.LeastRecentlyUsed(), nullptr);
            } else {
                ASSERT_NE(list.LeastRecentlyUsed(), nullptr);
                ASSERT_EQ(list.LeastRecentlyUsed()->PageNo(), oldest->first) << "step " << step;
            }
            // The full comparison walks every page and all 600 numbers, so it runs on some steps
            // only; the cheap checks above run after each change.
            if (step % 97 == 0) {
                std::vector<int32_t> keys;
                // The map iterates in ascending order of its keys, which is the order SortedPages
                // must give.
                for (const auto& [k, stamp] : model) keys.push_back(k);
                ASSERT_EQ(Numbers(list), keys) << "step " << step;
                std::vector<std::pair<int64_t, int32_t>> byStamp;
                for (const auto& [k, stamp] : model) byStamp.emplace_back(stamp, k);
                // No two pages share a stamp, so sorting by stamp gives one definite use order.
                std::sort(byStamp.begin(), byStamp.end());
                std::vector<int32_t> useOrder;
                for (const auto& [stamp, k] : byStamp) {
                    useOrder.push_back(k);
                    ASSERT_EQ(TZODSortedPageList::StampOf(*list.Find(k)), stamp);
                }
                ASSERT_EQ(UseOrder(list), useOrder) << "step " << step;
                // The draws 0 to 599 cover every number the shape can produce, so pages that are
                // absent are looked up as well as those held.
                for (uint32_t draw = 0; draw < 600; ++draw) {
                    const int32_t k = shape.number(draw);
                    TZODPage* page = list.Find(k);
                    ASSERT_EQ(page != nullptr, model.count(k) != 0) << k;
                    if (page != nullptr) {
                        ASSERT_EQ(page->PageNo(), k);
                    }
                }
            }
        }
    }
}

TEST_F(SortedPageListTest, SortedPagesAscendWhateverTheOrderOfAdding) {
    TZODSortedPageList list;
    for (int32_t key : {5, 3, 900, -1, 0, 64, 4}) list.Add(NewPage(key));
    EXPECT_EQ(Numbers(list), (std::vector<int32_t>{-1, 0, 3, 4, 5, 64, 900}));
    // Nothing was touched, so the use order is simply the order of adding.
    EXPECT_EQ(UseOrder(list), (std::vector<int32_t>{5, 3, 900, -1, 0, 64, 4}));

    // The caller's vector is emptied first.
    std::vector<TZODPage*> pages{nullptr, nullptr};
    TZODSortedPageList single;
    TZODPage* only = single.Add(NewPage(8));
    single.SortedPages(pages);
    // The two null entries put in beforehand must not survive in front of the result.
    EXPECT_EQ(pages, std::vector<TZODPage*>{only});
}

TEST_F(SortedPageListTest, StampsFollowTheAccessCounter) {
    TZODSortedPageList list;
    TZODPage* ten = list.Add(NewPage(10));
    list.Add(NewPage(20));
    TZODPage* thirty = list.Add(NewPage(30));
    EXPECT_EQ(list.AccessCounter(), 3);
    EXPECT_EQ(TZODSortedPageList::StampOf(*ten), 1);
    EXPECT_EQ(TZODSortedPageList::StampOf(*thirty), 3);

    // Touching gives page 10 the next stamp, 4, so page 20 with stamp 2 becomes the oldest.
    list.Touch(*list.Find(10));
    EXPECT_EQ(TZODSortedPageList::StampOf(*ten), 4);
    EXPECT_EQ(list.AccessCounter(), 4);

    // Least recently used is now 20.
    EXPECT_EQ(list.LeastRecentlyUsed()->PageNo(), 20);
    EXPECT_EQ(UseOrder(list), (std::vector<int32_t>{20, 30, 10}));
}

TEST_F(SortedPageListTest, LeastRecentlyUsedHasTheSmallestStamp) {
    TZODSortedPageList list;
    for (int32_t key : {1, 2, 3, 4}) list.Add(NewPage(key)); // stamps 1..4
    list.Touch(*list.Find(1));                                // 1 -> 5
    list.Touch(*list.Find(2));                                // 2 -> 6
    EXPECT_EQ(list.LeastRecentlyUsed()->PageNo(), 3);
    EXPECT_EQ(TZODSortedPageList::StampOf(*list.LeastRecentlyUsed()), 3);
    // The returned owner is dropped here, so page 3 is destroyed at once. Page 4 still has stamp 4
    // and is older than 1 (stamp 5) and 2 (stamp 6).
    list.Delete(3);
    EXPECT_EQ(list.LeastRecentlyUsed()->PageNo(), 4);
    list.Touch(*list.Find(4)); // the only candidate left behind goes last
    EXPECT_EQ(list.LeastRecentlyUsed()->PageNo(), 1);
}

TEST_F(SortedPageListTest, EmptyListFindsNothing) {
    TZODSortedPageList list;
    EXPECT_EQ(list.LeastRecentlyUsed(), nullptr);
    EXPECT_EQ(list.Find(0), nullptr);
    // -1 is the number a new page carries, so it must not match anything in an empty index either.
    EXPECT_EQ(list.Find(-1), nullptr);
    EXPECT_TRUE(Numbers(list).empty());
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.BucketCount(), TZODSortedPageList::MinBuckets);
}

TEST_F(SortedPageListTest, ErrorsCarryTheirCodesAndMessages) {
    TZODSortedPageList list;
    try {
        // An empty list has an error code of its own, apart from that for a number missing among
        // held pages.
        list.Delete(4);
        FAIL() << "no error";
    } catch (const EZODException& e) {
        EXPECT_EQ(e.NativeError(), kErrPageListDeleteEmpty);
        EXPECT_EQ(e.Message(), "TSortedPageList.Delete - no elements in array! - Native error: 10443");
    }
    list.Add(NewPage(1));
    list.Add(NewPage(9));
    try {
        list.Delete(4);
        FAIL() << "no error";
    } catch (const EZODException& e) {
        EXPECT_EQ(e.NativeError(), kErrPageListDeleteMissing);
        // The message is built from the call: the number asked for and the count of pages held at
        // that moment.
        EXPECT_EQ(e.Message(),
                  "TSortedPageList.Delete - element not found, key = 4, itemCount = 2 - Native error: 10444");
    }
    EXPECT_EQ(list.Count(), 2);

    // Touching a page that is not the one the list holds for its number,
    // or a page of another list.
    TZODPage stranger(&manager);
    stranger.SetPageNo(9);
    // The number 9 is held, but by another page object: Touch goes by the page itself, not by its
    // number.
    EXPECT_EQ(NativeErrorOf([&] { list.Touch(stranger); }), kErrPageListTouchMissing);
    stranger.SetPageNo(5);
    EXPECT_EQ(NativeErrorOf([&] { list.Touch(stranger); }), kErrPageListTouchMissing);
    TZODSortedPageList other;
    // Page 1 of the other list has a number this list holds too, so a check of the number alone
    // would accept it.
    TZODPage* elsewhere = other.Add(NewPage(1));
    EXPECT_EQ(NativeErrorOf([&] { list.Touch(*elsewhere); }), kErrPageListTouchMissing);
    // A refused Touch takes no stamp: the counter still shows the two adds, and the use order is
    // unchanged.
    EXPECT_EQ(list.AccessCounter(), 2);
    EXPECT_EQ(UseOrder(list), (std::vector<int32_t>{1, 9}));
}

TEST_F(SortedPageListTest, IndexDoublesWithTheCountAndHalvesWhenItEmpties) {
    TZODSortedPageList list;
    std::vector<int32_t> grown;
    for (int32_t key = 0; key < 5000; ++key) {
        list.Add(NewPage(key));
        // Notes the bucket count only when it changes, so the vector lists each size the index
        // passed through once.
        if (grown.empty() || grown.back() != list.BucketCount()) grown.push_back(list.BucketCount());
    }
    // 16 buckets hold 8 pages, 32 hold 16, ...
    EXPECT_EQ(grown, (std::vector<int32_t>{16, 32, 64, 128, 256, 512, 1024, 2048, 4096, 8192, 16384}));
    EXPECT_EQ(list.Find(4999)->PageNo(), 4999);

    // Halved below each sixteenth: 16384 buckets hold down to 1024 pages.
    std::vector<std::pair<int32_t, int32_t>> shrunk; // (count, buckets) after each halving
    for (int32_t key = 4999; key >= 0; --key) {
        const int32_t before = list.BucketCount();
        list.Delete(key);
        // The count is taken after the deletion. With 16384 buckets the limit is 16384 / 16 = 1024
        // pages, so the first halving is seen at 1023.
        if (list.BucketCount() != before) shrunk.emplace_back(list.Count(), list.BucketCount());
    }
    // The last pair is the step from 32 buckets to 16, when the count falls below 2. Deleting the
    // last page shrinks nothing further, because 16 is the smallest size.
    EXPECT_EQ(shrunk, (std::vector<std::pair<int32_t, int32_t>>{
                          {1023, 8192}, {511, 4096}, {255, 2048}, {127, 1024}, {63, 512}, {31, 256}, {15, 128},
                          {7, 64}, {3, 32}, {1, 16}}));
    EXPECT_EQ(list.Count(), 0);

    // Clear goes back to the smallest index at once.
    for (int32_t key = 0; key < 100; ++key) list.Add(NewPage(key));
    // 100 pages need at least 200 buckets, and the next power of two is 256.
    EXPECT_EQ(list.BucketCount(), 256);
    list.Clear();
    EXPECT_EQ(list.BucketCount(), TZODSortedPageList::MinBuckets);
    EXPECT_EQ(list.Find(3), nullptr);
    // The cleared list must take and find pages again.
    list.Add(NewPage(3));
    EXPECT_EQ(list.Find(3)->PageNo(), 3);
}

TEST_F(SortedPageListTest, OwnsItsPages) {
    const int64_t before = MemoryManager().AllocatedSize();
    {
        TZODSortedPageList list;
        for (int32_t key = 0; key < 4; ++key) {
            auto page = NewPage(key);
            page->AllocateBuffer();
            list.Add(std::move(page));
        }
        EXPECT_EQ(MemoryManager().AllocatedSize(), before + 4 * 64);

        std::unique_ptr<TZODPage> taken = list.Delete(1); // handed back alive
        // Delete passes ownership to the caller with the buffer still allocated; the memory goes
        // back only when the returned pointer is reset.
        EXPECT_EQ(MemoryManager().AllocatedSize(), before + 4 * 64);
        taken.reset();
        EXPECT_EQ(MemoryManager().AllocatedSize(), before + 3 * 64);

        // Removed while walking in use order, past the walk's position.
        for (TZODPage* page = list.LeastRecentlyUsed(); page != nullptr;) {
            // The successor has to be read first: Remove returns the owner, which is dropped at
            // once, so the page is destroyed and could no longer be asked for its neighbour.
            TZODPage* next = list.NextMoreRecent(*page);
            if (page->PageNo() != 2) list.Remove(*page);
            page = next;
        }
        EXPECT_EQ(MemoryManager().AllocatedSize(), before + 64);
        EXPECT_EQ(Numbers(list), std::vector<int32_t>{2});

        // A page handed back may join another list.
        TZODSortedPageList other;
        // The owner returned by Remove goes straight into Add, so the page and its buffer live on
        // without a gap.
        other.Add(list.Remove(*list.Find(2)));
        EXPECT_EQ(other.Find(2)->List(), &other);
        EXPECT_EQ(list.Count(), 0);
        EXPECT_EQ(MemoryManager().AllocatedSize(), before + 64);

        for (int32_t key = 10; key < 13; ++key) {
            auto page = NewPage(key);
            page->AllocateBuffer();
            list.Add(std::move(page));
        }
        list.Clear(); // the pages held are destroyed
        // The 64 bytes that remain belong to page 2 in the other list; clearing this list must not
        // reach it.
        EXPECT_EQ(MemoryManager().AllocatedSize(), before + 64);
        EXPECT_EQ(list.LeastRecentlyUsed(), nullptr);
    } // the last page goes with its list
    EXPECT_EQ(MemoryManager().AllocatedSize(), before);
}

} // namespace
} // namespace zod
