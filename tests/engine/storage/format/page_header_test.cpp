// The 40-byte page header byte for byte, its in-place accessors and the
// page version counter.
#include "engine/storage/format/page_header.h"
#include "tests/engine/storage/format/byte_fixture.h"

#include <gtest/gtest.h>

#include <array>

namespace zod {
namespace {

using format_test::Bytes;
using format_test::Concat;
using format_test::Fill;

// Checks the page header's stored form through two separate paths: encoding a whole
// TZODPageHeader, and changing single fields inside a page buffer. Both are compared as bytes, so
// code using one path can read what the other wrote. The 0xEE fill makes a byte that Encode skips
// show up as a difference. The default image below serves both the encoder and Init, and the last
// test covers how the page version advances.
Bytes Encoded(const TZODPageHeader& header) {
    std::array<uint8_t, 40> out{};
    out.fill(0xEE);
    header.Encode(out);
    return Bytes(out.begin(), out.end());
}

const Bytes kDefaultHeader = Concat({
    {0x44, 0x4F, 0x56, 0x55}, // 0  Magic "DOVU"
    {0x00, 0x00, 0x00, 0x00}, // 4  PageVersion 0
    {0x00, 0x00},             // 8  PageType 0
    {0xFF, 0xFF, 0xFF, 0xFF}, // 10 NextPageNo -1
    {0x00, 0x00, 0x00, 0x00}, // 14 DataCRC 0
    {0x00, 0x00},             // 18 reserved
    {0x00},                   // 20 CryptoAlgorithm
    {0x00},                   // 21 reserved
    {0xFF, 0xFF, 0xFF, 0xFF}, // 22 OwnerTableID -1
    {0xFF, 0xFF, 0xFF, 0xFF}, // 26 reserved -1
    {0x00, 0x00},             // 30 reserved 0
    Fill(8, 0x00),            // 32 reserved
});

TEST(PageHeader, DefaultHeaderImage) {
    ASSERT_EQ(kDefaultHeader.size(), 40u);
    EXPECT_EQ(Encoded(TZODPageHeader{}), kDefaultHeader);

    // Init writes the same over whatever the buffer held, and nothing past
    // the header.
    std::array<uint8_t, 48> page{};
    // 0xAB occurs nowhere in the default header, so any byte that Init leaves alone shows up.
    page.fill(0xAB);
    page_header::Init(page);
    EXPECT_EQ(Bytes(page.begin(), page.begin() + 40), kDefaultHeader);
    // The eight bytes past the header stand for page data; checking the first and the last of them
    // catches a write that runs over.
    EXPECT_EQ(page[40], 0xAB);
    EXPECT_EQ(page[47], 0xAB);
}

TEST(PageHeader, EveryFieldAtItsOffset) {
    TZODPageHeader header;
    header.PageVersion = 0x12345678;
    header.PageType = 10;
    header.NextPageNo = 0x0102;
    header.DataCRC = 0xCA6598D0;
    header.CryptoAlgorithm = 6;
    // 0xABCD has its high bit set within 16 bits, yet must be stored as CD AB 00 00, without sign
    // extension into the upper half.
    header.OwnerTableID = 0xABCD;
    // Offset 32 + 7 = 39, the last byte of the header.
    header.Reserved32[7] = 0x11;
    const Bytes expected = Concat({
        {0x44, 0x4F, 0x56, 0x55}, // 0  Magic
        {0x78, 0x56, 0x34, 0x12}, // 4  PageVersion
        {0x0A, 0x00},             // 8  PageType "TableRecord Page"
        {0x02, 0x01, 0x00, 0x00}, // 10 NextPageNo 258
        {0xD0, 0x98, 0x65, 0xCA}, // 14 DataCRC
        {0x00, 0x00},             // 18 reserved
        {0x06},                   // 20 CryptoAlgorithm "Twofish_256"
        {0x00},                   // 21 reserved
        {0xCD, 0xAB, 0x00, 0x00}, // 22 OwnerTableID
        {0xFF, 0xFF, 0xFF, 0xFF}, // 26 reserved -1
        {0x00, 0x00},             // 30 reserved
        Fill(7, 0x00), {0x11},    // 32 reserved, kept as read
    });
    EXPECT_EQ(Encoded(header), expected);
    EXPECT_EQ(TZODPageHeader::Decode(std::span<const uint8_t, 40>(expected.data(), 40)), header);
}

TEST(PageHeader, InPlaceAccessorsMatchTheEncoder) {
    std::array<uint8_t, 64> page{};
    // Must come before the setters: the comparison below covers all 40 bytes, and the magic and
    // the reserved -1 come from Init alone.
    page_header::Init(page);
    page_header::SetPageVersion(page, 0x7FFFFFFF);
    page_header::SetPageType(page, 12);
    page_header::SetNextPageNo(page, 77);
    page_header::SetDataCRC(page, 0xFEDCBA98);
    page_header::SetCryptoAlgorithm(page, 3);
    page_header::SetOwnerTableID(page, -5);

    TZODPageHeader expected;
    expected.PageVersion = 0x7FFFFFFF;
    expected.PageType = 12;
    expected.NextPageNo = 77;
    expected.DataCRC = 0xFEDCBA98;
    expected.CryptoAlgorithm = 3;
    expected.OwnerTableID = -5;
    // Comparing the whole header, not just the fields set, also catches a setter that writes into
    // its neighbour.
    EXPECT_EQ(Bytes(page.begin(), page.begin() + 40), Encoded(expected));

    EXPECT_EQ(page_header::GetPageVersion(page), 0x7FFFFFFF);
    EXPECT_EQ(page_header::GetPageType(page), 12);
    EXPECT_EQ(page_header::GetNextPageNo(page), 77);
    EXPECT_EQ(page_header::GetDataCRC(page), 0xFEDCBA98u);
    EXPECT_EQ(page_header::GetCryptoAlgorithm(page), 3);
    // The ID is signed, so -5 must come back as -5 and not as a large positive number.
    EXPECT_EQ(page_header::GetOwnerTableID(page), -5);
}

// Versions run from 0 to 0x7FFFFFFC and then start again at 0, so a later version can be
// numerically smaller than an earlier one; code may test versions for equality but not take the
// larger as the newer.
TEST(PageHeader, VersionCounterWrapsBeforeTheFreedMark) {
    struct Case {
        int32_t before;
        int32_t after;
    };
    // Covers both sides of the limit: 0x7FFFFFFB still counts up to 0x7FFFFFFC, while that value
    // and the ones listed above it give 0. Testing the limit before adding matters, because adding
    // 1 to the largest int32_t is undefined behaviour.
    const Case cases[] = {
        {0, 1},
        {0x3FFFFFFE, 0x3FFFFFFF},
        {0x7FFFFFFB, 0x7FFFFFFC},
        {0x7FFFFFFC, 0},          // the largest version is followed by 0
        {0x7FFFFFFD, 0},
        {0x7FFFFFFE, 0},
        {kFreedPageVersion, 0},   // a freed page written again, without overflow
    };
    for (const Case& c : cases) EXPECT_EQ(NextPageVersion(c.before), c.after) << std::hex << c.before;
}

} // namespace
} // namespace zod
