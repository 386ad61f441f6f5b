// Throughput of the BLOB compressors: 1 MB of text compressed and
// decompressed through the compression dispatch with each algorithm, at a
// low, a middle and the highest level. Reports MB/s of uncompressed bytes
// and the compressed size as a share of the input ("packed"); memcpy of the
// same megabyte, timed beside each, is the peer that bounds every figure.
// zlib decompression of a block whose size is known is also timed beside
// zlib's own uncompress into a buffer of that size. BM_PpmVsZlib* time the
// PPM coder at level 5 against zlib at level 6 on the PPM coder's 1 MiB
// reference text in the same loop.
#include "engine/foundation/compression/compression_dispatch.h"

#include "bench/support/beside_peer.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <tuple>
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

// The PPM coder's 1 MiB reference text (the test data), or nothing when
// the file is missing.
const std::vector<uint8_t>& ReferenceText() {
    static const std::vector<uint8_t> text = [] {
        std::ifstream f(QY_PPM_REFERENCE_TEXT, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }();
    return text;
}

// One call of CompressBuffer (decompress false) or DecompressBuffer on
// `packed`; answers its time in seconds.
double TimedCall(uint8_t algorithm, uint8_t level, bool decompress, std::span<const uint8_t> text,
                 std::span<const uint8_t> packed) {
    const auto start = std::chrono::steady_clock::now();
    zod::HeapBuffer out;
    int32_t size = static_cast<int32_t>(text.size());
    const bool ok = decompress ? zod::DecompressBuffer(algorithm, packed, out, size)
                               : zod::CompressBuffer(algorithm, level, text, out, size);
    benchmark::DoNotOptimize(out.get());
    benchmark::DoNotOptimize(size);
    const auto end = std::chrono::steady_clock::now();
    if (!ok || (decompress && std::memcmp(out.get(), text.data(), text.size()) != 0)) return -1;
    return std::chrono::duration<double>(end - start).count();
}

// Times PPM level 5 (the reported figure) and, in the same iteration, zlib
// level 6 on the same bytes; "vs_zlib6" is PPM's throughput over zlib's.
void PpmVsZlib(benchmark::State& state, bool decompress) {
    const std::vector<uint8_t>& text = ReferenceText();
    if (text.empty()) {
        state.SkipWithError("reference text not found: " QY_PPM_REFERENCE_TEXT);
        return;
    }
    std::vector<uint8_t> packedPpm, packedZlib;
    for (auto [algorithm, level, packed] : {std::tuple{zod::caPPM, uint8_t{5}, &packedPpm},
                                            std::tuple{zod::caZlib, uint8_t{6}, &packedZlib}}) {
        zod::HeapBuffer out;
        int32_t size = 0;
        if (!zod::CompressBuffer(algorithm, level, text, out, size)) {
            state.SkipWithError("compression failed");
            return;
        }
        packed->assign(out.get(), out.get() + size);
    }
    double ppmSeconds = 0;
    double zlibSeconds = 0;
    for (auto _ : state) {
        const double ppm = TimedCall(zod::caPPM, 5, decompress, text, packedPpm);
        const double zlib = TimedCall(zod::caZlib, 6, decompress, text, packedZlib);
        if (ppm < 0 || zlib < 0) {
            state.SkipWithError("round trip failed");
            return;
        }
        state.SetIterationTime(ppm);
        ppmSeconds += ppm;
        zlibSeconds += zlib;
    }
    const double megabytes = static_cast<double>(state.iterations()) * static_cast<double>(text.size()) / 1e6;
    state.counters["ppm5_MBps"] = megabytes / ppmSeconds;
    state.counters["zlib6_MBps"] = megabytes / zlibSeconds;
    state.counters["vs_zlib6"] = zlibSeconds / ppmSeconds;
    state.counters["ppm5_ratio"] = static_cast<double>(packedPpm.size()) / static_cast<double>(text.size());
    state.counters["zlib6_ratio"] = static_cast<double>(packedZlib.size()) / static_cast<double>(text.size());
}
void BM_PpmVsZlibCompress(benchmark::State& state) { PpmVsZlib(state, false); }
void BM_PpmVsZlibDecompress(benchmark::State& state) { PpmVsZlib(state, true); }
BENCHMARK(BM_PpmVsZlibCompress)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PpmVsZlibDecompress)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
