// BlowfishCore against Eric Young's published vectors (fixed keys and the
// variable-length key series) and the key rules: cyclic key bytes, a cap of
// 56 bytes, and the empty key.
#include "engine/foundation/ciphers/blowfish_core.h"

#include "tests/engine/foundation/ciphers/cipher_test_support.h"

namespace zod::cipher_test {
namespace blowfish_core_test {
namespace {

TEST(BlowfishCoreTest, PublishedExamples) {
    struct Case {
        const char* key;
        const char* plain;
        const char* cipher;
    };
    const Case cases[] = {
        {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
        {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
        {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
        {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
        {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
        {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
    };
    for (const auto& c : cases) {
        ExpectKnownAnswer<BlowfishCore>(Hex(c.key), Hex(c.plain), Hex(c.cipher), "Eric Young");
    }
}

// The series that keys with the first 1, 2, ... 24 bytes of one string:
// short keys are repeated cyclically, not zero-padded.
TEST(BlowfishCoreTest, VariableKeyLengthSeries) {
    const Bytes material = Hex("F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677");
    const Bytes plain = Hex("FEDCBA9876543210");
    const char* expected[24] = {
        "F9AD597C49DB005E", "E91D21C1D961A6D6", "E9C2B70A1BC65CF3", "BE1E639408640F05", "B39E44481BDB1E6E",
        "9457AA83B1928C0D", "8BB77032F960629D", "E87A244E2CC85E82", "15750E7A4F4EC577", "122BA70B3AB64AE0",
        "3A833C9AFFC537F6", "9409DA87A90F6BF2", "884F80625060B8B4", "1F85031C19E11968", "79D9373A714CA34F",
        "93142887EE3BE15C", "03429E838CE2D14B", "A4299E27469FF67B", "AFD5AED1C1BC96A8", "10851C0E3858DA9F",
        "E6F51ED79B9DB21F", "64A6E14AFD36B46F", "80C7D7D45A5479AD", "05044B62FA52D080",
    };
    for (std::size_t length = 1; length <= 24; ++length) {
        const Bytes key(material.begin(), material.begin() + length);
        ExpectKnownAnswer<BlowfishCore>(key, plain, Hex(expected[length - 1]),
                                        "key length " + std::to_string(length));
    }
}

// Keys that must give the same schedule as a reference key.
TEST(BlowfishCoreTest, EquivalentKeys) {
    RandomBytes random(56);
    const Bytes k = random.Next(56);
    const Bytes seven(k.begin(), k.begin() + 7);
    Bytes sevenTwice = seven;
    sevenTwice.insert(sevenTwice.end(), seven.begin(), seven.end());
    Bytes longKey = k;
    const Bytes tail = random.Next(20);
    longKey.insert(longKey.end(), tail.begin(), tail.end());

    struct Case {
        const char* what;
        Bytes key;
        Bytes reference;
    };
    const Case cases[] = {
        {"a key repeated is the same key", sevenTwice, seven},
        {"bytes past 56 are ignored", longKey, k},
        {"the empty key is the zero key", {}, Bytes(8, 0)},
        {"one zero byte is the zero key", Bytes(1, 0), Bytes(56, 0)},
    };
    const Bytes block = random.Next(16);
    for (const auto& c : cases) {
        EXPECT_EQ(ToHex(Encode(Keyed<BlowfishCore>(c.key), block)),
                  ToHex(Encode(Keyed<BlowfishCore>(c.reference), block)))
            << c.what;
    }
    // And a 57th byte does not leak in: the first 56 bytes decide.
    Bytes other = longKey;
    other[56] ^= 0xff;
    EXPECT_EQ(ToHex(Encode(Keyed<BlowfishCore>(other), block)), ToHex(Encode(Keyed<BlowfishCore>(k), block)));
}

TEST(BlowfishCoreTest, EcbVectorFile) {
    const std::string path = std::string(kNistVectorDir) + "Blowfish/bf-ecb.txt";
    const auto records = ReadRsp(path);
    if (records.empty()) {
        GTEST_SKIP() << path << " not installed";
    }
    for (const auto& r : records) {
        ExpectKnownAnswer<BlowfishCore>(Hex(r.fields.at("KEY")), Hex(r.fields.at("PLAINTEXT")),
                                        Hex(r.fields.at("CIPHERTEXT")), path);
    }
}

} // namespace
} // namespace blowfish_core_test
} // namespace zod::cipher_test
