// What the state and local report benchmarks share (the W-2G winnings
// report, the 1099-R distribution report): the report run over a form's
// return table of a year database (the rows collected into a memory table
// of the report's layout, then the report generated in state, locality
// and name order with its footers and grand totals, details suppressed)
// timed beside one GROUP BY on the engine giving the same counts and sums
// (bench/support/beside_peer.h).
//
// Benchmark threads only.
#pragma once

#include "bench/support/beside_peer.h"
#include "datamodel/program_values.h"
#include "engine/access/query.h"
#include "engine/access/table.h"
#include "report/report_printer.h"

#include <benchmark/benchmark.h>

#include <cstdint>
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
