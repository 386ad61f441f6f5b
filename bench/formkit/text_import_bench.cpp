// The text import's pass on a file of 100,000 1099-NEC lines beside
// inserting the same rows directly, each in one transaction of the same
// year database, in the same run (counters as in bench/support/
// beside_peer.h):
//   TextImportBesideInsert  ImportTextReturns (append, no filter) reading,
//                           splitting and converting every line, beside
//                           appending the values those lines give (read
//                           and typed beforehand) to the same fields
//                           through the same table component.
// Each run of either side starts from an empty target table; emptying it
// is not timed. Run a Release build:
// build-rel/bench/formkit_bench --benchmark_filter=TextImport.
#include "bench/formkit/text_import_peer.h"
#include "bench/support/year_database_fixture.h"
#include "datamodel/table_writers.h"
#include "forms/misc_nec/misc_nec_text_import.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kLines = 100000;
constexpr const char* kImportDatabase = "TextImportBenchYear";
constexpr const char* kImportTable = "T0NEIMPORT";
constexpr const char* kPeerTable = "T0NEPEER";

// The shared year database, its two empty 1099-NEC tables and the file.
struct TextImportShared {
    qy_bench::BenchYearDatabase year{"text-import", kImportDatabase};
    std::string file;
};

TextImportShared& Shared() {
    static TextImportShared shared;
    static const bool made = [] {
        datamodel::CreateT0NETable(kImportDatabase, "IMPORT");
        datamodel::CreateT0NETable(kImportDatabase, "PEER");
        shared.file = shared.year.File("NEC.TXT");
        std::ofstream out(shared.file, std::ios::binary);
        for (int i = 0; i < kLines; ++i) out << qy_bench::NecTextImportLine(i) << "\r\n";
        return true;
    }();
    (void)made;
    return shared;
}

void TextImportBesideInsert(benchmark::State& state) {
    TextImportShared& shared = Shared();
    qy_bench::TimeTextImportBesideInsert(
        state, {shared.year.Database(), kImportDatabase, kImportTable, kPeerTable, shared.file, kLines},
        forms::misc_nec::kNecTextImport);
}
BENCHMARK(TextImportBesideInsert)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
