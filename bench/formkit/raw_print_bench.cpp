// A dot-matrix print job of 10,000 1099-NEC-like forms (payer and
// recipient blocks, TINs, account, four amounts with their zero rule, the
// skips between boxes and the form feed by line ends) made by the text
// printer into the folder sink (one job file, written beside its final
// name, synced and renamed at the end), beside plain fwrite of the same
// bytes, one call per form's worth, to a file of its own in the same run,
// finished as the sink finishes a job (plain_job_file.h). Each side removes
// its file after the job. The counters give both times per form and their
// ratio (printer time / fwrite time; see bench/support/beside_peer.h); the
// printer should stay within twice the plain write.
//
// The job files go under $QY_BENCH_DIR (default: the system's temporary
// folder). Run a Release build:
// build-rel/bench/formkit_bench --benchmark_filter=DotMatrix.
#include "bench/formkit/plain_job_file.h"
#include "bench/support/beside_peer.h"
#include "formkit/printing/generic_printer.h"
#include "platform/print/raw_file_sink.h"
#include "platform/ui/scripted_dialogs.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace {

constexpr int kDotMatrixForms = 10000;
constexpr std::string_view kDotMatrixAmount = "0,000,000.00";

// One form as a dot-matrix run fills it.
void PrintDotMatrixForm(formkit::TGenericPrinter& printer, int form) {
    const std::string number = std::to_string(form);
    printer.SkipLines(3);
    printer.PrintLnAt(6, "QUILLORY SAMPLE PAYER INC");
    printer.PrintLnAt(6, "1200 COMMERCE PARKWAY SUITE 400");
    printer.PrintLnAt(6, "SPRINGFIELD IL 62701");
    printer.PrintAt(6, "(217) 555-0100");
    printer.PrintAmountLnAt(40, kDotMatrixAmount, platform::Currency::FromCents(form * 137 % 9000000));
    printer.SkipLines(4);
    printer.PrintAt(6, "37-1234567");
    printer.PrintLnAt(24, "XXX-XX-" + std::to_string(1000 + form % 9000));
    printer.SkipLines(2);
    printer.PrintAmountLnAt(40, kDotMatrixAmount, platform::Currency::FromCents(form % 7 == 0 ? 0 : form * 31));
    printer.SkipLines(2);
    printer.PrintLnAt(6, "RECIPIENT NUMBER " + number);
    printer.SkipLines(2);
    printer.PrintLnAt(6, std::to_string(form % 9000 + 1) + " MAIN STREET APT " + std::to_string(form % 40));
    printer.SkipLines(2);
    printer.PrintAt(6, "CHAMPAIGN IL 61820");
    printer.PrintAmountLnAt(40, kDotMatrixAmount, platform::Currency::FromCents(form * 1009 % 500000));
    printer.SkipLines(3);
    printer.PrintLnAt(6, "ACCT-" + number);
    printer.SkipLines(2);
    printer.PrintAmountAt(6, kDotMatrixAmount, platform::Currency::FromCents(form * 13 % 100000));
    printer.PrintAmountAt(30, kDotMatrixAmount, platform::Currency::FromCents(form * 7 % 50000));
    printer.PrintLnAt(50, "IL");
    printer.NextForm();
}

void DotMatrixJobBesideFwrite(benchmark::State& state) {
    const char* base = std::getenv("QY_BENCH_DIR");
    const std::filesystem::path folder =
        std::filesystem::path(base != nullptr ? base : std::filesystem::temp_directory_path().string()) /
        ("qy-raw-print-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    platform::ui::ScriptedDialogs dialogs;
    formkit::TGenericPrinter printer(dialogs, std::make_unique<platform::print::RawFileSink>(folder.string()));
    printer.SuppressZeros = true;
    const std::string jobFile = (folder / "1099-NEC forms.prn").string();
    const auto printJob = [&] {
        printer.StartJob("1099-NEC forms");
        for (int form = 0; form < kDotMatrixForms; ++form) PrintDotMatrixForm(printer, form);
        printer.EndJob();
    };

    // The peer's bytes: the job once made, written in pieces of the size of
    // an average form.
    printJob();
    std::ifstream in(jobFile, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    std::filesystem::remove(jobFile);
    const size_t formBytes = bytes.size() / kDotMatrixForms;
    const std::string peerFile = (folder / "fwrite.prn").string();

    qy_bench::TimeBesidePeer(
        state, kDotMatrixForms,
        [&] {
            printJob();
            std::filesystem::remove(jobFile);
        },
        [&] {
            qy_bench::WritePlainJobFile(folder.string(), "fwrite.prn", bytes, formBytes);
            std::filesystem::remove(peerFile);
        });
    state.counters["bytes"] = static_cast<double>(bytes.size());
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(DotMatrixJobBesideFwrite)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
