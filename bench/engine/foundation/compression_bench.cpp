// Throughput of the BLOB compressors: 1 MB of text compressed and
// decompressed through the compression dispatch with each algorithm, at a
// low, a middle and the highest level. Reports MB/s of uncompressed bytes
// and the compressed size as a share of the input ("ratio"); memcpy of the
// same megabyte is the peer that bounds every figure.
#include "engine/foundation/compression/compression_dispatch.h"

#include <benchmark/benchmark.h>

#include <cstring>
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

void BM_Memcpy(benchmark::State& state) {
    const std::vector<uint8_t>& text = MegabyteOfText();
    std::vector<uint8_t> copy(text.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), text.data(), text.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Memcpy);

void BM_Compress(benchmark::State& state) {
    const auto algorithm = static_cast<uint8_t>(state.range(0));
    const auto level = static_cast<uint8_t>(state.range(1));
    const std::vector<uint8_t>& text = MegabyteOfText();
    int32_t size = 0;
    for (auto _ : state) {
        zod::HeapBuffer out;
        if (!zod::CompressBuffer(algorithm, level, text, out, size)) {
            state.SkipWithError("compression failed");
            return;
        }
        benchmark::DoNotOptimize(out.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.counters["ratio"] = static_cast<double>(size) / static_cast<double>(text.size());
}

void BM_Decompress(benchmark::State& state) {
    const auto algorithm = static_cast<uint8_t>(state.range(0));
    const auto level = static_cast<uint8_t>(state.range(1));
    const std::vector<uint8_t>& text = MegabyteOfText();
    zod::HeapBuffer packed;
    int32_t packedSize = 0;
    if (!zod::CompressBuffer(algorithm, level, text, packed, packedSize)) {
        state.SkipWithError("compression failed");
        return;
    }
    const std::span<const uint8_t> in(packed.get(), static_cast<size_t>(packedSize));
    for (auto _ : state) {
        zod::HeapBuffer out;
        int32_t size = static_cast<int32_t>(text.size());
        if (!zod::DecompressBuffer(algorithm, in, out, size) || size != static_cast<int32_t>(text.size()) ||
            std::memcmp(out.get(), text.data(), text.size()) != 0) {
            state.SkipWithError("round trip failed");
            return;
        }
        benchmark::DoNotOptimize(out.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.counters["ratio"] = static_cast<double>(packedSize) / static_cast<double>(text.size());
}

// {algorithm, level}: ZLIB 1, BZIP 2, PPM 3 at levels 1, 5 and 9.
void Methods(benchmark::internal::Benchmark* b) {
    b->ArgNames({"alg", "level"});
    for (int64_t algorithm : {1, 2, 3})
        for (int64_t level : {1, 5, 9}) b->Args({algorithm, level});
    b->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_Compress)->Apply(Methods);
BENCHMARK(BM_Decompress)->Apply(Methods);

} // namespace
