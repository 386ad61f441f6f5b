// Shared pieces of the transacted internal file tests: the geometry of their
// small page store (64-byte pages: 40 bytes of page header, 24 of data) and
// recognisable content bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zod::internal_file_test {

inline constexpr uint16_t kFileType = 7;
inline constexpr int32_t kData = 24;                  // data bytes of a 64-byte page
inline constexpr int32_t kFirstPageRoom = kData - 10; // content bytes in the first page

// `size` bytes that differ from their neighbours and, by `seed`, from
// another content of the same size.
inline std::vector<uint8_t> Pattern(size_t size, uint8_t seed = 1) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 7 + i / 13);
    return bytes;
}

} // namespace zod::internal_file_test
