// The stored form of the BLOB descriptor, byte for byte.
#include "engine/foundation/compression/blob_descriptor.h"

#include <gtest/gtest.h>

#include <array>

namespace zod {
namespace blob_descriptor_test {
namespace {

TEST(BlobDescriptor, StoredFormIsLittleEndianWithoutPadding) {
    TZODBlobDescriptor d;
    d.BlockSize = 102400;                 // 00 90 01 00
    d.BlockCount = 3;                     // 03 00 .. 00
    d.UncompressedSize = 0x0102030405LL;  // 05 04 03 02 01 00 00 00
    d.StartPosition = -2;                 // FE FF FF FF FF FF FF FF
    d.Algorithm = 3;
    d.Level = 9;
    d.Reserved = {0xAB, 0xCD};
    const std::array<uint8_t, 32> expected = {
        0x00, 0x90, 0x01, 0x00,                         // BlockSize
        0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // BlockCount
        0x05, 0x04, 0x03, 0x02, 0x01, 0x00, 0x00, 0x00, // UncompressedSize
        0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, // StartPosition
        0x03, 0x09,                                     // Algorithm, Level
        0xAB, 0xCD,                                     // reserved
    };
    std::array<uint8_t, 32> stored{};
    d.Encode(stored);
    EXPECT_EQ(stored, expected);
    EXPECT_EQ(TZODBlobDescriptor::Decode(expected), d);
}

} // namespace
} // namespace blob_descriptor_test
} // namespace zod
