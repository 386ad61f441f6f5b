// TZODSortedPageList: ordered insertion against a std::multiset model, the
// growth and shrink deltas, the Delete and Touch errors, the two eviction
// scans, and that the list owns (and destroys) its pages.
#include "engine/storage/pages/sorted_page_list.h"

#include "engine/foundation/core/memory_manager.h"
#include "engine/storage/pages/page_errors.h"
#include "map_page_manager.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace zod {
namespace {

using testing::MapPageManager;
using testing::NativeErrorOf;

class SortedPageListTest : public ::testing::Test {
protected:
    std::unique_ptr<TZODPage> NewPage(int32_t pageNo) {
        auto page = std::make_unique<TZODPage>(&manager);
        page->SetPageNo(pageNo);
        return page;
    }

    std::vector<int32_t> Keys(const TZODSortedPageList& list) {
        std::vector<int32_t> keys;
        for (int32_t i = 0; i < list.Count(); ++i) {
            EXPECT_EQ(list.PageAt(i)->PageNo(), list.KeyAt(i)) << "entry " << i;
            EXPECT_EQ(list.PageAt(i)->List(), &list) << "entry " << i;
            keys.push_back(list.KeyAt(i));
        }
        return keys;
    }

    MapPageManager manager;
};

TEST_F(SortedPageListTest, KeepsKeysAscendingAndTheOldestStampAgainstAModel) {
    TZODSortedPageList list;
    std::multiset<int32_t> model;
    std::mt19937 random(7);
    for (int step = 0; step < 3000; ++step) {
        const int32_t key = static_cast<int32_t>(random() % 500);
        if (model.count(key) != 0 && random() % 4 == 0) {
            list.Touch(*list.Find(key));
        } else if (model.count(key) == 0 || random() % 3 == 0) {
            if (model.count(key) != 0) continue; // the cache never holds a number twice
            list.Add(NewPage(key));
            model.insert(key);
        } else {
            std::unique_ptr<TZODPage> page = list.Delete(key);
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(page->PageNo(), key);
            EXPECT_EQ(page->List(), nullptr);
            model.erase(model.find(key));
        }
        ASSERT_EQ(list.Count(), static_cast<int32_t>(model.size()));
        // The least recently used page has the smallest stamp.
        int32_t oldest = -1;
        for (int32_t i = 0; i < list.Count(); ++i)
            if (oldest < 0 || list.StampAt(i) < list.StampAt(oldest)) oldest = i;
        ASSERT_EQ(list.FindLeastRecentlyUsed(), oldest < 0 ? nullptr : list.PageAt(oldest)) << "step " << step;
        if (oldest >= 0) {
            ASSERT_EQ(list.OldestStamp(), list.StampAt(oldest));
        }
    }
    EXPECT_EQ(Keys(list), std::vector<int32_t>(model.begin(), model.end()));
    for (int32_t key = 0; key < 500; ++key) {
        const bool present = model.count(key) != 0;
        EXPECT_EQ(list.Find(key) != nullptr, present) << key;
        EXPECT_EQ(list.IndexOf(key) >= 0, present) << key;
        if (present) {
            EXPECT_EQ(list.KeyAt(list.IndexOf(key)), key);
        }
    }
}

TEST_F(SortedPageListTest, AListOfOneEntryPutsAnEqualNumberAfterIt) {
    TZODSortedPageList list;
    TZODPage* first = list.Add(NewPage(5));
    TZODPage* second = list.Add(NewPage(5));
    EXPECT_EQ(list.PageAt(0), first);
    EXPECT_EQ(list.PageAt(1), second);

    TZODSortedPageList below;
    below.Add(NewPage(5));
    TZODPage* lower = below.Add(NewPage(3));
    EXPECT_EQ(below.PageAt(0), lower);
    EXPECT_EQ(Keys(below), (std::vector<int32_t>{3, 5}));
}

TEST_F(SortedPageListTest, StampsFollowTheAccessCounter) {
    TZODSortedPageList list;
    list.Add(NewPage(10));
    list.Add(NewPage(20));
    TZODPage* thirty = list.Add(NewPage(30));
    EXPECT_EQ(list.AccessCounter(), 3);
    EXPECT_EQ(list.StampAt(0), 1);
    EXPECT_EQ(list.StampAt(2), 3);

    list.Touch(*list.Find(10));
    EXPECT_EQ(list.StampAt(0), 4);
    EXPECT_EQ(list.AccessCounter(), 4);

    // Least recently used is now 20; nothing is older than the minimum.
    EXPECT_EQ(list.FindLeastRecentlyUsed()->PageNo(), 20);
    EXPECT_EQ(list.OldestStamp(), 2);
    EXPECT_EQ(list.FindOlder(), nullptr);
    EXPECT_NE(thirty, nullptr);
}

TEST_F(SortedPageListTest, LeastRecentlyUsedHasTheSmallestStamp) {
    TZODSortedPageList list;
    for (int32_t key : {1, 2, 3, 4}) list.Add(NewPage(key)); // stamps 1..4
    list.Touch(*list.Find(1));                                // 1 -> 5
    list.Touch(*list.Find(2));                                // 2 -> 6
    EXPECT_EQ(list.FindLeastRecentlyUsed()->PageNo(), 3);
    EXPECT_EQ(list.OldestStamp(), 3);
    // FindOlder looks below the remembered stamp, the smallest there is.
    EXPECT_EQ(list.FindOlder(), nullptr);

}

TEST_F(SortedPageListTest, EmptyListScansFindNothing) {
    TZODSortedPageList list;
    EXPECT_EQ(list.FindLeastRecentlyUsed(), nullptr);
    EXPECT_EQ(list.FindOlder(), nullptr);
    EXPECT_EQ(list.Find(0), nullptr);
    EXPECT_EQ(list.IndexOf(0), -1);
}

TEST_F(SortedPageListTest, ErrorsCarryTheirCodesAndMessages) {
    TZODSortedPageList list;
    try {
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
        EXPECT_EQ(e.Message(),
                  "TSortedPageList.Delete - element not found, key = 4, itemCount = 2 - Native error: 10444");
    }
    EXPECT_EQ(list.Count(), 2);

    // Touching a page that is not the one the list holds for its number.
    TZODPage stranger(&manager);
    stranger.SetPageNo(9);
    EXPECT_EQ(NativeErrorOf([&] { list.Touch(stranger); }), kErrPageListTouchMissing);
    stranger.SetPageNo(5);
    EXPECT_EQ(NativeErrorOf([&] { list.Touch(stranger); }), kErrPageListTouchMissing);
}

TEST_F(SortedPageListTest, StorageGrowsByDoublingDeltasUpToTheMaximum) {
    TZODSortedPageList list;
    std::vector<int32_t> capacities;
    for (int32_t i = 0; i < 25000; ++i) {
        list.SetCount(i + 1);
        if (capacities.empty() || capacities.back() != list.Capacity()) capacities.push_back(list.Capacity());
    }
    // Deltas 2000, 4000, 8000, 10000, 10000, ...
    EXPECT_EQ(capacities, (std::vector<int32_t>{2000, 6000, 14000, 24000, 34000}));
    EXPECT_EQ(list.GrowDelta(), 10000);

    // A jump beyond capacity + delta takes exactly what is asked.
    TZODSortedPageList jump;
    jump.SetCount(5000);
    EXPECT_EQ(jump.Capacity(), 5000);
    EXPECT_EQ(jump.GrowDelta(), 2000);
}

TEST_F(SortedPageListTest, StorageShrinksOnlyBeyondTheShrinkDelta) {
    TZODSortedPageList list;
    list.SetCount(5000); // capacity 5000
    list.SetCount(4500); // 500 unused: kept
    EXPECT_EQ(list.Capacity(), 5000);
    EXPECT_EQ(list.ShrinkDelta(), 1000);
    list.SetCount(3000); // 2000 unused > 1000: shrinks to 3000, delta doubles
    EXPECT_EQ(list.Capacity(), 3000);
    EXPECT_EQ(list.ShrinkDelta(), 2000);
    list.SetCount(0); // releases everything
    EXPECT_EQ(list.Capacity(), 0);
    EXPECT_EQ(list.Count(), 0);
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

        list.SetCount(3); // the dropped entry's page is destroyed
        EXPECT_EQ(MemoryManager().AllocatedSize(), before + 3 * 64);
        list.Touch(*list.Find(0));
        EXPECT_EQ(list.FindLeastRecentlyUsed()->PageNo(), 1);

        std::unique_ptr<TZODPage> taken = list.Delete(1); // handed back alive
        EXPECT_EQ(MemoryManager().AllocatedSize(), before + 3 * 64);
        taken.reset();
        EXPECT_EQ(MemoryManager().AllocatedSize(), before + 2 * 64);

        std::vector<std::unique_ptr<TZODPage>> all = list.TakeAll();
        ASSERT_EQ(all.size(), 2u);
        EXPECT_EQ(all[0]->PageNo(), 0);
        EXPECT_EQ(all[1]->PageNo(), 2);
        EXPECT_EQ(all[0]->List(), nullptr);
        EXPECT_EQ(list.Count(), 0);
        list.Add(std::move(all[1]));
        EXPECT_EQ(list.FindLeastRecentlyUsed()->PageNo(), 2);
    } // the last page goes with the list
    EXPECT_EQ(MemoryManager().AllocatedSize(), before);
}

TEST_F(SortedPageListTest, ClearKeepsTheStorage) {
    TZODSortedPageList list;
    for (int32_t key = 0; key < 10; ++key) list.Add(NewPage(key));
    const int32_t capacity = list.Capacity();
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Capacity(), capacity);
    EXPECT_EQ(list.Find(3), nullptr);
}

} // namespace
} // namespace zod
