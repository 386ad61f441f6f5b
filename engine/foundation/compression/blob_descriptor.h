// TZODBlobDescriptor: the small record by which an engine describes one
// stored BLOB value to its compressed BLOB stream, and keeps up to date from
// it (block count and size). Value type; any thread.
//
// Stored form, 32 bytes, little-endian, no padding:
//   offset 0   4 bytes  BlockSize         signed 32-bit: uncompressed bytes
//                                         per block
//   offset 4   8 bytes  BlockCount        signed 64-bit: blocks in the image
//   offset 12  8 bytes  UncompressedSize  signed 64-bit: the value's length
//   offset 20  8 bytes  StartPosition     signed 64-bit: where the image
//                                         begins in the underlying stream
//   offset 28  1 byte   Algorithm         compression algorithm 0..3
//   offset 29  1 byte   Level             compression level
//   offset 30  2 bytes  reserved          copied unchanged
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace zod {

struct TZODBlobDescriptor {
    static constexpr int32_t StoredSize = 32;

    int32_t BlockSize = 0;
    int64_t BlockCount = 0;
    int64_t UncompressedSize = 0;
    int64_t StartPosition = 0;
    uint8_t Algorithm = 0;
    uint8_t Level = 0;
    std::array<uint8_t, 2> Reserved{};

    // Writes the 32-byte stored form.
    void Encode(std::span<uint8_t, StoredSize> out) const;
    // Reads the 32-byte stored form.
    static TZODBlobDescriptor Decode(std::span<const uint8_t, StoredSize> in);

    friend bool operator==(const TZODBlobDescriptor&, const TZODBlobDescriptor&) = default;
};

} // namespace zod
