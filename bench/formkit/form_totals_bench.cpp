// The Totals computation of the form windows on 100,000 returns in a year
// database file, read through the engine-table ReturnSource, beside the
// engine adding up the same boxes (the description's summed amounts and
// counts) with one SELECT SUM(...) in the same run: for the 1099-NEC, the
// 1099-DIV, the 1099-K (whose count of transactions is summed too) and the
// 5498 (its thirteen boxes). The
// counters give both times per return and their ratio (Totals time / query
// time; see bench/support/beside_peer.h). Totals does more per return than
// the query (the Void and Summary flags, the TIN hash), through the data set
// rather than inside the engine; it should stay within twice the query's
// time.
//
// The databases go under $QY_BENCH_DIR (default: the system's temporary
// folder), each made once per run. Run a Release build:
// build-rel/bench/formkit_bench --benchmark_filter=TotalsBeside.
#include "bench/support/beside_peer.h"
#include "bench/support/year_database_fixture.h"
#include "datamodel/table_writers.h"
#include "engine/access/query.h"
#include "engine/access/table.h"
#include "formkit/description/form_totals.h"
#include "formkit/window/table_return_source.h"
#include "forms/catalog/program_form_catalog.h"
#include "forms/g_k/g_k_descriptions.h"
#include "forms/investment/investment_descriptions.h"
#include "forms/retirement/retirement_descriptions.h"
#include "platform/dataset/field.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kTotalsReturns = 100000;

// A form whose Totals is measured: its name, its description, and its
// return table's prefix and maker.
struct TotalsForm {
    const char* name;
    const formkit::FormDescription& form;
    std::string tablePrefix;
    void (*create)(std::string_view databaseName, std::string_view suffix);
};

// The year database of `form` with kTotalsReturns returns of client
// "BENCH": varied amounts in every summed box, the counts i % 1000, one
// return in 50 void, two in three marked for the 1096.
class TotalsYearDatabase {
public:
    explicit TotalsYearDatabase(const TotalsForm& form)
        : year_(std::string(form.name) + "-totals", std::string("BenchTotals") + form.name),
          table_(form.tablePrefix + "BENCH") {
        qy_bench::NecReturnRows rows;
        rows.ClientId = "BENCH";
        rows.Count = kTotalsReturns;
        rows.TablePrefix = form.tablePrefix;
        rows.Create = form.create;
        for (std::string_view column : form.form.totals.summedAmounts) rows.AmountFields.emplace_back(column);
        const auto& counts = form.form.totals.summedCounts;
        rows.Fill = [&counts](zod::TZODTable& table, int index) {
            table.FieldByName("Summary").SetAsBoolean(index % 3 != 0);
            for (std::string_view column : counts) table.FieldByName(column).SetAsInteger(index % 1000);
        };
        qy_bench::StoreNecReturns(year_, rows);
    }

    const std::string& DatabaseName() const noexcept { return year_.Name(); }
    const std::string& TableName() const noexcept { return table_; }

private:
    qy_bench::BenchYearDatabase year_;
    std::string table_;
};

// One SELECT SUM of every summed box and count of `form`, the columns
// bracketed (the 1099-K's "Dec" is a keyword).
std::string SumQuery(const formkit::FormDescription& form, const std::string& table) {
    std::string sql;
    auto add = [&sql](std::string_view column) { sql += (sql.empty() ? "SUM([" : ", SUM([") + std::string(column) + "])"; };
    for (std::string_view column : form.totals.summedAmounts) add(column);
    for (std::string_view column : form.totals.summedCounts) add(column);
    return "SELECT " + sql + " FROM " + table;
}

void TotalsBesideSelectSum(benchmark::State& state, const TotalsForm& made, const TotalsYearDatabase& year) {
    const formkit::FormDescription& form = made.form;
    zod::TZODTable table;
    table.SetDatabaseName(year.DatabaseName());
    table.SetTableName(year.TableName());
    table.Open();
    zod::TZODQuery query;
    query.SetDatabaseName(year.DatabaseName());
    query.SetSQL(SumQuery(form, year.TableName()));
    const int columns = static_cast<int>(form.totals.summedAmounts.size() + form.totals.summedCounts.size());
    int32_t counted = 0;
    qy_bench::TimeBesidePeer(
        state, kTotalsReturns,
        [&] {
            formkit::TableReturnSource source(table, form.roles.voided);
            const formkit::FormTotals totals = formkit::ComputeTotals(form, source, false);
            counted = totals.formCount;
            benchmark::DoNotOptimize(totals.sums.data());
            benchmark::DoNotOptimize(totals.tinHash);
        },
        [&] {
            query.Open();
            int64_t sum = 0;
            for (int i = 0; i < columns; ++i) sum += query.Fields()[i].AsCurrency();
            benchmark::DoNotOptimize(sum);
            query.Close();
        });
    state.counters["counted"] = counted;
    state.counters["columns"] = columns;
}

const TotalsForm kNec{"Nec", *forms::ProgramFormCatalog().ByType(1), "T0NE", datamodel::CreateT0NETable};
const TotalsForm kDividend{"Dividend", forms::investment::kDivDescription, "T001", datamodel::CreateT001Table};
const TotalsForm kPaymentCard{"PaymentCard", forms::g_k::kKDescription, "T0MC", datamodel::CreateT0MCTable};

// The form's database is made at its first run and kept to the program's
// end; being made after the engine's session, it goes before it.
template <const TotalsForm& made>
void BM_TotalsBesideSelectSum(benchmark::State& state) {
    static const TotalsYearDatabase year(made);
    TotalsBesideSelectSum(state, made, year);
}

BENCHMARK(BM_TotalsBesideSelectSum<kNec>)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TotalsBesideSelectSum<kDividend>)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TotalsBesideSelectSum<kPaymentCard>)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The 5498's thirteen boxes.
const TotalsForm kIra{"Ira", forms::retirement::k5498Description, "T00L", datamodel::CreateT00LTable};
BENCHMARK(BM_TotalsBesideSelectSum<kIra>)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
