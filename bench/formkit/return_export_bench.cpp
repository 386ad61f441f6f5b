// File > Export of a form window on 100,000 1099-NEC returns in a year
// database file (the recipient's TIN, names and address and the six amount
// boxes, header included, voids left out), written beside its target and
// renamed over it, beside plain fwrite of the same bytes to a file of its
// own in the same run. The counters give both times per return and their
// ratio (export time / fwrite time; see bench/support/beside_peer.h). The
// export reads every row through the data set and formats every value, so
// the engine's row reads dominate its time; fwrite only copies bytes that
// are already made.
//
// The database goes under $QY_BENCH_DIR (default: the system's temporary
// folder) and is made once per run. Run a Release build:
// build-rel/bench/formkit_bench --benchmark_filter=ReturnExport.
#include "bench/support/beside_peer.h"
#include "datamodel/table_writers.h"
#include "engine/access/database.h"
#include "engine/access/table.h"
#include "formkit/return_export_file.h"
#include "platform/dataset/field.h"
#include "platform/ui/scripted_dialogs.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace {

constexpr int kExportReturns = 100000;
constexpr const char* kExportDatabase = "ExportBenchYear";
constexpr const char* kExportTable = "T0NEEXPORT";

// A year database file holding the 1099-NEC return table of client
// "EXPORT" with kExportReturns returns: names with commas in one return of
// ten, varied amounts, one return in 50 void.
class ExportYearDatabase {
public:
    ExportYearDatabase() {
        const char* base = std::getenv("QY_BENCH_DIR");
        folder_ = std::filesystem::path(base != nullptr ? base : std::filesystem::temp_directory_path().string()) /
                  ("qy-return-export-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        database_.SetDatabaseName(kExportDatabase);
        database_.SetDatabaseFileName((folder_ / "RA2024.zod").string());
        database_.CreateDatabase();
        database_.Open();
        datamodel::CreateT0NETable(kExportDatabase, "EXPORT");
        zod::TZODTable table;
        table.SetDatabaseName(kExportDatabase);
        table.SetTableName(kExportTable);
        table.Open();
        platform::TField& id = table.FieldByName("Id");
        platform::TField& name = table.FieldByName("Name1");
        platform::TField& street = table.FieldByName("Street");
        platform::TField& city = table.FieldByName("City");
        platform::TField& state = table.FieldByName("State");
        platform::TField& zip = table.FieldByName("Zip");
        platform::TField& tin = table.FieldByName("TIN");
        platform::TField& isVoid = table.FieldByName("Void");
        platform::TField* amounts[] = {&table.FieldByName("Nonemployee"),  &table.FieldByName("Federal"),
                                       &table.FieldByName("State1Income"), &table.FieldByName("State1IncomeTax"),
                                       &table.FieldByName("State2Income"), &table.FieldByName("State2IncomeTax")};
        database_.StartTransaction();
        uint64_t seed = 0x9E3779B97F4A7C15ull;
        for (int i = 0; i < kExportReturns; ++i) {
            table.Append();
            id.SetAsString("EXPORT");
            name.SetAsString(i % 10 == 0 ? "RECIPIENT, " + std::to_string(i) : "RECIPIENT " + std::to_string(i));
            street.SetAsString(std::to_string(i % 9000 + 1) + " MAIN STREET");
            city.SetAsString("SPRINGFIELD");
            state.SetAsString("IL");
            zip.SetAsString("62701");
            char digits[16];
            std::snprintf(digits, sizeof digits, "%09d", (i * 7919) % 1000000000);
            tin.SetAsString(digits);
            isVoid.SetAsBoolean(i % 50 == 49);
            for (platform::TField* amount : amounts) {
                seed ^= seed << 13;
                seed ^= seed >> 7;
                seed ^= seed << 17;
                amount->SetAsCurrency(static_cast<int64_t>(seed % 10000000) * 100);
            }
            table.Post();
            if (i % 10000 == 9999) {
                database_.Commit(true);
                database_.StartTransaction();
            }
        }
        database_.Commit(true);
    }
    ~ExportYearDatabase() {
        database_.Close();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    ExportYearDatabase(const ExportYearDatabase&) = delete;
    ExportYearDatabase& operator=(const ExportYearDatabase&) = delete;

    std::string File(const std::string& name) const { return (folder_ / name).string(); }

private:
    std::filesystem::path folder_;
    zod::TZODDatabase database_;
};

ExportYearDatabase& ExportShared() {
    static ExportYearDatabase database;
    return database;
}

void ReturnExportBesideFwrite(benchmark::State& state) {
    ExportYearDatabase& year = ExportShared();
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
    qy_bench::TimeBesidePeer(
        state, kExportReturns,
        [&] { exported = formkit::WriteReturnExport(table, request, dialogs).Exported; },
        [&] {
            std::FILE* out = std::fopen(peerFile.c_str(), "wb");
            if (out == nullptr) return;
            std::fwrite(bytes.data(), 1, bytes.size(), out);
            std::fclose(out);
        });
    state.counters["exported"] = exported;
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(ReturnExportBesideFwrite)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
