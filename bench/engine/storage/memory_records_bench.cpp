// The memory engine's record store beside a plain array of records: 100,000
// records of ten columns (100 bytes each, in the memory record layout:
// null flags, then fixed-size columns) inserted into a fresh store, and
// all of them read back by identifier in shuffled order. The peer is a
// std::vector<std::array<uint8_t, 100>> doing the same (push_back without
// reserve, noting each record's index as its identifier, then copying each
// element out by its noted index), timed beside it in the same run
// (bench/support/beside_peer.h); the ratio is record store / vector.
//
// Both sides grow one block by copying. Left to itself the C library hands
// blocks this large out as fresh pages and takes them back on free, so that
// each side's time would depend on what the other freed just before; the
// insert benchmark therefore keeps freed memory in the heap while it runs
// (a steady allocator, as in a long-running program) and restores the
// library's defaults afterwards.
#include "engine/storage/memory/memory_record_manager.h"

#include "bench/support/beside_peer.h"
#include "engine/storage/format/little_endian.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <malloc.h>
#include <numeric>
#include <random>
#include <vector>

namespace zod {
namespace {

constexpr int32_t kSession = 0;
constexpr int32_t kRecords = 100'000;
constexpr size_t kRecordBytes = 100;

using Record = std::array<uint8_t, kRecordBytes>;

// Ten columns: two bytes of null flags, int32 ID, int64 amount, double
// rate, a date-time, two 20-byte strings, int16 code, int32 year, a
// Boolean and an 18-byte string. Built before any timing.
std::vector<Record> MakeRecords() {
    std::vector<Record> records(kRecords);
    std::mt19937 random(20261212);
    for (int32_t i = 0; i < kRecords; ++i) {
        Record& record = records[static_cast<size_t>(i)];
        record.fill(0);
        uint8_t* p = record.data();
        StoreLE<uint16_t>(p, static_cast<uint16_t>(random() & 0x3FF));
        StoreLE<int32_t>(p + 2, i);
        StoreLE<int64_t>(p + 6, static_cast<int64_t>(random()) * 100);
        const double rate = static_cast<double>(random() % 10000) / 100.0;
        std::memcpy(p + 14, &rate, sizeof rate);
        const double when = 45000.0 + static_cast<double>(i) / 1440.0;
        std::memcpy(p + 22, &when, sizeof when);
        for (int c = 0; c < 20; ++c) p[30 + c] = static_cast<uint8_t>('A' + (i + c) % 26);
        for (int c = 0; c < 20; ++c) p[50 + c] = static_cast<uint8_t>('a' + (i * 7 + c) % 26);
        StoreLE<int16_t>(p + 70, static_cast<int16_t>(i % 1000));
        StoreLE<int32_t>(p + 72, 2026);
        p[76] = static_cast<uint8_t>(i & 1);
        for (int c = 0; c < 18; ++c) p[77 + c] = static_cast<uint8_t>('0' + (i + c) % 10);
    }
    return records;
}

const std::vector<Record>& Records() {
    static const std::vector<Record> records = MakeRecords();
    return records;
}

// Keeps freed memory in the heap for one scope; then back to the C
// library's default thresholds.
class SteadyAllocator {
public:
    SteadyAllocator() {
        mallopt(M_MMAP_THRESHOLD, 256 << 20);
        mallopt(M_TRIM_THRESHOLD, 1 << 30);
    }
    ~SteadyAllocator() {
        mallopt(M_MMAP_THRESHOLD, 128 << 10);
        mallopt(M_TRIM_THRESHOLD, 128 << 10);
    }
};

void BM_MemoryRecordsInsert(benchmark::State& state) {
    const SteadyAllocator steady;
    const std::vector<Record>& records = Records();
    std::vector<TZODRecordID> ids(kRecords);
    std::vector<size_t> peerIds(kRecords);
    qy_bench::TimeBesidePeer(
        state, kRecords,
        [&] {
            TZODMemoryRecordManager manager(kRecordBytes, TZODMemoryRecordManager::DefaultGrowBy);
            for (size_t i = 0; i < records.size(); ++i)
                if (!manager.InsertRecord(kSession, records[i].data(), ids[i])) state.SkipWithError("insert refused");
            benchmark::DoNotOptimize(ids.data());
            benchmark::DoNotOptimize(manager.RecordCount);
        },
        [&] {
            std::vector<Record> peer;
            for (size_t i = 0; i < records.size(); ++i) {
                peerIds[i] = peer.size();
                peer.push_back(records[i]);
            }
            benchmark::DoNotOptimize(peerIds.data());
            benchmark::DoNotOptimize(peer.data());
            benchmark::ClobberMemory();
        });
}
BENCHMARK(BM_MemoryRecordsInsert)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_MemoryRecordsReadByID(benchmark::State& state) {
    const std::vector<Record>& records = Records();
    TZODMemoryRecordManager manager(kRecordBytes, TZODMemoryRecordManager::DefaultGrowBy);
    std::vector<TZODRecordID> ids(kRecords);
    std::vector<Record> peer;
    std::vector<size_t> peerIds(kRecords);
    for (int32_t i = 0; i < kRecords; ++i) {
        manager.InsertRecord(kSession, records[static_cast<size_t>(i)].data(), ids[static_cast<size_t>(i)]);
        peerIds[static_cast<size_t>(i)] = peer.size();
        peer.push_back(records[static_cast<size_t>(i)]);
    }
    std::vector<int32_t> order(kRecords);
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), std::mt19937(7));

    Record buffer{};
    uint64_t engineSum = 0;
    uint64_t peerSum = 0;
    qy_bench::TimeBesidePeer(
        state, kRecords,
        [&] {
            TZODNavigation navigation;
            navigation.Buffer = buffer.data();
            for (int32_t i : order) {
                navigation.Mode = nmCurrent;
                navigation.RecordID = ids[static_cast<size_t>(i)];
                manager.GetRecord(kSession, navigation);
                benchmark::DoNotOptimize(buffer.data());
                engineSum += buffer[static_cast<size_t>(i % kRecordBytes)] + navigation.Result;
            }
            benchmark::DoNotOptimize(engineSum);
        },
        [&] {
            for (int32_t i : order) {
                std::memcpy(buffer.data(), peer[peerIds[static_cast<size_t>(i)]].data(), kRecordBytes);
                benchmark::DoNotOptimize(buffer.data());
                peerSum += buffer[static_cast<size_t>(i % kRecordBytes)];
            }
            benchmark::DoNotOptimize(peerSum);
        });
    if (engineSum != peerSum) state.SkipWithError("the record store read other bytes than the vector");
}
BENCHMARK(BM_MemoryRecordsReadByID)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zod
