// The password check of header block 2: a block made with one password
// opens with that password only, under every algorithm, and its checksum is
// that of the plain check bytes.
#include "engine/foundation/crypto/page_encryption.h"
#include "engine/foundation/streams/crc32.h"
#include "engine/storage/format/password_check_block.h"
#include "tests/engine/storage/format/byte_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace zod {
namespace {

std::array<uint8_t, 256> PlainCheckBytes() {
    std::array<uint8_t, 256> plain{};
    for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<uint8_t>((i * 7 + 3) % 255);
    return plain;
}

TEST(PasswordCheck, OpensWithItsOwnPasswordOnlyUnderEveryAlgorithm) {
    const std::array<uint8_t, 256> plain = PlainCheckBytes();
    for (uint8_t algorithm = 0; algorithm < kPageEncryptionAlgorithmCount; ++algorithm) {
        SCOPED_TRACE(static_cast<int>(algorithm));
        const TZODPasswordCheckBlock block = MakeCheckBlock({"Secret#1", algorithm}, plain);
        EXPECT_EQ(block.BlockSize, 280);
        EXPECT_EQ(block.CryptoAlgorithm, algorithm);
        // The checksum is taken before encryption; the stored bytes are coded.
        EXPECT_EQ(block.CheckCRC, Crc32(0, plain.data(), 256));
        EXPECT_NE(block.CheckBytes, plain);
        std::array<uint8_t, 256> decrypted = block.CheckBytes;
        ASSERT_TRUE(DecryptBuffer(algorithm, decrypted, "Secret#1"));
        EXPECT_EQ(decrypted, plain);

        EXPECT_TRUE(IsPasswordValid(block, "Secret#1"));
        EXPECT_NO_THROW(CheckPassword(block, "Secret#1"));
        for (const char* wrong : {"Secret#2", "secret#1", "", "Secret#1 "}) {
            EXPECT_FALSE(IsPasswordValid(block, wrong)) << wrong;
            format_test::ExpectZODError([&] { CheckPassword(block, wrong); }, 30445,
                                        "Cannot open database - incorrect password - Native error: 30445");
        }
    }
}

TEST(PasswordCheck, BlockNamesTheAlgorithmThatOpensIt) {
    // A block made under algorithm 4 is checked under 4, whatever algorithm
    // the caller's record would name; relabelling it breaks the check.
    TZODPasswordCheckBlock block = MakeCheckBlock({"pw", 4}, PlainCheckBytes());
    EXPECT_TRUE(IsPasswordValid(block, "pw"));
    block.CryptoAlgorithm = 5;
    EXPECT_FALSE(IsPasswordValid(block, "pw"));
}

TEST(PasswordCheck, DamagedCheckBytesOrChecksumRefuseTheRightPassword) {
    TZODPasswordCheckBlock damagedBytes = MakeCheckBlock({"pw", 0}, PlainCheckBytes());
    damagedBytes.CheckBytes[100] ^= 0x01;
    EXPECT_FALSE(IsPasswordValid(damagedBytes, "pw"));

    TZODPasswordCheckBlock damagedCRC = MakeCheckBlock({"pw", 0}, PlainCheckBytes());
    damagedCRC.CheckCRC ^= 0x80000000u;
    EXPECT_FALSE(IsPasswordValid(damagedCRC, "pw"));
}

TEST(PasswordCheck, RandomCheckBytesStayBelow255) {
    for (uint8_t algorithm : {0, 3, 7}) {
        const TZODPasswordCheckBlock block = MakeCheckBlock({"Random", algorithm});
        std::array<uint8_t, 256> plain = block.CheckBytes;
        ASSERT_TRUE(DecryptBuffer(algorithm, plain, "Random"));
        EXPECT_TRUE(std::all_of(plain.begin(), plain.end(), [](uint8_t b) { return b <= 254; }));
        EXPECT_TRUE(IsPasswordValid(block, "Random"));
    }
}

TEST(PasswordCheck, AlgorithmAboveSevenIsRefused) {
    // The coder leaves bytes alone above 7: such a block would check out
    // under any password, so a "protected" file would open for everybody.
    for (uint8_t algorithm : {8, 9, 255}) {
        format_test::ExpectZODError([&] { MakeCheckBlock({"pw", algorithm}, PlainCheckBytes()); }, 10473,
                                    "Cannot encrypt password check block - Native error: 10473");
    }
}

} // namespace
} // namespace zod
