// Square block transform and key schedule.
//
// The 16-byte state is four rows of four bytes (row i = bytes 4i..4i+3,
// held as a little-endian word so that column j is byte j). A round is
//   theta: each row, as a polynomial in x, times c(x) = 2 + x + x^2 + 3x^3
//          modulo x^4 + 1 over GF(2^8) modulo x^8+x^7+x^6+x^5+x^4+x^2+1;
//   gamma: the S-box on every byte;
//   pi:    transposition (row i, column j <- row j, column i);
//   sigma: XOR of the round key;
// and the cipher is sigma[k0] after theta^-1, then rounds 1..8 with theta
// first. Moving theta across the key additions gives the table form used
// here: x ^= theta(k0); seven rounds of theta(pi(gamma(x))) ^ theta(k[t]);
// a last round of pi(gamma(x)) ^ k[8]. theta, pi and gamma of one output
// row are four look-ups in tables derived at compile time from the S-box.
// Decryption has the same shape with the inverse S-box, d(x) = c(x)^-1 and
// the round keys k[8], k[7], ..., k[1], theta(k0).
#include "engine/foundation/ciphers/square_core.h"

#include "engine/foundation/ciphers/ciphers_internal.h"

#include <algorithm>
#include <array>
#include <bit>

namespace zod {
namespace {

using cipher_detail::Byte;
using cipher_detail::LoadLe32;
using cipher_detail::StoreLe32;

// The Square S-box (gamma).
constexpr uint8_t kSBox[256] = {
    0xb1, 0xce, 0xc3, 0x95, 0x5a, 0xad, 0xe7, 0x02, 0x4d, 0x44, 0xfb, 0x91, 0x0c, 0x87, 0xa1, 0x50,
    0xcb, 0x67, 0x54, 0xdd, 0x46, 0x8f, 0xe1, 0x4e, 0xf0, 0xfd, 0xfc, 0xeb, 0xf9, 0xc4, 0x1a, 0x6e,
    0x5e, 0xf5, 0xcc, 0x8d, 0x1c, 0x56, 0x43, 0xfe, 0x07, 0x61, 0xf8, 0x75, 0x59, 0xff, 0x03, 0x22,
    0x8a, 0xd1, 0x13, 0xee, 0x88, 0x00, 0x0e, 0x34, 0x15, 0x80, 0x94, 0xe3, 0xed, 0xb5, 0x53, 0x23,
    0x4b, 0x47, 0x17, 0xa7, 0x90, 0x35, 0xab, 0xd8, 0xb8, 0xdf, 0x4f, 0x57, 0x9a, 0x92, 0xdb, 0x1b,
    0x3c, 0xc8, 0x99, 0x04, 0x8e, 0xe0, 0xd7, 0x7d, 0x85, 0xbb, 0x40, 0x2c, 0x3a, 0x45, 0xf1, 0x42,
    0x65, 0x20, 0x41, 0x18, 0x72, 0x25, 0x93, 0x70, 0x36, 0x05, 0xf2, 0x0b, 0xa3, 0x79, 0xec, 0x08,
    0x27, 0x31, 0x32, 0xb6, 0x7c, 0xb0, 0x0a, 0x73, 0x5b, 0x7b, 0xb7, 0x81, 0xd2, 0x0d, 0x6a, 0x26,
    0x9e, 0x58, 0x9c, 0x83, 0x74, 0xb3, 0xac, 0x30, 0x7a, 0x69, 0x77, 0x0f, 0xae, 0x21, 0xde, 0xd0,
    0x2e, 0x97, 0x10, 0xa4, 0x98, 0xa8, 0xd4, 0x68, 0x2d, 0x62, 0x29, 0x6d, 0x16, 0x49, 0x76, 0xc7,
    0xe8, 0xc1, 0x96, 0x37, 0xe5, 0xca, 0xf4, 0xe9, 0x63, 0x12, 0xc2, 0xa6, 0x14, 0xbc, 0xd3, 0x28,
    0xaf, 0x2f, 0xe6, 0x24, 0x52, 0xc6, 0xa0, 0x09, 0xbd, 0x8c, 0xcf, 0x5d, 0x11, 0x5f, 0x01, 0xc5,
    0x9f, 0x3d, 0xa2, 0x9b, 0xc9, 0x3b, 0xbe, 0x51, 0x19, 0x1f, 0x3f, 0x5c, 0xb2, 0xef, 0x4a, 0xcd,
    0xbf, 0xba, 0x6f, 0x64, 0xd9, 0xf3, 0x3e, 0xb4, 0xaa, 0xdc, 0xd5, 0x06, 0xc0, 0x7e, 0xf6, 0x66,
    0x6c, 0x84, 0x71, 0x38, 0xb9, 0x1d, 0x7f, 0x9d, 0x48, 0x8b, 0x2a, 0xda, 0xa5, 0x33, 0x82, 0x39,
    0xd6, 0x78, 0x86, 0xfa, 0xe4, 0x2b, 0xa9, 0x1e, 0x89, 0x60, 0x6b, 0xea, 0x55, 0x4c, 0xf7, 0xe2,
};

constexpr uint32_t kPoly = 0x1F5;

// theta's polynomial c(x) and its inverse d(x), lowest coefficient first.
constexpr uint8_t kThetaCoeffs[4] = {0x02, 0x01, 0x01, 0x03};
constexpr uint8_t kInverseThetaCoeffs[4] = {0x0E, 0x09, 0x0D, 0x0B};

constexpr uint8_t GfMul(uint32_t a, uint32_t b) {
    uint32_t r = 0;
    while (b != 0) {
        if (b & 1) {
            r ^= a;
        }
        a <<= 1;
        if (a & 0x100) {
            a ^= kPoly;
        }
        b >>= 1;
    }
    return static_cast<uint8_t>(r);
}

// The row word of `coeffs` times `s`: column j holds coeffs[j] * s.
constexpr uint32_t ScaledRow(const uint8_t (&coeffs)[4], uint8_t s) {
    return uint32_t{GfMul(coeffs[0], s)} | (uint32_t{GfMul(coeffs[1], s)} << 8) |
           (uint32_t{GfMul(coeffs[2], s)} << 16) | (uint32_t{GfMul(coeffs[3], s)} << 24);
}

// One row times the polynomial `coeffs` modulo x^4 + 1.
constexpr uint32_t MulRow(uint32_t row, const uint8_t (&coeffs)[4]) {
    uint32_t out = 0;
    for (int m = 0; m < 4; ++m) {
        out ^= std::rotl(ScaledRow(coeffs, static_cast<uint8_t>(Byte(row, m))), 8 * m);
    }
    return out;
}

static_assert(MulRow(MulRow(0x04030201u, kThetaCoeffs), kInverseThetaCoeffs) == 0x04030201u,
              "d(x) must be the inverse of c(x)");

constexpr std::array<uint8_t, 256> MakeInverseSBox() {
    std::array<uint8_t, 256> inv{};
    for (int i = 0; i < 256; ++i) {
        inv[kSBox[i]] = static_cast<uint8_t>(i);
    }
    return inv;
}
constexpr std::array<uint8_t, 256> kInvSBox = MakeInverseSBox();

// Table m maps the byte of input row m to its contribution to one output
// row: S-box, then theta's coefficients rotated m columns.
using Table = std::array<std::array<uint32_t, 256>, 4>;

constexpr Table MakeTables(const uint8_t* sbox, const uint8_t (&coeffs)[4]) {
    Table t{};
    for (int x = 0; x < 256; ++x) {
        const uint32_t w = ScaledRow(coeffs, sbox[x]);
        for (int m = 0; m < 4; ++m) {
            t[m][x] = std::rotl(w, 8 * m);
        }
    }
    return t;
}

constexpr Table kTe = MakeTables(kSBox, kThetaCoeffs);
constexpr Table kTd = MakeTables(kInvSBox.data(), kInverseThetaCoeffs);

// theta alone, for the round keys: c(x) times every byte value.
constexpr std::array<uint32_t, 256> MakeThetaScaled() {
    std::array<uint32_t, 256> t{};
    for (int x = 0; x < 256; ++x) {
        t[x] = ScaledRow(kThetaCoeffs, static_cast<uint8_t>(x));
    }
    return t;
}
constexpr std::array<uint32_t, 256> kThetaScaled = MakeThetaScaled();

constexpr uint32_t Theta(uint32_t row) noexcept {
    return kThetaScaled[Byte(row, 0)] ^ std::rotl(kThetaScaled[Byte(row, 1)], 8) ^
           std::rotl(kThetaScaled[Byte(row, 2)], 16) ^ std::rotl(kThetaScaled[Byte(row, 3)], 24);
}
static_assert(Theta(0x04030201u) == MulRow(0x04030201u, kThetaCoeffs));

// theta(pi(gamma(x))) ^ key for a whole state through the given tables, or
// pi(gamma(x)) ^ key for the last round.
inline void Round(uint32_t (&s)[4], const Table& t, const uint32_t* key) noexcept {
    uint32_t out[4];
    for (int i = 0; i < 4; ++i) {
        out[i] = t[0][Byte(s[0], i)] ^ t[1][Byte(s[1], i)] ^ t[2][Byte(s[2], i)] ^ t[3][Byte(s[3], i)] ^ key[i];
    }
    std::copy_n(out, 4, s);
}

inline void LastRound(uint32_t (&s)[4], const uint8_t* sbox, const uint32_t* key) noexcept {
    uint32_t out[4];
    for (int i = 0; i < 4; ++i) {
        out[i] = (uint32_t{sbox[Byte(s[0], i)]} | (uint32_t{sbox[Byte(s[1], i)]} << 8) |
                  (uint32_t{sbox[Byte(s[2], i)]} << 16) | (uint32_t{sbox[Byte(s[3], i)]} << 24)) ^
                 key[i];
    }
    std::copy_n(out, 4, s);
}

} // namespace

SquareCore::SquareCore() noexcept {
    Wipe();
}

SquareCore::~SquareCore() {
    Wipe();
}

void SquareCore::Wipe() noexcept {
    cipher_detail::SecureZero(encKeys_);
    cipher_detail::SecureZero(decKeys_);
}

void SquareCore::Init(std::span<const uint8_t> key) noexcept {
    uint8_t padded[KeySize] = {};
    std::copy_n(key.begin(), std::min<std::size_t>(key.size(), KeySize), padded);

    // The key evolution: row 0 takes row 3 rotated one column towards
    // column 0 and the round constant (1, 2, 4, ... in GF(2^8)) in column 0;
    // every further row takes the new row above it.
    uint32_t k[Rounds + 1][4];
    for (int i = 0; i < 4; ++i) {
        k[0][i] = LoadLe32(padded + 4 * i);
    }
    uint8_t constant = 1;
    for (int t = 1; t <= Rounds; ++t) {
        k[t][0] = k[t - 1][0] ^ std::rotr(k[t - 1][3], 8) ^ constant;
        for (int i = 1; i < 4; ++i) {
            k[t][i] = k[t - 1][i] ^ k[t][i - 1];
        }
        constant = GfMul(constant, 2);
    }

    for (int i = 0; i < 4; ++i) {
        for (int t = 0; t < Rounds; ++t) {
            encKeys_[t][i] = Theta(k[t][i]);
        }
        encKeys_[Rounds][i] = k[Rounds][i];
        for (int t = 0; t < Rounds; ++t) {
            decKeys_[t][i] = k[Rounds - t][i];
        }
        decKeys_[Rounds][i] = encKeys_[0][i];
    }

    cipher_detail::SecureZero(k);
    cipher_detail::SecureZero(padded);
}

void SquareCore::EncodeBlock(uint8_t* block) const noexcept {
    uint32_t s[4];
    for (int i = 0; i < 4; ++i) {
        s[i] = LoadLe32(block + 4 * i) ^ encKeys_[0][i];
    }
    for (int t = 1; t < Rounds; ++t) {
        Round(s, kTe, encKeys_[t]);
    }
    LastRound(s, kSBox, encKeys_[Rounds]);
    for (int i = 0; i < 4; ++i) {
        StoreLe32(block + 4 * i, s[i]);
    }
}

void SquareCore::DecodeBlock(uint8_t* block) const noexcept {
    uint32_t s[4];
    for (int i = 0; i < 4; ++i) {
        s[i] = LoadLe32(block + 4 * i) ^ decKeys_[0][i];
    }
    for (int t = 1; t < Rounds; ++t) {
        Round(s, kTd, decKeys_[t]);
    }
    LastRound(s, kInvSBox.data(), decKeys_[Rounds]);
    for (int i = 0; i < 4; ++i) {
        StoreLe32(block + 4 * i, s[i]);
    }
}

} // namespace zod
