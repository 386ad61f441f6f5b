// Writing an SSA W-2c corrections file: one employer with 100,000 corrected
// employees, RCA, RCE, the RCW records, RCT and RCF through TMagW2C into a
// file, beside a peer that writes the same number of 1,026-byte records
// (the last of 1,024) with buffered std::fwrite into another file in the
// same run (bench/support/beside_peer.h; the ratio is writer time / peer
// time). The writer's run ends as every run does: its temporary file
// synced and renamed over the target. A second timing gives the peer the
// same sync and rename. Each side first removes its file of the previous
// iteration (the writer would otherwise list it and ask to append).
// Counters: records_per_s of the writer and peer_records_per_s
// (efile_bench_peer.h).
//
// The files go under $QY_BENCH_DIR (default: the system's temporary folder).
#include "bench/efile/efile_bench_peer.h"
#include "datamodel/main_window_services.h"
#include "efile/efw2c_writer.h"
#include "platform/base/currency.h"
#include "platform/ui/scripted_dialogs.h"
#include "tests/datamodel/recording_main_window_services.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

constexpr int kW2cBenchEmployees = 100'000;

// The run as the W-2c window drives it: the employee fields change from
// return to return.
void W2cBenchWriterRun(const std::filesystem::path& folder) {
    std::error_code ignored;
    std::filesystem::remove(folder / "writer" / "W2REPORT.TXT", ignored);
    platform::ui::ScriptedDialogs dialogs;
    datamodel::RecordingMainWindow mainWindow;
    efile::TMagW2C writer(efile::MagServices{dialogs, mainWindow});
    writer.SetFileName((folder / "writer").string());
    writer.Open();
    writer.SubmitterEIN = "123456789";
    writer.UserId = "AB12CD34";
    writer.CompanyName = "TAX TRANSMITTER INC";
    writer.CompanyDeliveryAddress = "1 MAIN ST";
    writer.CompanyCity = "DAYTON";
    writer.CompanyState = "OH";
    writer.CompanyZip = "45402";
    writer.ContactName = "PAT DOE";
    writer.ContactPhone = "9375551234";
    writer.TaxYear = "2024";
    writer.EmployerEIN = "987654321";
    writer.EmployerName = "ACME WIDGETS";
    writer.EmployerDeliveryAddress = "200 ELM ST";
    writer.EmployerCity = "COLUMBUS";
    writer.EmployerState = "OH";
    writer.EmployerZip = "43215";
    writer.EmploymentCode = "R";
    writer.WriteRCARecord();
    writer.WriteRCERecord();
    writer.EmployeeDeliveryAddress = "12 OAK AVE";
    writer.EmployeeCity = "AKRON";
    writer.EmployeeState = "OH";
    writer.EmployeeZip = "44301";
    char ssn[10];
    for (int employee = 0; employee < kW2cBenchEmployees; ++employee) {
        std::snprintf(ssn, sizeof ssn, "%09d", 100'000'000 + employee);
        writer.EmployeeSSN = ssn;
        writer.EmployeeFirstName = "John";
        writer.EmployeeLastName = "Smith";
        writer.Wages = {platform::Currency::FromCents(123'456 + employee),
                        platform::Currency::FromCents(123'999 + employee)};
        writer.SSWages = {platform::Currency::FromCents(100'000), platform::Currency::FromCents(employee % 1000)};
        writer.SocialSecurityChanged = true;
        writer.WriteRCWRecord();
    }
    writer.WriteRCFRecord();
    writer.CloseFile();
    benchmark::DoNotOptimize(writer.FileRCWCount);
}

// The same number of records, each a copy of one prepared record with its
// SSN changed, through a buffered FILE*; the file is renamed as the
// writer's is, and with `durable` synced first.
void W2cBenchPeerRun(const std::filesystem::path& folder, bool durable) {
    std::error_code ignored;
    std::filesystem::remove(folder / "PEER", ignored);
    qy_bench::WriteEfilePeerRecords(folder,
                                    {.Length = 1026,
                                     .Count = kW2cBenchEmployees + 4,
                                     .NumberAt = 12,
                                     .NumberDigits = 9,
                                     .FirstNumber = 100'000'000,
                                     .LastWithoutLineEnd = true},
                                    {.Sync = durable, .Rename = true});
}

void BM_W2cWriterBesideFwrite(benchmark::State& state) {
    const bool durablePeer = state.range(0) != 0;
    const std::filesystem::path folder = qy_bench::EfileBenchFolder("qy-w2c-bench", "writer");
    qy_bench::TimeEfileWriterBesidePeer(
        state, kW2cBenchEmployees, [&] { W2cBenchWriterRun(folder); }, [&] { W2cBenchPeerRun(folder, durablePeer); },
        durablePeer ? "peer syncs and renames" : "peer plain fwrite");
    qy_bench::RemoveEfileBenchFolder(folder);
}
BENCHMARK(BM_W2cWriterBesideFwrite)->Apply(qy_bench::EfileWriterBenchRuns);

} // namespace
