// B-tree inserts and seeks on memory pages beside std::map on the same keys
// in the same run: one million int32 keys with 6-byte record payloads,
// inserted in shuffled (arg 0) or ascending (arg 1) order, then each key
// sought once. Each benchmark times both structures and reports ns per key
// for each and the ratio B-tree / std::map (the aim: at most 3).
#include "engine/storage/btree/btree_key_ref.h"
#include "engine/storage/btree/btree_page.h"
#include "engine/storage/btree/key_path_stepping.h"
#include "engine/storage/format/little_endian.h"
#include "engine/storage/pages/memory_page_manager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <map>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

namespace zod {
namespace {

// Loads the same keys and payloads into a paged B-tree and a std::map and times the two one after
// the other. Keys gives the key order and RecordOf the payload for a key, so a lookup can be
// checked by recomputing the payload. Tree ties the page manager, the key comparison and a
// reusable path to one root page; both benchmarks fill it through Insert and then apply the
// changes under the one session. Report turns mean seconds per pass into the counters.
constexpr int32_t kKeys = 1'000'000;
constexpr int32_t kSession = 0;

// Keys of one signed int32, payloads of a 6-byte record identifier.
class IntegerKeyRef final : public TZODBTreeKeyRef {
public:
    // DataSize must match the size of Payload: Insert and Seek hand over bare pointers without a
    // length.
    IntegerKeyRef() {
        KeySize = 4;
        FullKeySize = 4;
        DataSize = 6;
        SetColumnCount(1);
        ColumnCount = 1;
    }
    // The bytes are decoded first because little-endian bytes do not sort numerically: 256 is
    // stored as 00 01 00 00 and would come before 1, stored as 01 00 00 00. Comparing instead of
    // subtracting avoids int32 overflow.
    int CompareKeys(const uint8_t* key1, const uint8_t* key2, bool, int32_t, const uint8_t*, const uint8_t*) override {
        const int32_t a = LoadLE<int32_t>(key1);
        const int32_t b = LoadLE<int32_t>(key2);
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    int CompareFullKeys(const uint8_t* key1, const uint8_t* key2) override {
        return CompareKeys(key1, key2, false, -1, nullptr, nullptr);
    }
};

using Payload = std::array<uint8_t, 6>;

// Key 35 gives 35 / 16 = 2 and 35 % 16 = 3, stored as 02 00 00 00 03 00. No two keys in the range
// share a payload, so a seek that lands on the wrong entry is noticed.
Payload RecordOf(int32_t key) {
    Payload payload{};
    StoreLE<int32_t>(payload.data(), key / 16);
    StoreLE<uint16_t>(payload.data() + 4, static_cast<uint16_t>(key % 16));
    return payload;
}

// The fixed seed makes every shuffled call return the same permutation, so repeated runs do the
// same work.
std::vector<int32_t> Keys(bool ascending) {
    std::vector<int32_t> keys(kKeys);
    std::iota(keys.begin(), keys.end(), 0);
    if (!ascending) std::shuffle(keys.begin(), keys.end(), std::mt19937(20240601));
    return keys;
}

// Insert and Seek both reopen the root by rootPageNo, which is set once, so the root has to stay
// on that page as the tree grows. They also share path, so one Tree serves one call at a time.
struct Tree {
    Tree() {
        TZODBTreePage root(&pages, &keyRef);
        root.AddNew(kSession);
        root.InitRoot();
        rootPageNo = root.PageNo();
    }
    void Insert(int32_t key) {
        uint8_t bytes[4];
        StoreLE<int32_t>(bytes, key);
        const Payload payload = RecordOf(key);
        path.Clear();
        TZODBTreePage root(&pages, &keyRef);
        root.Open(kSession, rootPageNo);
        root.Insert(kSession, bytes, payload.data(), path);
    }
    // The payload of `key`'s entry (seek for equality, then read the leaf).
    bool Seek(int32_t key, Payload& payload) {
        uint8_t bytes[4];
        StoreLE<int32_t>(bytes, key);
        // Drops the steps left by the previous call; Seek then fills the path that
        // ReadKeyPathEntry follows to the entry.
        path.Clear();
        TZODBTreePage root(&pages, &keyRef);
        root.Open(kSession, rootPageNo);
        // On a miss the payload is left unwritten.
        if (!root.Seek(kSession, true, bytes, ctEqual, path)) return false;
        root.Release();
        ReadKeyPathEntry(pages, keyRef, kSession, path, nullptr, payload.data(), 1);
        return true;
    }

    TZODMemoryPageManager pages;
    IntegerKeyRef keyRef;
    TZODKeyPath path;
    int32_t rootPageNo = -1;
};

double Seconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// Takes the seconds of one pass over all keys: 0.5 s comes out as 500 ns per key. A ratio above 1
// means the B-tree was slower.
void Report(benchmark::State& state, double btreeSeconds, double mapSeconds) {
    state.counters["btree_ns_per_key"] = btreeSeconds * 1e9 / kKeys;
    state.counters["map_ns_per_key"] = mapSeconds * 1e9 / kKeys;
    state.counters["ratio"] = btreeSeconds / mapSeconds;
}

void BM_InsertMillionKeys(benchmark::State& state) {
    const std::vector<int32_t> keys = Keys(state.range(0) == 1);
    double btreeSeconds = 0;
    double mapSeconds = 0;
    for (auto _ : state) {
        {
            // Made before the clock starts and destroyed after it is read, so setup and teardown
            // are not counted; the block also frees the tree before the map is built.
            auto tree = std::make_unique<Tree>();
            const auto start = std::chrono::steady_clock::now();
            for (int32_t key : keys) tree->Insert(key);
            tree->pages.ApplyChanges(kSession); // the whole load as one transaction
            btreeSeconds += Seconds(start);
        }
        {
            std::map<int32_t, Payload> map;
            const auto start = std::chrono::steady_clock::now();
            for (int32_t key : keys) map.emplace(key, RecordOf(key));
            benchmark::DoNotOptimize(map.size());
            mapSeconds += Seconds(start);
        }
    }
    Report(state, btreeSeconds / static_cast<double>(state.iterations()),
           mapSeconds / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_InsertMillionKeys)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SeekMillionKeys(benchmark::State& state) {
    const std::vector<int32_t> keys = Keys(state.range(0) == 1);
    auto tree = std::make_unique<Tree>();
    std::map<int32_t, Payload> map;
    for (int32_t key : keys) {
        tree->Insert(key);
        map.emplace(key, RecordOf(key));
    }
    // Loading and applying happen once, outside the timed loop, so only lookups are measured.
    tree->pages.ApplyChanges(kSession);
    const std::vector<int32_t> probes = Keys(false); // every key once, in shuffled order
    double btreeSeconds = 0;
    double mapSeconds = 0;
    for (auto _ : state) {
        int64_t found = 0;
        auto start = std::chrono::steady_clock::now();
        for (int32_t key : probes) {
            Payload payload;
            // The payload starts uninitialized, so && must test Seek first. The map loop makes the
            // same comparison, which keeps the checking cost on both sides.
            found += tree->Seek(key, payload) && payload == RecordOf(key);
        }
        btreeSeconds += Seconds(start);
        if (found != kKeys) state.SkipWithError("the B-tree lost keys");

        found = 0;
        start = std::chrono::steady_clock::now();
        for (int32_t key : probes) {
            const auto it = map.find(key);
            found += it != map.end() && it->second == RecordOf(key);
        }
        mapSeconds += Seconds(start);
        if (found != kKeys) state.SkipWithError("the map lost keys");
    }
    Report(state, btreeSeconds / static_cast<double>(state.iterations()),
           mapSeconds / static_cast<double>(state.iterations()));
}
// One iteration already makes a million lookups per structure, so the averages rest on many
// operations.
BENCHMARK(BM_SeekMillionKeys)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace zod
