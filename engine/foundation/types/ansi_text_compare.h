// Comparison of single-byte (Windows-1252) texts as record and key buffers
// hold them: each ends at its first NUL byte or at the end of its buffer.
// The answer is always the collation's (platform::CompareAnsi over the two
// texts up to their ends); it is only reached with less work, for key
// searches and sorts compare texts more than anything else:
//   - the common prefix is passed over a word at a time, without measuring
//     either text first;
//   - where the texts first differ, the collation's primary weights of the
//     two characters decide at once when they differ. The collation weighs
//     each character on its own, and compares primary weights position by
//     position before anything else (platform/text/collation.h), so the
//     first position where the characters' primaries differ decides, and
//     at the first differing position both texts still have characters.
//     The weights come from a table made once from CompareAnsi itself
//     (kAnsiPrimaryRanks);
//   - otherwise (the characters differ only in accent or case) the
//     collation compares the rest of both texts from that position: the
//     identical prefix weighs the same at every level and leaves the
//     length difference as it was.
// Pure functions; safe from any thread.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zod {

// The collation's primary order of the 256 bytes as ranks: two bytes have
// the same rank when they share a primary weight, a lower rank when their
// primary weight sorts first. Made when the program starts; read before
// that (from another static initializer) it is all zeros, which makes
// CompareAnsiBuffers ask the collation every time: slower, never wrong.
extern const std::array<uint8_t, 256> kAnsiPrimaryRanks;

// CompareAnsiBuffers from position `at` on, where the texts differ in a
// character of one primary weight: the collation over the rest of both.
int CompareAnsiRest(const uint8_t* a, const uint8_t* b, std::size_t at, std::size_t limit, bool ignoreCase);

// Compares the texts at `a` and `b`, each of at most `limit` bytes (ended
// earlier by a NUL byte), as platform::CompareAnsi compares them: -1, 0 or
// 1; with `ignoreCase` the case level is skipped.
inline int CompareAnsiBuffers(const uint8_t* a, const uint8_t* b, std::size_t limit, bool ignoreCase) {
    std::size_t i = 0;
    bool stopped = false;
    if constexpr (std::endian::native == std::endian::little) {
        // Eight bytes at a time up to the first byte where the texts differ
        // or a ends.
        constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
        for (; i + sizeof(uint64_t) <= limit; i += sizeof(uint64_t)) {
            uint64_t x;
            uint64_t y;
            std::memcpy(&x, a + i, sizeof x);
            std::memcpy(&y, b + i, sizeof y);
            // 0x80 in exactly the bytes of x that are zero.
            const uint64_t zeros = ~(((x & kLow7) + kLow7) | x | kLow7);
            const uint64_t stops = (x ^ y) | zeros;
            if (stops != 0) {
                i += static_cast<std::size_t>(std::countr_zero(stops)) / 8;
                stopped = true;
                break;
            }
        }
    }
    if (!stopped) {
        while (i < limit && a[i] == b[i] && a[i] != 0) ++i;
        if (i == limit) return 0; // identical over every compared byte
    }
    if (a[i] == b[i]) return 0; // both end here, identical so far
    if (a[i] == 0) return -1;   // a is a prefix of b
    if (b[i] == 0) return 1;    // b is a prefix of a
    const uint8_t ra = kAnsiPrimaryRanks[a[i]];
    const uint8_t rb = kAnsiPrimaryRanks[b[i]];
    if (ra != rb) return ra < rb ? -1 : 1;
    return CompareAnsiRest(a, b, i, limit, ignoreCase);
}

} // namespace zod
