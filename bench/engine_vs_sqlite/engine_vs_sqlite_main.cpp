// engine_vs_sqlite: the same workloads on this engine (SQL text through the
// processor, a database file on disk) and on SQLite (prepared statements, a
// database file beside it) in one run, one line per workload with both
// times and their ratio (engine / SQLite; below 1 the engine is faster).
//
// The data is information_returns.h's: RETURNS (45 columns, 4 indexes),
// PAYERS (1,000 rows) and DOCUMENTS (100 KB BLOBs), at 10,000 and 100,000
// rows. Each size starts from new files; the workloads run in this order on
// the same tables:
//    1  bulk insert: START TRANSACTION; N x INSERT; COMMIT
//    2  1,000 inserts, each committed on its own
//    3  point look-ups by the primary key (SELECT *) and by TIN
//    4  range scans: TIN BETWEEN (indexed), ten ranges of 1% each; 4b the
//       same ranges written as two comparisons
//    5  filtered full scan: WHERE on an amount without index (10%)
//    6  UPDATE of the rows of one BATCH_NO in ten (not indexed)
//    7  DELETE of 10% of the rows (a primary key range)
//    8  join of the returns with their payers
//    9  GROUP BY STATE with COUNT and SUMs
//   10  ORDER BY an amount without index
//   11  100 KB BLOB writes (each committed on its own) and reads
//   12  joins of 2, 4 and 8 ten-row tables, with peak memory
//       (multi_table_joins.h)
// Durability matches: the engine's commit journals and syncs the file;
// SQLite runs journal_mode=DELETE with synchronous=FULL. Both sides read
// every value of every result row into a digest (sql_values.h); the row
// counts, digests and written-row counts must agree, or the line says
// CHECK FAILED and the program exits with 1. After each writing workload
// the whole of RETURNS is read back on both sides (not timed) and compared.
// Reading workloads run three rounds and keep each side's fastest; the
// workloads of many commits (2 and 11a) let the sides take turns every
// tenth of their commits, since the time of a sync varies with the
// machine's other work.
//
// Options: --quick (or QY_BENCH_QUICK=1) runs 10,000 rows only; --rows N
// runs N rows only (fewer look-ups and commits when N is small: a short
// run for the sanitizer build); --dir PATH puts the files in PATH instead
// of the temporary folder.
#include "bench/engine_vs_sqlite/engine_connection.h"
#include "bench/engine_vs_sqlite/information_returns.h"
#include "bench/engine_vs_sqlite/multi_table_joins.h"
#include "bench/engine_vs_sqlite/sqlite_connection.h"

#include "platform/files/temp_files.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace qy_vs {
namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    std::vector<int32_t> Sizes{10000, 100000};
    std::string Dir;
    int32_t Rounds = 3;
};

struct Line {
    std::string Number, Workload;
    int32_t Rows = 0;
    double EngineSeconds = 0, SqliteSeconds = 0;
    double Aim = 1.5;
    std::string Problem; // empty when the checks passed
};

// What one side's run of a workload gave: a digest of what it read and the
// rows it wrote.
struct Outcome {
    ResultDigest Digest;
    int64_t Written = 0;
    bool Ordered = false; // compare the row order too
};

void Merge(Outcome& total, const ResultDigest& digest) {
    total.Digest.Rows += digest.Rows;
    total.Digest.Unordered += digest.Unordered;
    total.Digest.Ordered = total.Digest.Ordered * 31u + digest.Ordered;
}

std::string Compare(const Outcome& engine, const Outcome& sqlite) {
    char text[200];
    if (engine.Digest.Rows != sqlite.Digest.Rows) {
        std::snprintf(text, sizeof text, "rows read: engine %lld, SQLite %lld",
                      static_cast<long long>(engine.Digest.Rows), static_cast<long long>(sqlite.Digest.Rows));
        return text;
    }
    if (engine.Written != sqlite.Written) {
        std::snprintf(text, sizeof text, "rows written: engine %lld, SQLite %lld",
                      static_cast<long long>(engine.Written), static_cast<long long>(sqlite.Written));
        return text;
    }
    if (engine.Digest.Unordered != sqlite.Digest.Unordered) return "the values read differ";
    if (engine.Ordered && engine.Digest.Ordered != sqlite.Digest.Ordered) return "the row order differs";
    return {};
}

class Bench {
public:
    Bench(const Options& options, int32_t rows) : options_(options), rows_(rows) {
        singleCommits_ = std::min(1000, std::max(10, rows / 10));
        lookups_ = std::min(5000, rows);
        documents_ = rows >= 10000 ? 50 : 10;
        const std::string base = options.Dir + "qy_vs_" + std::to_string(::getpid()) + "_" + std::to_string(rows);
        engine_ = std::make_unique<EngineConnection>(base + ".zdb");
        sqlite_ = std::make_unique<SqliteConnection>(base + ".sqlite");
    }

    void Run(std::vector<Line>& lines) {
        Setup();
        const int32_t n = rows_;
        std::vector<ReturnRow> bulk;
        bulk.reserve(static_cast<size_t>(n));
        for (int32_t id = 1; id <= n; ++id) bulk.push_back(MakeReturn(id));
        const std::string insert = InsertReturnSql();

        Write(lines, "1", "bulk insert, one transaction", 1.0, [&](SqlConnection& db) {
            Outcome out;
            db.Begin();
            for (const ReturnRow& row : bulk) out.Written += db.Exec(insert, row.Params());
            db.Commit();
            return out;
        });
        bulk.clear();
        bulk.shrink_to_fit();

        std::vector<ReturnRow> singles;
        for (int32_t id = n + 1; id <= n + singleCommits_; ++id) singles.push_back(MakeReturn(id));
        WriteInTurns(lines, "2", std::to_string(singleCommits_) + " inserts, one commit each", 1.0, singleCommits_,
                     [&](SqlConnection& db, int32_t i) {
                         return db.Exec(insert, singles[static_cast<size_t>(i)].Params());
                     });
        const int32_t live = n + singleCommits_; // ids 1 .. live exist

        std::mt19937 random(2024);
        std::vector<int64_t> ids;
        for (int32_t i = 0; i < lookups_; ++i)
            ids.push_back(1 + static_cast<int64_t>(random() % static_cast<uint32_t>(live)));
        Read(lines, "3a", std::to_string(lookups_) + " look-ups by primary key, SELECT *", 1.0,
             [&](SqlConnection& db) {
                 Outcome out;
                 for (int64_t id : ids) Merge(out, db.Query("SELECT * FROM RETURNS WHERE ID = ?", {id}));
                 return out;
             });
        std::vector<std::string> tins;
        for (int64_t id : ids) tins.push_back(MakeReturn(static_cast<int32_t>(id)).Tin);
        Read(lines, "3b", std::to_string(lookups_) + " look-ups by TIN", 1.0, [&](SqlConnection& db) {
            Outcome out;
            for (const std::string& tin : tins)
                Merge(out, db.Query("SELECT ID, NAME1, CITY, STATE, AMT01 FROM RETURNS WHERE TIN = ?",
                                    {std::string_view(tin)}));
            return out;
        });

        // Ten TIN ranges of 1% of the TIN space each.
        std::vector<std::pair<std::string, std::string>> ranges;
        for (int64_t k = 0; k < 10; ++k) {
            const int64_t low = (k * 10 + 3) * 10000000;
            ranges.emplace_back(TinText(low), TinText(low + 9999999));
        }
        auto rangeScans = [&](const char* sql) {
            return [&, sql](SqlConnection& db) {
                Outcome out;
                for (const auto& [low, high] : ranges)
                    Merge(out, db.Query(sql, {std::string_view(low), std::string_view(high)}));
                return out;
            };
        };
        Read(lines, "4", "range scans, TIN BETWEEN (10 x 1%)", 1.0,
             rangeScans("SELECT ID, TIN, NAME1, AMT01 FROM RETURNS WHERE TIN BETWEEN ? AND ?"));
        Read(lines, "4b", "the same ranges as TIN >= ? AND TIN <= ?", 1.0,
             rangeScans("SELECT ID, TIN, NAME1, AMT01 FROM RETURNS WHERE TIN >= ? AND TIN <= ?"));
        Read(lines, "5", "filtered full scan, AMT05 > 9000", 1.0, [&](SqlConnection& db) {
            Outcome out;
            out.Digest = db.Query("SELECT ID, TIN, NAME1, AMT05 FROM RETURNS WHERE AMT05 > ?", {Money{9000.0}});
            return out;
        });

        const int32_t correctedDay = DayNumber(2024, 3, 15);
        Write(lines, "6", "UPDATE 10% (BATCH_NO = 3, no index)", 1.5, [&](SqlConnection& db) {
            Outcome out;
            out.Written = db.Exec("UPDATE RETURNS SET AMT15 = AMT15 + ?, CORRECTED = ?, DATE_CORRECTED = ? "
                                  "WHERE BATCH_NO = ?",
                                  {Money{1.0}, true, Day{correctedDay}, int64_t{3}});
            return out;
        });
        const int64_t firstDeleted = live / 4 + 1;
        const int64_t lastDeleted = firstDeleted + live / 10 - 1;
        Write(lines, "7", "DELETE 10% (ID BETWEEN)", 1.5, [&](SqlConnection& db) {
            Outcome out;
            out.Written = db.Exec("DELETE FROM RETURNS WHERE ID BETWEEN ? AND ?", {firstDeleted, lastDeleted});
            return out;
        });

        Read(lines, "8", "join RETURNS x PAYERS", 1.5, [&](SqlConnection& db) {
            Outcome out;
            out.Digest = db.Query("SELECT R.ID, R.TIN, R.AMT01, P.NAME, P.STATE FROM RETURNS R "
                                  "JOIN PAYERS P ON P.ID = R.PAYER_ID");
            return out;
        });
        Read(lines, "9", "GROUP BY STATE, COUNT + SUMs", 1.5, [&](SqlConnection& db) {
            Outcome out;
            out.Digest = db.Query("SELECT STATE, COUNT(*), SUM(AMT01), SUM(STATE_TAX) FROM RETURNS GROUP BY STATE");
            return out;
        });
        Read(lines, "10", "ORDER BY AMT02 DESC, ID (no index)", 1.5, [&](SqlConnection& db) {
            Outcome out;
            out.Ordered = true;
            out.Digest = db.Query("SELECT ID, TIN, NAME1, AMT02 FROM RETURNS ORDER BY AMT02 DESC, ID");
            return out;
        });

        constexpr int32_t kDocumentSize = 100 * 1024;
        std::vector<std::string> documents;
        for (int32_t id = 1; id <= documents_; ++id) documents.push_back(MakeDocument(id, kDocumentSize));
        WriteInTurns(lines, "11a", std::to_string(documents_) + " x 100 KB BLOB insert, one commit each", 1.0,
                     documents_, [&](SqlConnection& db, int32_t i) {
                         return db.Exec("INSERT INTO DOCUMENTS VALUES (?, ?, ?)",
                                        {int64_t{i + 1}, int64_t{i + 1}, Bytes{documents[static_cast<size_t>(i)]}});
                     }, false);
        Read(lines, "11b", std::to_string(documents_) + " x 100 KB BLOB read by key", 1.0, [&](SqlConnection& db) {
            Outcome out;
            for (int32_t id = 1; id <= documents_; ++id)
                Merge(out, db.Query("SELECT ID, BODY FROM DOCUMENTS WHERE ID = ?", {int64_t{id}}));
            return out;
        });
        // The documents read back are the ones written.
        ResultDigest expected;
        for (int32_t id = 1; id <= documents_; ++id)
            expected.AddRow(ResultDigest::Mix(ResultDigest::Mix(ResultDigest::kStart, ResultDigest::Number(id)),
                                              ResultDigest::Text(documents[static_cast<size_t>(id - 1)])));
        const ResultDigest read = sqlite_->Query("SELECT ID, BODY FROM DOCUMENTS");
        if (!read.SameRows(expected) && lines.back().Problem.empty())
            lines.back().Problem = "the documents read are not the ones written";
    }

private:
    void Setup() {
        const std::pair<SqlConnection*, Side> sides[] = {{engine_.get(), Side::Engine}, {sqlite_.get(), Side::Sqlite}};
        for (const auto& [db, side] : sides) {
            db->Exec(CreateReturnsSql(side));
            for (const std::string& sql : CreateReturnIndexesSql()) db->Exec(sql);
            db->Exec(CreatePayersSql(side));
            db->Exec(CreateDocumentsSql(side));
            db->Begin();
            for (int32_t id = 1; id <= kPayers; ++id) db->Exec(InsertPayerSql(), MakePayer(id).Params());
            db->Commit();
        }
    }

    using Workload = std::function<Outcome(SqlConnection&)>;

    // Runs `workload` once on each side, timed; then, with `verify`, reads
    // RETURNS whole on both sides and compares.
    void Write(std::vector<Line>& lines, const char* number, const std::string& name, double aim,
               const Workload& workload, bool verify = true) {
        Line& line = Start(lines, number, name, aim);
        Measure(line, 1, workload);
        if (verify) Verify(line);
        Print(line);
    }

    // Runs `step` for items 0 .. count-1 on each side, the sides taking
    // turns every tenth of the items, so that both meet the same disk
    // (commit syncs vary with the machine's other work); `step` answers
    // the rows it wrote. Then verifies as Write does.
    void WriteInTurns(std::vector<Line>& lines, const char* number, const std::string& name, double aim,
                      int32_t count, const std::function<int64_t(SqlConnection&, int32_t)>& step,
                      bool verify = true) {
        Line& line = Start(lines, number, name, aim);
        const int32_t turn = std::max(1, count / 10);
        int64_t written[2] = {0, 0};
        try {
            for (int32_t first = 0; first < count; first += turn) {
                const int32_t end = std::min(count, first + turn);
                int side = 0;
                for (SqlConnection* db : {static_cast<SqlConnection*>(engine_.get()),
                                          static_cast<SqlConnection*>(sqlite_.get())}) {
                    const Clock::time_point start = Clock::now();
                    for (int32_t i = first; i < end; ++i) written[side] += step(*db, i);
                    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
                    (side == 0 ? line.EngineSeconds : line.SqliteSeconds) += seconds;
                    ++side;
                }
            }
            Outcome engine, sqlite;
            engine.Written = written[0];
            sqlite.Written = written[1];
            line.Problem = Compare(engine, sqlite);
        } catch (const std::exception& error) {
            line.Problem = std::string("error: ") + error.what();
        }
        if (verify) Verify(line);
        Print(line);
    }

    // Reads RETURNS whole on both sides (not timed) and compares.
    void Verify(Line& line) {
        if (!line.Problem.empty()) return;
        Outcome engine, sqlite;
        engine.Digest = engine_->Query("SELECT * FROM RETURNS");
        sqlite.Digest = sqlite_->Query("SELECT * FROM RETURNS");
        line.Problem = Compare(engine, sqlite);
        if (!line.Problem.empty()) line.Problem = "table afterwards: " + line.Problem;
    }

    // Runs `workload` options_.Rounds times on each side, keeping each
    // side's fastest time.
    void Read(std::vector<Line>& lines, const char* number, const std::string& name, double aim,
              const Workload& workload) {
        Line& line = Start(lines, number, name, aim);
        Measure(line, options_.Rounds, workload);
        Print(line);
    }

    Line& Start(std::vector<Line>& lines, const char* number, const std::string& name, double aim) {
        Line& line = lines.emplace_back();
        line.Number = number;
        line.Workload = name;
        line.Rows = rows_;
        line.Aim = aim;
        return line;
    }

    void Measure(Line& line, int32_t rounds, const Workload& workload) {
        try {
            double best[2] = {1e300, 1e300};
            for (int32_t round = 0; round < rounds; ++round) {
                const Clock::time_point start = Clock::now();
                const Outcome engine = workload(*engine_);
                const Clock::time_point middle = Clock::now();
                const Outcome sqlite = workload(*sqlite_);
                const Clock::time_point end = Clock::now();
                best[0] = std::min(best[0], std::chrono::duration<double>(middle - start).count());
                best[1] = std::min(best[1], std::chrono::duration<double>(end - middle).count());
                line.Problem = Compare(engine, sqlite);
                if (!line.Problem.empty()) break;
            }
            line.EngineSeconds = best[0];
            line.SqliteSeconds = best[1];
        } catch (const std::exception& error) {
            line.Problem = std::string("error: ") + error.what();
        }
    }

public:
    static void PrintHeader() {
        std::printf("%-4s %-44s %7s %11s %11s %7s %5s\n", "#", "workload", "rows", "engine ms", "SQLite ms", "ratio",
                    "aim");
    }
    static void Print(const Line& line) {
        const double ratio = line.SqliteSeconds > 0 ? line.EngineSeconds / line.SqliteSeconds : 0.0;
        std::printf("%-4s %-44s %7d %11.2f %11.2f %7.2f %5.1f%s%s\n", line.Number.c_str(), line.Workload.c_str(),
                    line.Rows, line.EngineSeconds * 1e3, line.SqliteSeconds * 1e3, ratio, line.Aim,
                    line.Problem.empty() ? (ratio > line.Aim ? "  over aim" : "") : "  CHECK FAILED: ",
                    line.Problem.c_str());
        std::fflush(stdout);
    }

private:
    const Options& options_;
    int32_t rows_;
    int32_t singleCommits_ = 1000;
    int32_t lookups_ = 5000;
    int32_t documents_ = 50;
    std::unique_ptr<EngineConnection> engine_;
    std::unique_ptr<SqliteConnection> sqlite_;
};

bool ParseOptions(int argc, char** argv, Options& options) {
    const char* quick = std::getenv("QY_BENCH_QUICK");
    if (quick != nullptr && *quick != '\0' && std::strcmp(quick, "0") != 0) options.Sizes = {10000};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--quick") {
            options.Sizes = {10000};
        } else if (arg == "--rows" && i + 1 < argc) {
            const int rows = std::atoi(argv[++i]);
            if (rows < 100) return false;
            options.Sizes = {rows};
        } else if (arg == "--dir" && i + 1 < argc) {
            options.Dir = argv[++i];
        } else {
            return false;
        }
    }
    if (options.Dir.empty()) options.Dir = platform::GetTempPath();
    if (options.Dir.back() != '/') options.Dir += '/';
    return true;
}

int Main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: %s [--quick] [--rows N (>= 100)] [--dir PATH]\n", argv[0]);
        return 2;
    }
    std::printf("engine_vs_sqlite: files in %s; engine: disk database, single-user, journaled commit with syncs; "
                "SQLite %s: journal_mode=DELETE, synchronous=FULL, prepared statements.\n"
                "Amounts: CURRENCY (engine) / REAL (SQLite). Times: reading workloads best of %d rounds. "
                "ratio = engine / SQLite.\n\n",
                options.Dir.c_str(), SqliteConnection::Version(), options.Rounds);
    Bench::PrintHeader();
    const Clock::time_point start = Clock::now();
    std::vector<Line> lines;
    bool failed = false;
    for (int32_t rows : options.Sizes) {
        try {
            Bench bench(options, rows);
            bench.Run(lines);
        } catch (const std::exception& error) {
            std::printf("%d rows: stopped: %s\n", rows, error.what());
            failed = true;
        }
    }
    for (const Line& line : lines) failed = failed || !line.Problem.empty();
    failed = !RunMultiTableJoins(options.Dir) || failed;
    std::printf("\ntotal %.1f s%s\n", std::chrono::duration<double>(Clock::now() - start).count(),
                failed ? "; CHECKS FAILED" : "");
    return failed ? 1 : 0;
}

} // namespace
} // namespace qy_vs

int main(int argc, char** argv) {
    try {
        return qy_vs::Main(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "engine_vs_sqlite: %s\n", error.what());
        return 1;
    }
}
