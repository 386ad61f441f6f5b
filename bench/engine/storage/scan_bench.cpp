// Restricted scans of a memory table against SQLite's in-memory database,
// on the same 1,000,000 records of four columns (ID with a unique index,
// Grp, Qty and Serial without one) on both sides:
//   range     a cursor on the ID index restricted to 10,000 consecutive IDs
//             walked from start to end, against SELECT ... WHERE ID BETWEEN;
//   filtered  a cursor in record order with the filter "Qty < 10" (about 1%
//             of the records): counted, then walked, against
//             SELECT ... WHERE Qty < 10;
//   locate    Locate of "Serial = n" (no index) at spread positions, against
//             SELECT ... WHERE Serial = ? LIMIT 1.
// Both sides read the same column of every record found and their sums are
// compared. Reported per operation (one walk or one Locate):
//   ns engine time, peer_ns SQLite time, ratio engine / SQLite (aim: <= 1).
#include "bench/support/beside_peer.h"
#include "engine/sql/expressions/expression.h"
#include "engine/storage/memory/memory_database_data.h"
#include "engine/storage/metadata/constraint_defs.h"
#include "tests/engine/storage/table/table_fixture.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace zod {
namespace {

constexpr int32_t kRecords = 1000000;
constexpr int32_t kRangeLow = 400000;
constexpr int32_t kRangeCount = 10000;

enum Column : int32_t { cID, cGrp, cQty, cSerial };

struct Row {
    int32_t id;
    int32_t grp;
    int32_t qty;
    int32_t serial;
};

int32_t SerialOf(int32_t i) { return static_cast<int32_t>((static_cast<int64_t>(i) * 48271) % 2147483647); }

std::vector<Row> MakeRows() {
    std::vector<Row> rows;
    rows.reserve(kRecords);
    for (int32_t i = 0; i < kRecords; ++i) {
        // IDs all distinct and shuffled against the record order.
        const auto id = static_cast<int32_t>((static_cast<int64_t>(i) * 7919) % kRecords);
        rows.push_back({id, i % 100, static_cast<int32_t>((static_cast<int64_t>(i) * 31) % 1000), SerialOf(i)});
    }
    return rows;
}

void Check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) throw std::runtime_error(sqlite3_errmsg(db));
}

// ---- The engine side: one table of the "MEMORY" database.
class EngineTable {
public:
    explicit EngineTable(const std::vector<Row>& rows) {
        database_.RegisterSession(session_);
        TZODFieldDefs fields;
        testing::AddField(fields, "ID", adtInteger);
        testing::AddField(fields, "Grp", adtInteger);
        testing::AddField(fields, "Qty", adtInteger);
        testing::AddField(fields, "Serial", adtInteger);
        TZODIndexDefs indexes;
        TZODConstraintDefs constraints;
        TZODIndexDef& def = indexes.AddIndexDef();
        def.Name = "ByID";
        def.Unique = true;
        def.Columns.push_back({"ID", false, false, 20});
        AddIndexConstraint(def, constraints);
        testing::FixtureCursor creator(database_, session_, "Scan");
        creator.Create(fields, indexes, constraints);
        cursor_ = Open();
        for (const Row& row : rows) {
            cursor_->Prepare();
            Put(*cursor_, cID, row.id);
            Put(*cursor_, cGrp, row.grp);
            Put(*cursor_, cQty, row.qty);
            Put(*cursor_, cSerial, row.serial);
            if (!cursor_->Insert()) throw std::runtime_error("engine insert refused");
        }
    }

    std::unique_ptr<testing::FixtureCursor> Open() {
        auto cursor = std::make_unique<testing::FixtureCursor>(database_, session_, "Scan");
        cursor->Open();
        return cursor;
    }
    static void Put(TZODCursor& cursor, int32_t field, int32_t value, uint8_t* buffer = nullptr) {
        TZODVariant v;
        v.SetAsInteger(value);
        cursor.SetFieldValue(v, field, buffer, true);
    }
    static int64_t Get(TZODCursor& cursor, int32_t field) {
        TZODVariant v;
        cursor.GetFieldValue(v, field, true);
        return v.GetAsInteger();
    }
    // Walks the cursor from its start, summing a column of every record.
    static int64_t Walk(testing::FixtureCursor& cursor, int32_t field) {
        int64_t sum = 0;
        cursor.SetToBegin();
        while (cursor.Step(gmNext) == grOK) sum += Get(cursor, field);
        return sum;
    }

    TZODTableData* Table() { return cursor_->TableData; }

private:
    TZODMemoryDatabaseData database_;
    TZODBaseSession session_;
    std::unique_ptr<testing::FixtureCursor> cursor_;
};

// ---- The peer: SQLite in memory.
class PeerTable {
public:
    explicit PeerTable(const std::vector<Row>& rows) {
        Check(sqlite3_open(":memory:", &db_), db_);
        Exec("CREATE TABLE t (ID INTEGER NOT NULL, Grp INTEGER, Qty INTEGER, Serial INTEGER)");
        Exec("CREATE UNIQUE INDEX ByID ON t (ID)");
        sqlite3_stmt* insert = Prepare("INSERT INTO t VALUES (?,?,?,?)");
        Exec("BEGIN");
        for (const Row& row : rows) {
            sqlite3_bind_int(insert, 1, row.id);
            sqlite3_bind_int(insert, 2, row.grp);
            sqlite3_bind_int(insert, 3, row.qty);
            sqlite3_bind_int(insert, 4, row.serial);
            Check(sqlite3_step(insert), db_);
            sqlite3_reset(insert);
        }
        Exec("COMMIT");
        sqlite3_finalize(insert);
    }
    ~PeerTable() { sqlite3_close(db_); }
    PeerTable(const PeerTable&) = delete;
    PeerTable& operator=(const PeerTable&) = delete;

    void Exec(const char* sql) { Check(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), db_); }
    sqlite3_stmt* Prepare(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        Check(sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr), db_);
        return statement;
    }
    // Steps a bound statement to its end, summing column 0.
    int64_t Sum(sqlite3_stmt* statement) {
        int64_t sum = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) sum += sqlite3_column_int64(statement, 0);
        sqlite3_reset(statement);
        return sum;
    }

private:
    sqlite3* db_ = nullptr;
};

struct Tables {
    std::vector<Row> rows = MakeRows();
    EngineTable engine{rows};
    PeerTable peer{rows};
};

Tables& Shared() {
    static Tables tables;
    return tables;
}

void BM_ScanIndexedRange(benchmark::State& state) {
    Tables& t = Shared();
    auto cursor = t.engine.Open();
    cursor->UseIndex("ByID");
    std::vector<uint8_t> low(static_cast<size_t>(cursor->KeyBufferSize));
    std::vector<uint8_t> high(static_cast<size_t>(cursor->KeyBufferSize));
    cursor->InitKeyBuffer(low.data());
    cursor->InitKeyBuffer(high.data());
    EngineTable::Put(*cursor, cID, kRangeLow, low.data());
    EngineTable::Put(*cursor, cID, kRangeLow + kRangeCount - 1, high.data());
    cursor->SetRange(low.data(), high.data(), false, false, 0, 0);
    sqlite3_stmt* select = t.peer.Prepare("SELECT Qty FROM t WHERE ID BETWEEN ? AND ? ORDER BY ID");
    sqlite3_bind_int(select, 1, kRangeLow);
    sqlite3_bind_int(select, 2, kRangeLow + kRangeCount - 1);
    int64_t engineSum = 0;
    int64_t peerSum = 0;
    qy_bench::TimeBesidePeer(
        state, 1, [&] { engineSum = EngineTable::Walk(*cursor, cQty); },
        [&] { peerSum = t.peer.Sum(select); });
    sqlite3_finalize(select);
    if (engineSum != peerSum) state.SkipWithError("the engine and SQLite read different records");
}
BENCHMARK(BM_ScanIndexedRange)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ScanFilteredFull(benchmark::State& state) {
    Tables& t = Shared();
    sqlite3_stmt* select = t.peer.Prepare("SELECT ID FROM t WHERE Qty < 10");
    int64_t engineSum = 0;
    int64_t peerSum = 0;
    qy_bench::TimeBesidePeer(
        state, 1,
        [&] {
            // A data set counts its records first: the count fills the
            // bitmap the walk then follows.
            auto cursor = t.engine.Open();
            auto filter = std::make_unique<TZODExpression>();
            filter->ParseFilter(cursor.get(), "Qty < 10", false, false);
            cursor->FilterExpression = std::move(filter);
            benchmark::DoNotOptimize(t.engine.Table()->GetRecordCount(*cursor));
            engineSum = EngineTable::Walk(*cursor, cID);
        },
        [&] { peerSum = t.peer.Sum(select); });
    sqlite3_finalize(select);
    if (engineSum != peerSum) state.SkipWithError("the engine and SQLite read different records");
}
BENCHMARK(BM_ScanFilteredFull)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ScanLocateUnindexed(benchmark::State& state) {
    Tables& t = Shared();
    auto cursor = t.engine.Open();
    constexpr int32_t kProbes = 8;
    std::vector<std::unique_ptr<TZODExpression>> locates;
    std::vector<int32_t> serials;
    for (int32_t p = 0; p < kProbes; ++p) {
        const int32_t at = (kRecords / kProbes) * p + kRecords / (2 * kProbes);
        serials.push_back(SerialOf(at));
        auto locate = std::make_unique<TZODExpression>();
        locate->ParseFilter(cursor.get(), "Serial = " + std::to_string(serials.back()), false, false);
        locates.push_back(std::move(locate));
    }
    sqlite3_stmt* select = t.peer.Prepare("SELECT ID FROM t WHERE Serial = ? LIMIT 1");
    int64_t engineSum = 0;
    int64_t peerSum = 0;
    qy_bench::TimeBesidePeer(
        state, kProbes,
        [&] {
            for (auto& locate : locates) {
                cursor->SetToBegin();
                if (!t.engine.Table()->Locate(*cursor, locate.get())) throw std::runtime_error("not located");
                engineSum += EngineTable::Get(*cursor, cID);
            }
        },
        [&] {
            for (int32_t serial : serials) {
                sqlite3_bind_int(select, 1, serial);
                peerSum += t.peer.Sum(select);
            }
        });
    sqlite3_finalize(select);
    if (engineSum != peerSum) state.SkipWithError("the engine and SQLite read different records");
}
BENCHMARK(BM_ScanLocateUnindexed)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zod
