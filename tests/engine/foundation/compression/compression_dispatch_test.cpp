// The compression dispatch: names, block sizes and PPM parameters by level,
// and that every algorithm round-trips through it; only nothing to do
// (algorithm 0 or unknown, no input, no expected size) gives False, while a
// coder that fails raises the engine's error with its reason.
#include "engine/foundation/compression/compression_dispatch.h"

#include "engine/foundation/core/ezod_exception.h"
#include "sample_data.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace zod {
namespace compression_dispatch_test {
namespace {

// Matching takes the whole name and ignores only case. There is no prefix match and no trimming,
// so "bzip2" and " ZLIB" give 0, the same answer as "NONE" and the empty string. A caller can't
// tell an unknown name from a wish for no compression.
TEST(CompressionDispatch, AlgorithmNamesIgnoreCase) {
    struct Case {
        const char* name;
        uint8_t algorithm;
    };
    for (const Case& c : {Case{"NONE", 0}, Case{"zlib", 1}, Case{"ZLib", 1}, Case{"bzip", 2}, Case{"BZIP", 2},
                          Case{"ppm", 3}, Case{"PPM", 3}, Case{"", 0}, Case{"bzip2", 0}, Case{"PPMD", 0},
                          Case{" ZLIB", 0}})
        EXPECT_EQ(StringToCompressionAlgorithm(c.name), c.algorithm) << c.name;
}

// Block sizes come in steps: level 0 has its own, then levels 1 to 3, 4 to 6 and 7 to 9 share one
// each. The PPM order and memory tables are indexed by the same level, and both start at 0 for
// level 0.
TEST(CompressionDispatch, BlockSizeAndPpmParametersFollowTheLevel) {
    const int32_t blockSizes[] = {102400, 524288, 524288, 524288, 1048576, 1048576, 1048576, 1572864, 1572864, 1572864};
    const int32_t orders[] = {0, 2, 3, 4, 5, 7, 8, 10, 13, 16};
    const int32_t memories[] = {0, 2, 3, 7, 16, 22, 25, 40, 100, 100};
    for (uint8_t level = 0; level <= 9; ++level) {
        // The level is widened to int for the message because a uint8_t would be streamed as a
        // character.
        EXPECT_EQ(BlockSizeForLevel(level), blockSizes[level]) << int{level};
        EXPECT_EQ(PPMOrderForLevel(level), orders[level]) << int{level};
        EXPECT_EQ(PPMMemoryForLevel(level), memories[level]) << int{level};
    }
    // Past level 9 the functions differ: the block size stays at the largest value, while the PPM
    // order drops back to 0 as at level 0.
    EXPECT_EQ(BlockSizeForLevel(255), 1572864);
    EXPECT_EQ(PPMOrderForLevel(10), 0);
}

TEST(CompressionDispatch, EveryAlgorithmRoundTrips) {
    // One byte is the smallest input that counts as work, since empty input answers False.
    const std::vector<std::vector<uint8_t>> inputs = {{'q'}, testing_data::Text(20000), testing_data::Random(3000)};
    for (uint8_t algorithm : {caZlib, caBzip, caPPM}) {
        for (uint8_t level : {1, 3}) {
            for (size_t i = 0; i < inputs.size(); ++i) {
                HeapBuffer packed;
                int32_t packedSize = 0;
                ASSERT_TRUE(CompressBuffer(algorithm, level, inputs[i], packed, packedSize));
                HeapBuffer back;
                // The size goes both ways: it carries the expected length in and the delivered
                // length out, so it must be set before each call.
                int32_t size = static_cast<int32_t>(inputs[i].size());
                ASSERT_TRUE(DecompressBuffer(algorithm, std::span<const uint8_t>(packed.get(), packedSize), back, size));
                // Building the vector from the returned size checks length and content together.
                EXPECT_EQ(std::vector<uint8_t>(back.get(), back.get() + size), inputs[i])
                    << int{algorithm} << " level " << int{level} << " input " << i;
            }
        }
    }
}

TEST(CompressionDispatch, IncompressibleDataStillCompressesWithPpm) {
    // Small random blocks can outgrow the usual PPM margin of 5% + 50.
    for (size_t size : {size_t{1}, size_t{40}, size_t{700}, size_t{1800}, size_t{2500}}) {
        const std::vector<uint8_t> random = testing_data::Random(size, static_cast<uint32_t>(size));
        HeapBuffer packed;
        int32_t packedSize = 0;
        // For 1800 bytes that margin is 90 + 50, so 1940 bytes in all; for a single byte it is
        // about 50. The sizes cover both the part where the fixed 50 dominates and the part where
        // the 5% does.
        ASSERT_TRUE(CompressBuffer(caPPM, 2, random, packed, packedSize)) << size;
        HeapBuffer back;
        int32_t backSize = static_cast<int32_t>(size);
        ASSERT_TRUE(DecompressBuffer(caPPM, std::span<const uint8_t>(packed.get(), packedSize), back, backSize));
        EXPECT_EQ(std::vector<uint8_t>(back.get(), back.get() + backSize), random);
    }
}

// False is kept for what is not an error: nothing to do.
TEST(CompressionDispatch, NothingToDoAnswersFalse) {
    const std::vector<uint8_t> text = testing_data::Text(2000);
    HeapBuffer out;
    // A value no call here should leave behind, so the 0 checked next must have been written by
    // the call.
    int32_t size = 99;
    EXPECT_FALSE(CompressBuffer(caNone, 5, text, out, size));
    EXPECT_EQ(size, 0);
    // 4 is the first number after PPM's 3, and 255 is the largest a uint8_t holds.
    EXPECT_FALSE(CompressBuffer(4, 5, text, out, size));
    EXPECT_FALSE(CompressBuffer(255, 5, text, out, size));
    for (uint8_t algorithm : {caZlib, caBzip, caPPM}) EXPECT_FALSE(CompressBuffer(algorithm, 5, {}, out, size));
    EXPECT_EQ(out, nullptr);

    for (uint8_t algorithm : {caZlib, caBzip, caPPM}) {
        HeapBuffer packed;
        int32_t packedSize = 0;
        ASSERT_TRUE(CompressBuffer(algorithm, 3, text, packed, packedSize));
        const std::span<const uint8_t> stream(packed.get(), static_cast<size_t>(packedSize));
        // The stream itself is valid here, so the expected size alone leads to False.
        for (const int32_t expected : {0, -1}) {
            size = expected;
            EXPECT_FALSE(DecompressBuffer(algorithm, stream, out, size)) << int{algorithm};
            EXPECT_EQ(size, 0);
        }
        // The previous call left 0, so a real size is set again; now only the empty input can give
        // False.
        size = 2000;
        EXPECT_FALSE(DecompressBuffer(algorithm, {}, out, size));
        EXPECT_EQ(size, 0);
        EXPECT_FALSE(DecompressBuffer(caNone, stream, out, size));
        size = 2000;
        EXPECT_FALSE(DecompressBuffer(9, stream, out, size));
        EXPECT_EQ(out, nullptr);
    }
}

// A coder that fails is not turned into False: the caller gets the
// engine's error with the reason after it, and no buffer and a size of 0
// are left behind.
TEST(CompressionDispatch, CoderFailuresRaiseTheEngineError) {
    // The lengths 2000 and 500 appear as InSize in the messages below, and 1999 is one less than
    // this text, so they have to change together.
    const std::vector<uint8_t> text = testing_data::Text(2000);
    const std::vector<uint8_t> random = testing_data::Random(500);
    // Streams of every coder for the 2000 bytes of text.
    std::vector<std::vector<uint8_t>> streams(4);
    for (uint8_t algorithm : {caZlib, caBzip, caPPM}) {
        HeapBuffer packed;
        int32_t packedSize = 0;
        ASSERT_TRUE(CompressBuffer(algorithm, 3, text, packed, packedSize));
        // The algorithm number is the index, which is why there are four slots; slot 0 stays
        // empty.
        streams[algorithm].assign(packed.get(), packed.get() + packedSize);
    }
    // The algorithm and level are copied because they end with this outer call, while text is held
    // by reference and lives until the test ends.
    const auto compress = [&](uint8_t algorithm, uint8_t level) {
        return [&text, algorithm, level](HeapBuffer& o, int32_t& s) {
            return CompressBuffer(algorithm, level, text, o, s);
        };
    };
    // The input is held by reference, so pass only vectors that outlive the table, as random and
    // streams do; a temporary would dangle.
    const auto decompress = [](uint8_t algorithm, const std::vector<uint8_t>& in, int32_t expected) {
        return [&in, algorithm, expected](HeapBuffer& o, int32_t& s) {
            // This replaces the caller's 99, as the decoder reads the size as the expected length.
            s = expected;
            return DecompressBuffer(algorithm, in, o, s);
        };
    };

    struct Case {
        const char* what;
        std::function<bool(HeapBuffer&, int32_t&)> call;
        int32_t code;
        const char* message; // the whole text, or nullptr to check the code and the reason's start
        const char* reason;
    };
    // Failed compression carries code 10085 and failed decompression 10087. OutSize in the text is
    // 0 when compressing and the expected size when decompressing.
    const Case cases[] = {
        {"zlib level 10", compress(caZlib, 10), 10085,
         "Compress buffer failed. CompAlg = 1, CompMode = 10, InSize = 2000, OutSize = 0. error - Native error: 10085",
         "error"},
        {"bzip2 level 0", compress(caBzip, 0), 10085,
         "Compress buffer failed. CompAlg = 2, CompMode = 0, InSize = 2000, OutSize = 0. error -2 - Native error: "
         "10085",
         "error -2"},
        {"PPM level 0", compress(caPPM, 0), 10085, nullptr, "The PPM coder made nothing"},
        {"PPM level 10", compress(caPPM, 10), 10085, nullptr, "The PPM coder made nothing"},
        {"bzip2 random bytes", decompress(caBzip, random, 2000), 10087,
         "Decompress buffer failed. CompAlg = 2, InSize = 500, OutSize = 2000. error -5 - Native error: 10087",
         "error -5"},
        {"zlib random bytes", decompress(caZlib, random, 2000), 10087, nullptr, "The zlib decoder delivered nothing"},
        {"PPM random bytes", decompress(caPPM, random, 2000), 10087, nullptr, "The PPM decoder delivered nothing"},
        {"bzip2 longer than expected", decompress(caBzip, streams[caBzip], 1999), 10087, nullptr, "error -8"},
        {"zlib longer than expected", decompress(caZlib, streams[caZlib], 1999), 10087, nullptr,
         "The zlib decoder delivered nothing"},
        {"PPM longer than expected", decompress(caPPM, streams[caPPM], 1999), 10087, nullptr,
         "The PPM decoder delivered nothing"},
    };
    for (const Case& c : cases) {
        // Starting with a live buffer and a size of 99 proves that the failing call itself clears
        // both.
        HeapBuffer out = AllocHeapBuffer(8);
        int32_t size = 99;
        try {
            c.call(out, size);
            // Reached on any normal return, True or False. The failure isn't fatal, so the
            // remaining rows still run.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const EZODException& e) {
            EXPECT_EQ(e.NativeError(), c.code) << c.what;
            const std::string text = e.what();
            if (c.message != nullptr) {
                EXPECT_EQ(text, c.message) << c.what;
            }
            // The reason must directly follow the full stop that ends the fields, as in "OutSize =
            // 2000. error -5". Only its start is compared, so text may follow it.
            EXPECT_NE(text.find(std::string(". ") + c.reason), std::string::npos) << c.what << ": " << text;
        }
        EXPECT_EQ(out, nullptr) << c.what;
        EXPECT_EQ(size, 0) << c.what;
    }
}

} // namespace
} // namespace compression_dispatch_test
} // namespace zod
