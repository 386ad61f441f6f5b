// THash_RipeMD256: the RIPEMD-256 initial state and compression function
// (see hash_ripemd256.h). The two lines run as in RIPEMD-128 and exchange
// one chaining word after each round (A after the first, then B, C, D).
#include "engine/foundation/crypto/hash_ripemd256.h"

#include "engine/foundation/crypto/hash_ripemd_internal.h"
#include "engine/foundation/crypto/secure_wipe.h"

#include <utility>

namespace zod {

namespace {

// Computes a 32-byte digest by giving the inherited MD4 buffering and padding other start values,
// another size and another compression. Start loads eight chaining words, and the base's Update
// and Finish call Compress for each 64-byte block. The base's Digest asks the virtual DigestSize,
// so it covers all eight words without an override.
constexpr std::array<uint32_t, 8> kHashRipemd256InitialState = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476,
                                                   0x76543210, 0xFEDCBA98, 0x89ABCDEF, 0x01234567};

// RIPEMD-256("abc"), from the RIPEMD authors' test values.
constexpr uint8_t kHashRipemd256TestVector[32] = {0xaf, 0xbd, 0x6e, 0x22, 0x8b, 0x9d, 0x8c, 0xbb, 0xce, 0xf5, 0xca,
                                     0x2d, 0x03, 0xe6, 0xdb, 0xa1, 0x0a, 0xc0, 0xbc, 0x7d, 0xcb, 0xe4,
                                     0x68, 0x0e, 0x1e, 0x42, 0xd2, 0xe9, 0x75, 0x45, 0x9b, 0x65};

} // namespace

std::string_view THash_RipeMD256::ClassName() const { return "THash_RipeMD256"; }
std::span<const uint8_t> THash_RipeMD256::TestVector() const { return kHashRipemd256TestVector; }
int32_t THash_RipeMD256::DigestSize() const { return kDigestSize; }

void THash_RipeMD256::Start() {
    Reset(kHashRipemd256InitialState);
    // Calls THash directly, since THash_MD4::Start would load the MD4 words over the ones just
    // set.
    THash::Start();
}

void THash_RipeMD256::Compress(const uint8_t* block) {
    uint32_t x[16];
    for (int i = 0; i < 16; ++i) x[i] = LoadLE32(block + 4 * i);
    ripemd::Line left{Word(0), Word(1), Word(2), Word(3)};
    // Unlike RIPEMD-128, each line has its own half of the state: words 0 to 3 on the left, 4 to 7
    // on the right.
    ripemd::Line right{Word(4), Word(5), Word(6), Word(7)};
    for (int round = 0; round < 4; ++round) {
        for (int j = round * 16; j < round * 16 + 16; ++j) {
            ripemd::LeftStep(left, j, x);
            ripemd::RightStep(right, j, x);
        }
        // These swaps are the only contact between the lines; without them the digest would be two
        // independent 128-bit halves. Steps 0-15 end with the swap of a, steps 48-63 with that of
        // d.
        switch (round) {
        case 0: std::swap(left.a, right.a); break;
        case 1: std::swap(left.b, right.b); break;
        case 2: std::swap(left.c, right.c); break;
        default: std::swap(left.d, right.d); break;
        }
    }
    // Each line is added to its own four words, and each sum reads only the word it replaces, so
    // no saved copies are needed.
    SetWord(0, Word(0) + left.a);
    SetWord(1, Word(1) + left.b);
    SetWord(2, Word(2) + left.c);
    SetWord(3, Word(3) + left.d);
    SetWord(4, Word(4) + right.a);
    SetWord(5, Word(5) + right.b);
    SetWord(6, Word(6) + right.c);
    SetWord(7, Word(7) + right.d);
    SecureZero(std::span<uint8_t>(reinterpret_cast<uint8_t*>(x), sizeof(x)));
}

const THashClass& THash_RipeMD256::Class() {
    static const THashClass cls{"THash_RipeMD256", kDigestSize,
                                [] { return std::shared_ptr<THash>(std::make_shared<THash_RipeMD256>()); }};
    return cls;
}

} // namespace zod
