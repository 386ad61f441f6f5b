// Writing an SSA wage file: one employer with 100,000 employees through
// TMagW2 (RA, RE, an RW record per employee, every tenth with an RO and an
// RS record, RT, RU, RF; the temporary file flushed and renamed over the
// target, the RA record rewritten at the end), beside a peer that writes
// the very same bytes, one 514-byte record per std::fwrite, into another
// file in the same run (bench/support/beside_peer.h: the ratio is writer
// time / peer time). A second timing gives the peer the same flush and
// rename. Counters: records_per_s of the writer and peer_records_per_s
// (efile_bench_peer.h).
//
// The files go under $QY_BENCH_DIR (default: the system's temporary folder).
// Run a Release build: build-rel/bench/efile_bench.
#include "bench/efile/efile_bench_peer.h"
#include "bench/efile/efw2_bench_submitter.h"
#include "efile/efw2_writer.h"
#include "platform/base/currency.h"
#include "platform/ui/scripted_dialogs.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

constexpr int kEfw2BenchEmployees = 100'000;
constexpr std::size_t kEfw2BenchRecord = 514;

// The W-2 window's run: the employee fields change from return to return.
// Answers the number of records written.
int64_t Efw2BenchWriterRun(const std::filesystem::path& folder) {
    std::filesystem::remove(folder / "writer" / "W2REPORT.TXT");
    platform::ui::ScriptedDialogs dialogs;
    efile::TMagW2 writer(efile::Efw2Services{.Dialogs = dialogs});
    writer.SetFileName((folder / "writer").string());
    qy_bench::SetEfw2BenchSubmitter(writer);
    writer.EmployerCity = "COLUMBUS";
    writer.EmployerState = "OH";
    writer.EmployerZip = "43215";
    writer.Open();
    writer.WriteRARecord();
    writer.WriteRERecord();
    writer.EmployeeDeliveryAddress = "12 OAK AVE";
    writer.EmployeeCity = "AKRON";
    writer.EmployeeState = "OH";
    writer.EmployeeZip = "44301";
    writer.StateFIPS = "39";
    writer.OptionalCode = "00";
    writer.ReportingPeriod = "122024";
    int64_t records = 2;
    char ssn[10];
    for (int employee = 0; employee < kEfw2BenchEmployees; ++employee) {
        std::snprintf(ssn, sizeof ssn, "%09d", 100'000'000 + employee);
        writer.EmployeeSSN = ssn;
        writer.EmployeeFirstName = "JOHN";
        writer.EmployeeLastName = "SMITH";
        writer.RWAmounts[efile::kRWWages] = platform::Currency::FromCents(4'000'000 + employee);
        writer.RWAmounts[efile::kRWFederalTax] = platform::Currency::FromCents(400'000 + employee % 1000);
        writer.RWAmounts[efile::kRWSSWages] = writer.RWAmounts[efile::kRWWages];
        writer.RWAmounts[efile::kRWMedicareWages] = writer.RWAmounts[efile::kRWWages];
        writer.RWAmounts[efile::kRWCodeDD] = platform::Currency::FromCents(employee % 5000);
        writer.WriteRWRecord();
        ++records;
        if (employee % 10 == 0) {
            writer.ROAmounts[efile::kROAllocatedTips] = platform::Currency::FromCents(100 + employee % 100);
            writer.WriteRORecord();
            writer.StateAccountNumber = "12-345";
            writer.StateWages = writer.RWAmounts[efile::kRWWages];
            writer.StateTax = platform::Currency::FromCents(employee % 3000);
            writer.WriteRSRecord();
            records += 2;
        }
    }
    writer.WriteRFRecord();
    writer.CloseFile();
    return records + 3;
}

void BM_Efw2WriterBesideFwrite(benchmark::State& state) {
    const bool durablePeer = state.range(0) != 0;
    const std::filesystem::path folder = qy_bench::EfileBenchFolder("qy-efw2-bench", "writer");
    // The peer's bytes: the writer's own file, one record per std::fwrite.
    const int64_t records = Efw2BenchWriterRun(folder);
    const std::string bytes = qy_bench::ReadEfileBenchFile(folder / "writer" / "W2REPORT.TXT");
    qy_bench::TimeEfileWriterBesidePeer(
        state, records, [&] { benchmark::DoNotOptimize(Efw2BenchWriterRun(folder)); },
        [&] {
            qy_bench::WriteEfilePeerBytes(folder, bytes, kEfw2BenchRecord, qy_bench::EfilePeerEndOf(durablePeer));
        },
        durablePeer ? "peer flushes and renames" : "peer plain fwrite");
    qy_bench::RemoveEfileBenchFolder(folder);
}
BENCHMARK(BM_Efw2WriterBesideFwrite)->Apply(qy_bench::EfileWriterBenchRuns);

} // namespace
