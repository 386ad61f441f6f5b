// The compression dispatch: names, block sizes and PPM parameters by level,
// and that every algorithm round-trips through it; nothing to do, unknown
// algorithms and data the decoders refuse quietly give False, while a
// coder's own errors reach the caller.
#include "engine/foundation/compression/compression_dispatch.h"

#include "engine/foundation/core/ezod_exception.h"
#include "sample_data.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace zod {
namespace {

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

TEST(CompressionDispatch, BlockSizeAndPpmParametersFollowTheLevel) {
    const int32_t blockSizes[] = {102400, 524288, 524288, 524288, 1048576, 1048576, 1048576, 1572864, 1572864, 1572864};
    const int32_t orders[] = {0, 2, 3, 4, 5, 7, 8, 10, 13, 16};
    const int32_t memories[] = {0, 2, 3, 7, 16, 22, 25, 40, 100, 100};
    for (uint8_t level = 0; level <= 9; ++level) {
        EXPECT_EQ(BlockSizeForLevel(level), blockSizes[level]) << int{level};
        EXPECT_EQ(PPMOrderForLevel(level), orders[level]) << int{level};
        EXPECT_EQ(PPMMemoryForLevel(level), memories[level]) << int{level};
    }
    EXPECT_EQ(BlockSizeForLevel(255), 1572864);
    EXPECT_EQ(PPMOrderForLevel(10), 0);
}

TEST(CompressionDispatch, EveryAlgorithmRoundTrips) {
    const std::vector<std::vector<uint8_t>> inputs = {{'q'}, testing_data::Text(20000), testing_data::Random(3000)};
    for (uint8_t algorithm : {caZlib, caBzip, caPPM}) {
        for (uint8_t level : {1, 3}) {
            for (size_t i = 0; i < inputs.size(); ++i) {
                HeapBuffer packed;
                int32_t packedSize = 0;
                ASSERT_TRUE(CompressBuffer(algorithm, level, inputs[i], packed, packedSize));
                HeapBuffer back;
                int32_t size = static_cast<int32_t>(inputs[i].size());
                ASSERT_TRUE(DecompressBuffer(algorithm, std::span<const uint8_t>(packed.get(), packedSize), back, size));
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
        ASSERT_TRUE(CompressBuffer(caPPM, 2, random, packed, packedSize)) << size;
        HeapBuffer back;
        int32_t backSize = static_cast<int32_t>(size);
        ASSERT_TRUE(DecompressBuffer(caPPM, std::span<const uint8_t>(packed.get(), packedSize), back, backSize));
        EXPECT_EQ(std::vector<uint8_t>(back.get(), back.get() + backSize), random);
    }
}

// False is kept for what is not an error: nothing to do, or a coder that
// refuses data without raising (zlib and PPM on corrupt or over-long input,
// PPM without a model).
TEST(CompressionDispatch, NonErrorsAnswerFalse) {
    const std::vector<uint8_t> text = testing_data::Text(2000);
    HeapBuffer out;
    int32_t size = 99;
    EXPECT_FALSE(CompressBuffer(caNone, 5, text, out, size));
    EXPECT_EQ(size, 0);
    EXPECT_FALSE(CompressBuffer(4, 5, text, out, size));
    EXPECT_FALSE(CompressBuffer(caZlib, 5, {}, out, size));
    EXPECT_FALSE(CompressBuffer(caPPM, 0, text, out, size)); // level 0 selects no PPM model
    EXPECT_FALSE(CompressBuffer(caPPM, 10, text, out, size));
    EXPECT_EQ(out, nullptr);

    const std::vector<uint8_t> random = testing_data::Random(500);
    for (uint8_t algorithm : {caNone, caZlib, caPPM, uint8_t{7}}) {
        size = 2000;
        EXPECT_FALSE(DecompressBuffer(algorithm, random, out, size)) << int{algorithm};
        EXPECT_EQ(size, 0);
        EXPECT_EQ(out, nullptr);
    }
    // A good stream that decodes to more than the expected size, and an
    // expected size of nothing.
    for (uint8_t algorithm : {caZlib, caBzip, caPPM}) {
        HeapBuffer packed;
        int32_t packedSize = 0;
        ASSERT_TRUE(CompressBuffer(algorithm, 3, text, packed, packedSize));
        if (algorithm != caBzip) {
            size = 1999;
            EXPECT_FALSE(DecompressBuffer(algorithm, std::span<const uint8_t>(packed.get(), packedSize), out, size))
                << int{algorithm};
        }
        size = 0;
        EXPECT_FALSE(DecompressBuffer(algorithm, std::span<const uint8_t>(packed.get(), packedSize), out, size));
        EXPECT_FALSE(DecompressBuffer(algorithm, {}, out, size));
    }
}

// A coder that fails with its own error is not turned into False: the
// caller gets the engine's error with the coder's text, and no buffer and a
// size of 0 are left behind.
TEST(CompressionDispatch, CoderErrorsReachTheCaller) {
    const std::vector<uint8_t> text = testing_data::Text(2000);
    HeapBuffer bzPacked;
    int32_t bzPackedSize = 0;
    ASSERT_TRUE(CompressBuffer(caBzip, 3, text, bzPacked, bzPackedSize));
    const std::span<const uint8_t> bzStream(bzPacked.get(), static_cast<size_t>(bzPackedSize));
    const std::vector<uint8_t> random = testing_data::Random(500);

    struct Case {
        const char* what;
        std::function<bool(HeapBuffer&, int32_t&)> call;
        int32_t code;
        const char* message;
    };
    const Case cases[] = {
        {"zlib level 10", [&](HeapBuffer& o, int32_t& s) { return CompressBuffer(caZlib, 10, text, o, s); }, 10085,
         "Compress buffer failed. CompAlg = 1, CompMode = 10, InSize = 2000, OutSize = 0. error - Native error: 10085"},
        {"bzip2 level 0", [&](HeapBuffer& o, int32_t& s) { return CompressBuffer(caBzip, 0, text, o, s); }, 10085,
         "Compress buffer failed. CompAlg = 2, CompMode = 0, InSize = 2000, OutSize = 0. error -2 - Native error: 10085"},
        {"bzip2 random bytes",
         [&](HeapBuffer& o, int32_t& s) {
             s = 2000;
             return DecompressBuffer(caBzip, random, o, s);
         },
         10087, "Decompress buffer failed. CompAlg = 2, InSize = 500, OutSize = 2000. error -5 - Native error: 10087"},
        {"bzip2 longer than expected",
         [&](HeapBuffer& o, int32_t& s) {
             s = 1999;
             return DecompressBuffer(caBzip, bzStream, o, s);
         },
         10087, nullptr},
    };
    for (const Case& c : cases) {
        HeapBuffer out = AllocHeapBuffer(8);
        int32_t size = 99;
        try {
            c.call(out, size);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const EZODException& e) {
            EXPECT_EQ(e.NativeError(), c.code) << c.what;
            if (c.message != nullptr) {
                EXPECT_STREQ(e.what(), c.message) << c.what;
            }
            EXPECT_NE(std::string(e.what()).find(". error -"), std::string::npos) << e.what();
        }
        EXPECT_EQ(out, nullptr) << c.what;
        EXPECT_EQ(size, 0) << c.what;
    }
}

} // namespace
} // namespace zod
