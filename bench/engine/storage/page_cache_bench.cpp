// The page cache on its hot paths, over the memory page manager so that no
// storage cost hides the cache's own: taking and releasing a cached page,
// walking more pages than the cache holds (every take misses and every
// release evicts), and the change-and-apply cycle of a commit after each
// insert. Each is timed beside
// its peer in the same run (see bench/support/beside_peer.h): finding a
// page object by number in a std::unordered_map, plus, for the commit
// cycle, copying the changed page's 4096 bytes into a committed image (the
// least an apply can do). Both sides run batches of kBatch page visits.
#include "engine/storage/pages/memory_page_manager.h"

#include "bench/support/beside_peer.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>

namespace zod {
namespace {

constexpr int32_t kSession = 0;
constexpr uint16_t kType = 12;
constexpr int64_t kBatch = 1000;
constexpr size_t kPageBytes = 4096;

// A manager holding `pages` applied pages, with all of them cached.
std::unique_ptr<TZODMemoryPageManager> FilledManager(int32_t pages, int32_t cacheLimit) {
    auto manager = std::make_unique<TZODMemoryPageManager>();
    manager->SetCacheLimit(cacheLimit);
    for (int32_t i = 0; i < pages; ++i) manager->ReleasePage(manager->AddPage(kSession, kType));
    manager->ApplyChanges(kSession);
    return manager;
}

// The peer's pages: a small object per page number, with a working and a
// committed image of kPageBytes each for the commit cycle.
struct PeerPage {
    uint8_t header = 0;
    std::unique_ptr<std::array<uint8_t, 2 * kPageBytes>> images;
};

class PeerMap {
public:
    PeerMap(int32_t pages, bool withImages) {
        for (int32_t i = 0; i < pages; ++i) {
            auto page = std::make_unique<PeerPage>();
            if (withImages) page->images = std::make_unique<std::array<uint8_t, 2 * kPageBytes>>();
            map_.emplace(i, std::move(page));
        }
    }
    // Finds `pageNo` and touches the page object.
    void Visit(int32_t pageNo) {
        PeerPage* page = map_.find(pageNo)->second.get();
        benchmark::DoNotOptimize(page->header);
    }
    // Finds `pageNo`, changes a byte of its working image and copies that
    // image over the committed one.
    void ChangeAndCommit(int32_t pageNo) {
        uint8_t* images = map_.find(pageNo)->second->images->data();
        images[0] = static_cast<uint8_t>(pageNo);
        std::memcpy(images + kPageBytes, images, kPageBytes);
        benchmark::DoNotOptimize(images);
        benchmark::ClobberMemory();
    }

private:
    std::unordered_map<int32_t, std::unique_ptr<PeerPage>> map_;
};

// Runs `visit` over kBatch page numbers of a strided walk over `pages`
// pages (`stride` 1 walks them in order), continuing from `pageNo`.
template <class Visit>
void Walk(int32_t& pageNo, int32_t pages, int32_t stride, Visit visit) {
    for (int64_t i = 0; i < kBatch; ++i) {
        benchmark::DoNotOptimize(pageNo);
        visit(pageNo);
        pageNo = (pageNo + stride) % pages;
    }
}

// Cached pages taken and released in a strided walk (hash look-up, touch).
void BM_PageCacheGetReleaseCachedPage(benchmark::State& state) {
    const auto pages = static_cast<int32_t>(state.range(0));
    auto manager = FilledManager(pages, pages + 1);
    PeerMap peer(pages, false);
    int32_t pageNo = 0, peerPageNo = 0;
    qy_bench::TimeBesidePeer(
        state, kBatch,
        [&] {
            Walk(pageNo, pages, 7919, [&](int32_t n) {
                TZODPage* page = manager->GetPage(kSession, n, true, kType);
                benchmark::DoNotOptimize(page->DataArea());
                manager->ReleasePage(page);
            });
        },
        [&] { Walk(peerPageNo, pages, 7919, [&](int32_t n) { peer.Visit(n); }); });
}
BENCHMARK(BM_PageCacheGetReleaseCachedPage)->Arg(1000)->Arg(16384)->UseManualTime();

// A walk over twice as many pages as the cache holds: every take misses
// (reads the page into a new page object) and every release evicts the
// least recently used page.
void BM_PageCacheGetReleaseWithEviction(benchmark::State& state) {
    const auto limit = static_cast<int32_t>(state.range(0));
    auto manager = FilledManager(2 * limit, limit);
    PeerMap peer(2 * limit, false);
    int32_t pageNo = 0, peerPageNo = 0;
    qy_bench::TimeBesidePeer(
        state, kBatch,
        [&] {
            Walk(pageNo, 2 * limit, 1,
                 [&](int32_t n) { manager->ReleasePage(manager->GetPage(kSession, n, false, kType)); });
        },
        [&] { Walk(peerPageNo, 2 * limit, 1, [&](int32_t n) { peer.Visit(n); }); });
}
BENCHMARK(BM_PageCacheGetReleaseWithEviction)->Arg(1000)->Arg(16384)->UseManualTime();

// One page changed and applied per visit: the commit after each insert of
// a session outside a transaction.
void BM_PageCacheChangeAndApply(benchmark::State& state) {
    const auto pages = static_cast<int32_t>(state.range(0));
    auto manager = FilledManager(pages, pages + 1);
    PeerMap peer(pages, true);
    int32_t pageNo = 0, peerPageNo = 0;
    qy_bench::TimeBesidePeer(
        state, kBatch,
        [&] {
            Walk(pageNo, pages, 7919, [&](int32_t n) {
                TZODPage* page = manager->GetPage(kSession, n, false, kType);
                page->DataArea()[0] = static_cast<uint8_t>(n);
                page->SetIsDirty(true);
                manager->ReleasePage(page);
                manager->ApplyChanges(kSession);
            });
        },
        [&] { Walk(peerPageNo, pages, 7919, [&](int32_t n) { peer.ChangeAndCommit(n); }); });
}
BENCHMARK(BM_PageCacheChangeAndApply)->Arg(1000)->Arg(16384)->UseManualTime();

} // namespace
} // namespace zod
