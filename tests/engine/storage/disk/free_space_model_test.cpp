// The free-space manager against a model (the set of pages handed out and
// not freed) over random workloads and several page geometries, with every
// invariant of free_space_manager.h checked against the map pages after
// each step; and sweeps over file sizes for the cuts that once parted a map
// page from its neighbour.
#include "engine/storage/disk/free_space_errors.h"
#include "engine/storage/disk/free_space_manager.h"
#include "engine/storage/format/page_header.h"
#include "tests/engine/storage/disk/fake_page_store.h"
#include "tests/engine/storage/format/byte_fixture.h"

#include "platform/clock/clock.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <set>

namespace zod {
namespace free_space_model_test {
namespace {

using disk_test::FakePageStore;

struct Geometry {
    int32_t pageSize;
    int32_t extent;
};

// 42/2: an EAM page after every PFS page, 16 pages each. 44/3: EAM pages on
// their own (48) and after a PFS page (97). 48/8 and the default size:
// four PFS pages per EAM page.
const Geometry kGeometries[] = {{42, 2}, {44, 3}, {48, 8}, {4096, 8}};

void CheckInvariants(FakePageStore& store, const TZODDatabaseFreeSpaceManager& manager, const std::set<int32_t>& used,
                     int32_t totalBeforeFree) {
    const TZODFreeSpaceGeometry& g = manager.Geometry();
    const TZODFreeSpaceCounters header = store.Header();
    ASSERT_EQ(header, manager.Counters());
    ASSERT_FALSE(store.Locked());
    const int32_t total = header.TotalPageCount;
    ASSERT_EQ(header.LastUsedPageNo, used.empty() ? -1 : *used.rbegin());
    if (total > 0) {
        ASSERT_FALSE(g.IsMapPage(total - 1)) << "file ends on map page " << total - 1;
    }
    if (!used.empty()) {
        ASSERT_LT(*used.rbegin(), total);
    }
    if (used.empty()) return; // maps of a file without used pages are rebuilt by the next allocation

    for (int32_t n = 0; n < total; ++n) {
        const auto& pfs = store.Page(g.PFSPageOf(n));
        ASSERT_EQ(page_header::GetPageType(pfs), 3);
        const bool bit = free_space_map::GetPFSBit(pfs, n % g.PagesPerPFS);
        ASSERT_EQ(bit, g.IsMapPage(n) || used.count(n) == 1) << "PFS bit of page " << n;
        if (g.IsMapPage(n) && n == g.EAMPageOf(n)) {
            ASSERT_EQ(page_header::GetPageType(store.Page(n)), 2);
        }
    }
    // An entry never claims "full" for an extent with a free page.
    for (int64_t extent = 0; (extent + 1) * g.ExtentPageCount <= total; ++extent) {
        const auto first = static_cast<int32_t>(extent * g.ExtentPageCount);
        const auto& eam = store.Page(g.EAMPageOf(first));
        if (free_space_map::GetEAMEntry(eam, static_cast<int32_t>(extent % g.ExtentsPerEAM)) != kEAMEntryFull) continue;
        for (int32_t n = first; n < first + g.ExtentPageCount; ++n) {
            ASSERT_TRUE(g.IsMapPage(n) || used.count(n) == 1) << "extent " << extent << " marked full, page " << n;
        }
    }
    if (totalBeforeFree >= 0) {
        ASSERT_LT(total - header.LastUsedPageNo - 1, g.GrowthIncrement(totalBeforeFree) + 2);
    }
}

TEST(FreeSpaceModel, RandomWorkloads) {
    for (const Geometry& geometry : kGeometries) {
        for (uint32_t seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE(::testing::Message() << "page size " << geometry.pageSize << " E " << geometry.extent
                                            << " seed " << seed);
            FakePageStore store(geometry.pageSize);
            platform::ManualClock clock;
            TZODDatabaseFreeSpaceManager manager(store, geometry.pageSize, geometry.extent, clock);
            std::set<int32_t> used;
            std::mt19937 random(seed);
            // Phases lean towards growing, then shrinking, then mixing.
            const int steps = geometry.pageSize == 4096 ? 300 : 1500;
            for (int step = 0; step < steps; ++step) {
                const int phase = step * 3 / steps;
                const uint32_t allocatePercent = phase == 0 ? 80 : phase == 1 ? 25 : 55;
                if (used.empty() || random() % 100 < allocatePercent) {
                    const int32_t page = manager.AllocatePage();
                    ASSERT_FALSE(manager.IsMapPage(page)) << page;
                    ASSERT_TRUE(used.insert(page).second) << "page " << page << " handed out twice";
                    CheckInvariants(store, manager, used, -1);
                } else {
                    auto it = used.begin();
                    std::advance(it, random() % used.size());
                    const int32_t page = *it;
                    used.erase(it);
                    const int32_t totalBefore = store.Header().TotalPageCount;
                    manager.FreePage(page);
                    CheckInvariants(store, manager, used, totalBefore);
                    if (random() % 10 == 0 && page < store.Header().TotalPageCount) {
                        format_test::ExpectZODError(
                            [&] { manager.FreePage(page); }, kErrFreeSpaceAlreadyFree,
                            "Page: " + std::to_string(page) + " already free - Native error: 30427");
                        CheckInvariants(store, manager, used, -1);
                    }
                }
                if (::testing::Test::HasFatalFailure()) return;
            }
        }
    }
}

// Fill a file with `count` pages, free everything above `keep` (the highest
// page last, so the file is cut once), then fill it again. Over a sweep of
// sizes the cut lands on every page near the map pages.
TEST(FreeSpaceModel, CutsKeepMapPagesTogether) {
    for (const Geometry& geometry : {Geometry{42, 2}, Geometry{44, 3}}) {
        for (int32_t keep : {15, 31, 33, 47, 50}) {
            for (int32_t count = keep + 2; count < keep + 90; ++count) {
                SCOPED_TRACE(::testing::Message() << "page size " << geometry.pageSize << " keep " << keep
                                                << " count " << count);
                FakePageStore store(geometry.pageSize);
                platform::ManualClock clock;
                TZODDatabaseFreeSpaceManager manager(store, geometry.pageSize, geometry.extent, clock);
                std::set<int32_t> used;
                for (int32_t i = 0; i < count; ++i) used.insert(manager.AllocatePage());
                std::set<int32_t> drop(used.upper_bound(keep), used.end());
                if (drop.empty()) continue;
                int32_t totalBefore = 0;
                for (int32_t page : drop) {
                    totalBefore = store.Header().TotalPageCount;
                    manager.FreePage(page);
                    used.erase(page);
                }
                CheckInvariants(store, manager, used, totalBefore);
                for (int32_t i = 0; i < count; ++i) ASSERT_TRUE(used.insert(manager.AllocatePage()).second);
                CheckInvariants(store, manager, used, -1);
                if (::testing::Test::HasFatalFailure()) return;
            }
        }
    }
}

} // namespace
} // namespace free_space_model_test
} // namespace zod
