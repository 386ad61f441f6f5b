// Filter evaluation speed against SQLite. The same 1,000,000 records are
// held twice: as the records of a plain cursor (one block laid out as the
// cursor's record buffers) and as the rows of an in-memory SQLite table.
// Each benchmark evaluates one filter over every record with the engine
// (the filter's fields pointed at each record in turn, as a table scan
// does) and runs `SELECT count(*) FROM t WHERE <the same condition>` in
// SQLite, both in the same iteration, and reports:
//   engine_ns  per-record time of the engine's filter,
//   sqlite_ns  per-record time of SQLite's query (row decoding included),
//   ratio      engine_ns / sqlite_ns (the aim: at most 1).
// The two match counts must agree, or the benchmark stops with an error.
// The first benchmark is the five-comparison AND/OR filter; the others
// take one comparison of each kind (numeric, date, text case-sensitive and
// ignoring case, LIKE, IN), arithmetic, and a quotient that takes the
// general path. A last pair measures copying the record into
// the bound buffer instead of switching buffers, against hand-written code
// over the same bytes.
#include "engine/foundation/core/ezod_exception.h"
#include "engine/sql/expressions/expression.h"
#include "engine/storage/cursor/zod_cursor.h"
#include "engine/storage/metadata/record_fields.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace zod {
namespace {

constexpr int32_t kRecordCount = 1000000;
// Day number (0001-01-01 is day 1) of 2024-01-01; F holds dates from there.
constexpr int32_t kFirstDay = 738886;
const char* const kTexts[] = {"X", "Y", "XYZ", "x"};
const char* const kNames[] = {"Smith", "smith", "Smithson", "Jones", "Brown", "SMITH", "Smyth", "Johnson", "Sm",
                              "Williams", "Anderson", "Smith Jr"};

// A record's values, shared by both stores. Every 50th record is all NULL.
struct RowValues {
    bool Null;
    int32_t A, B;
    const char* C;
    double D;
    int32_t E, F;
    const char* G;
};

RowValues RowOf(int32_t i) {
    RowValues v{};
    v.Null = i % 50 == 49;
    v.A = i % 20;
    v.B = (i * 7) % 1000;
    v.C = kTexts[i % 4];
    v.D = (i % 8) * 0.75;
    v.E = i % 3 == 0 ? 7 : i % 11;
    v.F = kFirstDay + (i * 13) % 731;
    v.G = kNames[(i / 3) % 12];
    return v;
}

// The cursor over A INTEGER, B INTEGER, C STRING(10), D FLOAT, E INTEGER,
// F DATE, G STRING(20) and its records.
class FilterTable {
public:
    FilterTable() {
        AddField("A", adtInteger, 0);
        AddField("B", adtInteger, 0);
        AddField("C", adtString, 10);
        AddField("D", adtFloat, 0);
        AddField("E", adtInteger, 0);
        AddField("F", adtDate, 0);
        AddField("G", adtString, 20);
        cursor.CalculateRecordSizes();
        cursor.CopyVisibleFieldDefs();
        recordSize = cursor.RecordBufferSize;
        records.resize(static_cast<std::size_t>(recordSize) * kRecordCount);
        TZODVariant value;
        for (int32_t i = 0; i < kRecordCount; ++i) {
            uint8_t* record = Record(i);
            cursor.InitRecordBuffer(record, false);
            const RowValues row = RowOf(i);
            if (row.Null) continue;
            const auto put = [&](int32_t field) {
                cursor.SetFieldValue(value, field, record, true);
                value.Clear(bdtUnknown);
            };
            value.SetAsInteger(row.A);
            put(0);
            value.SetAsInteger(row.B);
            put(1);
            value.SetAsString(row.C);
            put(2);
            value.SetAsDouble(row.D);
            put(3);
            value.SetAsInteger(row.E);
            put(4);
            value.SetAsDate(row.F);
            put(5);
            value.SetAsString(row.G);
            put(6);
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

// The same rows in SQLite: t(A, B, C, D, E, F, G) with F the day number
// (SQLite's fastest date form) and G text.
class SqlitePeer {
public:
    SqlitePeer() {
        Check(sqlite3_open(":memory:", &db_));
        Exec("CREATE TABLE t(A INTEGER, B INTEGER, C TEXT, D REAL, E INTEGER, F INTEGER, G TEXT)");
        Exec("BEGIN");
        sqlite3_stmt* insert = nullptr;
        Check(sqlite3_prepare_v2(db_, "INSERT INTO t VALUES (?,?,?,?,?,?,?)", -1, &insert, nullptr));
        for (int32_t i = 0; i < kRecordCount; ++i) {
            const RowValues row = RowOf(i);
            if (row.Null) {
                for (int k = 1; k <= 7; ++k) sqlite3_bind_null(insert, k);
            } else {
                sqlite3_bind_int(insert, 1, row.A);
                sqlite3_bind_int(insert, 2, row.B);
                sqlite3_bind_text(insert, 3, row.C, -1, SQLITE_STATIC);
                sqlite3_bind_double(insert, 4, row.D);
                sqlite3_bind_int(insert, 5, row.E);
                sqlite3_bind_int(insert, 6, row.F);
                sqlite3_bind_text(insert, 7, row.G, -1, SQLITE_STATIC);
            }
            if (sqlite3_step(insert) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        Exec("COMMIT");
        // LIKE as the engine's filter evaluates it here: case-sensitive.
        Exec("PRAGMA case_sensitive_like = ON");
    }
    ~SqlitePeer() { sqlite3_close(db_); }

    // A prepared count(*) query; the caller finalizes it.
    sqlite3_stmt* Prepare(const std::string& where) {
        sqlite3_stmt* statement = nullptr;
        Check(sqlite3_prepare_v2(db_, ("SELECT count(*) FROM t WHERE " + where).c_str(), -1, &statement, nullptr));
        return statement;
    }

private:
    void Check(int rc) {
        if (rc != SQLITE_OK) throw std::runtime_error(db_ ? sqlite3_errmsg(db_) : "sqlite3_open failed");
    }
    void Exec(const char* sql) { Check(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr)); }

    sqlite3* db_ = nullptr;
};

SqlitePeer& Peer() {
    static SqlitePeer peer;
    return peer;
}

double Seconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// Runs the engine filter `engineText` and SQLite's `sqliteWhere` over every
// record in each iteration and reports both per-record times and the ratio.
void RunPair(benchmark::State& state, const char* engineText, const std::string& sqliteWhere,
             bool caseInsensitive) {
    FilterTable& table = Table();
    SqlitePeer& peer = Peer();
    TZODExpression filter;
    filter.ParseFilter(&table.cursor, engineText, false, caseInsensitive);
    sqlite3_stmt* query = peer.Prepare(sqliteWhere);
    double engineSeconds = 0;
    double sqliteSeconds = 0;
    int64_t engineMatches = 0;
    int64_t sqliteMatches = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        engineMatches = 0;
        for (int32_t i = 0; i < kRecordCount; ++i) {
            uint8_t* record = table.Record(i);
            benchmark::DoNotOptimize(record);
            filter.SetRecordBuffer(record, false);
            engineMatches += filter.GetBooleanResult() ? 1 : 0;
        }
        benchmark::DoNotOptimize(engineMatches);
        engineSeconds += Seconds(start);

        start = std::chrono::steady_clock::now();
        if (sqlite3_step(query) != SQLITE_ROW) {
            state.SkipWithError("SQLite query failed");
            break;
        }
        sqliteMatches = sqlite3_column_int64(query, 0);
        sqlite3_reset(query);
        benchmark::DoNotOptimize(sqliteMatches);
        sqliteSeconds += Seconds(start);
    }
    sqlite3_finalize(query);
    filter.SetRecordBuffer(table.buffer, false);
    if (engineMatches != sqliteMatches) {
        state.SkipWithError(("match counts differ: engine " + std::to_string(engineMatches) + ", SQLite " +
                             std::to_string(sqliteMatches))
                                .c_str());
        return;
    }
    const double runs = static_cast<double>(state.iterations()) * kRecordCount;
    state.counters["engine_ns"] = engineSeconds * 1e9 / runs;
    state.counters["sqlite_ns"] = sqliteSeconds * 1e9 / runs;
    state.counters["ratio"] = engineSeconds / sqliteSeconds;
    state.counters["matches"] = static_cast<double>(engineMatches);
}

// The five-comparison AND/OR filter.
void BM_FilterFiveComparisons(benchmark::State& state) {
    RunPair(state, "(A > 10 AND B < 500) OR (C = 'X' AND D >= 3.5) OR E <> 7",
            "(A > 10 AND B < 500) OR (C = 'X' AND D >= 3.5) OR E <> 7", false);
}
BENCHMARK(BM_FilterFiveComparisons)->Unit(benchmark::kMillisecond);

void BM_FilterNumeric(benchmark::State& state) { RunPair(state, "B < 500", "B < 500", false); }
BENCHMARK(BM_FilterNumeric)->Unit(benchmark::kMillisecond);

void BM_FilterDate(benchmark::State& state) {
    // 2024-07-01 is day kFirstDay + 182.
    RunPair(state, "F >= DATE '2024-07-01'", "F >= " + std::to_string(kFirstDay + 182), false);
}
BENCHMARK(BM_FilterDate)->Unit(benchmark::kMillisecond);

void BM_FilterTextCaseSensitive(benchmark::State& state) { RunPair(state, "G = 'Smith'", "G = 'Smith'", false); }
BENCHMARK(BM_FilterTextCaseSensitive)->Unit(benchmark::kMillisecond);

void BM_FilterTextNoCase(benchmark::State& state) {
    RunPair(state, "G = 'smith'", "G = 'smith' COLLATE NOCASE", true);
}
BENCHMARK(BM_FilterTextNoCase)->Unit(benchmark::kMillisecond);

void BM_FilterLike(benchmark::State& state) { RunPair(state, "G LIKE 'S%h'", "G LIKE 'S%h'", false); }
BENCHMARK(BM_FilterLike)->Unit(benchmark::kMillisecond);

void BM_FilterIn(benchmark::State& state) {
    RunPair(state, "B IN (7, 14, 21, 350, 700, 999)", "B IN (7, 14, 21, 350, 700, 999)", false);
}
BENCHMARK(BM_FilterIn)->Unit(benchmark::kMillisecond);

// Sums and products of numbers compared with a constant are typed; a
// quotient is evaluated through typed values (the general path, the
// figure to watch when that path changes).
void BM_FilterArithmetic(benchmark::State& state) { RunPair(state, "B * 2 + 1 > 999", "B * 2 + 1 > 999", false); }
BENCHMARK(BM_FilterArithmetic)->Unit(benchmark::kMillisecond);

void BM_FilterGeneralPath(benchmark::State& state) { RunPair(state, "B / 2 > 250", "B / 2 > 250", false); }
BENCHMARK(BM_FilterGeneralPath)->Unit(benchmark::kMillisecond);

// Copying each record into the buffer the filter is bound to (what a
// table scan that reads records into its buffer does), against the same
// condition written by hand over the same bytes with the filter's NULL
// rules (a comparison with a NULL is not True).
void BM_FilterCopyRecordVsHandWritten(benchmark::State& state) {
    FilterTable& table = Table();
    TZODExpression filter;
    filter.ParseFilter(&table.cursor, "(A > 10 AND B < 500) OR (C = 'X' AND D >= 3.5) OR E <> 7", false, false);
    const TZODFieldDefs& defs = table.cursor.FieldDefs;
    int32_t offsets[5];
    for (int32_t f = 0; f < 5; ++f) offsets[f] = defs.GetFieldDef(f).MemoryOffset;
    const auto loadInt = [](const uint8_t* p) {
        int32_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
    };
    const std::size_t size = static_cast<std::size_t>(table.recordSize);
    double engineSeconds = 0;
    double handSeconds = 0;
    int64_t engineMatches = 0;
    int64_t handMatches = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        engineMatches = 0;
        for (int32_t i = 0; i < kRecordCount; ++i) {
            std::memcpy(table.buffer, table.Record(i), size);
            engineMatches += filter.GetBooleanResult() ? 1 : 0;
        }
        benchmark::DoNotOptimize(engineMatches);
        engineSeconds += Seconds(start);

        start = std::chrono::steady_clock::now();
        handMatches = 0;
        for (int32_t i = 0; i < kRecordCount; ++i) {
            const uint8_t* r = table.Record(i);
            benchmark::DoNotOptimize(r);
            const auto isNull = [r](int32_t f) { return IsFieldNull(r, f); };
            bool match = !isNull(0) && !isNull(1) && loadInt(r + offsets[0]) > 10 && loadInt(r + offsets[1]) < 500;
            if (!match && !isNull(2) && !isNull(3)) {
                double d;
                std::memcpy(&d, r + offsets[3], sizeof d);
                match = std::strcmp(reinterpret_cast<const char*>(r + offsets[2]), "X") == 0 && d >= 3.5;
            }
            if (!match && !isNull(4)) match = loadInt(r + offsets[4]) != 7;
            handMatches += match ? 1 : 0;
        }
        benchmark::DoNotOptimize(handMatches);
        handSeconds += Seconds(start);
    }
    if (engineMatches != handMatches) {
        state.SkipWithError("match counts differ");
        return;
    }
    const double runs = static_cast<double>(state.iterations()) * kRecordCount;
    state.counters["engine_ns"] = engineSeconds * 1e9 / runs;
    state.counters["hand_ns"] = handSeconds * 1e9 / runs;
    state.counters["ratio"] = engineSeconds / handSeconds;
}
BENCHMARK(BM_FilterCopyRecordVsHandWritten)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zod
