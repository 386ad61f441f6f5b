// Filter evaluation speed: a compiled filter of five comparisons joined by
// AND and OR, evaluated over 1,000,000 in-memory records of a plain cursor.
// The records are built before timing; the timed loop only hands each
// record to the filter and evaluates it. Two ways of handing it over are
// measured: copying the record into the buffer the filter is bound to (what
// a table scan does when it reads a record) and pointing the filter's
// fields at the record (SetRecordBuffer on the tree). The peer reads the
// same record bytes with hand-written code for the same condition, so the
// ratio shows what the expression tree costs per record. The
// "per_record" counter is the figure to watch (aim: under 200 ns in a
// Release build).
#include "engine/sql/expressions/expression.h"
#include "engine/storage/cursor/zod_cursor.h"
#include "engine/storage/metadata/record_fields.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace zod {
namespace {

constexpr int32_t kRecordCount = 1000000;
constexpr char kFilter[] = "(A > 10 AND B < 500) OR (C = 'X' AND D >= 3.5) OR E <> 7";

// A cursor over A INTEGER, B INTEGER, C STRING(10), D FLOAT, E INTEGER and
// kRecordCount records in one block, laid out as the cursor's record
// buffers. Values cycle so that every branch of the filter decides some
// records; every 50th record has NULLs.
class FilterTable {
public:
    FilterTable() {
        AddField("A", adtInteger, 0);
        AddField("B", adtInteger, 0);
        AddField("C", adtString, 10);
        AddField("D", adtFloat, 0);
        AddField("E", adtInteger, 0);
        cursor.CalculateRecordSizes();
        cursor.CopyVisibleFieldDefs();
        recordSize = cursor.RecordBufferSize;
        records.resize(static_cast<std::size_t>(recordSize) * kRecordCount);
        const char* texts[] = {"X", "Y", "XYZ", "x"};
        TZODVariant value;
        for (int32_t i = 0; i < kRecordCount; ++i) {
            uint8_t* record = Record(i);
            cursor.InitRecordBuffer(record, false);
            if (i % 50 == 49) continue; // all NULL
            const auto put = [&](int32_t field) {
                cursor.SetFieldValue(value, field, record, true);
                value.Clear(bdtUnknown);
            };
            value.SetAsInteger(i % 20);
            put(0);
            value.SetAsInteger((i * 7) % 1000);
            put(1);
            value.SetAsString(texts[i % 4]);
            put(2);
            value.SetAsDouble((i % 8) * 0.75);
            put(3);
            value.SetAsInteger(i % 3 == 0 ? 7 : i % 11);
            put(4);
        }
        buffer = cursor.AllocRecordBuffer();
        cursor.InitRecordBuffer(buffer, false);
        cursor.RecordBuffer = buffer;
    }
    ~FilterTable() { cursor.FreeRecordBuffer(buffer); }

    uint8_t* Record(int32_t i) { return records.data() + static_cast<std::size_t>(i) * recordSize; }

    TZODCursor cursor;
    int32_t recordSize = 0;
    std::vector<uint8_t> records;
    uint8_t* buffer = nullptr;

private:
    void AddField(const char* name, uint8_t type, int32_t size) {
        TZODFieldDef& def = cursor.FieldDefs.AddFieldDef();
        def.Name = name;
        def.SetDataType(type, size);
    }
};

FilterTable& Table() {
    static FilterTable table;
    return table;
}

void SetCounters(benchmark::State& state, int64_t matches) {
    state.SetItemsProcessed(state.iterations() * kRecordCount);
    // Seconds per record, printed with its prefix (e.g. "136ns").
    state.counters["per_record"] = benchmark::Counter(
        static_cast<double>(kRecordCount), benchmark::Counter::kIsIterationInvariantRate |
                                               benchmark::Counter::kInvert);
    state.counters["matches"] = static_cast<double>(matches);
}

// Each record is copied into the buffer the filter is bound to.
void BM_FilterCopyRecord(benchmark::State& state) {
    FilterTable& table = Table();
    TZODExpression filter;
    filter.ParseFilter(&table.cursor, kFilter, false, false);
    const std::size_t size = static_cast<std::size_t>(table.recordSize);
    int64_t matches = 0;
    for (auto _ : state) {
        matches = 0;
        for (int32_t i = 0; i < kRecordCount; ++i) {
            std::memcpy(table.buffer, table.Record(i), size);
            matches += filter.GetBooleanResult() ? 1 : 0;
        }
        benchmark::DoNotOptimize(matches);
    }
    SetCounters(state, matches);
}
BENCHMARK(BM_FilterCopyRecord)->Unit(benchmark::kMillisecond);

// The filter's fields are pointed at each record in turn.
void BM_FilterSwitchBuffer(benchmark::State& state) {
    FilterTable& table = Table();
    TZODExpression filter;
    filter.ParseFilter(&table.cursor, kFilter, false, false);
    TZODExprNode* root = filter.Root();
    int64_t matches = 0;
    for (auto _ : state) {
        matches = 0;
        for (int32_t i = 0; i < kRecordCount; ++i) {
            root->SetRecordBuffer(table.Record(i), false);
            matches += filter.GetBooleanResult() ? 1 : 0;
        }
        benchmark::DoNotOptimize(matches);
    }
    root->SetRecordBuffer(table.buffer, false);
    SetCounters(state, matches);
}
BENCHMARK(BM_FilterSwitchBuffer)->Unit(benchmark::kMillisecond);

// The peer: the same condition over the same bytes, written by hand, with
// the filter's NULL rules (a comparison of numbers with a NULL is False; C
// = 'X' compares texts, where NULL equals nothing but NULL).
void BM_PeerHandWritten(benchmark::State& state) {
    FilterTable& table = Table();
    const TZODFieldDefs& defs = table.cursor.FieldDefs;
    int32_t offsets[5];
    for (int32_t f = 0; f < 5; ++f) offsets[f] = defs.GetFieldDef(f).MemoryOffset;
    const auto loadInt = [](const uint8_t* p) {
        int32_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
    };
    int64_t matches = 0;
    for (auto _ : state) {
        matches = 0;
        for (int32_t i = 0; i < kRecordCount; ++i) {
            const uint8_t* r = table.Record(i);
            const auto isNull = [r](int32_t f) { return IsFieldNull(r, f); };
            bool match = !isNull(0) && !isNull(1) && loadInt(r + offsets[0]) > 10 && loadInt(r + offsets[1]) < 500;
            if (!match && !isNull(2) && !isNull(3)) {
                double d;
                std::memcpy(&d, r + offsets[3], sizeof d);
                match = std::strcmp(reinterpret_cast<const char*>(r + offsets[2]), "X") == 0 && d >= 3.5;
            }
            if (!match && !isNull(4)) match = loadInt(r + offsets[4]) != 7;
            matches += match ? 1 : 0;
        }
        benchmark::DoNotOptimize(matches);
    }
    SetCounters(state, matches);
}
BENCHMARK(BM_PeerHandWritten)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zod
