// Throughput of the BLOB compressors: 1 MB of text compressed and
// decompressed through the compression dispatch with each algorithm, at a
// low, a middle and the highest level. Reports MB/s of uncompressed bytes
// and the compressed size as a share of the input ("packed"); memcpy of the
// same megabyte, timed beside each, is the peer that bounds every figure.
// zlib decompression of a block whose size is known is also timed beside
// zlib's own uncompress into a buffer of that size.
#include "engine/foundation/compression/compression_dispatch.h"

#include "bench/support/beside_peer.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstring>
#include <memory>
#include <random>
#include <string_view>
#include <vector>

namespace {

const std::vector<uint8_t>& MegabyteOfText() {
    static const std::vector<uint8_t> text = [] {
        static constexpr std::string_view words[] = {
            "payer", "recipient", "amount", "federal", "income", "tax", "withheld", "box", "state", "form",
            "1099", "corrected", "account", "number", "name", "street", "city", "void", "nonemployee", "compensation"};
        std::mt19937 g(1);
        std::vector<uint8_t> out;
        while (out.size() < (1u << 20)) {
            const std::string_view w = words[g() % std::size(words)];
            out.insert(out.end(), w.begin(), w.end());
            out.push_back(g() % 9 == 0 ? '\n' : ' ');
        }
        out.resize(1u << 20);
        return out;
    }();
    return text;
}

// The peer of every compressor row: copying the same megabyte.
void CopyMegabyte(const std::vector<uint8_t>& text, std::vector<uint8_t>& copy) {
    benchmark::DoNotOptimize(text.data());
    std::memcpy(copy.data(), text.data(), text.size());
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
}

void BM_Compress(benchmark::State& state) {
    const auto algorithm = static_cast<uint8_t>(state.range(0));
    const auto level = static_cast<uint8_t>(state.range(1));
    const std::vector<uint8_t>& text = MegabyteOfText();
    std::vector<uint8_t> copy(text.size());
    int32_t size = 0;
    bool failed = false;
    qy_bench::TimeBesidePeer(
        state, 1,
        [&] {
            zod::HeapBuffer out;
            failed = failed || !zod::CompressBuffer(algorithm, level, text, out, size);
            benchmark::DoNotOptimize(out.get());
        },
        [&] { CopyMegabyte(text, copy); });
    if (failed) state.SkipWithError("compression failed");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.counters["packed"] = static_cast<double>(size) / static_cast<double>(text.size());
}

void BM_Decompress(benchmark::State& state) {
    const auto algorithm = static_cast<uint8_t>(state.range(0));
    const auto level = static_cast<uint8_t>(state.range(1));
    const std::vector<uint8_t>& text = MegabyteOfText();
    std::vector<uint8_t> copy(text.size());
    zod::HeapBuffer packed;
    int32_t packedSize = 0;
    if (!zod::CompressBuffer(algorithm, level, text, packed, packedSize)) {
        state.SkipWithError("compression failed");
        return;
    }
    const std::span<const uint8_t> in(packed.get(), static_cast<size_t>(packedSize));
    bool failed = false;
    qy_bench::TimeBesidePeer(
        state, 1,
        [&] {
            zod::HeapBuffer out;
            int32_t size = static_cast<int32_t>(text.size());
            failed = failed || !zod::DecompressBuffer(algorithm, in, out, size) ||
                     size != static_cast<int32_t>(text.size()) ||
                     std::memcmp(out.get(), text.data(), text.size()) != 0;
            benchmark::DoNotOptimize(out.get());
        },
        [&] { CopyMegabyte(text, copy); });
    if (failed) state.SkipWithError("round trip failed");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.counters["packed"] = static_cast<double>(packedSize) / static_cast<double>(text.size());
}

// zlib decompression of a block whose uncompressed size is stored with it
// (every BLOB block), through the dispatch, beside zlib's uncompress into a
// new buffer of that size: the least any adapter can do. Sizes above 10,000
// bytes, where the size is most worth knowing.
void BM_ZlibDecompressKnownSize(benchmark::State& state) {
    const std::vector<uint8_t>& megabyte = MegabyteOfText();
    const std::span<const uint8_t> text(megabyte.data(), static_cast<size_t>(state.range(0)));
    zod::HeapBuffer packed;
    int32_t packedSize = 0;
    if (!zod::CompressBuffer(zod::caZlib, 6, text, packed, packedSize)) {
        state.SkipWithError("compression failed");
        return;
    }
    const std::span<const uint8_t> in(packed.get(), static_cast<size_t>(packedSize));
    bool failed = false;
    qy_bench::TimeBesidePeer(
        state, 1,
        [&] {
            benchmark::DoNotOptimize(in.data());
            zod::HeapBuffer out;
            int32_t size = static_cast<int32_t>(text.size());
            failed = failed || !zod::DecompressBuffer(zod::caZlib, in, out, size) ||
                     size != static_cast<int32_t>(text.size());
            benchmark::DoNotOptimize(out.get());
            benchmark::ClobberMemory();
        },
        [&] {
            benchmark::DoNotOptimize(in.data());
            auto out = std::make_unique_for_overwrite<uint8_t[]>(text.size());
            uLongf size = static_cast<uLongf>(text.size());
            failed = failed || uncompress(out.get(), &size, in.data(), static_cast<uLong>(in.size())) != Z_OK ||
                     size != text.size();
            benchmark::DoNotOptimize(out.get());
            benchmark::ClobberMemory();
        });
    if (failed) state.SkipWithError("decompression failed");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ZlibDecompressKnownSize)->Arg(16384)->Arg(262144)->Arg(1 << 20)->UseManualTime();

// {algorithm, level}: ZLIB 1, BZIP 2, PPM 3 at levels 1, 5 and 9.
void Methods(benchmark::internal::Benchmark* b) {
    b->ArgNames({"alg", "level"});
    for (int64_t algorithm : {1, 2, 3})
        for (int64_t level : {1, 5, 9}) b->Args({algorithm, level});
    b->Unit(benchmark::kMillisecond)->UseManualTime();
}
BENCHMARK(BM_Compress)->Apply(Methods);
BENCHMARK(BM_Decompress)->Apply(Methods);

} // namespace
