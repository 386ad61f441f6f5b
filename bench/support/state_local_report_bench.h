// What the state and local report benchmarks share (the W-2G winnings
// report, the 1099-R distribution report): the report run over a form's
// return table of a year database (the rows collected into a memory table
// of the report's layout, then the report generated in state, locality
// and name order with its footers and grand totals, details suppressed)
// timed beside one GROUP BY on the engine giving the same counts and sums
// (bench/support/beside_peer.h); and the year database both report over:
// their number of returns read from the environment, the client BENCH and
// the returns stored in one loop, the form filling its own columns.
//
// Benchmark threads only.
#pragma once

#include "bench/support/bench_count.h"
#include "bench/support/beside_peer.h"
#include "bench/support/year_database_fixture.h"
#include "datamodel/program_values.h"
#include "datamodel/table_writers.h"
#include "engine/access/database.h"
#include "engine/access/query.h"
#include "engine/access/table.h"
#include "platform/dataset/field.h"
#include "report/report_printer.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace qy_bench {

// One form's report: its memory table's layout and rows, its index, and
// the report form made over the client table, the run's values and the
// memory table (a class constructed as Report(clients, program, rows)).
struct StateLocalReportRun {
    std::string Database;
    std::string Table;
    std::string GroupBySql;
    int Returns = 0;
    std::string MemoryTable;
    std::function<void(zod::TZODTable& memory)> Define;
    std::function<void(zod::TZODTable& memory, platform::TDataSet& returns)> Fill;
    std::string_view Index;
};

// The number of returns the environment's `variable` gives when it is a
// positive number (a quick run of a sanitized build), else 100,000.
inline int StateLocalReturnCount(const char* variable) { return BenchCount(variable, 100000); }

// Amounts in whole dollars below 100,000, the same series every run.
class BenchAmountDraw {
public:
    int64_t operator()() {
        seed_ ^= seed_ << 13;
        seed_ ^= seed_ >> 7;
        seed_ ^= seed_ << 17;
        return static_cast<int64_t>(seed_ % 10000000) * 100;
    }

private:
    uint64_t seed_ = 0x9E3779B97F4A7C15ull;
};

// The client BENCH and the returns of a state and local report.
struct StateLocalReturns {
    std::string ClientName;
    std::string TaxYear;
    // The return table (made already) and its number of returns.
    std::string Table;
    int Count = 0;
    // Return i's Name1 is this followed by i.
    std::string NamePrefix;
    // The form's own columns of return i, its amounts from `draw`.
    std::function<void(zod::TZODTable& table, int i, BenchAmountDraw& draw)> Fill;
};

// Stores the client BENCH (an EIN filer of `returns`' name and year) and
// the returns into `year`, committed every 10,000: each with the id BENCH,
// its name, an SSN varied by its number, one in fifty void, then the form's
// own columns.
inline void StoreStateLocalReturns(BenchYearDatabase& year, const StateLocalReturns& returns) {
    datamodel::CreateClientTable(year.Name());
    zod::TZODTable client;
    client.SetDatabaseName(year.Name());
    client.SetTableName("Client");
    client.Open();
    client.Append();
    client.FieldByName("Id").SetAsString("BENCH");
    client.FieldByName("Name1").SetAsString(returns.ClientName);
    client.FieldByName("TINType").SetAsString("EIN");
    client.FieldByName("TIN").SetAsString("987654321");
    client.FieldByName("TaxYear").SetAsString(returns.TaxYear);
    client.Post();
    zod::TZODTable table;
    table.SetDatabaseName(year.Name());
    table.SetTableName(returns.Table);
    table.Open();
    BenchAmountDraw draw;
    year.Database().StartTransaction();
    for (int i = 0; i < returns.Count; ++i) {
        table.Append();
        table.FieldByName("Id").SetAsString("BENCH");
        table.FieldByName("Name1").SetAsString(returns.NamePrefix + std::to_string(i));
        char digits[16];
        std::snprintf(digits, sizeof digits, "%09d", (i * 7919) % 1000000000);
        table.FieldByName("TIN").SetAsString(digits);
        table.FieldByName("TINType").SetAsString("SSN");
        table.FieldByName("Void").SetAsBoolean(i % 50 == 49);
        returns.Fill(table, i, draw);
        table.Post();
        if (i % 10000 == 9999) {
            year.Database().Commit(true);
            year.Database().StartTransaction();
        }
    }
    year.Database().Commit(true);
}

template <class Report>
void TimeStateLocalReportBesideGroupBy(benchmark::State& state, const StateLocalReportRun& run) {
    const auto open = [&run](zod::TZODTable& table, const std::string& name) {
        table.SetDatabaseName(run.Database);
        table.SetTableName(name);
        table.Open();
    };
    zod::TZODTable clients;
    zod::TZODTable returns;
    open(clients, "Client");
    open(returns, run.Table);
    datamodel::ProgramValues program;
    program.ActiveClientID = "BENCH";
    zod::TZODQuery groups;
    groups.SetDatabaseName(run.Database);
    groups.SetSQL(run.GroupBySql);
    int32_t pages = 0;
    int64_t groupsRead = 0;
    TimeBesidePeer(
        state, run.Returns,
        [&] {
            zod::TZODTable memory;
            memory.SetInMemory(true);
            memory.SetTableName(run.MemoryTable);
            run.Define(memory);
            memory.CreateTable();
            memory.Open();
            run.Fill(memory, returns);
            memory.Close();
            memory.SetIndexName(std::string(run.Index));
            memory.Open();
            {
                Report reportForm(clients, program, memory);
                reportForm.SetSuppressDetails(true);
                const std::unique_ptr<report::ReportPrinter> printer = reportForm.MakePrinter();
                printer->GenerateAll();
                pages = printer->PageCount();
            }
            memory.Close();
            memory.DeleteTable();
        },
        [&] {
            groups.Open();
            groupsRead = 0;
            for (groups.First(); !groups.Eof(); groups.Next()) ++groupsRead;
            groups.Close();
        });
    state.counters["pages"] = pages;
    state.counters["groups"] = static_cast<double>(groupsRead);
}

} // namespace qy_bench
