// Fixed constants and tables of the PPM model (variant G). Internal to the
// PPM coder; constant data, safe from any thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zod::ppm {

inline constexpr int MaxFreq = 124;   // a greater frequency rescales its context
inline constexpr int IntBits = 7;
inline constexpr int PeriodBits = 7;
inline constexpr int TotBits = IntBits + PeriodBits; // binary contexts code in 14 bits
inline constexpr uint32_t Interval = 1u << IntBits;
inline constexpr uint32_t BinScale = 1u << TotBits;

// Initial escape estimates of binary contexts, one per column.
inline constexpr std::array<uint16_t, 16> InitBinEsc = {0x3CDD, 0x1F3F, 0x59BF, 0x48F3, 0x5FFB, 0x5545,
                                                         0x63D1, 0x5D9D, 0x64A1, 0x5ABC, 0x6632, 0x6051,
                                                         0x68F6, 0x549B, 0x6BCA, 0x3AB0};

// Initial escape share of a context built from a binary one, by the binary
// probability / 1024 at its last escape.
inline constexpr std::array<uint8_t, 16> ExpEscape = {25, 14, 9, 7, 5, 5, 4, 4, 4, 3, 3, 3, 2, 2, 2, 2};

// Row of the SEE table by the number of candidate symbols - 1.
inline constexpr std::array<uint8_t, 256> NS2Indx = [] {
    std::array<uint8_t, 256> t{};
    for (int n = 0; n < 256; ++n)
        t[static_cast<size_t>(n)] = static_cast<uint8_t>(n < 4 ? n : n < 12 ? n / 2 + 2 : n < 44 ? n / 4 + 5 : (n - 44) / 8 + 16);
    return t;
}();

// Column (even part) of the binary table by the suffix's number of states - 1.
inline constexpr std::array<uint8_t, 256> NS2BSIndx = [] {
    std::array<uint8_t, 256> t{};
    for (int n = 0; n < 256; ++n) t[static_cast<size_t>(n)] = static_cast<uint8_t>(n < 6 ? 2 * n : n < 50 ? 12 : 14);
    return t;
}();

} // namespace zod::ppm
