// The 1095-C window's bulk work on a year database of 100,000 employees:
// LoadOfferAndCoverage (the 13 rows the AIR file and printing read) over
// every employee beside a bare scan reading the same 52 grid columns; and
// Kill This File's emptying of the employees and their 300,000 covered
// individuals in one transaction beside two DELETE statements in one
// transaction. The counters give both times per operation and their ratio
// (see bench/support/beside_peer.h); the aims are 1.5 and 1.2.
//
// The database goes under $QY_BENCH_DIR (default: the system's temporary
// folder). Run a Release build: build-rel/bench/formkit_bench
// --benchmark_filter=Aca.
#include "bench/support/bench_count.h"
#include "bench/support/beside_peer.h"
#include "bench/support/year_database_fixture.h"
#include "datamodel/table_writers.h"
#include "engine/access/query.h"
#include "engine/access/table.h"
#include "formkit/files/detail_rows.h"
#include "forms/aca/aca_codes.h"
#include "forms/aca/offer_grid_columns.h"
#include "platform/dataset/field.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// $QY_BENCH_ACA_EMPLOYEES overrides the count (a quick run, or a profile).
int AcaEmployees() {
    static const int count = qy_bench::BenchCount("QY_BENCH_ACA_EMPLOYEES", 100000);
    return count;
}
constexpr int kAcaCoveredPerEmployee = 3;
constexpr const char* kAcaClient = "BENCH";

std::string EmployeesTable() { return std::string("T5CM") + kAcaClient; }
std::string CoveredTable() { return std::string("T5CD") + kAcaClient; }

// Fills the employees (a 12-month 1E without cost on odd rows, a monthly
// grid of 1B with costs and 2C on even rows) and their covered
// individuals, committed every 10,000 employees.
void StoreEmployees(qy_bench::BenchYearDatabase& year, bool withCovered) {
    zod::TZODTable employees;
    employees.SetDatabaseName(year.Name());
    employees.SetTableName(EmployeesTable());
    employees.Open();
    zod::TZODTable covered;
    covered.SetDatabaseName(year.Name());
    covered.SetTableName(CoveredTable());
    covered.Open();
    year.Database().StartTransaction();
    for (int i = 0; i < AcaEmployees(); ++i) {
        const std::string key = "K" + std::to_string(i);
        employees.Append();
        employees.FieldByName("Id").SetAsString(kAcaClient);
        employees.FieldByName("RGuid").SetAsString(key);
        employees.FieldByName("TIN").SetAsString(std::to_string(100000000 + i));
        employees.FieldByName("FirstName").SetAsString("EMPLOYEE");
        employees.FieldByName("LastName").SetAsString(std::to_string(i));
        if (i % 2 == 1) {
            employees.FieldByName("JTDC").SetAsString("1E");
        } else {
            for (std::size_t month = 1; month < forms::aca::kMonthPrefixes.size(); ++month) {
                const std::string prefix(forms::aca::kMonthPrefixes[month]);
                employees.FieldByName(prefix + "C").SetAsString("1B");
                employees.FieldByName(prefix + "P").SetAsCurrency(static_cast<int64_t>(100 + month) * 10000);
                employees.FieldByName(prefix + "H").SetAsString("2C");
                employees.FieldByName(prefix + "Z").SetAsString("95814");
            }
        }
        employees.Post();
        for (int person = 0; withCovered && person < kAcaCoveredPerEmployee; ++person) {
            covered.Append();
            covered.FieldByName("RGuid").SetAsString(key);
            covered.FieldByName("FirstName").SetAsString("PERSON");
            covered.FieldByName("LastName").SetAsString(std::to_string(person));
            covered.FieldByName("JTD").SetAsBoolean(true);
            covered.Post();
        }
        if (i % 10000 == 9999) {
            year.Database().Commit(true);
            year.Database().StartTransaction();
        }
    }
    year.Database().Commit(true);
}

qy_bench::BenchYearDatabase& LoadDatabase() {
    static qy_bench::BenchYearDatabase year("aca-load", "AcaLoadBench");
    static const bool filled = [] {
        datamodel::CreateT5CMTable("AcaLoadBench", kAcaClient);
        datamodel::CreateT5CDTable("AcaLoadBench", kAcaClient);
        StoreEmployees(year, false);
        return true;
    }();
    benchmark::DoNotOptimize(filled);
    return year;
}

void BM_AcaLoadOfferAndCoverageBesideBareScan(benchmark::State& state) {
    qy_bench::BenchYearDatabase& year = LoadDatabase();
    zod::TZODTable employees;
    employees.SetDatabaseName(year.Name());
    employees.SetTableName(EmployeesTable());
    employees.Open();
    // The peer reads the same 52 columns through fields found once.
    std::vector<platform::TField*> texts;
    std::vector<platform::TField*> costs;
    for (const std::string_view prefix : forms::aca::kMonthPrefixes) {
        for (const char letter : {'C', 'H', 'Z'})
            texts.push_back(&employees.FieldByName(std::string(prefix) + letter));
        costs.push_back(&employees.FieldByName(std::string(prefix) + "P"));
    }
    qy_bench::TimeBesidePeer(
        state, AcaEmployees(),
        [&] {
            const forms::aca::OfferGridColumns grid(employees);
            for (employees.First(); !employees.Eof(); employees.Next()) {
                const forms::aca::OfferAndCoverageRows rows = grid.Load();
                benchmark::DoNotOptimize(rows.data());
            }
        },
        [&] {
            int64_t seen = 0;
            for (employees.First(); !employees.Eof(); employees.Next()) {
                for (platform::TField* text : texts) seen += static_cast<int64_t>(text->AsString().size());
                for (platform::TField* cost : costs) seen += cost->AsCurrency();
            }
            benchmark::DoNotOptimize(seen);
        });
}
BENCHMARK(BM_AcaLoadOfferAndCoverageBesideBareScan)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Kill This File's data work as the window runs it: the employees' table
// emptied and the covered individuals deleted in one transaction, beside
// two DELETE statements in one transaction; both on the same rows, stored
// again before each.
void BM_AcaKillThisFileBesideTwoDeletes(benchmark::State& state) {
    qy_bench::BenchYearDatabase year("aca-kill", std::string(datamodel::kCurrentYearDatabaseName));
    datamodel::CreateT5CMTable(year.Name(), kAcaClient);
    datamodel::CreateT5CDTable(year.Name(), kAcaClient);
    using Clock = std::chrono::steady_clock;
    double killSeconds = 0;
    double peerSeconds = 0;
    for (auto _ : state) {
        StoreEmployees(year, true);
        const Clock::time_point start = Clock::now();
        {
            zod::TZODTable employees;
            employees.SetDatabaseName(year.Name());
            employees.SetTableName(EmployeesTable());
            year.Database().StartTransaction();
            employees.EmptyTable();
            formkit::EmptyDetailRows(CoveredTable());
            year.Database().Commit(true);
        }
        const double kill = std::chrono::duration<double>(Clock::now() - start).count();
        StoreEmployees(year, true);
        const Clock::time_point peerStart = Clock::now();
        {
            zod::TZODQuery statement;
            statement.SetDatabaseName(year.Name());
            year.Database().StartTransaction();
            for (const std::string& table : {EmployeesTable(), CoveredTable()}) {
                statement.SetSQL("DELETE FROM " + table);
                statement.ExecSQL();
            }
            year.Database().Commit(true);
        }
        const double peer = std::chrono::duration<double>(Clock::now() - peerStart).count();
        killSeconds += kill;
        peerSeconds += peer;
        state.SetIterationTime(kill);
    }
    const double rows = static_cast<double>(state.iterations()) * AcaEmployees() * (1 + kAcaCoveredPerEmployee);
    state.counters["ns"] = killSeconds * 1e9 / rows;
    state.counters["peer_ns"] = peerSeconds * 1e9 / rows;
    state.counters["ratio"] = peerSeconds > 0 ? killSeconds / peerSeconds : 0.0;
}
BENCHMARK(BM_AcaKillThisFileBesideTwoDeletes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
