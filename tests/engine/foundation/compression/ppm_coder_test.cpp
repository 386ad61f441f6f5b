// The PPM coder: the header word, round trips of every kind of input at
// every level the engine uses, determinism, the model restart when memory
// runs out, output bounds, and corrupt input (fails, never hangs or
// overruns).
#include "engine/foundation/compression/ppm_coder.h"

#include "engine/foundation/compression/compression_dispatch.h"
#include "engine/foundation/compression/ppm_model.h"
#include "sample_data.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace zod {
namespace ppm_coder_test {
namespace {

struct Level {
    int32_t order;
    int32_t memoryMB;
};

// The levels 1..9 of the compression dispatch.
std::vector<Level> EngineLevels() {
    std::vector<Level> levels;
    for (uint8_t level = 1; level <= 9; ++level) levels.push_back({PPMOrderForLevel(level), PPMMemoryForLevel(level)});
    return levels;
}

std::vector<uint8_t> Compress(const std::vector<uint8_t>& in, Level level, size_t capacity = 0) {
    std::vector<uint8_t> out(capacity != 0 ? capacity : in.size() + in.size() / 20 + 50);
    const int32_t n = PPMCompress(in, out, level.memoryMB, level.order);
    out.resize(static_cast<size_t>(n));
    return out;
}

// Decompresses into a buffer of `expected` bytes; answers the bytes made.
std::vector<uint8_t> Decompress(const std::vector<uint8_t>& in, size_t expected, int32_t& result) {
    std::vector<uint8_t> out(expected);
    result = PPMDecompress(in, out);
    out.resize(static_cast<size_t>(std::max(result, 0)));
    return out;
}

uint32_t HeaderOf(const std::vector<uint8_t>& stream) {
    return stream[0] | (uint32_t{stream[1]} << 8) | (uint32_t{stream[2]} << 16) | (uint32_t{stream[3]} << 24);
}

TEST(PpmCoder, HeaderWordCarriesOrderMemoryAndVariant) {
    struct Case {
        uint8_t level;
        uint32_t word;
    };
    // Level 5: order 7 (6), 22 MB (21 = 0x15), variant 6 -> 0x6156.
    for (const Case& c : {Case{1, 0x6011}, Case{5, 0x6156}, Case{9, 0x663F}}) {
        EXPECT_EQ(PPMHeaderWord(PPMOrderForLevel(c.level), PPMMemoryForLevel(c.level)), c.word);
        if (c.level == 9) continue; // its 100 MB model is exercised elsewhere
        const std::vector<uint8_t> stream =
            Compress({'x'}, Level{PPMOrderForLevel(c.level), PPMMemoryForLevel(c.level)});
        ASSERT_GE(stream.size(), 4u);
        EXPECT_EQ(HeaderOf(stream), c.word) << int{c.level};
    }
}

TEST(PpmCoder, RoundTripsMixedInputAtEveryEngineLevel) {
    // One input with every kind of content: all byte values, noise, a long
    // run and text, so that each level's model meets all of them.
    std::vector<uint8_t> mixed = testing_data::AllBytes();
    const std::vector<uint8_t> noise = testing_data::Random(3000);
    const std::vector<uint8_t> text = testing_data::Text(20000);
    mixed.insert(mixed.end(), noise.begin(), noise.end());
    mixed.insert(mixed.end(), 8000, 'a');
    mixed.insert(mixed.end(), text.begin(), text.end());
    for (const Level& level : EngineLevels()) {
        const std::vector<uint8_t> stream = Compress(mixed, level);
        ASSERT_GE(stream.size(), 4u) << "order " << level.order;
        EXPECT_LT(stream.size(), mixed.size() / 2) << "order " << level.order;
        int32_t result = -1;
        EXPECT_EQ(Decompress(stream, mixed.size(), result), mixed) << "order " << level.order;
    }
}

TEST(PpmCoder, RoundTripsTinyInputsAtEveryOrder) {
    // The model directly, on a small heap: the order alone shapes these.
    const std::vector<std::vector<uint8_t>> inputs = {{}, {0x00}, {0xFF}, {'a', 'b'}, testing_data::AllBytes()};
    PpmSubAllocator allocator;
    ASSERT_TRUE(allocator.Start(int64_t{1} << 20));
    PpmModel model(allocator);
    for (int order = PpmModel::MinOrder; order <= PpmModel::MaxOrder; ++order) {
        for (size_t i = 0; i < inputs.size(); ++i) {
            std::vector<uint8_t> stream(inputs[i].size() * 2 + 64);
            const size_t written = model.Encode(inputs[i], stream, order);
            ASSERT_GT(written, 0u);
            std::vector<uint8_t> back(inputs[i].size());
            EXPECT_EQ(model.Decode(std::span<const uint8_t>(stream.data(), written), back, order),
                      static_cast<int64_t>(inputs[i].size()))
                << "order " << order << " input " << i;
            EXPECT_EQ(back, inputs[i]) << "order " << order << " input " << i;
        }
    }
}

TEST(PpmCoder, RoundTripsAMegabyteOfTextAtTheHighestLevel) {
    const std::vector<uint8_t> text = testing_data::Text(1 << 20);
    const Level level{PPMOrderForLevel(9), PPMMemoryForLevel(9)};
    const std::vector<uint8_t> stream = Compress(text, level);
    EXPECT_LT(stream.size(), text.size() / 6);
    int32_t result = -1;
    EXPECT_EQ(Decompress(stream, text.size(), result), text);
}

TEST(PpmCoder, SameInputGivesTheSameBytes) {
    const std::vector<uint8_t> text = testing_data::Text(30000);
    const Level level{7, 22};
    const std::vector<uint8_t> first = Compress(text, level);
    Compress(testing_data::Random(5000), level); // leaves no trace in the next call
    EXPECT_EQ(Compress(text, level), first);
}

TEST(PpmCoder, ModelRestartsWhenMemoryRunsOutAndStillRoundTrips) {
    // Drives the model directly to see that the restart path was taken.
    const std::vector<uint8_t> data = [] {
        std::vector<uint8_t> v = testing_data::Random(200000, 9);
        for (uint8_t& b : v) b &= 0x3F; // many distinct high-order contexts
        return v;
    }();
    PpmSubAllocator allocator;
    ASSERT_TRUE(allocator.Start(int64_t{1} << 20));
    PpmModel model(allocator);
    std::vector<uint8_t> stream(data.size() * 2);
    const size_t written = model.Encode(data, stream, 16);
    ASSERT_GT(written, 0u);
    const int restarts = model.Restarts();
    EXPECT_GT(restarts, 0);
    std::vector<uint8_t> back(data.size());
    EXPECT_EQ(model.Decode(std::span<const uint8_t>(stream.data(), written), back, 16),
              static_cast<int64_t>(data.size()));
    EXPECT_EQ(model.Restarts(), restarts);
    EXPECT_EQ(back, data);

    // With room enough the same data never restart the model.
    ASSERT_TRUE(allocator.Start(int64_t{32} << 20));
    ASSERT_GT(model.Encode(data, stream, 16), 0u);
    EXPECT_EQ(model.Restarts(), 0);
}

TEST(PpmCoder, RefusesBadParametersAndOutputThatDoesNotFit) {
    const std::vector<uint8_t> text = testing_data::Text(1000);
    std::vector<uint8_t> out(2000);
    for (const Level& bad : {Level{1, 2}, Level{17, 2}, Level{4, 0}, Level{4, 257}})
        EXPECT_EQ(PPMCompress(text, out, bad.memoryMB, bad.order), 0) << bad.order << " " << bad.memoryMB;

    const std::vector<uint8_t> random = testing_data::Random(1000);
    const size_t needed = Compress(random, Level{4, 7}, 4000).size();
    ASSERT_GT(needed, 4u);
    std::vector<uint8_t> tight(needed + 8, 0xEE);
    EXPECT_EQ(PPMCompress(random, std::span<uint8_t>(tight.data(), needed - 1), 7, 4), 0);
    for (size_t i = needed - 1; i < tight.size(); ++i) EXPECT_EQ(tight[i], 0xEE) << i; // nothing past the span
    EXPECT_EQ(PPMCompress(random, std::span<uint8_t>(tight.data(), needed), 7, 4), static_cast<int32_t>(needed));
}

TEST(PpmCoder, RefusesHeadersOfOtherVariantsOrOrders) {
    std::vector<uint8_t> stream = Compress(testing_data::Text(500), Level{4, 7});
    int32_t result = -1;
    ASSERT_EQ(HeaderOf(stream), 0x6063u);
    for (uint32_t word : {0x5063u, 0x7063u, 0x16063u, 0x6060u}) { // variants F and H, high bits, order 1
        std::vector<uint8_t> other = stream;
        for (int i = 0; i < 4; ++i) other[static_cast<size_t>(i)] = static_cast<uint8_t>(word >> (8 * i));
        Decompress(other, 500, result);
        EXPECT_EQ(result, 0) << std::hex << word;
    }
    Decompress({0x63, 0x60}, 500, result);
    EXPECT_EQ(result, 0);
}

TEST(PpmCoder, ModelMemoryCostsWhatTheDataUseNotWhatTheHeaderNames) {
    // The header word names the model's memory whatever the data's length;
    // a few bytes naming 256 MB must not have the coder clear or write
    // 256 MB (a corrupt BLOB would otherwise cost that much per read).
    constexpr int64_t OneMB = int64_t{1} << 20;
    const std::vector<uint8_t> text = testing_data::Text(16);
    std::vector<uint8_t> packed(100);
    const int32_t n = PPMCompress(text, packed, 256, 6);
    ASSERT_GT(n, 4);
    packed.resize(static_cast<size_t>(n));
    ASSERT_EQ(HeaderOf(packed), PPMHeaderWord(6, 256));
    const PPMModelUse compressed = PPMLastModelUse();

    int32_t result = -1;
    EXPECT_EQ(Decompress(packed, text.size(), result), text);
    const PPMModelUse decompressed = PPMLastModelUse();

    // Nine bytes: the header word of order 6 and 256 MB, then noise.
    const std::vector<uint8_t> corrupt = {0xF5, 0x6F, 0x00, 0x00, 0x12, 0x34, 0x56, 0x78, 0x9A};
    Decompress(corrupt, 16, result);
    EXPECT_LE(result, 16);
    const PPMModelUse damaged = PPMLastModelUse();

    struct Case {
        const char* what;
        PPMModelUse use;
    };
    for (const Case& c : {Case{"compress", compressed}, Case{"decompress", decompressed}, Case{"corrupt", damaged}}) {
        EXPECT_EQ(c.use.heapBytes, 256 * OneMB) << c.what;
        EXPECT_GT(c.use.touchedBytes, 128 * 12) << c.what; // the root's 256 states at least
        EXPECT_LT(c.use.touchedBytes, 64 * 1024) << c.what;
    }

    // The count is not merely small: a model that runs out of memory and
    // restarts has been handed all of it.
    std::vector<uint8_t> data = testing_data::Random(200000, 9);
    for (uint8_t& b : data) b &= 0x3F;
    std::vector<uint8_t> stream(data.size() * 2);
    ASSERT_GT(PPMCompress(data, stream, 1, 16), 0);
    EXPECT_EQ(PPMLastModelUse().heapBytes, OneMB);
    EXPECT_EQ(PPMLastModelUse().touchedBytes, 12 * (OneMB / 12));
}

TEST(PpmCoder, CorruptDataFailsOrDiffersButStaysInBounds) {
    const std::vector<uint8_t> text = testing_data::Text(20000);
    const std::vector<uint8_t> stream = Compress(text, Level{5, 16});
    int32_t result = -1;

    // More symbols than the caller's buffer holds: refused, not overrun.
    Decompress(stream, text.size() - 1, result);
    EXPECT_EQ(result, 0);

    // Damage anywhere: the decoder never delivers the original by accident
    // and never reads or writes outside its buffers (the sanitizers watch).
    for (size_t at : {size_t{4}, size_t{5}, stream.size() / 2}) {
        std::vector<uint8_t> bad = stream;
        bad[at] ^= 0x5A;
        const std::vector<uint8_t> back = Decompress(bad, text.size(), result);
        EXPECT_NE(back, text) << at;
    }
    for (size_t keep : {size_t{4}, size_t{8}, stream.size() / 2}) {
        const std::vector<uint8_t> cut(stream.begin(), stream.begin() + static_cast<ptrdiff_t>(keep));
        EXPECT_NE(Decompress(cut, text.size(), result), text) << keep;
    }
    // Pure noise behind a valid header.
    std::vector<uint8_t> noise = testing_data::Random(3000, 77);
    for (int i = 0; i < 4; ++i) noise[static_cast<size_t>(i)] = stream[static_cast<size_t>(i)];
    Decompress(noise, 5000, result);
    EXPECT_LE(result, 5000);
}

TEST(PpmCoder, CallsFromSeveralThreadsAreSerialised) {
    const std::vector<uint8_t> text = testing_data::Text(20000);
    const std::vector<uint8_t> expected = Compress(text, Level{3, 3});
    std::vector<std::vector<uint8_t>> results(4);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < results.size(); ++t)
        threads.emplace_back([&, t] { results[t] = Compress(text, Level{3, 3}); });
    for (std::thread& th : threads) th.join();
    for (const std::vector<uint8_t>& r : results) EXPECT_EQ(r, expected);
}

} // namespace
} // namespace ppm_coder_test
} // namespace zod
