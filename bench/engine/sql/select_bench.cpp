// SELECT speed of the SQL processor against SQLite. The same rows are held
// in the engine's "MEMORY" database and in an in-memory SQLite database:
//   T1 (100,000 rows): ID INTEGER, K INTEGER (1,000 keys, indexed),
//      G INTEGER (50 groups), X INTEGER (a permutation of 0..99,999, no
//      index), V FLOAT (quarters 0..249.75), S text (10,000 values);
//   T2 (1,000 rows): K INTEGER (unique index), NAME text, X FLOAT.
// Each benchmark runs one query text in both engines in the same iteration
// (TimeBesidePeer): parse, run, read every row of the result and every
// value of each row, free the result. Both sides fold what they read into
// a checksum; the checksums must agree or the benchmark stops with an
// error. Counters: ns (engine), peer_ns (SQLite) per query and their
// ratio (the aim: at most 1.5).
// The workloads: a join on an indexed key, GROUP BY with SUM over 50
// groups, ORDER BY a column without index, DISTINCT, and a correlated
// subquery (T2's 1,000 rows, each comparing with the average over its 100
// T1 rows). GROUP BY reads T1 in G order through a temporary index that
// the first run makes and later runs reuse while T1 is unchanged, so its
// figure is the steady state; a single run (--benchmark_min_time=0.0001)
// shows the first one.
#include "bench/support/beside_peer.h"
#include "engine/foundation/types/data_types.h"
#include "engine/foundation/types/zod_variant.h"
#include "engine/sql/access/process_databases.h"
#include "engine/sql/access/sql_table.h"
#include "engine/sql/processor/sql_processor.h"
#include "engine/sql/processor/sql_query.h"
#include "engine/sql/processor/sql_statement_factory.h"
#include "engine/sql/statements/sql_union.h"
#include "engine/sql/statements/statement_context.h"
#include "engine/storage/cursor/zod_cursor.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zod {
namespace {

constexpr int32_t kBigRows = 100000;
constexpr int32_t kKeys = 1000;
constexpr int32_t kGroups = 50;
constexpr int32_t kTexts = 10000;

struct BigRow {
    int32_t Id, K, G, X;
    double V;
    std::string S;
};

BigRow BigRowOf(int32_t i) {
    BigRow row;
    row.Id = i;
    row.K = static_cast<int32_t>((static_cast<int64_t>(i) * 7919) % kKeys);
    row.G = (i * 31) % kGroups;
    // 7,919 is prime to 100,000: every X appears once, in scrambled order.
    row.X = static_cast<int32_t>((static_cast<int64_t>(i) * 7919 + 13) % kBigRows);
    row.V = ((i * 13) % 1000) * 0.25;
    row.S = "name" + std::to_string((i * 37) % kTexts);
    return row;
}

struct SmallRow {
    int32_t K;
    std::string Name;
    double X;
};

SmallRow SmallRowOf(int32_t k) { return {k, "key" + std::to_string(k), ((k * 37) % 1000) * 0.25}; }

// What reading a result gives: its row count, an order-free sum of the
// rows' hashes and an order-dependent hash. Floating-point values count
// in thousandths, so that summing in another order gives the same figure.
enum class Kind : uint8_t { Number, Text };

struct Checksum {
    int64_t Rows = 0;
    uint64_t Unordered = 0;
    uint64_t Ordered = 0;

    void AddRow(uint64_t rowHash) {
        ++Rows;
        Unordered += rowHash;
        Ordered = Ordered * 1000003u + rowHash;
    }
    static uint64_t Mix(uint64_t hash, uint64_t value) { return (hash ^ value) * 0x100000001b3ull; }
    static uint64_t Number(double value) { return static_cast<uint64_t>(std::llround(value * 1000.0)); }
    static uint64_t Text(std::string_view text) {
        uint64_t hash = 0xcbf29ce484222325ull;
        for (char c : text) hash = Mix(hash, static_cast<uint8_t>(c));
        return hash;
    }
};

// The query object of a statement run in "MEMORY".
struct MemoryQuery : TZODSQLQuery {
    std::string GetDatabaseName() const override { return "MEMORY"; }
    std::string GetSessionName() const override { return {}; }
    bool GetInMemory() const override { return true; }
    bool GetRequestLive() const override { return false; }
    TZODSQLDatabase* GetDatabase() override { return nullptr; }
};

// Makes the query statement; nothing else is run through the processor.
class QueryFactory : public TZODSQLStatementFactory {
public:
    explicit QueryFactory(TZODSQLStatementContext& context) : context_(context) {}
    std::unique_ptr<TZODSQLCommand> CreateStatement(TZODSQLStatementKind kind, TVADAdodi& lexer,
                                                    TZODSQLQuery* query) const override {
        if (kind == TZODSQLStatementKind::Union) return TZODSQLCommand::Create<TZODSQLUnion>(lexer, query, context_);
        return nullptr;
    }

private:
    TZODSQLStatementContext& context_;
};

// The engine side: the two tables in "MEMORY", filled through the table
// class, and the processor's environment.
class EngineSide {
public:
    EngineSide() {
        Fill("T1", {{"ID", adtInteger, 0}, {"K", adtInteger, 0}, {"G", adtInteger, 0}, {"X", adtInteger, 0},
                    {"V", adtFloat, 0}, {"S", adtString, 16}},
             {{"T1_K", "K", false}}, kBigRows, [](TZODSQLTable& table, int32_t i) {
                 const BigRow row = BigRowOf(i);
                 Put(table, 0, row.Id);
                 Put(table, 1, row.K);
                 Put(table, 2, row.G);
                 Put(table, 3, row.X);
                 Put(table, 4, row.V);
                 Put(table, 5, row.S);
             });
        Fill("T2", {{"K", adtInteger, 0}, {"NAME", adtString, 16}, {"X", adtFloat, 0}}, {{"T2_K", "K", true}}, kKeys,
             [](TZODSQLTable& table, int32_t k) {
                 const SmallRow row = SmallRowOf(k);
                 Put(table, 0, row.K);
                 Put(table, 1, row.Name);
                 Put(table, 2, row.X);
             });
    }

    // Runs `sql`, reads every value of every row (columns of `kinds`) and
    // frees the result (the processor goes with it).
    Checksum Run(std::string_view sql, const std::vector<Kind>& kinds) {
        TZODLocalSQLProcessor processor(&query_, factory_);
        processor.SetSQLText(sql);
        TZODCursor* cursor = processor.Execute();
        if (cursor == nullptr) throw std::runtime_error("no result set");
        if (cursor->VisibleFieldDefs.Count() != static_cast<int32_t>(kinds.size()))
            throw std::runtime_error("unexpected column count");
        Checksum sum;
        // One value per column, so that each keeps its buffer between rows.
        std::vector<TZODVariant> values(kinds.size());
        while (cursor->GetRecord(gmNext) == grOK) {
            uint64_t hash = 0;
            for (int32_t i = 0; i < static_cast<int32_t>(kinds.size()); ++i) {
                TZODVariant& value = values[static_cast<size_t>(i)];
                cursor->GetFieldValue(value, i, false);
                if (value.IsNull())
                    hash = Checksum::Mix(hash, 0);
                else if (kinds[static_cast<size_t>(i)] == Kind::Number)
                    hash = Checksum::Mix(hash, Checksum::Number(value.GetAsDouble()));
                else
                    hash = Checksum::Mix(hash, Checksum::Text(value.GetAsString()));
            }
            sum.AddRow(hash);
        }
        benchmark::DoNotOptimize(sum);
        return sum;
    }

private:
    struct Column {
        const char* Name;
        uint8_t Type;
        int32_t Size;
    };
    struct Index {
        const char* Name;
        const char* Field;
        bool Unique;
    };

    template <class Row>
    void Fill(const char* name, std::initializer_list<Column> columns, std::initializer_list<Index> indexes,
              int32_t count, Row&& row) {
        TZODSQLTable table(databases_);
        table.InMemory = true;
        table.TableName = name;
        for (const Column& column : columns) {
            TZODFieldDef& def = table.FieldDefs().AddFieldDef();
            def.Name = column.Name;
            def.SetDataType(column.Type, column.Size);
        }
        for (const Index& index : indexes) {
            TZODIndexDef& def = table.IndexDefs().AddIndexDef();
            def.Name = index.Name;
            def.AssignColumns({index.Field}, {"ASC"}, {"CASE"});
            def.Unique = index.Unique;
        }
        table.CreateTable();
        table.Open();
        for (int32_t i = 0; i < count; ++i) {
            table.Insert();
            row(table, i);
            table.Post();
        }
    }
    static void Put(TZODSQLTable& table, int32_t field, int32_t v) {
        TZODVariant value;
        value.SetAsInteger(v);
        table.SetFieldValue(value, field);
    }
    static void Put(TZODSQLTable& table, int32_t field, double v) {
        TZODVariant value;
        value.SetAsDouble(v);
        table.SetFieldValue(value, field);
    }
    static void Put(TZODSQLTable& table, int32_t field, const std::string& v) {
        TZODVariant value;
        value.SetAsString(v);
        table.SetFieldValue(value, field);
    }

    TZODProcessDatabases databases_;
    TZODSQLStatementContext context_{databases_};
    QueryFactory factory_{context_};
    MemoryQuery query_;
};

// The same tables in an in-memory SQLite database, with the same indexes.
class SqliteSide {
public:
    SqliteSide() {
        Check(sqlite3_open(":memory:", &db_));
        Exec("CREATE TABLE T1(ID INTEGER, K INTEGER, G INTEGER, X INTEGER, V REAL, S TEXT)");
        Exec("CREATE TABLE T2(K INTEGER, NAME TEXT, X REAL)");
        Exec("BEGIN");
        sqlite3_stmt* insert = Prepare("INSERT INTO T1 VALUES (?,?,?,?,?,?)");
        for (int32_t i = 0; i < kBigRows; ++i) {
            const BigRow row = BigRowOf(i);
            sqlite3_bind_int(insert, 1, row.Id);
            sqlite3_bind_int(insert, 2, row.K);
            sqlite3_bind_int(insert, 3, row.G);
            sqlite3_bind_int(insert, 4, row.X);
            sqlite3_bind_double(insert, 5, row.V);
            sqlite3_bind_text(insert, 6, row.S.c_str(), -1, SQLITE_TRANSIENT);
            Step(insert);
        }
        sqlite3_finalize(insert);
        insert = Prepare("INSERT INTO T2 VALUES (?,?,?)");
        for (int32_t k = 0; k < kKeys; ++k) {
            const SmallRow row = SmallRowOf(k);
            sqlite3_bind_int(insert, 1, row.K);
            sqlite3_bind_text(insert, 2, row.Name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(insert, 3, row.X);
            Step(insert);
        }
        sqlite3_finalize(insert);
        Exec("COMMIT");
        Exec("CREATE INDEX T1_K ON T1(K)");
        Exec("CREATE UNIQUE INDEX T2_K ON T2(K)");
        Exec("ANALYZE");
    }
    ~SqliteSide() { sqlite3_close(db_); }
    SqliteSide(const SqliteSide&) = delete;
    SqliteSide& operator=(const SqliteSide&) = delete;

    // Prepares `sql`, steps through every row reading every value, and
    // finalizes: the same work as EngineSide::Run.
    Checksum Run(std::string_view sql, const std::vector<Kind>& kinds) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_));
        Checksum sum;
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            uint64_t hash = 0;
            for (int i = 0; i < static_cast<int>(kinds.size()); ++i) {
                if (sqlite3_column_type(statement, i) == SQLITE_NULL) {
                    hash = Checksum::Mix(hash, 0);
                } else if (kinds[static_cast<size_t>(i)] == Kind::Number) {
                    hash = Checksum::Mix(hash, Checksum::Number(sqlite3_column_double(statement, i)));
                } else {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
                    const int size = sqlite3_column_bytes(statement, i);
                    hash = Checksum::Mix(hash, Checksum::Text(std::string_view(text, static_cast<size_t>(size))));
                }
            }
            sum.AddRow(hash);
        }
        sqlite3_finalize(statement);
        if (rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
        benchmark::DoNotOptimize(sum);
        return sum;
    }

private:
    void Check(int rc) {
        if (rc != SQLITE_OK) throw std::runtime_error(db_ ? sqlite3_errmsg(db_) : "sqlite3_open failed");
    }
    void Exec(const char* sql) { Check(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr)); }
    sqlite3_stmt* Prepare(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        Check(sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr));
        return statement;
    }
    void Step(sqlite3_stmt* statement) {
        if (sqlite3_step(statement) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
        sqlite3_reset(statement);
    }

    sqlite3* db_ = nullptr;
};

EngineSide& Engine() {
    static EngineSide side;
    return side;
}

SqliteSide& Peer() {
    static SqliteSide side;
    return side;
}

// Runs `sql` in both engines each iteration; the results must agree in
// row count and content (and in row order with `ordered`).
void RunQuery(benchmark::State& state, std::string_view sql, const std::vector<Kind>& kinds, bool ordered) {
    EngineSide& engine = Engine();
    SqliteSide& peer = Peer();
    Checksum ours;
    Checksum theirs;
    try {
        qy_bench::TimeBesidePeer(
            state, 1, [&] { ours = engine.Run(sql, kinds); }, [&] { theirs = peer.Run(sql, kinds); });
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    if (ours.Rows != theirs.Rows || ours.Unordered != theirs.Unordered || (ordered && ours.Ordered != theirs.Ordered)) {
        state.SkipWithError(("results differ: engine " + std::to_string(ours.Rows) + " rows, SQLite " +
                             std::to_string(theirs.Rows) + " rows")
                                .c_str());
        return;
    }
    state.counters["rows"] = static_cast<double>(ours.Rows);
}

// 100,000 T1 rows joined with their T2 row through the indexed key.
void BM_SelectJoinIndexedKey(benchmark::State& state) {
    RunQuery(state, "SELECT T1.ID, T2.NAME FROM T1 INNER JOIN T2 ON T1.K = T2.K", {Kind::Number, Kind::Text},
             false);
}
BENCHMARK(BM_SelectJoinIndexedKey)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SelectGroupBySum(benchmark::State& state) {
    RunQuery(state, "SELECT G, SUM(V) FROM T1 GROUP BY G", {Kind::Number, Kind::Number}, false);
}
BENCHMARK(BM_SelectGroupBySum)->UseManualTime()->Unit(benchmark::kMillisecond);

// X has no index and no repeated value, so the order is fully determined.
void BM_SelectOrderByUnindexed(benchmark::State& state) {
    RunQuery(state, "SELECT ID, X FROM T1 ORDER BY X", {Kind::Number, Kind::Number}, true);
}
BENCHMARK(BM_SelectOrderByUnindexed)->UseManualTime()->Unit(benchmark::kMillisecond);

// 10,000 distinct texts among the 100,000 rows.
void BM_SelectDistinct(benchmark::State& state) {
    RunQuery(state, "SELECT DISTINCT S FROM T1", {Kind::Text}, false);
}
BENCHMARK(BM_SelectDistinct)->UseManualTime()->Unit(benchmark::kMillisecond);

// 1,000 outer rows, each comparing with the average of its 100 T1 rows.
void BM_SelectCorrelatedSubquery(benchmark::State& state) {
    RunQuery(state, "SELECT K, X FROM T2 WHERE X > (SELECT AVG(V) FROM T1 WHERE T1.K = T2.K)",
             {Kind::Number, Kind::Number}, false);
}
BENCHMARK(BM_SelectCorrelatedSubquery)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zod
