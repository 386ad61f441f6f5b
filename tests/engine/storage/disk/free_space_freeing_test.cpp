// Freeing pages: the refusals (map pages, pages outside the file, pages
// already free), and the file cut in whole growth increments when its
// highest used page is freed.
#include "engine/storage/disk/free_space_errors.h"
#include "engine/storage/disk/free_space_manager.h"
#include "tests/engine/storage/disk/fake_page_store.h"
#include "tests/engine/storage/format/byte_fixture.h"

#include "platform/clock/clock.h"

#include <gtest/gtest.h>

#include <string>

namespace zod {
namespace free_space_freeing_test {
namespace {

using disk_test::FakePageStore;
using format_test::ExpectZODError;

TEST(FreeSpaceFreeing, Refusals) {
    FakePageStore store(44);
    platform::ManualClock clock;
    TZODDatabaseFreeSpaceManager manager(store, 44, 3, clock);
    for (int i = 0; i < 60; ++i) manager.AllocatePage(); // file of 68 pages
    manager.FreePage(10);
    const TZODFreeSpaceCounters before = store.Header();
    struct Case { int32_t page; int32_t code; std::string message; };
    const Case cases[] = {
        {0, kErrFreeSpaceMapPage, "Cannot delete PFS or EAM page. PageNo=0 - Native error: 30434"},
        {1, kErrFreeSpaceMapPage, "Cannot delete PFS or EAM page. PageNo=1 - Native error: 30434"},
        {32, kErrFreeSpaceMapPage, "Cannot delete PFS or EAM page. PageNo=32 - Native error: 30434"},
        {48, kErrFreeSpaceMapPage, "Cannot delete PFS or EAM page. PageNo=48 - Native error: 30434"},
        {10, kErrFreeSpaceAlreadyFree, "Page: 10 already free - Native error: 30427"},
        {68, kErrFreeSpaceSetBitAddress, "Page: 68 cannot be addressed. TotalPageCount=68 - Native error: 30430"},
        {-1, kErrFreeSpaceSetBitAddress, "Page: -1 cannot be addressed. TotalPageCount=68 - Native error: 30430"},
    };
    for (const Case& c : cases) {
        ExpectZODError([&] { manager.FreePage(c.page); }, c.code, c.message);
        EXPECT_FALSE(store.Locked());
        EXPECT_EQ(store.Header(), before) << c.page;
    }
    // The check the page manager makes before it frees a page of its own.
    ExpectZODError([&] { manager.CheckNotMapPage(97); }, kErrFreeSpaceMapPage,
                   "Cannot delete PFS or EAM page. PageNo=97 - Native error: 30434");
    manager.CheckNotMapPage(98);
    // The search starts at the last EAM page (pages 48 on): its free pages
    // 65..67 go first; then EAM page 0 gives back page 10.
    for (int32_t expected : {65, 66, 67, 10}) EXPECT_EQ(manager.AllocatePage(), expected);
    EXPECT_EQ(store.Header(), (TZODFreeSpaceCounters{67, 68}));
}

TEST(FreeSpaceFreeing, HighestPageCutsWholeIncrements) {
    FakePageStore store(4096);
    platform::ManualClock clock;
    TZODDatabaseFreeSpaceManager manager(store, 4096, 8, clock);
    for (int i = 0; i < 100; ++i) manager.AllocatePage(); // pages 2..101
    EXPECT_EQ(store.Header(), (TZODFreeSpaceCounters{101, 103}));
    // While page 101 is used nothing is cut.
    for (int32_t page = 51; page <= 100; ++page) manager.FreePage(page);
    EXPECT_EQ(store.Header(), (TZODFreeSpaceCounters{101, 103}));
    // Then 52 free pages follow page 50; the increment of a 103-page file is
    // 10, so 50 pages go and 2 stay.
    manager.FreePage(101);
    EXPECT_EQ(store.Header(), (TZODFreeSpaceCounters{50, 53}));
    // A free page that is not at the end cuts nothing.
    manager.FreePage(20);
    EXPECT_EQ(store.Header(), (TZODFreeSpaceCounters{50, 53}));
    EXPECT_EQ(manager.AllocatePage(), 20);
    EXPECT_EQ(manager.AllocatePage(), 51);
}

TEST(FreeSpaceFreeing, LastPageFreedThenFileRegrows) {
    FakePageStore store(4096);
    platform::ManualClock clock;
    TZODDatabaseFreeSpaceManager manager(store, 4096, 8, clock);
    EXPECT_EQ(manager.AllocatePage(), 2);
    manager.FreePage(2);
    // No page used: nothing below the 6-page increment is cut.
    EXPECT_EQ(store.Header(), (TZODFreeSpaceCounters{-1, 6}));
    // The maps are rebuilt and page 2 is the first again.
    EXPECT_EQ(manager.AllocatePage(), 2);
    EXPECT_EQ(store.Header().LastUsedPageNo, 2);
    EXPECT_EQ(manager.AllocatePage(), 3);
}

} // namespace
} // namespace free_space_freeing_test
} // namespace zod
