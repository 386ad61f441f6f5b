// The free-space manager at the limits of its counters, over a page store
// that holds any page number without holding the pages: counters that
// contradict each other are refused before anything is read or grown, and a
// file whose next page would pass 2^31 - 1 pages is refused instead of
// growing by an overflowed count.
#include "engine/storage/disk/free_space_errors.h"
#include "engine/storage/disk/free_space_manager.h"
#include "engine/storage/disk/free_space_map_layout.h"
#include "engine/storage/format/format_errors.h"
#include "tests/support/engine_error.h"

#include "platform/clock/clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <vector>

namespace zod {
namespace free_space_counter_limits_test {
namespace {

using testing::EngineErrorCode;

// Header counters set by the test; every map page reads as a full one (all
// PFS bits set, every EAM entry "full"), every other page as zeros; writes
// are kept aside, growth and cuts only counted.
class SparsePageStore : public TZODFreeSpacePageStore {
public:
    SparsePageStore(int32_t pageSize, int32_t extentPageCount, TZODFreeSpaceCounters counters)
        : pageSize_(pageSize), geometry_(TZODFreeSpaceGeometry::Make(pageSize, extentPageCount)), header_(counters) {}

    bool TryLockHeader() override { return true; }
    bool UnlockHeader() override { return true; }
    TZODFreeSpaceCounters ReadHeaderCounters() override {
        ++headerReads_;
        return header_;
    }
    void WriteHeaderCounters(const TZODFreeSpaceCounters& counters) override { header_ = counters; }
    void ReadPage(int32_t pageNo, std::span<uint8_t> page) override {
        ++pageReads_;
        const auto written = writes_.find(pageNo);
        if (written != writes_.end()) {
            std::copy(written->second.begin(), written->second.end(), page.begin());
            return;
        }
        std::fill(page.begin(), page.end(), uint8_t{0});
        if (!geometry_.IsMapPage(pageNo)) return;
        const bool pfs = pageNo % geometry_.PagesPerPFS == 0;
        if (pfs) free_space_map::InitPFSPage(page); else free_space_map::InitEAMPage(page);
        std::fill(page.begin() + 40, page.end(), static_cast<uint8_t>(pfs ? 0xFF : 0xAA)); // 0b10 per entry: full
    }
    void WritePage(int32_t pageNo, std::span<const uint8_t> page) override {
        writes_[pageNo].assign(page.begin(), page.end());
    }
    int32_t GrowFile(int32_t pageCount) override {
        grown_ += pageCount;
        header_.TotalPageCount += pageCount;
        return header_.TotalPageCount;
    }
    int32_t CutPages(int32_t pageCount) override {
        header_.TotalPageCount -= pageCount;
        return header_.TotalPageCount;
    }

    const TZODFreeSpaceCounters& Header() const { return header_; }
    int64_t Grown() const { return grown_; }
    int32_t PageReads() const { return pageReads_; }

private:
    int32_t pageSize_;
    TZODFreeSpaceGeometry geometry_;
    TZODFreeSpaceCounters header_;
    std::map<int32_t, std::vector<uint8_t>> writes_;
    int64_t grown_ = 0;
    int32_t headerReads_ = 0;
    int32_t pageReads_ = 0;
};

constexpr int32_t kPageSize = 4096;
constexpr int32_t kExtent = 8;

TEST(FreeSpaceCounterLimits, CountersThatContradictEachOtherAreRefusedBeforeAnyPage) {
    struct Case {
        const char* name;
        TZODFreeSpaceCounters counters;
    };
    const Case cases[] = {
        {"last used page past the page count", {5000, 100}},
        {"last used page 2^31 - 1", {INT32_MAX, INT32_MAX}},
        {"last used page at the page count", {100, 100}},
        {"last used page below -1", {-2, 100}},
        {"negative page count", {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SparsePageStore store(kPageSize, kExtent, c.counters);
        platform::ManualClock clock;
        EXPECT_EQ(EngineErrorCode([&] { TZODDatabaseFreeSpaceManager manager(store, kPageSize, kExtent, clock); }),
                  kErrInvalidDatabaseFormat);
        EXPECT_EQ(store.PageReads(), 0);
        EXPECT_EQ(store.Grown(), 0);
    }
}

TEST(FreeSpaceCounterLimits, AFileThatWouldPassTheLargestPageNumberIsNotGrown) {
    // Every page up to the last one used: the next allocation must grow.
    struct Case {
        const char* name;
        TZODFreeSpaceCounters counters;
        int32_t error;
    };
    const Case cases[] = {
        {"the last page number used", {INT32_MAX - 1, INT32_MAX}, kErrFreeSpaceFileFull},
        {"one page below it used, the file ends there", {INT32_MAX - 2, INT32_MAX - 1}, kErrFreeSpaceFileFull},
        {"a growth increment would pass it", {2'000'000'000, 2'000'000'001}, kErrFreeSpaceFileFull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SparsePageStore store(kPageSize, kExtent, c.counters);
        platform::ManualClock clock;
        TZODDatabaseFreeSpaceManager manager(store, kPageSize, kExtent, clock);
        EXPECT_EQ(EngineErrorCode([&] { manager.AllocatePage(); }), c.error);
        EXPECT_EQ(store.Grown(), 0);
        EXPECT_EQ(store.Header(), c.counters);
    }
}

} // namespace
} // namespace free_space_counter_limits_test
} // namespace zod
