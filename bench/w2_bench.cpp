// The W-2 arithmetic on a year database file, each beside a peer measured
// in the same run:
// - the W-3 totals of 100,000 W-2s walked through the table beside the
//   engine adding up the same fifteen W-3 boxes with one SELECT SUM(...);
//   the totals do more per return (the Void and Summary marks, the SSN
//   hash, box 12a by code, the box 14 lines, the states) through the data
//   set rather than inside the engine, and should stay within twice the
//   query's time;
// - Compute FICA for all on 20,000 W-2s whose boxes 3 to 6 were cleared
//   (every return computed and written) beside posting the same returns
//   unchanged in one transaction; it should stay within 1.5 times that.
// The counters give both times per return and their ratio (see bench/
// support/beside_peer.h).
//
// The database goes under $QY_BENCH_DIR (default: the system's temporary
// folder) and is made once per run. Run a Release build:
// build-rel/bench/w2_bench.
#include "bench/support/beside_peer.h"
#include "bench/support/year_database_fixture.h"
#include "datamodel/table_writers.h"
#include "engine/access/database.h"
#include "engine/access/query.h"
#include "engine/access/table.h"
#include "forms/w2/w2_fica_run.h"
#include "forms/w2/w3_totals.h"
#include "platform/dataset/field.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kTotalsReturns = 100000;
constexpr int kFicaReturns = 20000;
constexpr const char* kDatabase = "BenchW2Year";
constexpr const char* kTotalsTable = "T0W2TOTALS";
constexpr const char* kFicaTable = "T0W2FICA";

uint64_t NextRandom(uint64_t& seed) {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    return seed;
}

// Stores `count` W-2s of the usual shape in a new W-2 table of `client`:
// varied amounts in every box, two box 12 codes, box 14 text, one or two
// states, one return in 50 void, two in three marked for the W-3.
void StoreW2Returns(qy_bench::BenchYearDatabase& year, const std::string& client, int count) {
    datamodel::CreateT0W2Table(year.Name(), client);
    zod::TZODTable table;
    table.SetDatabaseName(year.Name());
    table.SetTableName("T0W2" + client);
    table.Open();
    const char* amountNames[] = {"Wages",       "Federal",     "SSWages",     "SSTax",       "MDWages",
                                 "MDTax",       "SSTips",      "AllTips",     "DepCare",     "Nonqual",
                                 "NonqualNot457", "B12Amt1",   "B12Amt2",     "State1Wages", "State1Tax",
                                 "Local1Wages", "Local1Tax",   "State2Wages", "State2Tax",   "Local2Wages",
                                 "Local2Tax"};
    std::vector<platform::TField*> amounts;
    for (const char* name : amountNames) amounts.push_back(&table.FieldByName(name));
    static const char* const kCodes[] = {"D", "E", "AA", "C", "DD", "H", "Y", "W"};
    static const char* const kStates[] = {"CA", "NV", "OR", "", "AZ"};
    uint64_t seed = 0x9E3779B97F4A7C15ull;
    year.Database().StartTransaction();
    for (int i = 0; i < count; ++i) {
        table.Append();
        table.FieldByName("Id").SetAsString(client);
        table.FieldByName("FirstName").SetAsString("EMPLOYEE");
        table.FieldByName("LastName").SetAsString("NUMBER " + std::to_string(i));
        char digits[16];
        std::snprintf(digits, sizeof digits, "%09d", (i * 7919) % 1000000000);
        table.FieldByName("TIN").SetAsString(digits);
        table.FieldByName("Void").SetAsBoolean(i % 50 == 49);
        table.FieldByName("Summary").SetAsBoolean(i % 3 != 0);
        for (platform::TField* amount : amounts)
            amount->SetAsCurrency(static_cast<int64_t>(NextRandom(seed) % 10000000) * 100); // up to 99,999.99
        table.FieldByName("B12Code1").SetAsString(kCodes[i % 8]);
        table.FieldByName("B12Code2").SetAsString(kCodes[(i / 8) % 8]);
        table.FieldByName("B14Line1").SetAsString("SDI " + std::to_string(i % 1000) + ".25");
        table.FieldByName("State1").SetAsString(kStates[i % 5]);
        table.FieldByName("State2").SetAsString(kStates[(i + 1) % 5]);
        table.Post();
        if (i % 10000 == 9999) {
            year.Database().Commit(true);
            year.Database().StartTransaction();
        }
    }
    year.Database().Commit(true);
}

// The year database of the run with both W-2 tables, made on first use.
class W2Year {
public:
    W2Year() : year_("w2", kDatabase) {
        StoreW2Returns(year_, "TOTALS", kTotalsReturns);
        StoreW2Returns(year_, "FICA", kFicaReturns);
    }
    qy_bench::BenchYearDatabase& Year() { return year_; }

private:
    qy_bench::BenchYearDatabase year_;
};

W2Year& Shared() {
    static W2Year year;
    return year;
}

void BM_W3TotalsBesideSelectSum(benchmark::State& state) {
    Shared();
    zod::TZODTable table;
    table.SetDatabaseName(kDatabase);
    table.SetTableName(kTotalsTable);
    table.Open();
    zod::TZODQuery query;
    query.SetDatabaseName(kDatabase);
    query.SetSQL(std::string("SELECT SUM(Wages), SUM(Federal), SUM(SSWages), SUM(SSTax), SUM(MDWages), SUM(MDTax), "
                             "SUM(SSTips), SUM(AllTips), SUM(DepCare), SUM(Nonqual + NonqualNot457), "
                             "SUM(B12Amt1 + B12Amt2 + B12Amt3 + B12Amt4), SUM(State1Wages + State2Wages), "
                             "SUM(State1Tax + State2Tax), SUM(Local1Wages + Local2Wages), "
                             "SUM(Local1Tax + Local2Tax) FROM ") +
                 kTotalsTable);
    int32_t counted = 0;
    qy_bench::TimeBesidePeer(
        state, kTotalsReturns,
        [&] {
            const forms::w2::W3Values values = forms::w2::TotalW3Returns(table, false);
            counted = values.formCount;
            benchmark::DoNotOptimize(values.wages);
            benchmark::DoNotOptimize(values.tinHash);
        },
        [&] {
            query.Open();
            int64_t sum = 0;
            for (int i = 0; i < 15; ++i) sum += query.Fields()[i].AsCurrency();
            benchmark::DoNotOptimize(sum);
            query.Close();
        });
    state.counters["counted"] = counted;
}
BENCHMARK(BM_W3TotalsBesideSelectSum)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The year database's own transaction, committed as the program's data
// module commits.
class DatabaseTransaction final : public forms::w2::FicaRunTransaction {
public:
    explicit DatabaseTransaction(zod::TZODDatabase& database) : database_(database) {}
    void Start() override { database_.StartTransaction(); }
    void Commit() override { database_.Commit(true); }
    void Rollback() override { database_.Rollback(); }

private:
    zod::TZODDatabase& database_;
};

void BM_ComputeFicaForAllBesidePostingUnchanged(benchmark::State& state) {
    zod::TZODDatabase& database = Shared().Year().Database();
    zod::TZODTable table;
    table.SetDatabaseName(kDatabase);
    table.SetTableName(kFicaTable);
    table.Open();
    zod::TZODQuery clear;
    clear.SetDatabaseName(kDatabase);
    clear.SetSQL(std::string("UPDATE ") + kFicaTable + " SET SSWages = 0, SSTax = 0, MDWages = 0, MDTax = 0");
    DatabaseTransaction transaction(database);
    const forms::w2::FicaEmployer employer{.computeFica = true, .kindOfPayer = 'R'};
    platform::TField& voidMark = table.FieldByName("Void");

    // As TimeBesidePeer, with the boxes cleared before each run (untimed)
    // so that the run computes and writes every return.
    using Clock = std::chrono::steady_clock;
    double ficaSeconds = 0;
    double peerSeconds = 0;
    int32_t computed = 0;
    for (auto _ : state) {
        clear.ExecSQL();
        table.Refresh();
        const Clock::time_point start = Clock::now();
        computed = forms::w2::ComputeFicaForAll(table, employer, transaction).computed;
        const Clock::time_point middle = Clock::now();
        database.StartTransaction();
        for (table.First(); !table.Eof(); table.Next()) {
            if (voidMark.AsBoolean()) continue;
            table.Edit();
            table.Post();
        }
        database.Commit(true);
        const Clock::time_point end = Clock::now();
        const double ficaCall = std::chrono::duration<double>(middle - start).count();
        ficaSeconds += ficaCall;
        peerSeconds += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(ficaCall);
    }
    const double operations = static_cast<double>(state.iterations()) * kFicaReturns;
    state.counters["ns"] = ficaSeconds * 1e9 / operations;
    state.counters["peer_ns"] = peerSeconds * 1e9 / operations;
    state.counters["ratio"] = peerSeconds > 0 ? ficaSeconds / peerSeconds : 0.0;
    state.counters["computed"] = computed;
    state.SetItemsProcessed(static_cast<int64_t>(operations));
}
BENCHMARK(BM_ComputeFicaForAllBesidePostingUnchanged)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace
