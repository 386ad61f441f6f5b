// Crc32 (see crc32.h). Long inputs on x86-64 processors with carry-less
// multiplication (PCLMULQDQ) go through the folding method: the input is
// taken 64 bytes at a time as four 128-bit lanes, each lane is multiplied
// by x^(512) mod P (split into two 64-bit constants) and added into the
// next 64 bytes, until the lanes are folded into one 128-bit remainder
// that is reduced to 32 bits by a Barrett reduction. It gives the same
// register as the byte-wise division, several times faster; the commit
// journal checksums every page image it holds, so a large commit spends
// much of its processor time here.
//
// Everything else (short inputs, the tail below 16 bytes, other
// processors) goes through zlib's crc32, which computes the same
// polynomial division with the register inverted on entry and on exit.
// Inverting the start value before and the result after cancels both
// inversions, so
//   Crc32(start, data) = ~crc32(~start, data).
#include "engine/foundation/streams/crc32.h"

#include <zlib.h>

#include <cstddef>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define QY_CRC32_FOLDING 1
#include <immintrin.h>
#endif

namespace zod {

namespace crc32_folding {

uint32_t ZlibCrc(uint32_t start, const uint8_t* data, size_t length) {
    if (length == 0) return start;
    const uLong crc = crc32_z(~start & 0xFFFFFFFFu, data, static_cast<z_size_t>(length));
    return ~static_cast<uint32_t>(crc);
}

#if QY_CRC32_FOLDING

// The folding needs at least 64 bytes.
constexpr size_t kFoldMinimum = 64;

// The constants of the reflected polynomial 0xEDB88320 (bit-reflected
// remainders of x^n mod P, shifted left by one):
//   fold by 64 bytes:  x^(4*128+32), x^(4*128-32)
//   fold by 16 bytes:  x^(128+32),   x^(128-32)
//   64 to 32 bits:     x^64
//   Barrett:           P' (the polynomial), u' = floor(x^64 / P)
constexpr long long kFold64Low = 0x154442bd4LL;
constexpr long long kFold64High = 0x1c6e41596LL;
constexpr long long kFold16Low = 0x1751997d0LL;
constexpr long long kFold16High = 0x0ccaa009eLL;
constexpr long long kFold64To32 = 0x163cd6124LL;
constexpr long long kPolynomial = 0x1db710641LL;
constexpr long long kBarrettQuotient = 0x1f7011641LL;

__attribute__((target("pclmul,sse4.1"))) inline __m128i FoldInto(__m128i lane, __m128i constants, __m128i next) {
    const __m128i low = _mm_clmulepi64_si128(lane, constants, 0x00);
    const __m128i high = _mm_clmulepi64_si128(lane, constants, 0x11);
    return _mm_xor_si128(_mm_xor_si128(low, high), next);
}

__attribute__((target("pclmul,sse4.1"))) inline __m128i Load(const uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// The register after `length` bytes (>= kFoldMinimum, a multiple of 16)
// from `crc`.
__attribute__((target("pclmul,sse4.1"))) uint32_t FoldedCrc(uint32_t crc, const uint8_t* p, size_t length) {
    const __m128i fold64 = _mm_set_epi64x(kFold64High, kFold64Low);
    const __m128i fold16 = _mm_set_epi64x(kFold16High, kFold16Low);
    __m128i x1 = _mm_xor_si128(Load(p), _mm_cvtsi32_si128(static_cast<int>(crc)));
    __m128i x2 = Load(p + 16);
    __m128i x3 = Load(p + 32);
    __m128i x4 = Load(p + 48);
    p += 64;
    length -= 64;
    while (length >= 64) {
        x1 = FoldInto(x1, fold64, Load(p));
        x2 = FoldInto(x2, fold64, Load(p + 16));
        x3 = FoldInto(x3, fold64, Load(p + 32));
        x4 = FoldInto(x4, fold64, Load(p + 48));
        p += 64;
        length -= 64;
    }
    x1 = FoldInto(x1, fold16, x2);
    x1 = FoldInto(x1, fold16, x3);
    x1 = FoldInto(x1, fold16, x4);
    while (length >= 16) {
        x1 = FoldInto(x1, fold16, Load(p));
        p += 16;
        length -= 16;
    }
    // 128 bits to 64.
    __m128i rest = _mm_srli_si128(x1, 8);
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(x1, fold16, 0x10), rest);
    // 64 bits to 32.
    const __m128i mask32 = _mm_set_epi32(0, 0, 0, -1);
    rest = _mm_srli_si128(x1, 4);
    x1 = _mm_clmulepi64_si128(_mm_and_si128(x1, mask32), _mm_set_epi64x(0, kFold64To32), 0x00);
    x1 = _mm_xor_si128(x1, rest);
    // Barrett reduction to the 32-bit register.
    const __m128i barrett = _mm_set_epi64x(kBarrettQuotient, kPolynomial);
    rest = x1;
    x1 = _mm_clmulepi64_si128(_mm_and_si128(x1, mask32), barrett, 0x10);
    x1 = _mm_clmulepi64_si128(_mm_and_si128(x1, mask32), barrett, 0x00);
    x1 = _mm_xor_si128(x1, rest);
    return static_cast<uint32_t>(_mm_extract_epi32(x1, 1));
}

bool CanFold() {
    static const bool supported = [] {
        // Also when the first checksum is taken before the runtime's own
        // look at the processor (a static initializer).
        __builtin_cpu_init();
        return __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    }();
    return supported;
}

#endif

} // namespace crc32_folding

uint32_t Crc32(uint32_t start, const void* data, int64_t length) {
    if (!data || length <= 0) return start;
    const auto* bytes = static_cast<const uint8_t*>(data);
    size_t size = static_cast<size_t>(length);
#if QY_CRC32_FOLDING
    if (size >= crc32_folding::kFoldMinimum && crc32_folding::CanFold()) {
        const size_t folded = size & ~size_t{15};
        start = crc32_folding::FoldedCrc(start, bytes, folded);
        bytes += folded;
        size -= folded;
    }
#endif
    return crc32_folding::ZlibCrc(start, bytes, size);
}

} // namespace zod
