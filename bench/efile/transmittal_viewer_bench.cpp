// The e-file viewer's loading of an IRS FIRE file of 100,000 records (T, an
// A record, 99,996 B records, C, F): the check of its size and first
// record, every line read and accepted, handed to the transmittal reader
// and placed in the tree by form (efile/transmittal_file_load.h, what the
// viewer runs before it shows anything), beside its floor: a peer that
// reads the very same lines into strings with buffered reads (std::getline
// on an std::ifstream with a 1 MiB buffer) and copies out the one field
// the tree shows of each record (the payee's name), in the same run
// (bench/support/beside_peer.h: the ratio is loader time / peer time).
//
// The file goes under $QY_BENCH_DIR (default: the system's temporary
// folder; efile_bench_peer.h). Run a Release build:
// build-rel/bench/efile_bench.
#include "bench/efile/efile_bench_peer.h"
#include "efile/transmittal_file_load.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kViewerBenchRecords = 100'000;

std::string ViewerBenchRecord(std::string_view start, std::size_t at = 0, std::string_view text = {}) {
    std::string record(748, ' ');
    record.replace(0, start.size(), start);
    if (!text.empty()) record.replace(at, text.size(), text);
    return record + "\r\n";
}

std::filesystem::path ViewerBenchFile() {
    const std::filesystem::path file = qy_bench::EfileBenchFolder("qy-viewer-bench") / "RIRIDE";
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    std::string t = ViewerBenchRecord("T2024 123456789 12ABC", 29, "TAX TRANSMITTER INC");
    t.replace(499, 8, "00000001");
    out << t << ViewerBenchRecord("A2024      987654321ACME NE", 52, "ACME WIDGETS");
    for (int n = 3; n <= kViewerBenchRecords - 2; ++n)
        out << ViewerBenchRecord("B2024 111223333", 247, "PAYEE NUMBER " + std::to_string(n));
    out << ViewerBenchRecord("C00099996") << ViewerBenchRecord("F00000001");
    return file;
}

void BM_ViewerLoadBesideBufferedReads(benchmark::State& state) {
    const std::filesystem::path file = ViewerBenchFile();
    const std::string path = file.string();
    std::vector<char> buffer(1 << 20);
    qy_bench::TimeBesidePeer(
        state, kViewerBenchRecords,
        [&] {
            efile::TransmittalData data;
            efile::TransmittalTree tree;
            std::vector<std::string> records;
            const efile::TransmittalFileHead head =
                efile::CheckTransmittalFile(path, efile::TransmittalKind::Irs, data);
            if (head.Check != efile::TransmittalCheck::Valid) std::abort();
            tree.Reset(efile::TransmittalKind::Irs);
            int steps = 0;
            efile::ReadTransmittalRecords(path, efile::TransmittalKind::Irs, data, records, tree, [&] { ++steps; });
            tree.RemoveEmptyCategories();
            if (static_cast<int>(records.size()) != kViewerBenchRecords || data.PayeeCount != kViewerBenchRecords - 4)
                std::abort();
            benchmark::DoNotOptimize(tree);
            benchmark::DoNotOptimize(steps);
        },
        [&] {
            std::ifstream in;
            in.rdbuf()->pubsetbuf(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            in.open(path, std::ios::binary);
            std::vector<std::string> lines;
            std::vector<std::string> names;
            std::string line;
            while (std::getline(in, line)) {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                lines.push_back(line);
                names.emplace_back(std::string_view(lines.back()).substr(247, 40));
            }
            if (static_cast<int>(lines.size()) != kViewerBenchRecords) std::abort();
            benchmark::DoNotOptimize(lines);
            benchmark::DoNotOptimize(names);
        });
    qy_bench::RemoveEfileBenchFolder(file.parent_path());
}
BENCHMARK(BM_ViewerLoadBesideBufferedReads)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
