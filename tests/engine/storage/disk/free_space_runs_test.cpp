// Runs of allocations and of frees by the free-space manager over an
// in-memory page store: a run leaves the maps, the header and the file size
// exactly as the same pages taken or freed one call at a time, under one
// header lock and one header write; a run of frees refuses a map page before
// anything changes.
#include "engine/storage/disk/free_space_errors.h"
#include "engine/storage/disk/free_space_manager.h"
#include "tests/engine/storage/disk/fake_page_store.h"

#include "platform/clock/clock.h"

#include <gtest/gtest.h>

#include <span>
#include <vector>

namespace zod {
namespace free_space_runs_test {
namespace {

using disk_test::FakePageStore;

// The whole state of a store: its header fields and every page's bytes.
struct StoreImage {
    TZODFreeSpaceCounters Header;
    std::vector<std::vector<uint8_t>> Pages;
    bool operator==(const StoreImage&) const = default;
};

StoreImage ImageOf(FakePageStore& store) {
    StoreImage image{store.Header(), {}};
    for (int32_t pageNo = 0; pageNo < store.Header().TotalPageCount; ++pageNo) image.Pages.push_back(store.Page(pageNo));
    return image;
}

// One store and its manager.
struct Side {
    Side(int32_t pageSize, int32_t extent) : store(pageSize), manager(store, pageSize, extent, clock) {}
    platform::ManualClock clock;
    FakePageStore store;
    TZODDatabaseFreeSpaceManager manager;
};

struct RunCase {
    const char* name;
    int32_t pageSize;
    int32_t extent;
    int32_t before;              // pages taken one at a time first
    std::vector<int32_t> holes;  // of those, freed again before the run
    int32_t run;                 // pages of the run
};

// 44-byte pages with E = 3: 32 pages per PFS page, an EAM page per 48
// pages, so that runs cross map pages and growths that would end on one.
const RunCase kRunCases[] = {
    {"the first pages of a new file", 4096, 8, 0, {}, 5},
    {"a run across several growths", 512, 8, 3, {}, 32},
    {"a run across PFS and EAM pages", 44, 3, 0, {}, 70},
    {"a run from the middle of a grown file", 44, 3, 20, {}, 60},
    {"a run that fills freed holes first", 44, 3, 40, {3, 7, 8, 30}, 9},
    {"a run of one", 512, 8, 10, {5}, 1},
};

TEST(FreeSpaceRuns, ARunLeavesTheFileAsSingleAllocationsDo) {
    for (const RunCase& c : kRunCases) {
        SCOPED_TRACE(c.name);
        Side runs(c.pageSize, c.extent);
        Side singles(c.pageSize, c.extent);
        for (Side* side : {&runs, &singles}) {
            for (int32_t i = 0; i < c.before; ++i) side->manager.AllocatePage();
            for (const int32_t hole : c.holes) side->manager.FreePage(hole);
        }
        const int32_t headerWrites = runs.store.HeaderWrites();

        std::vector<int32_t> taken(static_cast<size_t>(c.run), -1);
        EXPECT_EQ(runs.manager.AllocatePages(taken), c.run);
        std::vector<int32_t> expected;
        for (int32_t i = 0; i < c.run; ++i) expected.push_back(singles.manager.AllocatePage());

        EXPECT_EQ(taken, expected);
        EXPECT_TRUE(ImageOf(runs.store) == ImageOf(singles.store)) << "maps, header or size differ";
        EXPECT_LE(runs.store.HeaderWrites(), headerWrites + 1); // one write at most for the run
        EXPECT_FALSE(runs.store.Locked());
        for (const int32_t pageNo : taken) EXPECT_TRUE(runs.manager.IsPageInUse(pageNo)) << pageNo;
    }
}

struct FreeCase {
    const char* name;
    int32_t pageSize;
    int32_t extent;
    int32_t allocated;          // pages taken one at a time first
    std::vector<int32_t> freed; // then handed back, in this order
};

const FreeCase kFreeCases[] = {
    {"scattered pages inside the file", 44, 3, 60, {4, 9, 17, 41}},
    {"the whole end, cut in increments", 44, 3, 90, {89, 88, 87, 86, 85, 84, 83, 82, 81, 80, 79, 78, 77, 76}},
    {"the end and pages before it, out of order", 512, 8, 40, {39, 12, 38, 37, 36, 2, 35, 34, 33, 32}},
};

TEST(FreeSpaceRuns, ARunOfFreesLeavesTheFileAsSingleFreesDo) {
    for (const FreeCase& c : kFreeCases) {
        SCOPED_TRACE(c.name);
        Side runs(c.pageSize, c.extent);
        Side singles(c.pageSize, c.extent);
        std::vector<int32_t> handedOut;
        for (int32_t i = 0; i < c.allocated; ++i) handedOut.push_back(runs.manager.AllocatePage());
        for (int32_t i = 0; i < c.allocated; ++i) singles.manager.AllocatePage();
        std::vector<int32_t> freed;
        for (const int32_t index : c.freed) freed.push_back(handedOut.at(static_cast<size_t>(index)));
        const int32_t headerWrites = runs.store.HeaderWrites();

        runs.manager.FreePages(freed);
        for (const int32_t pageNo : freed) singles.manager.FreePage(pageNo);

        EXPECT_TRUE(ImageOf(runs.store) == ImageOf(singles.store)) << "maps, header or size differ";
        EXPECT_LE(runs.store.HeaderWrites(), headerWrites + 1); // one write at most for the run
        EXPECT_FALSE(runs.store.Locked());
        for (const int32_t pageNo : freed) EXPECT_FALSE(runs.manager.IsPageInUse(pageNo)) << pageNo;
    }
}

TEST(FreeSpaceRuns, ARunOfFreesNamingAMapPageChangesNothing) {
    Side side(44, 3);
    std::vector<int32_t> handedOut;
    for (int32_t i = 0; i < 50; ++i) handedOut.push_back(side.manager.AllocatePage());
    const StoreImage before = ImageOf(side.store);
    const int32_t pfsPage = 32; // the second PFS page
    ASSERT_TRUE(side.manager.IsMapPage(pfsPage));
    const std::vector<int32_t> freed{handedOut[3], handedOut[4], pfsPage};
    try {
        side.manager.FreePages(freed);
        ADD_FAILURE() << "a map page was taken back";
    } catch (const EZODException& error) {
        EXPECT_EQ(error.NativeError(), kErrFreeSpaceMapPage);
    }
    EXPECT_TRUE(ImageOf(side.store) == before);
    EXPECT_FALSE(side.store.Locked());
    EXPECT_TRUE(side.manager.IsPageInUse(handedOut[3]));
}

} // namespace
} // namespace free_space_runs_test
} // namespace zod
