// Times an engine routine and its peer side by side in one benchmark run,
// so that the ratio between them is measured under the same machine load.
// Each iteration calls the engine routine once and the peer once, timing
// each call on its own; the benchmark's own time is the engine's (register
// it with ->UseManualTime()), and the counters give both per-operation
// times and their ratio:
//   ns       engine nanoseconds per operation
//   peer_ns  peer nanoseconds per operation
//   ratio    engine time / peer time (below 1: the engine is faster)
// Operations too short to time one by one run in batches: each call does
// `opsPerCall` of them. Both routines must keep their work observable
// (benchmark::DoNotOptimize on inputs and results) so that the compiler
// cannot fold either away. Benchmark threads only; no shared state.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

namespace qy_bench {

template <class Engine, class Peer>
void TimeBesidePeer(benchmark::State& state, int64_t opsPerCall, Engine&& engine, Peer&& peer) {
    using Clock = std::chrono::steady_clock;
    double engineSeconds = 0;
    double peerSeconds = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        engine();
        const Clock::time_point middle = Clock::now();
        peer();
        const Clock::time_point end = Clock::now();
        const double engineCall = std::chrono::duration<double>(middle - start).count();
        engineSeconds += engineCall;
        peerSeconds += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(engineCall);
    }
    const double operations = static_cast<double>(state.iterations()) * static_cast<double>(opsPerCall);
    state.counters["ns"] = engineSeconds * 1e9 / operations;
    state.counters["peer_ns"] = peerSeconds * 1e9 / operations;
    state.counters["ratio"] = peerSeconds > 0 ? engineSeconds / peerSeconds : 0.0;
    state.SetItemsProcessed(static_cast<int64_t>(operations));
}

} // namespace qy_bench
