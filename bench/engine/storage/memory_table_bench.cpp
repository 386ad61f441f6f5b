// Memory tables against SQLite's in-memory database. The same 100,000
// records of ten columns go into a memory table with three indexes (a
// unique ID, a name, a code) and into an SQLite table with the same three
// indexes (prepared statement, one transaction); then 100,000 point
// look-ups by ID run through the unique index (a key search and a read of
// the record) and through SQLite (`SELECT ... WHERE ID = ?`), both reading
// two columns of the record found. Reported per record:
//   ns       engine time, peer_ns SQLite time, ratio engine / SQLite (the
//   aim: at most 1).
// Both sides' results are checked (every look-up must find its record).
#include "bench/support/beside_peer.h"
#include "engine/storage/memory/memory_database_data.h"
#include "engine/storage/metadata/constraint_defs.h"
#include "tests/engine/storage/table/table_fixture.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace zod {
namespace {

// Serves as the row count, the modulus that shuffles the IDs, and the number and range of the
// look-ups, so each ID drawn exists. A new value must not be a multiple of the prime 7919, or IDs
// would repeat under the unique index.
constexpr int32_t kRecords = 100000;

struct Row {
    int32_t id;
    std::string name;
    double amount;
    int32_t day;
    std::string code;
    int32_t quantity;
    double price;
    int32_t flag;
    std::string note;
    int64_t reference;
};

std::vector<Row> MakeRows() {
    // The fixed seed gives the same rows on every run. Each row takes its draws in the order
    // below, so adding or moving one changes all the later values.
    std::mt19937 random(42);
    std::vector<Row> rows;
    rows.reserve(kRecords);
    for (int32_t i = 0; i < kRecords; ++i) {
        Row row;
        // Row 1 gets 7919 and row 13 gets 102947 % 100000 = 2947. The largest product here,
        // 791,892,081, still fits 32 bits; the 64-bit step matters once the count passes about
        // 271,000.
        row.id = static_cast<int32_t>((static_cast<int64_t>(i) * 7919) % kRecords); // all distinct, shuffled
        // With 5,000 possible names for 100,000 rows, about 20 rows share each name, so ByName
        // holds many duplicates; the codes below repeat about five times each.
        row.name = "Name" + std::to_string(random() % 5000);
        row.amount = static_cast<double>(random() % 100000) / 100.0;
        row.day = 45000 + static_cast<int32_t>(random() % 3000);
        row.code = "C" + std::to_string(random() % 20000);
        row.quantity = static_cast<int32_t>(random() % 1000);
        row.price = static_cast<double>(random() % 10000) / 4.0;
        row.flag = static_cast<int32_t>(random() % 2);
        row.note = "Note number " + std::to_string(i);
        // A draw just under 2^32 times 1000 is about 4.3e12, which is why this column is a large
        // integer in the engine and bound as int64 in SQLite.
        row.reference = static_cast<int64_t>(random()) * 1000;
        rows.push_back(row);
    }
    return rows;
}

const std::vector<Row>& Rows() {
    // Built on the first call and kept until the program ends. Both benchmarks call this before
    // timing starts, so making the rows is not measured.
    static const std::vector<Row> rows = MakeRows();
    return rows;
}

// A finished INSERT answers SQLITE_DONE and a found row SQLITE_ROW, so both count as success
// beside SQLITE_OK. The message comes from the connection, which must be the one that gave `rc`.
void Check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) throw std::runtime_error(sqlite3_errmsg(db));
}

// ---- The engine side: a table of the "MEMORY" database, posted through a
// cursor as a data set posts (autoincrement values, constraints, insert).

class EngineTable {
public:
    // The session is registered before the cursor is made on it, and the key buffer is sized only
    // once the table is open. The indexes are defined while the table is empty, as on the SQLite
    // side, so both keep them up to date during the inserts.
    EngineTable() {
        database_.RegisterSession(session_);
        TZODFieldDefs fields;
        // The order of these calls fixes the field numbers: Insert fills 0 to 9 by position, and
        // Lookup reads 0 (ID) and 1 (Name).
        testing::AddField(fields, "ID", adtInteger, 0);
        testing::AddField(fields, "Name", adtString, 30);
        testing::AddField(fields, "Amount", adtFloat, 0);
        testing::AddField(fields, "Day", adtDate, 0);
        testing::AddField(fields, "Code", adtString, 10);
        testing::AddField(fields, "Quantity", adtInteger, 0);
        testing::AddField(fields, "Price", adtFloat, 0);
        testing::AddField(fields, "Flag", adtInteger, 0);
        testing::AddField(fields, "Note", adtString, 40);
        testing::AddField(fields, "Reference", adtLargeInt, 0);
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
        index("ByCode", "Code", false);
        cursor_ = std::make_unique<testing::FixtureCursor>(database_, session_, "Bench");
        cursor_->Create(fields, indexes, constraints);
        cursor_->Open();
        key_.assign(static_cast<size_t>(cursor_->KeyBufferSize), 0);
    }

    // Sets field `fieldNo` of the record buffer to the value `make` gives a
    // fresh typed value (a typed value keeps the type it was first given).
    template <typename Make>
    void Put(int32_t fieldNo, Make make) {
        TZODVariant v;
        make(v);
        // The null buffer argument selects the cursor's own record buffer; Lookup passes its key
        // buffer in the same place.
        cursor_->SetFieldValue(v, fieldNo, nullptr, true);
    }

    void Insert(const Row& row) {
        TZODCursor& c = *cursor_;
        // One record buffer serves every row, so it is initialised again before the ten fields are
        // set.
        c.InitRecordBuffer(c.RecordBuffer, false);
        Put(0, [&](TZODVariant& v) { v.SetAsInteger(row.id); });
        Put(1, [&](TZODVariant& v) { v.SetAsString(row.name); });
        Put(2, [&](TZODVariant& v) { v.SetAsDouble(row.amount); });
        Put(3, [&](TZODVariant& v) { v.SetAsDate(row.day); });
        Put(4, [&](TZODVariant& v) { v.SetAsString(row.code); });
        Put(5, [&](TZODVariant& v) { v.SetAsInteger(row.quantity); });
        Put(6, [&](TZODVariant& v) { v.SetAsDouble(row.price); });
        Put(7, [&](TZODVariant& v) { v.SetAsInteger(row.flag); });
        Put(8, [&](TZODVariant& v) { v.SetAsString(row.note); });
        Put(9, [&](TZODVariant& v) { v.SetAsLargeInt(row.reference); });
        if (!cursor_->Insert()) throw std::runtime_error("engine insert refused");
    }

    // Finds the record of `id` and reads its ID and Name.
    void Lookup(int32_t id, int64_t& sum) {
        TZODCursor& c = *cursor_;
        // The search takes its key from the cursor, so the buffer is initialised, given the ID and
        // attached to the cursor before FindKey runs.
        c.InitKeyBuffer(key_.data());
        TZODVariant key;
        key.SetAsInteger(id);
        c.SetFieldValue(key, 0, key_.data(), true);
        c.KeyBuffer = key_.data();
        // The read happens only if the search succeeded, and gmCurrent then fetches the record the
        // search stopped on.
        if (!c.TableData->FindKey(c, ctEqual) || c.TableData->GetRecord(c, gmCurrent) != grOK)
            throw std::runtime_error("engine look-up failed");
        TZODVariant value;
        c.GetFieldValue(value, 0, true);
        sum += value.GetAsInteger();
        c.GetFieldValue(value, 1, true);
        // ID 7919 with the name "Name42" adds 7919 + 6 = 7925. SQLite's side adds the byte count
        // of the name, so the two totals are comparable.
        sum += static_cast<int64_t>(value.GetAsString().size());
    }

    // Lookup builds its key from an ID, so ByID must be selected before the first look-up.
    void UseIndex(const char* name) { cursor_->UseIndex(name); }

private:
    // Members are destroyed in reverse order, so the cursor goes before the session and the
    // database it was built on.
    TZODMemoryDatabaseData database_;
    TZODBaseSession session_;
    std::unique_ptr<testing::FixtureCursor> cursor_;
    std::vector<uint8_t> key_;
};

// ---- The peer: SQLite in memory.

class PeerTable {
public:
    PeerTable() {
        Check(sqlite3_open(":memory:", &db_), db_);
        // ID is deliberately not a PRIMARY KEY: an INTEGER PRIMARY KEY would be the rowid itself.
        // Here a look-up searches ByID and then fetches the row, the same two steps the engine
        // takes.
        Exec("CREATE TABLE t (ID INTEGER NOT NULL, Name TEXT, Amount REAL, Day INTEGER, Code TEXT, "
             "Quantity INTEGER, Price REAL, Flag INTEGER, Note TEXT, Reference INTEGER)");
        Exec("CREATE UNIQUE INDEX ByID ON t (ID)");
        Exec("CREATE INDEX ByName ON t (Name)");
        Exec("CREATE INDEX ByCode ON t (Code)");
        // Preparing resolves table and column names, so it must follow the CREATE statements. Each
        // statement is then reused, which keeps SQL parsing out of the single inserts and
        // look-ups.
        Check(sqlite3_prepare_v2(db_, "INSERT INTO t VALUES (?,?,?,?,?,?,?,?,?,?)", -1, &insert_, nullptr), db_);
        Check(sqlite3_prepare_v2(db_, "SELECT ID, Name FROM t WHERE ID = ?", -1, &select_, nullptr), db_);
    }
    // Statements must be finalized first, as sqlite3_close refuses to close a connection that
    // still has some open.
    ~PeerTable() {
        sqlite3_finalize(insert_);
        sqlite3_finalize(select_);
        sqlite3_close(db_);
    }
    // The class owns raw handles; a copy would finalize and close them a second time.
    PeerTable(const PeerTable&) = delete;
    PeerTable& operator=(const PeerTable&) = delete;

    void Exec(const char* sql) { Check(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), db_); }

    void Insert(const Row& row) {
        sqlite3_bind_int(insert_, 1, row.id);
        // SQLITE_STATIC makes SQLite keep the pointer without copying the text, so `row` must stay
        // unchanged until the step below has run.
        sqlite3_bind_text(insert_, 2, row.name.c_str(), static_cast<int>(row.name.size()), SQLITE_STATIC);
        sqlite3_bind_double(insert_, 3, row.amount);
        sqlite3_bind_int(insert_, 4, row.day);
        sqlite3_bind_text(insert_, 5, row.code.c_str(), static_cast<int>(row.code.size()), SQLITE_STATIC);
        sqlite3_bind_int(insert_, 6, row.quantity);
        sqlite3_bind_double(insert_, 7, row.price);
        sqlite3_bind_int(insert_, 8, row.flag);
        sqlite3_bind_text(insert_, 9, row.note.c_str(), static_cast<int>(row.note.size()), SQLITE_STATIC);
        sqlite3_bind_int64(insert_, 10, row.reference);
        Check(sqlite3_step(insert_), db_);
        // A statement that has been stepped rejects new bindings until it is reset, so the next
        // row depends on this call.
        sqlite3_reset(insert_);
    }

    void Lookup(int32_t id, int64_t& sum) {
        sqlite3_bind_int(select_, 1, id);
        // ID is unique, so one step is enough; SQLITE_DONE here would mean that no row matched.
        // The columns must be read before the reset, which ends the row's validity.
        if (sqlite3_step(select_) != SQLITE_ROW) throw std::runtime_error("SQLite look-up failed");
        sum += sqlite3_column_int(select_, 0);
        sum += sqlite3_column_bytes(select_, 1);
        sqlite3_reset(select_);
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
};

void BM_MemoryTableInsert(benchmark::State& state) {
    const std::vector<Row>& rows = Rows();
    qy_bench::TimeBesidePeer(
        state, kRecords,
        [&] {
            // Creating and destroying the table is part of the measured work, as it is for the
            // peer below.
            EngineTable table;
            for (const Row& row : rows) table.Insert(row);
            benchmark::DoNotOptimize(&table);
        },
        [&] {
            PeerTable peer;
            // Without the explicit transaction SQLite would commit after each of the 100,000
            // inserts.
            peer.Exec("BEGIN");
            for (const Row& row : rows) peer.Insert(row);
            peer.Exec("COMMIT");
            benchmark::DoNotOptimize(&peer);
        });
}
BENCHMARK(BM_MemoryTableInsert)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_MemoryTableLookupByUniqueIndex(benchmark::State& state) {
    const std::vector<Row>& rows = Rows();
    // Both tables are filled before the timed part, so only look-ups are measured.
    EngineTable table;
    for (const Row& row : rows) table.Insert(row);
    table.UseIndex("ByID");
    PeerTable peer;
    peer.Exec("BEGIN");
    for (const Row& row : rows) peer.Insert(row);
    peer.Exec("COMMIT");
    std::vector<int32_t> ids;
    std::mt19937 random(7);
    // IDs are drawn with repeats, so about 63% of the records are visited. Both sides follow this
    // same list.
    for (int32_t i = 0; i < kRecords; ++i) ids.push_back(static_cast<int32_t>(random() % kRecords));
    // One pass adds up to about 5e9, too much for 32 bits, and the sums keep growing over the
    // iterations.
    int64_t engineSum = 0;
    int64_t peerSum = 0;
    qy_bench::TimeBesidePeer(
        state, kRecords,
        [&] {
            for (int32_t id : ids) table.Lookup(id, engineSum);
            benchmark::DoNotOptimize(engineSum);
        },
        [&] {
            for (int32_t id : ids) peer.Lookup(id, peerSum);
            benchmark::DoNotOptimize(peerSum);
        });
    if (engineSum != peerSum) state.SkipWithError("the engine and SQLite read different records");
}
BENCHMARK(BM_MemoryTableLookupByUniqueIndex)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zod
