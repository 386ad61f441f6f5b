// Test values of binary columns: bytes that change from position to
// position and from seed to seed, every value 0 .. 255 (zero bytes
// included) turning up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zod::testing {

inline std::string ScrambledBytes(size_t size, uint32_t seed) {
    std::string bytes(size, '\0');
    uint32_t state = seed * 2654435761u + 1;
    for (char& c : bytes) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 24);
    }
    return bytes;
}

} // namespace zod::testing
