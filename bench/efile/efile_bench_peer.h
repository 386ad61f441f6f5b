// What the e-file benchmarks share: their folder under $QY_BENCH_DIR (default:
// the system's temporary folder), the peer that writes an e-file's records
// with buffered std::fwrite into a file of its own ("peer.tmp", with the
// writer's flush and rename made "PEER"), and the run of a writer beside
// that peer with the record rates it prints:
//   records_per_s       records the writer writes a second
//   peer_records_per_s  records the peer writes a second
// beside the counters of bench/support/beside_peer.h (ns, peer_ns, ratio).
// Failures of the peer's own file abort the run. Benchmark threads only.
#pragma once

#include "bench/support/beside_peer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

#include <unistd.h>

namespace qy_bench {

// The folder `name`-<process id> under $QY_BENCH_DIR, made with its
// subfolder `subfolder` when one is given (the writers' "writer").
inline std::filesystem::path EfileBenchFolder(std::string_view name, std::string_view subfolder = {}) {
    const char* base = std::getenv("QY_BENCH_DIR");
    const std::filesystem::path folder =
        std::filesystem::path(base != nullptr ? base : std::filesystem::temp_directory_path().string()) /
        (std::string(name) + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(subfolder.empty() ? folder : folder / subfolder);
    return folder;
}

// Removes `folder` and all in it; a failure is passed over.
inline void RemoveEfileBenchFolder(const std::filesystem::path& folder) {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// The whole of the file `path` (the writer's file, whose bytes the peer then
// writes again).
inline std::string ReadEfileBenchFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// How the peer's file ends once its records are written: always flushed and
// closed; with Sync first flushed to the disk (fdatasync, as the writer's
// temporary file is before it replaces the target); with Rename then
// renamed over "PEER", as the writer's is renamed over its target.
struct EfilePeerEnd {
    bool Sync = false;
    bool Rename = false;
};

// The writer's ending for `durable`, none otherwise.
inline EfilePeerEnd EfilePeerEndOf(bool durable) { return {durable, durable}; }

// The peer's file "peer.tmp" in `folder`, open for writing through a
// buffered FILE*.
class EfilePeerFile {
public:
    explicit EfilePeerFile(const std::filesystem::path& folder)
        : folder_(folder), temporary_((folder / "peer.tmp").string()), file_(std::fopen(temporary_.c_str(), "wb")) {
        if (file_ == nullptr) std::abort();
    }
    EfilePeerFile(const EfilePeerFile&) = delete;
    EfilePeerFile& operator=(const EfilePeerFile&) = delete;
    ~EfilePeerFile() {
        if (file_ != nullptr) std::fclose(file_);
    }

    // One std::fwrite of `size` bytes.
    void Write(const char* data, std::size_t size) {
        if (std::fwrite(data, 1, size, file_) != size) std::abort();
    }

    // Flushes and closes the file and ends it as `end` says.
    void Finish(EfilePeerEnd end) {
        if (std::fflush(file_) != 0) std::abort();
        if (end.Sync && ::fdatasync(::fileno(file_)) != 0) std::abort();
        std::fclose(file_);
        file_ = nullptr;
        if (end.Rename) std::filesystem::rename(temporary_, folder_ / "PEER");
    }

private:
    std::filesystem::path folder_;
    std::string temporary_;
    std::FILE* file_;
};

// `bytes` written into the peer's file one `recordLength`-byte record per
// std::fwrite (the last may be shorter).
inline void WriteEfilePeerBytes(const std::filesystem::path& folder, const std::string& bytes,
                                std::size_t recordLength, EfilePeerEnd end) {
    EfilePeerFile file(folder);
    for (std::size_t at = 0; at < bytes.size(); at += recordLength)
        file.Write(bytes.data() + at, std::min(recordLength, bytes.size() - at));
    file.Finish(end);
}

// The records the peer makes when it does not copy the writer's file: blank
// records ending in CR LF, each a copy of one prepared record with a number
// of its own, zero-padded, written in.
struct EfilePeerRecords {
    std::size_t Length;       // bytes a record, CR LF included
    int Count;                // records in the file
    std::size_t NumberAt;     // where a record's number starts
    int NumberDigits;         // its width
    int FirstNumber;          // the first record's number; each next adds 1
    bool LastWithoutLineEnd;  // the last record is written without its CR LF
};

// The records `records` describes written into the peer's file, one
// std::fwrite each.
inline void WriteEfilePeerRecords(const std::filesystem::path& folder, const EfilePeerRecords& records,
                                  EfilePeerEnd end) {
    std::string record(records.Length, ' ');
    record.replace(records.Length - 2, 2, "\r\n");
    EfilePeerFile file(folder);
    for (int index = 0; index < records.Count; ++index) {
        char number[16];
        std::snprintf(number, sizeof number, "%0*d", records.NumberDigits, records.FirstNumber + index);
        std::memcpy(record.data() + records.NumberAt, number, static_cast<std::size_t>(records.NumberDigits));
        const bool last = index + 1 == records.Count;
        file.Write(record.data(), last && records.LastWithoutLineEnd ? record.size() - 2 : record.size());
    }
    file.Finish(end);
}

// Times `writer` beside `peer` (TimeBesidePeer, `records` records a call),
// adds the record rates of both and labels the run `label`.
template <class Writer, class Peer>
void TimeEfileWriterBesidePeer(benchmark::State& state, int64_t records, Writer&& writer, Peer&& peer,
                               const char* label) {
    TimeBesidePeer(state, records, writer, peer);
    state.counters["records_per_s"] = 1e9 / state.counters["ns"];
    state.counters["peer_records_per_s"] = 1e9 / state.counters["peer_ns"];
    state.SetLabel(label);
}

// The writer benchmarks' runs: the peer plain (argument 0) and the peer
// with the writer's ending (argument 1), five timed iterations each.
inline void EfileWriterBenchRuns(benchmark::internal::Benchmark* runs) {
    runs->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
}

} // namespace qy_bench
