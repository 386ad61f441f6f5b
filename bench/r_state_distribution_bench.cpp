// The 1099-R State and Local Distribution report on a year database file,
// beside a peer measured in the same run: the report over 100,000 1099-Rs
// (walked through the table, a row per filled state line of a return that
// is not void, inserted into a memory table of the report's layout, then
// the report generated in state, locality and recipient order with its
// footers and grand totals, details suppressed) beside one GROUP BY on the
// engine giving the counts and sums of the first state line per state and
// locality. Every return fills its first state line and one in ten its
// second, so the report handles a tenth more rows than the GROUP BY reads.
// The report should stay within twice the GROUP BY's time. The counters
// give both times per return and their ratio (bench/support/beside_peer.h).
//
// The database goes under $QY_BENCH_DIR (default: the system's temporary
// folder) and is made once per run. Run a Release build:
// build-rel/bench/r_state_distribution_bench.
#include "bench/support/state_local_report_bench.h"
#include "bench/support/year_database_fixture.h"
#include "datamodel/table_writers.h"
#include "engine/access/database.h"
#include "engine/access/table.h"
#include "forms/retirement/r_state_distribution_report.h"
#include "platform/dataset/field.h"
#include "quillory/tax_year.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// 100,000 returns; QY_BENCH_1099R_RETURNS sets another number (a quick run
// of a sanitized build).
int ReturnCount() {
    static const int count = qy_bench::StateLocalReturnCount("QY_BENCH_1099R_RETURNS");
    return count;
}
constexpr const char* kDatabase = "BenchRYear";
constexpr const char* kTable = "T009BENCH";

// 100,000 distributions of nine states, seven localities (one blank),
// varied amounts, one in fifty void, one in ten with a second state line.
void StoreDistributions(qy_bench::BenchYearDatabase& year) {
    datamodel::CreateT009Table(year.Name(), "BENCH");
    static const char* const kStates[] = {"CA", "NY", "NJ", "PA", "OH", "MI", "MD", "IN", "KY"};
    static const char* const kLocalities[] = {"", "NEW YORK", "NEWARK", "PHILADELPHIA", "DETROIT", "BALTIMORE",
                                              "LOUISVILLE"};
    qy_bench::StoreStateLocalReturns(
        year, {.ClientName = "BENCH PENSION PLAN",
               .TaxYear = std::string(quillory::kTaxYear),
               .Table = kTable,
               .Count = ReturnCount(),
               .NamePrefix = "RECIPIENT NUMBER ",
               .Fill = [](zod::TZODTable& table, int i, qy_bench::BenchAmountDraw& draw) {
                   for (const char line : {'1', '2'}) {
                       if (line == '2' && i % 10 != 3) continue;
                       const std::string state = std::string("State") + line;
                       const std::string local = std::string("Local") + line;
                       table.FieldByName(state).SetAsString(kStates[(i + (line - '1')) % 9]);
                       table.FieldByName(local).SetAsString(kLocalities[(i / 10) % 7]);
                       for (const std::string& amount : {state + "Dist", state + "Tax", local + "Dist", local + "Tax"})
                           table.FieldByName(amount).SetAsCurrency(draw());
                   }
               }});
}

qy_bench::BenchYearDatabase& Shared() {
    static qy_bench::BenchYearDatabase year("r_state", kDatabase);
    static const bool stored = (StoreDistributions(year), true);
    (void)stored;
    return year;
}

void BM_DistributionReportBesideOneGroupBy(benchmark::State& state) {
    Shared();
    qy_bench::TimeStateLocalReportBesideGroupBy<forms::retirement::Trpt1099RStateDistribution>(
        state, {.Database = kDatabase,
                .Table = kTable,
                .GroupBySql = std::string("SELECT State1, Local1, COUNT(*), SUM(State1Dist), SUM(State1Tax), "
                                          "SUM(Local1Dist), SUM(Local1Tax) FROM ") +
                              kTable +
                              " WHERE Void = FALSE AND State1 <> '' GROUP BY State1, Local1 ORDER BY State1, Local1",
                .Returns = ReturnCount(),
                .MemoryTable = "00000001R",
                .Define = forms::retirement::DefineDistributionTable,
                .Fill =
                    [](zod::TZODTable& memory, platform::TDataSet& returns) {
                        forms::retirement::FillDistributionTable(memory,
                                                                 forms::retirement::CollectDistributionRows(returns));
                    },
                .Index = forms::retirement::kDistributionIndex});
}
BENCHMARK(BM_DistributionReportBesideOneGroupBy)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
