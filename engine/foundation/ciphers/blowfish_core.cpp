// Blowfish block transform and key schedule: 16 Feistel rounds over two
// big-endian words with key-dependent S-boxes, keyed by mixing the key into
// the pi-derived P-array and re-encrypting P and S with the cipher itself.
#include "engine/foundation/ciphers/blowfish_core.h"

#include "engine/foundation/ciphers/blowfish_tables_internal.h"
#include "engine/foundation/ciphers/ciphers_internal.h"

#include <algorithm>
#include <utility>

namespace zod {

using cipher_detail::Byte;
using cipher_detail::LoadBe32;
using cipher_detail::StoreBe32;

BlowfishCore::BlowfishCore() noexcept {
    Wipe();
}

BlowfishCore::~BlowfishCore() {
    Wipe();
}

void BlowfishCore::Wipe() noexcept {
    cipher_detail::SecureZero(s_);
    cipher_detail::SecureZero(p_);
}

inline uint32_t BlowfishCore::F(uint32_t x) const noexcept {
    return ((s_[0][Byte(x, 3)] + s_[1][Byte(x, 2)]) ^ s_[2][Byte(x, 1)]) + s_[3][Byte(x, 0)];
}

// Two rounds per step, so the halves never need swapping inside the loop:
// after rounds i and i+1 `left` and `right` are back in their own roles.
inline void BlowfishCore::Encrypt(uint32_t& left, uint32_t& right) const noexcept {
    uint32_t l = left;
    uint32_t r = right;
    for (int i = 0; i < 16; i += 2) {
        l ^= p_[i];
        r ^= F(l) ^ p_[i + 1];
        l ^= F(r);
    }
    // The loop leaves round 16's output unswapped except for the last XOR.
    l ^= p_[16];
    r ^= p_[17];
    left = r;
    right = l;
}

void BlowfishCore::Init(std::span<const uint8_t> key) noexcept {
    static constexpr uint8_t kZeroKey[1] = {0};
    if (key.empty()) {
        key = kZeroKey;
    }
    const std::size_t length = std::min<std::size_t>(key.size(), KeySize);

    std::copy(&cipher_detail::kBlowfishInitS[0][0], &cipher_detail::kBlowfishInitS[0][0] + 4 * 256, &s_[0][0]);
    std::size_t at = 0;
    for (int i = 0; i < 18; ++i) {
        uint32_t word = 0;
        for (int b = 0; b < 4; ++b) {
            word = (word << 8) | key[at];
            at = at + 1 == length ? 0 : at + 1;
        }
        p_[i] = cipher_detail::kBlowfishInitP[i] ^ word;
    }

    uint32_t l = 0;
    uint32_t r = 0;
    for (int i = 0; i < 18; i += 2) {
        Encrypt(l, r);
        p_[i] = l;
        p_[i + 1] = r;
    }
    for (auto& box : s_) {
        for (int i = 0; i < 256; i += 2) {
            Encrypt(l, r);
            box[i] = l;
            box[i + 1] = r;
        }
    }
}

void BlowfishCore::EncodeBlock(uint8_t* block) const noexcept {
    uint32_t l = LoadBe32(block);
    uint32_t r = LoadBe32(block + 4);
    Encrypt(l, r);
    StoreBe32(block, l);
    StoreBe32(block + 4, r);
}

void BlowfishCore::DecodeBlock(uint8_t* block) const noexcept {
    uint32_t l = LoadBe32(block);
    uint32_t r = LoadBe32(block + 4);
    for (int i = 17; i > 1; i -= 2) {
        l ^= p_[i];
        r ^= F(l) ^ p_[i - 1];
        l ^= F(r);
    }
    l ^= p_[1];
    r ^= p_[0];
    StoreBe32(block, r);
    StoreBe32(block + 4, l);
}

} // namespace zod
