// RijndaelCore against the FIPS 197 examples, the AESAVS known-answer files,
// and the key rules: zero padding and the round count chosen by key length;
// decoding runs of blocks in one call gives what decoding them one by one
// gives, in place or into another buffer.
#include "engine/foundation/ciphers/rijndael_core.h"

#include "tests/engine/foundation/ciphers/cipher_test_support.h"

namespace zod::cipher_test {
namespace rijndael_core_test {
namespace {

struct KnownAnswer {
    const char* key;
    const char* plain;
    const char* cipher;
};

TEST(RijndaelCoreTest, PublishedExamples) {
    const KnownAnswer cases[] = {
        // FIPS 197 appendix B.
        {"2b7e151628aed2a6abf7158809cf4f3c", "3243f6a8885a308d313198a2e0370734", "3925841d02dc09fbdc118597196a0b32"},
        // FIPS 197 appendix C.1 - C.3.
        {"000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff", "69c4e0d86a7b0430d8cdb78070b4c55a"},
        {"000102030405060708090a0b0c0d0e0f1011121314151617", "00112233445566778899aabbccddeeff",
         "dda97ca4864cdfe06eaf70a0ec0d7191"},
        {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f", "00112233445566778899aabbccddeeff",
         "8ea2b7ca516745bfeafc49904b496089"},
        // AESAVS GFSbox and KeySbox samples.
        {"00000000000000000000000000000000", "f34481ec3cc627bacd5dc3fb08f273e6", "0336763e966d92595a567cc9ce537f5e"},
        {"10a58869d74be5a374cf867cfb473859", "00000000000000000000000000000000", "6d251e6944b051e04eaa6fb4dbf78465"},
        {"000000000000000000000000000000000000000000000000", "1b077a6af4b7f98229de786d7516b639",
         "275cfc0413d8ccb70513c3859b1d0f72"},
        {"0000000000000000000000000000000000000000000000000000000000000000", "014730f80ac625fe84f026c60bfd547d",
         "5c9d844ed46f9885085e5d6a4f94c7d7"},
    };
    for (const auto& c : cases) {
        ExpectKnownAnswer<RijndaelCore>(Hex(c.key), Hex(c.plain), Hex(c.cipher), "FIPS 197");
    }
}

// A key is zero-padded to 32 bytes; its length picks 10, 12 or 14 rounds,
// and bytes past 32 are ignored.
TEST(RijndaelCoreTest, ShortAndLongKeysArePaddedOrCut) {
    struct Case {
        std::size_t length;
        std::size_t paddedLength;  // the standard key length it behaves as
        int rounds;
    };
    const Case cases[] = {{0, 16, 10},  {1, 16, 10},  {15, 16, 10}, {16, 16, 10}, {17, 24, 12},
                          {23, 24, 12}, {24, 24, 12}, {25, 32, 14}, {32, 32, 14}, {48, 32, 14}};
    RandomBytes random(197);
    const Bytes material = random.Next(48);
    const Bytes block = random.Next(16);
    for (const auto& c : cases) {
        const Bytes key(material.begin(), material.begin() + c.length);
        Bytes padded(material.begin(), material.begin() + std::min(c.length, c.paddedLength));
        padded.resize(c.paddedLength, 0);
        const RijndaelCore core = Keyed<RijndaelCore>(key);
        const RijndaelCore reference = Keyed<RijndaelCore>(padded);
        EXPECT_EQ(core.Rounds(), c.rounds) << "key length " << c.length;
        EXPECT_EQ(ToHex(Encode(core, block)), ToHex(Encode(reference, block))) << "key length " << c.length;
    }
}

// AESAVS known-answer and multi-block files, ECB, all three key lengths.
TEST(RijndaelCoreTest, AesavsFiles) {
    const char* kinds[] = {"GFSbox", "KeySbox", "VarKey", "VarTxt", "MMT"};
    int checked = 0;
    for (const char* kind : kinds) {
        for (int bits : {128, 192, 256}) {
            const std::string path =
                std::string(kNistVectorDir) + "AES/ECB/ECB" + kind + std::to_string(bits) + ".rsp";
            for (const auto& r : ReadRsp(path)) {
                ExpectKnownAnswer<RijndaelCore>(Hex(r.fields.at("KEY")), Hex(r.fields.at("PLAINTEXT")),
                                                Hex(r.fields.at("CIPHERTEXT")), path + " " + r.section);
                ++checked;
            }
        }
    }
    if (checked == 0) {
        GTEST_SKIP() << "AESAVS files not installed under " << kNistVectorDir;
    }
}

TEST(RijndaelCoreTest, RijndaelDataFile) {
    const auto rows = ReadColumns(std::string(kCryptoppDataDir) + "rijndael.dat");
    if (rows.empty()) {
        GTEST_SKIP() << "rijndael.dat not installed";
    }
    for (const auto& row : rows) {
        ExpectKnownAnswer<RijndaelCore>(Hex(row.at(0)), Hex(row.at(1)), Hex(row.at(2)), "rijndael.dat");
    }
}

TEST(RijndaelCoreTest, DecodeBlocksMatchesBlockByBlock) {
    RandomBytes random(4096);
    for (const std::size_t keyLength : {std::size_t{16}, std::size_t{24}, std::size_t{32}}) {
        const RijndaelCore core = Keyed<RijndaelCore>(random.Next(keyLength));
        for (const std::size_t count : {0, 1, 2, 63, 64, 65, 256}) {
            const Bytes cipher = random.Next(count * RijndaelCore::BlockSize);
            const Bytes expected = Decode(core, cipher);

            Bytes inPlace = cipher;
            core.DecodeBlocks(inPlace.data(), inPlace.data(), count);
            EXPECT_EQ(ToHex(inPlace), ToHex(expected)) << "key " << keyLength << " count " << count;

            // Into another buffer, whose neighbouring bytes stay as they were.
            Bytes other(cipher.size() + 2, 0xA5);
            core.DecodeBlocks(cipher.data(), other.data() + 1, count);
            EXPECT_EQ(ToHex(Bytes(other.begin() + 1, other.end() - 1)), ToHex(expected))
                << "key " << keyLength << " count " << count;
            EXPECT_EQ(other.front(), 0xA5);
            EXPECT_EQ(other.back(), 0xA5);
        }
    }
}

} // namespace
} // namespace rijndael_core_test
} // namespace zod::cipher_test
