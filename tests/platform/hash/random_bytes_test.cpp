// Random bytes: every requested byte is written and two draws differ.
#include "platform/hash/random_bytes.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace platform {
namespace {

TEST(RandomBytes, FillsTheWholeBufferAndDiffersBetweenCalls) {
    // A draw of 4096 bytes that left a byte position at its old value in
    // every one of four draws would show a short fill; chance ~ 4096/2^32.
    std::vector<std::uint8_t> first(4096, 0), touched(4096, 0);
    for (int round = 0; round < 4; ++round) {
        std::vector<std::uint8_t> bytes(4096, 0);
        RandomBytes(bytes);
        for (std::size_t i = 0; i < bytes.size(); ++i) touched[i] |= bytes[i];
        if (round == 0) first = bytes;
        else EXPECT_NE(bytes, first);
    }
    for (std::size_t i = 0; i < touched.size(); ++i) EXPECT_NE(touched[i], 0) << "byte " << i;
    std::array<std::uint8_t, 0> none{};
    RandomBytes(none);
}

} // namespace
} // namespace platform
