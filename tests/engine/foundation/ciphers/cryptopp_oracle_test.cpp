// Every cipher core against Crypto++ on a few hundred random keys and
// blocks, both directions. Our key rules (zero padding, cyclic Blowfish
// keys, the Twofish length rule, K3 = 0 for short triple DES keys) are
// mapped onto the standard key the oracle takes. The 24-byte-block triple
// DES is modelled from Crypto++'s single DES lanes.
#include "engine/foundation/ciphers/blowfish_core.h"
#include "engine/foundation/ciphers/des_core.h"
#include "engine/foundation/ciphers/rijndael_core.h"
#include "engine/foundation/ciphers/square_core.h"
#include "engine/foundation/ciphers/twofish_core.h"

#include "tests/engine/foundation/ciphers/cipher_test_support.h"

#if QY_HAVE_CRYPTOPP
#include <cryptopp/aes.h>
#include <cryptopp/blowfish.h>
#include <cryptopp/des.h>
#include <cryptopp/square.h>
#include <cryptopp/twofish.h>
#endif

#include <algorithm>
#include <utility>

namespace zod::cipher_test {
namespace cryptopp_oracle_test {
namespace {

#if QY_HAVE_CRYPTOPP

Bytes PaddedTo(Bytes key, std::size_t length) {
    key.resize(length, 0);
    return key;
}

// Runs one Crypto++ block transform (Encryption or Decryption class).
template <typename Transform>
Bytes Oracle(const Bytes& key, Bytes block) {
    // The key size picks the variant, so the key must already have a length Crypto++ accepts. The
    // loop has no guard for a partial last block: the input must be a whole number of blocks. The
    // block is taken by value, so the caller's copy survives the in-place coding.
    Transform transform(key.data(), key.size());
    for (std::size_t at = 0; at < block.size(); at += Transform::BLOCKSIZE) {
        transform.ProcessBlock(block.data() + at);
    }
    return block;
}

// Per core: the Crypto++ cipher and the standard key our key stands for.
template <typename Core>
struct OracleOf;

template <>
struct OracleOf<RijndaelCore> {
    using Cipher = CryptoPP::AES;
    static Bytes StandardKey(const Bytes& key) {
        const std::size_t n = std::min<std::size_t>(key.size(), 32);
        // The length is rounded up to the next AES key size: 17 bytes get seven zeros to make 24,
        // an empty key becomes 16 zeros, and 36 bytes were already cut to 32.
        return PaddedTo(Bytes(key.begin(), key.begin() + n), n <= 16 ? 16 : (n <= 24 ? 24 : 32));
    }
};

template <>
struct OracleOf<BlowfishCore> {
    using Cipher = CryptoPP::Blowfish;
    // Crypto++ takes 4 to 56 bytes; a shorter key repeated whole is the same
    // cyclic key.
    static Bytes StandardKey(const Bytes& key) {
        // An empty key needs its own case, since the loop below would append nothing and never
        // end.
        if (key.empty()) {
            return Bytes(4, 0);
        }
        Bytes out(key.begin(), key.begin() + std::min<std::size_t>(key.size(), 56));
        // The copy keeps the original period while out grows, and inserting a vector's own range
        // into itself is not allowed. Three bytes abc become abcabc; stopping at four, abca, would
        // be a different cycle.
        const Bytes unit = out;
        while (out.size() < 4) {
            out.insert(out.end(), unit.begin(), unit.end());
        }
        return out;
    }
};

template <>
struct OracleOf<DesCore> {
    using Cipher = CryptoPP::DES;
    static Bytes StandardKey(const Bytes& key) { return PaddedTo(Bytes(key.begin(), key.begin() + std::min<std::size_t>(key.size(), 8)), 8); }
};

template <>
struct OracleOf<TripleDesCore> {
    using Cipher = CryptoPP::DES_EDE3;
    // A 16-byte key gets eight zero bytes as its last third, so K3 is zero and not a repeat of K1.
    static Bytes StandardKey(const Bytes& key) { return PaddedTo(Bytes(key.begin(), key.begin() + std::min<std::size_t>(key.size(), 24)), 24); }
};

template <>
struct OracleOf<TwofishCore> {
    using Cipher = CryptoPP::Twofish;
    // Only exactly 16 or 24 bytes keep their length. Every other length goes to 32, so a 20-byte
    // key gets twelve zeros here, where the Rijndael rule would stop at 24.
    static Bytes StandardKey(const Bytes& key) {
        if (key.size() == 16 || key.size() == 24) {
            return key;
        }
        return PaddedTo(Bytes(key.begin(), key.begin() + std::min<std::size_t>(key.size(), 32)), 32);
    }
};

template <>
struct OracleOf<SquareCore> {
    using Cipher = CryptoPP::Square;
    static Bytes StandardKey(const Bytes& key) { return PaddedTo(Bytes(key.begin(), key.begin() + std::min<std::size_t>(key.size(), 16)), 16); }
};

template <typename Core>
class CryptoppOracleTest : public ::testing::Test {};

using StandardCores = ::testing::Types<RijndaelCore, BlowfishCore, DesCore, TripleDesCore, TwofishCore, SquareCore>;
// TripleDesWideCore is not in the list because it has no OracleOf specialization; the lane test
// below covers it.
TYPED_TEST_SUITE(CryptoppOracleTest, StandardCores);

TYPED_TEST(CryptoppOracleTest, AgreesOnRandomKeysAndBlocks) {
    using Core = TypeParam;
    using Cipher = typename OracleOf<Core>::Cipher;
    // The seed depends only on the core's sizes, so a failing trial comes back on every run.
    RandomBytes random(Core::BlockSize * 7919 + Core::KeySize);
    for (int trial = 0; trial < 300; ++trial) {
        // Mostly full-length keys, the rest of every length up to KeySize + 4.
        const std::size_t length = trial % 2 == 0 ? Core::KeySize : random.Below(Core::KeySize + 5);
        const Bytes key = random.Next(length);
        const Bytes standardKey = OracleOf<Core>::StandardKey(key);
        const Core core = Keyed<Core>(key);
        const Bytes plain = random.Next(2 * Core::BlockSize);
        const Bytes expected = Oracle<typename Cipher::Encryption>(standardKey, plain);
        ASSERT_EQ(ToHex(Encode(core, plain)), ToHex(expected)) << "key " << ToHex(key);
        ASSERT_EQ(ToHex(Decode(core, expected)), ToHex(plain)) << "key " << ToHex(key);
        // Here the random plain text is decoded as if it were cipher text, so decoding is also
        // compared on input that no encoding produced.
        ASSERT_EQ(ToHex(Decode(core, plain)), ToHex(Oracle<typename Cipher::Decryption>(standardKey, plain)))
            << "key " << ToHex(key);
    }
}

TEST(CryptoppOracleWideTest, AgreesWithLanesOfCryptoppDes) {
    using Enc = CryptoPP::DES::Encryption;
    using Dec = CryptoPP::DES::Decryption;
    // Swaps bytes 4-7 with 8-11 and 12-15 with 16-19. Seen as six 4-byte words, 0 1 2 3 4 5
    // becomes 0 2 1 4 3 5, so neighbouring 8-byte lanes trade halves. Applying it twice restores
    // the input.
    auto exchange = [](Bytes b) {
        std::swap_ranges(b.begin() + 4, b.begin() + 8, b.begin() + 8);
        std::swap_ranges(b.begin() + 12, b.begin() + 16, b.begin() + 16);
        return b;
    };
    RandomBytes random(2424);
    for (int trial = 0; trial < 300; ++trial) {
        // Odd trials use 0 to 28 bytes, which reaches both the zero padding and the cut at 24.
        const Bytes key = random.Next(trial % 2 == 0 ? 24 : random.Below(29));
        const Bytes padded = PaddedTo(Bytes(key.begin(), key.begin() + std::min<std::size_t>(key.size(), 24)), 24);
        const Bytes k1(padded.begin(), padded.begin() + 8);
        const Bytes k2(padded.begin() + 8, padded.begin() + 16);
        const Bytes k3(padded.begin() + 16, padded.end());
        const Bytes plain = random.Next(24);
        // Read from the inside out: encrypt with k1, exchange, decrypt with k2, exchange, encrypt
        // with k3. Each Oracle call codes the 24 bytes as three separate DES blocks under one key,
        // so only the exchanges carry data between lanes.
        const Bytes expected =
            Oracle<Enc>(k3, exchange(Oracle<Dec>(k2, exchange(Oracle<Enc>(k1, plain)))));
        const auto core = Keyed<TripleDesWideCore>(key);
        ASSERT_EQ(ToHex(Encode(core, plain)), ToHex(expected)) << "key " << ToHex(key);
        ASSERT_EQ(ToHex(Decode(core, expected)), ToHex(plain)) << "key " << ToHex(key);
    }
}

#else

// Without Crypto++ this leaves a visible skipped test in the report instead of no test at all.
TEST(CryptoppOracleTest, NotAvailable) {
    GTEST_SKIP() << "Crypto++ not installed; oracle comparison skipped";
}

#endif

} // namespace
} // namespace cryptopp_oracle_test
} // namespace zod::cipher_test
