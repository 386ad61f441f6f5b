// The check a FIRE run makes of an existing RIRIDE file before it appends
// to it, on a file of one 1099-NEC payer with 50,000 payees (made once by
// the FIRE writer): the file read block by block through the running
// check, its side copy (".DO_NOT_FILE") written beside it and renamed into
// place (CheckExistingTransmittal, existing_transmittal_file.h), with a
// progress step per block; beside its floor in the same run, a plain read
// of the same file in blocks of the same size (counters as in
// bench/support/beside_floor.h):
//   AppendCheckBesideRead  ns per record of the check, floor_ns per
//                          record of the read, floor_ratio (aim at most
//                          2); longest_step_gap_ms, the longest time
//                          between two of the check's progress steps (the
//                          time its window cannot answer); peak_kb, the
//                          memory the check adds at its peak (measured
//                          once, in a child process: bench/support/
//                          peak_memory.h).
//
// The file goes under $QY_BENCH_DIR (default: the system's temporary
// folder). Run a Release build:
// build-rel/bench/formkit_bench --benchmark_filter=AppendCheck.
#include "bench/formkit/bench_fire_file.h"
#include "bench/support/peak_memory.h"
#include "bench/support/year_database_fixture.h"
#include "efile/fire_records_1099_income.h"
#include "formkit/efile/existing_transmittal_file.h"
#include "platform/base/currency.h"
#include "platform/settings/atomic_file.h"
#include "platform/ui/scripted_dialogs.h"
#include "tests/datamodel/recording_main_window_services.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

constexpr int kAppendCheckPayees = 50'000;

// The federal 1099-NEC file of kAppendCheckPayees payees in the run's
// folder, written once per run; answers its path.
std::string AppendCheckFile() {
    static qy_bench::BenchFolder folder("append-check");
    static const std::string file = [] {
        platform::ui::ScriptedDialogs dialogs;
        datamodel::RecordingMainWindow mainWindow;
        efile::TMag1099NEC writer(efile::MagServices{dialogs, mainWindow});
        qy_bench::BeginBenchFireFile(writer, folder.Path().string(), {"987654321", "ACME WIDGETS"});
        char tin[10];
        for (int payee = 0; payee < kAppendCheckPayees; ++payee) {
            std::snprintf(tin, sizeof tin, "%09d", 100'000'000 + payee);
            writer.PayeeTIN = tin;
            writer.PayeeNameControl = "SMIT";
            writer.PayeeName1 = "JOHN SMITH";
            writer.AccountNumber = tin;
            writer.Amounts[1] = platform::Currency::FromCents(123'456 + payee);
            writer.WriteBRecord();
        }
        writer.WriteCRecord();
        writer.WriteFRecord();
        writer.CloseFile();
        return writer.FileName;
    }();
    return file;
}

void AppendCheckBesideRead(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const std::string file = AppendCheckFile();
    double checkSeconds = 0;
    double floorSeconds = 0;
    double longestGap = 0;
    int64_t bytes = 0;
    for (auto _ : state) {
        Clock::time_point last = Clock::now();
        const Clock::time_point start = last;
        const formkit::ExistingTransmittal check =
            formkit::CheckExistingTransmittal(file, formkit::TransmittalKind::Irs, [&](int64_t, int64_t) {
                const Clock::time_point now = Clock::now();
                longestGap = std::max(longestGap, std::chrono::duration<double>(now - last).count());
                last = now;
                return true;
            });
        const Clock::time_point end = Clock::now();
        if (check.Result != formkit::ExistingTransmittal::End::Intact) state.SkipWithError("the file is not intact");
        const double call = std::chrono::duration<double>(end - start).count();
        checkSeconds += call;
        state.SetIterationTime(call);
        // The floor: the same file read in blocks of the same size.
        const Clock::time_point readStart = Clock::now();
        bytes = 0;
        platform::settings::ReadFileInBlocks(file, formkit::kTransmittalBlockBytes, [&bytes](std::string_view block) {
            bytes += static_cast<int64_t>(block.size());
            benchmark::DoNotOptimize(block.data());
            return true;
        });
        floorSeconds += std::chrono::duration<double>(Clock::now() - readStart).count();
    }
    const double records = static_cast<double>(state.iterations()) * static_cast<double>(bytes / 750);
    state.counters["ns"] = checkSeconds * 1e9 / records;
    state.counters["floor_ns"] = floorSeconds * 1e9 / records;
    state.counters["floor_ratio"] = floorSeconds > 0 ? checkSeconds / floorSeconds : 0.0;
    state.counters["longest_step_gap_ms"] = longestGap * 1e3;
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["peak_kb"] = static_cast<double>(qy_bench::PeakMemoryAddedKb(
        [&file] { formkit::CheckExistingTransmittal(file, formkit::TransmittalKind::Irs); }));
    state.SetItemsProcessed(static_cast<int64_t>(records));
}
BENCHMARK(AppendCheckBesideRead)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
