// The 1098 text import with rollup on a file of 100,000 payer lines (one in
// ten repeats the TIN of the line five before it, whose amounts it adds
// into that return), beside a peer measured in the same run: the same
// lines, read and typed beforehand, each looked up by its TIN on the
// table's IX_TIN index and, when found, its amounts added in an update of
// that row, else inserted through the table component. Both sides run in
// one transaction of the same year database and start from an empty table
// (emptying it is not timed). The import should stay within twice the
// peer's time. The counters give both times per line and their ratio, and
// how many lines each side rolled up.
//
// The database goes under $QY_BENCH_DIR (default: the system's temporary
// folder) and is made once per run. Run a Release build:
// build-rel/bench/form_1098_import_bench.
#include "bench/formkit/text_import_peer.h"
#include "bench/support/bench_count.h"
#include "bench/support/year_database_fixture.h"
#include "datamodel/table_writers.h"
#include "formkit/files/text_import_pass.h"
#include "formkit/files/text_import_step.h"
#include "forms/mortgage/mortgage_descriptions.h"
#include "quillory/tax_year.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// 100,000 lines; QY_BENCH_1098_LINES sets another number (a quick run of
// a sanitized build).
int LineCount() {
    static const int count = qy_bench::BenchCount("QY_BENCH_1098_LINES", 100000);
    return count;
}
constexpr const char* kDatabase = "BenchMortgageImportYear";
constexpr const char* kImportTable = "T003IMPORT";
constexpr const char* kPeerTable = "T003PEER";

// The TIN of line `i`: every tenth line repeats the TIN of the line five
// before it.
std::string TinOf(int i) {
    const int payer = i % 10 == 9 ? i - 5 : i;
    return std::to_string(100000000 + (payer * 7919) % 900000000);
}

// Line `i` of the file, in the 41 columns of the 1098 layout.
std::string PayerLine(int i) {
    std::string line = "PAYER " + std::to_string(i) + ",," + std::to_string(1 + i % 9000) +
                       " MAIN ST,,DAYTON,OH,45402,,,," + std::to_string(i % 90) + "," + (i % 2 == 0 ? "SSN," : "EIN,") +
                       TinOf(i) + ",PAYE,LN-" + std::to_string(i) + ",";
    line += "01/01/2024,12/31/2024,100,100,";
    for (int amount = 0; amount < 5; ++amount) line += std::to_string((i * (amount + 3)) % 90000) + ".25,";
    line += "03/15/2015,";
    for (int amount = 0; amount < 3; ++amount) line += std::to_string((i * (amount + 7)) % 900) + ".50,";
    line += i % 4 == 0 ? "X," : ",";
    line += std::to_string(1 + i % 9000) + " ELM ST,,,,,1,LOT " + std::to_string(i % 400) + ",,";
    line += i % 5 == 0 ? "06/01/2024," : ",";
    line += ",,C001";
    return line;
}

struct MortgageShared {
    qy_bench::BenchYearDatabase year{"mortgage_import", kDatabase};
    std::string file;
};

MortgageShared& Shared() {
    static MortgageShared shared;
    static const bool made = [] {
        datamodel::CreateT003Table(kDatabase, "IMPORT");
        datamodel::CreateT003Table(kDatabase, "PEER");
        shared.file = shared.year.File("PAYERS.TXT");
        std::ofstream out(shared.file, std::ios::binary);
        for (int i = 0; i < LineCount(); ++i) out << PayerLine(i) << "\r\n";
        out.close();
        // The file passes the import's checking pass, the 1098's own line
        // checks included (it raises otherwise).
        const int32_t year = quillory::kTaxYearNumber;
        formkit::TextImportCheck check;
        formkit::CheckTextImportFile(shared.file, *forms::mortgage::k1098Description.files.textImport, "C001", check,
                                     formkit::TextImportContext{.TaxYear = year},
                                     formkit::FormTextImportLineCheck(forms::mortgage::k1098Description, year));
        return true;
    }();
    (void)made;
    return shared;
}

void RollupImportBesideInsertAndUpdate(benchmark::State& state) {
    MortgageShared& shared = Shared();
    qy_bench::TextImportBenchRun run;
    run.options.Rollup = true;
    run.form = &forms::mortgage::k1098Description;
    run.id = "C001";
    // The payer's TIN in column 12 is the peer's key; the 1098 layout has
    // no foreign flag, and an empty count of properties stores 1.
    run.reading = {.foreignColumn = -1, .emptyApartment = false, .emptyInteger = 1, .keyColumn = 12};
    run.keyIndex = "IX_TIN";
    run.onKey = qy_bench::TextImportPeerOnKey::AddAmounts;
    const qy_bench::TextImportBenchResult result = qy_bench::TimeTextImportBesideInsert(
        state, {shared.year.Database(), kDatabase, kImportTable, kPeerTable, shared.file, LineCount()},
        *forms::mortgage::k1098Description.files.textImport, run);
    state.counters["rolled_up"] = result.counts.RolledUp;
    state.counters["peer_rolled_up"] = static_cast<double>(result.peerKeyHits);
}
BENCHMARK(RollupImportBesideInsertAndUpdate)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
