// Reading an IRS FIRE file back as the RIRIDE import does: a 1099-NEC file
// of one payer with 100,000 payees (made once by the FIRE writer) read from
// the disk record by record as the import's passes read it
// (RirideRecordFile), the payer followed and every payee record read into
// the values of a new return (amounts, indicators, the state of its CF/SF
// code), beside a peer that reads the same file with one fread and copies
// the name field out of each 750-byte record, in the same run (see
// bench/support/beside_peer.h for the counters; the ratio is reader time /
// peer time); and beside its floor, the same one fread plus copies of the
// fields the reader takes from each payee record (floor_ratio, aim at most
// 1.5; bench/support/beside_floor.h). The table writes of the import pass
// are not part of either: they are the engine's, measured by its own
// benchmarks.
//
// The file goes under $QY_BENCH_DIR (default: the system's temporary
// folder). Run a Release build:
// build-rel/bench/formkit_bench --benchmark_filter=RirideRead.
#include "bench/formkit/bench_fire_file.h"
#include "bench/support/beside_floor.h"
#include "efile/fire_records_1099_income.h"
#include "formkit/files/riride_import.h"
#include "formkit/files/riride_import_step.h"
#include "forms/misc_nec/misc_nec_descriptions.h"
#include "platform/base/currency.h"
#include "platform/ui/scripted_dialogs.h"
#include "quillory/tax_year.h"
#include "tests/datamodel/recording_main_window_services.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kRirideBenchPayees = 100'000;
constexpr const char* kRirideBenchPayerTin = "987654321";

// The federal 1099-NEC file of kRirideBenchPayees payees, written once per
// run; answers its path.
std::string RirideBenchFile() {
    static const std::string file = [] {
        const char* base = std::getenv("QY_BENCH_DIR");
        const std::filesystem::path folder =
            std::filesystem::path(base != nullptr ? base : std::filesystem::temp_directory_path().string()) /
            ("qy-riride-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        platform::ui::ScriptedDialogs dialogs;
        datamodel::RecordingMainWindow mainWindow;
        efile::TMag1099NEC writer(efile::MagServices{dialogs, mainWindow});
        qy_bench::BeginBenchFireFile(writer, folder.string(), {kRirideBenchPayerTin, "ACME WIDGETS", true});
        char tin[10];
        for (int payee = 0; payee < kRirideBenchPayees; ++payee) {
            std::snprintf(tin, sizeof tin, "%09d", 100'000'000 + payee);
            writer.PayeeTIN = tin;
            writer.PayeeNameControl = "SMIT";
            writer.PayeeName1 = "JOHN SMITH";
            writer.AccountNumber = tin;
            writer.Amounts[1] = platform::Currency::FromCents(123'456 + payee);
            writer.Amounts[4] = platform::Currency::FromCents(payee % 1000);
            // The states of the combined federal/state program, in turn.
            constexpr int32_t kCodes[] = {1, 4, 5, 6, 7, 8, 10, 11, 13, 15, 16, 18, 20, 22, 23};
            writer.CfsfCode = kCodes[payee % 15];
            writer.StateTaxWithheld = platform::Currency::FromCents(payee % 500);
            writer.DirectSales = payee % 7 == 0;
            writer.WriteBRecord();
        }
        writer.WriteCRecord();
        writer.WriteKRecords();
        writer.WriteFRecord();
        writer.CloseFile();
        return writer.FileName;
    }();
    return file;
}

// The fields the reader takes from a payee record, as (1-based first
// position, length) of the IRS FIRE B record: name control, TIN type,
// TIN, account, the payment amounts, the foreign flag, both name lines,
// both street lines, city, state, ZIP code, and the CF/SF code.
struct RirideBenchField {
    std::size_t First, Length;
};
constexpr RirideBenchField kRirideBenchFields[] = {
    {7, 4},    {11, 1},   {12, 9},   {21, 20},  {55, 12},  {67, 12},  {79, 12},  {91, 12},
    {103, 12}, {115, 12}, {127, 12}, {139, 12}, {151, 12}, {163, 12}, {175, 12}, {187, 12},
    {199, 12}, {211, 12}, {223, 12}, {235, 12}, {247, 12}, {259, 12}, {287, 1},  {288, 40},
    {328, 40}, {368, 40}, {408, 40}, {448, 40}, {488, 2},  {490, 9},  {547, 1},  {747, 2},
};

// The whole file, read with one fread (both sides read it so).
std::string RirideBenchBytes(const std::string& file) {
    std::string bytes(static_cast<std::size_t>(std::filesystem::file_size(file)), '\0');
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (in == nullptr) return {};
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), in));
    std::fclose(in);
    return bytes;
}

void RirideReadBesideFread(benchmark::State& state) {
    const std::string file = RirideBenchFile();
    const formkit::RirideFiler filer{kRirideBenchPayerTin, "NE"};
    int64_t read = 0;
    qy_bench::TimeBesidePeerAndFloor(
        state, kRirideBenchPayees,
        [&] {
            // The records read in turn as the import's passes read them.
            formkit::RirideRecordFile records(file);
            formkit::RirideFilerRecords filerRecords(filer);
            read = 0;
            std::string record;
            while (records.Next(record)) {
                if (!filerRecords.IsFilerPayee(record)) continue;
                const formkit::RiridePayee payee =
                    formkit::ReadRiridePayee(record, forms::misc_nec::kNecDescription, true);
                benchmark::DoNotOptimize(payee.Amounts.data());
                ++read;
            }
        },
        [&] {
            const std::string bytes = RirideBenchBytes(file);
            for (std::size_t at = 0; at + formkit::kRirideRecordLength <= bytes.size();
                 at += formkit::kRirideRecordLength) {
                std::string name = bytes.substr(at + 287, 40);
                benchmark::DoNotOptimize(name.data());
            }
        },
        [&] {
            const std::string bytes = RirideBenchBytes(file);
            std::vector<std::string> copies(std::size(kRirideBenchFields));
            for (std::size_t at = 0; at + formkit::kRirideRecordLength <= bytes.size();
                 at += formkit::kRirideRecordLength) {
                if (bytes[at] != 'B') continue;
                for (std::size_t i = 0; i < copies.size(); ++i)
                    copies[i].assign(bytes, at + kRirideBenchFields[i].First - 1, kRirideBenchFields[i].Length);
                benchmark::DoNotOptimize(copies.data());
            }
        });
    state.counters["payees"] = static_cast<double>(read);
}
BENCHMARK(RirideReadBesideFread)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
