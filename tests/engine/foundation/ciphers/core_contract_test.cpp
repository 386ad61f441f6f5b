// The contract every cipher core keeps, run over all seven: decoding undoes
// encoding at every key length, Init replaces the whole previous schedule,
// Wipe forgets the key, copies are independent, and a block is coded in
// place at any alignment without touching the bytes around it.
#include "engine/foundation/ciphers/blowfish_core.h"
#include "engine/foundation/ciphers/des_core.h"
#include "engine/foundation/ciphers/rijndael_core.h"
#include "engine/foundation/ciphers/square_core.h"
#include "engine/foundation/ciphers/twofish_core.h"

#include "tests/engine/foundation/ciphers/cipher_test_support.h"

#include <algorithm>

namespace zod::cipher_test {
namespace core_contract_test {
namespace {

template <typename Core>
class CoreContractTest : public ::testing::Test {};

using AllCores = ::testing::Types<RijndaelCore, BlowfishCore, DesCore, TripleDesCore, TripleDesWideCore,
                                  TwofishCore, SquareCore>;
TYPED_TEST_SUITE(CoreContractTest, AllCores);

TYPED_TEST(CoreContractTest, DecodeUndoesEncodeAtEveryKeyLength) {
    using Core = TypeParam;
    RandomBytes random(Core::BlockSize * 1000 + Core::KeySize);
    for (std::size_t length = 0; length <= Core::KeySize + 8; ++length) {
        const Core core = Keyed<Core>(random.Next(length));
        const Bytes plain = random.Next(3 * Core::BlockSize);
        const Bytes cipher = Encode(core, plain);
        EXPECT_NE(ToHex(cipher), ToHex(plain)) << "key length " << length;
        EXPECT_EQ(ToHex(Decode(core, cipher)), ToHex(plain)) << "key length " << length;
    }
}

// Keying again, also from a longer key to a shorter one (fewer rounds,
// smaller schedules), must leave nothing of the earlier key behind.
TYPED_TEST(CoreContractTest, InitReplacesThePreviousSchedule) {
    using Core = TypeParam;
    RandomBytes random(7);
    const std::size_t lengths[] = {Core::KeySize, 1, Core::KeySize / 2, 16, 24};
    const Bytes block = random.Next(Core::BlockSize);
    for (std::size_t first : lengths) {
        for (std::size_t second : lengths) {
            const Bytes secondKey = random.Next(second);
            Core reused = Keyed<Core>(random.Next(first));
            reused.Init(secondKey);
            EXPECT_EQ(ToHex(Encode(reused, block)), ToHex(Encode(Keyed<Core>(secondKey), block)))
                << "key length " << first << " then " << second;
        }
    }
}

TYPED_TEST(CoreContractTest, WipeForgetsTheKeyAndCopiesAreIndependent) {
    using Core = TypeParam;
    RandomBytes random(11);
    const Bytes block = random.Next(Core::BlockSize);
    const Core keyed = Keyed<Core>(random.Next(Core::KeySize));
    const Bytes keyedCipher = Encode(keyed, block);

    Core copy = keyed;
    EXPECT_EQ(ToHex(Encode(copy, block)), ToHex(keyedCipher));
    copy.Wipe();
    EXPECT_EQ(ToHex(Encode(copy, block)), ToHex(Encode(Core(), block))) << "a wiped core is an unkeyed core";
    EXPECT_EQ(ToHex(Encode(keyed, block)), ToHex(keyedCipher)) << "wiping a copy changed the original";
}

TYPED_TEST(CoreContractTest, CodesInPlaceAtAnyAlignment) {
    using Core = TypeParam;
    constexpr std::size_t kGuard = 16;
    RandomBytes random(13);
    const Core core = Keyed<Core>(random.Next(Core::KeySize));
    const Bytes plain = random.Next(Core::BlockSize);
    const Bytes cipher = Encode(core, plain);
    for (std::size_t offset = 0; offset < 8; ++offset) {
        Bytes buffer(kGuard + Core::BlockSize + kGuard, 0xA5);
        uint8_t* at = buffer.data() + kGuard + offset;
        std::copy(plain.begin(), plain.end(), at);
        Bytes expected = buffer;
        std::copy(cipher.begin(), cipher.end(), expected.begin() + kGuard + offset);

        core.EncodeBlock(at);
        EXPECT_EQ(ToHex(buffer), ToHex(expected)) << "offset " << offset;
        core.DecodeBlock(at);
        EXPECT_TRUE(std::equal(plain.begin(), plain.end(), at)) << "offset " << offset;
    }
}

} // namespace
} // namespace core_contract_test
} // namespace zod::cipher_test
