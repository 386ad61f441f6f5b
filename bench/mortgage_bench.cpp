// File > Apportion... of the 1098 window on a year database file, beside a
// peer measured in the same run: the co-operative's five totals shared
// among 100,000 returns through the data set (exact fractions rounded half
// to even, one post per return, one transaction) beside one UPDATE on the
// engine computing the same five amounts from the same columns in floating
// point. The apportionment should stay within twice the UPDATE's time.
// The counters give both times per return and their ratio (see bench/
// support/beside_peer.h).
//
// The database goes under $QY_BENCH_DIR (default: the system's temporary
// folder) and is made once per run. Run a Release build:
// build-rel/bench/mortgage_bench.
#include "bench/support/beside_peer.h"
#include "bench/support/year_database_fixture.h"
#include "datamodel/table_writers.h"
#include "engine/access/database.h"
#include "engine/access/query.h"
#include "engine/access/table.h"
#include "forms/mortgage/coop_apportion_run.h"
#include "platform/datetime/date_time.h"
#include "platform/dataset/field.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

constexpr int kReturns = 100000;
constexpr const char* kDatabase = "BenchMortgageYear";
constexpr const char* kTable = "T003COOP";

// 100,000 owners of 1 to 50 shares, most for the whole year, one in four
// from a day of the year on, one in fifty void.
void StoreOwners(qy_bench::BenchYearDatabase& year) {
    datamodel::CreateT003Table(year.Name(), "COOP");
    zod::TZODTable table;
    table.SetDatabaseName(year.Name());
    table.SetTableName(kTable);
    table.Open();
    const double start = platform::EncodeDate(2024, 1, 1);
    const double end = platform::EncodeDate(2024, 12, 31);
    year.Database().StartTransaction();
    for (int i = 0; i < kReturns; ++i) {
        table.Append();
        table.FieldByName("TIN").SetAsString(std::to_string(100000000 + i));
        table.FieldByName("Name1").SetAsString("OWNER " + std::to_string(i));
        table.FieldByName("Apartment").SetAsString(std::to_string(i % 400));
        table.FieldByName("TotalShares").SetAsFloat(1 + i % 50);
        table.FieldByName("OwnedFrom").SetAsDateTime(i % 4 == 3 ? start + i % 365 : start);
        table.FieldByName("OwnedTo").SetAsDateTime(end);
        table.FieldByName("MntPaidPct").SetAsFloat(i % 10 == 0 ? 50 : 100);
        table.FieldByName("Void").SetAsBoolean(i % 50 == 49);
        table.Post();
        if (i % 10000 == 9999) {
            year.Database().Commit(true);
            year.Database().StartTransaction();
        }
    }
    year.Database().Commit(true);
}

qy_bench::BenchYearDatabase& Shared() {
    static qy_bench::BenchYearDatabase year("mortgage", kDatabase);
    static const bool stored = (StoreOwners(year), true);
    (void)stored;
    return year;
}

class DatabaseTransaction final : public forms::mortgage::ApportionTransaction {
public:
    explicit DatabaseTransaction(zod::TZODDatabase& database) : database_(database) {}
    void Start() override { database_.StartTransaction(); }
    void Commit() override { database_.Commit(true); }
    void Rollback() override { database_.Rollback(); }

private:
    zod::TZODDatabase& database_;
};

void BM_ApportionBesideOneUpdate(benchmark::State& state) {
    zod::TZODDatabase& database = Shared().Database();
    zod::TZODTable table;
    table.SetDatabaseName(kDatabase);
    table.SetTableName(kTable);
    table.Open();
    const forms::mortgage::CoopClient client{.totalShares = 1275000, .mortgageInterest = 10000000000,
                                             .principal = 90000000000, .amortization = 5000000000,
                                             .realEstateTaxes = 20000000000, .capitalReserve = 1000000000};
    const forms::mortgage::TaxYearDays year{.start = platform::EncodeDate(2024, 1, 1),
                                            .end = platform::EncodeDate(2024, 12, 31)};
    DatabaseTransaction transaction(database);
    // The same factor in the engine: shares / total x days / 366 x
    // percentage / 100, zero for a void return, each amount rounded to the
    // cent.
    const std::string factor = "(CASE WHEN Void THEN 0 ELSE TotalShares / 1275000.0 * "
                               "(CAST(OwnedTo AS FLOAT) - CAST(OwnedFrom AS FLOAT) + 1) / 366.0 * "
                               "MntPaidPct / 100.0 END)";
    zod::TZODQuery update;
    update.SetDatabaseName(kDatabase);
    update.SetSQL(std::string("UPDATE ") + kTable + " SET Interest = ROUND(" + factor + " * 1000000.0, 2), " +
                  "Principal = ROUND(" + factor + " * 9000000.0, 2), Amortization = ROUND(" + factor +
                  " * 500000.0, 2), RETax = ROUND(" + factor + " * 2000000.0, 2), CapitalReserve = ROUND(" +
                  factor + " * 100000.0, 2)");
    qy_bench::TimeBesidePeer(
        state, kReturns,
        [&] {
            benchmark::DoNotOptimize(
                forms::mortgage::ApportionReturns(table, client, year, false, transaction));
        },
        [&] {
            database.StartTransaction();
            update.ExecSQL();
            database.Commit(true);
            benchmark::DoNotOptimize(update.GetRowsAffected());
        });
}
BENCHMARK(BM_ApportionBesideOneUpdate)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
