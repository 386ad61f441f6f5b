// Crc32 against published vectors and against a bit-at-a-time model over
// every length and alignment the library's word-wide steps can meet, from
// start values that exercise the mapping between the engine's
// non-inverted register and the library's inverted one.
#include "engine/foundation/streams/crc32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace zod {
namespace crc32_test {
namespace {

// The polynomial division one bit at a time, without tables.
uint32_t BitwiseCrc(uint32_t crc, const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ ((crc & 1u) ? 0xEDB88320u : 0u);
    }
    return crc;
}

uint32_t CrcOf(uint32_t start, const std::string& text) {
    return Crc32(start, text.data(), static_cast<int64_t>(text.size()));
}

TEST(Crc32Test, KnownVectors) {
    EXPECT_EQ(CrcOf(0, "123456789"), 0x2DFD2D88u);
    EXPECT_EQ(CrcOf(0, "abc"), 0xCA6598D0u);
    // With the usual pre- and post-inversion the same routine gives the
    // standard CRC-32 check value.
    EXPECT_EQ(CrcOf(0xFFFFFFFFu, "123456789") ^ 0xFFFFFFFFu, 0xCBF43926u);
}

TEST(Crc32Test, NothingToHashGivesTheStartValue) {
    const char byte = 'x';
    EXPECT_EQ(Crc32(0x12345678u, nullptr, 10), 0x12345678u);
    EXPECT_EQ(Crc32(0x12345678u, &byte, 0), 0x12345678u);
    EXPECT_EQ(Crc32(0x12345678u, &byte, -1), 0x12345678u);
}

TEST(Crc32Test, MatchesTheBitwiseModelAtEveryLengthAndAlignment) {
    std::vector<uint8_t> data(300);
    uint32_t seed = 1;
    for (uint8_t& b : data) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<uint8_t>(seed >> 16);
    }
    for (const uint32_t start : {0x00000000u, 0xFFFFFFFFu, 0x5A5A5A5Au, 0x80000001u})
        for (size_t offset = 0; offset < 8; ++offset)
            for (size_t length = 0; length + offset <= data.size(); ++length)
                ASSERT_EQ(Crc32(start, data.data() + offset, static_cast<int64_t>(length)),
                          BitwiseCrc(start, data.data() + offset, length))
                    << "start " << start << " offset " << offset << " length " << length;
}

// Page-sized and larger inputs: every count of 64-byte rounds, 16-byte
// steps and tail bytes the long-input path can meet, against the model.
TEST(Crc32Test, MatchesTheBitwiseModelOnLongInputs) {
    std::vector<uint8_t> data(70000);
    uint32_t seed = 7;
    for (uint8_t& b : data) {
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<uint8_t>(seed >> 24);
    }
    struct Case {
        size_t offset, length;
    };
    const Case cases[] = {{0, 4096},  {3, 4096},     {0, 4095},  {1, 4097},  {0, 8192},   {5, 65536},
                          {0, 69999}, {7, 64 * 7 + 48 + 15}, {0, 128}, {0, 127}, {9, 1000}, {0, 64 * 1024 + 1}};
    for (const uint32_t start : {0x00000000u, 0xFFFFFFFFu, 0xDEADBEEFu})
        for (const Case& c : cases)
            ASSERT_EQ(Crc32(start, data.data() + c.offset, static_cast<int64_t>(c.length)),
                      BitwiseCrc(start, data.data() + c.offset, c.length))
                << "start " << start << " offset " << c.offset << " length " << c.length;
    // Uniform bytes, where a lane mix-up would cancel out less visibly.
    const std::vector<uint8_t> zeros(5000, 0), ones(5000, 0xFF);
    for (const auto* block : {&zeros, &ones})
        EXPECT_EQ(Crc32(0x1234u, block->data(), static_cast<int64_t>(block->size())),
                  BitwiseCrc(0x1234u, block->data(), block->size()));
}

TEST(Crc32Test, ContinuesAcrossPieces) {
    const std::string whole = "The quick brown fox jumps over the lazy dog";
    for (size_t cut = 0; cut <= whole.size(); ++cut)
        EXPECT_EQ(CrcOf(CrcOf(0, whole.substr(0, cut)), whole.substr(cut)), CrcOf(0, whole)) << cut;
}

} // namespace
} // namespace crc32_test
} // namespace zod
