// THash_RipeMD128: the RIPEMD-128 compression function (see
// hash_ripemd128.h).
#include "engine/foundation/crypto/hash_ripemd128.h"

#include "engine/foundation/crypto/hash_ripemd_internal.h"
#include "engine/foundation/crypto/secure_wipe.h"

namespace zod {

namespace {

// RIPEMD-128("abc"), from the RIPEMD authors' test values.
constexpr uint8_t kHashRipemd128TestVector[16] = {0xc1, 0x4a, 0x12, 0x19, 0x9c, 0x66, 0xe4, 0xba,
                                     0x84, 0x63, 0x6b, 0x0f, 0x69, 0x14, 0x4c, 0x77};

} // namespace

std::string_view THash_RipeMD128::ClassName() const { return "THash_RipeMD128"; }
std::span<const uint8_t> THash_RipeMD128::TestVector() const { return kHashRipemd128TestVector; }

// Runs one block through two separate lines of 64 steps that start from the same chaining words,
// then merges both into the state. The inherited Update and Finish reach it by virtual call, and
// the inherited Start has set the words.
void THash_RipeMD128::Compress(const uint8_t* block) {
    uint32_t x[16];
    for (int i = 0; i < 16; ++i) x[i] = LoadLE32(block + 4 * i);
    const uint32_t h0 = Word(0), h1 = Word(1), h2 = Word(2), h3 = Word(3);
    ripemd::Line left{h0, h1, h2, h3};
    ripemd::Line right{h0, h1, h2, h3};
    for (int j = 0; j < 64; ++j) {
        ripemd::LeftStep(left, j, x);
        ripemd::RightStep(right, j, x);
    }
    // Each new word joins an old word with one register of each line, all from different
    // positions. The old words come from h0 to h3 because the first SetWord already overwrites
    // word 0, which the last sum still needs.
    SetWord(0, h1 + left.c + right.d);
    SetWord(1, h2 + left.d + right.a);
    SetWord(2, h3 + left.a + right.b);
    SetWord(3, h0 + left.b + right.c);
    SecureZero(std::span<uint8_t>(reinterpret_cast<uint8_t*>(x), sizeof(x)));
}

const THashClass& THash_RipeMD128::Class() {
    static const THashClass cls{"THash_RipeMD128", kDigestSize,
                                [] { return std::shared_ptr<THash>(std::make_shared<THash_RipeMD128>()); }};
    return cls;
}

} // namespace zod
