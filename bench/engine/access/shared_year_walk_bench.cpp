// A walk over a table of 50,000 records along an index, first to last,
// reading three fields of each, on a database file opened as the year
// database is opened by the program (multi-user: shared with other
// processes, every read under the table's read lock) beside the same walk
// on the same content opened as the benchmarks open their databases
// (single-user), in the same run. The counters give both times per record
// and their ratio (multi-user walk / single-user walk); a shared walk
// should cost little more than a private one, since nothing changes under
// it. A second pair walks in record order (no index), a third along the
// index with a filter that keeps half of the records (as the program's runs
// walk a filtered window's returns).
//
// The databases go under $QY_BENCH_DIR (default: the system's temporary
// folder) and are made once per run. Run a Release build:
// build-rel/bench/engine_access_bench.
#include "bench/support/beside_peer.h"
#include "engine/access/database.h"
#include "engine/access/table.h"
#include "platform/dataset/field.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

constexpr int kWalkRecords = 50000;
constexpr const char* kWalkTable = "RETURNS";
constexpr const char* kSharedDatabase = "SharedYear";
constexpr const char* kPrivateDatabase = "PrivateYear";

// Makes `file` holding RETURNS (Id, Counter, Name, TIN, Amount) with a
// primary key on Counter and an index on Name, filled with kWalkRecords
// records whose names do not follow their record order.
void MakeWalkFile(const std::string& file) {
    zod::TZODDatabase database;
    database.SetDatabaseName("WalkCreator");
    database.SetDatabaseFileName(file);
    database.CreateDatabase();
    database.Open();
    zod::TZODTable table;
    table.SetDatabaseName("WalkCreator");
    table.SetTableName(kWalkTable);
    table.FieldDefs().Clear();
    table.FieldDefs().Add("Id", platform::ftString, 8);
    table.FieldDefs().Add("Counter", platform::ftAutoInc);
    table.FieldDefs().Add("Name", platform::ftString, 40);
    table.FieldDefs().Add("TIN", platform::ftString, 11);
    table.FieldDefs().Add("Amount", platform::ftCurrency);
    table.CreateTable();
    table.AddIndex("IX_DEFAULT", "Counter", platform::ixPrimary | platform::ixUnique);
    table.AddIndex("IX_NAME", "Name", platform::ixCaseInsensitive);
    table.Open();
    platform::TField& id = table.FieldByName("Id");
    platform::TField& name = table.FieldByName("Name");
    platform::TField& tin = table.FieldByName("TIN");
    platform::TField& amount = table.FieldByName("Amount");
    database.StartTransaction();
    for (int i = 0; i < kWalkRecords; ++i) {
        table.Append();
        id.SetAsString("ACME");
        char text[16];
        std::snprintf(text, sizeof text, "%09d", (i * 7919) % 1000000000);
        name.SetAsString(std::string("RECIPIENT ") + text);
        tin.SetAsString(text);
        amount.SetAsCurrency(static_cast<int64_t>(i % 100000) * 10000);
        table.Post();
        if (i % 10000 == 9999) {
            database.Commit(true);
            database.StartTransaction();
        }
    }
    database.Commit(true);
    table.Close();
    database.Close();
}

// Two files of the same content in a folder of the run's own, one open
// multi-user and one single-user.
class WalkDatabases {
public:
    WalkDatabases() {
        const char* base = std::getenv("QY_BENCH_DIR");
        folder_ = std::filesystem::path(base != nullptr ? base : std::filesystem::temp_directory_path().string()) /
                  ("qy-shared-walk-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        const std::string sharedFile = (folder_ / "shared.zod").string();
        const std::string privateFile = (folder_ / "private.zod").string();
        MakeWalkFile(sharedFile);
        std::filesystem::copy_file(sharedFile, privateFile);
        shared_.SetDatabaseName(kSharedDatabase);
        shared_.SetDatabaseFileName(sharedFile);
        shared_.MultiUser = true;
        shared_.MaxConnections = 500;
        shared_.SilentMode = true;
        shared_.Open();
        private_.SetDatabaseName(kPrivateDatabase);
        private_.SetDatabaseFileName(privateFile);
        private_.Open();
    }
    ~WalkDatabases() {
        shared_.Close();
        private_.Close();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

private:
    std::filesystem::path folder_;
    zod::TZODDatabase shared_;
    zod::TZODDatabase private_;
};

WalkDatabases& WalkShared() {
    static WalkDatabases databases;
    return databases;
}

// RETURNS of `database`, read-only, along `index` (record order when
// empty), filtered by `filter` when it is not empty.
std::unique_ptr<zod::TZODTable> OpenWalk(const char* database, const char* index, const char* filter) {
    auto table = std::make_unique<zod::TZODTable>();
    table->SetDatabaseName(database);
    table->SetTableName(kWalkTable);
    table->SetReadOnly(true);
    if (*index != '\0') table->SetIndexName(index);
    if (*filter != '\0') {
        table->SetFilter(filter);
        table->SetFiltered(true);
    }
    table->Open();
    return table;
}

// Reads Name, TIN and Amount of every record, first to last.
int64_t Walk(zod::TZODTable& table) {
    platform::TField& name = table.FieldByName("Name");
    platform::TField& tin = table.FieldByName("TIN");
    platform::TField& amount = table.FieldByName("Amount");
    int64_t sum = 0;
    table.First();
    while (!table.Eof()) {
        sum += amount.AsCurrency() + static_cast<int64_t>(name.AsString().size() + tin.AsString().size());
        table.Next();
    }
    return sum;
}

void WalkBesidePrivate(benchmark::State& state, const char* index, const char* filter = "") {
    WalkShared();
    const std::unique_ptr<zod::TZODTable> shared = OpenWalk(kSharedDatabase, index, filter);
    const std::unique_ptr<zod::TZODTable> alone = OpenWalk(kPrivateDatabase, index, filter);
    // Both walks read the same records, or the comparison means nothing.
    if (Walk(*shared) != Walk(*alone)) {
        state.SkipWithError("the shared and the private walk read different records");
        return;
    }
    qy_bench::TimeBesidePeer(
        state, kWalkRecords, [&] { benchmark::DoNotOptimize(Walk(*shared)); },
        [&] { benchmark::DoNotOptimize(Walk(*alone)); });
}

void BM_SharedYearIndexWalkBesidePrivate(benchmark::State& state) { WalkBesidePrivate(state, "IX_NAME"); }
BENCHMARK(BM_SharedYearIndexWalkBesidePrivate)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SharedYearRecordWalkBesidePrivate(benchmark::State& state) { WalkBesidePrivate(state, ""); }
BENCHMARK(BM_SharedYearRecordWalkBesidePrivate)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SharedYearFilteredIndexWalkBesidePrivate(benchmark::State& state) {
    WalkBesidePrivate(state, "IX_NAME", "Amount >= 25000");
}
BENCHMARK(BM_SharedYearFilteredIndexWalkBesidePrivate)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
