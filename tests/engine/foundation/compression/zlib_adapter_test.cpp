// The zlib adapter: round trips, the stream format, the first-buffer rule,
// decoding straight into a known size, and bad input, which must fail
// quietly without hanging or overrunning.
#include "engine/foundation/compression/zlib_adapter.h"

#include "sample_data.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <vector>

namespace zod {
namespace zlib_adapter_test {
namespace {

std::vector<uint8_t> Compress(const std::vector<uint8_t>& in, int level = 6) {
    HeapBuffer out;
    int32_t size = -1;
    ZCompressBuf(in, out, level, size);
    EXPECT_NE(out, nullptr);
    return std::vector<uint8_t>(out.get(), out.get() + size);
}

// Decompresses; an empty optional-like result (size 0, no buffer) is failure.
std::vector<uint8_t> Decompress(const std::vector<uint8_t>& in, int32_t estimate, bool& failed,
                                int32_t limit = INT32_MAX) {
    HeapBuffer out;
    int32_t size = -1;
    ZDecompressBuf(in, estimate, size, out, limit);
    failed = out == nullptr;
    EXPECT_EQ(failed, size == 0);
    return failed ? std::vector<uint8_t>() : std::vector<uint8_t>(out.get(), out.get() + size);
}

TEST(ZlibAdapter, RoundTripsEveryKindOfInputAcrossLevels) {
    const std::vector<std::vector<uint8_t>> inputs = {
        {0x41}, testing_data::AllBytes(), testing_data::Text(30000), testing_data::Random(3000),
        std::vector<uint8_t>(40000, 0)};
    for (int level : {0, 1, 6, 9}) {
        for (size_t i = 0; i < inputs.size(); ++i) {
            bool failed = true;
            // Estimates below, at and above the true size, and none.
            for (int32_t estimate : {0, 1, static_cast<int32_t>(inputs[i].size()), 10001}) {
                EXPECT_EQ(Decompress(Compress(inputs[i], level), estimate, failed), inputs[i])
                    << "level " << level << " input " << i << " estimate " << estimate;
                EXPECT_FALSE(failed);
            }
        }
    }
}

TEST(ZlibAdapter, WritesTheStandardZlibStream) {
    // "abc" at the default level: header 78 9C, a fixed-Huffman block
    // 4B 4C 4A 06 00, then the Adler-32 of "abc" (0x024D0127) big-endian.
    const std::vector<uint8_t> abc = {'a', 'b', 'c'};
    EXPECT_EQ(Compress(abc, 6), (std::vector<uint8_t>{0x78, 0x9C, 0x4B, 0x4C, 0x4A, 0x06, 0x00, 0x02, 0x4D, 0x01, 0x27}));
    EXPECT_EQ(Compress(abc, 9)[1], 0xDA);
    EXPECT_EQ(Compress(abc, 1)[1], 0x01);
}

TEST(ZlibAdapter, EmptyInputGivesAValidStreamOfNothing) {
    const std::vector<uint8_t> stream = Compress({});
    EXPECT_EQ(stream, (std::vector<uint8_t>{0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01}));
    bool failed = false;
    EXPECT_TRUE(Decompress(stream, 0, failed).empty());
}

TEST(ZlibAdapter, FirstBufferIsTheEstimateOnlyUpTo10000) {
    struct Case {
        int64_t inSize;
        int32_t estimate;
        int64_t first;
    };
    for (const Case& c : {Case{100, 10000, 10000}, Case{100, 10001, 256}, Case{100, 1, 1}, Case{100, 0, 256},
                          Case{100, -5, 256}, Case{256, 0, 256}, Case{257, 20000, 512}})
        EXPECT_EQ(ZDecompressFirstSize(c.inSize, c.estimate), c.first) << c.inSize << " " << c.estimate;
}

TEST(ZlibAdapter, RejectsAnInvalidLevelWithTheLibraryError) {
    HeapBuffer out;
    int32_t size = -1;
    const std::vector<uint8_t> in = testing_data::Text(100);
    EXPECT_THROW(ZCompressBuf(in, out, 10, size), ECompressionError);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(size, 0);
    try {
        ZCompressBuf(in, out, 42, size);
        ADD_FAILURE() << "no error for level 42";
    } catch (const EZlibError& e) {
        EXPECT_STREQ(e.what(), "error");
    }
}

// Streams no decoder may accept, made from a good stream of 20,000 bytes of
// text: random bytes, cut in half, one byte short, a flipped byte, a wrong
// checksum, a header asking for a preset dictionary (FDICT) with a valid
// check (the library would answer "need dictionary" for ever), and nothing.
std::vector<std::vector<uint8_t>> DamagedStreams() {
    const std::vector<uint8_t> good = Compress(testing_data::Text(20000));
    std::vector<uint8_t> flipped = good;
    flipped[flipped.size() / 2] ^= 0x55;
    std::vector<uint8_t> badChecksum = good;
    badChecksum.back() ^= 1;
    return {
        testing_data::Random(3000),
        std::vector<uint8_t>(good.begin(), good.begin() + static_cast<ptrdiff_t>(good.size() / 2)),
        std::vector<uint8_t>(good.begin(), good.end() - 1),
        flipped,
        badChecksum,
        {0x78, 0xBB, 0x00, 0x00, 0x00, 0x01, 0x03, 0x00},
        {},
    };
}

TEST(ZlibAdapter, BadInputFailsQuietly) {
    const std::vector<std::vector<uint8_t>> bad = DamagedStreams();
    for (size_t i = 0; i < bad.size(); ++i) {
        bool failed = false;
        EXPECT_TRUE(Decompress(bad[i], 0, failed).empty()) << i;
        EXPECT_TRUE(failed) << i;
    }
}

TEST(ZlibAdapter, OutputBeyondTheLimitFails) {
    const std::vector<uint8_t> zeros(50000, 0);
    const std::vector<uint8_t> stream = Compress(zeros);
    bool failed = false;
    EXPECT_EQ(Decompress(stream, 50000, failed, 50000), zeros);
    EXPECT_FALSE(failed);
    Decompress(stream, 0, failed, 49999);
    EXPECT_TRUE(failed);
}

std::vector<uint8_t> DecompressKnown(const std::vector<uint8_t>& in, int32_t knownSize, bool& failed) {
    HeapBuffer out;
    int32_t size = -1;
    ZDecompressKnownSize(in, knownSize, size, out);
    failed = out == nullptr;
    EXPECT_EQ(failed, size == 0);
    return failed ? std::vector<uint8_t>() : std::vector<uint8_t>(out.get(), out.get() + size);
}

TEST(ZlibAdapter, KnownSizeTakesTheWholeOutputOrFails) {
    const std::vector<uint8_t> text = testing_data::Text(30000);
    const std::vector<uint8_t> stream = Compress(text);
    const auto n = static_cast<int32_t>(text.size());
    struct Case {
        int32_t knownSize;
        bool fits;
    };
    // Exactly the size; room to spare (the result is just the bytes the
    // stream holds, for the caller's size check); one byte short; none.
    for (const Case& c : {Case{n, true}, Case{n + 1, true}, Case{2 * n, true}, Case{n - 1, false}, Case{1, false},
                          Case{0, false}, Case{-1, false}}) {
        bool failed = false;
        const std::vector<uint8_t> out = DecompressKnown(stream, c.knownSize, failed);
        EXPECT_EQ(failed, !c.fits) << c.knownSize;
        if (c.fits) {
            EXPECT_EQ(out, text) << c.knownSize;
        }
    }
}

// Streams near deflate's highest compression must not be taken for claims
// too large to trust, and claims that are too large (a damaged block
// header) still decode the stream, in bounded rounds, without allocating
// what they claim.
TEST(ZlibAdapter, KnownSizeTrustsOnlyWhatTheStreamCanHold) {
    for (const size_t size : {size_t{50000}, size_t{1} << 20}) {
        const std::vector<uint8_t> zeros(size, 0);
        const std::vector<uint8_t> stream = Compress(zeros, 9);
        bool failed = true;
        EXPECT_EQ(DecompressKnown(stream, static_cast<int32_t>(size), failed), zeros) << size;
        EXPECT_FALSE(failed);
        EXPECT_EQ(DecompressKnown(stream, INT32_MAX - 15, failed), zeros) << size;
        EXPECT_FALSE(failed);
    }
    bool failed = false;
    EXPECT_TRUE(DecompressKnown(testing_data::Random(10), INT32_MAX - 15, failed).empty());
    EXPECT_TRUE(failed);
}

TEST(ZlibAdapter, KnownSizeRefusesBadInputQuietly) {
    const std::vector<std::vector<uint8_t>> bad = DamagedStreams();
    for (size_t i = 0; i < bad.size(); ++i) {
        bool failed = false;
        EXPECT_TRUE(DecompressKnown(bad[i], 20000, failed).empty()) << i;
        EXPECT_TRUE(failed) << i;
    }
}

} // namespace
} // namespace zlib_adapter_test
} // namespace zod
