// Page encryption: byte-exact fixtures for every algorithm (worked out with
// Crypto++ primitives: RIPEMD of the password, the published block cipher,
// chaining mode 0 from an all-0xFF vector), round trips, wrong passwords,
// the algorithm table, and the per-thread cache of keyed ciphers.
#include "engine/foundation/crypto/page_encryption.h"

#include "engine/foundation/crypto/cipher_classes.h"
#include "engine/foundation/crypto/hash_ripemd128.h"
#include "engine/foundation/crypto/hash_ripemd256.h"

#include "crypto_test_util.h"

#include <gtest/gtest.h>

#include <thread>

namespace zod {
namespace page_encryption_test {
namespace {

using crypto_test::Bytes;
using crypto_test::ToHex;

// The page of the fixtures: byte i is (i * 7 + 3) mod 256.
Bytes PatternPage(size_t size) {
    Bytes page(size);
    // The cast keeps the low eight bits: byte 36 is 255 and byte 37 is 262 mod 256 = 6. Since 7 is
    // odd, the first 256 bytes are all different.
    for (size_t i = 0; i < size; ++i) page[i] = static_cast<uint8_t>(i * 7 + 3);
    return page;
}

// Reduces a coded page to 32 hexadecimal characters, so that a fixture need not hold 4096 bytes.
std::string Ripemd128Hex(const Bytes& data) {
    THash_RipeMD128 hash;
    hash.Start();
    hash.Update(data);
    hash.Finish();
    return ToHex(hash.Digest());
}

// One password with its expected results. Both arrays are indexed by algorithm number, so their
// entries must stay in the order of the algorithm table.
struct Fixture {
    const char* password;
    size_t bodySize;
    // The first `bodySize` pattern bytes encrypted.
    const char* body[8];
    // RIPEMD-128 of the whole 4096-byte pattern page encrypted.
    const char* page[8];
};

// 53 and 40 bytes leave a tail for every block size (8, 16 and 24).
const Fixture kFixtures[] = {
    {"s3cret pw",
     53,
     {"316724fab3a726740e5ad23f517b571a44a10e0739e29616becece498b0085c4c75c44c830c6ec69663111f5ee7da1647d6b45e7ff",
      "bdde8838b69ba60500aa4d248682cc3f694cb99d34cca78054b8a423536ac8b27fc4cbc4768217e3712f8fb4f7a3d66f0113c19172",
      "92cdea06d5c824ee7e4c68da87b6f8f171e0cfe6f3d6105a3de55b6d1f95af0fc1c143dae8fff7b986913567502a073b0162273e04",
      "3e05e2979c42e0d3764d2f1dc248b8349d1eff667dfae2f809f0c720eee0f881d612ea04c0c3701cb72d4b5ac1fcb4dce01fc272c9",
      "58ab03092ed75753feb2943a5fbd4bbd4faddc937abe493c776fa888689f50f4e599b56685d2f19fdf6a50855bbf142ab6b397d53b",
      "8d0952196e049d8ebac25b71855f70a1f042b14c4dea0ca47afe1db6a330a357e764902cc47f124e90f2709dfaa58a2710f32f5340",
      "6df8e8e3186e977046281bf04ac166737837f4cff764ce7f91f06e66d8832266ae35086dd8ae366e4299340018c910f97c46dab521",
      "483767070a9f97ad1a72f0842cb5f50602f98777c813e95e310b96bd36731bfdb19f45fc62d15324686340830558c0be5effa20ffe"},
     {"9800fd2471b59fb0ba8963e5d066458e", "d0f68052865114410c6fc0bcddb0d2d4", "b6fb7518bb48ba90fea370d27abaf1b1",
      "208131c72ad987fbdeef4250f3f2f0d2", "e4620b730e682eae39abc3925a423f4d", "45b4f2fd674ab1176e93e687100b85eb",
      "57b345b78a07da96f1c4dcc283785d8d", "b7a68d4e79e5201ea69b1f978c836f23"}},
    // The empty password keys with the digest of empty input.
    {"",
     40,
     {"921aae09eaa54c958e111b41b3f4239e648352cc51a243e406010f7fa7854193286365fab6e54af5",
      "10fa8636324f1eaa4e6f4883e3369367111a460a95ccff07b1dfb1c38b12e034fd875fe28d210bc9",
      "ec494aa60460ff5d2452aee0aa23c0d3e32ee2e86bde738a7652f458ba2e2733cc083473042e8edc",
      "9615120a2ca9bdd1e9453ac3b0fd884ff3ceda397e429e6097d331f77fd63ebfea9d2685e3e09149",
      "d7ce35a96baffc024049db8e40246d5ce09596302f3d88275fec5b5cad3c1ce98d6c6e25a50856bf",
      "f9246c9fda9b3782c2beadc0578282bb1404fd6492e59a73058aa55cc1f6ef9e0c686997875e822e",
      "2d141331d69d41179b3bc971e9eb196003df094d96619eae9fb5a11f9f172c16660dd184c945b3bb",
      "0fdb213a2b4e21c2428c18268ce44e9e3041d56e29e828c5dca766cafabaf93690a3481375f0e9b6"},
     {"8c952bb76ab5b6b195fcdbbc793002c7", "9bc2a05a2823f5561bb6147b766b9b1e", "d4c846136f57e5e89c835e5aae694e3b",
      "f81e13c3f3892e26c1fbd33d5934b75a", "9e3900751021b6658258509f1b833129", "0657e47c9c4106ceb3d436da76f8af8e",
      "87686b8679ee525b5ffff0b81042b9c2", "ee45653b2c192c053f60b4a25278df4c"}},
};

// Compares the coded bytes with the fixtures, not just the round trip: a changed digest, chaining
// mode or start vector would still decrypt its own output but would no longer match here.
TEST(PageEncryption, FixturesForEveryAlgorithm) {
    for (const Fixture& f : kFixtures) {
        for (uint8_t algorithm = 0; algorithm < 8; ++algorithm) {
            SCOPED_TRACE(::testing::Message() << PageEncryptionAlgorithmNames[algorithm] << " password '" << f.password << "'");
            // Both calls work in place, so the decryption below acts on the very bytes just
            // compared. With 53 bytes, 48 fill whole blocks of 8, 16 or 24 and 5 are left over.
            Bytes body = PatternPage(f.bodySize);
            ASSERT_TRUE(EncryptBuffer(algorithm, body, f.password));
            EXPECT_EQ(ToHex(body), f.body[algorithm]);
            ASSERT_TRUE(DecryptBuffer(algorithm, body, f.password));
            EXPECT_EQ(body, PatternPage(f.bodySize));

            Bytes page = PatternPage(4096);
            ASSERT_TRUE(EncryptBuffer(algorithm, page, f.password));
            EXPECT_EQ(Ripemd128Hex(page), f.page[algorithm]);
        }
    }
}

TEST(PageEncryption, RoundTripAndWrongPassword) {
    for (uint8_t algorithm = 0; algorithm < 8; ++algorithm) {
        // The sizes cover an empty page, pages shorter than a block of 8 or of 24, and long pages;
        // 4072 is 4096 less 24, which blocks of 16 divide into 254 and a tail of 8.
        for (const size_t size : {size_t{0}, size_t{1}, size_t{23}, size_t{256}, size_t{4096}, size_t{4072}}) {
            SCOPED_TRACE(::testing::Message() << int(algorithm) << " size " << size);
            const Bytes plain = crypto_test::RandomBytes(size, static_cast<uint32_t>(size + algorithm));
            Bytes page = plain;
            ASSERT_TRUE(EncryptBuffer(algorithm, page, "right"));
            // An empty page has no bytes that could differ, so it skips these checks. A page of
            // one byte has only 256 possible codings, so other inputs could make one of these
            // inequalities fail by chance.
            if (size > 0) {
                EXPECT_NE(page, plain);
                // The password differs in the case of one letter alone, so the key must depend on
                // case.
                Bytes other = plain;
                ASSERT_TRUE(EncryptBuffer(algorithm, other, "Right"));
                EXPECT_NE(other, page);
                Bytes wrong = page;
                // A wrong password is not reported: the call answers true and leaves other bytes.
                // A caller has to recognise bad data by its content.
                ASSERT_TRUE(DecryptBuffer(algorithm, wrong, "wrong"));
                EXPECT_NE(wrong, plain);
            }
            ASSERT_TRUE(DecryptBuffer(algorithm, page, "right"));
            EXPECT_EQ(page, plain);
        }
    }
}

// The same page with the same key is coded the same each time: every page
// starts from the vector, whatever was coded before it.
TEST(PageEncryption, EveryPageStartsAfresh) {
    // Algorithm 5 is Twofish with blocks of 16, so 100 bytes are six blocks and a tail of 4.
    // Chaining state left over from the first page would change the second.
    Bytes first = PatternPage(100);
    Bytes second = PatternPage(100);
    ASSERT_TRUE(EncryptBuffer(5, first, "pw"));
    ASSERT_TRUE(EncryptBuffer(5, second, "pw"));
    EXPECT_EQ(first, second);
}

// 8 is the first number past the table and 255 the largest a byte can hold. Both calls answer true
// without changing the page, so true does not prove that anything was coded.
TEST(PageEncryption, AlgorithmAboveSevenLeavesTheData) {
    for (const uint8_t algorithm : {uint8_t{8}, uint8_t{255}}) {
        Bytes page = PatternPage(64);
        EXPECT_TRUE(EncryptBuffer(algorithm, page, "pw"));
        EXPECT_TRUE(DecryptBuffer(algorithm, page, "pw"));
        EXPECT_EQ(page, PatternPage(64));
        EXPECT_EQ(PageEncryptionAlgorithm(algorithm), nullptr);
    }
}

TEST(PageEncryption, AlgorithmTable) {
    struct Row {
        const char* name;
        const TCipherClass* cipher;
        const THashClass* hash;
    };
    // The row index is the algorithm number, so the order matters. Classes are compared by
    // address, which works because Class() gives the same object on each call.
    const Row rows[8] = {
        {"Rijndael_128", &TCipher_Rijndael::Class(), &THash_RipeMD128::Class()},
        {"Rijndael_256", &TCipher_Rijndael::Class(), &THash_RipeMD256::Class()},
        {"DES_Single", &TCipher_1DES::Class(), &THash_RipeMD128::Class()},
        {"DES_Triple", &TCipher_3TDES::Class(), &THash_RipeMD128::Class()},
        {"Blowfish", &TCipher_Blowfish::Class(), &THash_RipeMD256::Class()},
        {"Twofish_128", &TCipher_Twofish::Class(), &THash_RipeMD128::Class()},
        {"Twofish_256", &TCipher_Twofish::Class(), &THash_RipeMD256::Class()},
        {"Square", &TCipher_Square::Class(), &THash_RipeMD128::Class()},
    };
    for (uint8_t i = 0; i < 8; ++i) {
        const TPageEncryptionAlgorithm* row = PageEncryptionAlgorithm(i);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->Name, rows[i].name);
        EXPECT_EQ(PageEncryptionAlgorithmNames[i], rows[i].name);
        EXPECT_EQ(row->CipherClass, rows[i].cipher);
        EXPECT_EQ(row->HashClass, rows[i].hash);
    }
}

// Interleaving more (algorithm, password) pairs than the cache holds gives
// the same bytes as coding each with an empty cache.
TEST(PageEncryption, CacheNeverMixesKeys) {
    struct Use {
        uint8_t algorithm;
        const char* password;
    };
    // Seven different pairs in ten uses. Password a recurs under algorithms 0, 1 and 3, and
    // algorithm 0 takes both a and b, so a cache that compared just one half of the pair would
    // return a wrongly keyed cipher.
    const Use uses[] = {{0, "a"}, {0, "b"}, {1, "a"}, {3, "a"}, {4, "c"}, {0, "a"}, {6, "d"}, {7, "e"}, {0, "b"}, {3, "a"}};
    std::vector<Bytes> fresh;
    for (const Use& u : uses) {
        ClearPageCipherCache();
        Bytes page = PatternPage(300);
        ASSERT_TRUE(EncryptBuffer(u.algorithm, page, u.password));
        fresh.push_back(page);
    }
    // Drops the cipher of the last reference run. Round 0 then starts empty and round 1 starts
    // with whatever round 0 left, so entries from earlier uses are put to the test.
    ClearPageCipherCache();
    for (int round = 0; round < 2; ++round) {
        for (size_t i = 0; i < std::size(uses); ++i) {
            Bytes page = PatternPage(300);
            ASSERT_TRUE(EncryptBuffer(uses[i].algorithm, page, uses[i].password));
            EXPECT_EQ(page, fresh[i]) << "use " << i << " round " << round;
        }
    }
}

TEST(PageEncryption, ThreadsCodeIndependently) {
    Bytes expectedA = PatternPage(4096);
    Bytes expectedB = PatternPage(4096);
    ASSERT_TRUE(EncryptBuffer(1, expectedA, "thread a"));
    ASSERT_TRUE(EncryptBuffer(1, expectedB, "thread b"));
    // The result goes into a flag instead of a gtest check. Once it is false, the && skips the
    // remaining coding calls, so one failure in the 20 runs is kept until the end.
    auto work = [](const char* password, const Bytes* expected, bool* ok) {
        for (int i = 0; i < 20; ++i) {
            Bytes page = PatternPage(4096);
            *ok = *ok && EncryptBuffer(1, page, password) && page == *expected && DecryptBuffer(1, page, password) &&
                  page == PatternPage(4096);
        }
    };
    // Each thread writes its own flag, and the main thread reads them after join, which orders the
    // writes before the reads. Joining also keeps these locals alive while the threads use their
    // addresses.
    bool okA = true, okB = true;
    std::thread a(work, "thread a", &expectedA, &okA);
    std::thread b(work, "thread b", &expectedB, &okB);
    a.join();
    b.join();
    EXPECT_TRUE(okA);
    EXPECT_TRUE(okB);
}

} // namespace
} // namespace page_encryption_test
} // namespace zod
