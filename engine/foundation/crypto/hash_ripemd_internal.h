// Tables shared by the RIPEMD-128 and RIPEMD-256 compression functions
// (hash_ripemd128.cpp, hash_ripemd256.cpp): the message-word order and the
// rotation amounts of the left and right lines for the four rounds, the
// round constants and the round step. Internal to this directory.
#pragma once

#include "engine/foundation/crypto/byte_order.h"

#include <cstdint>

namespace zod::ripemd {

inline constexpr uint8_t kLeftWord[64] = {
    0, 1, 2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, //
    7, 4, 13, 1,  10, 6,  15, 3,  12, 0,  9,  5,  2,  14, 11, 8,  //
    3, 10, 14, 4, 9,  15, 8,  1,  2,  7,  0,  6,  13, 11, 5,  12, //
    1, 9, 11, 10, 0,  8,  12, 4,  13, 3,  7,  15, 14, 5,  6,  2};
inline constexpr uint8_t kRightWord[64] = {
    5,  14, 7,  0, 9, 2,  11, 4,  13, 6,  15, 8,  1,  10, 3,  12, //
    6,  11, 3,  7, 0, 13, 5,  10, 14, 15, 8,  12, 4,  9,  1,  2,  //
    15, 5,  1,  3, 7, 14, 6,  9,  11, 8,  12, 2,  10, 0,  4,  13, //
    8,  6,  4,  1, 3, 11, 15, 0,  5,  12, 2,  13, 9,  7,  10, 14};
inline constexpr uint8_t kLeftShift[64] = {
    11, 14, 15, 12, 5,  8,  7,  9,  11, 13, 14, 15, 6,  7,  9,  8,  //
    7,  6,  8,  13, 11, 9,  7,  15, 7,  12, 15, 9,  11, 7,  13, 12, //
    11, 13, 6,  7,  14, 9,  13, 15, 14, 8,  13, 6,  5,  12, 7,  5,  //
    11, 12, 14, 15, 14, 15, 9,  8,  9,  14, 5,  6,  8,  6,  5,  12};
inline constexpr uint8_t kRightShift[64] = {
    8,  9,  9,  11, 13, 15, 15, 5,  7,  7,  8,  11, 14, 14, 12, 6,  //
    9,  13, 15, 7,  12, 8,  9,  11, 7,  7,  12, 7,  6,  15, 13, 11, //
    9,  7,  15, 11, 8,  6,  6,  14, 12, 13, 5,  14, 13, 13, 7,  5,  //
    15, 5,  8,  11, 14, 14, 6,  14, 6,  9,  12, 9,  12, 5,  15, 8};

inline constexpr uint32_t kLeftConstant[4] = {0x00000000, 0x5A827999, 0x6ED9EBA1, 0x8F1BBCDC};
inline constexpr uint32_t kRightConstant[4] = {0x50A28BE6, 0x5C4DD124, 0x6D703EF3, 0x00000000};

// The boolean function of round `round` (0-3) of the left line; the right
// line takes them in the reverse order (3 - round).
inline uint32_t RoundFunction(int round, uint32_t x, uint32_t y, uint32_t z) {
    switch (round) {
    case 0: return x ^ y ^ z;
    case 1: return (x & y) | (~x & z);
    case 2: return (x | ~y) ^ z;
    default: return (x & z) | (y & ~z);
    }
}

// Four chaining words of one line.
struct Line {
    uint32_t a, b, c, d;
};

// Step `j` (0-63) of the left or the right line over message words `x`.
inline void LeftStep(Line& l, int j, const uint32_t* x) {
    const int round = j / 16;
    const uint32_t t = RotateLeft32(l.a + RoundFunction(round, l.b, l.c, l.d) + x[kLeftWord[j]] + kLeftConstant[round],
                                    kLeftShift[j]);
    l.a = l.d;
    l.d = l.c;
    l.c = l.b;
    l.b = t;
}

inline void RightStep(Line& l, int j, const uint32_t* x) {
    const int round = j / 16;
    const uint32_t t = RotateLeft32(
        l.a + RoundFunction(3 - round, l.b, l.c, l.d) + x[kRightWord[j]] + kRightConstant[round], kRightShift[j]);
    l.a = l.d;
    l.d = l.c;
    l.c = l.b;
    l.b = t;
}

} // namespace zod::ripemd
