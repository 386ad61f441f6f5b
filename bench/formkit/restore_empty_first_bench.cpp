// File > Restore with "Delete ... before restoring? Yes" on a client of
// 50,000 1099-NEC returns: the restore's emptying of the return table (in
// steps of a few hundred rows, a progress step before each), from its
// first step to the step before the first line is inserted, beside its
// floor measured in the same run, one DELETE statement of the same rows
// inside a transaction (counters as in bench/support/beside_floor.h):
//   RestoreEmptyFirstBesideDelete  ns per row of the restore's emptying,
//                                  floor_ns per row of the DELETE, and
//                                  floor_ratio (aim at most 2);
//                                  longest_step_gap_ms: the longest time
//                                  between two of the restore's progress
//                                  steps while it empties the table (the
//                                  time its window cannot answer);
//   RestoreEmptyFirstToTheCommit   the whole restore once, to its commit,
//                                  with the longest time between two steps
//                                  and the time of its end (the commit).
// Each restore is cancelled at its second step and each DELETE rolled
// back, so that every iteration starts from the same 50,000 rows; the
// rollbacks are not timed. The inserting of the restored rows is measured
// by FormRestoreBesideInsert (form_backup_bench.cpp).
//
// The database goes under $QY_BENCH_DIR (default: the system's temporary
// folder) and is made once per run. Run a Release build:
// build-rel/bench/formkit_bench --benchmark_filter=RestoreEmptyFirst.
#include "bench/support/year_database_fixture.h"
#include "engine/access/database.h"
#include "engine/access/query.h"
#include "engine/access/table.h"
#include "formkit/files/form_backup_file.h"
#include "formkit/files/form_backup_restore.h"
#include "platform/ui/scripted_dialogs.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int kEmptyFirstReturns = 50000;
constexpr const char* kEmptyFirstDatabase = "RestoreEmptyFirstBenchYear";
constexpr const char* kEmptyFirstTable = "T0NEBIGYEAR";
// The restore's steps while it empties the table.
constexpr int kEmptyFirstSteps =
    (kEmptyFirstReturns + formkit::kRestoreEmptyStepRows - 1) / formkit::kRestoreEmptyStepRows;

// The year database with the returns of client "BIGYEAR", one in 50 void.
qy_bench::BenchYearDatabase& EmptyFirstShared() {
    static qy_bench::BenchYearDatabase year("restore-empty-first", kEmptyFirstDatabase);
    static const bool filled = [] {
        qy_bench::StoreNecReturns(year, {"BIGYEAR", kEmptyFirstReturns, {"Nonemployee", "Federal"},
                                         [](zod::TZODTable& table, int i) {
                                             table.FieldByName("TINType").SetAsString(i % 3 == 0 ? "SSN" : "EIN");
                                             qy_bench::SetSpringfieldRecipient(table, i);
                                         }});
        return true;
    }();
    (void)filled;
    return year;
}

void RestoreEmptyFirstBesideDelete(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    qy_bench::BenchYearDatabase& year = EmptyFirstShared();
    zod::TZODDatabase& database = year.Database();
    platform::ui::ScriptedDialogs dialogs;
    // A backup of the same returns, which the restore would read back.
    const std::string file = year.File("RA2024_BIGYEAR_1099-NEC.0NE");
    {
        zod::TZODTable source;
        source.SetDatabaseName(kEmptyFirstDatabase);
        source.SetTableName(kEmptyFirstTable);
        source.Open();
        formkit::WriteBackupFile(source, file, formkit::BackupColumns(source), "Void", dialogs);
    }
    formkit::RestoreRequest request;
    request.FileName = file;
    request.DatabaseName = kEmptyFirstDatabase;
    request.TableName = kEmptyFirstTable;
    request.ClientId = "BIGYEAR";
    request.EmptyFirst = true;
    const formkit::RestoreTransaction transaction{[&database] { database.StartTransaction(); },
                                                  [&database] { database.Commit(true); },
                                                  [&database] { database.Rollback(); }};
    double restoreSeconds = 0;
    double floorSeconds = 0;
    double longestGap = 0;
    for (auto _ : state) {
        // The restore's emptying: from its first step to the one before
        // its first line (the first with the table empty).
        int steps = 0;
        Clock::time_point first;
        Clock::time_point last;
        double emptying = 0;
        const formkit::RestoreStep step = [&](const formkit::RestoreTotals&) {
            const Clock::time_point now = Clock::now();
            if (++steps == 1) first = last = now;
            longestGap = std::max(longestGap, std::chrono::duration<double>(now - last).count());
            last = now;
            if (steps <= kEmptyFirstSteps) return true;
            emptying = std::chrono::duration<double>(now - first).count();
            return false;
        };
        formkit::RestoreBackupFile(request, transaction, dialogs, {}, step);
        restoreSeconds += emptying;
        state.SetIterationTime(emptying);
        // The floor: one DELETE of the same rows.
        database.StartTransaction();
        const Clock::time_point start = Clock::now();
        zod::TZODQuery statement;
        statement.SetDatabaseName(kEmptyFirstDatabase);
        statement.SetSQL(std::string("DELETE FROM ") + kEmptyFirstTable);
        statement.ExecSQL();
        floorSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        benchmark::DoNotOptimize(statement.GetRowsAffected());
        database.Rollback();
    }
    const double rows = static_cast<double>(state.iterations()) * kEmptyFirstReturns;
    state.counters["ns"] = restoreSeconds * 1e9 / rows;
    state.counters["floor_ns"] = floorSeconds * 1e9 / rows;
    state.counters["floor_ratio"] = floorSeconds > 0 ? restoreSeconds / floorSeconds : 0.0;
    state.counters["longest_step_gap_ms"] = longestGap * 1e3;
    state.SetItemsProcessed(static_cast<int64_t>(rows));
}
BENCHMARK(RestoreEmptyFirstBesideDelete)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The whole restore with the delete, to its commit: the benchmark's time
// is the restore's; longest_step_gap_ms the longest time between two of
// its steps, and end_ms the time from its last step to its return (the
// commit of the transaction). Run last: it leaves the table holding the
// restored returns.
void RestoreEmptyFirstToTheCommit(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    qy_bench::BenchYearDatabase& year = EmptyFirstShared();
    zod::TZODDatabase& database = year.Database();
    platform::ui::ScriptedDialogs dialogs;
    const std::string file = year.File("RA2024_BIGYEAR_1099-NEC.0NE");
    {
        zod::TZODTable source;
        source.SetDatabaseName(kEmptyFirstDatabase);
        source.SetTableName(kEmptyFirstTable);
        source.Open();
        formkit::WriteBackupFile(source, file, formkit::BackupColumns(source), "Void", dialogs);
    }
    formkit::RestoreRequest request;
    request.FileName = file;
    request.DatabaseName = kEmptyFirstDatabase;
    request.TableName = kEmptyFirstTable;
    request.ClientId = "BIGYEAR";
    request.EmptyFirst = true;
    const formkit::RestoreTransaction transaction{[&database] { database.StartTransaction(); },
                                                  [&database] { database.Commit(true); },
                                                  [&database] { database.Rollback(); }};
    double longestGap = 0;
    double end = 0;
    int32_t restored = 0;
    for (auto _ : state) {
        Clock::time_point last = Clock::now();
        const Clock::time_point start = last;
        const formkit::RestoreStep step = [&](const formkit::RestoreTotals&) {
            const Clock::time_point now = Clock::now();
            longestGap = std::max(longestGap, std::chrono::duration<double>(now - last).count());
            last = now;
            return true;
        };
        restored = formkit::RestoreBackupFile(request, transaction, dialogs, {}, step).Restored;
        const Clock::time_point done = Clock::now();
        end = std::max(end, std::chrono::duration<double>(done - last).count());
        state.SetIterationTime(std::chrono::duration<double>(done - start).count());
    }
    state.counters["restored"] = restored;
    state.counters["longest_step_gap_ms"] = longestGap * 1e3;
    state.counters["end_ms"] = end * 1e3;
}
BENCHMARK(RestoreEmptyFirstToTheCommit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
