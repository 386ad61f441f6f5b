// The allocation counters of a disk page manager on a file opened
// exclusively: the manager skips reading the free-space map again while the
// header holds what it wrote itself, and must read it again after any
// allocation whose writes failed part way (its map may be on disk, its
// header not), so that no page is handed out twice.
#include "tests/engine/storage/disk/disk_page_manager_test_support.h"

#include "platform/files/fault_injecting_file_system.h"
#include "platform/files/file_errors.h"
#include "platform/files/memory_file_system.h"

#include <cerrno>
#include <set>

namespace zod {
namespace allocation_counters_test {
namespace {

using namespace disk_test;

constexpr char kFile[] = "/db/counters.zdb";

TEST(AllocationCountersTest, AnAllocationThatFailedPartWayIsNotHandedOutAgain) {
    bool failedOnce = false;
    for (uint64_t failAt = 1; failAt <= 40; ++failAt) {
        SCOPED_TRACE(failAt);
        platform::MemoryFileSystem memory;
        platform::FaultInjectingFileSystem files(memory);
        platform::ManualClock clock;
        {
            TZODDiskPageManager creator(files, clock);
            creator.Create(kFile, {}, kTestPageSize, kTestExtent);
            creator.Close();
        }
        TZODDiskPageManager pages(files, clock);
        OpenDatabase(pages, kFile, {}, false, true);
        std::set<int32_t> handedOut;
        for (int i = 0; i < 5; ++i) ASSERT_TRUE(handedOut.insert(AddFilledPage(pages, 0x11)).second);

        // Allocations until the armed write fails (most take pages of an
        // extent already grown and write nothing); the writes after it fail
        // too, as the file layer retries once it has reopened the file.
        files.FailCall(platform::FileCall::Write, failAt, EIO, 1000);
        bool failed = false;
        for (int i = 0; i < 40 && !failed; ++i) {
            try {
                ASSERT_TRUE(handedOut.insert(AddFilledPage(pages, 0x22)).second);
            } catch (const EZODException&) {
                failed = true;
            } catch (const platform::EInOutError&) {
                failed = true;
            }
        }
        files.ClearFaults();
        failedOnce = failedOnce || failed;

        for (int i = 0; i < 20; ++i) {
            const int32_t pageNo = AddFilledPage(pages, 0x33);
            EXPECT_TRUE(handedOut.insert(pageNo).second) << "page " << pageNo << " handed out twice";
        }
        pages.ApplyChanges(kSession);
        for (int32_t pageNo : handedOut) EXPECT_NE(PageFill(pages, pageNo), -1) << pageNo;
        pages.Close();
    }
    EXPECT_TRUE(failedOnce);
}

} // namespace
} // namespace allocation_counters_test
} // namespace zod
