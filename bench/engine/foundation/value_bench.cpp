// Inner loops of every index and scan: comparing typed values and adding
// currency amounts, each timed beside the raw C++ operation on the same
// data in the same run (see bench/support/beside_peer.h). Both sides run
// batches of kBatch operations and keep every operation observable: the
// inputs are hidden from the compiler before each one and the result is
// consumed after it, so neither loop can be folded away.
#include "engine/foundation/types/value_compare.h"
#include "engine/foundation/types/zod_variant.h"

#include "bench/support/beside_peer.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace zod {
namespace {

constexpr int64_t kBatch = 100'000;

// The peer of the integer comparisons: three-way compare of two int32.
void RawIntegerCompares() {
    int32_t a = 123456, b = 123457;
    for (int64_t i = 0; i < kBatch; ++i) {
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        const int result = a < b ? -1 : (a > b ? 1 : 0);
        benchmark::DoNotOptimize(result);
    }
}

void BM_CompareTypedIntegers(benchmark::State& state) {
    TZODVariant a(bdtInteger), b(bdtInteger);
    a.SetAsInteger(123456);
    b.SetAsInteger(123457);
    qy_bench::TimeBesidePeer(
        state, kBatch,
        [&] {
            for (int64_t i = 0; i < kBatch; ++i) {
                benchmark::DoNotOptimize(a);
                benchmark::DoNotOptimize(b);
                benchmark::DoNotOptimize(a.Compare(b, false, false, false));
            }
        },
        RawIntegerCompares);
}
BENCHMARK(BM_CompareTypedIntegers)->UseManualTime();

void BM_CompareIntegerKeyBuffers(benchmark::State& state) {
    int32_t a = 123456, b = 123457;
    qy_bench::TimeBesidePeer(
        state, kBatch,
        [&] {
            for (int64_t i = 0; i < kBatch; ++i) {
                benchmark::DoNotOptimize(a);
                benchmark::DoNotOptimize(b);
                benchmark::DoNotOptimize(CompareKeyValues(&a, &b, bdtInteger, bdtInteger, false, -1, false, false));
            }
        },
        RawIntegerCompares);
}
BENCHMARK(BM_CompareIntegerKeyBuffers)->UseManualTime();

// 20-character texts that differ in the last character; the peer is
// strcmp of the same NUL-terminated texts (the stored form), through
// pointers the compiler cannot see through.
void BM_CompareTypedStrings20(benchmark::State& state) {
    static constexpr char kA[] = "SMITHSON, JONATHAN A";
    static constexpr char kB[] = "SMITHSON, JONATHAN B";
    TZODVariant a(bdtString), b(bdtString);
    a.SetAsString(kA);
    b.SetAsString(kB);
    qy_bench::TimeBesidePeer(
        state, kBatch,
        [&] {
            for (int64_t i = 0; i < kBatch; ++i) {
                benchmark::DoNotOptimize(a);
                benchmark::DoNotOptimize(b);
                benchmark::DoNotOptimize(a.Compare(b, false, false, false));
            }
        },
        [&] {
            const char* pa = kA;
            const char* pb = kB;
            for (int64_t i = 0; i < kBatch; ++i) {
                benchmark::DoNotOptimize(pa);
                benchmark::DoNotOptimize(pb);
                benchmark::DoNotOptimize(std::strcmp(pa, pb));
            }
        });
}
BENCHMARK(BM_CompareTypedStrings20)->UseManualTime();

// A running currency total; the peer adds the same amount as a double, the
// currency value's stored form.
void BM_AddCurrency(benchmark::State& state) {
    TZODVariant sum(bdtCurrency), amount(bdtCurrency);
    sum.SetAsCurrency(0);
    amount.SetAsCurrency(12.34);
    double rawSum = 0;
    double rawAmount = 12.34;
    qy_bench::TimeBesidePeer(
        state, kBatch,
        [&] {
            for (int64_t i = 0; i < kBatch; ++i) {
                benchmark::DoNotOptimize(amount);
                sum.Add(amount);
                benchmark::DoNotOptimize(sum);
            }
        },
        [&] {
            for (int64_t i = 0; i < kBatch; ++i) {
                benchmark::DoNotOptimize(rawAmount);
                rawSum += rawAmount;
                benchmark::DoNotOptimize(rawSum);
            }
        });
    benchmark::DoNotOptimize(sum.GetAsCurrency());
}
BENCHMARK(BM_AddCurrency)->UseManualTime();

} // namespace
} // namespace zod
