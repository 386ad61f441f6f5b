// The three header blocks and NextObjectID, byte for byte against images
// worked out by hand from the layout, and back.
#include "engine/storage/format/database_header.h"
#include "engine/storage/format/password_check_block.h"
#include "engine/storage/format/reserved_block.h"
#include "tests/engine/storage/format/byte_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>

namespace zod {
namespace {

using format_test::Bytes;
using format_test::Concat;
using format_test::Fill;

// Checks the stored form of the file's header blocks by encoding a struct, comparing the bytes
// with an image built by hand, and in most cases decoding that image again and comparing structs.
// Going through fixed bytes in both directions means that matching mistakes in an encoder and its
// decoder cannot cancel out. The block tests share this helper, whose N must be the block's exact
// stored size, because the whole array is handed to Encode and returned for comparison.
// NextObjectID is a bare integer with free functions, so its test calls those directly.
template <size_t N>
Bytes Encoded(const auto& block) {
    std::array<uint8_t, N> out{};
    out.fill(0xEE); // every byte must be written
    block.Encode(out);
    return Bytes(out.begin(), out.end());
}

const Bytes kSignature = {0x52, 0x4F, 0x56, 0x30, 0x55, 0x5A, 0x49, 0x5A,
                          0x45, 0x56, 0x45, 0x5A, 0x55, 0x52, 0x49, 0x5A}; // "ROV0UZIZEVEZURIZ"

TEST(DatabaseHeader, NewFileHeaderImage) {
    const Bytes expected = Concat({
        kSignature,                                     // 0  Signature
        {0x4C, 0x00},                                   // 16 BlockSize 76
        {0xCD, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0x18, 0x40}, // 18 Version 6.2
        {0x00, 0x10},                                   // 26 PageSize 4096
        {0x08, 0x00},                                   // 28 ExtentPageCount 8
        {0x00, 0x00, 0x00, 0x00},                       // 30 TotalPageCount 0
        {0xFF, 0xFF, 0xFF, 0xFF},                       // 34 LastUsedPageNo -1
        {0x00, 0x00, 0x00, 0x00},                       // 38 ChangeCounter 0
        {0x02},                                         // 42 State consistent
        {0x00},                                         // 43 Encrypted no
        Fill(32, 0x00),                                  // 44 reserved
    });
    // This has to stop the test rather than just record a failure: the decode below views 76 bytes
    // from expected.data(), and a shorter image would be read past its end.
    ASSERT_EQ(expected.size(), 76u);
    const TZODDatabaseHeader header = TZODDatabaseHeader::ForNewFile(4096, 8, false);
    EXPECT_EQ(Encoded<76>(header), expected);
    // 6.2 has no exact binary form, so the bit pattern is pinned as well as the stored bytes.
    // Stored low byte first, 0x4018CCCCCCCCCCCD becomes CD CC CC CC CC CC 18 40.
    EXPECT_EQ(std::bit_cast<uint64_t>(header.Version), 0x4018CCCCCCCCCCCDull);
    EXPECT_TRUE(header.HasSignature());
    EXPECT_EQ(TZODDatabaseHeader::Decode(std::span<const uint8_t, 76>(expected.data(), 76)), header);
}

TEST(DatabaseHeader, EveryFieldAtItsOffset) {
    // The true passed for encryption must come out as 0xFF at offset 43, not as 1.
    TZODDatabaseHeader header = TZODDatabaseHeader::ForNewFile(8192, 16, true);
    // 2.5 is exact in binary, 0x4004000000000000, so only the last two of its eight bytes, 04 40,
    // are nonzero and a shifted field shows at once.
    header.Version = 2.5;
    header.TotalPageCount = 0x00012345;
    header.LastUsedPageNo = 0x00012344;
    header.ChangeCounter = 0x7FFFFFFF;
    header.State = 1;
    // Index 31 lands at offset 44 + 31 = 75, the last byte of the block, so this also proves that
    // the reserved area is written and read to its end.
    header.Reserved[31] = 0x5A;
    const Bytes expected = Concat({
        kSignature,                                     // 0  Signature
        {0x4C, 0x00},                                   // 16 BlockSize 76
        {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x40}, // 18 Version 2.5
        {0x00, 0x20},                                   // 26 PageSize 8192
        {0x10, 0x00},                                   // 28 ExtentPageCount 16
        {0x45, 0x23, 0x01, 0x00},                       // 30 TotalPageCount
        {0x44, 0x23, 0x01, 0x00},                       // 34 LastUsedPageNo
        {0xFF, 0xFF, 0xFF, 0x7F},                       // 38 ChangeCounter
        {0x01},                                         // 42 State committing
        {0xFF},                                         // 43 Encrypted
        Fill(31, 0x00), {0x5A},                          // 44 reserved, kept as read
    });
    EXPECT_EQ(Encoded<76>(header), expected);
    EXPECT_EQ(TZODDatabaseHeader::Decode(std::span<const uint8_t, 76>(expected.data(), 76)), header);
}

TEST(DatabaseHeader, ConstructorDefaultsLeaveGeometryToTheCreator) {
    // Page size and extent size stay 0 here; a header meant for a real file gets them through
    // ForNewFile, as in the tests above.
    const TZODDatabaseHeader header;
    EXPECT_EQ(header.PageSize, 0);
    EXPECT_EQ(header.ExtentPageCount, 0);
    EXPECT_EQ(header.TotalPageCount, 0);
    // Goes with a TotalPageCount of 0: the last used page is one less than the count, as with
    // 0x12344 and 0x12345 above.
    EXPECT_EQ(header.LastUsedPageNo, -1);
    EXPECT_EQ(header.State, 2);
    EXPECT_EQ(header.Encrypted, 0);
}

TEST(PasswordCheckBlock, FileWithoutPasswordIsZeroButForItsSize) {
    const Bytes expected = Concat({
        {0x18, 0x01},   // 0   BlockSize 280
        {0x00},         // 2   CryptoAlgorithm
        {0x00},         // 3   reserved
        Fill(256, 0x00), // 4   CheckBytes
        Fill(4, 0x00),   // 260 CheckCRC
        Fill(16, 0x00),  // 264 reserved
    });
    // The parts add up to 2 + 1 + 1 + 256 + 4 + 16 = 280, which is 0x0118 and therefore stored as
    // 18 01.
    ASSERT_EQ(expected.size(), 280u);
    EXPECT_EQ(Encoded<280>(TZODPasswordCheckBlock{}), expected);
}

TEST(PasswordCheckBlock, EveryFieldAtItsOffset) {
    TZODPasswordCheckBlock block;
    block.CryptoAlgorithm = 7;
    // Runs from 255 at index 0 down to 0 at index 255. No value repeats, so a shifted, reversed or
    // truncated copy cannot match.
    for (size_t i = 0; i < block.CheckBytes.size(); ++i) block.CheckBytes[i] = static_cast<uint8_t>(255 - i);
    block.CheckCRC = 0xCA6598D0;
    Bytes checkBytes;
    // The counter is signed because the loop ends when it reaches -1; an unsigned one would wrap
    // and never end.
    for (int i = 255; i >= 0; --i) checkBytes.push_back(static_cast<uint8_t>(i));
    const Bytes expected = Concat({
        {0x18, 0x01},             // 0   BlockSize 280
        {0x07},                   // 2   CryptoAlgorithm "Square"
        {0x00},                   // 3   reserved
        checkBytes,               // 4   CheckBytes FF FE ... 00
        {0xD0, 0x98, 0x65, 0xCA}, // 260 CheckCRC
        Fill(16, 0x00),            // 264 reserved
    });
    EXPECT_EQ(Encoded<280>(block), expected);
    EXPECT_EQ(TZODPasswordCheckBlock::Decode(std::span<const uint8_t, 280>(expected.data(), 280)), block);
}

// Apart from its two-byte size, the stored block is all zeros, so a default block and a decoded
// image must compare equal.
TEST(ReservedBlock, SizeThenZeros) {
    const Bytes expected = Concat({
        {0x14, 0x00},  // 0 BlockSize 20
        Fill(18, 0x00), // 2 reserved (bytes 3 and 4 are lock bytes)
    });
    EXPECT_EQ(Encoded<20>(TZODReservedBlock{}), expected);
    EXPECT_EQ(TZODReservedBlock::Decode(std::span<const uint8_t, 20>(expected.data(), 20)), TZODReservedBlock{});

    // DecodeBlockSize needs just the two size bytes, so a block's length can be learned before the
    // rest of it is read. The stored 24 is returned as it is, not replaced by the default of 20.
    const std::array<uint8_t, 2> sizeField = {0x18, 0x00};
    EXPECT_EQ(TZODReservedBlock::DecodeBlockSize(sizeField), 24);
}

TEST(NextObjectID, Int32LittleEndian) {
    struct Case {
        int32_t value;
        std::array<uint8_t, 4> stored;
    };
    // 0x01020304 has four different bytes and so exposes a wrong byte order, while -2 shows that
    // the sign survives as two's complement.
    const Case cases[] = {
        {0, {0x00, 0x00, 0x00, 0x00}},
        {0x01020304, {0x04, 0x03, 0x02, 0x01}},
        {-2, {0xFE, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        std::array<uint8_t, 4> out{};
        EncodeNextObjectID(c.value, out);
        EXPECT_EQ(out, c.stored) << c.value;
        EXPECT_EQ(DecodeNextObjectID(c.stored), c.value);
    }
}

} // namespace
} // namespace zod
