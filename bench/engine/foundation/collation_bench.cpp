// Benchmarks of the fixed collation that orders every text index: two
// 20-character texts that differ near the end, at the start, or only in case
// (the slowest path: all three levels), in 1252 and in UTF-16. The plain
// byte comparison of the same texts is the peer; the target is well under
// 50 ns per comparison.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/text/code_page.h"
#include "platform/text/collation.h"

namespace {

struct Pair {
    std::string a, b;
};

// 20 characters each.
const Pair kDifferNearEnd{"Johnson, Margaret A.", "Johnson, Margaret B."};
const Pair kDifferAtStart{"Adams, Margaret Anne", "Zimmer, Margaret Ann"};
const Pair kDifferInCase{"Johnson, Margaret A.", "JOHNSON, MARGARET A."};

void BM_CompareAnsi(benchmark::State& state, const Pair& pair, bool ignoreCase) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::CompareAnsi(pair.a, pair.b, ignoreCase));
    }
}

void BM_CompareWide(benchmark::State& state, const Pair& pair, bool ignoreCase) {
    const std::u16string a = platform::AnsiToWide(pair.a);
    const std::u16string b = platform::AnsiToWide(pair.b);
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::CompareWide(a, b, ignoreCase));
    }
}

void BM_PeerByteCompare(benchmark::State& state, const Pair& pair) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(pair.a.compare(pair.b));
    }
}

BENCHMARK_CAPTURE(BM_PeerByteCompare, differ_near_end, kDifferNearEnd);
BENCHMARK_CAPTURE(BM_CompareAnsi, differ_near_end, kDifferNearEnd, false);
BENCHMARK_CAPTURE(BM_CompareWide, differ_near_end, kDifferNearEnd, false);
BENCHMARK_CAPTURE(BM_PeerByteCompare, differ_at_start, kDifferAtStart);
BENCHMARK_CAPTURE(BM_CompareAnsi, differ_at_start, kDifferAtStart, false);
BENCHMARK_CAPTURE(BM_CompareWide, differ_at_start, kDifferAtStart, false);
BENCHMARK_CAPTURE(BM_PeerByteCompare, differ_in_case, kDifferInCase);
BENCHMARK_CAPTURE(BM_CompareAnsi, differ_in_case, kDifferInCase, false);
BENCHMARK_CAPTURE(BM_CompareWide, differ_in_case, kDifferInCase, false);
BENCHMARK_CAPTURE(BM_CompareAnsi, differ_in_case_ignored, kDifferInCase, true);
BENCHMARK_CAPTURE(BM_CompareWide, differ_in_case_ignored, kDifferInCase, true);

}  // namespace
