// Twofish block transform and key schedule. The fixed permutations q0 and q1
// are built at compile time from the four 4-bit tables that define each;
// the MDS matrix (over GF(2^8) modulo x^8+x^6+x^5+x^3+1) and the
// Reed-Solomon matrix (modulo x^8+x^6+x^3+x^2+1) are held as published.
// Init computes the full key-dependent S-boxes: sbox_[j][x] is the MDS
// column j times the q-chain of byte position j, so g(X) is the XOR of four
// look-ups.
#include "engine/foundation/ciphers/twofish_core.h"

#include "engine/foundation/ciphers/ciphers_internal.h"

#include <algorithm>
#include <array>
#include <bit>

namespace zod {
namespace {

using cipher_detail::Byte;
using cipher_detail::LoadLe32;
using cipher_detail::StoreLe32;

// The 4-bit tables t0..t3 of q0 and of q1.
constexpr uint8_t kQ0Tables[4][16] = {
    {0x8, 0x1, 0x7, 0xD, 0x6, 0xF, 0x3, 0x2, 0x0, 0xB, 0x5, 0x9, 0xE, 0xC, 0xA, 0x4},
    {0xE, 0xC, 0xB, 0x8, 0x1, 0x2, 0x3, 0x5, 0xF, 0x4, 0xA, 0x6, 0x7, 0x0, 0x9, 0xD},
    {0xB, 0xA, 0x5, 0xE, 0x6, 0xD, 0x9, 0x0, 0xC, 0x8, 0xF, 0x3, 0x2, 0x4, 0x7, 0x1},
    {0xD, 0x7, 0xF, 0x4, 0x1, 0x2, 0x6, 0xE, 0x9, 0xB, 0x3, 0x0, 0x8, 0x5, 0xC, 0xA},
};
constexpr uint8_t kQ1Tables[4][16] = {
    {0x2, 0x8, 0xB, 0xD, 0xF, 0x7, 0x6, 0xE, 0x3, 0x1, 0x9, 0x4, 0x0, 0xA, 0xC, 0x5},
    {0x1, 0xE, 0x2, 0xB, 0x4, 0xC, 0x3, 0x7, 0x6, 0xD, 0xA, 0x5, 0xF, 0x9, 0x0, 0x8},
    {0x4, 0xC, 0x7, 0x5, 0x1, 0x6, 0x9, 0xA, 0x0, 0xE, 0xD, 0x8, 0x2, 0xB, 0x3, 0xF},
    {0xB, 0x9, 0x5, 0x1, 0xC, 0x3, 0xD, 0xE, 0x6, 0x4, 0x7, 0xF, 0x2, 0x0, 0x8, 0xA},
};

// The MDS matrix, row by row.
constexpr uint8_t kMds[4][4] = {
    {0x01, 0xEF, 0x5B, 0x5B},
    {0x5B, 0xEF, 0xEF, 0x01},
    {0xEF, 0x5B, 0x01, 0xEF},
    {0xEF, 0x01, 0xEF, 0x5B},
};

// The Reed-Solomon matrix that turns eight key bytes into one S-box key word.
constexpr uint8_t kRs[4][8] = {
    {0x01, 0xA4, 0x55, 0x87, 0x5A, 0x58, 0xDB, 0x9E},
    {0xA4, 0x56, 0x82, 0xF3, 0x1E, 0xC6, 0x68, 0xE5},
    {0x02, 0xA1, 0xFC, 0xC1, 0x47, 0xAE, 0x3D, 0x19},
    {0xA4, 0x55, 0x87, 0x5A, 0x58, 0xDB, 0x9E, 0x03},
};

constexpr uint32_t kMdsPoly = 0x169;
constexpr uint32_t kRsPoly = 0x14D;

constexpr uint8_t GfMul(uint32_t a, uint32_t b, uint32_t poly) {
    uint32_t r = 0;
    while (b != 0) {
        if (b & 1) {
            r ^= a;
        }
        a <<= 1;
        if (a & 0x100) {
            a ^= poly;
        }
        b >>= 1;
    }
    return static_cast<uint8_t>(r);
}

constexpr uint8_t Ror4(uint8_t x) {
    return static_cast<uint8_t>(((x >> 1) | (x << 3)) & 15);
}

constexpr std::array<uint8_t, 256> MakeQ(const uint8_t (&t)[4][16]) {
    std::array<uint8_t, 256> q{};
    for (int x = 0; x < 256; ++x) {
        const uint8_t a0 = static_cast<uint8_t>(x >> 4);
        const uint8_t b0 = static_cast<uint8_t>(x & 15);
        const uint8_t a1 = a0 ^ b0;
        const uint8_t b1 = static_cast<uint8_t>((a0 ^ Ror4(b0) ^ (a0 << 3)) & 15);
        const uint8_t a2 = t[0][a1];
        const uint8_t b2 = t[1][b1];
        const uint8_t a3 = a2 ^ b2;
        const uint8_t b3 = static_cast<uint8_t>((a2 ^ Ror4(b2) ^ (a2 << 3)) & 15);
        const uint8_t a4 = t[2][a3];
        const uint8_t b4 = t[3][b3];
        q[x] = static_cast<uint8_t>((b4 << 4) | a4);
    }
    return q;
}

constexpr std::array<uint8_t, 256> kQ0 = MakeQ(kQ0Tables);
constexpr std::array<uint8_t, 256> kQ1 = MakeQ(kQ1Tables);
static_assert(kQ0[0] == 0xA9 && kQ0[1] == 0x67 && kQ1[0] == 0x75 && kQ1[1] == 0xF3);

// kMdsColumn[j][y]: MDS column j times y, as a little-endian word.
constexpr std::array<std::array<uint32_t, 256>, 4> MakeMdsColumns() {
    std::array<std::array<uint32_t, 256>, 4> t{};
    for (int j = 0; j < 4; ++j) {
        for (uint32_t y = 0; y < 256; ++y) {
            uint32_t w = 0;
            for (int i = 0; i < 4; ++i) {
                w |= uint32_t{GfMul(kMds[i][j], y, kMdsPoly)} << (8 * i);
            }
            t[j][y] = w;
        }
    }
    return t;
}

constexpr std::array<std::array<uint32_t, 256>, 4> kMdsColumn = MakeMdsColumns();

// The four q-chains of h(): byte position j of x through k key words
// l[0..k-1] (l[0] applied last). Returns the chain output for each byte.
inline void QChains(uint32_t x, const uint32_t* l, int k, uint8_t (&y)[4]) noexcept {
    for (int j = 0; j < 4; ++j) {
        y[j] = static_cast<uint8_t>(Byte(x, j));
    }
    if (k == 4) {
        y[0] = kQ1[y[0]] ^ static_cast<uint8_t>(Byte(l[3], 0));
        y[1] = kQ0[y[1]] ^ static_cast<uint8_t>(Byte(l[3], 1));
        y[2] = kQ0[y[2]] ^ static_cast<uint8_t>(Byte(l[3], 2));
        y[3] = kQ1[y[3]] ^ static_cast<uint8_t>(Byte(l[3], 3));
    }
    if (k >= 3) {
        y[0] = kQ1[y[0]] ^ static_cast<uint8_t>(Byte(l[2], 0));
        y[1] = kQ1[y[1]] ^ static_cast<uint8_t>(Byte(l[2], 1));
        y[2] = kQ0[y[2]] ^ static_cast<uint8_t>(Byte(l[2], 2));
        y[3] = kQ0[y[3]] ^ static_cast<uint8_t>(Byte(l[2], 3));
    }
    y[0] = kQ1[kQ0[kQ0[y[0]] ^ Byte(l[1], 0)] ^ Byte(l[0], 0)];
    y[1] = kQ0[kQ0[kQ1[y[1]] ^ Byte(l[1], 1)] ^ Byte(l[0], 1)];
    y[2] = kQ1[kQ1[kQ0[y[2]] ^ Byte(l[1], 2)] ^ Byte(l[0], 2)];
    y[3] = kQ0[kQ1[kQ1[y[3]] ^ Byte(l[1], 3)] ^ Byte(l[0], 3)];
}

// The function h(X, L) of the key schedule.
inline uint32_t H(uint32_t x, const uint32_t* l, int k) noexcept {
    uint8_t y[4];
    QChains(x, l, k, y);
    return kMdsColumn[0][y[0]] ^ kMdsColumn[1][y[1]] ^ kMdsColumn[2][y[2]] ^ kMdsColumn[3][y[3]];
}

// RS times the eight key bytes at m, as a little-endian word.
inline uint32_t RsWord(const uint8_t* m) noexcept {
    uint32_t w = 0;
    for (int i = 0; i < 4; ++i) {
        uint8_t acc = 0;
        for (int c = 0; c < 8; ++c) {
            acc ^= GfMul(kRs[i][c], m[c], kRsPoly);
        }
        w |= uint32_t{acc} << (8 * i);
    }
    return w;
}

} // namespace

TwofishCore::TwofishCore() noexcept {
    Wipe();
}

TwofishCore::~TwofishCore() {
    Wipe();
}

void TwofishCore::Wipe() noexcept {
    cipher_detail::SecureZero(sbox_);
    cipher_detail::SecureZero(subkeys_);
}

void TwofishCore::Init(std::span<const uint8_t> key) noexcept {
    const std::size_t used = std::min<std::size_t>(key.size(), KeySize);
    uint8_t padded[KeySize] = {};
    std::copy_n(key.begin(), used, padded);
    const int k = used == 16 ? 2 : (used == 24 ? 3 : 4);

    uint32_t even[4] = {};
    uint32_t odd[4] = {};
    uint32_t sboxKey[4] = {};
    for (int i = 0; i < k; ++i) {
        even[i] = LoadLe32(padded + 8 * i);
        odd[i] = LoadLe32(padded + 8 * i + 4);
        // The S-box key words are used in reverse order: S(k-1) first.
        sboxKey[k - 1 - i] = RsWord(padded + 8 * i);
    }

    constexpr uint32_t kRho = 0x01010101u;
    for (uint32_t i = 0; i < 20; ++i) {
        const uint32_t a = H(2 * i * kRho, even, k);
        const uint32_t b = std::rotl(H((2 * i + 1) * kRho, odd, k), 8);
        subkeys_[2 * i] = a + b;
        subkeys_[2 * i + 1] = std::rotl(a + 2 * b, 9);
    }

    for (uint32_t x = 0; x < 256; ++x) {
        uint8_t y[4];
        QChains(x * kRho, sboxKey, k, y);
        for (int j = 0; j < 4; ++j) {
            sbox_[j][x] = kMdsColumn[j][y[j]];
        }
    }

    cipher_detail::SecureZero(padded);
    cipher_detail::SecureZero(even);
    cipher_detail::SecureZero(odd);
    cipher_detail::SecureZero(sboxKey);
}

// g(X).
inline uint32_t TwofishCore::G0(uint32_t x) const noexcept {
    return sbox_[0][Byte(x, 0)] ^ sbox_[1][Byte(x, 1)] ^ sbox_[2][Byte(x, 2)] ^ sbox_[3][Byte(x, 3)];
}

// g(ROL(X, 8)), read straight off the bytes of X.
inline uint32_t TwofishCore::G1(uint32_t x) const noexcept {
    return sbox_[0][Byte(x, 3)] ^ sbox_[1][Byte(x, 0)] ^ sbox_[2][Byte(x, 1)] ^ sbox_[3][Byte(x, 2)];
}

// Two rounds per step, so the word pairs never need swapping: the first
// round updates (c, d) from (a, b), the second (a, b) from (c, d).
void TwofishCore::EncodeBlock(uint8_t* block) const noexcept {
    const uint32_t* k = subkeys_;
    uint32_t a = LoadLe32(block) ^ k[0];
    uint32_t b = LoadLe32(block + 4) ^ k[1];
    uint32_t c = LoadLe32(block + 8) ^ k[2];
    uint32_t d = LoadLe32(block + 12) ^ k[3];
    for (int r = 0; r < 16; r += 2) {
        uint32_t t0 = G0(a);
        uint32_t t1 = G1(b);
        c = std::rotr(c ^ (t0 + t1 + k[2 * r + 8]), 1);
        d = std::rotl(d, 1) ^ (t0 + 2 * t1 + k[2 * r + 9]);
        t0 = G0(c);
        t1 = G1(d);
        a = std::rotr(a ^ (t0 + t1 + k[2 * r + 10]), 1);
        b = std::rotl(b, 1) ^ (t0 + 2 * t1 + k[2 * r + 11]);
    }
    // Output whitening, undoing the last round's swap.
    StoreLe32(block, c ^ k[4]);
    StoreLe32(block + 4, d ^ k[5]);
    StoreLe32(block + 8, a ^ k[6]);
    StoreLe32(block + 12, b ^ k[7]);
}

void TwofishCore::DecodeBlock(uint8_t* block) const noexcept {
    const uint32_t* k = subkeys_;
    uint32_t c = LoadLe32(block) ^ k[4];
    uint32_t d = LoadLe32(block + 4) ^ k[5];
    uint32_t a = LoadLe32(block + 8) ^ k[6];
    uint32_t b = LoadLe32(block + 12) ^ k[7];
    for (int r = 14; r >= 0; r -= 2) {
        uint32_t t0 = G0(c);
        uint32_t t1 = G1(d);
        a = std::rotl(a, 1) ^ (t0 + t1 + k[2 * r + 10]);
        b = std::rotr(b ^ (t0 + 2 * t1 + k[2 * r + 11]), 1);
        t0 = G0(a);
        t1 = G1(b);
        c = std::rotl(c, 1) ^ (t0 + t1 + k[2 * r + 8]);
        d = std::rotr(d ^ (t0 + 2 * t1 + k[2 * r + 9]), 1);
    }
    StoreLe32(block, a ^ k[0]);
    StoreLe32(block + 4, b ^ k[1]);
    StoreLe32(block + 8, c ^ k[2]);
    StoreLe32(block + 12, d ^ k[3]);
}

} // namespace zod
