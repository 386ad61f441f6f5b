// Writing a Pennsylvania state wage file: one employer with 100,000
// employees through TMagW2 (RA, RE, per employee a left-out RW record and
// a kept RS record with the state's changes, the RV record with the state
// totals, the RF record, the first RE record rewritten with the last
// account number and the RA record at the end), beside a peer that writes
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
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int kPaBenchEmployees = 100'000;
constexpr std::size_t kPaBenchRecord = 514;
constexpr const char* kPaBenchFile = "W2REPORT_C0042_PA.TXT";

// The W-2 window's run of a Pennsylvania file. Answers the number of
// records written.
int64_t PaBenchWriterRun(const std::filesystem::path& folder) {
    std::filesystem::remove(folder / "writer" / kPaBenchFile);
    platform::ui::ScriptedDialogs dialogs;
    int64_t posted = 0;
    efile::Efw2Services services{.Dialogs = dialogs};
    services.PostStateTotals = [&posted](std::string_view, int32_t count, platform::Currency, platform::Currency) {
        posted = count;
    };
    efile::TMagW2 writer(std::move(services));
    writer.EfileState = "PA";
    writer.ClientId = "C0042";
    writer.SetFileName((folder / "writer").string());
    qy_bench::SetEfw2BenchSubmitter(writer);
    writer.EmployerCity = "PITTSBURGH";
    writer.EmployerState = "PA";
    writer.EmployerZip = "15222";
    writer.Open();
    writer.WriteRARecord();
    writer.WriteRERecord();
    writer.EmployeeDeliveryAddress = "12 OAK AVE";
    writer.EmployeeCity = "ERIE";
    writer.EmployeeState = "PA";
    writer.EmployeeZip = "16501";
    writer.StateFIPS = "42";
    writer.OptionalCode = "00";
    writer.ReportingPeriod = "122024";
    int64_t records = 2;
    char ssn[10];
    char account[9];
    for (int employee = 0; employee < kPaBenchEmployees; ++employee) {
        std::snprintf(ssn, sizeof ssn, "%09d", 100'000'000 + employee);
        std::snprintf(account, sizeof account, "%08d", 10'000'000 + employee % 7);
        writer.EmployeeSSN = ssn;
        writer.EmployeeFirstName = "JOHN";
        writer.EmployeeLastName = "SMITH";
        writer.RWAmounts[efile::kRWWages] = platform::Currency::FromCents(4'000'000 + employee);
        writer.RWAmounts[efile::kRWFederalTax] = platform::Currency::FromCents(400'000 + employee % 1000);
        writer.WriteRWRecord();
        writer.StateAccountNumber = account;
        writer.StateWages = writer.RWAmounts[efile::kRWWages];
        writer.StateTax = platform::Currency::FromCents(122'800 + employee % 3000);
        writer.WriteRSRecord();
        ++records;
    }
    writer.WriteRFRecord();
    writer.CloseFile();
    benchmark::DoNotOptimize(posted);
    // RV and RF.
    return records + 2;
}

void BM_Efw2PennsylvaniaBesideFwrite(benchmark::State& state) {
    const bool durablePeer = state.range(0) != 0;
    const std::filesystem::path folder = qy_bench::EfileBenchFolder("qy-efw2-pa-bench", "writer");
    // The peer's bytes: the writer's own file, one record per std::fwrite.
    const int64_t records = PaBenchWriterRun(folder);
    const std::string bytes = qy_bench::ReadEfileBenchFile(folder / "writer" / kPaBenchFile);
    if (bytes.size() != static_cast<std::size_t>(records) * kPaBenchRecord - 2) std::abort();
    qy_bench::TimeEfileWriterBesidePeer(
        state, records, [&] { benchmark::DoNotOptimize(PaBenchWriterRun(folder)); },
        [&] {
            qy_bench::WriteEfilePeerBytes(folder, bytes, kPaBenchRecord, qy_bench::EfilePeerEndOf(durablePeer));
        },
        durablePeer ? "peer flushes and renames" : "peer plain fwrite");
    qy_bench::RemoveEfileBenchFolder(folder);
}
BENCHMARK(BM_Efw2PennsylvaniaBesideFwrite)->Apply(qy_bench::EfileWriterBenchRuns);

} // namespace
