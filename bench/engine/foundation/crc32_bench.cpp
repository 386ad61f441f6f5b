// The engine's CRC-32 beside zlib's crc32 on the same bytes: a 4096-byte
// database page and a 1 MB BLOB. zlib's standard value differs from the
// engine's by the pre- and post-inversion only, so both do the same work.
#include "engine/foundation/streams/crc32.h"

#include "bench/support/beside_peer.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <vector>

namespace {

void BM_Crc32(benchmark::State& state) {
    std::vector<uint8_t> data(static_cast<size_t>(state.range(0)));
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 131 + 7);
    const auto length = static_cast<int64_t>(data.size());
    qy_bench::TimeBesidePeer(
        state, 1,
        [&] {
            benchmark::DoNotOptimize(data.data());
            benchmark::DoNotOptimize(zod::Crc32(0, data.data(), length));
        },
        [&] {
            benchmark::DoNotOptimize(data.data());
            benchmark::DoNotOptimize(crc32_z(0, data.data(), data.size()));
        });
    state.SetBytesProcessed(state.iterations() * length);
}
BENCHMARK(BM_Crc32)->Arg(4096)->Arg(1 << 20)->UseManualTime();

} // namespace
