// Disk work that needs the header lock while another connection holds it,
// as another process does for the length of its commit: reading a large
// BLOB value (the page count bounds its page numbers), deleting and
// emptying a table (its page indexes are walked to free their pages). The
// work waits for the lock as a commit does, on the retry budget of the
// database's clock, and goes on once the holder lets go; when the budget
// runs out it fails with 20236 "Database is locked" and the database file
// is left as it was, byte for byte, with the table and its rows as they
// were, and nothing of the work left to reach the file with the
// connection's next commit.
//
// The hold is measured on a manual clock that ends it once the waits of the
// connection under test have moved the clock far enough: each case runs the
// same way every time and takes no time.
#include "tests/engine/storage/disk/disk_fixture.h"

#include "engine/storage/disk/disk_page_manager.h"
#include "engine/storage/disk/disk_page_manager_errors.h"
#include "engine/storage/disk/disk_record_manager.h"
#include "engine/storage/file/retry_with_sleep.h"
#include "platform/files/file_errors.h"
#include "tests/support/engine_error.h"

#include <limits>
#include <map>

namespace zod::testing {
namespace disk_header_lock_wait_test {
namespace {

constexpr char kTable[] = "Filers";

// How long one wait for a lock may take on the clock.
constexpr uint64_t kBudgetMs = uint64_t{kLockRetryTries} * kLockRetrySleepMs;
constexpr uint64_t kForever = std::numeric_limits<uint64_t>::max() / 2;

// A manual clock that ends another connection's hold of the header lock
// once its sleeps have moved it `holdMs` past the moment the hold began.
class HeaderHoldClock : public platform::ManualClock {
public:
    // Takes the header lock through `holder`; false when it is not free.
    bool Hold(TZODDiskPageManager& holder, uint64_t holdMs) {
        if (!holder.LockHeader()) return false;
        holder_ = &holder;
        releaseAt_ = ElapsedMilliseconds() + holdMs;
        return true;
    }
    void Release() {
        if (holder_ != nullptr) holder_->UnlockHeader();
        holder_ = nullptr;
    }
    void Sleep(uint32_t milliseconds) override {
        ManualClock::Sleep(milliseconds);
        if (holder_ != nullptr && ElapsedMilliseconds() >= releaseAt_) Release();
    }

private:
    TZODDiskPageManager* holder_ = nullptr;
    uint64_t releaseAt_ = 0;
};

enum class Work : uint8_t { ReadLargeBlob, DeleteTable, EmptyTable };

// What the table holds after a case.
enum class Outcome : uint8_t { Unchanged, Emptied, Deleted };

struct HoldCase {
    const char* Name;
    Work What;
    uint64_t HoldMs;
    int32_t Error; // 0: the work waits for the holder and succeeds
    Outcome After;
};

// The Filers rows every case starts from: name -> notes.
using Rows = std::map<std::string, std::optional<std::string>>;

const Rows& StartRows() {
    static const Rows rows = {
        {"large", std::string(20000, 'L')}, // pages of its own
        {"small", std::string("a few words")},
        {"none", std::nullopt},
    };
    return rows;
}

class DiskHeaderLockWait : public DiskTest {
protected:
    // Every byte of the database file.
    std::vector<uint8_t> FileBytes() {
        std::unique_ptr<platform::File> file =
            Files().Open(Path(), platform::FileAccess::Read, platform::FileShare::ReadWrite);
        std::vector<uint8_t> bytes(static_cast<size_t>(file->GetSize()));
        const int32_t read = file->ReadAt(bytes.data(), static_cast<int32_t>(bytes.size()), 0);
        file->Close();
        bytes.resize(static_cast<size_t>(read));
        return bytes;
    }
    void RemoveFiles() {
        for (const std::string& path : {Path(), CommitJournalPath(Path())}) {
            try {
                Files().Delete(path);
            } catch (const platform::EInOutError&) {
                // Not there yet.
            }
        }
    }
    static Rows RowsOf(DiskCursor& cursor) {
        Rows rows;
        cursor.SetToBegin();
        while (cursor.Step(gmNext) == grOK) rows[NameOf(cursor)] = ReadNotes(cursor);
        return rows;
    }
};

TEST_P(DiskHeaderLockWait, WorkWaitsForTheHeaderLockOrFailsLeavingTheFileAsItWas) {
    // "Through one wait": the page count's wait runs out, a commit's
    // after it would not have.
    constexpr uint64_t kOneWait = kBudgetMs + kLockRetrySleepMs / 2;
    const HoldCase cases[] = {
        {"large BLOB read, held 2 s", Work::ReadLargeBlob, 2000, 0, Outcome::Unchanged},
        {"large BLOB read, held past the budget", Work::ReadLargeBlob, kForever, kErrDiskPageCountLocked,
         Outcome::Unchanged},
        {"deletion, held 2 s", Work::DeleteTable, 2000, 0, Outcome::Deleted},
        {"deletion, held through one wait", Work::DeleteTable, kOneWait, kErrDiskPageCountLocked, Outcome::Unchanged},
        {"deletion, held past the budget", Work::DeleteTable, kForever, kErrDiskPageCountLocked, Outcome::Unchanged},
        {"emptying, held 2 s", Work::EmptyTable, 2000, 0, Outcome::Emptied},
        {"emptying, held through one wait", Work::EmptyTable, kOneWait, kErrDiskPageCountLocked, Outcome::Unchanged},
        {"emptying, held past the budget", Work::EmptyTable, kForever, kErrDiskPageCountLocked, Outcome::Unchanged},
    };
    for (const HoldCase& c : cases) {
        SCOPED_TRACE(c.Name);
        RemoveFiles();
        CreateDatabase();
        HeaderHoldClock clock;
        DiskProcess worker(Files(), Path(), clock);
        DiskSession& session = worker.Connect(true);
        worker.CreateFilers(session, kTable);
        worker.CreateFilers(session, "Later");
        {
            DiskCursor& cursor = worker.Open(session, kTable);
            for (const auto& [name, notes] : StartRows()) Insert(cursor, name, 1, notes);
            worker.Drop(cursor);
        }
        DiskProcess holder(Files(), Path(), clock);
        holder.Connect(true);
        DiskCursor& cursor = worker.NewCursor(session, kTable);
        if (c.What == Work::ReadLargeBlob) {
            cursor.Open();
            Find(cursor, "large");
        }
        const std::vector<uint8_t> before = FileBytes();

        ASSERT_TRUE(clock.Hold(*holder.Database().DiskPages(), c.HoldMs));
        std::optional<std::string> read;
        const int32_t error = EngineErrorCode([&] {
            TZODTableData& table = *worker.Database().GetTableData(cursor);
            switch (c.What) {
            case Work::ReadLargeBlob:
                read = ReadNotes(cursor);
                break;
            case Work::DeleteTable:
                table.DeleteTable(&cursor, false);
                break;
            case Work::EmptyTable:
                table.EmptyTable(&cursor);
                break;
            }
        });
        clock.Release();
        EXPECT_EQ(error, c.Error);
        if (c.Error == 0 && c.What == Work::ReadLargeBlob) {
            EXPECT_TRUE(read == StartRows().at("large")) << "the value read back differs";
        }
        worker.Drop(cursor);
        if (c.Error != 0) {
            EXPECT_TRUE(FileBytes() == before) << "the failed work changed the file";
        }

        // Nothing of the failed work waits for the next commits of the
        // connection: a record change of its session and a structure
        // change commit only themselves.
        Insert(worker.Open(session, "Later"), "after", 2);
        worker.CreateFilers(session, "Latest");

        // What another connection finds afterwards.
        DiskProcess checker(Files(), Path(), clock);
        DiskSession& checking = checker.Connect(true);
        const bool listed = checker.Database().TableInList(kTable);
        EXPECT_EQ(listed, c.After != Outcome::Deleted);
        if (!listed) continue;
        DiskCursor& check = checker.Open(checking, kTable);
        EXPECT_NO_THROW(check.Disk().DiskRecords()->VerifyPageIndex(checking.SessionID));
        EXPECT_TRUE(RowsOf(check) == (c.After == Outcome::Emptied ? Rows{} : StartRows())) << "the rows differ";
    }
}

INSTANTIATE_TEST_SUITE_P(Files, DiskHeaderLockWait, ::testing::Values(FileSystemKind::Memory, FileSystemKind::Os),
                         FileSystemName);

} // namespace
} // namespace disk_header_lock_wait_test
} // namespace zod::testing
