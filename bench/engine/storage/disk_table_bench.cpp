// Disk tables against SQLite on a file, both in a temporary folder of the
// real disk. The table: an integer key, a name, an amount and a date, with
// three indexes (unique key, name, date). Workloads:
//   BulkInsert     100,000 records in one transaction, committed once;
//   SingleCommits  1,000 inserts, each its own committed transaction;
//   PointLookup    100,000 look-ups by key (search, read two fields);
//   FullScan       every record in record order, two fields read.
// The peers, in the same run: SQLite with journal_mode DELETE and
// synchronous FULL (it syncs the journal and the database on commit, as
// this engine does), and with synchronous OFF (no syncs: what the same work
// costs without durability). Reported per record:
//   ns        this engine
//   full_ns   SQLite, synchronous FULL;  ratio_full = ns / full_ns
//   off_ns    SQLite, synchronous OFF;   ratio_off  = ns / off_ns
// The engine side runs multi-user (argument 1: record operations take the
// table's read or write lock in the locks file and check the table header
// and its cached pages against the file, as other processes may have
// changed them; a search by key that follows a locked one with no commit
// in between runs on its lease, disk_read_lease.h) and single-user (argument 0: the file opened exclusively, no
// locks, the cache trusted). SQLite runs in its default locking mode either
// way. Every look-up and scan checks what it read against the other sides.
// The multi-user look-ups and scans also time a single-user engine table of
// the same records in the same iterations:
//   single_ns  this engine single-user;  ratio_single = ns / single_ns
//              (aim: <= 2, what the locks and checks of multi-user reads
//              may cost at most).
#include "engine/storage/disk/disk_database_data.h"
#include "engine/storage/disk/disk_table_data.h"
#include "engine/storage/metadata/constraint_defs.h"
#include "platform/files/os_file_system.h"
#include "platform/files/temp_files.h"
#include "tests/engine/storage/table/table_fixture.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace zod {
namespace {

constexpr int32_t kBulkRecords = 100000;
constexpr int32_t kSingleCommits = 1000;

struct Row {
    int32_t id;
    std::string name;
    double amount;
    int32_t day;
};

std::vector<Row> MakeRows(int32_t count) {
    std::mt19937 random(42);
    std::vector<Row> rows;
    rows.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        Row row;
        row.id = static_cast<int32_t>((static_cast<int64_t>(i) * 7919) % count); // distinct, shuffled
        row.name = "Filer " + std::to_string(random() % 20000);
        row.amount = static_cast<double>(random() % 1000000) / 100.0;
        row.day = 45000 + static_cast<int32_t>(random() % 3000);
        rows.push_back(std::move(row));
    }
    return rows;
}

const std::vector<Row>& BulkRows() {
    static const std::vector<Row> rows = MakeRows(kBulkRecords);
    return rows;
}

// A file name in the temporary folder, removed with its journal at the end.
class TempDatabaseFile {
public:
    explicit TempDatabaseFile(const char* prefix) : path_(platform::GetTempFileName(platform::GetTempPath(), prefix)) {
        Remove();
    }
    ~TempDatabaseFile() { Remove(); }
    TempDatabaseFile(const TempDatabaseFile&) = delete;
    TempDatabaseFile& operator=(const TempDatabaseFile&) = delete;
    const std::string& Path() const { return path_; }

private:
    void Remove() {
        std::remove(path_.c_str());
        std::remove((path_ + "-journal").c_str());
    }
    std::string path_;
};

// ---- This engine: a disk database, one session, one cursor.

class BenchSession : public TZODBaseSession {
public:
    explicit BenchSession(bool multiUser) {
        MultiUser = multiUser;
        Exclusive = !multiUser;
    }
    const char* ClassName() const override { return "BenchSession"; }
    void Commit(bool forceFlush) override {
        DatabaseData->Commit(SessionID, forceFlush);
        InTransaction = false;
    }
    void Rollback() override {
        DatabaseData->Rollback(SessionID);
        InTransaction = false;
    }
};

class EngineTable {
public:
    explicit EngineTable(bool multiUser) : file_("qydisktable"), session_(multiUser) {
        {
            TZODDiskDatabaseData creator(file_.Path(), files_);
            creator.CreateDatabase();
        }
        database_ = std::make_unique<TZODDiskDatabaseData>(file_.Path(), files_);
        database_->RegisterSession(session_);
        TZODFieldDefs fields;
        testing::AddField(fields, "ID", adtInteger, 0);
        testing::AddField(fields, "Name", adtString, 30);
        testing::AddField(fields, "Amount", adtFloat, 0);
        testing::AddField(fields, "Day", adtDate, 0);
        TZODIndexDefs indexes;
        TZODConstraintDefs constraints;
        auto index = [&](const char* name, const char* field, bool unique) {
            TZODIndexDef& def = indexes.AddIndexDef();
            def.Name = name;
            def.Unique = unique;
            def.Columns.push_back({field, false, false, 30});
            AddIndexConstraint(def, constraints);
        };
        index("ByID", "ID", true);
        index("ByName", "Name", false);
        index("ByDay", "Day", false);
        cursor_ = std::make_unique<testing::FixtureCursor>(*database_, session_, "Bench");
        cursor_->Create(fields, indexes, constraints);
        cursor_->Open();
        key_.assign(static_cast<size_t>(cursor_->KeyBufferSize), 0);
    }
    ~EngineTable() {
        cursor_.reset();
        database_->UnregisterSession(session_);
        database_.reset();
    }
    EngineTable(const EngineTable&) = delete;
    EngineTable& operator=(const EngineTable&) = delete;

    void Begin() { session_.StartTransaction(); }
    void Commit() { session_.Commit(false); }

    void Insert(const Row& row) {
        TZODCursor& c = *cursor_;
        c.InitRecordBuffer(c.RecordBuffer, false);
        TZODVariant v;
        v.SetAsInteger(row.id);
        c.SetFieldValue(v, 0, nullptr, true);
        TZODVariant name;
        name.SetAsString(row.name);
        c.SetFieldValue(name, 1, nullptr, true);
        TZODVariant amount;
        amount.SetAsDouble(row.amount);
        c.SetFieldValue(amount, 2, nullptr, true);
        TZODVariant day;
        day.SetAsDate(row.day);
        c.SetFieldValue(day, 3, nullptr, true);
        if (!cursor_->Insert()) throw std::runtime_error("engine insert refused");
    }

    // Finds the record of `id` and adds its ID and name length to `sum`.
    void Lookup(int32_t id, int64_t& sum) {
        TZODCursor& c = *cursor_;
        c.InitKeyBuffer(key_.data());
        TZODVariant key;
        key.SetAsInteger(id);
        c.SetFieldValue(key, 0, key_.data(), true);
        c.KeyBuffer = key_.data();
        if (!c.TableData->FindKey(c, ctEqual) || c.TableData->GetRecord(c, gmCurrent) != grOK)
            throw std::runtime_error("engine look-up failed");
        AddFields(sum);
    }

    // Reads every record in record order; answers their count.
    int64_t Scan(int64_t& sum) {
        cursor_->UseIndex("");
        cursor_->SetToBegin();
        int64_t count = 0;
        while (cursor_->Step(gmNext) == grOK) {
            AddFields(sum);
            ++count;
        }
        return count;
    }

    void UseIndex(const char* name) { cursor_->UseIndex(name); }

private:
    void AddFields(int64_t& sum) {
        TZODVariant value;
        cursor_->GetFieldValue(value, 0, true);
        sum += value.GetAsInteger();
        cursor_->GetFieldValue(value, 1, true);
        sum += static_cast<int64_t>(value.GetAsString().size());
    }

    TempDatabaseFile file_;
    platform::OsFileSystem files_;
    std::unique_ptr<TZODDiskDatabaseData> database_;
    BenchSession session_;
    std::unique_ptr<testing::FixtureCursor> cursor_;
    std::vector<uint8_t> key_;
};

// ---- The peer: SQLite on a file, rollback journal.

void Check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) throw std::runtime_error(sqlite3_errmsg(db));
}

class PeerTable {
public:
    explicit PeerTable(bool fullSync) : file_(fullSync ? "qysqlfull" : "qysqloff") {
        Check(sqlite3_open(file_.Path().c_str(), &db_), db_);
        Exec("PRAGMA journal_mode=DELETE");
        Exec(fullSync ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=OFF");
        Exec("CREATE TABLE t (ID INTEGER NOT NULL, Name TEXT, Amount REAL, Day "
             "INTEGER)");
        Exec("CREATE UNIQUE INDEX ByID ON t (ID)");
        Exec("CREATE INDEX ByName ON t (Name)");
        Exec("CREATE INDEX ByDay ON t (Day)");
        Check(sqlite3_prepare_v2(db_, "INSERT INTO t VALUES (?,?,?,?)", -1, &insert_, nullptr), db_);
        Check(sqlite3_prepare_v2(db_, "SELECT ID, Name FROM t WHERE ID = ?", -1, &select_, nullptr), db_);
        Check(sqlite3_prepare_v2(db_, "SELECT ID, Name FROM t", -1, &scan_, nullptr), db_);
    }
    ~PeerTable() {
        sqlite3_finalize(insert_);
        sqlite3_finalize(select_);
        sqlite3_finalize(scan_);
        sqlite3_close(db_);
    }
    PeerTable(const PeerTable&) = delete;
    PeerTable& operator=(const PeerTable&) = delete;

    void Exec(const char* sql) { Check(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), db_); }
    void Begin() { Exec("BEGIN"); }
    void Commit() { Exec("COMMIT"); }

    void Insert(const Row& row) {
        sqlite3_bind_int(insert_, 1, row.id);
        sqlite3_bind_text(insert_, 2, row.name.c_str(), static_cast<int>(row.name.size()), SQLITE_STATIC);
        sqlite3_bind_double(insert_, 3, row.amount);
        sqlite3_bind_int(insert_, 4, row.day);
        Check(sqlite3_step(insert_), db_);
        sqlite3_reset(insert_);
    }

    void Lookup(int32_t id, int64_t& sum) {
        sqlite3_bind_int(select_, 1, id);
        if (sqlite3_step(select_) != SQLITE_ROW) throw std::runtime_error("SQLite look-up failed");
        sum += sqlite3_column_int(select_, 0);
        sum += sqlite3_column_bytes(select_, 1);
        sqlite3_reset(select_);
    }

    int64_t Scan(int64_t& sum) {
        int64_t count = 0;
        while (sqlite3_step(scan_) == SQLITE_ROW) {
            sum += sqlite3_column_int(scan_, 0);
            sum += sqlite3_column_bytes(scan_, 1);
            ++count;
        }
        sqlite3_reset(scan_);
        return count;
    }

private:
    TempDatabaseFile file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* scan_ = nullptr;
};

// Times the engine, SQLite FULL and SQLite OFF side by side in every
// iteration (each call doing `opsPerCall` operations) and reports the
// counters of the file comment; the benchmark's own time is the engine's.
// `single` (may be empty): the same work on a single-user engine table,
// timed as a fourth side (single_ns, ratio_single).
void TimeBesidePeers(benchmark::State& state, int64_t opsPerCall, const std::function<void()>& engine,
                     const std::function<void()>& full, const std::function<void()>& off,
                     const std::function<void()>& single = {}) {
    using Clock = std::chrono::steady_clock;
    double seconds[4] = {0, 0, 0, 0};
    for (auto _ : state) {
        Clock::time_point marks[5];
        marks[0] = Clock::now();
        engine();
        marks[1] = Clock::now();
        full();
        marks[2] = Clock::now();
        off();
        marks[3] = Clock::now();
        if (single) single();
        marks[4] = Clock::now();
        for (int i = 0; i < 4; ++i) seconds[i] += std::chrono::duration<double>(marks[i + 1] - marks[i]).count();
        state.SetIterationTime(std::chrono::duration<double>(marks[1] - marks[0]).count());
    }
    const double operations = static_cast<double>(state.iterations()) * static_cast<double>(opsPerCall);
    state.counters["ns"] = seconds[0] * 1e9 / operations;
    state.counters["full_ns"] = seconds[1] * 1e9 / operations;
    state.counters["off_ns"] = seconds[2] * 1e9 / operations;
    state.counters["ratio_full"] = seconds[1] > 0 ? seconds[0] / seconds[1] : 0.0;
    state.counters["ratio_off"] = seconds[2] > 0 ? seconds[0] / seconds[2] : 0.0;
    if (single) {
        state.counters["single_ns"] = seconds[3] * 1e9 / operations;
        state.counters["ratio_single"] = seconds[3] > 0 ? seconds[0] / seconds[3] : 0.0;
    }
    state.SetItemsProcessed(static_cast<int64_t>(operations));
}

// Fills a table with the bulk rows in one transaction.
template <typename Table>
void FillInOneTransaction(Table& table, const std::vector<Row>& rows) {
    table.Begin();
    for (const Row& row : rows) table.Insert(row);
    table.Commit();
}

void BM_DiskTableBulkInsert(benchmark::State& state) {
    const bool multiUser = state.range(0) != 0;
    const std::vector<Row>& rows = BulkRows();
    auto run = [&](auto make) {
        return [&, make] {
            auto table = make();
            FillInOneTransaction(*table, rows);
            benchmark::DoNotOptimize(table.get());
        };
    };
    TimeBesidePeers(state, kBulkRecords, run([multiUser] { return std::make_unique<EngineTable>(multiUser); }),
                    run([] { return std::make_unique<PeerTable>(true); }),
                    run([] { return std::make_unique<PeerTable>(false); }));
}
BENCHMARK(BM_DiskTableBulkInsert)
    ->ArgName("multiuser")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

void BM_DiskTableSingleCommits(benchmark::State& state) {
    const bool multiUser = state.range(0) != 0;
    const std::vector<Row> rows = MakeRows(kSingleCommits);
    auto run = [&](auto make) {
        return [&, make] {
            auto table = make();
            for (const Row& row : rows) {
                table->Begin();
                table->Insert(row);
                table->Commit();
            }
            benchmark::DoNotOptimize(table.get());
        };
    };
    TimeBesidePeers(state, kSingleCommits, run([multiUser] { return std::make_unique<EngineTable>(multiUser); }),
                    run([] { return std::make_unique<PeerTable>(true); }),
                    run([] { return std::make_unique<PeerTable>(false); }));
}
BENCHMARK(BM_DiskTableSingleCommits)
    ->ArgName("multiuser")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_DiskTablePointLookup(benchmark::State& state) {
    const bool multiUser = state.range(0) != 0;
    const std::vector<Row>& rows = BulkRows();
    EngineTable engine(multiUser);
    FillInOneTransaction(engine, rows);
    engine.UseIndex("ByID");
    // Multi-user: the same look-ups single-user beside it.
    std::unique_ptr<EngineTable> single;
    if (multiUser) {
        single = std::make_unique<EngineTable>(false);
        FillInOneTransaction(*single, rows);
        single->UseIndex("ByID");
    }
    PeerTable full(true);
    FillInOneTransaction(full, rows);
    PeerTable off(false);
    FillInOneTransaction(off, rows);
    std::vector<int32_t> ids;
    std::mt19937 random(7);
    for (int32_t i = 0; i < kBulkRecords; ++i) ids.push_back(static_cast<int32_t>(random() % kBulkRecords));
    int64_t sums[4] = {0, 0, 0, 0};
    auto run = [&](auto& table, int64_t& sum) {
        return [&] {
            for (int32_t id : ids) table.Lookup(id, sum);
            benchmark::DoNotOptimize(sum);
        };
    };
    TimeBesidePeers(state, kBulkRecords, run(engine, sums[0]), run(full, sums[1]), run(off, sums[2]),
                    single ? std::function<void()>(run(*single, sums[3])) : std::function<void()>());
    if (sums[0] != sums[1] || sums[1] != sums[2] || (single && sums[3] != sums[0]))
        state.SkipWithError("the sides read different records");
}
BENCHMARK(BM_DiskTablePointLookup)
    ->ArgName("multiuser")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

void BM_DiskTableFullScan(benchmark::State& state) {
    const bool multiUser = state.range(0) != 0;
    const std::vector<Row>& rows = BulkRows();
    EngineTable engine(multiUser);
    FillInOneTransaction(engine, rows);
    // Multi-user: the same scans single-user beside it.
    std::unique_ptr<EngineTable> single;
    if (multiUser) {
        single = std::make_unique<EngineTable>(false);
        FillInOneTransaction(*single, rows);
    }
    PeerTable full(true);
    FillInOneTransaction(full, rows);
    PeerTable off(false);
    FillInOneTransaction(off, rows);
    int64_t sums[4] = {0, 0, 0, 0};
    int64_t counts[4] = {0, 0, 0, 0};
    auto run = [&](auto& table, int64_t& sum, int64_t& count) {
        return [&] {
            count += table.Scan(sum);
            benchmark::DoNotOptimize(sum);
        };
    };
    TimeBesidePeers(state, kBulkRecords, run(engine, sums[0], counts[0]), run(full, sums[1], counts[1]),
                    run(off, sums[2], counts[2]),
                    single ? std::function<void()>(run(*single, sums[3], counts[3])) : std::function<void()>());
    if (sums[0] != sums[1] || sums[1] != sums[2] || counts[0] != counts[1] || counts[1] != counts[2] ||
        (single && (sums[3] != sums[0] || counts[3] != counts[0])))
        state.SkipWithError("the sides read different records");
}
BENCHMARK(BM_DiskTableFullScan)
    ->ArgName("multiuser")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zod
