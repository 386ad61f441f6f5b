// Raising a table's autoincrement counter (TZODTable::RaiseLastAutoIncValue):
// a raised counter is stored in the file, so that the next record of any
// connection, also after the file was opened again, is numbered beyond
// it; a value at or below the counter changes nothing; a raise inside a
// transaction goes with its rollback.
#include "tests/engine/access/table_fixture.h"

#include <gmock/gmock.h>

#include "engine/access/session.h"
#include "engine/storage/table/table_errors.h"

#include <cstdint>
#include <string>

namespace zod::testing {
namespace table_autoinc_raise_test {
namespace {

class TableAutoIncRaise : public TableTest {
protected:
    // `tableName` made as People is, holding Counter 1..5; closed again.
    void FillPeople(const std::string& tableName = "People") {
        CreatePeople(tableName);
        TZODTable& table = Table(tableName);
        table.Open();
        AddPeople(table, {{"C1", "Dora", "Boston"},
                          {"C1", "alan", "Austin"},
                          {"C2", "Carl", "boston"},
                          {"C2", "Bea", "Chicago"},
                          {"C3", "Ann", "Austin"}});
        table.Close();
    }

    // Appends one row to `tableName` through a new component and answers
    // its Counter.
    int64_t NextCounter(const std::string& tableName = "People") {
        TZODTable& table = Table(tableName);
        table.Open();
        AddPeople(table, {{"N1", "Next", "Denver"}});
        const int64_t counter = table.FieldByName("Counter").AsInteger();
        table.Close();
        return counter;
    }

    // Raises the Counter of `tableName` through a new open component;
    // answers what the call answers.
    int64_t Raise(int64_t value, const std::string& tableName = "People") {
        TZODTable& table = Table(tableName);
        table.Open();
        const int64_t before = table.RaiseLastAutoIncValue(table.FieldByName("Counter").Index(), value);
        table.Close();
        return before;
    }

    void ReopenDatabase() {
        main_->Close();
        main_->Open();
    }
};

TEST_F(TableAutoIncRaise, TheNextRecordAfterARaiseIsNumberedBeyondIt) {
    struct Case {
        const char* table;
        int64_t raiseTo;
        int64_t next;
    };
    // Each case its own table: the counter of one never moves another's.
    const Case cases[] = {
        {"FarAbove", 63029, 63030}, {"OneAbove", 6, 7}, {"Equal", 5, 6}, {"Below", 2, 6}, {"Negative", -7, 6},
    };
    for (const Case& c : cases) FillPeople(c.table);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        EXPECT_EQ(Raise(c.raiseTo, c.table), 5);
    }
    // The counters are in the file, not only in this connection's memory.
    ReopenDatabase();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        EXPECT_EQ(NextCounter(c.table), c.next);
    }
}

TEST_F(TableAutoIncRaise, AnotherConnectionDrawsBeyondTheRaisedCounter) {
    FillPeople();
    // A component of another session stands for another user, who has
    // the table open from before the raise.
    TZODSession other;
    other.SetSessionName("Other");
    Connect("Second", &other);
    TZODTable& theirs = Table("People", "Second", "Other");
    theirs.Open();
    EXPECT_EQ(theirs.RecordCount(), 5);
    EXPECT_EQ(Raise(100), 5);
    AddPeople(theirs, {{"O1", "Olga", "Omaha"}});
    EXPECT_EQ(theirs.FieldByName("Counter").AsInteger(), 101);
    theirs.Close();
    tables_.clear();
    components_.pop_back();
}

TEST_F(TableAutoIncRaise, ARolledBackRaiseLeavesTheCounter) {
    FillPeople();
    main_->StartTransaction();
    EXPECT_EQ(Raise(500), 5);
    main_->Rollback();
    EXPECT_EQ(NextCounter(), 6);
    main_->StartTransaction();
    EXPECT_EQ(Raise(500), 6);
    main_->Commit(true);
    ReopenDatabase();
    EXPECT_EQ(NextCounter(), 501);
}

TEST_F(TableAutoIncRaise, AFieldThatIsNotThereIsRefused) {
    FillPeople();
    TZODTable& table = Table("People");
    table.Open();
    EXPECT_EQ(NativeErrorOf([&] { table.RaiseLastAutoIncValue(99, 10); }), kErrFieldNotFound);
    table.Close();
    EXPECT_EQ(NativeErrorOf([&] { table.RaiseLastAutoIncValue(1, 10); }), table_error::kNilIndexService);
    EXPECT_EQ(NextCounter(), 6);
}

} // namespace
} // namespace table_autoinc_raise_test
} // namespace zod::testing
