// SquareCore against the authors' vectors and the key rule (zero padding to
// 16 bytes, bytes past 16 ignored).
#include "engine/foundation/ciphers/square_core.h"

#include "tests/engine/foundation/ciphers/cipher_test_support.h"

namespace zod::cipher_test {
namespace square_core_test {
namespace {

TEST(SquareCoreTest, AuthorsVectors) {
    struct Case {
        const char* key;
        const char* plain;
        const char* cipher;
    };
    const Case cases[] = {
        {"00000000000000000000000000000000", "00000000000000000000000000000000", "3C00428F8ABBC0B84F057CC19C26F8CF"},
        {"000102030405060708090A0B0C0D0E0F", "00000000000000000000000000000000", "FF596FA668BFC3014200AE01E2BBA0A0"},
        {"000102030405060708090A0B0C0D0E0F", "000102030405060708090A0B0C0D0E0F", "7C3491D94994E70F0EC2E7A5CCB5A14F"},
        {"915F4619BE41B2516355A50110A9CE91", "21A5DBEE154B8F6D6FF33B98F448E95A", "3388801F66E7FCC0BCE522A23A4F0C7F"},
    };
    for (const auto& c : cases) {
        ExpectKnownAnswer<SquareCore>(Hex(c.key), Hex(c.plain), Hex(c.cipher), "Square");
    }
}

// Each case encodes one block under two keys and expects equal results, so the test shows that
// both keys act alike but not that the output is right; AuthorsVectors covers that.
TEST(SquareCoreTest, KeyPadding) {
    struct Case {
        const char* what;
        Bytes key;
        Bytes reference;
    };
    // The short key has 6 bytes and its reference adds ten zeros; the long key has 18 bytes and
    // its reference drops the two trailing FF bytes.
    const Case cases[] = {
        {"short key zero-padded", Hex("000102030405"), Hex("00010203040500000000000000000000")},
        {"empty key is the zero key", {}, Bytes(16, 0)},
        {"bytes past 16 ignored", Hex("000102030405060708090A0B0C0D0E0FFFFF"), Hex("000102030405060708090A0B0C0D0E0F")},
    };
    const Bytes block = Hex("00112233445566778899AABBCCDDEEFF");
    for (const auto& c : cases) {
        EXPECT_EQ(ToHex(Encode(Keyed<SquareCore>(c.key), block)), ToHex(Encode(Keyed<SquareCore>(c.reference), block)))
            << c.what;
    }
}

TEST(SquareCoreTest, AuthorsDataFile) {
    const auto rows = ReadColumns(std::string(kCryptoppDataDir) + "squareva.dat");
    // An empty result skips the test instead of failing it, so a green run without the data file
    // says nothing about these vectors.
    if (rows.empty()) {
        GTEST_SKIP() << "squareva.dat not installed";
    }
    for (const auto& row : rows) {
        // Columns are taken by position as key, plaintext and ciphertext, the same order as the
        // fields of the table in AuthorsVectors.
        ExpectKnownAnswer<SquareCore>(Hex(row.at(0)), Hex(row.at(1)), Hex(row.at(2)), "squareva.dat");
    }
}

} // namespace
} // namespace square_core_test
} // namespace zod::cipher_test
