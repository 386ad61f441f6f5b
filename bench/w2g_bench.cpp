// The W-2G State and Local Winnings Report on a year database file,
// beside a peer measured in the same run: the report over 100,000 W-2Gs
// (walked through the table, a row per return that is not void and names
// a state, inserted into a memory table of the report's layout, then the
// report generated in state, locality and winner order with its footers
// and grand totals, details suppressed) beside one GROUP BY on the engine
// giving the same counts and sums per state and locality. The report
// should stay within twice the GROUP BY's time. The counters give both
// times per return and their ratio (see bench/support/beside_peer.h).
//
// The database goes under $QY_BENCH_DIR (default: the system's temporary
// folder) and is made once per run. Run a Release build:
// build-rel/bench/w2g_bench.
#include "bench/support/state_local_report_bench.h"
#include "bench/support/year_database_fixture.h"
#include "datamodel/table_writers.h"
#include "engine/access/database.h"
#include "engine/access/table.h"
#include "forms/gambling/state_winnings_report.h"
#include "platform/dataset/field.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// 100,000 returns; QY_BENCH_W2G_RETURNS sets another number (a quick run
// of a sanitized build).
int ReturnCount() {
    static const int count = qy_bench::StateLocalReturnCount("QY_BENCH_W2G_RETURNS");
    return count;
}
constexpr const char* kDatabase = "BenchW2gYear";
constexpr const char* kTable = "T00WBENCH";

// 100,000 winnings of eight states (one in ten without box 13), seven
// localities (one blank), varied amounts, one in fifty void.
void StoreWinnings(qy_bench::BenchYearDatabase& year) {
    datamodel::CreateT00WTable(year.Name(), "BENCH");
    static const char* const kStates[] = {"CA", "NV", "NJ", "IN", "WI", "NY", "MS", "LA", "", "PA"};
    static const char* const kLocalities[] = {"", "07 CLARK", "RENO", "ATLANTIC", "GARY", "BUFFALO", "BILOXI"};
    qy_bench::StoreStateLocalReturns(
        year, {.ClientName = "BENCH CASINO",
               .TaxYear = "2024",
               .Table = kTable,
               .Count = ReturnCount(),
               .NamePrefix = "WINNER NUMBER ",
               .Fill = [](zod::TZODTable& table, int i, qy_bench::BenchAmountDraw& draw) {
                   table.FieldByName("Box3Type").SetAsString(std::to_string(1 + i % 9));
                   table.FieldByName("Box13").SetAsString(kStates[i % 10]);
                   table.FieldByName("Box18").SetAsString(kLocalities[(i / 10) % 7]);
                   for (const char* amount : {"Box1", "Box14", "Box15", "Box16", "Box17"})
                       table.FieldByName(amount).SetAsCurrency(draw());
               }});
}

qy_bench::BenchYearDatabase& Shared() {
    static qy_bench::BenchYearDatabase year("w2g", kDatabase);
    static const bool stored = (StoreWinnings(year), true);
    (void)stored;
    return year;
}

void BM_WinningsReportBesideOneGroupBy(benchmark::State& state) {
    Shared();
    qy_bench::TimeStateLocalReportBesideGroupBy<forms::gambling::TrptW2GStateWinnings>(
        state, {.Database = kDatabase,
                .Table = kTable,
                .GroupBySql =
                    std::string("SELECT Box13, Box18, COUNT(*), SUM(Box14), SUM(Box15), SUM(Box16), SUM(Box17) FROM ") +
                    kTable + " WHERE Void = FALSE AND Box13 <> '' GROUP BY Box13, Box18 ORDER BY Box13, Box18",
                .Returns = ReturnCount(),
                .MemoryTable = "00000001G",
                .Define = forms::gambling::DefineWinningsTable,
                .Fill =
                    [](zod::TZODTable& memory, platform::TDataSet& returns) {
                        forms::gambling::FillWinningsTable(memory, forms::gambling::CollectWinningsRows(returns));
                    },
                .Index = forms::gambling::kWinningsIndex});
}
BENCHMARK(BM_WinningsReportBesideOneGroupBy)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
