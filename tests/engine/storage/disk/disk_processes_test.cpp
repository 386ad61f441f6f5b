// Disk databases shared by real processes. Children made by fork() open the
// one file through the operating system's file system, so their file locks
// conflict as separate programs' do: several insert into one table at
// once, each insert committed on its own, and no record or key is lost or
// doubled; a child killed (SIGKILL) at a chosen step of a commit leaves a
// file that the next process opens without repair, holding every record
// committed before and nothing of the interrupted transaction. After each
// run the table is verified: the record page index against the record
// count, and every index against the records.
//
// The files live on /dev/shm when there is one: its syncs cost nothing, so
// thousands of commits take moments, while locks, reads and writes are the
// kernel's own. A killed process loses nothing it wrote (the kernel keeps
// its writes), which is exactly the crash these tests make.
//
// The inserting children wait for each other's locks as the program does,
// on the system clock: the holder is another process, which no manual clock
// can hurry, and a clock that only pretends to wait would spend the retry
// budget while one commit runs. The outcome never depends on the timing.
#include "tests/engine/storage/disk/disk_fixture.h"
#include "tests/engine/storage/disk/process_runner.h"
#include "tests/platform/files/temp_dir.h"

#include "engine/storage/disk/disk_record_manager.h"

#include <filesystem>
#include <map>
#include <set>
#include <tuple>

#include <stdlib.h>

namespace zod::testing {
namespace disk_processes_test {
namespace {

constexpr char kTable[] = "Filers";


// One record as the parent reads it back.
struct FilerRow {
    int64_t ID = 0;
    std::string Name;
    int32_t Amount = 0;
    bool operator<(const FilerRow& other) const {
        return std::tie(ID, Name, Amount) < std::tie(other.ID, other.Name, other.Amount);
    }
    bool operator==(const FilerRow& other) const = default;
};

// Inserts one record through the cursor, committed on its own unless the
// session is in a transaction. No test assertions: children call it.
void InsertFiler(DiskCursor& cursor, const std::string& name, int32_t amount) {
    cursor.Prepare();
    TZODVariant value;
    value.SetAsString(name);
    cursor.Set(fName, value);
    value.SetAsInteger(amount);
    cursor.Set(fAmount, value);
    if (!cursor.Insert()) throw std::runtime_error("insert of " + name + " refused");
}

FilerRow RowOf(DiskCursor& cursor) {
    TZODVariant value;
    FilerRow row;
    cursor.GetFieldValue(value, fID, true);
    row.ID = value.GetAsLargeInt();
    cursor.GetFieldValue(value, fName, true);
    row.Name = value.GetAsString();
    cursor.GetFieldValue(value, fAmount, true);
    row.Amount = value.GetAsInteger();
    return row;
}

std::vector<FilerRow> RowsAlong(DiskCursor& cursor, const std::string& index) {
    cursor.UseIndex(index);
    std::vector<FilerRow> rows;
    cursor.SetToBegin();
    while (cursor.Step(gmNext) == grOK) rows.push_back(RowOf(cursor));
    return rows;
}

class DiskProcesses : public ::testing::Test {
protected:
    DiskProcesses() : path_(dir_.File("quillory.zdb")) {}

    const std::string& Path() const { return path_; }

    // The database with the empty Filers table; every object on it is
    // gone when this returns, so that no child inherits an open handle
    // (and with it the parent's locks).
    void CreateDatabaseWithTable() {
        {
            TZODDiskDatabaseData database(path_, files_, clock_);
            database.MaxConnections = 16;
            database.CreateDatabase();
        }
        DiskProcess process(files_, path_, clock_);
        DiskSession& session = process.Connect(true);
        process.CreateFilers(session, kTable);
        process.Disconnect(session);
    }

    // Opens the file as a new process would, single-user, checks that it
    // needs no repair and verifies the table: the page index adds up to
    // the record count, the natural order and every index hold the same
    // records, each index in its order, the keys distinct. Answers the
    // records sorted by key.
    std::vector<FilerRow> OpenAndVerify() {
        DiskProcess process(files_, path_, clock_);
        DiskSession& session = process.Connect(false);
        EXPECT_FALSE(session.NeedRepair);
        DiskCursor& cursor = process.Open(session, kTable);
        EXPECT_NO_THROW(cursor.Disk().DiskRecords()->VerifyPageIndex(session.SessionID));

        std::vector<FilerRow> natural = RowsAlong(cursor, "");
        EXPECT_EQ(cursor.TableData->InternalGetRecordCount(cursor), static_cast<int64_t>(natural.size()));
        std::sort(natural.begin(), natural.end());

        const std::vector<FilerRow> byKey = RowsAlong(cursor, "PK");
        for (size_t i = 1; i < byKey.size(); ++i)
            EXPECT_LT(byKey[i - 1].ID, byKey[i].ID) << "key order broken at " << i;
        EXPECT_EQ(byKey, natural) << "primary index and records differ";

        std::vector<FilerRow> byName = RowsAlong(cursor, "ByName");
        for (size_t i = 1; i < byName.size(); ++i)
            EXPECT_LE(byName[i - 1].Name, byName[i].Name) << "name order broken at " << i;
        std::sort(byName.begin(), byName.end());
        EXPECT_EQ(byName, natural) << "name index and records differ";

        cursor.Close();
        process.Disconnect(session);
        return natural;
    }

    // A child's ending, expected clean.
    static void ExpectSucceeded(const ChildEnd& end, int child) {
        EXPECT_TRUE(end.Exited && end.ExitCode == 0)
            << "child " << child << " exit " << end.ExitCode << " signal " << end.Signal << ": " << end.Report;
    }

    platform::testing::TempDir dir_{platform::testing::TempPlace::Memory};
    std::string path_;
    platform::OsFileSystem files_;
    platform::ManualClock clock_;
    platform::ScopedClock scopedClock_{clock_};
};

// A child's insert run: waits at the gate, then opens the database
// multi-user and inserts `count` records, each committed alone.
int InsertRun(const std::string& path, int child, int count, StartGate& gate) {
    gate.WaitInChild();
    platform::OsFileSystem files;
    platform::Clock& clock = platform::SystemClock();
    platform::ScopedClock scoped(clock);
    DiskProcess process(files, path, clock);
    DiskSession& session = process.Connect(true);
    DiskCursor& cursor = process.Open(session, kTable);
    for (int i = 0; i < count; ++i)
        InsertFiler(cursor, "c" + std::to_string(child) + "-" + std::to_string(i), child * 100000 + i);
    cursor.Close();
    process.Disconnect(session);
    return 0;
}

TEST_F(DiskProcesses, ConcurrentInsertsOfFourProcessesKeepEveryRecordAndKey) {
    constexpr int kChildren = 4;
    constexpr int kPerChild = 2500;
    CreateDatabaseWithTable();

    StartGate gate;
    ASSERT_TRUE(gate.Valid());
    std::vector<std::unique_ptr<ForkedChild>> children;
    for (int child = 0; child < kChildren; ++child) {
        children.push_back(std::make_unique<ForkedChild>(
            [&, child](const auto&) { return InsertRun(Path(), child, kPerChild, gate); }));
        ASSERT_TRUE(children.back()->Started());
    }
    gate.Open();
    for (int child = 0; child < kChildren; ++child) ExpectSucceeded(children[child]->Wait(), child);

    const std::vector<FilerRow> rows = OpenAndVerify();
    ASSERT_EQ(rows.size(), static_cast<size_t>(kChildren * kPerChild));
    std::set<int64_t> keys;
    std::map<int, std::set<int32_t>> amountsByChild;
    for (const FilerRow& row : rows) {
        keys.insert(row.ID);
        const int child = row.Amount / 100000;
        EXPECT_EQ(row.Name, "c" + std::to_string(child) + "-" + std::to_string(row.Amount % 100000));
        amountsByChild[child].insert(row.Amount % 100000);
    }
    EXPECT_EQ(keys.size(), rows.size());
    EXPECT_EQ(*keys.begin(), 1);
    EXPECT_EQ(*keys.rbegin(), kChildren * kPerChild);
    for (int child = 0; child < kChildren; ++child)
        EXPECT_EQ(amountsByChild[child].size(), static_cast<size_t>(kPerChild)) << "child " << child;
}

// ---- A process killed inside a commit.

constexpr int kCommittedAlone = 5;     // records committed one by one first
constexpr int kCommittedTogether = 60; // then in one transaction
constexpr int kInterrupted = 150;      // the transaction whose commit is killed

struct KillCase {
    const char* Where;
    KillPoint Point;
    bool Committed; // whether the interrupted transaction was durable already
};

// The child: commits its records, arms the kill and commits a transaction
// that dies at the kill point. Exit code 3: the commit ended without the
// kill.
int KilledRun(const std::string& path, const KillPoint& point) {
    platform::OsFileSystem os;
    KillingFileSystem files(os);
    YieldingClock clock;
    platform::ScopedClock scoped(clock);
    DiskProcess process(files, path, clock);
    DiskSession& session = process.Connect(true);
    DiskCursor& cursor = process.Open(session, kTable);
    int amount = 0;
    for (int i = 0; i < kCommittedAlone; ++i, ++amount) InsertFiler(cursor, "alone" + std::to_string(i), amount);
    session.StartTransaction();
    for (int i = 0; i < kCommittedTogether; ++i, ++amount) InsertFiler(cursor, "together" + std::to_string(i), amount);
    session.Commit(false);
    session.StartTransaction();
    for (int i = 0; i < kInterrupted; ++i, ++amount) InsertFiler(cursor, "lost" + std::to_string(i), amount);
    files.Arm(point);
    session.Commit(false);
    return 3;
}

TEST_F(DiskProcesses, AProcessKilledInACommitLeavesTheLastCommittedState) {
    const KillCase cases[] = {
        {"at the journal's sync", {KilledFile::Journal, KilledCall::Sync, 1}, false},
        {"after the journal's sync, before the header's State 1", {KilledFile::Database, KilledCall::Write, 1}, false},
        {"after the header's State 1, before the first page", {KilledFile::Database, KilledCall::Write, 2}, false},
        {"between page writes", {KilledFile::Database, KilledCall::Write, 4}, false},
        {"after the page writes, before their sync", {KilledFile::Database, KilledCall::Sync, 1}, false},
        {"after the header's State 2, before its sync", {KilledFile::Database, KilledCall::Sync, 2}, true},
        {"before the journal is emptied", {KilledFile::Journal, KilledCall::Open, 2}, true},
        {"before the journal is cut to nothing", {KilledFile::Journal, KilledCall::SetSize, 2}, true},
    };
    for (const KillCase& k : cases) {
        SCOPED_TRACE(k.Where);
        std::filesystem::remove(Path());
        std::filesystem::remove(Path() + "-journal");
        CreateDatabaseWithTable();

        ForkedChild child([&](const auto&) { return KilledRun(Path(), k.Point); });
        ASSERT_TRUE(child.Started());
        const ChildEnd end = child.Wait();
        ASSERT_EQ(end.Signal, SIGKILL) << "exit " << end.ExitCode << ": " << end.Report;

        const std::vector<FilerRow> rows = OpenAndVerify();
        std::set<std::string> names;
        for (const FilerRow& row : rows) names.insert(row.Name);
        std::set<std::string> expected;
        for (int i = 0; i < kCommittedAlone; ++i) expected.insert("alone" + std::to_string(i));
        for (int i = 0; i < kCommittedTogether; ++i) expected.insert("together" + std::to_string(i));
        if (k.Committed)
            for (int i = 0; i < kInterrupted; ++i) expected.insert("lost" + std::to_string(i));
        EXPECT_EQ(names, expected);
        EXPECT_EQ(rows.size(), expected.size());

        // The file takes new commits after the crash, with keys beyond
        // every one it kept.
        {
            DiskProcess process(files_, Path(), clock_);
            DiskSession& session = process.Connect(true);
            DiskCursor& cursor = process.Open(session, kTable);
            InsertFiler(cursor, "after", 0);
            cursor.Close();
            process.Disconnect(session);
        }
        const std::vector<FilerRow> after = OpenAndVerify();
        ASSERT_EQ(after.size(), rows.size() + 1);
        EXPECT_EQ(after.back().Name, "after");
        EXPECT_GT(after.back().ID, rows.empty() ? 0 : rows.back().ID);
    }
}

} // namespace
} // namespace disk_processes_test
} // namespace zod::testing
