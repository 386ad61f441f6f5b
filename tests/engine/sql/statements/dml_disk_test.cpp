// The data-change statements on a database file shared with another
// connection, and across failures of the file: another connection holding
// the table's write lock makes INSERT, UPDATE and DELETE wait 1125 × 80 ms
// on the clock and fail with "Table is locked", while inside a transaction
// they hold no write lock of their own; a commit whose writes fail leaves
// the table as before the statement; and a power cut at any sync of a run
// of statements leaves, when the file is opened again, exactly the state
// of the statements committed before it (or with the one under way).
#include "tests/engine/sql/statements/dml_test_support.h"

#include "engine/sql/access/process_session.h"
#include "engine/sql/access/local_cursor.h"
#include "engine/sql/statements/dml_errors.h"
#include "engine/sql/statements/dml_write_bracket.h"
#include "platform/files/fault_injecting_file_system.h"

#include <cerrno>
#include <set>
#include <string>

namespace zod::testing {
namespace {

constexpr const char* kDmlDiskPath = "/db/shared.zdb";

// A connection of the process to a multi-user database file, and a second
// session of the same process on that file with a cursor on table T.
class DmlSharedTable : public ::testing::Test {
protected:
    DmlSharedTable() {
        CreateDmlDatabaseFile(files_, kDmlDiskPath, clock_);
        db_ = std::make_unique<DmlConnection>(DmlEngine::Disk, files_, kDmlDiskPath, clock_, true);
        db_->MakeTable("T", {{"A", adtInteger}, {"B", adtString, 10}});
        db_->Exec("INSERT INTO T VALUES (1, 'a'), (2, 'b')");
        other_.MultiUser = true;
        db_->Database().RegisterSession(other_);
        otherCursor_ = std::make_unique<TZODLocalCursor>(db_->Database(), other_, "T");
        otherCursor_->OpenTable(nullptr, nullptr, nullptr);
    }
    ~DmlSharedTable() override {
        otherCursor_.reset();
        db_->Database().UnregisterSession(other_);
    }

    platform::ManualClock clock_;
    platform::ScopedClock scopedClock_{clock_};
    platform::MemoryFileSystem files_;
    std::unique_ptr<DmlConnection> db_;
    TZODProcessSession other_;
    std::unique_ptr<TZODLocalCursor> otherCursor_;
};

// Another connection reading the table (lock 1) or holding changes of a
// transaction in it (lock 3): both let the statements read the table but
// not take its write lock.
TEST_F(DmlSharedTable, AnotherConnectionsLockMakesEveryStatementWaitThenFail) {
    ASSERT_NE(other_.SessionID, db_->Session().SessionID);
    struct Case {
        const char* Sql;
        int32_t Code;
    };
    for (const uint8_t lockType : {uint8_t{1}, kDMLTransactionWriteLock}) {
        SCOPED_TRACE(static_cast<int>(lockType));
        ASSERT_TRUE(otherCursor_->LockTable(lockType, 1, 0, false));
        for (const Case& c : {Case{"UPDATE T SET A = A + 10", kErrChangeTableLocked},
                              Case{"DELETE FROM T WHERE A = 1", kErrChangeTableLocked},
                              Case{"INSERT INTO T VALUES (3, 'c')", kErrInsertTableLocked},
                              Case{"INSERT INTO T SELECT * FROM T", kErrInsertTableLocked}}) {
            SCOPED_TRACE(c.Sql);
            const uint64_t elapsed = clock_.ElapsedMilliseconds();
            std::string message;
            EXPECT_EQ(db_->ErrorCode(c.Sql, &message), c.Code) << message;
            EXPECT_NE(message.find("Table is locked"), std::string::npos) << message;
            // 1125 attempts, 80 ms apart; an UPDATE does not try again.
            EXPECT_EQ(clock_.ElapsedMilliseconds() - elapsed,
                      uint64_t{(kDMLWriteLockAttempts - 1) * kDMLWriteLockDelayMs});
        }
        ASSERT_TRUE(otherCursor_->UnlockTable(lockType, false));
    }
    EXPECT_EQ(db_->Sorted("SELECT A, B FROM T"), (Rows{{"1", "a"}, {"2", "b"}}));
    EXPECT_EQ(db_->Exec("UPDATE T SET A = A + 10; DELETE FROM T WHERE A = 11; INSERT INTO T VALUES (3, 'c')"), 4);
    EXPECT_EQ(db_->Sorted("SELECT A, B FROM T"), (Rows{{"12", "b"}, {"3", "c"}}));
    // The statements left no lock behind.
    EXPECT_TRUE(otherCursor_->LockTable(kDMLWriteLock, 1, 0, true));
    EXPECT_TRUE(otherCursor_->UnlockTable(kDMLWriteLock, false));
}

// Another connection's write lock also keeps the query that finds the
// rows of an UPDATE or DELETE from reading: it fails first, with the
// query's 20225 "Table is locked".
TEST_F(DmlSharedTable, AnotherConnectionsWriteLockStopsTheQueryFirst) {
    ASSERT_TRUE(otherCursor_->LockTable(kDMLWriteLock, 1, 0, true));
    EXPECT_EQ(db_->ErrorCode("UPDATE T SET A = 0"), 20225);
    EXPECT_EQ(db_->ErrorCode("DELETE FROM T"), 20225);
    EXPECT_EQ(db_->ErrorCode("INSERT INTO T VALUES (3, 'c')"), kErrInsertTableLocked);
    ASSERT_TRUE(otherCursor_->UnlockTable(kDMLWriteLock, false));
    EXPECT_EQ(db_->Sorted("SELECT A, B FROM T"), (Rows{{"1", "a"}, {"2", "b"}}));
}

TEST_F(DmlSharedTable, InsideATransactionAStatementHoldsNoWriteLock) {
    db_->Exec("START TRANSACTION; UPDATE T SET B = 'x' WHERE A = 1; INSERT INTO T VALUES (3, 'c')");
    // A read lock of the other connection is compatible with the
    // transaction's locks, not with a write lock.
    EXPECT_TRUE(otherCursor_->LockTable(1, 1, 0, true));
    EXPECT_TRUE(otherCursor_->UnlockTable(1, false));
    db_->Exec("COMMIT");
    EXPECT_EQ(db_->Sorted("SELECT A, B FROM T"), (Rows{{"1", "x"}, {"2", "b"}, {"3", "c"}}));
    // The other connection sees the committed rows.
    int64_t count = 0;
    otherCursor_->SetToBegin();
    while (otherCursor_->GetRecord(gmNext) == grOK) ++count;
    EXPECT_EQ(count, 3);
}

// A statement names its table in "MEMORY" or in a database by its file
// name; a transaction belongs to the query's database: the statements on a
// "MEMORY" table commit on their own meanwhile.
TEST(DmlDiskDatabases, TargetsNamedByMemoryOrByFileAndTheTransactionsTheyJoin) {
    platform::ManualClock clock;
    platform::ScopedClock scopedClock(clock);
    platform::MemoryFileSystem files;
    CreateDmlDatabaseFile(files, kDmlDiskPath, clock);
    DmlConnection db(DmlEngine::Disk, files, kDmlDiskPath, clock);
    db.MakeTable("T", {{"A", adtInteger}});
    TZODSQLTable memory(db.Databases());
    memory.InMemory = true;
    memory.DatabaseName = "MEMORY";
    memory.TableName = "M";
    memory.FieldDefs().AddFieldDef().Name = "X";
    memory.FieldDefs().GetFieldDef(0).SetDataType(adtInteger, 0);
    memory.CreateTable();

    EXPECT_EQ(db.Exec("INSERT INTO MEMORY M VALUES (1), (2), (3)"), 3);
    EXPECT_EQ(db.Exec(std::string("INSERT INTO \"") + kDmlDiskPath + "\".T SELECT X FROM MEMORY M"), 3);
    EXPECT_EQ(db.Exec("START TRANSACTION; UPDATE MEMORY M SET X = X * 10; DELETE FROM MEMORY M WHERE X = 10;"
                      "DELETE FROM T WHERE A > 1"),
              3 + 1 + 2);
    db.Exec("ROLLBACK");
    EXPECT_EQ(db.Sorted("SELECT X FROM MEMORY M"), (Rows{{"20"}, {"30"}}));
    EXPECT_EQ(db.Sorted("SELECT A FROM T"), (Rows{{"1"}, {"2"}, {"3"}}));
}

// A commit whose writes fail: the statement fails and takes its changes
// back; the table takes the next statement and keeps it across a reopen.
TEST(DmlDiskFailures, AFailedCommitLeavesTheTableAsBeforeTheStatement) {
    platform::ManualClock clock;
    platform::ScopedClock scopedClock(clock);
    platform::MemoryFileSystem memory;
    platform::FaultInjectingFileSystem files(memory);
    CreateDmlDatabaseFile(files, kDmlDiskPath, clock);
    {
        DmlConnection db(DmlEngine::Disk, files, kDmlDiskPath, clock);
        db.MakeTable("T", {{"A", adtInteger}, {"M", adtMemo}}, {"A"});
        db.Exec("INSERT INTO T VALUES (1, 'one'), (2, 'two')");
        const Rows before = db.Sorted("SELECT A, M FROM T");
        for (const char* sql : {"INSERT INTO T VALUES (3, 'three'), (4, NULL)", "UPDATE T SET M = 'x', A = A + 10",
                                "DELETE FROM T"}) {
            SCOPED_TRACE(sql);
            files.FailCall(platform::FileCall::Write, 1, EIO, 1000);
            EXPECT_NE(db.ErrorCode(sql), 0);
            files.ClearFaults();
            EXPECT_EQ(db.Sorted("SELECT A, M FROM T"), before);
        }
        EXPECT_EQ(db.Exec("INSERT INTO T VALUES (3, 'three')"), 1);
    }
    DmlConnection again(DmlEngine::Disk, files, kDmlDiskPath, clock);
    EXPECT_EQ(again.Sorted("SELECT A, M FROM T"), (Rows{{"1", "one"}, {"2", "two"}, {"3", "three"}}));
}

// The statements of the power-cut run, each committed on its own.
const char* const kCrashScript[] = {
    "INSERT INTO T VALUES (1, 'one'), (2, NULL), (3, 'three')",
    "UPDATE T SET M = 'changed ' || A, A = A + 10 WHERE A >= 2",
    "INSERT INTO T SELECT A + 100, M FROM T",
    "DELETE FROM T WHERE A > 110 AND A < 200",
    "INSERT INTO T VALUES (4, 'four'), (5, 'five')",
};

// Runs the script on a fresh file of `files`, the cut armed at sync
// `crashAt` (0: none) once the table exists. Answers how many statements
// completed and whether the cut came; `states` gets the table after each
// completed statement.
struct CrashRun {
    size_t Completed = 0;
    bool Crashed = false;
};

CrashRun RunCrashScript(platform::FaultInjectingFileSystem& files, platform::Clock& clock, uint64_t crashAt,
                        std::vector<Rows>* states) {
    CreateDmlDatabaseFile(files, kDmlDiskPath, clock);
    CrashRun run;
    DmlConnection db(DmlEngine::Disk, files, kDmlDiskPath, clock);
    db.MakeTable("T", {{"A", adtInteger}, {"M", adtMemo}}, {"A"});
    db.Database().Flush();
    if (states != nullptr) states->push_back(db.Sorted("SELECT A, M FROM T"));
    if (crashAt > 0) files.CrashAtSync(crashAt);
    try {
        for (const char* sql : kCrashScript) {
            db.Exec(sql);
            ++run.Completed;
            if (states != nullptr) states->push_back(db.Sorted("SELECT A, M FROM T"));
        }
    } catch (const platform::ESimulatedCrash&) {
        run.Crashed = true;
    }
    return run;
}

TEST(DmlDiskFailures, APowerCutKeepsExactlyTheCommittedStatements) {
    platform::ManualClock clock;
    platform::ScopedClock scopedClock(clock);
    std::vector<Rows> states;
    {
        platform::MemoryFileSystem memory;
        platform::FaultInjectingFileSystem files(memory);
        const CrashRun run = RunCrashScript(files, clock, 0, &states);
        ASSERT_EQ(run.Completed, std::size(kCrashScript));
    }
    bool crashedOnce = false;
    std::set<size_t> cutDuring;
    for (uint64_t crashAt = 1; crashAt < 400; ++crashAt) {
        SCOPED_TRACE(crashAt);
        platform::MemoryFileSystem memory;
        platform::FaultInjectingFileSystem files(memory);
        CrashRun run;
        EXPECT_NO_THROW(run = RunCrashScript(files, clock, crashAt, nullptr));
        files.ClearFaults();
        if (!run.Crashed) {
            EXPECT_TRUE(crashedOnce);
            break;
        }
        crashedOnce = true;
        cutDuring.insert(run.Completed);
        DmlConnection next(DmlEngine::Disk, files, kDmlDiskPath, clock);
        EXPECT_FALSE(next.Session().NeedRepair);
        const Rows found = next.Sorted("SELECT A, M FROM T");
        // The statement under way is either wholly there or wholly not.
        const Rows& committed = states[run.Completed];
        const Rows& underWay = states[std::min(run.Completed + 1, states.size() - 1)];
        EXPECT_TRUE(found == committed || found == underWay)
            << "after " << run.Completed << " statements: " << ::testing::PrintToString(found);
        // The table takes statements again, its unique index intact.
        EXPECT_EQ(next.Exec("DELETE FROM T"), static_cast<int64_t>(found.size()));
        EXPECT_EQ(next.Exec(kCrashScript[0]), 3);
    }
    // The cut came during every statement of the script.
    EXPECT_EQ(cutDuring.size(), std::size(kCrashScript));
}

} // namespace
} // namespace zod::testing
