// TwofishCore against the authors' tables (the "I=1" chains for 128-, 192-
// and 256-bit keys and the fixed-key samples) and the key-length rule:
// 16- and 24-byte keys get their own schedules, every other length the
// 256-bit schedule over the key zero-padded to 32 bytes.
#include "engine/foundation/ciphers/twofish_core.h"

#include "tests/engine/foundation/ciphers/cipher_test_support.h"

namespace zod::cipher_test {
namespace twofish_core_test {
namespace {

// The authors' ecb_tbl chains: start from a zero key and block; each step's
// key is the previous plaintext followed by the leading bytes of the
// previous key, and its plaintext the previous ciphertext.
TEST(TwofishCoreTest, AuthorsChains) {
    struct Case {
        std::size_t keyLength;
        const char* first;   // ciphertext of step 1
        const char* last;    // ciphertext of step 49
    };
    const Case cases[] = {
        {16, "9F589F5CF6122C32B6BFEC2F2AE8C35A", "5D9D4EEFFA9151575524F115815A12E0"},
        {24, "EFA71F788965BD4453F860178FC19101", "E75449212BEEF9F4A390BD860A640941"},
        {32, "57FF739D4DC92C1BD7FC01700CC8216F", "37FE26FF1CF66175F5DDF4C33B97A205"},
    };
    for (const auto& c : cases) {
        Bytes key(c.keyLength, 0);
        Bytes plain(16, 0);
        for (int step = 1; step <= 49; ++step) {
            const TwofishCore core = Keyed<TwofishCore>(key);
            const Bytes cipher = Encode(core, plain);
            ASSERT_EQ(ToHex(Decode(core, cipher)), ToHex(plain)) << c.keyLength << " step " << step;
            if (step == 1) {
                EXPECT_EQ(ToHex(cipher), c.first) << c.keyLength;
            }
            if (step == 49) {
                EXPECT_EQ(ToHex(cipher), c.last) << c.keyLength;
            }
            Bytes next = plain;
            next.insert(next.end(), key.begin(), key.begin() + (c.keyLength - 16));
            key = next;
            plain = cipher;
        }
    }
}

TEST(TwofishCoreTest, FixedKeySamples) {
    const Bytes zero(16, 0);
    ExpectKnownAnswer<TwofishCore>(Hex("0123456789ABCDEFFEDCBA98765432100011223344556677"), zero,
                                   Hex("CFD1D2E5A9BE9CDF501F13B892BD2248"), "192-bit");
    ExpectKnownAnswer<TwofishCore>(Hex("0123456789ABCDEFFEDCBA987654321000112233445566778899AABBCCDDEEFF"), zero,
                                   Hex("37527BE0052334B89F0CFCCAE87CFA20"), "256-bit");
}

// Which standard key a given key length behaves as.
TEST(TwofishCoreTest, KeyLengthPicksSchedule) {
    struct Case {
        std::size_t length;
        std::size_t behavesAs;  // the zero-padded (or cut) standard key length
    };
    const Case cases[] = {{0, 32},  {1, 32},  {10, 32}, {15, 32}, {16, 16}, {17, 32},
                          {20, 32}, {24, 24}, {25, 32}, {32, 32}, {40, 32}};
    RandomBytes random(4256);
    const Bytes material = random.Next(40);
    const Bytes block = random.Next(16);
    for (const auto& c : cases) {
        const Bytes key(material.begin(), material.begin() + c.length);
        Bytes reference(material.begin(), material.begin() + std::min(c.length, c.behavesAs));
        reference.resize(c.behavesAs, 0);
        EXPECT_EQ(ToHex(Encode(Keyed<TwofishCore>(key), block)), ToHex(Encode(Keyed<TwofishCore>(reference), block)))
            << "key length " << c.length;
    }
    // A 10-byte key is not the 128-bit key it would pad to.
    Bytes as128(material.begin(), material.begin() + 10);
    as128.resize(16, 0);
    EXPECT_NE(ToHex(Encode(Keyed<TwofishCore>(std::span(material).first(10)), block)),
              ToHex(Encode(Keyed<TwofishCore>(as128), block)));
}

TEST(TwofishCoreTest, AuthorsDataFile) {
    const auto rows = ReadColumns(std::string(kCryptoppDataDir) + "twofishv.dat");
    if (rows.empty()) {
        GTEST_SKIP() << "twofishv.dat not installed";
    }
    for (const auto& row : rows) {
        ExpectKnownAnswer<TwofishCore>(Hex(row.at(0)), Hex(row.at(1)), Hex(row.at(2)), "twofishv.dat");
    }
}

} // namespace
} // namespace twofish_core_test
} // namespace zod::cipher_test
