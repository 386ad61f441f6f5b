// The bzip2 adapter: round trips, the stream format, and bad input, which
// must raise the decompression error (never hang on truncated data).
#include "engine/foundation/compression/bzip2_adapter.h"

#include "sample_data.h"

#include <gtest/gtest.h>

#include <bzlib.h>

#include <vector>

namespace zod {
namespace bzip2_adapter_test {
namespace {

// The size starts at -1 so that a call that forgets to set it cannot pass for an empty result. The
// bytes are copied out before the buffer is released on return.
std::vector<uint8_t> Compress(const std::vector<uint8_t>& in, int blockSize100k = 9) {
    HeapBuffer out;
    int32_t size = -1;
    BZCompressBuf(in, out, blockSize100k, size);
    EXPECT_NE(out, nullptr);
    return std::vector<uint8_t>(out.get(), out.get() + size);
}

std::vector<uint8_t> Decompress(const std::vector<uint8_t>& in, int32_t estimate, int32_t limit = INT32_MAX) {
    HeapBuffer out;
    int32_t size = -1;
    BZDecompressBuf(in, estimate, size, out, limit);
    // The adapter's rule for empty output: there is no buffer exactly when the size is 0. It is
    // checked on each successful call made through this helper.
    EXPECT_EQ(out == nullptr, size == 0);
    return size == 0 ? std::vector<uint8_t>() : std::vector<uint8_t>(out.get(), out.get() + size);
}

// The library code of the decompression error raised, 0 for none.
int DecompressionCode(const std::vector<uint8_t>& in, int32_t estimate = 0, int32_t limit = INT32_MAX) {
    try {
        Decompress(in, estimate, limit);
    } catch (const EBZDecompressionError& e) {
        // The message carries the same library code as Code(), so BZ_DATA_ERROR (-4) reads "error
        // -4".
        EXPECT_EQ(e.Message(), platform::Format("error %d", e.Code()));
        return e.Code();
    }
    // 0 cannot be mistaken for a failure, because bzlib's error codes are negative.
    return 0;
}

TEST(Bzip2Adapter, RoundTripsEveryKindOfInput) {
    const std::vector<std::vector<uint8_t>> inputs = {{0x41}, testing_data::AllBytes(), testing_data::Text(30000),
                                                      testing_data::Random(3000), std::vector<uint8_t>(30000, 7)};
    for (int blockSize : {1, 9}) {
        for (size_t i = 0; i < inputs.size(); ++i) {
            // The estimate is a hint and must not change the result: 0 gives none, 1 is far too
            // small for the 30000-byte inputs and forces growth, and the last is exact.
            for (int32_t estimate : {0, 1, static_cast<int32_t>(inputs[i].size())})
                EXPECT_EQ(Decompress(Compress(inputs[i], blockSize), estimate), inputs[i])
                    << "block size " << blockSize << " input " << i << " estimate " << estimate;
        }
    }
}

TEST(Bzip2Adapter, WritesABzip2StreamWithTheBlockSizeInItsHeader) {
    const std::vector<uint8_t> stream = Compress(testing_data::Text(1000), 3);
    ASSERT_GE(stream.size(), 10u);
    EXPECT_EQ(std::vector<uint8_t>(stream.begin(), stream.begin() + 4), (std::vector<uint8_t>{'B', 'Z', 'h', '3'}));
    // Block magic 0x314159265359 follows the stream header.
    EXPECT_EQ(std::vector<uint8_t>(stream.begin() + 4, stream.begin() + 10),
              (std::vector<uint8_t>{0x31, 0x41, 0x59, 0x26, 0x53, 0x59}));
}

TEST(Bzip2Adapter, EmptyInputGivesAValidStreamOfNothing) {
    const std::vector<uint8_t> stream = Compress({}, 9);
    // Header, end-of-stream magic 0x177245385090 and a zero combined CRC.
    EXPECT_EQ(stream, (std::vector<uint8_t>{'B', 'Z', 'h', '9', 0x17, 0x72, 0x45, 0x38, 0x50, 0x90, 0, 0, 0, 0}));
    // Success is checked apart from emptiness, since an empty vector alone would not show that no
    // error was raised.
    EXPECT_EQ(DecompressionCode(stream), 0);
    EXPECT_TRUE(Decompress(stream, 0).empty());
}

TEST(Bzip2Adapter, RejectsAnInvalidBlockSizeWithTheLibraryCode) {
    const std::vector<uint8_t> in = testing_data::Text(100);
    // Valid block sizes run from 1 to 9, so these values lie just outside both ends, plus a
    // negative one.
    for (int blockSize : {0, 10, -1}) {
        HeapBuffer out;
        int32_t size = -1;
        try {
            BZCompressBuf(in, out, blockSize, size);
            ADD_FAILURE() << blockSize;
        } catch (const EBZCompressionError& e) {
            EXPECT_EQ(e.Code(), BZ_PARAM_ERROR);
            EXPECT_STREQ(e.what(), "error -2");
        }
        // The buffer is declared outside the try block so that it can be checked here: a failed
        // call must leave it null.
        EXPECT_EQ(out, nullptr);
    }
}

TEST(Bzip2Adapter, BadInputRaisesTheDecompressionError) {
    const std::vector<uint8_t> good = Compress(testing_data::Text(250000), 1); // three blocks
    std::vector<uint8_t> flipped = good;
    // A third of the way in lies well behind the stream header, so the magic still matches and the
    // damage shows up in the block data.
    flipped[flipped.size() / 3] ^= 0x10;
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
        int code;
    };
    const std::vector<Case> cases = {
        {"random bytes", testing_data::Random(3000), BZ_DATA_ERROR_MAGIC},
        {"flipped bit", flipped, BZ_DATA_ERROR},
        // Truncation after some output: the library would answer "ok" for ever.
        {"cut in the last block", std::vector<uint8_t>(good.begin(), good.end() - 20), BZ_UNEXPECTED_EOF},
        {"cut before the end mark", std::vector<uint8_t>(good.begin(), good.end() - 1), BZ_UNEXPECTED_EOF},
    };
    for (const Case& c : cases) EXPECT_EQ(DecompressionCode(c.data), c.code) << c.name;
}

TEST(Bzip2Adapter, TruncationBeforeAnyOutputGivesNothing) {
    const std::vector<uint8_t> good = Compress(testing_data::Text(5000), 9);
    // Twenty bytes hold the 4-byte header, the 6-byte block magic, the 4-byte block checksum and 6
    // bytes more. The single block is incomplete, so nothing can be decoded, unlike the cuts above
    // that follow finished blocks.
    const std::vector<uint8_t> cut(good.begin(), good.begin() + 20);
    EXPECT_EQ(DecompressionCode(cut), 0);
    EXPECT_TRUE(Decompress(cut, 0).empty());
}

TEST(Bzip2Adapter, OutputBeyondTheLimitFails) {
    const std::vector<uint8_t> text = testing_data::Text(40000);
    const std::vector<uint8_t> stream = Compress(text);
    // The limit is inclusive: 40000 bytes pass with a limit of 40000 and fail with 39999.
    EXPECT_EQ(Decompress(stream, 0, 40000), text);
    EXPECT_EQ(DecompressionCode(stream, 0, 39999), BZ_OUTBUFF_FULL);
    // With the estimate already at the limit there is no room left to grow, and the same code must
    // come out as when growth from 0 reaches the limit.
    EXPECT_EQ(DecompressionCode(stream, 39999, 39999), BZ_OUTBUFF_FULL);
}

} // namespace
} // namespace bzip2_adapter_test
} // namespace zod
