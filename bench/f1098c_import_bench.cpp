// The 1098-C text import with the unique choice on a file of 100,000 donor
// lines (one in ten repeats a vehicle identification number of an earlier
// line), beside a peer measured in the same run: the same donations,
// read and typed beforehand, each looked up by its vehicle number on the
// table's IX_VIN index and appended through the table component when the
// number is new. Both sides run in one transaction of the same year
// database and start from an empty table (emptying it is not timed). The
// import should stay within twice the peer's time. The counters give both
// times per line and their ratio (see bench/support/beside_peer.h), and
// how many lines each side left out.
//
// The database goes under $QY_BENCH_DIR (default: the system's temporary
// folder) and is made once per run. Run a Release build:
// build-rel/bench/f1098c_import_bench.
#include "bench/formkit/text_import_peer.h"
#include "bench/support/year_database_fixture.h"
#include "datamodel/table_writers.h"
#include "forms/mortgage/mortgage_descriptions.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

constexpr int kLines = 100000;
constexpr const char* kDatabase = "BenchDonationsYear";
constexpr const char* kImportTable = "T00XIMPORT";
constexpr const char* kPeerTable = "T00XPEER";

// The vehicle number of line `i`: every tenth line repeats the number of
// the line five before it.
std::string VinOf(int i) {
    const int vehicle = i % 10 == 9 ? i - 5 : i;
    return "1VIN" + std::to_string(1000000 + vehicle);
}

// Line `i` of the file, in the 32 columns of the 1098-C layout.
std::string DonorLine(int i) {
    std::string line = "DONOR " + std::to_string(i) + ",," + std::to_string(1 + i % 9000) +
                       " MAIN ST,,DAYTON,OH,45402,,,," + (i % 2 == 0 ? "SSN," : "EIN,") +
                       std::to_string(100000000 + (i * 7919) % 900000000) + ",DONO,";
    line += "01/" + std::to_string(10 + i % 18) + "/2024," + std::to_string(i % 200000) + "," +
            std::to_string(1990 + i % 35) + ",KESTREL,LX," + VinOf(i) + ",";
    const bool sold = i % 3 == 0;
    line += sold ? "X,03/15/2024," : ",,";
    line += std::to_string(sold ? 500 + i % 9000 : 0) + ".00,,,,";
    line += i % 4 == 0 ? "X," : ",";
    line += std::to_string(i % 4 == 0 ? 25 : 0) + ".00,,,";
    line += i % 7 == 0 ? "X,,C001" : ",,C001";
    return line;
}

struct DonationsShared {
    qy_bench::BenchYearDatabase year{"donations", kDatabase};
    std::string file;
};

DonationsShared& Shared() {
    static DonationsShared shared;
    static const bool made = [] {
        datamodel::CreateT00XTable(kDatabase, "IMPORT");
        datamodel::CreateT00XTable(kDatabase, "PEER");
        shared.file = shared.year.File("DONORS.TXT");
        std::ofstream out(shared.file, std::ios::binary);
        for (int i = 0; i < kLines; ++i) out << DonorLine(i) << "\r\n";
        return true;
    }();
    (void)made;
    return shared;
}

void UniqueVinImportBesideInsert(benchmark::State& state) {
    DonationsShared& shared = Shared();
    qy_bench::TextImportBenchRun run;
    run.options.Rollup = true;
    run.id = "C001";
    // The vehicle number in column 18 is the peer's key; the 1098-C layout
    // has no foreign flag.
    run.reading = {.foreignColumn = -1, .emptyApartment = false, .keyColumn = 18};
    run.keyIndex = "IX_VIN";
    run.onKey = qy_bench::TextImportPeerOnKey::Skip;
    const qy_bench::TextImportBenchResult result = qy_bench::TimeTextImportBesideInsert(
        state, {shared.year.Database(), kDatabase, kImportTable, kPeerTable, shared.file, kLines},
        *forms::mortgage::k1098CDescription.files.textImport, run);
    state.counters["suppressed"] = result.counts.Duplicates;
    state.counters["peer_suppressed"] = static_cast<double>(result.peerKeyHits);
}
BENCHMARK(UniqueVinImportBesideInsert)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
