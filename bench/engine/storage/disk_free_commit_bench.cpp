// The commit of a freeing of many pages by the disk page manager, on a real
// file in the temporary folder, against SQLite on a file with synchronous
// FULL (rollback journal) deleting rows that take as many pages (each row
// holds a BLOB of most of a page) in one DELETE of an id range. Each freed
// page gets the freed stamp in its header, journaled and written as those
// four bytes alone; the syncs are both sides' three or so. Every iteration
// frees pages committed beforehand (the file holds them all from the start,
// so nothing but the freeing is timed). Reported per commit: ns engine
// time, peer_ns SQLite time, ratio engine / SQLite.
#include "bench/support/beside_peer.h"
#include "bench/support/sqlite_file_peer.h"
#include "engine/storage/disk/disk_page_manager.h"
#include "engine/storage/format/page_types.h"
#include "platform/files/os_file_system.h"
#include "platform/files/temp_files.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int32_t kSession = 0;
constexpr int32_t kPageSize = 4096;
// Commits timed per run: the files hold that many runs of pages to free.
constexpr int64_t kCommits = 24;

// A database file holding `runs` × `perRun` committed pages with data.
class EngineSide {
public:
    EngineSide(int32_t runs, int32_t perRun)
        : path_(platform::GetTempFileName(platform::GetTempPath(), "qyfree")), pages_(files_), perRun_(perRun) {
        pages_.Create(path_, {}, kPageSize, 8);
        for (int32_t i = 0; i < runs * perRun; ++i) {
            zod::TZODPage* page = pages_.AddPage(kSession, zod::ptTableBlob);
            std::memset(page->DataArea(), i & 0xFF, static_cast<size_t>(page->DataSize()));
            page->SetIsDirty(true);
            numbers_.push_back(page->PageNo());
            pages_.ReleasePage(page);
        }
        pages_.ApplyChanges(kSession);
    }
    ~EngineSide() {
        pages_.Close();
        std::remove(path_.c_str());
        std::remove(zod::CommitJournalPath(path_).c_str());
    }

    // Frees the next run of pages and commits.
    void CommitFreeingOneRun() {
        for (int32_t i = 0; i < perRun_; ++i) pages_.FreePage(kSession, numbers_[next_++ % numbers_.size()]);
        pages_.ApplyChanges(kSession);
    }

private:
    platform::OsFileSystem files_;
    std::string path_;
    zod::TZODDiskPageManager pages_;
    int32_t perRun_;
    std::vector<int32_t> numbers_;
    size_t next_ = 0;
};

// SQLite on a file, synchronous FULL, page size 4096: `runs` × `perRun`
// rows of a BLOB of 4000 bytes; each commit deletes the next `perRun` ids.
class PeerSide {
public:
    PeerSide(int32_t runs, int32_t perRun) : sqlite_("qysqlfree", 4096), perRun_(perRun) {
        sqlite_.Exec("CREATE TABLE t(id INTEGER PRIMARY KEY, body BLOB)");
        sqlite_.Exec("BEGIN");
        sqlite3_stmt* insert = sqlite_.Prepare("INSERT INTO t VALUES (?, ?)");
        const std::vector<uint8_t> body(4000, 0x5A);
        for (int64_t id = 1; id <= int64_t{runs} * perRun; ++id) {
            sqlite3_bind_int64(insert, 1, id);
            sqlite3_bind_blob(insert, 2, body.data(), static_cast<int>(body.size()), SQLITE_STATIC);
            sqlite_.Step(insert);
        }
        sqlite_.Exec("COMMIT");
        erase_ = sqlite_.Prepare("DELETE FROM t WHERE id BETWEEN ? AND ?");
    }

    void CommitDeletingOneRun() {
        sqlite3_bind_int64(erase_, 1, next_ + 1);
        sqlite3_bind_int64(erase_, 2, next_ + perRun_);
        next_ += perRun_;
        sqlite_.Step(erase_);
    }

private:
    qy_bench::SqliteFilePeer sqlite_;
    sqlite3_stmt* erase_ = nullptr;
    int32_t perRun_;
    int64_t next_ = 0;
};

void BM_DiskCommitFreeingPages(benchmark::State& state) {
    const auto perRun = static_cast<int32_t>(state.range(0));
    EngineSide engine(static_cast<int32_t>(kCommits), perRun);
    PeerSide peer(static_cast<int32_t>(kCommits), perRun);
    state.counters["pages"] = perRun;
    qy_bench::TimeBesidePeer(state, 1, [&] { engine.CommitFreeingOneRun(); }, [&] { peer.CommitDeletingOneRun(); });
}
BENCHMARK(BM_DiskCommitFreeingPages)
    ->Arg(64)
    ->Arg(256)
    ->Iterations(kCommits)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace
