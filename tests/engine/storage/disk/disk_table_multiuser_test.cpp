// Disk tables shared by several connections: two sessions of one process
// and two processes (database objects of their own on one file) inserting
// into one table with an autoincrement key, each seeing the other's
// records; values drawn before another connection's insert are drawn
// again; exclusive opens refused while another connection has the table;
// reads and changes refused while another connection locks the table.
#include "tests/engine/storage/disk/disk_fixture.h"

#include "engine/storage/disk/disk_table_errors.h"
#include "tests/support/engine_error.h"

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>

namespace zod::testing {
namespace disk_table_multiuser_test {
namespace {


// Two connections to one file: of two processes, or two sessions of one.
struct Connections {
    std::unique_ptr<DiskProcess> First;
    std::unique_ptr<DiskProcess> Second; // nullptr: both sessions in First
    DiskSession* A = nullptr;
    DiskSession* B = nullptr;

    DiskProcess& ProcessOf(const DiskSession* session) {
        return session == B && Second ? *Second : *First;
    }
};

class DiskConnections : public DiskTest {
protected:
    Connections Connect(bool twoProcesses) {
        CreateDatabase();
        Connections c;
        c.First = NewProcess();
        c.A = &c.First->Connect(true);
        if (twoProcesses) {
            c.Second = NewProcess();
            c.B = &c.Second->Connect(true);
        } else {
            c.B = &c.First->Connect(true);
        }
        c.First->CreateFilers(*c.A, "Filers");
        return c;
    }
};

// Inserts alternate between the connections, outside and inside
// transactions; afterwards each sees every record, the count is right and
// no key was handed out twice.
TEST_P(DiskConnections, InsertsOfTwoConnectionsKeepCountAndKeysApart) {
    for (const bool twoProcesses : {true, false}) {
        for (const bool inTransactions : {false, true}) {
            SCOPED_TRACE(std::string(twoProcesses ? "processes" : "sessions") +
                         (inTransactions ? ", transactions" : ""));
            Connections c = Connect(twoProcesses);
            DiskCursor& a = c.ProcessOf(c.A).Open(*c.A, "Filers");
            DiskCursor& b = c.ProcessOf(c.B).Open(*c.B, "Filers");
            std::vector<std::string> expected;
            for (int i = 0; i < 12; ++i) {
                DiskCursor& cursor = i % 3 == 1 ? b : a;
                DiskSession& session = *static_cast<DiskSession*>(cursor.Session);
                const std::string name = (i % 3 == 1 ? "b" : "a") + std::to_string(i);
                if (inTransactions) session.StartTransaction();
                Insert(cursor, name, i, i % 2 == 0 ? std::optional<std::string>(name + " notes") : std::nullopt);
                if (inTransactions) session.Commit(false);
                expected.push_back(name);
            }
            std::vector<int64_t> ids;
            for (DiskCursor* cursor : {&a, &b}) {
                EXPECT_EQ(RecordCount(*cursor), 12);
                cursor->UseIndex("PK");
                ids = IDs(*cursor);
                std::vector<std::string> names = Names(*cursor);
                EXPECT_EQ(names, expected);
            }
            EXPECT_EQ(std::set<int64_t>(ids.begin(), ids.end()).size(), 12U);
            EXPECT_EQ(ids.front(), 1);
            EXPECT_EQ(ids.back(), 12);
            Find(b, "a0");
            EXPECT_EQ(ReadNotes(b), "a0 notes");
            b.Close();
            a.Close();
        }
    }
}

// Random inserts, updates and deletes by either connection, some inside
// transactions that commit or roll back, against a model of the committed
// table: after every step both connections see the model, in the record
// order and along the name index, with the right count and BLOB values.
TEST_P(DiskConnections, RandomChangesOfTwoConnectionsFollowAModel) {
    for (const bool twoProcesses : {true, false}) {
        SCOPED_TRACE(twoProcesses ? "processes" : "sessions");
        Connections c = Connect(twoProcesses);
        DiskCursor* cursors[2] = {&c.ProcessOf(c.A).Open(*c.A, "Filers"), &c.ProcessOf(c.B).Open(*c.B, "Filers")};
        std::map<std::string, std::string> model; // name -> notes, committed
        std::minstd_rand random(twoProcesses ? 5 : 6);
        for (int step = 0; step < 80; ++step) {
            const int who = static_cast<int>(random() % 2);
            DiskCursor& cursor = *cursors[who];
            DiskSession& session = *static_cast<DiskSession*>(cursor.Session);
            const bool transaction = random() % 4 == 0;
            const bool commit = random() % 2 == 0;
            std::map<std::string, std::string> pending = model;
            if (transaction) session.StartTransaction();
            const int changes = transaction ? 1 + static_cast<int>(random() % 3) : 1;
            for (int i = 0; i < changes; ++i) {
                const int action = static_cast<int>(random() % 3);
                cursor.UseIndex("");
                if (action == 0 || pending.empty()) {
                    const std::string name = "n" + std::to_string(random() % 1000);
                    if (pending.count(name) != 0) continue;
                    const std::string notes = name + std::string(static_cast<size_t>(random() % 5000), '.');
                    Insert(cursor, name, step, notes);
                    pending[name] = notes;
                    continue;
                }
                auto it = pending.begin();
                std::advance(it, static_cast<std::ptrdiff_t>(random() % pending.size()));
                Find(cursor, it->first);
                if (action == 1) {
                    ASSERT_TRUE(cursor.Delete());
                    pending.erase(it);
                } else {
                    const std::string notes = "new " + it->first;
                    ASSERT_TRUE(cursor.Update([&] { WriteNotes(cursor, notes); }));
                    it->second = notes;
                }
            }
            if (!transaction || commit) model = pending;
            if (transaction) {
                if (commit)
                    session.Commit(false);
                else
                    session.Rollback();
            }
            for (DiskCursor* reader : cursors) {
                reader->UseIndex("ByName");
                std::vector<std::string> names;
                for (const auto& [name, notes] : model) names.push_back(name);
                ASSERT_EQ(Names(*reader), names) << "step " << step;
                ASSERT_EQ(RecordCount(*reader), static_cast<int64_t>(model.size())) << "step " << step;
            }
        }
        for (DiskCursor* reader : cursors) {
            reader->SetToBegin();
            while (reader->Step(gmNext) == grOK) EXPECT_EQ(ReadNotes(*reader), model.at(NameOf(*reader)));
        }
        cursors[0]->Close();
        cursors[1]->Close();
    }
}

// The cursor draws its key before the other connection inserts; the insert
// then draws it again beyond what the other connection stored. Within one
// process the other session's draw already knows of the pending one and
// takes the next value; a second process knows nothing of it and takes the
// same, which the first then draws again.
TEST_P(DiskConnections, AKeyTakenMeanwhileIsDrawnAgain) {
    struct Case {
        bool TwoProcesses;
        int64_t Other;
        int64_t Late;
        int64_t After;
    };
    const Case cases[] = {{true, 2, 3, 11}, {false, 3, 4, 11}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.TwoProcesses ? "processes" : "sessions");
        Connections c = Connect(k.TwoProcesses);
        DiskCursor& a = c.ProcessOf(c.A).Open(*c.A, "Filers");
        DiskCursor& b = c.ProcessOf(c.B).Open(*c.B, "Filers");
        Insert(a, "first", 1);

        a.Prepare();
        a.Set(fName, Text("late"));
        a.TableData->FieldManager->FillAutoIncValues(*a.Session, a.RecordBuffer);
        EXPECT_EQ(IDOf(a), 2);
        Insert(b, "meanwhile", 2);
        EXPECT_EQ(IDOf(b), k.Other);
        ASSERT_TRUE(a.TableData->InsertRecord(a));
        EXPECT_EQ(IDOf(a), k.Late);
        EXPECT_EQ(a.TableData->GetLastAutoIncValue(fID, a.Session), k.Late);

        // A key the user gave is kept and moves the counter on.
        a.Prepare();
        a.Set(fName, Text("given"));
        TZODVariant id;
        id.SetAsInteger(10);
        a.Set(fID, id);
        ASSERT_TRUE(a.Insert());
        Insert(b, "after", 4);
        EXPECT_EQ(IDOf(b), k.After);

        b.UseIndex("PK");
        const std::vector<int64_t> ids = IDs(b);
        EXPECT_EQ(std::set<int64_t>(ids.begin(), ids.end()).size(), 5U);
        EXPECT_EQ(ids.back(), 11);
        EXPECT_EQ(RecordCount(a), 5);
        EXPECT_EQ(RecordCount(b), 5);
    }
}

TEST_P(DiskConnections, UpdatesAndDeletesOfOneAreSeenByTheOther) {
    Connections c = Connect(true);
    DiskCursor& a = c.First->Open(*c.A, "Filers");
    DiskCursor& b = c.Second->Open(*c.B, "Filers");
    for (const char* name : {"x", "y", "z"}) Insert(a, name, 1);
    Find(b, "y");
    ASSERT_TRUE(b.Update([&] { b.Set(fName, Text("a")); }));
    Find(b, "z");
    ASSERT_TRUE(b.Delete());
    EXPECT_EQ(Names(a), (std::vector<std::string>{"x", "a"}));
    EXPECT_EQ(RecordCount(a), 2);
    a.UseIndex("ByName");
    EXPECT_EQ(Names(a), (std::vector<std::string>{"a", "x"}));
    Insert(a, "w", 2);
    EXPECT_EQ(RecordCount(b), 3);
}

// A record the other connection changed or deleted after this one read it:
// its delete frees the BLOB values the stored record holds, and deleting it
// a second time is refused without freeing anything twice.
TEST_P(DiskConnections, DeletesGoByTheStoredRecord) {
    Connections c = Connect(true);
    DiskCursor& a = c.First->Open(*c.A, "Filers");
    DiskCursor& b = c.Second->Open(*c.B, "Filers");
    Insert(a, "changed", 1, std::string(6000, 'o'));
    Insert(a, "gone", 2, std::string(300, 'g'));
    Insert(a, "kept", 3, std::string(5000, 'k'));
    Find(a, "changed");
    Find(b, "changed");
    ASSERT_TRUE(b.Update([&] { WriteNotes(b, std::string(7000, 'n')); }));
    ASSERT_TRUE(a.Delete()); // a's copy names the old value
    Find(a, "gone");
    Find(b, "gone");
    ASSERT_TRUE(b.Delete());
    EXPECT_FALSE(a.Delete());
    EXPECT_EQ(Names(a), std::vector<std::string>{"kept"});
    EXPECT_EQ(RecordCount(a), 1);
    // New values take the freed pages; the surviving one is intact.
    Insert(b, "new", 4, std::string(9000, 'w'));
    Insert(a, "small", 5, std::string(200, 's'));
    for (DiskCursor* cursor : {&a, &b}) {
        cursor->SetToBegin();
        while (cursor->Step(gmNext) == grOK) {
            const std::string name = NameOf(*cursor);
            const std::map<std::string, std::string> notes = {
                {"kept", std::string(5000, 'k')}, {"new", std::string(9000, 'w')}, {"small", std::string(200, 's')}};
            EXPECT_EQ(ReadNotes(*cursor), notes.at(name)) << name;
        }
    }
}

// An exclusive open against another connection's open, and an open against
// another connection's exclusive one: the table lock waits its 50 attempts.
// Within one process the table object refuses an exclusive cursor beside a
// non-exclusive one at once.
TEST_P(DiskConnections, OpensOfOtherConnectionsConflictWithExclusiveOnes) {
    const char* const byUser = "Cannot access table 'Filers' in exclusive mode. Table is open by another user";
    const char* const locked = "Cannot open table 'Filers'. Table is locked";
    const char* const byCursor = "Cannot access table 'Filers' in exclusive mode. Table is open by another cursors";
    struct Case {
        bool TwoProcesses;
        bool FirstExclusive;
        bool SecondExclusive;
        int32_t Code;
        const char* Message;
        uint64_t Sleeps;
    };
    const Case cases[] = {
        {true, false, true, kErrDiskTableExclusiveByUser, byUser, 50},
        {true, true, false, kErrDiskTableOpenLocked, locked, 50},
        {true, true, true, kErrDiskTableExclusiveByUser, byUser, 50},
        {false, false, true, kErrDiskTableExclusiveByCursor, byCursor, 0},
        {false, true, false, kErrDiskTableOpenLocked, locked, 50},
        {false, true, true, kErrDiskTableExclusiveByUser, byUser, 50},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.TwoProcesses ? "processes " : "sessions ") + k.Message);
        Connections c = Connect(k.TwoProcesses);
        DiskCursor& a = c.ProcessOf(c.A).Open(*c.A, "Filers", k.FirstExclusive);
        const uint64_t sleeps = Clock().Sleeps();
        DiskCursor& b = c.ProcessOf(c.B).NewCursor(*c.B, "Filers");
        b.Exclusive = k.SecondExclusive;
        const std::string message = EngineError(k.Code, [&] { b.Open(); });
        EXPECT_EQ(message.find(k.Message), 0U);
        EXPECT_EQ(Clock().Sleeps() - sleeps, k.Sleeps);
        EXPECT_FALSE(b.Opened);
        EXPECT_FALSE(b.TableLocked);
        // The first cursor's table works on.
        Insert(a, "still", 1);
        a.Close();
        EXPECT_NO_THROW(b.Open());
        EXPECT_EQ(Names(b), std::vector<std::string>{"still"});
    }
}

// Emptying, renaming and deleting need the table to themselves: another
// connection's open cursor refuses them and the table is unchanged.
TEST_P(DiskConnections, StructureChangesWaitForOtherConnections) {
    Connections c = Connect(true);
    DiskCursor& a = c.First->Open(*c.A, "Filers");
    DiskCursor& b = c.Second->Open(*c.B, "Filers");
    Insert(b, "kept", 1);
    DiskCursor& closed = c.First->NewCursor(*c.A, "Filers");
    a.Close();
    struct Case {
        const char* Name;
        std::function<void()> Call;
    };
    TZODTableData& table = *c.First->Database().GetTableData(closed);
    const Case cases[] = {
        {"EmptyTable", [&] { table.EmptyTable(&closed); }},
        {"RenameTable", [&] { table.RenameTable("Other", &closed); }},
        {"DeleteTable", [&] { table.DeleteTable(&closed, false); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        EXPECT_EQ(EngineErrorCode(k.Call), kErrDiskTableExclusiveByUser);
        EXPECT_FALSE(closed.Exclusive);
        EXPECT_EQ(Names(b), std::vector<std::string>{"kept"});
    }
    TZODStringList list;
    c.First->Database().GetTablesList(list);
    EXPECT_EQ(list, TZODStringList{"Filers"});
    b.Close();
    table.EmptyTable(&closed);
    b.Open();
    EXPECT_EQ(RecordCount(b), 0);
}

// While another connection holds a write lock on the table every read is
// refused with its own code (GetRecord answers "not found"), and while it
// reads, changes are refused.
TEST_P(DiskConnections, ReadsAndChangesWaitForOtherConnectionsLocks) {
    Connections c = Connect(true);
    DiskCursor& a = c.First->Open(*c.A, "Filers");
    DiskCursor& b = c.Second->Open(*c.B, "Filers");
    Insert(a, "one", 1);
    a.SetToBegin();
    ASSERT_EQ(a.Step(gmNext), grOK);

    ASSERT_TRUE(b.Disk().LockTable(c.B->SessionID, ltWrite, true, 20, 1));
    TZODTableData& table = *a.TableData;
    struct Case {
        const char* Name;
        int32_t Code;
        std::function<void()> Call;
    };
    const Case cases[] = {
        {"FindKey", kErrDiskFindKeyLocked, [&] { table.FindKey(a, 1); }},
        {"SetRecNo", kErrDiskSetRecNoLocked, [&] { table.SetRecNo(a, 1); }},
        {"GetRecNo", kErrDiskGetRecNoLocked, [&] { table.GetRecNo(a); }},
        {"RecordCount", kErrDiskRecordCountLocked, [&] { table.InternalGetRecordCount(a); }},
        {"InternalSetRecNo", kErrDiskInternalSetRecNoLocked, [&] { table.InternalSetRecNo(a, 1); }},
        {"InternalGetRecNo", kErrDiskInternalGetRecNoLocked, [&] { table.InternalGetRecNo(a); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        EXPECT_EQ(EngineErrorMessage(k.Call).find("Table is locked"), 0U);
        EXPECT_EQ(EngineErrorCode(k.Call), k.Code);
    }
    EXPECT_EQ(a.Step(gmCurrent), grNotFound);
    ASSERT_TRUE(b.Disk().UnlockTable(c.B->SessionID, ltWrite, false));
    EXPECT_EQ(a.Step(gmCurrent), grOK);
    EXPECT_EQ(RecordCount(a), 1);

    ASSERT_TRUE(b.Disk().LockTable(c.B->SessionID, ltRead, true, 20, 1));
    a.Prepare();
    a.Set(fName, Text("refused"));
    EXPECT_FALSE(a.Insert());
    Find(b, "one");
    ASSERT_TRUE(b.Disk().UnlockTable(c.B->SessionID, ltRead, true));
    EXPECT_EQ(Names(b), std::vector<std::string>{"one"});
    EXPECT_EQ(RecordCount(b), 1);
}

TEST_P(DiskConnections, RecordLocksOfOneConnectionKeepTheOtherOut) {
    Connections c = Connect(true);
    DiskCursor& a = c.First->Open(*c.A, "Filers");
    DiskCursor& b = c.Second->Open(*c.B, "Filers");
    Insert(a, "one", 1);
    const TZODRecordID record = a.RecordID;
    EXPECT_TRUE(a.Disk().LockRecord(c.A->SessionID, record, 10, 2));
    EXPECT_TRUE(b.Disk().IsRecordLocked(c.B->SessionID, record));
    EXPECT_FALSE(b.Disk().LockRecord(c.B->SessionID, record, 10, 2));
    EXPECT_TRUE(a.Disk().UnlockRecord(c.A->SessionID, record));
    EXPECT_FALSE(b.Disk().IsRecordLocked(c.B->SessionID, record));
    EXPECT_TRUE(b.Disk().LockRecord(c.B->SessionID, record, 10, 2));
    EXPECT_TRUE(b.Disk().UnlockRecord(c.B->SessionID, record));
}

// A temporary index of one connection (its pages in the table's own
// temporary page manager) is rebuilt when it reads after the other
// connection changed the table.
TEST_P(DiskConnections, TemporaryIndexesFollowOtherConnectionsChanges) {
    for (const bool twoProcesses : {true, false}) {
        SCOPED_TRACE(twoProcesses ? "processes" : "sessions");
        Connections c = Connect(twoProcesses);
        DiskCursor& a = c.ProcessOf(c.A).Open(*c.A, "Filers");
        DiskCursor& b = c.ProcessOf(c.B).Open(*c.B, "Filers");
        Insert(a, "thirty", 30);
        Insert(a, "ten", 10);
        bool created = false;
        a.IndexID = a.TableData->GetIndexForFields(a, TZODStringList{"Amount"}, created, TZODStringList{"ASC"},
                                                   TZODStringList{"CASE"});
        a.ClearBitmap();
        EXPECT_TRUE(created);
        EXPECT_EQ(Names(a), (std::vector<std::string>{"ten", "thirty"}));
        Insert(b, "twenty", 20);
        Insert(b, "five", 5);
        EXPECT_EQ(Names(a), (std::vector<std::string>{"five", "ten", "twenty", "thirty"}));
        Find(b, "ten");
        ASSERT_TRUE(b.Delete());
        EXPECT_EQ(Names(a), (std::vector<std::string>{"five", "twenty", "thirty"}));
    }
}

INSTANTIATE_TEST_SUITE_P(Files, DiskConnections, ::testing::Values(FileSystemKind::Memory, FileSystemKind::Os),
                         FileSystemName);

} // namespace
} // namespace disk_table_multiuser_test
} // namespace zod::testing
