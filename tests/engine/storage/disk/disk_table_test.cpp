// Disk tables in one process, single-user: creating tables with indexes and
// BLOB fields, record changes and navigation along the record order and
// the indexes, what a reopened file still holds, renaming, emptying and
// deleting tables, transactions, a CreateTable that fails and leaves
// nothing behind, and the record bitmap positions. Every case runs on a
// MemoryFileSystem and in a real temporary folder.
#include "tests/engine/storage/disk/disk_fixture.h"

#include "engine/storage/disk/disk_database_errors.h"
#include "engine/storage/disk/disk_page_manager.h"
#include "engine/storage/disk/disk_record_manager.h"
#include "engine/storage/disk/disk_table_errors.h"
#include "engine/storage/table/table_errors.h"
#include "tests/support/engine_error.h"

#include <functional>
#include <map>
#include <random>

namespace zod::testing {
namespace disk_table_test {
namespace {

// Fixture that gives each test a fresh database with one process and one session, connected with
// false where the multi-connection tests pass true. Tests reach the process, session and database
// through accessors that look them up at each call, so after Reopen the same calls lead to the new
// objects. References obtained earlier, to cursors, sessions or the database, belong to the ended
// process and must not be used past a Reopen.
class DiskTable : public DiskTest {
protected:
    void SetUp() override {
        CreateDatabase();
        process_ = NewProcess();
        session_ = &process_->Connect(false);
    }
    void TearDown() override { process_.reset(); }

    // Ends the process and starts another on the same file.
    void Reopen() {
        // The old process has to end first: the assignment alone would build the new one while the
        // old still had the file open. Ending it also drops what was only in memory, so later
        // checks depend on what reached the file.
        process_.reset();
        process_ = NewProcess();
        session_ = &process_->Connect(false);
    }

    DiskProcess& Process() { return *process_; }
    DiskSession& Session() { return *session_; }
    TZODDiskDatabaseData& Database() { return process_->Database(); }
    DiskCursor& Open(const std::string& table, bool exclusive = false) {
        return process_->Open(*session_, table, exclusive);
    }
    TZODStringList Tables() {
        TZODStringList list;
        Database().GetTablesList(list);
        return list;
    }
    // Pages the free-space manager reports in use.
    std::vector<int32_t> PagesInUse() {
        TZODDiskPageManager& pages = *Database().DiskPages();
        std::vector<int32_t> used;
        // Walks the page numbers upwards, so the result is sorted and two snapshots are equal
        // exactly when the same pages are in use, not merely as many.
        for (int32_t p = 0; p < pages.GetTotalPageCount(); ++p)
            if (pages.FreeSpace()->IsPageInUse(p)) used.push_back(p);
        return used;
    }

private:
    std::unique_ptr<DiskProcess> process_;
    // Points into process_, which keeps the session alive; it has to be set anew whenever process_
    // is replaced.
    DiskSession* session_ = nullptr;
};

TEST_P(DiskTable, NewDatabaseOpensWithEmptyTableList) {
    EXPECT_TRUE(Database().IsOpen());
    EXPECT_EQ(Session().SessionID, 0);
    EXPECT_FALSE(Session().NeedRepair);
    EXPECT_TRUE(Tables().empty());
    EXPECT_EQ(Database().MaxConnections, 8);
    EXPECT_EQ(Database().PageSize, 4096);
}

TEST_P(DiskTable, RecordsIndexesAndBLOBsSurviveReopening) {
    Process().CreateFilers(Session(), "Filers");
    {
        // The block ends only the reference. The cursor itself stays with the process and is still
        // open when Reopen ends it, so the records must survive without an explicit close.
        DiskCursor& cursor = Open("Filers");
        Insert(cursor, "Carol", 30, std::string("notes of Carol"));
        Insert(cursor, "Alice", 10);
        Insert(cursor, "Bob", 20, std::string(50000, 'b')); // a value of several pages
        EXPECT_EQ(RecordCount(cursor), 3);
        EXPECT_EQ(Names(cursor), (std::vector<std::string>{"Carol", "Alice", "Bob"}));
        cursor.UseIndex("ByName");
        EXPECT_EQ(Names(cursor), (std::vector<std::string>{"Alice", "Bob", "Carol"}));
    }
    Reopen();
    EXPECT_EQ(Tables(), TZODStringList{"Filers"});
    DiskCursor& cursor = Open("Filers");
    ASSERT_EQ(cursor.FieldDefs.Count(), 4);
    EXPECT_EQ(cursor.FieldDefs.GetFieldDef(fNotes).Name, "Notes");
    EXPECT_EQ(cursor.IndexDefs.Count(), 2);
    EXPECT_EQ(RecordCount(cursor), 3);
    cursor.UseIndex("ByName");
    EXPECT_EQ(Names(cursor), (std::vector<std::string>{"Alice", "Bob", "Carol"}));
    // Keys follow the insert order, Carol 1, Alice 2, Bob 3; read along ByName (Alice, Bob, Carol)
    // they come out as 2, 3, 1.
    EXPECT_EQ(IDs(cursor), (std::vector<int64_t>{2, 3, 1}));
    Find(cursor, "Bob");
    EXPECT_EQ(AmountOf(cursor), 20);
    EXPECT_EQ(ReadNotes(cursor), std::string(50000, 'b'));
    Find(cursor, "Alice");
    // Alice was inserted without notes, and that has to come back as no value rather than as an
    // empty text.
    EXPECT_EQ(ReadNotes(cursor), std::nullopt);
    // The autoincrement counter went on from the header.
    Insert(cursor, "Dave", 40);
    EXPECT_EQ(IDOf(cursor), 4);
}

// Random inserts, updates and deletes against a model; the table is
// compared along the name index after every step and after reopening.
TEST_P(DiskTable, RecordChangesFollowAModel) {
    Process().CreateFilers(Session(), "Model");
    std::map<std::string, std::pair<int32_t, std::string>> model; // name -> amount, notes
    // The fixed seed makes each run draw the same sequence, so a step number in a failure message
    // can be reproduced.
    std::minstd_rand random(7);
    // The model is a map sorted by name, so its keys are already in the order the ByName index has
    // to deliver. The lambda leaves the cursor on that index, which both the change branch and the
    // final walk have to reckon with.
    auto check = [&](DiskCursor& cursor, int step) {
        cursor.UseIndex("ByName");
        std::vector<std::string> names;
        for (const auto& [name, value] : model) names.push_back(name);
        ASSERT_EQ(Names(cursor), names) << "step " << step;
        ASSERT_EQ(RecordCount(cursor), static_cast<int64_t>(model.size()));
    };
    {
        DiskCursor& cursor = Open("Model");
        for (int step = 0; step < 150; ++step) {
            // Actions 0 and 1 insert, 2 deletes and 3 updates, so about half the draws are inserts
            // and the table tends to grow. An empty model forces an insert, which also keeps the
            // modulo by model.size() further down from dividing by zero.
            const int action = static_cast<int>(random() % 4);
            const std::string name = "N" + std::to_string(random() % 400);
            if (action < 2 || model.empty()) {
                // A name already in the model is skipped together with the check, as nothing
                // changed in that step.
                if (model.count(name) != 0) continue;
                // The length varies from 0 to 2999 filler characters plus the name. The name at
                // the end makes each record's value its own, so notes attached to the wrong record
                // would show.
                const std::string notes = std::string(static_cast<size_t>(random() % 3000), 'x') + name;
                Insert(cursor, name, step, notes);
                model[name] = {step, notes};
            } else {
                auto it = model.begin();
                std::advance(it, static_cast<std::ptrdiff_t>(random() % model.size()));
                // The check of the previous step left the cursor on ByName; the record is looked
                // up in record order again.
                cursor.UseIndex("");
                Find(cursor, it->first);
                if (action == 2) {
                    ASSERT_TRUE(cursor.Delete());
                    model.erase(it);
                } else {
                    const std::string notes = "changed " + it->first;
                    ASSERT_TRUE(cursor.Update([&] {
                        TZODVariant amount;
                        // Negative amounts mark updated records: inserts store the step itself,
                        // which is zero or more, and step 0 is an insert because the model is
                        // still empty. An update at step 12 stores -12, which no insert could have
                        // written.
                        amount.SetAsInteger(-step);
                        cursor.Set(fAmount, amount);
                        WriteNotes(cursor, notes);
                    }));
                    it->second = {-step, notes};
                }
            }
            check(cursor, step);
        }
    }
    Reopen();
    DiskCursor& cursor = Open("Model");
    // Step -1 marks a failure after reopening, as the loop counts from 0.
    check(cursor, -1);
    cursor.SetToBegin();
    while (cursor.Step(gmNext) == grOK) {
        // The walk still runs along ByName, where check left the cursor. Each record is looked up
        // by its own name, and at() throws if the table holds a name the model doesn't have.
        const auto& [amount, notes] = model.at(NameOf(cursor));
        EXPECT_EQ(AmountOf(cursor), amount);
        EXPECT_EQ(ReadNotes(cursor), notes);
    }
}

TEST_P(DiskTable, NavigationSteadiesAtBothEnds) {
    Process().CreateFilers(Session(), "Filers");
    DiskCursor& cursor = Open("Filers");
    cursor.SetToBegin();
    EXPECT_EQ(cursor.Step(gmNext), grEOF);
    for (const char* name : {"A", "B", "C"}) Insert(cursor, name, 1);
    // The end position lies behind the last record, so the first gmPrior lands on C. Two more
    // reach A, and the fourth finds nothing before it and answers grBOF.
    cursor.SetToEnd();
    ASSERT_EQ(cursor.Step(gmPrior), grOK);
    EXPECT_EQ(NameOf(cursor), "C");
    ASSERT_EQ(cursor.Step(gmPrior), grOK);
    ASSERT_EQ(cursor.Step(gmPrior), grOK);
    EXPECT_EQ(NameOf(cursor), "A");
    EXPECT_EQ(cursor.Step(gmPrior), grBOF);
    // Record numbers of the record order.
    cursor.TableData->InternalSetRecNo(cursor, 2);
    // The last gmPrior ran off the beginning. The flag is cleared by hand so that gmCurrent reads
    // the record just chosen by number.
    cursor.IsBOF = false;
    ASSERT_EQ(cursor.Step(gmCurrent), grOK);
    EXPECT_EQ(NameOf(cursor), "B");
    EXPECT_EQ(cursor.TableData->InternalGetRecNo(cursor), 2);
}

TEST_P(DiskTable, DeletingTheLastRecordLeavesBOF) {
    Process().CreateFilers(Session(), "Filers");
    DiskCursor& cursor = Open("Filers");
    Insert(cursor, "Only", 1, std::string("its notes"));
    Find(cursor, "Only");
    ASSERT_TRUE(cursor.Delete());
    // With no record left to move to, the cursor reports the beginning but not the end; the gmNext
    // below then answers grEOF.
    EXPECT_TRUE(cursor.IsBOF);
    EXPECT_FALSE(cursor.IsEOF);
    EXPECT_EQ(RecordCount(cursor), 0);
    EXPECT_EQ(cursor.Step(gmNext), grEOF);
}

TEST_P(DiskTable, DeletingMovesToTheNextElseThePriorRecord) {
    Process().CreateFilers(Session(), "Filers");
    DiskCursor& cursor = Open("Filers");
    for (const char* name : {"A", "B", "C"}) Insert(cursor, name, 1);
    Find(cursor, "B");
    ASSERT_TRUE(cursor.Delete());
    ASSERT_EQ(cursor.Step(gmCurrent), grOK);
    EXPECT_EQ(NameOf(cursor), "C");
    // C is now the last record, so there is no next one to move to. With B already gone, the prior
    // record is A.
    ASSERT_TRUE(cursor.Delete());
    ASSERT_EQ(cursor.Step(gmCurrent), grOK);
    EXPECT_EQ(NameOf(cursor), "A");
}

TEST_P(DiskTable, TransactionsCommitAndRollBack) {
    Process().CreateFilers(Session(), "Filers");
    DiskCursor& cursor = Open("Filers");
    Insert(cursor, "Kept", 1);

    Session().StartTransaction();
    // The transaction mixes an insert that has a BLOB value with a delete of a committed record,
    // so the rollback has to take back one and restore the other.
    Insert(cursor, "Dropped", 2, std::string("dropped notes"));
    Find(cursor, "Kept");
    ASSERT_TRUE(cursor.Delete());
    // The session sees its own changes before they are committed.
    EXPECT_EQ(Names(cursor), std::vector<std::string>{"Dropped"});
    Session().Rollback();
    EXPECT_EQ(Names(cursor), std::vector<std::string>{"Kept"});
    EXPECT_EQ(RecordCount(cursor), 1);

    Session().StartTransaction();
    Insert(cursor, "Committed", 3, std::string("committed notes"));
    Session().Commit(true);
    // The rollback took the counter back with the header: the value the
    // dropped record had is handed out again.
    Find(cursor, "Committed");
    // Kept has key 1 and Dropped took 2; after the rollback Committed gets 2, not 3.
    EXPECT_EQ(IDOf(cursor), 2);
    Process().Drop(cursor);
    Reopen();
    DiskCursor& reopened = Open("Filers");
    EXPECT_EQ(Names(reopened), (std::vector<std::string>{"Kept", "Committed"}));
    Find(reopened, "Committed");
    EXPECT_EQ(ReadNotes(reopened), "committed notes");
}

// A temporary index lives in the table's temporary pages: it follows the
// session's changes, and a rollback rebuilds it from the records that
// remain.
TEST_P(DiskTable, TemporaryIndexesFollowChangesAndRollbacks) {
    Process().CreateFilers(Session(), "Filers");
    DiskCursor& cursor = Open("Filers");
    Insert(cursor, "thirty", 30);
    Insert(cursor, "ten", 10);
    bool created = false;
    // No index on Amount exists yet, so one is built and created comes back true. DESC puts 30
    // before 10, the same as the insert order here; only the later inserts of 20 and 40 show that
    // the amounts decide.
    cursor.IndexID = cursor.TableData->GetIndexForFields(cursor, TZODStringList{"Amount"}, created,
                                                         TZODStringList{"DESC"}, TZODStringList{"CASE"});
    // IndexID was set directly instead of through UseIndex, so the cursor's bitmap is cleared by
    // hand.
    cursor.ClearBitmap();
    ASSERT_TRUE(created);
    EXPECT_EQ(Names(cursor), (std::vector<std::string>{"thirty", "ten"}));
    Session().StartTransaction();
    Insert(cursor, "twenty", 20);
    EXPECT_EQ(Names(cursor), (std::vector<std::string>{"thirty", "twenty", "ten"}));
    Session().Rollback();
    EXPECT_EQ(Names(cursor), (std::vector<std::string>{"thirty", "ten"}));
    // An insert after the rollback shows that the rebuilt index is still kept up to date: 40 has
    // to come first, not last.
    Insert(cursor, "forty", 40);
    EXPECT_EQ(Names(cursor), (std::vector<std::string>{"forty", "thirty", "ten"}));
    // Temporary indexes are not stored with the table.
    cursor.IndexID = -1;
    Process().Drop(cursor);
    Reopen();
    DiskCursor& reopened = Open("Filers");
    EXPECT_EQ(reopened.IndexDefs.Count(), 2);
}

TEST_P(DiskTable, LeavingInATransactionRollsItBack) {
    Process().CreateFilers(Session(), "Filers");
    {
        DiskCursor& cursor = Open("Filers");
        Insert(cursor, "Committed", 1);
        Session().StartTransaction();
        Insert(cursor, "Pending", 2);
        // The cursor goes while the transaction is still pending, and Reopen then ends the process
        // without a commit. Only the record inserted before StartTransaction may remain.
        Process().Drop(cursor);
    }
    Reopen();
    DiskCursor& cursor = Open("Filers");
    EXPECT_EQ(Names(cursor), std::vector<std::string>{"Committed"});
}

TEST_P(DiskTable, RenameEmptyAndDeleteTables) {
    Process().CreateFilers(Session(), "First");
    Process().CreateFilers(Session(), "Second");
    {
        DiskCursor& cursor = Open("First");
        Insert(cursor, "A", 1, std::string("notes"));
        Insert(cursor, "B", 2);
        Process().Drop(cursor);
    }
    // Renaming, emptying and deleting are called here with a cursor that was created but not
    // opened; GetTableData supplies the table object for the table it names.
    DiskCursor& renamer = Process().NewCursor(Session(), "First");
    Database().GetTableData(renamer)->RenameTable("Renamed", &renamer);
    EXPECT_EQ(Tables(), (TZODStringList{"Renamed", "Second"}));
    // The old name has to be gone, not just joined by the new one. A deleted table gives the same
    // code at the end of the test.
    EXPECT_EQ(EngineErrorCode([&] { Open("First"); }), 30396);

    DiskCursor& emptier = Process().NewCursor(Session(), "Renamed");
    Database().GetTableData(emptier)->EmptyTable(&emptier);
    {
        DiskCursor& cursor = Open("Renamed");
        EXPECT_EQ(RecordCount(cursor), 0);
        EXPECT_TRUE(Names(cursor).empty());
        // The autoincrement counter starts again.
        Insert(cursor, "C", 3);
        // A and B had taken keys 1 and 2; emptying resets the counter, so C gets 1 instead of 3.
        EXPECT_EQ(IDOf(cursor), 1);
        Process().Drop(cursor);
    }

    // Taken after emptying and inserting C, so the later comparison measures only what DeleteTable
    // frees.
    const std::vector<int32_t> before = PagesInUse();
    DiskCursor& deleter = Process().NewCursor(Session(), "Renamed");
    Database().GetTableData(deleter)->DeleteTable(&deleter, false);
    EXPECT_EQ(Tables(), TZODStringList{"Second"});
    EXPECT_LT(PagesInUse().size(), before.size());
    // The list was checked in memory above; reopening shows that the file agrees.
    Reopen();
    EXPECT_EQ(Tables(), TZODStringList{"Second"});
    EXPECT_EQ(EngineErrorCode([&] { Open("Renamed"); }), 30396);
}

TEST_P(DiskTable, EmptyingThroughAnOpenCursorKeepsItOpen) {
    Process().CreateFilers(Session(), "Filers");
    DiskCursor& cursor = Open("Filers");
    Insert(cursor, "A", 1, std::string("notes"));
    Insert(cursor, "B", 2);
    DiskCursor& other = Open("Filers");
    // Emptying needs the table exclusively, and the second cursor stands in the way even though
    // both belong to one session. The refusal must leave both records in place.
    EXPECT_EQ(EngineErrorCode([&] { cursor.TableData->EmptyTable(&cursor); }), kErrDiskTableExclusiveByCursor);
    EXPECT_EQ(RecordCount(cursor), 2);
    Process().Drop(other);
    cursor.TableData->EmptyTable(&cursor);
    // Emptying gives the calling cursor back ready for use: it holds its table lock and is
    // registered once, neither lost nor entered twice.
    EXPECT_TRUE(cursor.TableLocked);
    EXPECT_EQ(cursor.TableData->Cursors.size(), 1U);
    EXPECT_EQ(RecordCount(cursor), 0);
    Insert(cursor, "C", 3);
    EXPECT_EQ(IDOf(cursor), 1);
    cursor.UseIndex("ByName");
    EXPECT_EQ(Names(cursor), std::vector<std::string>{"C"});
    // Without cursors the table object can go; a new one opens the table.
    Process().Drop(cursor);
    // Filers is the only table this test uses, so the front entry is its table object. The
    // reference is not used again after FreeIfUnused.
    TZODDiskTableData& table = static_cast<TZODDiskTableData&>(*Database().TableDatas.front());
    EXPECT_TRUE(table.FreeIfUnused());
    EXPECT_TRUE(Database().TableDatas.empty());
    EXPECT_EQ(Names(Open("Filers")), std::vector<std::string>{"C"});
}

TEST_P(DiskTable, TruncatingCutsThePagesADeletedTableLeftAtTheEnd) {
    Process().CreateFilers(Session(), "Small");
    Process().CreateFilers(Session(), "Big");
    {
        DiskCursor& cursor = Open("Big");
        // Six values of 20000 bytes make 120000 bytes, far more than Small needs. Big was also
        // created after Small, so its pages reach to the end of the file, where truncating can cut
        // them.
        for (int i = 0; i < 6; ++i) Insert(cursor, "R" + std::to_string(i), i, std::string(20000, 'x'));
        Process().Drop(cursor);
    }
    TZODDiskPageManager& pages = *Database().DiskPages();
    const int32_t grown = pages.GetTotalPageCount();
    DiskCursor& deleter = Process().NewCursor(Session(), "Big");
    Database().GetTableData(deleter)->DeleteTable(&deleter, false);
    Database().TruncateFile();
    EXPECT_LT(pages.GetTotalPageCount(), grown);
    // What is left works on, and the file reopens.
    Insert(Open("Small"), "after", 1, std::string(30000, 'y'));
    Reopen();
    DiskCursor& cursor = Open("Small");
    Find(cursor, "after");
    EXPECT_EQ(ReadNotes(cursor), std::string(30000, 'y'));
}

TEST_P(DiskTable, StructureChangesRefuseAnOpenTable) {
    Process().CreateFilers(Session(), "Filers");
    DiskCursor& open = Open("Filers");
    DiskCursor& other = Process().NewCursor(Session(), "Filers");
    // Deleting is refused with a code of its own because the table object is open. Renaming below
    // gets as far as asking for exclusive access and is refused there, hence the different code.
    EXPECT_EQ(EngineErrorCode([&] { open.TableData->DeleteTable(&other, false); }), kErrTableOpenDelete);
    // An exclusive open while a non-exclusive cursor has the table.
    EXPECT_EQ(EngineErrorCode([&] { open.TableData->RenameTable("Other", &other); }),
              kErrDiskTableExclusiveByCursor);
    EXPECT_EQ(Tables(), TZODStringList{"Filers"});
    // The refused rename must not leave a table lock with the cursor it was called through.
    EXPECT_FALSE(other.TableLocked);
}

TEST_P(DiskTable, ExclusiveCursorsOfOneProcess) {
    Process().CreateFilers(Session(), "Filers");
    {
        Open("Filers");
        const std::string message =
            EngineError(kErrDiskTableExclusiveByCursor, [&] { Open("Filers", true); });
        EXPECT_NE(message.find("Cannot access table 'Filers' in exclusive mode. Table is open by another cursors"),
                  std::string::npos);
    }
    // The non-exclusive cursor of the block above is still open; ending the process removes it, so
    // the next open can be the first one and exclusive.
    Reopen();
    Open("Filers", true);
    // After an exclusive first open a further exclusive cursor is admitted.
    DiskCursor& second = Open("Filers", true);
    EXPECT_TRUE(second.TableLocked);
}

TEST_P(DiskTable, FieldsAndIndexesChangedOnAnOpenTableAreStored) {
    Process().CreateFilers(Session(), "Filers");
    {
        DiskCursor& cursor = Open("Filers");
        Insert(cursor, "Zed", 1);
        Insert(cursor, "Amy", 2);
        // The rename comes first because the new index names its column Total.
        cursor.TableData->RenameField("Amount", "Total");
        TZODIndexDef byAmount;
        byAmount.Name = "ByTotal";
        byAmount.Columns.emplace_back().FieldName = "Total";
        // Both records are already stored, so the index has to be filled from them and not only
        // from later inserts.
        cursor.TableData->AddIndex(byAmount, &cursor);
        // IndexOfName gives a position in the definitions, while DeleteIndex takes the object ID,
        // so the position is turned into an ID first.
        const int32_t byName = cursor.TableData->IndexManager->IndexDefs.IndexOfName("ByName");
        cursor.TableData->DeleteIndex(cursor.TableData->IndexManager->IndexDefs.GetItem(byName).ObjectID, &cursor);
    }
    Reopen();
    DiskCursor& cursor = Open("Filers");
    // Renaming keeps the field's position, so fAmount still finds it.
    EXPECT_EQ(cursor.FieldDefs.GetFieldDef(fAmount).Name, "Total");
    EXPECT_EQ(cursor.IndexDefs.IndexOfName("ByName"), -1);
    cursor.UseIndex("ByTotal");
    EXPECT_EQ(Names(cursor), (std::vector<std::string>{"Zed", "Amy"}));
}

// What CreateTable refuses, each leaving neither a table list entry nor a
// page of the table behind; the name can be used afterwards.
TEST_P(DiskTable, FailedCreateTableLeavesNoTrace) {
    // Prepare spoils one thing in otherwise valid Filers definitions, so each case fails for one
    // reason. It is a plain function pointer, so the lambdas can't capture anything. A Code of -1
    // accepts any error.
    struct Case {
        const char* Name;
        int32_t Code;
        void (*Prepare)(TZODFieldDefs&, TZODIndexDefs&, TZODConstraintDefs&);
    };
    const Case cases[] = {
        {"NoFields", kErrDiskTableCreateNoFields, [](TZODFieldDefs& f, TZODIndexDefs&, TZODConstraintDefs&) {
             f.Clear();
         }},
        {"ConstraintKindOne", kErrDiskTableConstraintKind,
         [](TZODFieldDefs&, TZODIndexDefs&, TZODConstraintDefs& c) {
             // Starts from a valid not-null constraint and changes only its kind, so the name and
             // the rest can't be the cause of the refusal.
             TZODConstraintDef& def = c.AddNotNull();
             def.Name = "Odd";
             def.ConstraintType = 1;
         }},
        {"IndexOnAMissingField", -1, [](TZODFieldDefs&, TZODIndexDefs& i, TZODConstraintDefs&) {
             TZODIndexDef& def = i.AddIndexDef();
             def.Name = "Broken";
             def.Columns.emplace_back().FieldName = "NoSuchField";
         }},
    };
    Process().CreateFilers(Session(), "Existing");
    // Taken once, before the first case: a page leaked by any case would also show in the ones
    // after it.
    const std::vector<int32_t> before = PagesInUse();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TZODFieldDefs fields;
        AddFilerFields(fields);
        TZODIndexDefs indexes;
        AddFilerIndexes(indexes);
        TZODConstraintDefs constraints;
        c.Prepare(fields, indexes, constraints);
        const int32_t code =
            EngineErrorCode([&] { Process().Create(Session(), "Failing", fields, indexes, constraints); });
        // Without a fixed code it is enough that the creation failed at all.
        if (c.Code > 0)
            EXPECT_EQ(code, c.Code);
        else
            EXPECT_NE(code, 0);
        EXPECT_EQ(Tables(), TZODStringList{"Existing"});
        // Compares the page numbers themselves, so a leaked page can't be hidden by another one
        // freed in exchange.
        EXPECT_EQ(PagesInUse(), before);
    }
    Reopen();
    EXPECT_EQ(Tables(), TZODStringList{"Existing"});
    Process().CreateFilers(Session(), "Failing");
    DiskCursor& cursor = Open("Failing");
    Insert(cursor, "Works", 1);
    EXPECT_EQ(RecordCount(cursor), 1);
}

TEST_P(DiskTable, CreatingAnExistingTableIsRefusedUntouched) {
    Process().CreateFilers(Session(), "Filers");
    DiskCursor& cursor = Open("Filers");
    Insert(cursor, "Kept", 1);
    // The name differs only in case and still counts as the existing table.
    EXPECT_EQ(EngineErrorCode([&] { Process().CreateFilers(Session(), "FILERS"); }), 30395);
    EXPECT_EQ(Names(cursor), std::vector<std::string>{"Kept"});
}

TEST_P(DiskTable, OpeningAMissingTableLeavesTheCursorClosed) {
    DiskCursor& cursor = Process().NewCursor(Session(), "Nowhere");
    // A position of 0 means the message begins with this text; more may follow it.
    EXPECT_EQ(EngineErrorMessage([&] { cursor.Open(); }).find("Table 'Nowhere' not exists."), 0U);
    EXPECT_FALSE(cursor.Opened);
    // Whether a table object was made for the failed open is left open, but if there is one, the
    // cursor must not stay registered with it.
    EXPECT_TRUE(cursor.TableData == nullptr || cursor.TableData->Cursors.empty());
}

// Record changes on a table object that is not open, or through a cursor
// without record buffer.
TEST_P(DiskTable, RecordChangesWithoutManagersOrBuffersAreRefused) {
    Process().CreateFilers(Session(), "Filers");
    DiskCursor& open = Open("Filers");
    // A table object of its own that is never opened, so it has neither fields nor a record
    // manager. The one behind the open cursor is not affected by the calls on it.
    TZODDiskTableData closed(Database(), "Filers");
    DiskCursor& detached = Process().NewCursor(Session(), "Filers");
    struct Case {
        const char* Name;
        int32_t Code;
        std::function<void()> Call;
    };
    uint8_t* const buffer = open.RecordBuffer;
    // Wraps a call so that it runs while the open cursor has no record buffer. The pointer is put
    // back on both ways out, and the exception is thrown on so that EngineError still sees it.
    // Without the restore the cursor would stay without its buffer for the later cases. The call
    // is captured by copy because the parameter is gone by the time the returned lambda runs.
    auto withoutBuffer = [&](auto call) {
        return [&, call] {
            open.RecordBuffer = nullptr;
            try {
                call();
            } catch (...) {
                open.RecordBuffer = buffer;
                throw;
            }
            open.RecordBuffer = buffer;
        };
    };
    const Case cases[] = {
        {"InsertNotOpen", kErrDiskInsertNoRecordManager, [&] { closed.InsertRecord(detached); }},
        {"InsertNoBuffer", kErrDiskInsertNoBuffer, withoutBuffer([&] { open.TableData->InsertRecord(open); })},
        {"DeleteNotOpen", kErrDiskDeleteNoRecordManager, [&] { closed.DeleteRecord(detached); }},
        {"UpdateNotOpen", kErrDiskUpdateNoRecordManager, [&] { closed.UpdateRecord(detached); }},
        {"UpdateNoBuffer", kErrDiskUpdateNoBuffer, withoutBuffer([&] { open.TableData->UpdateRecord(open); })},
        {"NoFields", kErrDiskTableNoFields, [&] { closed.GetDiskRecordSize(); }},
        {"RecordManagerNoFields", kErrDiskTableNoFields, [&] { closed.CreateRecordManager(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string message = EngineError(c.Code, c.Call);
        // Two kinds of message occur: a missing manager or buffer is reported as a nil pointer,
        // missing fields as a table creation error.
        const bool nil = c.Code != kErrDiskTableNoFields;
        EXPECT_EQ(message.find(nil ? "Nil pointer occured" : "Error creating table - no fields were specified"), 0U);
    }
    EXPECT_EQ(RecordCount(open), 0);
}

TEST_P(DiskTable, BitmapPositionsFollowRecordPages) {
    Process().CreateFilers(Session(), "Filers");
    DiskCursor& cursor = Open("Filers");
    TZODDiskTableData& table = cursor.Disk();
    // An empty table still reports a size of 1, not 0.
    EXPECT_EQ(table.GetBitmapSize(0), 1);
    const int32_t perPage = table.DiskRecords()->RecordsPerPage();
    ASSERT_GT(perPage, 1);
    // Inserts one record more than a page holds, so the records spread over at least two pages.
    for (int32_t i = 0; i <= perPage; ++i) Insert(cursor, "R" + std::to_string(i), i);
    const int32_t lastPage = table.DiskRecords()->LastPageNo(0);
    // The size covers all slots of all pages up to the last one, whether or not they hold records.
    // With 10 records per page and last page 7 it would be 80.
    EXPECT_EQ(table.GetBitmapSize(0), (lastPage + 1) * perPage);
    // Every record's bit lies below the size, and the mapping is inverse
    // for every slot of a page.
    cursor.SetToBegin();
    while (cursor.Step(gmNext) == grOK) EXPECT_LT(table.RecordIDToBitIndex(cursor.RecordID), table.GetBitmapSize(0));
    // The mapping is plain arithmetic on page and slot, so the pages tried need not hold records
    // of this table.
    for (const int32_t page : {0, 3, lastPage}) {
        for (int32_t slot = 0; slot < perPage; ++slot) {
            const TZODRecordID id = TZODRecordID::Make(page, static_cast<uint16_t>(slot));
            TZODRecordID back;
            table.BitIndexToRecordID(back, table.RecordIDToBitIndex(id));
            ASSERT_EQ(back.PageNo(), page);
            ASSERT_EQ(back.SlotNo(), slot);
        }
    }
    // The position is page times records per page plus slot: with 10 per page, page 3 slot 2 gives
    // 32.
    EXPECT_EQ(table.RecordIDToBitIndex(TZODRecordID::Make(3, 2)), 3 * perPage + 2);
}

INSTANTIATE_TEST_SUITE_P(Files, DiskTable, ::testing::Values(FileSystemKind::Memory, FileSystemKind::Os),
                         FileSystemName);

} // namespace
} // namespace disk_table_test
} // namespace zod::testing
