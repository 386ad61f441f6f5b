// AES block transform and key schedule (FIPS 197), table-driven: the four
// encryption and four decryption round tables are derived at compile time
// from the standard S-box, so a block costs 16 table look-ups per round.
// The state is held as four big-endian column words, as in the standard.
#include "engine/foundation/ciphers/rijndael_core.h"

#include "engine/foundation/ciphers/ciphers_internal.h"

#include <algorithm>
#include <array>
#include <bit>

namespace zod {
namespace {

using cipher_detail::Byte;
using cipher_detail::LoadBe32;
using cipher_detail::StoreBe32;

// The AES S-box (FIPS 197, figure 7).
constexpr uint8_t kSBox[256] = {
    0x63, 0x7c, 0x77, 0x7b, 0xf2, 0x6b, 0x6f, 0xc5, 0x30, 0x01, 0x67, 0x2b, 0xfe, 0xd7, 0xab, 0x76,
    0xca, 0x82, 0xc9, 0x7d, 0xfa, 0x59, 0x47, 0xf0, 0xad, 0xd4, 0xa2, 0xaf, 0x9c, 0xa4, 0x72, 0xc0,
    0xb7, 0xfd, 0x93, 0x26, 0x36, 0x3f, 0xf7, 0xcc, 0x34, 0xa5, 0xe5, 0xf1, 0x71, 0xd8, 0x31, 0x15,
    0x04, 0xc7, 0x23, 0xc3, 0x18, 0x96, 0x05, 0x9a, 0x07, 0x12, 0x80, 0xe2, 0xeb, 0x27, 0xb2, 0x75,
    0x09, 0x83, 0x2c, 0x1a, 0x1b, 0x6e, 0x5a, 0xa0, 0x52, 0x3b, 0xd6, 0xb3, 0x29, 0xe3, 0x2f, 0x84,
    0x53, 0xd1, 0x00, 0xed, 0x20, 0xfc, 0xb1, 0x5b, 0x6a, 0xcb, 0xbe, 0x39, 0x4a, 0x4c, 0x58, 0xcf,
    0xd0, 0xef, 0xaa, 0xfb, 0x43, 0x4d, 0x33, 0x85, 0x45, 0xf9, 0x02, 0x7f, 0x50, 0x3c, 0x9f, 0xa8,
    0x51, 0xa3, 0x40, 0x8f, 0x92, 0x9d, 0x38, 0xf5, 0xbc, 0xb6, 0xda, 0x21, 0x10, 0xff, 0xf3, 0xd2,
    0xcd, 0x0c, 0x13, 0xec, 0x5f, 0x97, 0x44, 0x17, 0xc4, 0xa7, 0x7e, 0x3d, 0x64, 0x5d, 0x19, 0x73,
    0x60, 0x81, 0x4f, 0xdc, 0x22, 0x2a, 0x90, 0x88, 0x46, 0xee, 0xb8, 0x14, 0xde, 0x5e, 0x0b, 0xdb,
    0xe0, 0x32, 0x3a, 0x0a, 0x49, 0x06, 0x24, 0x5c, 0xc2, 0xd3, 0xac, 0x62, 0x91, 0x95, 0xe4, 0x79,
    0xe7, 0xc8, 0x37, 0x6d, 0x8d, 0xd5, 0x4e, 0xa9, 0x6c, 0x56, 0xf4, 0xea, 0x65, 0x7a, 0xae, 0x08,
    0xba, 0x78, 0x25, 0x2e, 0x1c, 0xa6, 0xb4, 0xc6, 0xe8, 0xdd, 0x74, 0x1f, 0x4b, 0xbd, 0x8b, 0x8a,
    0x70, 0x3e, 0xb5, 0x66, 0x48, 0x03, 0xf6, 0x0e, 0x61, 0x35, 0x57, 0xb9, 0x86, 0xc1, 0x1d, 0x9e,
    0xe1, 0xf8, 0x98, 0x11, 0x69, 0xd9, 0x8e, 0x94, 0x9b, 0x1e, 0x87, 0xe9, 0xce, 0x55, 0x28, 0xdf,
    0x8c, 0xa1, 0x89, 0x0d, 0xbf, 0xe6, 0x42, 0x68, 0x41, 0x99, 0x2d, 0x0f, 0xb0, 0x54, 0xbb, 0x16,
};

constexpr std::array<uint8_t, 256> MakeInverseSBox() {
    std::array<uint8_t, 256> inv{};
    for (int i = 0; i < 256; ++i) {
        inv[kSBox[i]] = static_cast<uint8_t>(i);
    }
    return inv;
}
constexpr std::array<uint8_t, 256> kInvSBox = MakeInverseSBox();

// Multiplication in GF(2^8) modulo x^8 + x^4 + x^3 + x + 1.
constexpr uint8_t GfMul(uint8_t a, uint8_t b) {
    uint8_t r = 0;
    while (b != 0) {
        if (b & 1) {
            r ^= a;
        }
        a = static_cast<uint8_t>((a << 1) ^ ((a & 0x80) ? 0x1b : 0));
        b >>= 1;
    }
    return r;
}

constexpr uint32_t Word(uint32_t b0, uint32_t b1, uint32_t b2, uint32_t b3) {
    return (b0 << 24) | (b1 << 16) | (b2 << 8) | b3;
}

// Round table n maps an input byte to its S-box image times one column of
// MixColumns, rotated right by n bytes for row n of the state.
using Table = std::array<std::array<uint32_t, 256>, 4>;

constexpr Table MakeEncryptTables() {
    Table t{};
    for (int x = 0; x < 256; ++x) {
        const uint8_t s = kSBox[x];
        const uint32_t w = Word(GfMul(s, 2), s, s, GfMul(s, 3));
        for (int n = 0; n < 4; ++n) {
            t[n][x] = std::rotr(w, 8 * n);
        }
    }
    return t;
}

constexpr Table MakeDecryptTables() {
    Table t{};
    for (int x = 0; x < 256; ++x) {
        const uint8_t s = kInvSBox[x];
        const uint32_t w = Word(GfMul(s, 14), GfMul(s, 9), GfMul(s, 13), GfMul(s, 11));
        for (int n = 0; n < 4; ++n) {
            t[n][x] = std::rotr(w, 8 * n);
        }
    }
    return t;
}

constexpr Table kTe = MakeEncryptTables();
constexpr Table kTd = MakeDecryptTables();

static_assert(kTe[0][0] == 0xc66363a5u && kTe[0][255] == 0x2c16163au);
static_assert(kTd[0][0] == 0x51f4a750u);

constexpr uint32_t SubWord(uint32_t w) {
    return Word(kSBox[Byte(w, 3)], kSBox[Byte(w, 2)], kSBox[Byte(w, 1)], kSBox[Byte(w, 0)]);
}

// InvMixColumns of one round-key column: the decryption tables include the
// inverse S-box, so the S-box is applied first to cancel it.
constexpr uint32_t InvMixColumn(uint32_t w) {
    return kTd[0][kSBox[Byte(w, 3)]] ^ kTd[1][kSBox[Byte(w, 2)]] ^
           kTd[2][kSBox[Byte(w, 1)]] ^ kTd[3][kSBox[Byte(w, 0)]];
}

} // namespace

RijndaelCore::RijndaelCore() noexcept {
    Wipe();
}

RijndaelCore::~RijndaelCore() {
    Wipe();
}

void RijndaelCore::Wipe() noexcept {
    cipher_detail::SecureZero(encKeys_);
    cipher_detail::SecureZero(decKeys_);
    rounds_ = 10;
}

void RijndaelCore::Init(std::span<const uint8_t> key) noexcept {
    const std::size_t used = std::min<std::size_t>(key.size(), KeySize);
    uint8_t padded[KeySize] = {};
    std::copy_n(key.begin(), used, padded);

    const int nk = used <= 16 ? 4 : (used <= 24 ? 6 : 8);
    rounds_ = nk + 6;
    const int total = 4 * (rounds_ + 1);

    // FIPS 197 KeyExpansion.
    for (int i = 0; i < nk; ++i) {
        encKeys_[i] = LoadBe32(padded + 4 * i);
    }
    uint32_t rcon = 0x01;
    for (int i = nk; i < total; ++i) {
        uint32_t temp = encKeys_[i - 1];
        if (i % nk == 0) {
            temp = SubWord(std::rotl(temp, 8)) ^ (rcon << 24);
            rcon = GfMul(static_cast<uint8_t>(rcon), 2);
        } else if (nk > 6 && i % nk == 4) {
            temp = SubWord(temp);
        }
        encKeys_[i] = encKeys_[i - nk] ^ temp;
    }
    for (int i = total; i < 60; ++i) {
        encKeys_[i] = 0;
    }

    // Equivalent inverse cipher: round keys in reverse order, the inner ones
    // passed through InvMixColumns.
    for (int round = 0; round <= rounds_; ++round) {
        for (int c = 0; c < 4; ++c) {
            const uint32_t w = encKeys_[4 * (rounds_ - round) + c];
            decKeys_[4 * round + c] = (round == 0 || round == rounds_) ? w : InvMixColumn(w);
        }
    }
    for (int i = total; i < 60; ++i) {
        decKeys_[i] = 0;
    }
    cipher_detail::SecureZero(padded);
}

void RijndaelCore::EncodeBlock(uint8_t* block) const noexcept {
    const uint32_t* rk = encKeys_;
    uint32_t s0 = LoadBe32(block) ^ rk[0];
    uint32_t s1 = LoadBe32(block + 4) ^ rk[1];
    uint32_t s2 = LoadBe32(block + 8) ^ rk[2];
    uint32_t s3 = LoadBe32(block + 12) ^ rk[3];
    for (int round = 1; round < rounds_; ++round) {
        rk += 4;
        const uint32_t t0 = kTe[0][Byte(s0, 3)] ^ kTe[1][Byte(s1, 2)] ^ kTe[2][Byte(s2, 1)] ^ kTe[3][Byte(s3, 0)] ^ rk[0];
        const uint32_t t1 = kTe[0][Byte(s1, 3)] ^ kTe[1][Byte(s2, 2)] ^ kTe[2][Byte(s3, 1)] ^ kTe[3][Byte(s0, 0)] ^ rk[1];
        const uint32_t t2 = kTe[0][Byte(s2, 3)] ^ kTe[1][Byte(s3, 2)] ^ kTe[2][Byte(s0, 1)] ^ kTe[3][Byte(s1, 0)] ^ rk[2];
        const uint32_t t3 = kTe[0][Byte(s3, 3)] ^ kTe[1][Byte(s0, 2)] ^ kTe[2][Byte(s1, 1)] ^ kTe[3][Byte(s2, 0)] ^ rk[3];
        s0 = t0;
        s1 = t1;
        s2 = t2;
        s3 = t3;
    }
    rk += 4;
    // Last round: SubBytes and ShiftRows without MixColumns.
    StoreBe32(block, Word(kSBox[Byte(s0, 3)], kSBox[Byte(s1, 2)], kSBox[Byte(s2, 1)], kSBox[Byte(s3, 0)]) ^ rk[0]);
    StoreBe32(block + 4, Word(kSBox[Byte(s1, 3)], kSBox[Byte(s2, 2)], kSBox[Byte(s3, 1)], kSBox[Byte(s0, 0)]) ^ rk[1]);
    StoreBe32(block + 8, Word(kSBox[Byte(s2, 3)], kSBox[Byte(s3, 2)], kSBox[Byte(s0, 1)], kSBox[Byte(s1, 0)]) ^ rk[2]);
    StoreBe32(block + 12, Word(kSBox[Byte(s3, 3)], kSBox[Byte(s0, 2)], kSBox[Byte(s1, 1)], kSBox[Byte(s2, 0)]) ^ rk[3]);
}

void RijndaelCore::DecodeBlock(uint8_t* block) const noexcept {
    const uint32_t* rk = decKeys_;
    uint32_t s0 = LoadBe32(block) ^ rk[0];
    uint32_t s1 = LoadBe32(block + 4) ^ rk[1];
    uint32_t s2 = LoadBe32(block + 8) ^ rk[2];
    uint32_t s3 = LoadBe32(block + 12) ^ rk[3];
    for (int round = 1; round < rounds_; ++round) {
        rk += 4;
        const uint32_t t0 = kTd[0][Byte(s0, 3)] ^ kTd[1][Byte(s3, 2)] ^ kTd[2][Byte(s2, 1)] ^ kTd[3][Byte(s1, 0)] ^ rk[0];
        const uint32_t t1 = kTd[0][Byte(s1, 3)] ^ kTd[1][Byte(s0, 2)] ^ kTd[2][Byte(s3, 1)] ^ kTd[3][Byte(s2, 0)] ^ rk[1];
        const uint32_t t2 = kTd[0][Byte(s2, 3)] ^ kTd[1][Byte(s1, 2)] ^ kTd[2][Byte(s0, 1)] ^ kTd[3][Byte(s3, 0)] ^ rk[2];
        const uint32_t t3 = kTd[0][Byte(s3, 3)] ^ kTd[1][Byte(s2, 2)] ^ kTd[2][Byte(s1, 1)] ^ kTd[3][Byte(s0, 0)] ^ rk[3];
        s0 = t0;
        s1 = t1;
        s2 = t2;
        s3 = t3;
    }
    rk += 4;
    // Last round: InvShiftRows and InvSubBytes without InvMixColumns.
    StoreBe32(block, Word(kInvSBox[Byte(s0, 3)], kInvSBox[Byte(s3, 2)], kInvSBox[Byte(s2, 1)], kInvSBox[Byte(s1, 0)]) ^ rk[0]);
    StoreBe32(block + 4, Word(kInvSBox[Byte(s1, 3)], kInvSBox[Byte(s0, 2)], kInvSBox[Byte(s3, 1)], kInvSBox[Byte(s2, 0)]) ^ rk[1]);
    StoreBe32(block + 8, Word(kInvSBox[Byte(s2, 3)], kInvSBox[Byte(s1, 2)], kInvSBox[Byte(s0, 1)], kInvSBox[Byte(s3, 0)]) ^ rk[2]);
    StoreBe32(block + 12, Word(kInvSBox[Byte(s3, 3)], kInvSBox[Byte(s2, 2)], kInvSBox[Byte(s1, 1)], kInvSBox[Byte(s0, 0)]) ^ rk[3]);
}

} // namespace zod
