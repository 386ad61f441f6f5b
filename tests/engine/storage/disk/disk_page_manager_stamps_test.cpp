// The freed stamps a commit holds on their own (pages it does not write
// whole): what the commit's own reads of those pages find before the stamps
// reach the file, and a page the same commit then writes whole, which goes
// to the file as written, with no stamp laid over it.
#include "disk_page_manager_test_support.h"

#include "platform/files/memory_file_system.h"

#include <functional>
#include <iterator>
#include <span>
#include <vector>

namespace zod {
namespace disk_page_manager_stamps_test {
namespace {

using namespace disk_test;

const std::string kName = "/db/stamps.qdb";

// A page manager that runs `afterFreeing` inside the commit, right after the
// freed pages got their stamps.
class ProbedPageManager : public TZODDiskPageManager {
public:
    using TZODDiskPageManager::TZODDiskPageManager;

    std::function<void(std::span<const int32_t>)> afterFreeing;

    void DeallocatePages(std::span<const int32_t> pageNos, size_t& released) override {
        TZODDiskPageManager::DeallocatePages(pageNos, released);
        if (afterFreeing && InCommit()) afterFreeing(pageNos);
    }
};

std::vector<uint8_t> PageBytes(const std::vector<uint8_t>& file, int32_t pageNo) {
    const auto begin = file.begin() + PageOffsetIn(pageNo);
    return {begin, begin + kTestPageSize};
}

TEST(FreedStampsTest, TheCommitsOwnReadsSeeTheStampBeforeItReachesTheFile) {
    // Ranges of the page header read through the direct access: the stamp
    // alone, around it, its first bytes only, and none of it.
    struct Range {
        const char* name;
        int32_t offset;
        int32_t size;
    };
    const Range ranges[] = {{"the stamp", 4, 4}, {"the header's first 12 bytes", 0, 12}, {"bytes 6 and 7", 6, 2},
                            {"bytes 0 to 3", 0, 4}, {"the data area's first bytes", 40, 8}};
    for (const bool multiUser : {false, true}) {
        SCOPED_TRACE(multiUser ? "multi-user" : "single-user");
        platform::MemoryFileSystem memory;
        const PageFills base = CreateFilledPages(memory, kName, 6);
        const std::vector<uint8_t> before = memory.Contents(kName);
        const int32_t freed = base.begin()->first;
        platform::ManualClock clock;
        ProbedPageManager pages(memory, clock);
        OpenDatabase(pages, kName, {}, multiUser);
        bool probed = false;
        pages.afterFreeing = [&](std::span<const int32_t> pageNos) {
            ASSERT_EQ(pageNos.size(), 1u);
            probed = true;
            // Nothing of the commit is in the file yet.
            EXPECT_EQ(memory.Contents(kName), before);
            EXPECT_EQ(pages.GetPageVersionOnDisk(freed), kFreedPageVersion);
            std::vector<uint8_t> expected = PageBytes(before, freed);
            StoreLE<int32_t>(expected.data() + 4, kFreedPageVersion);
            for (const Range& range : ranges) {
                SCOPED_TRACE(range.name);
                std::vector<uint8_t> read(static_cast<size_t>(range.size));
                pages.ReadAtPageOffset(freed, range.offset, read);
                EXPECT_EQ(read, std::vector<uint8_t>(expected.begin() + range.offset,
                                                     expected.begin() + range.offset + range.size));
            }
            // The other pages read as they are.
            const int32_t kept = std::next(base.begin())->first;
            EXPECT_EQ(pages.GetPageVersionOnDisk(kept), StoredPageVersion(before, kept));
        };
        pages.FreePage(kSession, freed);
        pages.ApplyChanges(kSession);
        EXPECT_TRUE(probed);
        std::vector<uint8_t> expected = PageBytes(before, freed);
        StoreLE<int32_t>(expected.data() + 4, kFreedPageVersion);
        EXPECT_EQ(PageBytes(memory.Contents(kName), freed), expected);
    }
}

TEST(FreedStampsTest, APageWrittenWholeAfterItsStampGoesAsWritten) {
    platform::MemoryFileSystem memory;
    const PageFills base = CreateFilledPages(memory, kName, 4);
    const int32_t freed = base.begin()->first;
    platform::ManualClock clock;
    ProbedPageManager pages(memory, clock);
    OpenDatabase(pages, kName);
    std::vector<uint8_t> whole(static_cast<size_t>(kTestPageSize), 0xE7);
    pages.afterFreeing = [&](std::span<const int32_t>) { pages.WritePage(freed, whole); };
    pages.FreePage(kSession, freed);
    pages.ApplyChanges(kSession);
    EXPECT_EQ(PageBytes(memory.Contents(kName), freed), whole);
}

} // namespace
} // namespace disk_page_manager_stamps_test
} // namespace zod
