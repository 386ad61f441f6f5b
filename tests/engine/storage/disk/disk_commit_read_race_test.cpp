// Reads that race another process's commit. Forked children share one new
// encrypted multi-user database file: writers append records to one table
// in transactions (and create small tables when missing), writing every
// page in two halves with a pause between (tearing_file_system.h), while
// readers keep doing the reads that take no lock the committer waits for:
// opening the table (its metadata and header pages), rolling back an empty
// transaction (every open table's header is re-read), and looking tables up
// in the table list. Every page such a read brings in from the file must be
// whole: a page caught half-written fails its checksum (30446). After the
// run, the table holds exactly the records the writers committed.
//
// The files live on /dev/shm when there is one, so that the commits' syncs
// cost nothing and thousands of reads meet hundreds of commits in moments.
// Children wait for each other's locks on the system clock, as the
// program does: the holder is another process.
#include "tests/engine/storage/disk/disk_fixture.h"
#include "tests/engine/storage/disk/process_runner.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/engine/storage/disk/tearing_file_system.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/disk/disk_record_manager.h"
#include "engine/storage/disk/system_files_errors.h"

#include <filesystem>
#include <functional>
#include <limits>

#include <stdlib.h>

namespace zod::testing {
namespace disk_commit_read_race_test {
namespace {

constexpr char kTable[] = "Filers";
constexpr char kPassword[] = "race-secret";
// Writes of a page or more go to the file in two halves, 200 yields apart.
constexpr int32_t kTornWriteSize = 4096;
constexpr int kTornWritePauses = 200;
// Readers step through the whole table every this many rounds.
constexpr int kScanEvery = 100;


// The table lock refusals a child may meet while others hold the table,
// the tables lock or the header; anything else ends the child.
bool IsLockRefusal(const EZODException& error) {
    switch (error.NativeError()) {
    case 20209: // the table is locked
    case 20210: // the database tables are locked
    case 20213: // the header is locked
    case 20233: // a commit's write locks
    case kErrTableListDuplicate: // another process created the table first
        return true;
    default:
        return false;
    }
}

void InsertFiler(DiskCursor& cursor, const std::string& name, int32_t amount) {
    cursor.Prepare();
    TZODVariant value;
    value.SetAsString(name);
    cursor.Set(fName, value);
    value.SetAsInteger(amount);
    cursor.Set(fAmount, value);
    if (!cursor.Insert()) throw std::runtime_error("insert of " + name + " refused");
}

// One process of the run: opens the file multi-user with the password.
// A writer's file system tears its page writes (tearing_file_system.h).
struct RaceProcess {
    RaceProcess(const std::string& path, bool tearing)
        : files(os, tearing ? kTornWriteSize : std::numeric_limits<int32_t>::max(), kTornWritePauses),
          clock(platform::SystemClock()),
          scoped(clock),
          process(files, path, clock) {
        process.Database().Password = TZODPassword{kPassword, 2};
        session = &process.Connect(true);
    }
    platform::OsFileSystem os;
    TearingFileSystem files;
    platform::Clock& clock;
    platform::ScopedClock scoped;
    DiskProcess process;
    DiskSession* session = nullptr;
};

// A writer: `rounds` transactions of `perRound` records each, every one
// preceded by the creation of a small table of its own when the table list
// lacks it (so the table list grows a page now and then). Reports the
// number of records it committed.
int WriterRun(const std::string& path, int child, int rounds, int perRound, StartGate& gate,
              const std::function<void(const std::string&)>& report) {
    gate.WaitInChild();
    RaceProcess race(path, true);
    DiskCursor& cursor = race.process.Open(*race.session, kTable);
    int committed = 0;
    for (int round = 0; round < rounds; ++round) {
        const std::string small = "Small" + std::to_string(child) + "-" + std::to_string(round);
        try {
            if (!race.process.Database().TableInList(small)) race.process.CreateFilers(*race.session, small);
        } catch (const EZODException& error) {
            if (!IsLockRefusal(error)) throw;
        }
        race.session->StartTransaction();
        try {
            for (int i = 0; i < perRound; ++i)
                InsertFiler(cursor, "w" + std::to_string(child) + "-" + std::to_string(round * perRound + i),
                            child * 100000 + round * perRound + i);
            race.session->Commit(false);
            committed += perRound;
        } catch (const EZODException& error) {
            race.session->Rollback();
            if (!IsLockRefusal(error)) throw;
        }
    }
    cursor.Close();
    race.process.Disconnect(*race.session);
    report(std::to_string(committed));
    return 0;
}

// A reader: `rounds` times opens the table afresh (its files are read with
// no table lock yet), rolls back an empty transaction (the open table's
// header is re-read after the locks are gone), looks the small tables up,
// counts the records under the read lock and, now and then, steps through
// them all.
int ReaderRun(const std::string& path, int rounds, StartGate& gate) {
    gate.WaitInChild();
    RaceProcess race(path, false);
    const char* step = "";
    // Names the read that failed in the child's report.
    auto run = [&step](const char* name, const std::function<void()>& read) {
        step = name;
        read();
    };
    for (int round = 0; round < rounds; ++round) {
        try {
            DiskCursor* cursor = nullptr;
            run("opening the table", [&] { cursor = &race.process.Open(*race.session, kTable); });
            run("rolling back", [&] {
                race.session->StartTransaction();
                race.session->Rollback();
            });
            run("looking a table up", [&] { (void)race.process.Database().TableInList("Small0-" + std::to_string(round)); });
            run("counting", [&] {
                if (cursor->TableData->InternalGetRecordCount(*cursor) < 0) throw std::runtime_error("negative count");
            });
            if (round % kScanEvery == 0)
                run("scanning", [&] {
                    cursor->SetToBegin();
                    while (cursor->Step(gmNext) == grOK) {
                    }
                });
            race.process.Drop(*cursor);
        } catch (const EZODException& error) {
            if (!IsLockRefusal(error)) throw std::runtime_error(std::string(step) + ": " + error.what());
        }
    }
    race.process.Disconnect(*race.session);
    return 0;
}

class DiskCommitReadRace : public ::testing::Test {
protected:
    DiskCommitReadRace() : path_(dir_.File("race.zdb")) {}

    // The new encrypted file with the empty table; nothing of it stays open,
    // so that no child inherits a handle.
    void CreateDatabaseWithTable() {
        {
            TZODDiskDatabaseData database(path_, files_, clock_);
            database.MaxConnections = 16;
            database.Password = TZODPassword{kPassword, 2};
            database.CreateDatabase();
        }
        DiskProcess process(files_, path_, clock_);
        process.Database().Password = TZODPassword{kPassword, 2};
        DiskSession& session = process.Connect(true);
        process.CreateFilers(session, kTable);
        process.Disconnect(session);
    }

    // The table's record count, after its page index is checked against it.
    int64_t VerifiedRecordCount() {
        DiskProcess process(files_, path_, clock_);
        process.Database().Password = TZODPassword{kPassword, 2};
        DiskSession& session = process.Connect(false);
        EXPECT_FALSE(session.NeedRepair);
        DiskCursor& cursor = process.Open(session, kTable);
        EXPECT_NO_THROW(cursor.Disk().DiskRecords()->VerifyPageIndex(session.SessionID));
        int64_t stepped = 0;
        cursor.SetToBegin();
        while (cursor.Step(gmNext) == grOK) ++stepped;
        const int64_t count = cursor.TableData->InternalGetRecordCount(cursor);
        EXPECT_EQ(stepped, count);
        cursor.Close();
        process.Disconnect(session);
        return count;
    }

    platform::testing::TempDir dir_{platform::testing::TempPlace::Memory};
    std::string path_;
    platform::OsFileSystem files_;
    platform::ManualClock clock_;
    platform::ScopedClock scopedClock_{clock_};
};

TEST_F(DiskCommitReadRace, ReadsOutsideTableLocksNeverSeeAHalfWrittenPage) {
    constexpr int kWriters = 2;
    constexpr int kReaders = 2;
    constexpr int kRounds = 40;
    constexpr int kPerRound = 30;
    constexpr int kReaderRounds = 400;
    CreateDatabaseWithTable();

    StartGate gate;
    ASSERT_TRUE(gate.Valid());
    std::vector<std::unique_ptr<ForkedChild>> writers;
    std::vector<std::unique_ptr<ForkedChild>> readers;
    for (int child = 0; child < kWriters; ++child) {
        writers.push_back(std::make_unique<ForkedChild>([&, child](const auto& report) {
            return WriterRun(path_, child, kRounds, kPerRound, gate, report);
        }));
        ASSERT_TRUE(writers.back()->Started());
    }
    for (int child = 0; child < kReaders; ++child) {
        readers.push_back(std::make_unique<ForkedChild>([&](const auto&) { return ReaderRun(path_, kReaderRounds, gate); }));
        ASSERT_TRUE(readers.back()->Started());
    }
    gate.Open();

    int64_t committed = 0;
    for (int child = 0; child < kWriters; ++child) {
        const ChildEnd end = writers[child]->Wait();
        EXPECT_TRUE(end.Exited && end.ExitCode == 0)
            << "writer " << child << " exit " << end.ExitCode << " signal " << end.Signal << ": " << end.Report;
        if (end.Exited && end.ExitCode == 0) committed += std::stoll(end.Report);
    }
    for (int child = 0; child < kReaders; ++child) {
        const ChildEnd end = readers[child]->Wait();
        EXPECT_TRUE(end.Exited && end.ExitCode == 0)
            << "reader " << child << " exit " << end.ExitCode << " signal " << end.Signal << ": " << end.Report;
    }
    EXPECT_GT(committed, 0);
    EXPECT_EQ(VerifiedRecordCount(), committed);
}

} // namespace
} // namespace disk_commit_read_race_test
} // namespace zod::testing
