// The PPM model's sub-allocator: the heap layout (reserve, text, units),
// the reserve coming into use only when the unit area is exhausted, and
// blocks keeping their bytes when they grow or shrink.
#include "engine/foundation/compression/ppm_sub_allocator.h"

#include <gtest/gtest.h>

#include <set>

namespace zod {
namespace {

constexpr int64_t OneMB = int64_t{1} << 20;

TEST(PpmSubAllocator, LaysOutReserveTextAndUnits) {
    PpmSubAllocator a;
    ASSERT_TRUE(a.Start(OneMB));
    a.Init();
    // 12 spare bytes, 16384 reserve units, then text and 7/8 of the rest
    // (851968 bytes) in whole units: 12 x (851968 / 8 / 12 x 7) = 745416.
    EXPECT_EQ(a.TextStart(), 12u + 196608u);
    EXPECT_EQ(a.UnitsStart(), 12u + 1048576u - 745416u);
    EXPECT_EQ(a.text, a.TextStart());
    EXPECT_TRUE(a.IsRawSuccessor(a.TextStart()));
    EXPECT_TRUE(a.IsRawSuccessor(a.UnitsStart() - 1));
    EXPECT_FALSE(a.IsRawSuccessor(a.UnitsStart()));
    EXPECT_FALSE(a.IsRawSuccessor(a.TextStart() - 1));
}

TEST(PpmSubAllocator, ReserveIsUsedOnlyAfterTheUnitAreaRunsOut) {
    PpmSubAllocator a;
    ASSERT_TRUE(a.Start(OneMB));
    a.Init();
    const uint32_t areaUnits = 745416 / 12;
    std::set<uint32_t> seen;
    uint32_t inReserve = 0;
    for (;;) {
        const uint32_t c = a.AllocContext();
        if (c == 0) break;
        ASSERT_TRUE(seen.insert(c).second) << c;
        ASSERT_FALSE(a.IsRawSuccessor(c)) << c; // never inside the text
        ASSERT_LE(c + 12, 12u + OneMB);
        if (c < a.TextStart()) {
            ASSERT_GE(c, 12u);
            ASSERT_EQ((c - 12) % 12, 0u);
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
} // namespace zod
