// The backup archive component on a 200 MB data folder, beside zlib doing
// the same block work in memory: Backup (read, compress at clFastest,
// write, commit) against compress2 at level 1 on the same 16,384-byte
// blocks, and a verify (Restore that declines every file: read and expand
// every block) against uncompress on the archive's blocks. The counters
// give both times and their ratio (see bench/support/beside_peer.h).
//
// The folder goes under $QY_BENCH_DIR (default: the system's temporary
// folder) and is made once per run: a database-like file of 4,096-byte
// pages (records of text and numbers, sorted index keys, free pages of
// zeros, encrypted BLOB pages that do not compress) and smaller files of
// the same kinds. Run a Release build: build-rel/bench/shell_bench.
#include "bench/support/beside_peer.h"
#include "platform/ui/dialogs.h"
#include "shell/backup/backup_file.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr size_t kBenchPage = 4096;
constexpr size_t kBenchBlock = 16384;

struct BenchRandom {
    uint64_t state;
    uint64_t Next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }
};

// One page of the kind `kind` (0 records, 1 index, 2 free, 3 BLOB).
void BenchFillPage(uint8_t* page, int kind, BenchRandom& random, uint64_t& key) {
    std::memset(page, 0, kBenchPage);
    size_t at = 16;
    std::snprintf(reinterpret_cast<char*>(page), 16, "PG%02d", kind);
    switch (kind) {
    case 0:
        while (at + 120 < kBenchPage) {
            char record[128];
            const int n = std::snprintf(record, sizeof record, "%08llu|PAYER %05llu|%-20s|%10llu.%02llu|NEC|1|",
                                        static_cast<unsigned long long>(random.Next() % 100000000),
                                        static_cast<unsigned long long>(random.Next() % 5000),
                                        random.Next() % 3 == 0 ? "MAIN ST" : "ELM AVENUE",
                                        static_cast<unsigned long long>(random.Next() % 100000),
                                        static_cast<unsigned long long>(random.Next() % 100));
            std::memcpy(page + at, record, static_cast<size_t>(n));
            at += static_cast<size_t>(n) + 8;
        }
        break;
    case 1:
        while (at + 16 < kBenchPage) {
            key += 1 + random.Next() % 64;
            std::memcpy(page + at, &key, sizeof key);
            const uint32_t child = static_cast<uint32_t>(random.Next() % 30000);
            std::memcpy(page + at + 8, &child, sizeof child);
            at += 16;
        }
        break;
    case 2: break;
    default:
        for (size_t i = 0; i < kBenchPage; i += 8) {
            const uint64_t v = random.Next();
            std::memcpy(page + i, &v, 8);
        }
        break;
    }
}

void BenchWriteFile(const fs::path& path, size_t bytes, BenchRandom& random) {
    std::ofstream out(path, std::ios::binary);
    std::vector<uint8_t> page(kBenchPage);
    uint64_t key = 0;
    for (size_t done = 0; done < bytes; done += kBenchPage) {
        // Mostly records and index pages, some free pages, some BLOBs.
        const uint64_t pick = random.Next() % 20;
        const int kind = pick < 11 ? 0 : pick < 15 ? 1 : pick < 17 ? 2 : 3;
        BenchFillPage(page.data(), kind, random, key);
        out.write(reinterpret_cast<const char*>(page.data()),
                  static_cast<std::streamsize>(std::min(kBenchPage, bytes - done)));
    }
}

class BenchDialogs final : public platform::ui::Dialogs {
public:
    platform::ui::DialogResult ShowMessageBox(const platform::ui::MessageBoxRequest& request) override {
        std::fprintf(stderr, "unexpected prompt: %s\n", request.Text.c_str());
        std::abort();
    }
    std::optional<std::string> AskPassword(const platform::ui::PasswordRequest&) override { return std::nullopt; }
    void ShowWait(std::string_view) override {}
    void HideWait() override {}
};

// The data folder, its files' bytes in memory cut into blocks, and the
// archive of it with its compressed blocks.
struct BenchFolder {
    fs::path root;
    fs::path data;
    std::string archive;
    std::vector<std::vector<uint8_t>> blocks;
    std::vector<std::vector<uint8_t>> packed;

    BenchFolder() {
        const char* base = std::getenv("QY_BENCH_DIR");
        root = fs::path(base != nullptr ? base : fs::temp_directory_path().string()) /
               ("qy-backup-bench-" + std::to_string(::getpid()));
        data = root / "data";
        fs::create_directories(data / "sub");
        BenchRandom random{0x9E3779B97F4A7C15ull};
        BenchWriteFile(data / "RA2024.ZOD", size_t{120} << 20, random);
        for (int i = 0; i < 40; ++i)
            BenchWriteFile(data / (i % 2 == 0 ? fs::path("sub") : fs::path(".")) / ("t" + std::to_string(i) + ".dat"),
                           size_t{2} << 20, random);
        archive = (root / "QL2024FULLSAVE.BCK").string();
        for (const auto& entry : fs::recursive_directory_iterator(data)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::vector<uint8_t> block(kBenchBlock);
            while (in.read(reinterpret_cast<char*>(block.data()), static_cast<std::streamsize>(kBenchBlock)) ||
                   in.gcount() > 0) {
                block.resize(static_cast<size_t>(in.gcount()));
                blocks.push_back(block);
                block.resize(kBenchBlock);
            }
        }
        for (const auto& block : blocks) {
            uLongf size = compressBound(static_cast<uLong>(block.size()));
            std::vector<uint8_t> out(size);
            compress2(out.data(), &size, block.data(), static_cast<uLong>(block.size()), 1);
            out.resize(size);
            packed.push_back(std::move(out));
        }
    }
    ~BenchFolder() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
};

BenchFolder& Folder() {
    static BenchFolder folder;
    return folder;
}

void BM_BackupBesideCompress2(benchmark::State& state) {
    BenchFolder& folder = Folder();
    BenchDialogs dialogs;
    shell::TBackupFile backup(dialogs);
    backup.SetBackupTitle("BENCH");
    const std::vector<std::string> patterns = {(folder.data / "*.*").string() + " /s"};
    std::vector<uint8_t> out(compressBound(kBenchBlock));
    qy_bench::TimeBesidePeer(
        state, 1,
        [&] {
            if (!backup.Backup(patterns, folder.archive)) std::abort();
        },
        [&] {
            for (const auto& block : folder.blocks) {
                uLongf size = static_cast<uLongf>(out.size());
                compress2(out.data(), &size, block.data(), static_cast<uLong>(block.size()), 1);
                benchmark::DoNotOptimize(out.data());
            }
        });
    state.counters["MB"] = static_cast<double>(backup.TotalSize()) / 1e6;
    state.counters["archive_MB"] = static_cast<double>(fs::file_size(folder.archive)) / 1e6;
}
BENCHMARK(BM_BackupBesideCompress2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_VerifyBesideUncompress(benchmark::State& state) {
    BenchFolder& folder = Folder();
    BenchDialogs dialogs;
    shell::TBackupFile backup(dialogs);
    if (!fs::exists(folder.archive) && !backup.Backup({(folder.data / "*.*").string() + " /s"}, folder.archive))
        std::abort();
    backup.OnRestoreFile = [](shell::TBackupFile&, std::string&, int32_t, bool& doRestore) { doRestore = false; };
    std::vector<uint8_t> out(kBenchBlock);
    qy_bench::TimeBesidePeer(
        state, 1,
        [&] {
            if (!backup.Restore(folder.archive, "")) std::abort();
        },
        [&] {
            for (const auto& block : folder.packed) {
                uLongf size = static_cast<uLongf>(out.size());
                if (uncompress(out.data(), &size, block.data(), static_cast<uLong>(block.size())) != Z_OK)
                    std::abort();
                benchmark::DoNotOptimize(out.data());
            }
        });
}
BENCHMARK(BM_VerifyBesideUncompress)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
