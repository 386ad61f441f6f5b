// Times a shared output job beside its plain peer and beside its floor in
// one benchmark run: the floor is the job's unavoidable work (a bare scan
// of the same columns through the data set's fields, found once, plus
// plain writes of the same bytes; or one buffered read plus the field
// copies for a reader). Each iteration calls the job, the peer and the
// floor once, each timed on its own; the benchmark's own time is the
// job's (register it with ->UseManualTime()). Counters, besides those of
// TimeBesidePeer (bench/support/beside_peer.h):
//   floor_ns     floor nanoseconds per operation
//   floor_ratio  job time / floor time (the aim: at most 1.5)
// Benchmark threads only; no shared state.
#pragma once

#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/dataset/field_type.h"
#include "platform/dataset/string_fields.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace qy_bench {

template <class Engine, class Peer, class Floor>
void TimeBesidePeerAndFloor(benchmark::State& state, int64_t opsPerCall, Engine&& engine, Peer&& peer,
                            Floor&& floor) {
    using Clock = std::chrono::steady_clock;
    double engineSeconds = 0;
    double peerSeconds = 0;
    double floorSeconds = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        engine();
        const Clock::time_point afterEngine = Clock::now();
        peer();
        const Clock::time_point afterPeer = Clock::now();
        floor();
        const Clock::time_point end = Clock::now();
        const double engineCall = std::chrono::duration<double>(afterEngine - start).count();
        engineSeconds += engineCall;
        peerSeconds += std::chrono::duration<double>(afterPeer - afterEngine).count();
        floorSeconds += std::chrono::duration<double>(end - afterPeer).count();
        state.SetIterationTime(engineCall);
    }
    const double operations = static_cast<double>(state.iterations()) * static_cast<double>(opsPerCall);
    state.counters["ns"] = engineSeconds * 1e9 / operations;
    state.counters["peer_ns"] = peerSeconds * 1e9 / operations;
    state.counters["ratio"] = peerSeconds > 0 ? engineSeconds / peerSeconds : 0.0;
    state.counters["floor_ns"] = floorSeconds * 1e9 / operations;
    state.counters["floor_ratio"] = floorSeconds > 0 ? engineSeconds / floorSeconds : 0.0;
    state.SetItemsProcessed(static_cast<int64_t>(operations));
}

// The columns `names` of `table`, found once (a missing one is left out).
inline std::vector<const platform::TField*> BareScanFields(const platform::TDataSet& table,
                                                           const std::vector<std::string>& names) {
    std::vector<const platform::TField*> fields;
    for (const std::string& name : names)
        if (const platform::TField* field = table.FindField(name)) fields.push_back(field);
    return fields;
}

// The length of a text field's stored value, read into the stack without
// an allocation when the field is a plain one of at most 255 characters
// (the fastest way the data set gives its text); through AsString else.
inline int64_t BareTextLength(const platform::TField& field) {
    constexpr int kStackText = 256;
    if (typeid(field) != typeid(platform::TStringField) || field.DataSize() >= kStackText)
        return static_cast<int64_t>(field.AsString().size());
    char buffer[kStackText + 1];
    std::memset(buffer, 0, static_cast<size_t>(field.DataSize()) + 1);
    if (!field.GetData(buffer)) return 0;
    return static_cast<int64_t>(strnlen(buffer, static_cast<size_t>(field.Size())));
}

// A walk over every row of `table` reading each of `fields` once through
// its fastest accessor (a whole-cent amount for currency, a number for a
// number, the stored text without a copy to the heap for the rest).
inline void BareScan(platform::TDataSet& table, const std::vector<const platform::TField*>& fields) {
    int64_t seen = 0;
    for (table.First(); !table.Eof(); table.Next()) {
        for (const platform::TField* field : fields) {
            switch (field->DataType()) {
            case platform::ftCurrency: seen += field->AsCurrency(); break;
            case platform::ftBoolean: seen += field->AsBoolean() ? 1 : 0; break;
            case platform::ftFloat:
            case platform::ftDate:
            case platform::ftDateTime: seen += static_cast<int64_t>(field->AsFloat()); break;
            case platform::ftSmallint:
            case platform::ftInteger:
            case platform::ftWord: seen += field->AsInteger(); break;
            default: seen += BareTextLength(*field); break;
            }
        }
    }
    benchmark::DoNotOptimize(seen);
}

} // namespace qy_bench
