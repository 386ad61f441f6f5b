// The W-2 laser routine's PCL output: a job of 10,000 W-2-like pages
// through TLaserPrinter (each page: its overlay file, looked at on every
// page and read and restored when it changed, the font selection, about
// thirty cursor moves with names, numbers and amounts) into the folder
// sink (one file per job, synced and renamed at the end), beside plain
// fwrite of the same bytes, a page's worth a call, to a file in the same
// run, finished as the sink finishes a job (plain_job_file.h). Each side
// first removes its previous file. The counters give both times per page
// and their ratio (see bench/support/beside_peer.h); the printer should
// stay within twice the plain write.
//
// Files go under $QY_BENCH_DIR (default: the system's temporary folder).
// Run a Release build: build-rel/bench/formkit_bench
// --benchmark_filter=PclJob.
#include "bench/formkit/plain_job_file.h"
#include "bench/support/beside_peer.h"
#include "datamodel/program_values.h"
#include "formkit/printing/laser_printer.h"
#include "formkit/printing/pcl_overlay_file.h"
#include "platform/print/raw_file_sink.h"
#include "platform/ui/scripted_dialogs.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

constexpr int kPclPages = 10000;

std::filesystem::path BenchFolder() {
    const char* base = std::getenv("QY_BENCH_DIR");
    const std::filesystem::path folder =
        std::filesystem::path(base != nullptr ? base : std::filesystem::temp_directory_path().string()) /
        ("qy-pcl-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder;
}

// A W-2-like overlay: boxes drawn as filled rules, and box captions.
std::string W2Overlay() {
    std::string pcl = "\x1b" "E\x1b&l1x2a0o0e66F\x1b&a0L\x1b&l8C";
    for (int box = 0; box < 40; ++box) {
        pcl += "\x1b*p" + std::to_string(75 + (box % 4) * 600) + "x" + std::to_string(150 + (box / 4) * 150) + "Y";
        pcl += "\x1b*c600a3b0P\x1b*c3a150b0P";
        pcl += "\x1b(s0p16.67h8.5v0s0b0T Box " + std::to_string(box + 1) + " Wages, tips, other compensation";
    }
    return pcl;
}

void PrintPages(formkit::TLaserPrinter& printer) {
    printer.StartJob("W-2 Copy B");
    for (int page = 0; page < kPclPages; ++page) {
        printer.SendOverlayFile();
        printer.SelectCourier12();
        for (int form = 0; form < 2; ++form) {
            const float top = static_cast<float>(form * 33);
            printer.MoveTo(top + 2, 5);
            printer.Send("123-45-" + std::to_string(1000 + page % 9000));
            printer.MoveTo(top + 4, 5);
            printer.Send("ACME WIDGET CORPORATION");
            printer.MoveTo(top + 5, 5);
            printer.Send("100 MAIN STREET");
            printer.MoveTo(top + 6, 5);
            printer.Send("SPRINGFIELD IL 62701");
            printer.MoveTo(top + 9, 5);
            printer.Send("JANE Q EMPLOYEE");
            for (int box = 0; box < 12; ++box) {
                printer.MoveTo(top + 2.5f + static_cast<float>(box), 48.5f + static_cast<float>(box % 2) * 20);
                printer.PrintAmount("0000000000.00",
                                    platform::Currency::FromCents(100 * (page % 977) + box * 12345 + 7));
            }
        }
    }
    printer.EndJob();
}

std::string ReadFile(const std::filesystem::path& path) {
    std::string bytes(std::filesystem::file_size(path), '\0');
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr || std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) std::abort();
    std::fclose(file);
    return bytes;
}

void BM_PclJobBesideFwrite(benchmark::State& state) {
    const std::filesystem::path folder = BenchFolder();
    const std::string overlay = W2Overlay();
    formkit::WriteOverlayFile((folder / "W2B.OVR").string(),
                              {reinterpret_cast<const uint8_t*>(overlay.data()), overlay.size()});
    platform::ui::ScriptedDialogs dialogs;
    datamodel::ProgramValues program;
    program.PrintCorrected = false;
    const std::filesystem::path jobs = folder / "jobs";
    std::filesystem::create_directories(jobs);
    const std::string jobPath = (jobs / "W-2 Copy B.prn").string();
    const std::string peerPath = (folder / "peer.pcl").string();
    formkit::TLaserPrinter printer({dialogs, program},
                                   std::make_unique<platform::print::RawFileSink>(jobs.string()));
    printer.SuppressZeros = true;
    printer.OverlayFile = (folder / "W2B.OVR").string();
    PrintPages(printer);
    const std::string expected = ReadFile(jobPath);

    qy_bench::TimeBesidePeer(
        state, kPclPages,
        [&] {
            std::remove(jobPath.c_str());
            PrintPages(printer);
        },
        [&] {
            std::remove(peerPath.c_str());
            // The same bytes in page-sized writes.
            qy_bench::WritePlainJobFile(folder.string(), "peer.pcl", expected, expected.size() / kPclPages);
        });
    state.counters["job_bytes"] = static_cast<double>(expected.size());
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(BM_PclJobBesideFwrite)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
