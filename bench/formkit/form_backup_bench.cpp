// The per-form backup of a form window on 100,000 1099-NEC returns in a
// year database file, and its restore, each beside a plain peer in the
// same run (see bench/support/beside_peer.h for the counters):
//   FormBackupBesideFwrite   the backup (every stored column, TINs
//                            shift-coded, voids left out, written beside
//                            its target and renamed over it) beside plain
//                            fwrite of the same bytes, and beside its
//                            floor: a bare scan of the same columns
//                            through the fields found once plus the same
//                            fwrite (floor_ratio, aim at most 1.5;
//                            bench/support/beside_floor.h);
//   FormRestoreBesideInsert  the restore of that file (split, converted,
//                            inserted in one transaction) beside inserting
//                            the same rows, already typed, in one
//                            transaction through the same table component.
// Each run of either side starts from an empty target table; emptying it
// is not timed. Reading every column of every row through the data set's
// fields dominates the backup's time (a walk over the rows that reads no
// field already takes about three times the fwrite), so its ratio to a
// plain copy of finished bytes stays far above the restore's.
//
// The database goes under $QY_BENCH_DIR (default: the system's temporary
// folder) and is made once per run. Run a Release build:
// build-rel/bench/formkit_bench --benchmark_filter=Form.*Beside.
#include "bench/support/beside_floor.h"
#include "bench/support/beside_peer.h"
#include "bench/support/year_database_fixture.h"
#include "datamodel/table_writers.h"
#include "engine/access/database.h"
#include "engine/access/table.h"
#include "formkit/files/form_backup_file.h"
#include "formkit/files/form_backup_restore.h"
#include "platform/dataset/field.h"
#include "platform/datetime/date_time.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/variant/variant.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kBackupReturns = 100000;
constexpr const char* kBackupDatabase = "BackupBenchYear";
constexpr const char* kSourceTable = "T0NEBACKUP";
constexpr const char* kRestoreTable = "T0NERESTORE";
constexpr const char* kPeerTable = "T0NEPEER";

// A year database file holding the 1099-NEC return table of client
// "BACKUP" with kBackupReturns returns (names with commas in one return
// of ten, varied amounts, a note in one of five, one return in 50 void),
// and the two empty tables the restores fill.
qy_bench::BenchYearDatabase& BackupShared() {
    static qy_bench::BenchYearDatabase year("form-backup", kBackupDatabase);
    static const bool filled = [] {
        qy_bench::StoreNecReturns(
            year, {"BACKUP", kBackupReturns, {"Nonemployee", "Federal", "State1Income", "State1IncomeTax"},
                   [](zod::TZODTable& table, int i) {
                       table.FieldByName("TINType").SetAsString(i % 3 == 0 ? "SSN" : "EIN");
                       qy_bench::SetSpringfieldRecipient(table, i);
                       table.FieldByName("W9Date").SetAsDateTime(platform::EncodeDate(2024, 1 + i % 12, 1 + i % 28));
                       if (i % 5 == 0)
                           table.FieldByName("Notes").SetAsString("Called on " + std::to_string(i) + "\r\nW-9 on file");
                   }});
        datamodel::CreateT0NETable(kBackupDatabase, "RESTORE");
        datamodel::CreateT0NETable(kBackupDatabase, "PEER");
        return true;
    }();
    (void)filled;
    return year;
}

std::string Contents(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void EmptyTable(const char* name) {
    zod::TZODTable table;
    table.SetDatabaseName(kBackupDatabase);
    table.SetTableName(name);
    table.EmptyTable();
}

void FormBackupBesideFwrite(benchmark::State& state) {
    qy_bench::BenchYearDatabase& year = BackupShared();
    zod::TZODTable table;
    table.SetDatabaseName(kBackupDatabase);
    table.SetTableName(kSourceTable);
    table.Open();
    platform::ui::ScriptedDialogs dialogs;
    const std::vector<std::string> columns = formkit::BackupColumns(table);
    const std::string file = year.File("RA2024_BACKUP_1099-NEC.0NE");
    formkit::WriteBackupFile(table, file, columns, "Void", dialogs);
    const std::string bytes = Contents(file);
    const std::string peerFile = year.File("fwrite.0NE");
    int32_t written = 0;
    const auto plainWrite = [&] {
        std::FILE* out = std::fopen(peerFile.c_str(), "wb");
        if (out == nullptr) return;
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    };
    std::vector<std::string> scanned = columns;
    scanned.emplace_back("Void");
    const std::vector<const platform::TField*> fields = qy_bench::BareScanFields(table, scanned);
    qy_bench::TimeBesidePeerAndFloor(
        state, kBackupReturns, [&] { written = formkit::WriteBackupFile(table, file, columns, "Void", dialogs).Processed; },
        plainWrite,
        [&] {
            qy_bench::BareScan(table, fields);
            plainWrite();
        });
    state.counters["written"] = written;
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(FormBackupBesideFwrite)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void FormRestoreBesideInsert(benchmark::State& state) {
    qy_bench::BenchYearDatabase& year = BackupShared();
    zod::TZODDatabase& database = year.Database();
    platform::ui::ScriptedDialogs dialogs;
    const std::string file = year.File("RA2024_BACKUP_1099-NEC.0NE");
    // The rows the peer inserts: the non-void returns, already typed.
    std::vector<std::string> columns;
    std::vector<std::vector<platform::Variant>> rows;
    {
        zod::TZODTable source;
        source.SetDatabaseName(kBackupDatabase);
        source.SetTableName(kSourceTable);
        source.Open();
        columns = formkit::BackupColumns(source);
        formkit::WriteBackupFile(source, file, columns, "Void", dialogs);
        for (source.First(); !source.Eof(); source.Next()) {
            if (source.FieldByName("Void").AsBoolean()) continue;
            std::vector<platform::Variant> values;
            values.reserve(columns.size());
            for (const std::string& column : columns) values.push_back(source.FieldByName(column).AsVariant());
            rows.push_back(std::move(values));
        }
    }
    formkit::RestoreRequest request;
    request.FileName = file;
    request.DatabaseName = kBackupDatabase;
    request.TableName = kRestoreTable;
    request.ClientId = "RESTORE";
    const formkit::RestoreTransaction transaction{[&database] { database.StartTransaction(); },
                                                  [&database] { database.Commit(true); },
                                                  [&database] { database.Rollback(); }};
    using Clock = std::chrono::steady_clock;
    double engineSeconds = 0;
    double peerSeconds = 0;
    int32_t restored = 0;
    for (auto _ : state) {
        EmptyTable(kRestoreTable);
        EmptyTable(kPeerTable);
        const Clock::time_point start = Clock::now();
        restored = formkit::RestoreBackupFile(request, transaction, dialogs, {}).Restored;
        const Clock::time_point middle = Clock::now();
        {
            zod::TZODTable peer;
            peer.SetDatabaseName(kBackupDatabase);
            peer.SetTableName(kPeerTable);
            peer.Open();
            std::vector<platform::TField*> fields;
            for (const std::string& column : columns) fields.push_back(&peer.FieldByName(column));
            database.StartTransaction();
            for (const std::vector<platform::Variant>& values : rows) {
                peer.Append();
                for (size_t i = 0; i < fields.size(); ++i) fields[i]->SetAsVariant(values[i]);
                peer.Post();
            }
            database.Commit(true);
        }
        const Clock::time_point end = Clock::now();
        engineSeconds += std::chrono::duration<double>(middle - start).count();
        peerSeconds += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    const double operations = static_cast<double>(state.iterations()) * static_cast<double>(rows.size());
    state.counters["ns"] = engineSeconds * 1e9 / operations;
    state.counters["peer_ns"] = peerSeconds * 1e9 / operations;
    state.counters["ratio"] = peerSeconds > 0 ? engineSeconds / peerSeconds : 0.0;
    state.counters["restored"] = restored;
}
BENCHMARK(FormRestoreBesideInsert)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
