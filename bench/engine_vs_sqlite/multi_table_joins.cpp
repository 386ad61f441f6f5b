// The small-table join workloads (multi_table_joins.h).
//
// Tables J1 .. J8 hold ten rows each: ID 1..10, K (ID * 7 mod 10, so every
// key appears once), V a short text. The joins are written as a
// comma-separated FROM list whose equalities all go to the table listed
// last (a star whose centre comes last: joined in the order written, every
// table before the centre would meet the others without a condition), and,
// for eight tables, as a chain of JOIN ... ON. Each gives ten rows.
//
// Time: each round runs the query kRepeats times on one side, then on the
// other; the best of three rounds is kept. Peak memory: what a second run
// of the query adds in a child process (bench/support/peak_memory.h), the
// first warming the code and the caches.
#include "bench/engine_vs_sqlite/multi_table_joins.h"

#include "bench/engine_vs_sqlite/engine_connection.h"
#include "bench/engine_vs_sqlite/sqlite_connection.h"
#include "bench/support/peak_memory.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace qy_vs {
namespace {

constexpr int kJoinTables = 8;
constexpr int kJoinRepeats = 20;
constexpr int kJoinRounds = 3;

// The peak memory (kB) that running `sql` once on `db` adds, after a first
// run; -1 when that fails.
long JoinPeakKb(SqlConnection& db, const std::string& sql) {
    return qy_bench::PeakMemoryAddedAfterKb([&] { db.Query(sql); }, [&] { db.Query(sql); });
}

std::string StarJoinSql(int tables) {
    const std::string centre = "J" + std::to_string(tables);
    std::string from;
    std::string where;
    for (int t = 1; t <= tables; ++t) {
        from += (t > 1 ? ", J" : "J") + std::to_string(t);
        if (t < tables) where += (t > 1 ? " AND J" : "J") + std::to_string(t) + ".K = " + centre + ".K";
    }
    return "SELECT J1.ID, J1.V, " + centre + ".ID FROM " + from + " WHERE " + where;
}

std::string ChainJoinSql(int tables) {
    std::string sql = "SELECT J1.ID, J" + std::to_string(tables) + ".V FROM J1";
    for (int t = 2; t <= tables; ++t)
        sql += " JOIN J" + std::to_string(t) + " ON J" + std::to_string(t - 1) + ".K = J" + std::to_string(t) + ".K";
    return sql;
}

void CreateJoinTables(SqlConnection& db, bool engine) {
    for (int t = 1; t <= kJoinTables; ++t) {
        const std::string name = "J" + std::to_string(t);
        db.Exec("CREATE TABLE " + name +
                (engine ? " (ID INTEGER NOT NULL, K INTEGER, V VARCHAR(10), PRIMARY KEY (ID))"
                        : " (ID INTEGER PRIMARY KEY, K INTEGER, V TEXT)"));
    }
    db.Begin();
    for (int t = 1; t <= kJoinTables; ++t) {
        const std::string name = "J" + std::to_string(t);
        for (int64_t id = 1; id <= 10; ++id) {
            const std::string text = name + "_" + std::to_string(id);
            db.Exec("INSERT INTO " + name + " VALUES (?, ?, ?)", {id, int64_t{id * 7 % 10}, std::string_view(text)});
        }
    }
    db.Commit();
}

} // namespace

bool RunMultiTableJoins(const std::string& dir) {
    const std::string base = dir + "qy_vs_joins_" + std::to_string(::getpid());
    bool ok = true;
    try {
        EngineConnection engine(base + ".zdb");
        SqliteConnection sqlite(base + ".sqlite");
        CreateJoinTables(engine, true);
        CreateJoinTables(sqlite, false);
        struct Workload {
            std::string Number, Name, Sql;
        };
        const Workload workloads[] = {
            {"12a", "join of 2 ten-row tables", StarJoinSql(2)},
            {"12b", "join of 4 ten-row tables (star, centre last)", StarJoinSql(4)},
            {"12c", "join of 8 ten-row tables (star, centre last)", StarJoinSql(8)},
            {"12d", "join of 8 ten-row tables (JOIN ... ON chain)", ChainJoinSql(8)},
        };
        std::printf("\n%-4s %-44s %7s %11s %11s %7s   peak KB engine / SQLite (one query)\n", "#",
                    "workload", "queries", "engine ms", "SQLite ms", "ratio");
        for (const Workload& w : workloads) {
            double best[2] = {1e300, 1e300};
            std::string problem;
            try {
                for (int round = 0; round < kJoinRounds && problem.empty(); ++round) {
                    ResultDigest digests[2];
                    int side = 0;
                    SqlConnection* const sides[] = {&engine, &sqlite};
                    for (SqlConnection* db : sides) {
                        const auto start = std::chrono::steady_clock::now();
                        for (int i = 0; i < kJoinRepeats; ++i) digests[side] = db->Query(w.Sql);
                        const double seconds =
                            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                        best[side] = std::min(best[side], seconds);
                        ++side;
                    }
                    if (!digests[0].SameRows(digests[1]) || digests[0].Rows != 10)
                        problem = "rows read: engine " + std::to_string(digests[0].Rows) + ", SQLite " +
                                  std::to_string(digests[1].Rows) + " (or the values differ)";
                }
            } catch (const std::exception& error) {
                problem = std::string("error: ") + error.what();
            }
            const long engineKb = problem.empty() ? JoinPeakKb(engine, w.Sql) : -1;
            const long sqliteKb = problem.empty() ? JoinPeakKb(sqlite, w.Sql) : -1;
            const double ratio = best[1] > 0 && best[1] < 1e300 ? best[0] / best[1] : 0.0;
            std::printf("%-4s %-44s %7d %11.2f %11.2f %7.2f   %ld / %ld%s%s\n", w.Number.c_str(), w.Name.c_str(),
                        kJoinRepeats, problem.empty() ? best[0] * 1e3 : 0.0, problem.empty() ? best[1] * 1e3 : 0.0,
                        problem.empty() ? ratio : 0.0, engineKb, sqliteKb, problem.empty() ? "" : "  CHECK FAILED: ",
                        problem.c_str());
            std::fflush(stdout);
            ok = ok && problem.empty();
        }
    } catch (const std::exception& error) {
        std::printf("small-table joins: stopped: %s\n", error.what());
        ok = false;
    }
    return ok;
}

} // namespace qy_vs
