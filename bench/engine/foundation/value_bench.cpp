// Inner loops of every index and scan: comparing typed values and adding
// currency amounts. Each benchmark runs 10 million operations and reports
// ns per operation; the raw C++ operation on the same data is measured
// beside it as the peer.
#include "engine/foundation/types/value_compare.h"
#include "engine/foundation/types/zod_variant.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace zod {
namespace {

constexpr int64_t kOperations = 10'000'000;

void BM_CompareTypedIntegers(benchmark::State& state) {
    TZODVariant a(bdtInteger), b(bdtInteger);
    a.SetAsInteger(123456);
    b.SetAsInteger(123457);
    for (auto _ : state) {
        for (int64_t i = 0; i < kOperations; ++i) {
            benchmark::DoNotOptimize(a.Compare(b, false, false, false));
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * kOperations);
}
BENCHMARK(BM_CompareTypedIntegers)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CompareIntegerKeyBuffers(benchmark::State& state) {
    const int32_t a = 123456, b = 123457;
    for (auto _ : state) {
        for (int64_t i = 0; i < kOperations; ++i) {
            benchmark::DoNotOptimize(CompareKeyValues(&a, &b, bdtInteger, bdtInteger, false, -1, false, false));
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * kOperations);
}
BENCHMARK(BM_CompareIntegerKeyBuffers)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PeerRawIntegerCompare(benchmark::State& state) {
    volatile int32_t a = 123456, b = 123457;
    for (auto _ : state) {
        for (int64_t i = 0; i < kOperations; ++i) benchmark::DoNotOptimize(a < b ? 1 : (a > b ? 2 : 0));
    }
    state.SetItemsProcessed(state.iterations() * kOperations);
}
BENCHMARK(BM_PeerRawIntegerCompare)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CompareTypedStrings20(benchmark::State& state) {
    TZODVariant a(bdtString), b(bdtString);
    a.SetAsString("SMITHSON, JONATHAN A");
    b.SetAsString("SMITHSON, JONATHAN B");
    for (auto _ : state) {
        for (int64_t i = 0; i < kOperations; ++i) {
            benchmark::DoNotOptimize(a.Compare(b, false, false, false));
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * kOperations);
}
BENCHMARK(BM_CompareTypedStrings20)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PeerMemcmpStrings20(benchmark::State& state) {
    const char* a = "SMITHSON, JONATHAN A";
    const char* b = "SMITHSON, JONATHAN B";
    for (auto _ : state) {
        for (int64_t i = 0; i < kOperations; ++i) {
            benchmark::DoNotOptimize(std::strcmp(a, b));
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * kOperations);
}
BENCHMARK(BM_PeerMemcmpStrings20)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_AddCurrency(benchmark::State& state) {
    TZODVariant sum(bdtCurrency), amount(bdtCurrency);
    sum.SetAsCurrency(0);
    amount.SetAsCurrency(12.34);
    for (auto _ : state) {
        for (int64_t i = 0; i < kOperations; ++i) {
            sum.Add(amount);
            benchmark::ClobberMemory();
        }
    }
    benchmark::DoNotOptimize(sum.GetAsCurrency());
    state.SetItemsProcessed(state.iterations() * kOperations);
}
BENCHMARK(BM_AddCurrency)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace zod
