// MD4, RIPEMD-128 and RIPEMD-256: published test vectors, Crypto++ as an
// oracle on random inputs and splits, the padding boundary, and the hash
// actions of the protection framework.
#include "engine/foundation/crypto/hash_md4.h"
#include "engine/foundation/crypto/hash_ripemd128.h"
#include "engine/foundation/crypto/hash_ripemd256.h"

#include "crypto_test_util.h"
#include "platform/clock/clock.h"

#include <gtest/gtest.h>

#include <string>

#ifdef QY_HAVE_CRYPTOPP
// MD4 sits in the Weak namespace of Crypto++, which its header opens only when this macro is 1, so
// the definition must come before the include. Without it CryptoPP::Weak::MD4 in the oracle test
// would not compile.
#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <cryptopp/md4.h>
#include <cryptopp/ripemd.h>
// Crypto++ reads it only while its headers are read.
#undef CRYPTOPP_ENABLE_NAMESPACE_WEAK
#endif

namespace zod {
namespace hash_test {
namespace {

using crypto_test::AsBytes;
using crypto_test::Bytes;
using crypto_test::ToHex;

// Runs one whole Start, Update, Finish cycle, so the same object can be passed again for another
// message. The digest also stays in `hash` afterwards, and a caller may drop the returned text and
// read Digest() instead.
std::string DigestHex(THash& hash, std::string_view message) {
    hash.Start();
    hash.Update(message);
    hash.Finish();
    return ToHex(hash.Digest());
}

// One expected result. `cls` points at the object Class() refers to and does not own it; `digest`
// must be lower-case hexadecimal, because it is compared as text with the output of ToHex.
struct Vector {
    const THashClass* cls;
    std::string message;
    const char* digest;
};

std::string Repeat(std::string_view s, size_t times) {
    std::string out;
    for (size_t i = 0; i < times; ++i) out += s;
    return out;
}

const std::string kAlnum = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// 80 bytes, so the message fills one 64-byte block and leaves 16 bytes for the next.
const std::string kDigits80 = Repeat("1234567890", 8);
// The parentheses matter: they select the count-and-character constructor, where braces would mean
// a list of characters. A million bytes is exactly 15625 blocks of 64, so the padding gets a block
// of its own.
const std::string kMillionA(1000000, 'a');
const std::string kLetters = "abcdefghijklmnopqrstuvwxyz";
// 56 bytes, or 448 bits: the shortest length whose padding no longer fits in the same block.
const std::string k448 = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";

// The table is built when the test calls this, not at namespace scope, so the Class() calls do not
// depend on initialization order between translation units.
std::vector<Vector> PublishedVectors() {
    const THashClass* md4 = &THash_MD4::Class();
    const THashClass* r128 = &THash_RipeMD128::Class();
    const THashClass* r256 = &THash_RipeMD256::Class();
    return {
        // RFC 1320, A.5.
        {md4, "", "31d6cfe0d16ae931b73c59d7e0c089c0"},
        {md4, "a", "bde52cb31de33e46245e05fbdbd6fb24"},
        {md4, "abc", "a448017aaf21d8525fc10ae87aa6729d"},
        {md4, "message digest", "d9130a8164549fe818874806e1c7014b"},
        {md4, kLetters, "d79e1c308aa5bbcdeea8ed63df412da9"},
        {md4, kAlnum, "043f8582f241db351ce627e153e7f0e4"},
        {md4, kDigits80, "e33b4ddc9c38f2199c3e7b164fcc0536"},
        // The RIPEMD authors' test values.
        {r128, "", "cdf26213a150dc3ecb610f18f6b38b46"},
        {r128, "a", "86be7afa339d0fc7cfc785e72f578d33"},
        {r128, "abc", "c14a12199c66e4ba84636b0f69144c77"},
        {r128, "message digest", "9e327b3d6e523062afc1132d7df9d1b8"},
        {r128, kLetters, "fd2aa607f71dc8f510714922b371834e"},
        {r128, k448, "a1aa0689d0fafa2ddc22e88b49133a06"},
        {r128, kAlnum, "d1e959eb179c911faea4624c60c5c702"},
        {r128, kDigits80, "3f45ef194732c2dbb2c4a2c769795fa3"},
        {r128, kMillionA, "4a7f5723f954eba1216c9d8f6320431f"},
        {r256, "", "02ba4c4e5f8ecd1877fc52d64d30e37a2d9774fb1e5d026380ae0168e3c5522d"},
        {r256, "a", "f9333e45d857f5d90a91bab70a1eba0cfb1be4b0783c9acfcd883a9134692925"},
        {r256, "abc", "afbd6e228b9d8cbbcef5ca2d03e6dba10ac0bc7dcbe4680e1e42d2e975459b65"},
        {r256, "message digest", "87e971759a1ce47a514d5c914c392c9018c7c46bc14465554afcdf54a5070c0e"},
        {r256, kLetters, "649d3034751ea216776bf9a18acc81bc7896118a5197968782dd1fd97d8d5133"},
        {r256, k448, "3843045583aac6c8c8d9128573e7a9809afb2a0f34ccc36ea9e72f16f6368e3f"},
        {r256, kAlnum, "5740a408ac16b720b84424ae931cbb1fe363d1d0bf4017f1a89f7ea6de77a0b8"},
        {r256, kDigits80, "06fdcc7a409548aaf91368c06a6275b553e3f099bf0ea4edfd6778df89a890dd"},
        {r256, kMillionA, "ac953744e10e31514c150d4d8d7b677342e33399788296e43ae4850ce4f97978"},
    };
}

TEST(Hash, PublishedVectors) {
    for (const Vector& v : PublishedVectors()) {
        auto hash = v.cls->Create();
        // A failure prints the message's length, not its text, since the longest message has a
        // million bytes.
        EXPECT_EQ(DigestHex(*hash, v.message), v.digest) << v.cls->Name << " of " << v.message.size() << " bytes";
        EXPECT_EQ(hash->DigestSize(), v.cls->DigestSize);
    }
}

TEST(Hash, TestVectorIsTheDigestOfAbc) {
    for (const THashClass* cls : {&THash_MD4::Class(), &THash_RipeMD128::Class(), &THash_RipeMD256::Class()}) {
        auto hash = cls->Create();
        // Called for its effect on `hash`; the digest is read from the object on the next line.
        DigestHex(*hash, "abc");
        EXPECT_EQ(ToHex(hash->TestVector()), ToHex(hash->Digest())) << cls->Name;
    }
}

// Hashing in pieces must give the digest of the whole, wherever the pieces
// fall relative to the 64-byte blocks.
TEST(Hash, PiecesGiveTheDigestOfTheWhole) {
    // 300 bytes make four full blocks and a tail of 44, so both whole blocks and a buffered
    // remainder are exercised.
    const Bytes data = crypto_test::RandomBytes(300, 7);
    for (const THashClass* cls : {&THash_MD4::Class(), &THash_RipeMD128::Class(), &THash_RipeMD256::Class()}) {
        auto whole = cls->Create();
        whole->Start();
        whole->Update(data);
        whole->Finish();
        // The sizes surround the edges: 55-byte pieces cross a block boundary in the second
        // Update, 64 stays aligned, 65 carries one byte over, and 128 passes two blocks in one
        // call.
        for (const size_t piece : {1u, 3u, 55u, 63u, 64u, 65u, 128u}) {
            auto split = cls->Create();
            split->Start();
            for (size_t at = 0; at < data.size(); at += piece) {
                // The last piece is cut to what is left, as subspan must not reach past the end:
                // with pieces of 128 the last starts at 256 and has 44 bytes.
                split->Update(std::span<const uint8_t>(data).subspan(at, std::min(piece, data.size() - at)));
            }
            split->Finish();
            EXPECT_EQ(ToHex(split->Digest()), ToHex(whole->Digest())) << cls->Name << " pieces of " << piece;
        }
    }
}

// Counts compressions, to see where Finish needs a second block.
class CountingHash : public THash_RipeMD128 {
public:
    // Forwards to the real compression after counting, so the hash state advances as usual.
    void Compress(const uint8_t* block) override {
        ++compressions;
        THash_RipeMD128::Compress(block);
    }
    // Start does not reset this, so each count needs a new object.
    int compressions = 0;
};

// Padding takes at least 9 bytes: one marker byte and an 8-byte length. 55 + 9 = 64 fits one
// block, 56 + 9 = 65 needs two; likewise 119 + 9 = 128 gives two and 120 + 9 = 129 gives three.
TEST(Hash, FiftyFiveBytesFinishInOneBlockFiftySixInTwo) {
    struct Case {
        size_t length;
        int blocks;
    };
    for (const Case c : {Case{0, 1}, Case{55, 1}, Case{56, 2}, Case{63, 2}, Case{64, 2}, Case{119, 2}, Case{120, 3}}) {
        CountingHash hash;
        hash.Start();
        hash.Update(std::string(c.length, 'x'));
        hash.Finish();
        EXPECT_EQ(hash.compressions, c.blocks) << c.length << " bytes";
    }
}

#ifdef QY_HAVE_CRYPTOPP
// The buffer is sized from the oracle itself, so one template serves both 16-byte and 32-byte
// digests.
template <class Oracle>
std::string OracleHex(const Bytes& data) {
    Oracle oracle;
    Bytes digest(oracle.DigestSize());
    oracle.CalculateDigest(digest.data(), data.data(), data.size());
    return ToHex(digest);
}

TEST(Hash, MatchesCryptoppOnRandomInputs) {
    for (uint32_t seed = 0; seed < 200; ++seed) {
        // 331 is prime, so the 200 seeds give 200 different lengths from 0 to 330; seed 0 covers
        // the empty message and seed 48 gives 336 % 331 = 5.
        const Bytes data = crypto_test::RandomBytes(seed * 7 % 331, seed);
        THash_MD4 md4;
        THash_RipeMD128 r128;
        THash_RipeMD256 r256;
        // The explicit length keeps zero bytes in the random data from ending the view early.
        const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
        ASSERT_EQ(DigestHex(md4, text), OracleHex<CryptoPP::Weak::MD4>(data)) << data.size();
        ASSERT_EQ(DigestHex(r128, text), OracleHex<CryptoPP::RIPEMD128>(data)) << data.size();
        ASSERT_EQ(DigestHex(r256, text), OracleHex<CryptoPP::RIPEMD256>(data)) << data.size();
    }
}
#endif

// --- Hash actions -------------------------------------------------------

class HashActions : public ::testing::Test {
protected:
    // 100 is not a multiple of 16 or 32, so digest-sized chunks leave a tail of 4 bytes.
    // ProcessBytes works in place, so tests pass it copies and keep this for comparison.
    Bytes data = crypto_test::RandomBytes(100, 42);
};

TEST_F(HashActions, CalculateLeavesTheDataAndFinishesTheDigest) {
    THash_RipeMD256 hash;
    Bytes copy = data;
    hash.ProcessBytes(copy, ActionCalculate);
    EXPECT_EQ(copy, data);
    THash_RipeMD256 plain;
    plain.Start();
    plain.Update(data);
    plain.Finish();
    EXPECT_EQ(ToHex(hash.Digest()), ToHex(plain.Digest()));
}

TEST_F(HashActions, DecodeUndoesEncode) {
    for (const THashClass* cls : {&THash_MD4::Class(), &THash_RipeMD128::Class(), &THash_RipeMD256::Class()}) {
        auto hash = cls->Create();
        Bytes coded = data;
        hash->ProcessBytes(coded, ActionEncode);
        // Without this check, actions that did nothing would pass the round trip.
        EXPECT_NE(coded, data) << cls->Name;
        hash->ProcessBytes(coded, ActionDecode);
        EXPECT_EQ(coded, data) << cls->Name;
    }
}

// Action 2 replaces each chunk by a digest; the first chunk's is the plain
// digest of that chunk, since the hash starts fresh.
TEST_F(HashActions, ReplaceStartsWithThePlainDigestOfTheFirstChunk) {
    THash_RipeMD128 hash;
    Bytes coded = data;
    hash.ProcessBytes(coded, ActionReplace);
    THash_RipeMD128 plain;
    plain.Start();
    plain.Update(std::span<const uint8_t>(data).first(16));
    plain.Finish();
    EXPECT_EQ(ToHex(std::span<const uint8_t>(coded).first(16)), ToHex(plain.Digest()));
    // The second chunk is only required to have changed; its exact value is not pinned here.
    EXPECT_NE(ToHex(std::span<const uint8_t>(coded).subspan(16, 16)), ToHex(std::span<const uint8_t>(data).subspan(16, 16)));
}

// Returns constant readings, so whatever noise is drawn from the clock repeats from run to run.
class FixedClock : public platform::Clock {
public:
    uint32_t GetTickCount() override { return 0; }
    void Sleep(uint32_t) override {}
    platform::SystemTime LocalTime() override { return {2024, 5, 6, 1, 13, 45, 30, 250}; }
    platform::SystemTime UniversalTime() override { return {2024, 5, 6, 1, 13, 45, 30, 250}; }
    int64_t PerformanceCounter() override { return 0x0000000100000010; }
    int64_t PerformanceFrequency() override { return 1000000; }
};

TEST_F(HashActions, RandomStartsFromANoisyDigest) {
    FixedClock clock;
    // Declared after `clock`, so it is destroyed first, while the clock it was given still exists.
    platform::ScopedClock scoped(clock);
    THash_RipeMD128 noisy;
    THash_RipeMD128 plain;
    Bytes a = data;
    Bytes b = data;
    noisy.ProcessBytes(a, ActionRandom);
    plain.ProcessBytes(b, ActionReplace);
    EXPECT_NE(a, b);
    Bytes again = data;
    // A new object shows that the repeated result does not rely on state left in `noisy`.
    THash_RipeMD128 second;
    second.ProcessBytes(again, ActionRandom);
    EXPECT_EQ(again, a) << "the same clock reading gives the same noise";
}

TEST_F(HashActions, ActionsOutsideTheSetLeaveTheData) {
    THash_RipeMD128 hash;
    hash.SetActions({ActionCalculate});
    // The braced uint8_t values keep one element type in the list, which the loop needs to deduce
    // it.
    for (const uint8_t action : {ActionEncode, ActionDecode, ActionReplace, uint8_t{5}, uint8_t{9}}) {
        Bytes copy = data;
        hash.ProcessBytes(copy, action);
        EXPECT_EQ(copy, data) << int(action);
    }
}

// A chain encodes with the chained object first and decodes with it last,
// so decoding through the same chain restores the data.
TEST_F(HashActions, ChainDecodesInReverseOrder) {
    auto inner = std::make_shared<THash_MD4>();
    auto outer = std::make_shared<THash_RipeMD256>(inner);
    Bytes coded = data;
    outer->ProcessBytes(coded, ActionEncode);
    Bytes outerOnly = data;
    THash_RipeMD256().ProcessBytes(outerOnly, ActionEncode);
    // Shows that the inner hash took part; the round trip alone would also pass if the chain
    // ignored it.
    EXPECT_NE(coded, outerOnly);
    outer->ProcessBytes(coded, ActionDecode);
    EXPECT_EQ(coded, data);
}

TEST_F(HashActions, ProcessStringGivesDigestsInTextForm) {
    THash_RipeMD128 hash;
    // Action 2 over "abc": one chunk shorter than the digest, replaced by
    // the first 3 bytes of RIPEMD-128("abc").
    EXPECT_EQ(hash.ProcessString("abc", ActionReplace, 1016), "c14a12");
}

} // namespace
} // namespace hash_test
} // namespace zod
