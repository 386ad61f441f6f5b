// DesCore, TripleDesCore and TripleDesWideCore against the FIPS 46/81 and
// SP 800-20 / SP 800-67 vectors and the NIST TDES files, and the key rules:
// zero padding (a 16-byte triple DES key has K3 = 0, not K3 = K1), ignored
// parity bits, and the lane and word-exchange structure of the 24-byte
// block, checked against a model built from single DES.
#include "engine/foundation/ciphers/des_core.h"

#include "tests/engine/foundation/ciphers/cipher_test_support.h"

#include <algorithm>
#include <utility>

namespace zod::cipher_test {
namespace des_core_test {
namespace {

struct KnownAnswer {
    const char* key;
    const char* plain;
    const char* cipher;
};

TEST(DesCoreTest, PublishedExamples) {
    const KnownAnswer cases[] = {
        {"0123456789ABCDEF", "4E6F772069732074", "3FA40E8A984D4815"},  // FIPS 81 "Now is t"
        {"133457799BBCDFF1", "0123456789ABCDEF", "85E813540F0AB405"},
        {"0101010101010101", "95F8A5E5DD31D900", "8000000000000000"},  // initial permutation test
        {"0101010101010101", "0000000000000000", "8CA64DE9C1B123A7"},
        {"8001010101010101", "0000000000000000", "95A8D72813DAA94D"},  // variable key
        {"7CA110454A1A6E57", "01A1D6D039776742", "690F5B0D9A26939B"},  // substitution tables
        {"0131D9619DC1376E", "5CD54CA83DEF57DA", "7A389D10354BD271"},
    };
    for (const auto& c : cases) {
        ExpectKnownAnswer<DesCore>(Hex(c.key), Hex(c.plain), Hex(c.cipher), "DES");
    }
}

// Key parity bits (the low bit of every byte) take no part; a short key is
// zero-padded; bytes past 8 are ignored.
TEST(DesCoreTest, KeyPaddingAndParity) {
    const Bytes block = Hex("0123456789ABCDEF");
    const Bytes key = Hex("0123456789ABCDEF");
    Bytes flippedParity = key;
    for (auto& b : flippedParity) {
        b ^= 1;
    }
    struct Case {
        const char* what;
        Bytes key;
        Bytes reference;
    };
    const Case cases[] = {
        {"parity bits ignored", flippedParity, key},
        {"short key zero-padded", Hex("0123456789"), Hex("0123456789000000")},
        {"empty key is the zero key", {}, Bytes(8, 0)},
        {"bytes past 8 ignored", Hex("0123456789ABCDEFFFEEDD"), key},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToHex(Encode(Keyed<DesCore>(c.key), block)), ToHex(Encode(Keyed<DesCore>(c.reference), block)))
            << c.what;
    }
}

TEST(DesCoreTest, CertificationDataFile) {
    const auto rows = ReadColumns(std::string(kCryptoppDataDir) + "descert.dat");
    if (rows.empty()) {
        GTEST_SKIP() << "descert.dat not installed";
    }
    for (const auto& row : rows) {
        ExpectKnownAnswer<DesCore>(Hex(row.at(0)), Hex(row.at(1)), Hex(row.at(2)), "descert.dat");
    }
}

TEST(TripleDesCoreTest, PublishedExamples) {
    const KnownAnswer cases[] = {
        // SP 800-67 example (three 8-byte blocks, ECB).
        {"0123456789ABCDEF23456789ABCDEF01456789ABCDEF0123",
         "5468652071756663" "6B2062726F776E20" "666F78206A756D70",
         "A826FD8CE53B855F" "CCE21C8112256FE6" "68D5C05DD9B6B900"},
        // NIST TECBMMT3, count 0.
        {"a2b5bc67da13dc92cd9d344aa238544a0e1fa79ef76810cd", "329d86bdf1bc5af4", "d946c2756d78633f"},
        // Three equal keys are single DES.
        {"0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF", "4E6F772069732074", "3FA40E8A984D4815"},
        // A 16-byte key leaves K3 = 0: E(0, D(K2, E(K1, x))), worked out with single DES.
        {"0123456789ABCDEF23456789ABCDEF01", "4E6F772069732074", "C5C5E51F290D3F63"},
    };
    for (const auto& c : cases) {
        ExpectKnownAnswer<TripleDesCore>(Hex(c.key), Hex(c.plain), Hex(c.cipher), "triple DES");
    }
}

// Encrypt-decrypt-encrypt with K1, K2, K3 read from key bytes 0-7, 8-15 and
// 16-23 of the zero-padded key, modelled with three single DES cores.
TEST(TripleDesCoreTest, ComposesThreeSingleDesOperations) {
    RandomBytes random(800);
    for (std::size_t length : {0, 5, 8, 12, 16, 20, 24, 30}) {
        const Bytes key = random.Next(length);
        Bytes padded = key;
        padded.resize(24, 0);  // past 24 bytes: cut
        const auto k1 = Keyed<DesCore>(std::span(padded).subspan(0, 8));
        const auto k2 = Keyed<DesCore>(std::span(padded).subspan(8, 8));
        const auto k3 = Keyed<DesCore>(std::span(padded).subspan(16, 8));
        const TripleDesCore core = Keyed<TripleDesCore>(key);
        for (int n = 0; n < 4; ++n) {
            const Bytes plain = random.Next(8);
            const Bytes expected = Encode(k3, Decode(k2, Encode(k1, plain)));
            EXPECT_EQ(ToHex(Encode(core, plain)), ToHex(expected)) << "key length " << length;
            EXPECT_EQ(ToHex(Decode(core, expected)), ToHex(plain)) << "key length " << length;
        }
    }
}

// The NIST TDES ECB files: KEYs means K1 = K2 = K3.
TEST(TripleDesCoreTest, NistEcbFiles) {
    const char* files[] = {"TECBinvperm", "TECBpermop", "TECBsubtab", "TECBvarkey",
                           "TECBvartext", "TECBMMT1",   "TECBMMT2",   "TECBMMT3"};
    int checked = 0;
    for (const char* name : files) {
        const std::string path = std::string(kNistVectorDir) + "3DES/ECB/" + name + ".rsp";
        for (const auto& r : ReadRsp(path)) {
            Bytes key;
            if (r.fields.count("KEYs")) {
                const Bytes k = Hex(r.fields.at("KEYs"));
                for (int i = 0; i < 3; ++i) {
                    key.insert(key.end(), k.begin(), k.end());
                }
            } else {
                for (const char* field : {"KEY1", "KEY2", "KEY3"}) {
                    const Bytes k = Hex(r.fields.at(field));
                    key.insert(key.end(), k.begin(), k.end());
                }
            }
            ExpectKnownAnswer<TripleDesCore>(key, Hex(r.fields.at("PLAINTEXT")), Hex(r.fields.at("CIPHERTEXT")),
                                             path + " " + r.section);
            ++checked;
        }
    }
    if (checked == 0) {
        GTEST_SKIP() << "TDES files not installed under " << kNistVectorDir;
    }
}

TEST(TripleDesCoreTest, ValidationDataFile) {
    const auto rows = ReadColumns(std::string(kCryptoppDataDir) + "3desval.dat");
    if (rows.empty()) {
        GTEST_SKIP() << "3desval.dat not installed";
    }
    // Row 1 is two-key and row 2 three-key triple DES; row 3 belongs to
    // DESX, a different construction, and is left out.
    for (std::size_t i = 0; i < std::min<std::size_t>(rows.size(), 2); ++i) {
        const auto& row = rows[i];
        Bytes key = Hex(row.at(0));
        if (key.size() == 16) {
            // Two-key triple DES in that file means K3 = K1, unlike our
            // zero padding; spell K3 out.
            key.insert(key.end(), key.begin(), key.begin() + 8);
        }
        ExpectKnownAnswer<TripleDesCore>(key, Hex(row.at(1)), Hex(row.at(2)), "3desval.dat");
    }
}

// Fixtures worked out with an independent single DES (OpenSSL's) and the
// lane structure: E(K1) per lane, exchange W1<->W2 and W3<->W4, D(K2),
// exchange, E(K3).
TEST(TripleDesWideCoreTest, WorkedFixtures) {
    const KnownAnswer cases[] = {
        {"0123456789ABCDEF23456789ABCDEF01456789ABCDEF0123",
         "54686520717569636B2062726F776E20666F78206A756D70",  // "The quick brown fox jump"
         "49D5A96A51C3311B0E0D50D2CC05D8856680B6BAB1887D34"},
        {"0123456789ABCDEF23456789ABCDEF01",  // K3 = 8 zero bytes
         "54686520717569636B2062726F776E20666F78206A756D70",
         "4D728CA4D5262739B62C654583E6C17C00B9A39C31603339"},
    };
    for (const auto& c : cases) {
        ExpectKnownAnswer<TripleDesWideCore>(Hex(c.key), Hex(c.plain), Hex(c.cipher), "24-byte block");
    }
}

// The same structure as a model over DesCore, on random keys and blocks.
TEST(TripleDesWideCoreTest, MatchesLaneModel) {
    auto exchange = [](Bytes b) {
        std::swap_ranges(b.begin() + 4, b.begin() + 8, b.begin() + 8);
        std::swap_ranges(b.begin() + 12, b.begin() + 16, b.begin() + 16);
        return b;
    };
    RandomBytes random(24);
    for (std::size_t length : {8, 16, 24}) {
        for (int n = 0; n < 8; ++n) {
            Bytes key = random.Next(length);
            key.resize(24, 0);
            const auto k1 = Keyed<DesCore>(std::span(key).subspan(0, 8));
            const auto k2 = Keyed<DesCore>(std::span(key).subspan(8, 8));
            const auto k3 = Keyed<DesCore>(std::span(key).subspan(16, 8));
            const Bytes plain = random.Next(24);
            const Bytes expected = Encode(k3, exchange(Decode(k2, exchange(Encode(k1, plain)))));
            const auto core = Keyed<TripleDesWideCore>(std::span(key).first(length));
            EXPECT_EQ(ToHex(Encode(core, plain)), ToHex(expected)) << "key length " << length;
            EXPECT_EQ(ToHex(Decode(core, expected)), ToHex(plain)) << "key length " << length;
        }
    }
}

} // namespace
} // namespace des_core_test
} // namespace zod::cipher_test
