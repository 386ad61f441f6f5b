// DES block transforms and key schedules. The standard's tables are held
// below as published (bit positions counted from 1 at the most significant
// bit); the fast tables used per block are derived from them at compile time:
//   - the initial and final permutations as 16 tables of 16 entries, one per
//     input nibble, OR-ed together;
//   - the S-boxes merged with the P permutation (one 32-bit word per 6-bit
//     S-box input), indexed by the expansion E read directly off rotations
//     of R: S-box i sees bits 4i..4i+5 of R (cyclic), which are the low six
//     bits of rotl(R, 4i + 5).
// A subkey set is 16 rounds x 2 words; each word packs four 6-bit subkey
// groups at the byte positions where those rotations leave the S-box inputs.
#include "engine/foundation/ciphers/des_core.h"

#include "engine/foundation/ciphers/ciphers_internal.h"

#include <algorithm>
#include <array>
#include <bit>
#include <utility>

namespace zod {
namespace {

using cipher_detail::LoadBe32;
using cipher_detail::StoreBe32;

// Initial permutation IP.
constexpr uint8_t kIp[64] = {
    58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,
    62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,
    57, 49, 41, 33, 25, 17, 9,  1, 59, 51, 43, 35, 27, 19, 11, 3,
    61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7,
};

// Final permutation IP^-1.
constexpr uint8_t kFp[64] = {
    40, 8, 48, 16, 56, 24, 64, 32, 39, 7, 47, 15, 55, 23, 63, 31,
    38, 6, 46, 14, 54, 22, 62, 30, 37, 5, 45, 13, 53, 21, 61, 29,
    36, 4, 44, 12, 52, 20, 60, 28, 35, 3, 43, 11, 51, 19, 59, 27,
    34, 2, 42, 10, 50, 18, 58, 26, 33, 1, 41, 9,  49, 17, 57, 25,
};

// Permutation P applied to the S-box outputs.
constexpr uint8_t kP[32] = {
    16, 7,  20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
    2,  8,  24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25,
};

// Permuted choice 1: 56 key bits out of 64 (parity bits dropped).
constexpr uint8_t kPc1[56] = {
    57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18,
    10, 2,  59, 51, 43, 35, 27, 19, 11, 3,  60, 52, 44, 36,
    63, 55, 47, 39, 31, 23, 15, 7,  62, 54, 46, 38, 30, 22,
    14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4,
};

// Permuted choice 2: 48 subkey bits out of C and D (56 bits).
constexpr uint8_t kPc2[48] = {
    14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10,
    23, 19, 12, 4,  26, 8,  16, 7,  27, 20, 13, 2,
    41, 52, 31, 37, 47, 55, 30, 40, 51, 45, 33, 48,
    44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32,
};

// Left rotations of C and D before each round.
constexpr uint8_t kShifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};

// The eight S-boxes, each four rows of 16 (row from the outer input bits,
// column from the inner four).
constexpr uint8_t kSBoxes[8][64] = {
    {14, 4,  13, 1,  2,  15, 11, 8,  3,  10, 6,  12, 5,  9,  0,  7,
     0,  15, 7,  4,  14, 2,  13, 1,  10, 6,  12, 11, 9,  5,  3,  8,
     4,  1,  14, 8,  13, 6,  2,  11, 15, 12, 9,  7,  3,  10, 5,  0,
     15, 12, 8,  2,  4,  9,  1,  7,  5,  11, 3,  14, 10, 0,  6,  13},
    {15, 1,  8,  14, 6,  11, 3,  4,  9,  7,  2,  13, 12, 0,  5,  10,
     3,  13, 4,  7,  15, 2,  8,  14, 12, 0,  1,  10, 6,  9,  11, 5,
     0,  14, 7,  11, 10, 4,  13, 1,  5,  8,  12, 6,  9,  3,  2,  15,
     13, 8,  10, 1,  3,  15, 4,  2,  11, 6,  7,  12, 0,  5,  14, 9},
    {10, 0,  9,  14, 6,  3,  15, 5,  1,  13, 12, 7,  11, 4,  2,  8,
     13, 7,  0,  9,  3,  4,  6,  10, 2,  8,  5,  14, 12, 11, 15, 1,
     13, 6,  4,  9,  8,  15, 3,  0,  11, 1,  2,  12, 5,  10, 14, 7,
     1,  10, 13, 0,  6,  9,  8,  7,  4,  15, 14, 3,  11, 5,  2,  12},
    {7,  13, 14, 3,  0,  6,  9,  10, 1,  2,  8,  5,  11, 12, 4,  15,
     13, 8,  11, 5,  6,  15, 0,  3,  4,  7,  2,  12, 1,  10, 14, 9,
     10, 6,  9,  0,  12, 11, 7,  13, 15, 1,  3,  14, 5,  2,  8,  4,
     3,  15, 0,  6,  10, 1,  13, 8,  9,  4,  5,  11, 12, 7,  2,  14},
    {2,  12, 4,  1,  7,  10, 11, 6,  8,  5,  3,  15, 13, 0,  14, 9,
     14, 11, 2,  12, 4,  7,  13, 1,  5,  0,  15, 10, 3,  9,  8,  6,
     4,  2,  1,  11, 10, 13, 7,  8,  15, 9,  12, 5,  6,  3,  0,  14,
     11, 8,  12, 7,  1,  14, 2,  13, 6,  15, 0,  9,  10, 4,  5,  3},
    {12, 1,  10, 15, 9,  2,  6,  8,  0,  13, 3,  4,  14, 7,  5,  11,
     10, 15, 4,  2,  7,  12, 9,  5,  6,  1,  13, 14, 0,  11, 3,  8,
     9,  14, 15, 5,  2,  8,  12, 3,  7,  0,  4,  10, 1,  13, 11, 6,
     4,  3,  2,  12, 9,  5,  15, 10, 11, 14, 1,  7,  6,  0,  8,  13},
    {4,  11, 2,  14, 15, 0,  8,  13, 3,  12, 9,  7,  5,  10, 6,  1,
     13, 0,  11, 7,  4,  9,  1,  10, 14, 3,  5,  12, 2,  15, 8,  6,
     1,  4,  11, 13, 12, 3,  7,  14, 10, 15, 6,  8,  0,  5,  9,  2,
     6,  11, 13, 8,  1,  4,  10, 7,  9,  5,  0,  15, 14, 2,  3,  12},
    {13, 2,  8,  4,  6,  15, 11, 1,  10, 9,  3,  14, 5,  0,  12, 7,
     1,  15, 13, 8,  10, 3,  7,  4,  12, 5,  6,  11, 0,  14, 9,  2,
     7,  11, 4,  1,  9,  12, 14, 2,  0,  6,  10, 13, 15, 3,  5,  8,
     2,  1,  14, 7,  4,  10, 8,  13, 15, 12, 9,  0,  3,  5,  6,  11},
};

// Picks bits of `in` (`inWidth` bits wide, bit 1 the most significant) in
// the order `table` names them.
constexpr uint64_t Permute(uint64_t in, int inWidth, const uint8_t* table, int outWidth) {
    uint64_t out = 0;
    for (int k = 0; k < outWidth; ++k) {
        out = (out << 1) | ((in >> (inWidth - table[k])) & 1u);
    }
    return out;
}

constexpr bool TablesAreSound() {
    // Every S-box row is a permutation of 0..15.
    for (const auto& box : kSBoxes) {
        for (int row = 0; row < 4; ++row) {
            unsigned seen = 0;
            for (int col = 0; col < 16; ++col) {
                seen |= 1u << box[16 * row + col];
            }
            if (seen != 0xffffu) {
                return false;
            }
        }
    }
    // IP and IP^-1 undo each other, and P is a permutation.
    for (int n = 1; n <= 64; ++n) {
        const uint64_t bit = uint64_t{1} << (64 - n);
        if (Permute(Permute(bit, 64, kIp, 64), 64, kFp, 64) != bit) {
            return false;
        }
    }
    uint64_t all = 0;
    for (int n = 0; n < 32; ++n) {
        all |= uint64_t{1} << (kP[n] - 1);
    }
    return all == 0xffffffffu;
}
static_assert(TablesAreSound());

using NibbleTable = std::array<std::array<uint64_t, 16>, 16>;

constexpr NibbleTable MakeNibbleTable(const uint8_t* perm) {
    NibbleTable t{};
    for (int pos = 0; pos < 16; ++pos) {
        for (int v = 0; v < 16; ++v) {
            t[pos][v] = Permute(uint64_t(v) << (60 - 4 * pos), 64, perm, 64);
        }
    }
    return t;
}

constexpr NibbleTable kIpTable = MakeNibbleTable(kIp);
constexpr NibbleTable kFpTable = MakeNibbleTable(kFp);

constexpr std::array<std::array<uint32_t, 64>, 8> MakeSpTables() {
    std::array<std::array<uint32_t, 64>, 8> t{};
    for (int box = 0; box < 8; ++box) {
        for (int v = 0; v < 64; ++v) {
            const int row = ((v >> 4) & 2) | (v & 1);
            const int col = (v >> 1) & 15;
            const uint64_t placed = uint64_t(kSBoxes[box][16 * row + col]) << (28 - 4 * box);
            t[box][v] = static_cast<uint32_t>(Permute(placed, 32, kP, 32));
        }
    }
    return t;
}

constexpr std::array<std::array<uint32_t, 64>, 8> kSp = MakeSpTables();

uint64_t ApplyNibbleTable(const NibbleTable& t, uint64_t v) noexcept {
    uint64_t out = 0;
    for (int pos = 0; pos < 16; ++pos) {
        out |= t[pos][(v >> (60 - 4 * pos)) & 15];
    }
    return out;
}

// IP of the block (hi, lo) into the halves L0 and R0.
inline void InitialPermutation(uint32_t hi, uint32_t lo, uint32_t& l, uint32_t& r) noexcept {
    const uint64_t v = ApplyNibbleTable(kIpTable, (uint64_t(hi) << 32) | lo);
    l = static_cast<uint32_t>(v >> 32);
    r = static_cast<uint32_t>(v);
}

// IP^-1 of the pre-output (left, right) into the block (hi, lo).
inline void FinalPermutation(uint32_t left, uint32_t right, uint32_t& hi, uint32_t& lo) noexcept {
    const uint64_t v = ApplyNibbleTable(kFpTable, (uint64_t(left) << 32) | right);
    hi = static_cast<uint32_t>(v >> 32);
    lo = static_cast<uint32_t>(v);
}

inline uint32_t F(uint32_t r, uint32_t kx, uint32_t ky) noexcept {
    const uint32_t x = std::rotl(r, 5) ^ kx;   // S-box inputs 0, 6, 4, 2 in bytes 0..3
    const uint32_t y = std::rotl(r, 9) ^ ky;   // S-box inputs 1, 7, 5, 3 in bytes 0..3
    return kSp[0][x & 63] ^ kSp[6][(x >> 8) & 63] ^ kSp[4][(x >> 16) & 63] ^ kSp[2][(x >> 24) & 63] ^
           kSp[1][y & 63] ^ kSp[7][(y >> 8) & 63] ^ kSp[5][(y >> 16) & 63] ^ kSp[3][(y >> 24) & 63];
}

// The 16 rounds of one subkey set. On return `l` holds L16 and `r` R16, so
// the pre-output block is (r, l).
inline void SixteenRounds(uint32_t& l, uint32_t& r, const uint32_t* keys) noexcept {
    for (int i = 0; i < 32; i += 4) {
        l ^= F(r, keys[i], keys[i + 1]);
        r ^= F(l, keys[i + 2], keys[i + 3]);
    }
}

// One whole DES operation on the block (hi, lo) with one subkey set.
inline void DesWords(uint32_t& hi, uint32_t& lo, const uint32_t* keys) noexcept {
    uint32_t l;
    uint32_t r;
    InitialPermutation(hi, lo, l, r);
    SixteenRounds(l, r, keys);
    FinalPermutation(r, l, hi, lo);
}

// Fills encrypt[32] with the subkey set of `key` (8 bytes) and decrypt[32]
// with the same subkeys in reverse round order.
void MakeSubkeys(const uint8_t* key, uint32_t* encrypt, uint32_t* decrypt) noexcept {
    const uint64_t k = (uint64_t(LoadBe32(key)) << 32) | LoadBe32(key + 4);
    const uint64_t cd = Permute(k, 64, kPc1, 56);
    uint32_t c = static_cast<uint32_t>(cd >> 28) & 0x0fffffffu;
    uint32_t d = static_cast<uint32_t>(cd) & 0x0fffffffu;
    for (int round = 0; round < 16; ++round) {
        const int s = kShifts[round];
        c = ((c << s) | (c >> (28 - s))) & 0x0fffffffu;
        d = ((d << s) | (d >> (28 - s))) & 0x0fffffffu;
        const uint64_t sub = Permute((uint64_t(c) << 28) | d, 56, kPc2, 48);
        uint32_t group[8];
        for (int i = 0; i < 8; ++i) {
            group[i] = static_cast<uint32_t>(sub >> (42 - 6 * i)) & 63;
        }
        encrypt[2 * round] = group[0] | (group[6] << 8) | (group[4] << 16) | (group[2] << 24);
        encrypt[2 * round + 1] = group[1] | (group[7] << 8) | (group[5] << 16) | (group[3] << 24);
    }
    for (int round = 0; round < 16; ++round) {
        decrypt[2 * round] = encrypt[2 * (15 - round)];
        decrypt[2 * round + 1] = encrypt[2 * (15 - round) + 1];
    }
}

// Zero-fills `padded` and copies the first N bytes of `key` (or all of a
// shorter key) into it.
template <std::size_t N>
void PadKey(std::span<const uint8_t> key, uint8_t (&padded)[N]) noexcept {
    std::fill_n(padded, N, uint8_t{0});
    std::copy_n(key.begin(), std::min(key.size(), N), padded);
}

} // namespace

// ---- DesCore ---------------------------------------------------------------

DesCore::DesCore() noexcept {
    Wipe();
}

DesCore::~DesCore() {
    Wipe();
}

void DesCore::Wipe() noexcept {
    cipher_detail::SecureZero(encKeys_);
    cipher_detail::SecureZero(decKeys_);
}

void DesCore::Init(std::span<const uint8_t> key) noexcept {
    uint8_t padded[KeySize];
    PadKey(key, padded);
    MakeSubkeys(padded, encKeys_, decKeys_);
    cipher_detail::SecureZero(padded);
}

void DesCore::EncodeBlock(uint8_t* block) const noexcept {
    uint32_t hi = LoadBe32(block);
    uint32_t lo = LoadBe32(block + 4);
    DesWords(hi, lo, encKeys_);
    StoreBe32(block, hi);
    StoreBe32(block + 4, lo);
}

void DesCore::DecodeBlock(uint8_t* block) const noexcept {
    uint32_t hi = LoadBe32(block);
    uint32_t lo = LoadBe32(block + 4);
    DesWords(hi, lo, decKeys_);
    StoreBe32(block, hi);
    StoreBe32(block + 4, lo);
}

// ---- TripleDesCore ---------------------------------------------------------

TripleDesCore::TripleDesCore() noexcept {
    Wipe();
}

TripleDesCore::~TripleDesCore() {
    Wipe();
}

void TripleDesCore::Wipe() noexcept {
    cipher_detail::SecureZero(encKeys_);
    cipher_detail::SecureZero(decKeys_);
}

void TripleDesCore::Init(std::span<const uint8_t> key) noexcept {
    uint8_t padded[KeySize];
    PadKey(key, padded);
    // Encryption runs E(K1), D(K2), E(K3); decryption D(K3), E(K2), D(K1).
    MakeSubkeys(padded, encKeys_, decKeys_ + 64);
    MakeSubkeys(padded + 8, decKeys_ + 32, encKeys_ + 32);
    MakeSubkeys(padded + 16, encKeys_ + 64, decKeys_);
    cipher_detail::SecureZero(padded);
}

namespace {

// Three chained DES operations with the three consecutive subkey sets at
// `keys`. The final permutation of one stage and the initial permutation of
// the next cancel, so only the halves change roles between stages.
inline void TripleDesBlock(uint8_t* block, const uint32_t* keys) noexcept {
    uint32_t l;
    uint32_t r;
    InitialPermutation(LoadBe32(block), LoadBe32(block + 4), l, r);
    SixteenRounds(l, r, keys);
    SixteenRounds(r, l, keys + 32);
    SixteenRounds(l, r, keys + 64);
    uint32_t hi;
    uint32_t lo;
    FinalPermutation(r, l, hi, lo);
    StoreBe32(block, hi);
    StoreBe32(block + 4, lo);
}

// The 24-byte transform over three lanes with the three subkey sets at
// `keys`, exchanging W1<->W2 and W3<->W4 between the stages.
inline void WideBlock(uint8_t* block, const uint32_t* keys) noexcept {
    uint32_t w[6];
    for (int i = 0; i < 6; ++i) {
        w[i] = LoadBe32(block + 4 * i);
    }
    for (int stage = 0; stage < 3; ++stage) {
        if (stage > 0) {
            std::swap(w[1], w[2]);
            std::swap(w[3], w[4]);
        }
        const uint32_t* set = keys + 32 * stage;
        DesWords(w[0], w[1], set);
        DesWords(w[2], w[3], set);
        DesWords(w[4], w[5], set);
    }
    for (int i = 0; i < 6; ++i) {
        StoreBe32(block + 4 * i, w[i]);
    }
}

} // namespace

void TripleDesCore::EncodeBlock(uint8_t* block) const noexcept {
    TripleDesBlock(block, encKeys_);
}

void TripleDesCore::DecodeBlock(uint8_t* block) const noexcept {
    TripleDesBlock(block, decKeys_);
}

// ---- TripleDesWideCore -----------------------------------------------------

void TripleDesWideCore::EncodeBlock(uint8_t* block) const noexcept {
    WideBlock(block, keys_.encKeys_);
}

void TripleDesWideCore::DecodeBlock(uint8_t* block) const noexcept {
    WideBlock(block, keys_.decKeys_);
}

} // namespace zod
