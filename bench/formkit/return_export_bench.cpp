// File > Export of a form window on 100,000 1099-NEC returns in a year
// database file (the recipient's TIN, names and address and the six amount
// boxes, header included, voids left out), written beside its target and
// renamed over it, beside plain fwrite of the same bytes to a file of its
// own in the same run. The counters give both times per return and their
// ratio (export time / fwrite time; see bench/support/beside_peer.h), and
// beside its floor: a bare scan of the same columns (and the void flag)
// through the fields found once plus the same fwrite (floor_ratio, aim at
// most 1.5; bench/support/beside_floor.h). The
// export reads every row through the data set and formats every value, so
// the engine's row reads dominate its time; fwrite only copies bytes that
// are already made.
//
// The database goes under $QY_BENCH_DIR (default: the system's temporary
// folder) and is made once per run. Run a Release build:
// build-rel/bench/formkit_bench --benchmark_filter=ReturnExport.
#include "bench/support/beside_floor.h"
#include "bench/support/year_database_fixture.h"
#include "engine/access/table.h"
#include "formkit/files/return_export_file.h"
#include "platform/dataset/field.h"
#include "platform/ui/scripted_dialogs.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kExportReturns = 100000;
constexpr const char* kExportDatabase = "ExportBenchYear";
constexpr const char* kExportTable = "T0NEEXPORT";

// A year database file holding the 1099-NEC return table of client
// "EXPORT" with kExportReturns returns: names with commas in one return of
// ten, varied amounts, one return in 50 void.
qy_bench::BenchYearDatabase& ExportShared() {
    static qy_bench::BenchYearDatabase year("return-export", kExportDatabase);
    static const bool filled = [] {
        qy_bench::StoreNecReturns(year, {"EXPORT",
                                         kExportReturns,
                                         {"Nonemployee", "Federal", "State1Income", "State1IncomeTax", "State2Income",
                                          "State2IncomeTax"},
                                         &qy_bench::SetSpringfieldRecipient});
        return true;
    }();
    (void)filled;
    return year;
}

void ReturnExportBesideFwrite(benchmark::State& state) {
    qy_bench::BenchYearDatabase& year = ExportShared();
    zod::TZODTable table;
    table.SetDatabaseName(kExportDatabase);
    table.SetTableName(kExportTable);
    table.Open();
    platform::ui::ScriptedDialogs dialogs;
    formkit::ReturnExportRequest request;
    request.FileName = year.File("RA2024 EXPORT 1099-NEC.csv");
    request.Fields = {"TIN",     "Name1",        "Street",          "City",         "State",
                      "Zip",     "Nonemployee",  "Federal",         "State1Income", "State1IncomeTax",
                      "State2Income", "State2IncomeTax"};
    request.ClientId = "EXPORT";
    request.FormName = "1099-NEC";
    formkit::WriteReturnExport(table, request, dialogs);
    std::ifstream in(request.FileName, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string peerFile = year.File("fwrite.csv");
    int32_t exported = 0;
    const auto plainWrite = [&] {
        std::FILE* out = std::fopen(peerFile.c_str(), "wb");
        if (out == nullptr) return;
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    };
    std::vector<std::string> scanned = request.Fields;
    scanned.emplace_back("Void");
    const std::vector<const platform::TField*> fields = qy_bench::BareScanFields(table, scanned);
    qy_bench::TimeBesidePeerAndFloor(
        state, kExportReturns, [&] { exported = formkit::WriteReturnExport(table, request, dialogs).Exported; },
        plainWrite,
        [&] {
            qy_bench::BareScan(table, fields);
            plainWrite();
        });
    state.counters["exported"] = exported;
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(ReturnExportBesideFwrite)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
