// The text import's pass on a file of 100,000 1099-K lines of 44 columns
// beside inserting the same rows directly, each in one transaction of the
// same year database, in the same run (counters as in bench/support/
// beside_peer.h):
//   KTextImportBesideInsert  ImportTextReturns (append, no filter) reading,
//                            splitting and converting every line (the kind
//                            of payments, the merchant category code, the
//                            count of transactions, fifteen amounts), beside
//                            appending the values those lines give (read
//                            and typed beforehand) to the same fields
//                            through the same table component.
// Each run of either side starts from an empty target table; emptying it
// is not timed. $QY_BENCH_K_LINES sets a smaller count for a check run.
// Run a Release build:
// build-rel/bench/formkit_bench --benchmark_filter=KTextImport.
#include "bench/formkit/text_import_peer.h"
#include "bench/support/bench_count.h"
#include "bench/support/year_database_fixture.h"
#include "datamodel/table_writers.h"
#include "forms/g_k/g_k_text_import.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace k_text_import_bench {
namespace {

// The lines of the file: 100,000, or $QY_BENCH_K_LINES.
int KLines() {
    static const int lines = qy_bench::BenchCount("QY_BENCH_K_LINES", 100000);
    return lines;
}
constexpr const char* kImportDatabase = "KTextImportBenchYear";
constexpr const char* kImportTable = "T0MCIMPORT";
constexpr const char* kPeerTable = "T0MCPEER";

// Line `i` of the file: the recipient varied by i, a foreign address in one
// line of 40, payment card or third party network in turn, a merchant
// category code, a count of transactions, the gross amount spread over
// three months, and one state line.
std::string ImportLine(int i) {
    const bool foreign = i % 40 == 0;
    std::string line = "PAYEE " + std::to_string(i) + ",C/O OFFICE " + std::to_string(i % 97) + "," +
                       std::to_string(1 + i % 9000) + " MAIN ST,,SPRINGFIELD,IL,";
    line += i % 3 == 0 ? "62701" + std::to_string(1000 + i % 9000) : "6270" + std::to_string(i % 10);
    line += foreign ? ",,X,TORONTO ONTARIO," : ",,,,";
    line += i % 2 == 0 ? "SSN," : "EIN,";
    line += std::to_string(100000000 + (i * 7919) % 900000000) + ",PAYE,ACCT" + std::to_string(i) + ",,,";
    line += i % 5 == 0 ? "OWN PSE " + std::to_string(i % 13) + ",312-555-0100," : ",,";
    line += i % 2 == 0 ? "X,," : ",X,";
    line += std::to_string(5000 + i % 4000) + "," + std::to_string(1 + i % 900) + ",";
    const std::string month = std::to_string(100 + (i * 37) % 9900) + "." + std::to_string(10 + i % 90);
    line += month + ",0,";                                       // gross, card not present
    line += month + "," + month + "," + month + ",0,0,0,0,0,0,0,0,0,";  // January to December
    line += std::to_string(i % 50) + ".00,IL," + std::to_string(i % 20) + ".00,,0,,";
    line += i % 10 == 0 ? "p" + std::to_string(i) + "@example.com," : ",";
    return line;
}

// The shared year database, its two empty 1099-K tables and the file.
struct TextImportShared {
    qy_bench::BenchYearDatabase year{"k-text-import", kImportDatabase};
    std::string file;
};

TextImportShared& Shared() {
    static TextImportShared shared;
    static const bool made = [] {
        datamodel::CreateT0MCTable(kImportDatabase, "IMPORT");
        datamodel::CreateT0MCTable(kImportDatabase, "PEER");
        shared.file = shared.year.File("K.TXT");
        std::ofstream out(shared.file, std::ios::binary);
        for (int i = 0; i < KLines(); ++i) out << ImportLine(i) << "\r\n";
        return true;
    }();
    (void)made;
    return shared;
}

void KTextImportBesideInsert(benchmark::State& state) {
    TextImportShared& shared = Shared();
    qy_bench::TimeTextImportBesideInsert(
        state, {shared.year.Database(), kImportDatabase, kImportTable, kPeerTable, shared.file, KLines()},
        forms::g_k::kKTextImport);
}
BENCHMARK(KTextImportBesideInsert)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace k_text_import_bench
