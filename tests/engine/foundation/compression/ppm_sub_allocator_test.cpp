// The PPM model's sub-allocator: the heap layout (reserve, then units), the
// order in which blocks are handed out (which decides where the model
// restarts), the reserve coming into use only when the unit area is
// exhausted, blocks keeping their bytes when they grow or shrink, and a
// large heap costing only the pages handed out.
#include "engine/foundation/compression/ppm_sub_allocator.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <set>
#include <vector>

namespace zod {
namespace ppm_sub_allocator_test {
namespace {

constexpr int64_t OneMB = int64_t{1} << 20;

TEST(PpmSubAllocator, LaysOutReserveThenUnitsToTheLastWholeUnit) {
    struct Case {
        int64_t bytes;
        uint32_t unitsEnd; // 12 + 12 x (bytes div 12)
    };
    for (const Case& c : {Case{OneMB, 12u + 1048572u}, Case{2 * OneMB, 12u + 2097144u}, Case{3 * OneMB, 12u + 3145728u}}) {
        PpmSubAllocator a;
        ASSERT_TRUE(a.Start(c.bytes));
        a.Init();
        EXPECT_EQ(a.UnitsStart(), 12u + 196608u) << c.bytes;
        EXPECT_EQ(a.UnitsEnd(), c.unitsEnd) << c.bytes;
        // Contexts come from the top, other blocks from the bottom.
        EXPECT_EQ(a.AllocContext(), c.unitsEnd - 12) << c.bytes;
        EXPECT_EQ(a.AllocUnits(128), a.UnitsStart()) << c.bytes;
        EXPECT_EQ(a.AllocContext(), c.unitsEnd - 24) << c.bytes;
    }
}

TEST(PpmSubAllocator, ReserveIsUsedOnlyAfterTheUnitAreaRunsOut) {
    PpmSubAllocator a;
    ASSERT_TRUE(a.Start(OneMB));
    a.Init();
    const uint32_t areaUnits = (a.UnitsEnd() - a.UnitsStart()) / 12;
    std::set<uint32_t> seen;
    uint32_t inReserve = 0;
    for (;;) {
        const uint32_t c = a.AllocContext();
        if (c == 0) break;
        ASSERT_TRUE(seen.insert(c).second) << c;
        ASSERT_LE(c + 12, a.UnitsEnd());
        ASSERT_GE(c, 12u);
        ASSERT_EQ((c - 12) % 12, 0u);
        if (c < a.UnitsStart()) {
            ++inReserve;
        } else if (inReserve != 0) {
            ADD_FAILURE() << "unit area used after the reserve";
            break;
        }
    }
    EXPECT_EQ(seen.size(), areaUnits + 16384u);
    EXPECT_EQ(inReserve, 16384u);
    EXPECT_EQ(a.AllocUnits(1), 0u);

    a.Init(); // a restart gives everything back, the reserve included
    EXPECT_NE(a.AllocUnits(128), 0u);
}

TEST(PpmSubAllocator, LargestBlockRequestFailsWhenItCutsTheReserve) {
    PpmSubAllocator a;
    ASSERT_TRUE(a.Start(OneMB));
    a.Init();
    const uint32_t blockBytes = 128 * 12;
    const uint32_t fromArea = (a.UnitsEnd() - a.UnitsStart()) / blockBytes;
    for (uint32_t i = 0; i < fromArea; ++i) ASSERT_EQ(a.AllocUnits(128), a.UnitsStart() + i * blockBytes) << i;
    // The request that cuts the reserve searches only larger classes and
    // fails; the next ones take the reserve's blocks, highest first.
    EXPECT_EQ(a.AllocUnits(128), 0u);
    for (uint32_t k = 128; k-- > 0;) ASSERT_EQ(a.AllocUnits(128), 12 + k * blockBytes) << k;
    EXPECT_EQ(a.AllocUnits(128), 0u);
}

TEST(PpmSubAllocator, CutReserveIsSplitBeforeABlockFreedEarlier) {
    PpmSubAllocator a;
    ASSERT_TRUE(a.Start(OneMB));
    a.Init();
    const uint32_t freed = a.AllocUnits(128);
    a.FreeUnits(freed, 128);
    // Exhaust the space between the two ends with contexts (the freed block
    // is taken by a 128-unit request only).
    while (a.AllocContext() >= a.UnitsStart()) {
    }
    // That last context came from the reserve's highest block, split; the
    // next small request splits what is left of it, not the freed block.
    const uint32_t highestReserveBlock = 12 + 127 * 128 * 12;
    const uint32_t next = a.AllocUnits(2);
    EXPECT_GE(next, highestReserveBlock);
    EXPECT_LT(next, a.UnitsStart());
    // The freed block lies under the reserve's blocks on its list.
    EXPECT_EQ(a.AllocUnits(128), highestReserveBlock - 128 * 12);
}

TEST(PpmSubAllocator, BlocksKeepTheirBytesWhenTheyGrowOrShrink) {
    PpmSubAllocator a;
    ASSERT_TRUE(a.Start(OneMB));
    a.Init();
    uint8_t* base = a.Base();
    uint32_t p = a.AllocUnits(1);
    for (uint32_t i = 0; i < 12; ++i) base[p + i] = static_cast<uint8_t>(i + 1);
    for (uint32_t units = 1; units < 128; ++units) {
        p = a.ExpandUnits(p, units);
        ASSERT_NE(p, 0u);
        base[p + 12 * units] = static_cast<uint8_t>(units);
    }
    for (uint32_t i = 0; i < 12; ++i) EXPECT_EQ(base[p + i], i + 1);
    for (uint32_t units = 127; units >= 2; --units) {
        p = a.ShrinkUnits(p, units + 1, units);
        ASSERT_EQ(base[p + 12 * (units - 1)], static_cast<uint8_t>(units - 1)) << units;
    }
    for (uint32_t i = 0; i < 12; ++i) EXPECT_EQ(base[p + i], i + 1);
    a.FreeUnits(p, 2);
}

TEST(PpmSubAllocator, CountsTheBytesHandedOutFromBothEndsAcrossRestarts) {
    PpmSubAllocator a;
    EXPECT_EQ(a.TouchedBytes(), 0);
    ASSERT_TRUE(a.Start(OneMB));
    EXPECT_EQ(a.TouchedBytes(), 0);
    a.AllocContext();
    a.AllocUnits(128);
    a.AllocContext();
    const int64_t firstRun = 12 + 128 * 12 + 12;
    EXPECT_EQ(a.TouchedBytes(), firstRun);

    // A restart reuses the same bytes: the count is where either end has
    // ever come, not a sum over runs.
    a.Init();
    a.AllocContext();
    a.AllocUnits(1);
    EXPECT_EQ(a.TouchedBytes(), firstRun);
    a.AllocContext();
    a.AllocContext();
    EXPECT_EQ(a.TouchedBytes(), firstRun + 12);

    // A freed block handed out again touches nothing new.
    const uint32_t block = a.AllocUnits(4);
    const int64_t withBlock = a.TouchedBytes();
    a.FreeUnits(block, 4);
    EXPECT_EQ(a.AllocUnits(4), block);
    EXPECT_EQ(a.TouchedBytes(), withBlock);

    // Exhausted, the reserve included: every byte but the first 12 (this
    // run's contexts reach below where the first run's blocks ended).
    while (a.AllocContext() != 0) {
    }
    EXPECT_EQ(a.TouchedBytes(), int64_t{a.UnitsEnd()} - 12);
    a.Init();
    EXPECT_EQ(a.TouchedBytes(), int64_t{a.UnitsEnd()} - 12);

    // A new heap starts untouched.
    ASSERT_TRUE(a.Start(2 * OneMB));
    EXPECT_EQ(a.TouchedBytes(), 0);
    a.Stop();
    EXPECT_EQ(a.TouchedBytes(), 0);
}

// The pages of [begin, begin + bytes) the process has in memory.
int64_t ResidentBytes(const uint8_t* begin, int64_t bytes) {
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t first = reinterpret_cast<uintptr_t>(begin) & ~(page - 1);
    const uintptr_t last = reinterpret_cast<uintptr_t>(begin) + static_cast<uintptr_t>(bytes);
    std::vector<unsigned char> flags((last - first + page - 1) / page);
    if (mincore(reinterpret_cast<void*>(first), last - first, flags.data()) != 0) return -1;
    int64_t resident = 0;
    for (unsigned char f : flags) resident += (f & 1) != 0 ? static_cast<int64_t>(page) : 0;
    return resident;
}

TEST(PpmSubAllocator, LargeHeapHoldsInMemoryOnlyThePagesWritten) {
    // A model of 256 MB for a handful of symbols: the heap is not cleared
    // by hand, so nearly all of it stays out of memory. The limit leaves
    // room for huge pages around the two ends that are written.
    constexpr int64_t Heap = 256 * OneMB;
    constexpr int64_t Limit = 16 * OneMB;
    PpmSubAllocator a;
    ASSERT_TRUE(a.Start(Heap));
    EXPECT_LT(ResidentBytes(a.Base(), Heap), Limit);
    a.Init();
    uint8_t* base = a.Base();
    for (int i = 0; i < 20; ++i) {
        const uint32_t c = a.AllocContext();
        const uint32_t b = a.AllocUnits(128);
        ASSERT_NE(c, 0u);
        ASSERT_NE(b, 0u);
        std::memset(base + c, 0x11, 12);
        std::memset(base + b, 0x22, 128 * 12);
        EXPECT_EQ(base[b + 100], 0x22);
    }
    const int64_t resident = ResidentBytes(a.Base(), Heap);
    EXPECT_GE(resident, 4096);
    EXPECT_LT(resident, Limit);
    EXPECT_LT(a.TouchedBytes(), 64 * 1024);
}

TEST(PpmSubAllocator, RefusesHeapsOutsideOneTo256MB) {
    PpmSubAllocator a;
    EXPECT_FALSE(a.Start(OneMB - 1));
    EXPECT_FALSE(a.Start(257 * OneMB));
    EXPECT_TRUE(a.Start(2 * OneMB));
    EXPECT_EQ(a.HeapSize(), 2 * OneMB);
    a.Stop();
    EXPECT_EQ(a.HeapSize(), 0);
}

} // namespace
} // namespace ppm_sub_allocator_test
} // namespace zod
