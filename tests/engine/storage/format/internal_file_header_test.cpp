// The 10-byte internal file header and the map from file positions to
// pages.
#include "engine/storage/format/internal_file_header.h"
#include "tests/engine/storage/format/byte_fixture.h"

#include <gtest/gtest.h>

#include <array>

namespace zod {
namespace {

TEST(InternalFileHeader, StoredFormIsPacked) {
    const format_test::Bytes expected = {
        0x0A,                   // 0 HeaderLength 10
        0x00, 0x03, 0x00, 0x00, // 1 StoredSize 768
        0x04, 0x03, 0x02, 0x01, // 5 UncompressedSize
        0x02,                   // 9 Compression BZIP
    };
    TZODInternalFileHeader header;
    header.StoredSize = 768;
    header.UncompressedSize = 0x01020304;
    header.Compression = 2;
    std::array<uint8_t, 10> out{};
    header.Encode(out);
    EXPECT_EQ(format_test::Bytes(out.begin(), out.end()), expected);
    EXPECT_EQ(TZODInternalFileHeader::Decode(std::span<const uint8_t, 10>(expected.data(), 10)), header);

    // A new file's header: 10, 0, 0, 0.
    TZODInternalFileHeader{}.Encode(out);
    EXPECT_EQ(out, (std::array<uint8_t, 10>{0x0A, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(InternalFileHeader, PositionsAndPageCounts) {
    constexpr int32_t D = 4056; // data size of a 4096-byte page
    struct Case {
        int64_t position;
        TZODInternalFilePlace place;
    };
    const Case cases[] = {
        {0, {0, 10}},
        {4045, {0, 4055}}, // last byte of the first page
        {4046, {1, 0}},    // position + 10 a multiple of D: start of the next page
        {4047, {1, 1}},
        {8101, {1, 4055}},
        {8102, {2, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LocateInternalFilePosition(c.position, D), c.place) << c.position;
        EXPECT_EQ(LocateInternalFilePosition(c.position, D).InPageOffset(), c.place.DataOffset + 40);
    }

    struct Count {
        int64_t size;
        int64_t pages;
    };
    const Count counts[] = {{0, 1}, {1, 1}, {4046, 1}, {4047, 2}, {8102, 2}, {8103, 3}};
    for (const Count& c : counts) EXPECT_EQ(InternalFilePageCount(c.size, D), c.pages) << c.size;
}

} // namespace
} // namespace zod
