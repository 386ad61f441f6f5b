// The page cache on its hot paths, over the memory page manager so that no
// storage cost hides the cache's own: taking and releasing a cached page,
// walking more pages than the cache holds (every release evicts), and the
// add-and-apply cycle of a commit after each insert. The peer is a plain
// std::unordered_map lookup of the same page numbers.
#include "engine/storage/pages/memory_page_manager.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace zod {
namespace {

constexpr int32_t kSession = 0;
constexpr uint16_t kType = 12;

// A manager holding `pages` applied pages, with all of them cached.
std::unique_ptr<TZODMemoryPageManager> FilledManager(int32_t pages, int32_t cacheLimit) {
    auto manager = std::make_unique<TZODMemoryPageManager>();
    manager->SetCacheLimit(cacheLimit);
    for (int32_t i = 0; i < pages; ++i) manager->ReleasePage(manager->AddPage(kSession, kType));
    manager->ApplyChanges(kSession);
    return manager;
}

// Cached pages taken and released in a strided walk (binary search, touch).
void BM_GetReleaseCachedPage(benchmark::State& state) {
    const auto pages = static_cast<int32_t>(state.range(0));
    auto manager = FilledManager(pages, pages + 1);
    int32_t pageNo = 0;
    for (auto _ : state) {
        TZODPage* page = manager->GetPage(kSession, pageNo, true, kType);
        benchmark::DoNotOptimize(page->DataArea());
        manager->ReleasePage(page);
        pageNo = (pageNo + 7919) % pages;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetReleaseCachedPage)->Arg(1000)->Arg(16384);

// A walk over twice as many pages as the cache holds: every take misses and
// every release evicts the least recently used page (a scan of the list).
void BM_GetReleaseWithEviction(benchmark::State& state) {
    const auto limit = static_cast<int32_t>(state.range(0));
    auto manager = FilledManager(2 * limit, limit);
    int32_t pageNo = 0;
    for (auto _ : state) {
        manager->ReleasePage(manager->GetPage(kSession, pageNo, false, kType));
        pageNo = (pageNo + 1) % (2 * limit);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetReleaseWithEviction)->Arg(1000)->Arg(16384);

// One page changed and applied per iteration: the commit after each insert
// of a session outside a transaction.
void BM_ChangeAndApply(benchmark::State& state) {
    const auto pages = static_cast<int32_t>(state.range(0));
    auto manager = FilledManager(pages, pages + 1);
    int32_t pageNo = 0;
    for (auto _ : state) {
        TZODPage* page = manager->GetPage(kSession, pageNo, false, kType);
        page->DataArea()[0] = static_cast<uint8_t>(pageNo);
        page->SetIsDirty(true);
        manager->ReleasePage(page);
        manager->ApplyChanges(kSession);
        pageNo = (pageNo + 7919) % pages;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ChangeAndApply)->Arg(1000)->Arg(16384);

// Peer: finding a page object by number in a hash map.
void BM_PeerUnorderedMapLookup(benchmark::State& state) {
    const auto pages = static_cast<int32_t>(state.range(0));
    std::unordered_map<int32_t, std::unique_ptr<int64_t>> map;
    for (int32_t i = 0; i < pages; ++i) map.emplace(i, std::make_unique<int64_t>(i));
    int32_t pageNo = 0;
    for (auto _ : state) {
        int64_t* value = map.find(pageNo)->second.get();
        ++*value;
        benchmark::DoNotOptimize(value);
        pageNo = (pageNo + 7919) % pages;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PeerUnorderedMapLookup)->Arg(1000)->Arg(16384);

} // namespace
} // namespace zod
