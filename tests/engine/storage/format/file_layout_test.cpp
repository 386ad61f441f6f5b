// Positions of the header blocks and of pages, and the range checks of page
// numbers.
#include "engine/storage/format/file_layout.h"
#include "tests/engine/storage/format/byte_fixture.h"

#include <gtest/gtest.h>

namespace zod {
namespace {

using format_test::ExpectZODError;

// The offsets are running sums of the default sizes: 76, then + 280 = 356, + 20 = 376, + 4 = 380.
// Moving the signature adds the same amount to each of them.
TEST(FileLayout, DefaultAndShiftedBlocks) {
    const TZODFileLayout defaults;
    EXPECT_EQ(defaults, TZODFileLayout::WithDefaultBlocks(0));
    EXPECT_EQ(defaults.CheckBlockOffset, 76);
    EXPECT_EQ(defaults.ReservedBlockOffset, 356);
    EXPECT_EQ(defaults.ObjectIDOffset, 376);
    EXPECT_EQ(defaults.FirstPageOffset, 380);

    const TZODFileLayout shifted = TZODFileLayout::WithDefaultBlocks(1000);
    EXPECT_EQ(shifted.SignatureOffset, 1000);
    EXPECT_EQ(shifted.CheckBlockOffset, 1076);
    EXPECT_EQ(shifted.ReservedBlockOffset, 1356);
    EXPECT_EQ(shifted.ObjectIDOffset, 1376);
    EXPECT_EQ(shifted.FirstPageOffset, 1380);
    // Giving the default block 1 size explicitly must lead to the same layout.
    EXPECT_EQ(TZODFileLayout::AfterHeaderBlock(1000, 76), shifted);
}

TEST(FileLayout, BlockSizesOfAnOpenedFileMoveWhatFollows) {
    // The layout is built in two steps because block 3 stores its own size, which can be read only
    // once its offset is known. Here 10 + 100 = 110 and 110 + 280 = 390; then 390 + 32 = 422, and
    // the 4-byte object ID puts the pages at 426.
    TZODFileLayout layout = TZODFileLayout::AfterHeaderBlock(10, 100);
    EXPECT_EQ(layout.CheckBlockOffset, 110);
    EXPECT_EQ(layout.ReservedBlockOffset, 390);
    layout.SetReservedBlockSize(32);
    EXPECT_EQ(layout.ObjectIDOffset, 422);
    EXPECT_EQ(layout.FirstPageOffset, 426);
}

TEST(FileLayout, PageOffsetsIn64Bits) {
    const TZODFileLayout layout = TZODFileLayout::WithDefaultBlocks(5000);
    struct Case {
        int32_t pageNo;
        int32_t pageSize;
        int64_t offset;
    };
    // Pages start at 5000 + 380 = 5380. Page 1048576 of 4096 bytes adds exactly 2^32, which 32-bit
    // arithmetic would wrap to 0; the last case takes the largest 32-bit page number.
    const Case cases[] = {
        {0, 4096, 5380},
        {1, 4096, 5380 + 4096},
        {2, 512, 5380 + 1024},
        {1048576, 4096, 5380 + 4294967296LL}, // beyond 4 GiB
        {0x7FFFFFFF, 32767, 5380 + 0x7FFFFFFFLL * 32767},
    };
    for (const Case& c : cases) EXPECT_EQ(layout.PageOffset(c.pageNo, c.pageSize), c.offset) << c.pageNo;
}

TEST(FileLayout, PageNumbersOutOfRangeAreRefused) {
    // PageOffset knows no page count, so it refuses only negative numbers.
    const TZODFileLayout layout;
    ExpectZODError([&] { layout.PageOffset(-1, 4096); }, 10471, "Invalid PageNo = -1 - Native error: 10471");
    ExpectZODError([&] { layout.PageOffset(-7, 4096); }, 10471, "Invalid PageNo = -7 - Native error: 10471");

    // The second argument is a page count: numbers from 0 to count - 1 pass, so with a count of 0
    // even page 0 is refused.
    EXPECT_NO_THROW(CheckPageNo(0, 1));
    EXPECT_NO_THROW(CheckPageNo(5, 6));
    ExpectZODError([] { CheckPageNo(6, 6); }, 10471, "Invalid PageNo = 6 - Native error: 10471");
    ExpectZODError([] { CheckPageNo(0, 0); }, 10471, "Invalid PageNo = 0 - Native error: 10471");
    ExpectZODError([] { CheckPageNo(-1, 6); }, 10471, "Invalid PageNo = -1 - Native error: 10471");
}

} // namespace
} // namespace zod
