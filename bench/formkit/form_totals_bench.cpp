// The Totals computation of the form windows on 100,000 1099-NEC returns
// in a year database file, read through the engine-table ReturnSource,
// beside the engine adding up the same six amount boxes with one
// SELECT SUM(...) in the same run. The counters give both times per return
// and their ratio (Totals time / query time; see bench/support/
// beside_peer.h). Totals does more per return than the query (the Void and
// Summary flags, the TIN hash), through the data set rather than inside
// the engine; it should stay within twice the query's time.
//
// The database goes under $QY_BENCH_DIR (default: the system's temporary
// folder) and is made once per run. Run a Release build:
// build-rel/bench/formkit_bench.
#include "bench/support/beside_peer.h"
#include "datamodel/table_writers.h"
#include "engine/access/database.h"
#include "engine/access/query.h"
#include "engine/access/table.h"
#include "formkit/form_totals.h"
#include "formkit/table_return_source.h"
#include "forms/catalog/program_form_catalog.h"
#include "platform/dataset/field.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

constexpr int kTotalsReturns = 100000;
constexpr const char* kTotalsDatabase = "BenchYear";
constexpr const char* kTotalsTable = "T0NEBENCH";

// A year database file holding the 1099-NEC return table of client
// "BENCH" with kTotalsReturns returns: varied amounts in every box, one
// return in 50 void, two in three marked for the 1096.
class TotalsYearDatabase {
public:
    TotalsYearDatabase() {
        const char* base = std::getenv("QY_BENCH_DIR");
        folder_ = std::filesystem::path(base != nullptr ? base : std::filesystem::temp_directory_path().string()) /
                  ("qy-totals-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        database_.SetDatabaseName(kTotalsDatabase);
        database_.SetDatabaseFileName((folder_ / "RA2024.zod").string());
        database_.CreateDatabase();
        database_.Open();
        datamodel::CreateT0NETable(kTotalsDatabase, "BENCH");
        zod::TZODTable table;
        table.SetDatabaseName(kTotalsDatabase);
        table.SetTableName(kTotalsTable);
        table.Open();
        platform::TField& id = table.FieldByName("Id");
        platform::TField& name = table.FieldByName("Name1");
        platform::TField& tin = table.FieldByName("TIN");
        platform::TField& isVoid = table.FieldByName("Void");
        platform::TField& summary = table.FieldByName("Summary");
        platform::TField* amounts[] = {&table.FieldByName("Nonemployee"),     &table.FieldByName("Federal"),
                                       &table.FieldByName("State1Income"),    &table.FieldByName("State1IncomeTax"),
                                       &table.FieldByName("State2Income"),    &table.FieldByName("State2IncomeTax")};
        database_.StartTransaction();
        uint64_t seed = 0x9E3779B97F4A7C15ull;
        for (int i = 0; i < kTotalsReturns; ++i) {
            table.Append();
            id.SetAsString("BENCH");
            name.SetAsString("RECIPIENT " + std::to_string(i));
            char digits[16];
            std::snprintf(digits, sizeof digits, "%09d", (i * 7919) % 1000000000);
            tin.SetAsString(digits);
            isVoid.SetAsBoolean(i % 50 == 49);
            summary.SetAsBoolean(i % 3 != 0);
            for (platform::TField* amount : amounts) {
                seed ^= seed << 13;
                seed ^= seed >> 7;
                seed ^= seed << 17;
                amount->SetAsCurrency(static_cast<int64_t>(seed % 10000000) * 100); // up to 99,999.99
            }
            table.Post();
            if (i % 10000 == 9999) {
                database_.Commit(true);
                database_.StartTransaction();
            }
        }
        database_.Commit(true);
    }
    ~TotalsYearDatabase() {
        database_.Close();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

private:
    std::filesystem::path folder_;
    zod::TZODDatabase database_;
};

TotalsYearDatabase& TotalsShared() {
    static TotalsYearDatabase database;
    return database;
}

void BM_NecTotalsBesideSelectSum(benchmark::State& state) {
    TotalsShared();
    const formkit::FormDescription& nec = *forms::ProgramFormCatalog().ByType(1);
    zod::TZODTable table;
    table.SetDatabaseName(kTotalsDatabase);
    table.SetTableName(kTotalsTable);
    table.Open();
    zod::TZODQuery query;
    query.SetDatabaseName(kTotalsDatabase);
    query.SetSQL(std::string("SELECT SUM(Federal), SUM(Nonemployee), SUM(State1Income), SUM(State1IncomeTax), "
                             "SUM(State2Income), SUM(State2IncomeTax) FROM ") +
                 kTotalsTable);
    int32_t counted = 0;
    qy_bench::TimeBesidePeer(
        state, kTotalsReturns,
        [&] {
            formkit::TableReturnSource source(table, nec.roles.voided);
            const formkit::FormTotals totals = formkit::ComputeTotals(nec, source, false);
            counted = totals.formCount;
            benchmark::DoNotOptimize(totals.sums.data());
            benchmark::DoNotOptimize(totals.tinHash);
        },
        [&] {
            query.Open();
            int64_t sum = 0;
            for (int i = 0; i < 6; ++i) sum += query.Fields()[i].AsCurrency();
            benchmark::DoNotOptimize(sum);
            query.Close();
        });
    state.counters["counted"] = counted;
}
BENCHMARK(BM_NecTotalsBesideSelectSum)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
