// The disk database: creating and opening the file, sessions and their
// modes (multi-user slots, single-user holds, exclusive opens), object
// IDs, the table list, the tables lock, and commits whose table locks
// cannot be upgraded. "Processes" are database objects of their own on one
// file, whose locks conflict as two processes' do.
#include "tests/engine/storage/disk/disk_fixture.h"

#include "engine/storage/disk/disk_database_errors.h"
#include "engine/storage/disk/disk_page_manager.h"
#include "tests/support/engine_error.h"

namespace zod::testing {
namespace disk_database_test {
namespace {

using DiskDatabase = DiskTest;

// The tests expect this code in two situations: when MaxConnections sessions already hold the
// slots, and when a single-user process keeps every slot for itself.
constexpr int32_t kErrNoFreeSlot = 20094;

// Both sessions belong to one database object, so the clash is between its own sessions and not
// between file locks. A Code of 0 marks a pair that is accepted, which is the case when both flags
// are equal.
TEST_P(DiskDatabase, SessionsOfOneObjectShareOneMode) {
    struct Case {
        bool FirstMultiUser;
        bool SecondMultiUser;
        int32_t Code;
    };
    const Case cases[] = {
        {true, false, kErrDiskModeConflict},
        {false, true, kErrDiskModeConflict},
        {true, true, 0},
        {false, false, 0},
    };
    CreateDatabase();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.FirstMultiUser) + std::to_string(c.SecondMultiUser));
        // Each pair needs an object of its own: when it goes out of scope, DiskProcess unregisters
        // its sessions, so no mode carries over to the next pair.
        auto process = NewProcess();
        DiskSession& first = process->Connect(c.FirstMultiUser);
        EXPECT_EQ(first.MultiUser, c.FirstMultiUser);
        const std::string message = EngineErrorMessage([&] { process->Connect(c.SecondMultiUser); });
        if (c.Code == 0) {
            EXPECT_EQ(message, "");
        } else {
            // Position 0 means that the message must start with this text, while more may follow.
            // The literal has to match the engine's message letter for letter, spelling included.
            EXPECT_EQ(message.find("Cannot open database in multi-user and signle-user mode at the same time"), 0U);
            // The refused session must not stay in the list; the one left is the first.
            EXPECT_EQ(process->Database().Sessions.size(), 1U);
        }
    }
}

TEST_P(DiskDatabase, MultiUserSessionsTakeSlotsUpToMaxConnections) {
    CreateDatabase(2);
    auto first = NewProcess();
    auto second = NewProcess();
    DiskSession& a = first->Connect(true);
    DiskSession& b = second->Connect(true);
    // The limit was set on the object that created the file, and DiskProcess sets none, so the 2
    // seen here was read from the file.
    EXPECT_EQ(first->Database().MaxConnections, 2);
    EXPECT_NE(a.SessionID, b.SessionID);
    // This process holds one slot and the other process holds the second, so the limit counts
    // connections to the file, not those of one object.
    EXPECT_EQ(EngineErrorCode([&] { first->Connect(true); }), kErrNoFreeSlot);
    // Registering a session twice, or leaving with one never registered,
    // takes or gives back no slot.
    first->Database().RegisterSession(a);
    EXPECT_EQ(first->Database().Sessions.size(), 1U);
    DiskSession stranger(true, false);
    // With the ID of a registered session, the stranger would free a's slot if UnregisterSession
    // went by the number alone. The refused connection below shows that the slot is still taken.
    stranger.SessionID = a.SessionID;
    first->Database().UnregisterSession(stranger);
    EXPECT_EQ(EngineErrorCode([&] { first->Connect(true); }), kErrNoFreeSlot);
    // A slot given back is taken again.
    second->Disconnect(b);
    // With two slots the IDs are 0 and 1, and a still holds its own. If a has 0, the new session
    // gets 1 - 0 = 1, the slot that b gave back. The formula works only for a limit of 2.
    EXPECT_EQ(first->Connect(true).SessionID, 1 - a.SessionID);
}

TEST_P(DiskDatabase, OneConnectionAllowedMeansTheSecondIsRefused) {
    CreateDatabase(1);
    auto process = NewProcess();
    EXPECT_EQ(process->Connect(true).SessionID, 0);
    EXPECT_EQ(EngineErrorCode([&] { process->Connect(true); }), kErrNoFreeSlot);
    // The one slot is also taken for a process of its own, not just for a second session of the
    // same object.
    EXPECT_EQ(EngineErrorCode([&] { NewProcess()->Connect(true); }), kErrNoFreeSlot);
}

TEST_P(DiskDatabase, ASingleUserProcessBesideAnotherWorksReadOnly) {
    CreateDatabase();
    // The late process ends up read-only whichever mode the other one uses. It is declared after
    // the other and so ends first in each round, leaving the file free for the next.
    for (const bool otherMultiUser : {false, true}) {
        SCOPED_TRACE(otherMultiUser);
        auto other = NewProcess();
        other->Connect(otherMultiUser);
        EXPECT_FALSE(other->Database().ReadOnly);
        auto late = NewProcess();
        DiskSession& session = late->Connect(false);
        EXPECT_TRUE(late->Database().ReadOnly);
        EXPECT_TRUE(session.ReadOnly);
        EXPECT_EQ(session.SessionID, 0);
        EXPECT_FALSE(late->Database().SingleUserHold);
    }
    // While a single-user process holds every slot no multi-user
    // connection finds one.
    auto holder = NewProcess();
    holder->Connect(false);
    EXPECT_TRUE(holder->Database().SingleUserHold);
    EXPECT_EQ(EngineErrorCode([&] { NewProcess()->Connect(true); }), kErrNoFreeSlot);
    // The hold goes with the last session.
    holder.reset();
    // The temporary process ends with this statement and unregisters its session, so the part
    // below starts with nobody connected.
    EXPECT_NO_THROW(NewProcess()->Connect(true));
    // A process that worked read-only opens for writing once the other
    // process is gone.
    auto other = NewProcess();
    DiskSession& first = other->Connect(false);
    auto late = NewProcess();
    DiskSession& session = late->Connect(false);
    EXPECT_TRUE(late->Database().ReadOnly);
    other->Disconnect(first);
    // Leaving as the last session closes the database and clears ReadOnly. Whether the process may
    // write is decided anew at its next Connect, which now finds the file free and takes the hold.
    late->Disconnect(session);
    EXPECT_FALSE(late->Database().ReadOnly);
    late->Connect(false);
    EXPECT_FALSE(late->Database().ReadOnly);
    EXPECT_TRUE(late->Database().SingleUserHold);
}

TEST_P(DiskDatabase, AnExclusiveOpenIsSingleUserAndKeepsOthersOut) {
    CreateDatabase();
    auto owner = NewProcess();
    // Multi-user and exclusive are both asked for, and exclusive wins: registering turns the
    // session's own MultiUser flag off as well as the database's.
    DiskSession& session = owner->Connect(true, true);
    EXPECT_FALSE(session.MultiUser);
    EXPECT_FALSE(owner->Database().MultiUser);
    auto other = NewProcess();
    EXPECT_ANY_THROW(other->Connect(true));
    // A failed open must leave the object closed and without sessions, because the same object
    // connects again once the owner is gone.
    EXPECT_FALSE(other->Database().IsOpen());
    EXPECT_TRUE(other->Database().Sessions.empty());
    owner.reset();
    EXPECT_NO_THROW(other->Connect(true));
}

TEST_P(DiskDatabase, AnEncryptedDatabaseNeedsItsPassword) {
    {
        // The password has to be set before the file is created, and the fixture's CreateDatabase
        // takes none, so the database object is used directly. Its scope ends before a process
        // opens the file.
        TZODDiskDatabaseData database(Path(), Files(), Clock());
        database.Password = TZODPassword{"secret", 2};
        database.CreateDatabase();
    }
    {
        auto process = NewProcess();
        // The second member differs on purpose from the 2 used at creation, so the comparison with
        // GetPassword below shows which of the two wins.
        process->Database().Password = TZODPassword{"secret", 0};
        DiskSession& session = process->Connect(false);
        EXPECT_TRUE(process->Database().GetEncrypted());
        // The algorithm comes from the file.
        EXPECT_EQ(process->Database().GetPassword(), (TZODPassword{"secret", 2}));
        process->CreateFilers(session, "Filers");
        Insert(process->Open(session, "Filers"), "hidden", 1, std::string("secret notes"));
    }
    auto wrong = NewProcess();
    wrong->Database().Password = TZODPassword{"guess", 0};
    EXPECT_EQ(EngineErrorCode([&] { wrong->Connect(false); }), 30445);
    EXPECT_FALSE(wrong->Database().IsOpen());
    // The object that was refused gets the right password and opens without being made anew. It
    // then reads what the earlier process wrote, BLOB value included.
    wrong->Database().Password = TZODPassword{"secret", 0};
    DiskSession& session = wrong->Connect(false);
    DiskCursor& cursor = wrong->Open(session, "Filers");
    Find(cursor, "hidden");
    EXPECT_EQ(ReadNotes(cursor), "secret notes");
}

TEST_P(DiskDatabase, RecoveryModeIsTheFreeSpaceManagers) {
    CreateDatabase();
    auto process = NewProcess();
    // The mode can be asked for before a session has opened the file, and is then false.
    EXPECT_FALSE(process->Database().GetRecoveryMode());
    process->Connect(false);
    process->Database().SetRecoveryMode(true);
    EXPECT_TRUE(process->Database().GetRecoveryMode());
    // The value is also read from the free space manager itself, so a flag kept only in the
    // database object would not pass.
    EXPECT_TRUE(process->Database().DiskPages()->FreeSpace()->GetRecoveryMode());
    process->Database().SetRecoveryMode(false);
    EXPECT_FALSE(process->Database().GetRecoveryMode());
}

TEST_P(DiskDatabase, TheDatabaseClosesWithItsLastSession) {
    CreateDatabase();
    auto process = NewProcess();
    DiskSession& a = process->Connect(true);
    DiskSession& b = process->Connect(true);
    // Close reports false and leaves the database open while sessions remain. Once the last
    // session has closed it, calling Close again reports true.
    EXPECT_FALSE(process->Database().Close());
    process->Disconnect(a);
    EXPECT_TRUE(process->Database().IsOpen());
    process->Disconnect(b);
    EXPECT_FALSE(process->Database().IsOpen());
    EXPECT_TRUE(process->Database().Close());
    // It opens again for the next session.
    EXPECT_NO_THROW(process->Connect(false));
}

// A session that leaves in a transaction takes its changes and locks with
// it, also when other sessions stay: the next connection on its slot
// starts clean.
TEST_P(DiskDatabase, ASessionLeavingInATransactionRollsItBack) {
    CreateDatabase();
    auto process = NewProcess();
    DiskSession& stays = process->Connect(true);
    DiskSession& leaves = process->Connect(true);
    process->CreateFilers(stays, "Filers");
    DiskCursor& cursor = process->Open(leaves, "Filers");
    leaves.StartTransaction();
    Insert(cursor, "pending", 1);
    // The slot number is copied because Disconnect destroys the session that `leaves` refers to.
    const int32_t slot = leaves.SessionID;
    // Disconnect destroys the session's cursors first and never calls Rollback, so undoing the
    // open transaction is left to UnregisterSession.
    process->Disconnect(leaves);
    DiskSession& next = process->Connect(true);
    // The new session must get the same slot for the test to mean anything: changes or locks left
    // under that number would now show up as its own, or block the insert below.
    EXPECT_EQ(next.SessionID, slot);
    DiskCursor& fresh = process->Open(next, "Filers");
    Insert(fresh, "committed", 2);
    EXPECT_EQ(Names(process->Open(stays, "Filers")), std::vector<std::string>{"committed"});
}

TEST_P(DiskDatabase, ObjectIDsGrowAcrossProcesses) {
    CreateDatabase();
    auto first = NewProcess();
    auto second = NewProcess();
    first->Connect(true);
    second->Connect(true);
    const int32_t a = first->Database().GetNextObjectID();
    const int32_t b = second->Database().GetNextObjectID();
    // The calls alternate so that private counters would be noticed: if each process counted for
    // itself from 5, a and b would both be 5 and the first comparison would fail.
    const int32_t c = first->Database().GetNextObjectID();
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
}

TEST_P(DiskDatabase, AClosedDatabaseRefusesTableListWork) {
    CreateDatabase();
    // The object is constructed but no session is registered, so the file is never opened through
    // it.
    TZODDiskDatabaseData database(Path(), Files(), Clock());
    struct Case {
        const char* Name;
        int32_t Code;
        std::function<void()> Call;
    };
    // These variables only fill the output parameters of the calls. The lambdas hold them by
    // reference, so they have to outlive the loop that runs the cases.
    int32_t id = 0;
    int32_t locks = 0;
    int32_t header = 0;
    int32_t metadata = 0;
    TZODStringList list;
    const Case cases[] = {
        {"Find", kErrDiskFindTableNoList, [&] { database.FindTableInList("T", id, locks, header, metadata); }},
        {"Remove", kErrDiskRemoveTableNoList, [&] { database.RemoveTableFromList("T"); }},
        {"Rename", kErrDiskRenameTableNoList, [&] { database.RenameTableInList("T", "U"); }},
        {"List", kErrDiskFindTableNoList, [&] { database.GetTablesList(list); }},
        {"ObjectID", kErrDiskObjectIDNotOpen, [&] { database.GetNextObjectID(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(EngineErrorCode(c.Call), c.Code);
    }
}

TEST_P(DiskDatabase, TheTablesLockKeepsOtherProcessesFromCreatingTables) {
    CreateDatabase();
    auto holder = NewProcess();
    auto other = NewProcess();
    holder->Connect(true);
    DiskSession& session = other->Connect(true);
    EXPECT_TRUE(holder->Database().LockTables());
    // The count is taken before and after, so that earlier sleeps do not matter. The refused
    // creation has to wait for the lock before it gives up, which takes no real time on the manual
    // clock.
    const uint64_t sleepsBefore = Clock().Sleeps();
    EXPECT_EQ(EngineErrorCode([&] { other->CreateFilers(session, "Blocked"); }), kErrDiskTablesLocked);
    EXPECT_GE(Clock().Sleeps() - sleepsBefore, 4500U);
    EXPECT_TRUE(holder->Database().UnlockTables());
    // The lock was taken once and given back once; a further unlock raises an error instead of
    // returning false.
    EXPECT_EQ(EngineErrorCode([&] { holder->Database().UnlockTables(); }), kErrDiskCannotUnlockTables);
    // The same name is used again, which also shows that the refused creation left no table
    // behind.
    other->CreateFilers(session, "Blocked");
    // The other process sees the new table in its reloaded list.
    TZODStringList list;
    holder->Database().GetTablesList(list);
    EXPECT_EQ(list, TZODStringList{"Blocked"});
}

// Each process reloads the table list before it changes it, so that the
// tables another process created since stay listed.
TEST_P(DiskDatabase, TablesOfTwoProcessesAreAllListed) {
    CreateDatabase();
    auto first = NewProcess();
    auto second = NewProcess();
    DiskSession& a = first->Connect(true);
    DiskSession& b = second->Connect(true);
    first->CreateFilers(a, "FromFirst");
    second->CreateFilers(b, "FromSecond");
    // At this point the first process has not itself listed FromSecond. Writing back the list it
    // knew from its own creation would drop that table.
    first->CreateFilers(a, "AlsoFirst");
    DiskCursor& renamer = second->NewCursor(b, "FromFirst");
    // The cursor is never opened; it only names the table, and GetTableData makes or finds the
    // table object that does the renaming.
    second->Database().GetTableData(renamer)->RenameTable("Renamed", &renamer);
    for (DiskProcess* process : {first.get(), second.get()}) {
        TZODStringList list;
        process->Database().GetTablesList(list);
        // The list keeps the order of creation, and a renamed table keeps its place: FromFirst was
        // first, so Renamed is too.
        EXPECT_EQ(list, (TZODStringList{"Renamed", "FromSecond", "AlsoFirst"}));
    }
    DiskCursor& cursor = first->Open(a, "FromSecond");
    Insert(cursor, "Seen", 1);
    EXPECT_EQ(Names(second->Open(b, "FromSecond")), std::vector<std::string>{"Seen"});
}

// A transaction's tables must be write-locked before anything is written:
// while another connection reads the table, the commit is refused, writes
// nothing and leaves the session in its transaction; Rollback then releases
// its locks.
TEST_P(DiskDatabase, ACommitWhoseLocksCannotBeUpgradedWritesNothing) {
    CreateDatabase();
    auto writerProcess = NewProcess();
    auto readerProcess = NewProcess();
    DiskSession& writer = writerProcess->Connect(true);
    DiskSession& reader = readerProcess->Connect(true);
    writerProcess->CreateFilers(writer, "Filers");
    DiskCursor& written = writerProcess->Open(writer, "Filers");
    DiskCursor& read = readerProcess->Open(reader, "Filers");

    writer.StartTransaction();
    Insert(written, "Pending", 1);
    // The read lock comes from another process and after the insert, so the transaction is already
    // under way when Commit finds that it cannot get its write lock.
    ASSERT_TRUE(read.Disk().LockTable(reader.SessionID, ltRead, true, 20, 1));
    EXPECT_EQ(EngineErrorCode([&] { writer.Commit(false); }), kErrDiskCommitLocksFailed);
    // DiskSession::Commit clears the flag only after the database's Commit has returned, so an
    // error leaves the session in its transaction.
    EXPECT_TRUE(writer.InTransaction);
    EXPECT_TRUE(Names(read).empty());
    ASSERT_TRUE(read.Disk().UnlockTable(reader.SessionID, ltRead, true));
    EXPECT_TRUE(Names(read).empty());

    // The writer's transaction-write lock keeps the reader from changing the
    // table until Rollback releases it.
    read.Prepare();
    // The record is built by hand because the fixture's Insert asserts success, while here the
    // cursor's Insert must return false.
    read.Set(fName, Text("Refused"));
    EXPECT_FALSE(read.Insert());
    writer.Rollback();
    // Rollback also removes the pending record from the writer's own view; the reader's insert
    // then succeeds with the lock gone, and the writer sees it.
    EXPECT_TRUE(Names(written).empty());
    Insert(read, "Reader", 2);
    EXPECT_EQ(Names(written), std::vector<std::string>{"Reader"});
}

TEST_P(DiskDatabase, ACommitWritesTheTransactionForOthersToSee) {
    CreateDatabase();
    auto writerProcess = NewProcess();
    auto readerProcess = NewProcess();
    DiskSession& writer = writerProcess->Connect(true);
    DiskSession& reader = readerProcess->Connect(true);
    writerProcess->CreateFilers(writer, "Filers");
    DiskCursor& written = writerProcess->Open(writer, "Filers");
    DiskCursor& read = readerProcess->Open(reader, "Filers");
    writer.StartTransaction();
    Insert(written, "First", 1, std::string("first notes"));
    Insert(written, "Second", 2);
    EXPECT_TRUE(Names(read).empty());
    // The count is asked of the table and not gained by walking the records, so it is checked
    // separately: uncommitted inserts must show in neither.
    EXPECT_EQ(RecordCount(read), 0);
    writer.Commit(true);
    EXPECT_EQ(Names(read), (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(RecordCount(read), 2);
    // Find leaves the cursor on the record it found, and ReadNotes reads from that position. The
    // text coming back shows that the BLOB value was committed along with its record.
    Find(read, "First");
    EXPECT_EQ(ReadNotes(read), "first notes");
}

// Every test above runs twice, once in memory and once on real files; the DiskTest constructor
// picks the file system from the parameter, and FileSystemName supplies the suffix of the test's
// name.
INSTANTIATE_TEST_SUITE_P(Files, DiskDatabase, ::testing::Values(FileSystemKind::Memory, FileSystemKind::Os),
                         FileSystemName);

} // namespace
} // namespace disk_database_test
} // namespace zod::testing
