// Writing an IRS FIRE file: one payer with 100,000 payees (type "NE"),
// T, A, the B records, C and F through TMagBase into a file, beside a peer
// that writes the same number of 750-byte records with buffered std::fwrite
// into another file in the same run (see bench/support/beside_peer.h for the
// counters; the ratio is writer time / peer time). The writer's run ends as
// every run does: its temporary file flushed to the disk and renamed over
// the target. A second timing gives the peer the same flush and rename, so
// that the two figures bound what the record building itself costs.
// Counters: records_per_s of the writer and peer_records_per_s.
//
// The files go under $QY_BENCH_DIR (default: the system's temporary folder).
// Run a Release build: build-rel/bench/efile_bench.
#include "bench/support/beside_peer.h"
#include "datamodel/main_window_services.h"
#include "efile/fire_writer.h"
#include "platform/base/currency.h"
#include "platform/ui/scripted_dialogs.h"
#include "tests/datamodel/recording_main_window_services.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

constexpr int kFireBenchPayees = 100'000;
constexpr std::size_t kFireBenchRecordLength = 750;

std::filesystem::path FireBenchFolder() {
    const char* base = std::getenv("QY_BENCH_DIR");
    const std::filesystem::path folder =
        std::filesystem::path(base != nullptr ? base : std::filesystem::temp_directory_path().string()) /
        ("qy-fire-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "writer");
    return folder;
}

// The writer's run as a form window drives it; the payee fields change from
// return to return as they would.
void FireBenchWriterRun(const std::filesystem::path& folder) {
    platform::ui::ScriptedDialogs dialogs;
    datamodel::RecordingMainWindow mainWindow;
    efile::TMagBase writer(efile::MagServices{dialogs, mainWindow});
    writer.TypeOfReturn = "NE";
    writer.SetFileName((folder / "writer").string());
    writer.PaymentYear = "2024";
    writer.TransmitterTIN = "123456789";
    writer.TransmitterControlCode = "12ABC";
    writer.TransmitterName = "TAX TRANSMITTER INC";
    writer.CompanyName = "TAX TRANSMITTER INC";
    writer.CompanyAddress = "1 MAIN ST";
    writer.CompanyCity = "DAYTON";
    writer.CompanyState = "OH";
    writer.CompanyZip = "45402";
    writer.ContactName = "PAT DOE";
    writer.ContactPhone = "9375551234";
    writer.PayerPaymentYear = "2024";
    writer.PayerTIN = "987654321";
    writer.PayerNameControl = "ACME";
    writer.PayerName1 = "ACME WIDGETS";
    writer.PayerAddress = "200 ELM ST";
    writer.PayerCity = "COLUMBUS";
    writer.PayerState = "OH";
    writer.PayerZip = "43215";
    writer.PayerPhone = "(614) 555-0100";
    writer.Open();
    writer.WriteARecord();
    writer.PayeePaymentYear = "2024";
    writer.PayeeTINType = "SSN";
    writer.PayeeAddress = "12 OAK AVE";
    writer.PayeeCity = "AKRON";
    writer.PayeeState = "OH";
    writer.PayeeZip = "44301";
    char tin[10];
    for (int payee = 0; payee < kFireBenchPayees; ++payee) {
        std::snprintf(tin, sizeof tin, "%09d", 100'000'000 + payee);
        writer.PayeeTIN = tin;
        writer.PayeeNameControl = "SMIT";
        writer.PayeeName1 = "JOHN SMITH";
        writer.AccountNumber = tin;
        writer.Amounts[1] = platform::Currency::FromCents(123'456 + payee);
        writer.Amounts[4] = platform::Currency::FromCents(payee % 1000);
        writer.CfsfCode = 1 + payee % 60;
        writer.StateTaxWithheld = platform::Currency::FromCents(payee % 500);
        writer.WriteBRecord();
    }
    writer.WriteCRecord();
    writer.WriteKRecords();
    writer.WriteFRecord();
    writer.CloseFile();
    benchmark::DoNotOptimize(writer.TotalPayees);
}

// The same number of records, each a copy of one prepared record with its
// sequence number changed, through a buffered FILE*; with `durable` the file
// is flushed to the disk and renamed as the writer's is.
void FireBenchPeerRun(const std::filesystem::path& folder, bool durable) {
    std::string record(kFireBenchRecordLength, ' ');
    record.replace(kFireBenchRecordLength - 2, 2, "\r\n");
    const std::string temporary = (folder / "peer.tmp").string();
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) std::abort();
    const int total = kFireBenchPayees + 4;
    for (int index = 0; index < total; ++index) {
        char sequence[9];
        std::snprintf(sequence, sizeof sequence, "%08d", index + 1);
        std::memcpy(record.data() + 499, sequence, 8);
        if (std::fwrite(record.data(), 1, record.size(), file) != record.size()) std::abort();
    }
    if (std::fflush(file) != 0) std::abort();
    if (durable && ::fdatasync(::fileno(file)) != 0) std::abort();
    std::fclose(file);
    if (durable) std::filesystem::rename(temporary, folder / "PEER");
}

void BM_FireWriterBesideFwrite(benchmark::State& state) {
    const bool durablePeer = state.range(0) != 0;
    const std::filesystem::path folder = FireBenchFolder();
    qy_bench::TimeBesidePeer(
        state, kFireBenchPayees, [&] { FireBenchWriterRun(folder); },
        [&] { FireBenchPeerRun(folder, durablePeer); });
    state.counters["records_per_s"] = 1e9 / state.counters["ns"];
    state.counters["peer_records_per_s"] = 1e9 / state.counters["peer_ns"];
    state.SetLabel(durablePeer ? "peer flushes and renames" : "peer plain fwrite");
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(BM_FireWriterBesideFwrite)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace
