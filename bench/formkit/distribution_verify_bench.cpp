// Verify of the 1099-R window over 100,000 returns in a year database file,
// read through the engine-table source and run through the form's rules,
// beside the engine finding the returns that break the same conditions
// (a blank code or one box 7 refuses, a taxable amount above the gross, a
// negative amount) with one SELECT in the same run. The counters give both
// times per return and their ratio (Verify time / query time; see
// bench/support/beside_peer.h). Verify does more per return than the query
// (the TIN, name and address checks, the CFSP code, every line's text) and
// reads through the data set rather than inside the engine; it should stay
// within twice the query's time.
//
// The database goes under $QY_BENCH_DIR (default: the system's temporary
// folder) and is made once per run. Run a Release build:
// build-rel/bench/formkit_bench --benchmark_filter=Distribution.
#include "bench/support/beside_peer.h"
#include "bench/support/year_database_fixture.h"
#include "datamodel/table_writers.h"
#include "engine/access/query.h"
#include "engine/access/table.h"
#include "formkit/description/form_verify.h"
#include "formkit/window/table_return_source.h"
#include "forms/retirement/distribution_codes.h"
#include "forms/retirement/retirement_descriptions.h"
#include "platform/dataset/field.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace {

constexpr int kDistributionReturns = 100000;
constexpr const char* kDistributionDatabase = "BenchDistributions";
constexpr const char* kDistributionTable = "T009BENCH";

// The stored currency columns of the 1099-R table, in its column order.
constexpr std::string_view kDistributionCurrency[] = {
    "Gross",     "Taxable",    "Capital",   "Federal",    "Employee",  "NetUnreal",  "Other",     "TotalEmployee",
    "InRothRollover", "State1Tax", "State1Dist", "Local1Tax", "Local1Dist", "State2Tax", "State2Dist", "Local2Tax",
    "Local2Dist"};

// The 1099-R return table of client "BENCH" in a year database file, with
// kDistributionReturns complete domestic returns: the codes of box 7 in
// turn, one return in 20 without a code, one in 25 with a code box 7
// refuses, one in 30 with its taxable amount above the gross, one in 40
// with a negative second state distribution, one in 50 void.
struct DistributionYear {
    DistributionYear() {
        qy_bench::NecReturnRows rows;
        rows.ClientId = "BENCH";
        rows.Count = kDistributionReturns;
        rows.TablePrefix = "T009";
        rows.Create = datamodel::CreateT009Table;
        rows.Fill = [](zod::TZODTable& table, int i) {
            const auto field = [&table](std::string_view name) -> platform::TField& {
                return table.FieldByName(name);
            };
            const std::size_t codes = std::size(forms::retirement::kDistributionCodes);
            field("TINType").SetAsString("SSN");
            field("Name1").SetAsString("RECIPIENT " + std::to_string(i));
            field("Street").SetAsString("1 MAIN ST");
            field("City").SetAsString("SACRAMENTO");
            field("State").SetAsString("CA");
            field("Zip").SetAsString("95814");
            field("CFSP").SetAsString("CA");
            const int64_t gross = (1000 + i % 9000) * 10000LL;
            field("Gross").SetAsCurrency(gross);
            field("Taxable").SetAsCurrency(i % 30 == 7 ? gross + 100 : gross / 2);
            field("Federal").SetAsCurrency(gross / 5);
            field("State1").SetAsString("CA");
            field("State1Tax").SetAsCurrency(gross / 20);
            field("State1Dist").SetAsCurrency(gross / 2);
            field("State2Dist").SetAsCurrency(i % 40 == 11 ? -10000 : 0);
            std::string code(forms::retirement::kDistributionCodes[static_cast<std::size_t>(i) % codes]);
            if (i % 20 == 3) code.clear();
            if (i % 25 == 5) code = "1E";
            field("DistCode").SetAsString(code);
        };
        qy_bench::StoreNecReturns(year, rows);
    }
    qy_bench::BenchYearDatabase year{"distribution-verify", kDistributionDatabase};
};

DistributionYear& DistributionShared() {
    static DistributionYear database;
    return database;
}

// The returns that break a rule, by one SELECT: a blank code or one not in
// box 7's list, a taxable amount above the gross, a negative amount.
std::string DistributionQuery() {
    std::string codes;
    for (const std::string_view code : forms::retirement::kDistributionCodes)
        codes += (codes.empty() ? "'" : ", '") + std::string(code) + "'";
    std::string negative;
    for (const std::string_view column : kDistributionCurrency)
        negative += " OR " + std::string(column) + " < 0";
    return "SELECT Counter, DistCode, Taxable, Gross FROM " + std::string(kDistributionTable) +
           " WHERE Void = FALSE AND (DistCode IS NULL OR TRIM(DistCode) = '' OR TRIM(DistCode) NOT IN (" + codes +
           ") OR Taxable > Gross" + negative + ")";
}

void BM_DistributionVerifyBesideSelect(benchmark::State& state) {
    DistributionShared();
    const formkit::FormDescription& form = forms::retirement::kRDescription;
    zod::TZODTable table;
    table.SetDatabaseName(kDistributionDatabase);
    table.SetTableName(kDistributionTable);
    table.Open();
    zod::TZODQuery query;
    query.SetDatabaseName(kDistributionDatabase);
    query.SetSQL(DistributionQuery());
    formkit::VerifyClient client;
    client.Id = "BENCH";
    client.TIN = "271234567";
    client.Name1 = "BENCH PAYER";
    client.Street1 = "1 ST";
    client.City = "DAVIS";
    client.State = "CA";
    client.Zip = "95616";
    client.CFSP = true;
    int64_t lines = 0;
    int64_t found = 0;
    qy_bench::TimeBesidePeer(
        state, kDistributionReturns,
        [&] {
            formkit::TableReturnSource source(table, form.roles.voided);
            lines = 0;
            formkit::VerifyAll(form, client, source, kDistributionCurrency, [&lines](std::string_view line) {
                benchmark::DoNotOptimize(line.data());
                ++lines;
            });
        },
        [&] {
            query.Open();
            found = 0;
            for (; !query.Eof(); query.Next()) ++found;
            query.Close();
        });
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_DistributionVerifyBesideSelect)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
