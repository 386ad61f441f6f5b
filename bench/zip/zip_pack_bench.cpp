// Packing a transmittal file into its password-protected archive: a 50 MB
// text of 750-byte records (the FIRE layout's record length, with the
// repeated fields and blanks of real payee records) written by
// WriteSingleFileZip, beside the zip command (`zip -1 -P`) packing the same
// file in the same run (see bench/support/beside_peer.h for the counters;
// the ratio is our time / the command's time). Counter: mb_per_s of ours.
//
// The files go under $QY_BENCH_DIR (default: the system's temporary
// folder). Run a Release build: build-rel/bench/platform_zip_bench.
#include "bench/support/beside_peer.h"
#include "platform/zip/zip_writer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

constexpr int kPackRecordLength = 750;
constexpr int kPackRecords = 50 * 1000 * 1000 / kPackRecordLength;

std::filesystem::path PackFolder() {
    const char* base = std::getenv("QY_BENCH_DIR");
    const std::filesystem::path folder =
        std::filesystem::path(base != nullptr ? base : std::filesystem::temp_directory_path().string()) /
        ("qy-zip-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder;
}

// One payee record: the record type, a sequence number, a name and address
// that vary from record to record, amounts, and blank filler up to 748
// characters before CR LF.
std::string PackRecord(int number) {
    static const char* const kNames[] = {"SMITH JOHN", "GARCIA MARIA", "NGUYEN LINH", "OKAFOR CHIDI", "MILLER ANN"};
    static const char* const kStreets[] = {"100 MAIN ST", "22 OAK AVENUE", "7 HARBOR RD", "1450 ELM BLVD"};
    std::string record = "B2024 ";
    record += std::to_string(100000000 + number * 7919 % 900000000);
    record += std::string(20, ' ');
    for (int amount = 0; amount < 16; ++amount)
        record += std::to_string(1000000000000LL + (static_cast<long long>(number) * (amount + 3) * 104729) % 99999999);
    record += kNames[number % 5];
    record.append(40 - std::string(kNames[number % 5]).size(), ' ');
    record += kStreets[number % 4];
    record.append(40 - std::string(kStreets[number % 4]).size(), ' ');
    record += "SPRINGFIELD                             IL62701";
    record.resize(kPackRecordLength - 2, ' ');
    return record + "\r\n";
}

void BM_PackRirideBesideZipCommand(benchmark::State& state) {
    const std::filesystem::path folder = PackFolder();
    const std::string source = (folder / "RIRIDE").string();
    {
        std::ofstream out(source, std::ios::binary);
        for (int number = 0; number < kPackRecords; ++number) out << PackRecord(number);
    }
    const std::string ours = (folder / "RIRIDE.IRS").string();
    const std::string peer = (folder / "PEER.ZIP").string();
    const std::string command = "cd '" + folder.string() + "' && rm -f PEER.ZIP && zip -q -1 -P pw PEER.ZIP RIRIDE";
    qy_bench::TimeBesidePeer(
        state, 1, [&] { platform::WriteSingleFileZip(source, ours, "pw"); },
        [&] {
            if (std::system(command.c_str()) != 0) state.SkipWithError("the zip command failed");
        });
    state.counters["mb_per_s"] = 50.0 * 1e9 / state.counters["ns"];
    state.counters["archive_kb"] = static_cast<double>(std::filesystem::file_size(ours)) / 1024.0;
    state.counters["peer_archive_kb"] = static_cast<double>(std::filesystem::file_size(peer)) / 1024.0;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(BM_PackRirideBesideZipCommand)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
