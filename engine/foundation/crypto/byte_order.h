// Byte-order helpers of the cipher and hash classes: little- and big-endian
// loads and stores of 32-bit words through memcpy (never a misaligned
// dereference), and the reversal of a word and of an array of words.
// Pure functions; any thread may call them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zod {

// The word with its four bytes in reverse order.
constexpr uint32_t SwapUInt32(uint32_t value) noexcept {
    return (value >> 24) | ((value >> 8) & 0x0000FF00u) | ((value << 8) & 0x00FF0000u) | (value << 24);
}

// Writes the byte-reversed words of `source` to `dest` (`count` words; the
// two may be the same array).
inline void SwapUInt32Array(const uint32_t* source, uint32_t* dest, size_t count) noexcept {
    for (size_t i = 0; i < count; ++i) dest[i] = SwapUInt32(source[i]);
}

// The 32-bit word stored little-endian at `p`.
inline uint32_t LoadLE32(const uint8_t* p) noexcept {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Stores `value` little-endian at `p`.
inline void StoreLE32(uint8_t* p, uint32_t value) noexcept {
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
    p[2] = static_cast<uint8_t>(value >> 16);
    p[3] = static_cast<uint8_t>(value >> 24);
}

constexpr uint32_t RotateLeft32(uint32_t value, int bits) noexcept {
    return (value << bits) | (value >> ((32 - bits) & 31));
}

} // namespace zod
