// The free-space map pages byte for byte (PFS bits, EAM entries, new map
// pages) and the geometry that says where map pages lie.
#include "engine/storage/disk/free_space_map_layout.h"

#include "engine/storage/format/format_errors.h"
#include "tests/engine/storage/format/byte_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace zod {
namespace free_space_map_layout_test {
namespace {

using format_test::Bytes;
using format_test::Concat;
using format_test::Fill;

// The default page header with the page type in bytes 8..9.
Bytes HeaderOfType(uint8_t type) {
    return Concat({
        {0x44, 0x4F, 0x56, 0x55}, {0x00, 0x00, 0x00, 0x00}, {type, 0x00}, {0xFF, 0xFF, 0xFF, 0xFF},
        {0x00, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x00, 0x00}, {0xFF, 0xFF, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF, 0xFF},
        {0x00, 0x00}, Fill(8, 0x00),
    });
}

TEST(FreeSpaceGeometry, DefaultPageSizeFigures) {
    const auto g = TZODFreeSpaceGeometry::Make(4096, 8);
    EXPECT_EQ(g.DataSize, 4056);
    EXPECT_EQ(g.PagesPerPFS, 32448);
    EXPECT_EQ(g.ExtentsPerEAM, 16224);
    EXPECT_EQ(g.PagesPerEAM, 129792);
    // Every EAM page sits one after a PFS page.
    EXPECT_EQ(g.EAMPageNo(0), 1);
    EXPECT_EQ(g.EAMPageNo(1), 129793);
    EXPECT_EQ(g.PFSPageNo(4), 129792);
    EXPECT_EQ(g.GrowthIncrement(0), 6);
    EXPECT_EQ(g.GrowthIncrement(6), 8);
    EXPECT_EQ(g.GrowthIncrement(1000), 100);
}

TEST(FreeSpaceGeometry, MapPagesOfASmallGeometry) {
    // 44-byte pages: 4 data bytes, P = 32, X = 16; E = 3 gives 48 pages per
    // EAM page, so EAM page 1 (page 48) is on its own and EAM page 2 follows
    // PFS page 3 (page 96).
    const auto g = TZODFreeSpaceGeometry::Make(44, 3);
    EXPECT_EQ(g.PagesPerPFS, 32);
    EXPECT_EQ(g.PagesPerEAM, 48);
    EXPECT_EQ(g.EAMPageNo(1), 48);
    EXPECT_EQ(g.EAMPageNo(2), 97);
    struct Case { int32_t page; bool map; };
    const Case cases[] = {{0, true}, {1, true}, {2, false}, {31, false}, {32, true}, {33, false}, {48, true},
                          {49, false}, {64, true}, {65, false}, {96, true}, {97, true}, {98, false}};
    for (const Case& c : cases) EXPECT_EQ(g.IsMapPage(c.page), c.map) << c.page;
    EXPECT_EQ(g.PFSPageOf(47), 32);
    EXPECT_EQ(g.EAMPageOf(47), 1);
    EXPECT_EQ(g.EAMPageOf(100), 97);
    EXPECT_EQ(g.LastPFSIndex(0), 0);
    EXPECT_EQ(g.LastPFSIndex(32), 0);
    EXPECT_EQ(g.LastPFSIndex(33), 1);
    EXPECT_EQ(g.LastEAMIndex(49), 1);
}

// IsMapPage against the map pages' own numbers (PFSPageNo, EAMPageNo) over
// the first pages of geometries whose PFS and EAM pages meet, fall apart,
// or have extents of one page.
TEST(FreeSpaceGeometry, MapPagesAreExactlyThePFSAndEAMPages) {
    for (const auto& [pageSize, extent] :
         std::vector<std::pair<int32_t, int32_t>>{{44, 3}, {44, 2}, {44, 1}, {48, 5}, {60, 4}, {4096, 8}}) {
        const auto g = TZODFreeSpaceGeometry::Make(pageSize, extent);
        const int32_t end = 3 * std::max(g.PagesPerEAM, g.PagesPerPFS) + 5;
        std::vector<bool> map(static_cast<size_t>(end), false);
        for (int32_t k = 0; g.PFSPageNo(k) < end; ++k) map[static_cast<size_t>(g.PFSPageNo(k))] = true;
        for (int32_t j = 0; g.EAMPageNo(j) < end; ++j) map[static_cast<size_t>(g.EAMPageNo(j))] = true;
        for (int32_t n = 0; n < end; ++n)
            ASSERT_EQ(g.IsMapPage(n), map[static_cast<size_t>(n)]) << pageSize << "/" << extent << " page " << n;
    }
}

TEST(FreeSpaceGeometry, RejectsSizesFromABadHeader) {
    for (const auto& [pageSize, extent] : std::vector<std::pair<int32_t, int32_t>>{
             {40, 8}, {0, 8}, {4096, 0}, {4096, -1}, {32767, 65535}}) {
        format_test::ExpectZODError([&] { TZODFreeSpaceGeometry::Make(pageSize, extent); },
                                    kErrInvalidDatabaseFormat, "Invalid database format - Native error: 20237");
    }
}

TEST(FreeSpaceMapPage, NewPagesImage) {
    Bytes page(48, 0xEE);
    free_space_map::InitPFSPage(page);
    EXPECT_EQ(page, Concat({HeaderOfType(3), {0x01}, Fill(7, 0x00)}));
    free_space_map::InitEAMPage(page);
    EXPECT_EQ(page, Concat({HeaderOfType(2), {0x01}, Fill(7, 0x00)}));
}

TEST(FreeSpaceMapPage, PFSBitsLeastSignificantFirst) {
    Bytes page(48, 0);
    free_space_map::InitPFSPage(page);
    EXPECT_TRUE(free_space_map::SetPFSBit(page, 9, true));
    EXPECT_TRUE(free_space_map::SetPFSBit(page, 15, true));
    EXPECT_TRUE(free_space_map::SetPFSBit(page, 63, true));
    EXPECT_FALSE(free_space_map::SetPFSBit(page, 9, true)); // no change reported
    EXPECT_EQ(page, Concat({HeaderOfType(3), {0x01, 0x82}, Fill(5, 0x00), {0x80}}));
    EXPECT_TRUE(free_space_map::GetPFSBit(page, 15));
    EXPECT_FALSE(free_space_map::GetPFSBit(page, 14));
    EXPECT_TRUE(free_space_map::SetPFSBit(page, 15, false));
    EXPECT_FALSE(free_space_map::SetPFSBit(page, 15, false));
    EXPECT_EQ(page[41], 0x02);
}

TEST(FreeSpaceMapPage, EAMEntriesTwoBitsEach) {
    Bytes page(48, 0);
    free_space_map::InitEAMPage(page);
    EXPECT_TRUE(free_space_map::SetEAMEntry(page, 1, kEAMEntryFull));
    EXPECT_TRUE(free_space_map::SetEAMEntry(page, 5, kEAMEntryFull));
    EXPECT_TRUE(free_space_map::SetEAMEntry(page, 7, kEAMEntryHasFree));
    EXPECT_FALSE(free_space_map::SetEAMEntry(page, 7, kEAMEntryHasFree));
    EXPECT_EQ(page, Concat({HeaderOfType(2), {0x0D, 0x4C}, Fill(6, 0x00)}));
    EXPECT_EQ(free_space_map::GetEAMEntry(page, 0), kEAMEntryHasFree);
    EXPECT_EQ(free_space_map::GetEAMEntry(page, 5), kEAMEntryFull);
    EXPECT_EQ(free_space_map::GetEAMEntry(page, 6), kEAMEntryNeverComputed);
    // Lowering an entry leaves its neighbours alone.
    EXPECT_TRUE(free_space_map::SetEAMEntry(page, 5, kEAMEntryHasFree));
    EXPECT_EQ(page[41], 0x44);
}

TEST(FreeSpaceMapPage, Searches) {
    // Data bytes FF 7F 00 80: first clear bit 15, last set bit 31.
    Bytes pfs = Concat({HeaderOfType(3), {0xFF, 0x7F, 0x00, 0x80}});
    EXPECT_EQ(free_space_map::FirstClearPFSBit(pfs), 15);
    EXPECT_EQ(free_space_map::LastSetPFSBit(pfs, 31), 31);
    EXPECT_EQ(free_space_map::LastSetPFSBit(pfs, 30), 14);
    EXPECT_EQ(free_space_map::LastSetPFSBit(pfs, 7), 7);
    Bytes full = Concat({HeaderOfType(3), Fill(4, 0xFF)});
    EXPECT_EQ(free_space_map::FirstClearPFSBit(full), -1);
    Bytes empty = Concat({HeaderOfType(3), Fill(4, 0x00)});
    EXPECT_EQ(free_space_map::LastSetPFSBit(empty, 31), -1);

    // An entry counts as full when its higher bit is set (values 2 and 3).
    // Byte 0 is skipped; 0x3B = 00 11 10 11 holds entries 4 = 3, 5 = 2,
    // 6 = 3, 7 = 0, so entry 7 is the first open one.
    Bytes eam = Concat({HeaderOfType(2), {0xFF, 0x3B, 0x00, 0x00}});
    EXPECT_EQ(free_space_map::FirstOpenEAMEntry(eam), 7);
    Bytes eamFull = Concat({HeaderOfType(2), Fill(4, 0xAA)}); // every entry 2
    EXPECT_EQ(free_space_map::FirstOpenEAMEntry(eamFull), -1);
}

} // namespace
} // namespace free_space_map_layout_test
} // namespace zod
