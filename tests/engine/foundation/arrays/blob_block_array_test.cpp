// Block headers of the compressed BLOB stream byte for byte, and the block
// directory's growth, cutting and block search.
#include "engine/foundation/arrays/blob_block_array.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace zod {
namespace {

using Header = TZODCompressedStreamBlockHeader;

// The encoded header takes 20 bytes: three 4-byte fields and one 8-byte field, low byte first and
// without padding. For example 300 is 0x012C and becomes 2C 01 00 00, and 102400 is 0x19000 and
// becomes 00 90 01 00. The second case uses extreme values so that a swapped byte or a lost sign
// shows.
TEST(BlockHeaderTest, StoredFormByteForByte) {
    const struct {
        Header header;
        std::array<uint8_t, 20> bytes;
    } cases[] = {
        {{300, 102400, 0xCA6598D0u, 320},
         {0x2C, 0x01, 0, 0, 0x00, 0x90, 0x01, 0x00, 0xD0, 0x98, 0x65, 0xCA, 0x40, 0x01, 0, 0, 0, 0, 0, 0}},
        {{-1, 0x7FFFFFFF, 0xFFFFFFFFu, 0x0102030405060708},
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03,
          0x02, 0x01}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        std::array<uint8_t, 20> out{};
        // The filler makes a byte that Encode leaves unwritten visible. With a zeroed buffer the
        // all-zero header would pass even if nothing were written.
        out.fill(0xEE);
        c.header.Encode(out);
        EXPECT_EQ(out, c.bytes);
        EXPECT_EQ(Header::Decode(c.bytes), c.header);
    }
}

TEST(BlockHeadersArrayTest, AddGrowsBothArraysTogether) {
    TZODCompressedStreamBlockHeadersArray a;
    EXPECT_EQ(a.Count(), 0);
    EXPECT_EQ(a.Capacity(), 0);
    EXPECT_EQ(a.MaxStep(), 10000);
    std::vector<int64_t> capacities;
    for (int32_t i = 0; i < 100; ++i) {
        a.Add(Header{i, i * 2, static_cast<uint32_t>(i * 3), 20 + i}, int64_t{i} * 1000);
        // A capacity is recorded when it differs from the last one, so the list holds one entry
        // per reallocation.
        if (capacities.empty() || capacities.back() != a.Capacity()) capacities.push_back(a.Capacity());
    }
    // The grow step doubles before it is added: 0 + 20 = 20, 20 + 40 = 60, 60 + 80 = 140. The
    // maximum step of 10000 is not reached here.
    EXPECT_EQ(capacities, (std::vector<int64_t>{20, 60, 140}));
    ASSERT_EQ(a.Headers().size(), 100u);
    ASSERT_EQ(a.Offsets().size(), 100u);
    for (int32_t i = 0; i < 100; ++i) {
        EXPECT_EQ(a.Headers()[static_cast<size_t>(i)], (Header{i, i * 2, static_cast<uint32_t>(i * 3), 20 + i}));
        EXPECT_EQ(a.Offsets()[static_cast<size_t>(i)], int64_t{i} * 1000);
    }
}

TEST(BlockHeadersArrayTest, CuttingAndGrowingAgainGivesEmptyEntries) {
    TZODCompressedStreamBlockHeadersArray a;
    for (int32_t i = 0; i < 15; ++i) a.Add(Header{1, 2, 3, 4}, i * 10);
    ASSERT_EQ(a.Capacity(), 20);

    a.SetSize(12); // 8 unused <= 10: the storage stays
    EXPECT_EQ(a.Capacity(), 20);
    a.SetSize(15); // the three entries come back empty, not as they were
    for (size_t i = 12; i < 15; ++i) {
        EXPECT_EQ(a.Headers()[i], Header{}) << i;
        EXPECT_EQ(a.Offsets()[i], 0) << i;
    }

    a.SetSize(2); // 18 unused > 10: freed, the shrink step doubles
    EXPECT_EQ(a.Capacity(), 2);
    EXPECT_EQ(a.ShrinkStep(), 20);
    a.SetSize(4); // the grow step doubled once already (20), now 40
    EXPECT_EQ(a.Capacity(), 42);
    // Entry 1 has lived through both the cut to 2 and the growth to 42, so both reallocations must
    // carry the used entries over.
    EXPECT_EQ(a.Headers()[1], (Header{1, 2, 3, 4}));

    a.Headers()[3].CompressedSize = 77; // entries are writable in place
    a.Offsets()[3] = 99;
    EXPECT_EQ(a.Headers()[3].CompressedSize, 77);
    a.SetSize(0);
    EXPECT_EQ(a.Count(), 0);
    EXPECT_EQ(a.Capacity(), 0);
}

TEST(BlockHeadersArrayTest, FindBlockTakesTheLastStartNotAbove) {
    TZODCompressedStreamBlockHeadersArray a;
    // An empty directory also answers 0, so the result alone does not prove that a block exists.
    EXPECT_EQ(a.FindBlock(0), 0);
    EXPECT_EQ(a.FindBlock(12345), 0);
    for (int64_t start : {0, 120, 300, 700}) a.Add(Header{}, start);
    // Both sides of a start are tried: 119 still belongs to block 0, while 120 opens block 1. The
    // last block has no upper limit, and a negative position falls to block 0.
    const struct {
        int64_t position, block;
    } cases[] = {{-5, 0}, {0, 0}, {119, 0}, {120, 1}, {299, 1}, {300, 2}, {699, 2}, {700, 3}, {1 << 30, 3}};
    for (const auto& c : cases) EXPECT_EQ(a.FindBlock(c.position), c.block) << c.position;

    TZODCompressedStreamBlockHeadersArray late; // the first block starts after 0
    late.Add(Header{}, 50);
    EXPECT_EQ(late.FindBlock(10), 0);
}

} // namespace
} // namespace zod
