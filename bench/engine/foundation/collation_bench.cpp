// Benchmarks of the fixed collation that orders every text index: two
// 20-character texts that differ near the end, at the start, or only in case
// (the slowest path: all three levels), in 1252 and in UTF-16. Each is timed
// beside the plain code-unit comparison of the same texts in the same run
// (see bench/support/beside_peer.h); the target is well under 50 ns per
// comparison. Both sides run batches of kBatch comparisons with the texts
// hidden from the compiler before each one.
#include "bench/support/beside_peer.h"

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "platform/text/code_page.h"
#include "platform/text/collation.h"

namespace {

constexpr int64_t kBatch = 10'000;

struct Pair {
    std::string a, b;
};

// 20 characters each.
const Pair kDifferNearEnd{"Johnson, Margaret A.", "Johnson, Margaret B."};
const Pair kDifferAtStart{"Adams, Margaret Anne", "Zimmer, Margaret Ann"};
const Pair kDifferInCase{"Johnson, Margaret A.", "JOHNSON, MARGARET A."};

// Compares `a` with `b` kBatch times through `compare`, the views hidden
// from the compiler before each call and the result consumed after it.
template <class Text, class Compare>
void CompareBatch(Text a, Text b, Compare compare) {
    for (int64_t i = 0; i < kBatch; ++i) {
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        benchmark::DoNotOptimize(compare(a, b));
    }
}

void BM_CompareAnsi(benchmark::State& state, const Pair& pair, bool ignoreCase) {
    const std::string_view a = pair.a, b = pair.b;
    qy_bench::TimeBesidePeer(
        state, kBatch,
        [&] {
            CompareBatch(a, b, [&](std::string_view x, std::string_view y) {
                return platform::CompareAnsi(x, y, ignoreCase);
            });
        },
        [&] { CompareBatch(a, b, [](std::string_view x, std::string_view y) { return x.compare(y); }); });
}

void BM_CompareWide(benchmark::State& state, const Pair& pair, bool ignoreCase) {
    const std::u16string wideA = platform::AnsiToWide(pair.a);
    const std::u16string wideB = platform::AnsiToWide(pair.b);
    const std::u16string_view a = wideA, b = wideB;
    qy_bench::TimeBesidePeer(
        state, kBatch,
        [&] {
            CompareBatch(a, b, [&](std::u16string_view x, std::u16string_view y) {
                return platform::CompareWide(x, y, ignoreCase);
            });
        },
        [&] { CompareBatch(a, b, [](std::u16string_view x, std::u16string_view y) { return x.compare(y); }); });
}

BENCHMARK_CAPTURE(BM_CompareAnsi, differ_near_end, kDifferNearEnd, false)->UseManualTime();
BENCHMARK_CAPTURE(BM_CompareWide, differ_near_end, kDifferNearEnd, false)->UseManualTime();
BENCHMARK_CAPTURE(BM_CompareAnsi, differ_at_start, kDifferAtStart, false)->UseManualTime();
BENCHMARK_CAPTURE(BM_CompareWide, differ_at_start, kDifferAtStart, false)->UseManualTime();
BENCHMARK_CAPTURE(BM_CompareAnsi, differ_in_case, kDifferInCase, false)->UseManualTime();
BENCHMARK_CAPTURE(BM_CompareWide, differ_in_case, kDifferInCase, false)->UseManualTime();
BENCHMARK_CAPTURE(BM_CompareAnsi, differ_in_case_ignored, kDifferInCase, true)->UseManualTime();
BENCHMARK_CAPTURE(BM_CompareWide, differ_in_case_ignored, kDifferInCase, true)->UseManualTime();

}  // namespace
