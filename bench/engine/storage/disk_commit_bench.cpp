// The commit of one changed page by the disk page manager, on a real file
// in the temporary folder, with 1,000 and with 16,384 pages in the page
// cache, against SQLite on a file with synchronous FULL (rollback journal)
// committing a one-row UPDATE. Both sides make their commit durable with
// fdatasync/fsync, so the numbers mostly measure the syncs: the engine does
// three (journal, pages, header), SQLite about as many. The cached page
// count shows whether a commit's cost depends on the size of the cache (it
// must not: only the changed page is journaled and written). Reported per
// commit: ns engine time, peer_ns SQLite time, ratio engine / SQLite.
#include "bench/support/beside_peer.h"
#include "bench/support/sqlite_file_peer.h"
#include "engine/storage/disk/disk_page_manager.h"
#include "engine/storage/format/page_types.h"
#include "platform/files/os_file_system.h"
#include "platform/files/temp_files.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int32_t kSession = 0;

// A database file of `pageCount` committed pages, all of them cached.
class EngineSide {
public:
    explicit EngineSide(int32_t pageCount)
        : path_(platform::GetTempFileName(platform::GetTempPath(), "qycommit")), pages_(files_) {
        pages_.Create(path_, {}, 4096, 8);
        pages_.SetCacheLimit(pageCount + 16);
        for (int32_t i = 0; i < pageCount; ++i) {
            zod::TZODPage* page = pages_.AddPage(kSession, zod::ptTableRecord);
            numbers_.push_back(page->PageNo());
            pages_.ReleasePage(page);
        }
        pages_.ApplyChanges(kSession);
        for (int32_t pageNo : numbers_) pages_.ReleasePage(pages_.GetPage(kSession, pageNo, true, zod::ptTableRecord));
    }
    ~EngineSide() {
        pages_.Close();
        std::remove(path_.c_str());
        std::remove(zod::CommitJournalPath(path_).c_str());
    }

    int32_t CachedPages() const { return pages_.SharedPages().Count(); }

    // Changes one page (a different one each time) and commits it.
    void CommitOnePage() {
        const int32_t pageNo = numbers_[next_++ % numbers_.size()];
        zod::TZODPage* page = pages_.GetPage(kSession, pageNo, true, zod::ptTableRecord);
        ++page->DataArea()[0];
        page->SetIsDirty(true);
        pages_.ReleasePage(page);
        pages_.ApplyChanges(kSession);
    }

private:
    platform::OsFileSystem files_;
    std::string path_;
    zod::TZODDiskPageManager pages_;
    std::vector<int32_t> numbers_;
    size_t next_ = 0;
};

// SQLite on a file, synchronous FULL, one row updated per commit.
class PeerSide {
public:
    PeerSide() : sqlite_("qysqlite") {
        sqlite_.Exec("CREATE TABLE t(id INTEGER PRIMARY KEY, v INTEGER)");
        sqlite_.Exec("INSERT INTO t VALUES (1, 0)");
        update_ = sqlite_.Prepare("UPDATE t SET v = v + 1 WHERE id = 1");
    }

    void CommitOneRow() { sqlite_.Step(update_); }

private:
    qy_bench::SqliteFilePeer sqlite_;
    sqlite3_stmt* update_ = nullptr;
};

void BM_DiskCommitOnePage(benchmark::State& state) {
    EngineSide engine(static_cast<int32_t>(state.range(0)));
    PeerSide peer;
    state.counters["cached"] = engine.CachedPages();
    qy_bench::TimeBesidePeer(state, 1, [&] { engine.CommitOnePage(); }, [&] { peer.CommitOneRow(); });
}
BENCHMARK(BM_DiskCommitOnePage)->Arg(1000)->Arg(16384)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
