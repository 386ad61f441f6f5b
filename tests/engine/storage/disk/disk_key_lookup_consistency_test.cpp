// Multi-user searches by key against other connections' commits. A search
// that follows an earlier one of the same session may run without the read
// lock (while nothing changed since, disk_read_lease.h): it must still see
// every commit that ended before it began, never a record half of one
// version and half of another, and must still wait for another
// connection's write lock as a locked search does. Checked with a second
// connection of the same process (memory and real files), with real
// processes taking turns, and with a real process committing while the
// searches run.
#include "tests/engine/storage/disk/disk_fixture.h"
#include "tests/engine/storage/disk/process_runner.h"
#include "tests/platform/files/temp_dir.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/disk/disk_table_errors.h"
#include "platform/files/fault_injecting_file_system.h"
#include "platform/files/memory_file_system.h"
#include "platform/files/os_file_system.h"

#include <functional>
#include <map>
#include <ostream>
#include <stdexcept>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace zod::testing {
namespace disk_key_lookup_consistency_test {
namespace {

constexpr char kTable[] = "Filers";

// Every record's name and amount carry its version together, so a record
// read half of one version and half of another shows.
std::string VersionName(int64_t id, int32_t version) {
    return "v" + std::to_string(version) + "-" + std::to_string(id);
}

// What a search by key found: the version of a whole record, or nothing.
struct Found {
    bool Present = false;
    int32_t Version = -1;
    bool operator==(const Found&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Found& found) {
    return found.Present ? out << "version " << found.Version : out << "absent";
}

// Searches `id` on the primary index and reads the record found.
Found SearchByKey(DiskCursor& cursor, int64_t id) {
    std::vector<uint8_t> key(static_cast<size_t>(cursor.KeyBufferSize));
    cursor.InitKeyBuffer(key.data());
    TZODVariant value;
    value.SetAsLargeInt(id);
    cursor.SetFieldValue(value, fID, key.data(), true);
    cursor.KeyBuffer = key.data();
    const bool found = cursor.TableData->FindKey(cursor, ctEqual);
    cursor.KeyBuffer = nullptr;
    if (!found) return {};
    if (cursor.Step(gmCurrent) != grOK) return {};
    TZODVariant field;
    cursor.GetFieldValue(field, fAmount, true);
    const int32_t version = field.GetAsInteger();
    cursor.GetFieldValue(field, fName, true);
    EXPECT_EQ(field.GetAsString(), VersionName(id, version)) << "record " << id << " mixes two versions";
    return {true, version};
}

void Write(DiskCursor& cursor, int64_t id, int32_t version) {
    TZODVariant value;
    value.SetAsString(VersionName(id, version));
    cursor.Set(fName, value);
    value.SetAsInteger(version);
    cursor.Set(fAmount, value);
}

// Positions `cursor` on the record of `id` by walking in record order.
bool WalkTo(DiskCursor& cursor, int64_t id) {
    TZODVariant value;
    cursor.SetToBegin();
    while (cursor.Step(gmNext) == grOK) {
        cursor.GetFieldValue(value, fID, true);
        if (value.GetAsLargeInt() == id) return true;
    }
    return false;
}

// Inserts a record of version `version`; answers its key.
int64_t InsertVersion(DiskCursor& cursor, int32_t version) {
    cursor.Prepare();
    Write(cursor, 0, version);
    if (!cursor.Insert()) throw std::runtime_error("insert refused");
    TZODVariant value;
    cursor.GetFieldValue(value, fID, true);
    const int64_t id = value.GetAsLargeInt();
    if (!cursor.Update([&] { Write(cursor, id, version); })) throw std::runtime_error("update refused");
    return id;
}

void UpdateVersion(DiskCursor& cursor, int64_t id, int32_t version) {
    if (!WalkTo(cursor, id)) throw std::runtime_error("no record " + std::to_string(id));
    if (!cursor.Update([&] { Write(cursor, id, version); })) throw std::runtime_error("update refused");
}

void DeleteRecord(DiskCursor& cursor, int64_t id) {
    if (!WalkTo(cursor, id)) throw std::runtime_error("no record " + std::to_string(id));
    if (!cursor.Delete()) throw std::runtime_error("delete refused");
}

// The table's records: key -> version.
using Model = std::map<int64_t, int32_t>;

// Searches every key of `model` and one past its end, twice (the second
// round on what the first left), and checks each against the model.
void ExpectSearchesMatch(DiskCursor& cursor, const Model& model, int64_t highestKey) {
    for (int round = 0; round < 2; ++round) {
        for (int64_t id = 1; id <= highestKey + 1; ++id) {
            const auto it = model.find(id);
            const Found expected = it == model.end() ? Found{} : Found{true, it->second};
            EXPECT_EQ(SearchByKey(cursor, id), expected) << "key " << id << ", round " << round;
        }
    }
}

// ---- Two connections of one process

class DiskKeyLookupConnections : public DiskTest {};

// The reader searches (and so may leave its searches a lease), the writer
// changes the table and commits, and the reader's next searches see the
// commit. Each case starts from the table the cases before it left.
TEST_P(DiskKeyLookupConnections, SearchesSeeEveryCommitOfTheOtherConnection) {
    CreateDatabase();
    auto first = NewProcess();
    auto second = NewProcess();
    DiskSession& readerSession = first->Connect(true);
    DiskSession& writerSession = second->Connect(true);
    first->CreateFilers(readerSession, kTable);
    DiskCursor& reader = first->Open(readerSession, kTable);
    DiskCursor& writer = second->Open(writerSession, kTable);
    reader.UseIndex("PK");
    Model model;
    // Enough records for several record and index pages.
    writerSession.StartTransaction();
    for (int i = 0; i < 400; ++i) model[InsertVersion(writer, 0)] = 0;
    writerSession.Commit(false);
    int64_t highest = model.rbegin()->first;

    struct Case {
        const char* Name;
        std::function<void()> Change; // changes `writer` and `model`, commits
    };
    const Case cases[] = {
        {"one record updated",
         [&] {
             UpdateVersion(writer, 7, 1);
             model[7] = 1;
         }},
        {"records on several pages updated in one transaction",
         [&] {
             writerSession.StartTransaction();
             for (const int64_t id : {1, 150, 399}) {
                 UpdateVersion(writer, id, 2);
                 model[id] = 2;
             }
             writerSession.Commit(false);
         }},
        {"a record deleted",
         [&] {
             DeleteRecord(writer, 150);
             model.erase(150);
         }},
        {"a record added past the last key",
         [&] {
             const int64_t id = InsertVersion(writer, 3);
             model[id] = 3;
             highest = std::max(highest, id);
         }},
        {"nothing changed", [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ExpectSearchesMatch(reader, model, highest);
        c.Change();
        ExpectSearchesMatch(reader, model, highest);
    }

    // A change not yet committed stays unseen; its commit shows at once.
    writerSession.StartTransaction();
    UpdateVersion(writer, 9, 4);
    ExpectSearchesMatch(reader, model, highest);
    writerSession.Commit(false);
    model[9] = 4;
    ExpectSearchesMatch(reader, model, highest);
}

// Another connection's write lock stops a search that follows a successful
// one as it stops the first: the reader does not read past a writer that
// holds the table.
TEST_P(DiskKeyLookupConnections, SearchesStillWaitForAnotherConnectionsWriteLock) {
    CreateDatabase();
    auto first = NewProcess();
    auto second = NewProcess();
    DiskSession& readerSession = first->Connect(true);
    DiskSession& writerSession = second->Connect(true);
    first->CreateFilers(readerSession, kTable);
    DiskCursor& reader = first->Open(readerSession, kTable);
    DiskCursor& writer = second->Open(writerSession, kTable);
    reader.UseIndex("PK");
    const int64_t id = InsertVersion(writer, 0);
    ASSERT_EQ(SearchByKey(reader, id), (Found{true, 0}));
    ASSERT_EQ(SearchByKey(reader, id), (Found{true, 0}));

    ASSERT_TRUE(writer.Disk().LockTable(writerSession.SessionID, ltWrite, true, 20, 1));
    try {
        SearchByKey(reader, id);
        ADD_FAILURE() << "the search read past the other connection's write lock";
    } catch (const EZODException& error) {
        EXPECT_EQ(error.NativeError(), kErrDiskFindKeyLocked);
    }
    ASSERT_TRUE(writer.Disk().UnlockTable(writerSession.SessionID, ltWrite, false));
    EXPECT_EQ(SearchByKey(reader, id), (Found{true, 0}));
}

INSTANTIATE_TEST_SUITE_P(Files, DiskKeyLookupConnections,
                         ::testing::Values(FileSystemKind::Memory, FileSystemKind::Os), FileSystemName);

// A search that follows another with nothing changed in between takes fewer
// locks than the first (it needs no read lock of its own), and one after
// another connection's commit takes the read lock again.
TEST(DiskKeyLookupLocks, RepeatedSearchesTakeNoReadLockUntilSomethingIsCommitted) {
    platform::MemoryFileSystem memory;
    platform::FaultInjectingFileSystem files(memory);
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    const std::string path = "/db/lookups.zdb";
    {
        TZODDiskDatabaseData database(path, files, clock);
        database.CreateDatabase();
    }
    DiskProcess first(files, path, clock);
    DiskProcess second(files, path, clock);
    DiskSession& readerSession = first.Connect(true);
    DiskSession& writerSession = second.Connect(true);
    first.CreateFilers(readerSession, kTable);
    DiskCursor& reader = first.Open(readerSession, kTable);
    DiskCursor& writer = second.Open(writerSession, kTable);
    reader.UseIndex("PK");
    const int64_t id = InsertVersion(writer, 0);

    auto locksTakenBy = [&](const std::function<void()>& work) {
        const uint64_t before = files.Calls(platform::FileCall::Lock);
        work();
        return files.Calls(platform::FileCall::Lock) - before;
    };
    const uint64_t firstSearch = locksTakenBy([&] { EXPECT_EQ(SearchByKey(reader, id), (Found{true, 0})); });
    const uint64_t repeated = locksTakenBy([&] { EXPECT_EQ(SearchByKey(reader, id), (Found{true, 0})); });
    EXPECT_LT(repeated, firstSearch);
    UpdateVersion(writer, id, 1);
    const uint64_t afterCommit = locksTakenBy([&] { EXPECT_EQ(SearchByKey(reader, id), (Found{true, 1})); });
    EXPECT_GT(afterCommit, repeated);
}

// ---- Real processes

class DiskKeyLookupProcesses : public ::testing::Test {
protected:
    DiskKeyLookupProcesses() : path_(dir_.File("lookups.zdb")) {}

    // The file with `count` records of version 0; nothing of it stays open,
    // so that no child inherits a handle. Answers the model.
    Model CreateTable(int count) {
        {
            TZODDiskDatabaseData database(path_, files_, platform::SystemClock());
            database.CreateDatabase();
        }
        DiskProcess process(files_, path_, platform::SystemClock());
        DiskSession& session = process.Connect(true);
        process.CreateFilers(session, kTable);
        DiskCursor& cursor = process.Open(session, kTable);
        Model model;
        session.StartTransaction();
        for (int i = 0; i < count; ++i) model[InsertVersion(cursor, 0)] = 0;
        session.Commit(false);
        process.Disconnect(session);
        return model;
    }

    platform::testing::TempDir dir_{platform::testing::TempPlace::Memory};
    std::string path_;
    platform::OsFileSystem files_;
    platform::ScopedClock scopedClock_{platform::SystemClock()};
};

// The other process commits one change per turn while this one waits; the
// searches after each turn see exactly what was committed.
TEST_F(DiskKeyLookupProcesses, SearchesAfterAnotherProcessCommittedSeeItsCommit) {
    constexpr int kRecords = 120;
    constexpr int kTurns = 3;
    Model model = CreateTable(kRecords);
    int64_t highest = model.rbegin()->first;
    StartGate turns[kTurns];
    int committed[2] = {-1, -1};
    ASSERT_EQ(::pipe(committed), 0);
    // Turn 1 updates every record, turn 2 deletes every fifth and updates
    // the rest, turn 3 adds five records.
    auto change = [](DiskCursor& cursor, DiskSession& session, int turn, Model& records) {
        session.StartTransaction();
        std::vector<int64_t> ids;
        for (const auto& [id, version] : records) ids.push_back(id);
        if (turn == 3) {
            for (int i = 0; i < 5; ++i) records[InsertVersion(cursor, turn)] = turn;
        } else {
            for (const int64_t id : ids) {
                if (turn == 2 && id % 5 == 0) {
                    DeleteRecord(cursor, id);
                    records.erase(id);
                } else {
                    UpdateVersion(cursor, id, turn);
                    records[id] = turn;
                }
            }
        }
        session.Commit(false);
    };
    ForkedChild child([&](const auto& report) {
        ::close(committed[0]);
        Model records = model;
        DiskProcess process(files_, path_, platform::SystemClock());
        DiskSession& session = process.Connect(true);
        DiskCursor& cursor = process.Open(session, kTable);
        for (int turn = 1; turn <= kTurns; ++turn) {
            turns[turn - 1].WaitInChild();
            change(cursor, session, turn, records);
            const char done = static_cast<char>(turn);
            if (::write(committed[1], &done, 1) != 1) return 2;
        }
        process.Disconnect(session);
        report("ok");
        return 0;
    });
    ::close(committed[1]);
    ASSERT_TRUE(child.Started());

    DiskProcess process(files_, path_, platform::SystemClock());
    DiskSession& session = process.Connect(true);
    DiskCursor& cursor = process.Open(session, kTable);
    cursor.UseIndex("PK");
    for (int turn = 1; turn <= kTurns; ++turn) {
        SCOPED_TRACE("turn " + std::to_string(turn));
        ExpectSearchesMatch(cursor, model, highest);
        turns[turn - 1].Open();
        char done = 0;
        ASSERT_EQ(::read(committed[0], &done, 1), 1);
        ASSERT_EQ(done, turn);
        // The same change on the model: the child's keys are drawn alike.
        if (turn == 3) {
            for (int i = 0; i < 5; ++i) model[++highest] = turn;
        } else {
            for (auto it = model.begin(); it != model.end();) {
                if (turn == 2 && it->first % 5 == 0) {
                    it = model.erase(it);
                } else {
                    (it++)->second = turn;
                }
            }
        }
        ExpectSearchesMatch(cursor, model, highest);
    }
    ::close(committed[0]);
    const ChildEnd end = child.Wait();
    EXPECT_TRUE(end.Exited && end.ExitCode == 0) << end.ExitCode << " " << end.Signal << ": " << end.Report;
}

// The other process commits version after version of every record while
// this one searches them: every record found is whole, no record goes back
// to an older version, and once the other process ended every search finds
// its last version.
TEST_F(DiskKeyLookupProcesses, SearchesDuringAnotherProcessesCommitsNeverGoBack) {
    constexpr int kRecords = 40;
    constexpr int kVersions = 30;
    const Model model = CreateTable(kRecords);
    StartGate gate;
    ForkedChild child([&](const auto& report) {
        gate.WaitInChild();
        DiskProcess process(files_, path_, platform::SystemClock());
        DiskSession& session = process.Connect(true);
        DiskCursor& cursor = process.Open(session, kTable);
        for (int32_t version = 1; version <= kVersions; ++version) {
            session.StartTransaction();
            for (const auto& [id, old] : model) UpdateVersion(cursor, id, version);
            session.Commit(false);
        }
        process.Disconnect(session);
        report("ok");
        return 0;
    });
    ASSERT_TRUE(child.Started());

    DiskProcess process(files_, path_, platform::SystemClock());
    DiskSession& session = process.Connect(true);
    DiskCursor& cursor = process.Open(session, kTable);
    cursor.UseIndex("PK");
    std::map<int64_t, int32_t> seen;
    for (const auto& [id, version] : model) seen[id] = 0;
    gate.Open();
    // Until every record shows the last version (bounded, so that a search
    // that never sees it fails instead of hanging).
    bool allLast = false;
    for (int round = 0; round < 100000 && !allLast && !HasFailure(); ++round) {
        allLast = true;
        for (auto& [id, last] : seen) {
            const Found found = SearchByKey(cursor, id);
            ASSERT_TRUE(found.Present) << "record " << id;
            EXPECT_GE(found.Version, last) << "record " << id << " went back";
            EXPECT_LE(found.Version, kVersions);
            last = found.Version;
            allLast = allLast && last == kVersions;
        }
    }
    const ChildEnd end = child.Wait();
    EXPECT_TRUE(end.Exited && end.ExitCode == 0) << end.ExitCode << " " << end.Signal << ": " << end.Report;
    EXPECT_TRUE(allLast);
    for (const auto& [id, last] : seen) EXPECT_EQ(SearchByKey(cursor, id), (Found{true, kVersions})) << id;
}

} // namespace
} // namespace disk_key_lookup_consistency_test
} // namespace zod::testing
