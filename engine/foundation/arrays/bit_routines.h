// Single bits of any byte buffer, numbered from bit 0 of byte 0: bit n lives
// in byte n div 8 under the mask 1 shl (n mod 8). The null flags at the start
// of every record buffer are such a buffer. Pure functions on the caller's
// memory; safe from any thread for distinct buffers.
#pragma once

#include <cstdint>

namespace zod {

// Whether bit `n` of `buffer` is set. Precondition: n >= 0 and the buffer
// holds byte n div 8.
inline bool IsBitSet(int32_t n, const void* buffer) {
    return (static_cast<const uint8_t*>(buffer)[n >> 3] & (1u << (n & 7))) != 0;
}

// Sets (value true) or clears bit `n` of `buffer` and answers the byte that
// holds it, as it is now. Same preconditions as IsBitSet.
inline uint8_t SetBufferBit(bool value, int32_t n, void* buffer) {
    uint8_t& byte = static_cast<uint8_t*>(buffer)[n >> 3];
    const uint8_t mask = static_cast<uint8_t>(1u << (n & 7));
    byte = static_cast<uint8_t>(value ? byte | mask : byte & ~mask);
    return byte;
}

} // namespace zod
