// A kept INSERT ... VALUES of parameters runs again and again on one table:
// it keeps where each value goes in the record between runs (the table's
// field definitions), and the index searches of its uniqueness checks
// start where the previous insert ended. Every row must still be exactly
// what a single INSERT writes: NULLs, defaults and auto-increment values
// of one row never carry into the next, MEMO values come and go, a table
// whose structure another connection changed between two runs is written
// in its new layout, and an insert refused by a primary or unique key
// leaves the table and each of its indexes as they were, entry by entry.
#include "tests/engine/sql/statements/dml_test_support.h"

#include "engine/sql/lexer/sql_params.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zod::testing {
namespace insert_kept_rows_test {
namespace {

// One parameter value, set on a parameter of the list.
using KeptValue = std::function<void(TZODSQLParam&)>;

KeptValue Int(int32_t v) {
    return [v](TZODSQLParam& p) { p.SetAsInteger(v); };
}
KeptValue Text(std::string v) {
    return [v](TZODSQLParam& p) { p.SetAsString(v); };
}
KeptValue Float(double v) {
    return [v](TZODSQLParam& p) { p.SetAsDouble(v); };
}
KeptValue NullOf(uint8_t type) {
    return [type](TZODSQLParam& p) { p.Clear(type); };
}

// Runs `sql` on `db` with `values`: "written n", or "error <code>".
std::string RunKept(DmlConnection& db, const std::string& sql, const std::vector<KeptValue>& values) {
    TZODSQLParams& params = db.Processor().Params;
    params.Clear();
    for (const KeptValue& value : values) value(params.AddParam());
    try {
        return "written " + std::to_string(db.Exec(sql));
    } catch (const EZODException& e) {
        return "error " + std::to_string(e.NativeError());
    }
}

// Every record of table `name` of `db` in the order of index `index`, the
// columns as the table lists them.
Rows InIndexOrder(DmlConnection& db, const std::string& name, const std::string& index) {
    std::unique_ptr<TZODSQLTable> table = db.OpenTable(name);
    table->SetIndexName(index);
    table->Cursor()->SetToBegin();
    return ReadCursorRows(table->Cursor());
}

class InsertKeptRowsTest : public DmlTest {};

// Rows that take turns between values, NULLs of a type, omitted columns
// (their defaults) and MEMO values: each row reads back as written, the
// auto-increment column counting on.
TEST_P(InsertKeptRowsTest, EachRowStartsFromTheTablesDefaults) {
    Exec("CREATE TABLE T (ID AUTOINC, A INTEGER, S VARCHAR(6) DEFAULT 'dflt', F FLOAT DEFAULT 1.5, "
         "N INTEGER DEFAULT 7, M MEMO, PRIMARY KEY (ID))");
    const std::string all = "INSERT INTO T (A, S, F, M) VALUES (?, ?, ?, ?)";
    const std::string some = "INSERT INTO T (A, M) VALUES (?, ?)";
    const std::string memo(5000, 'm');
    struct Run {
        const std::string* sql;
        std::vector<KeptValue> values;
    };
    const std::vector<Run> runs = {
        {&all, {Int(1), Text("abc"), Float(2.5), Text("first memo")}},
        {&all, {Int(2), NullOf(bdtString), NullOf(bdtFloat), NullOf(bdtString)}},
        {&all, {Int(3), Text("abcdef"), Float(-4), Text(memo)}},
        {&all, {NullOf(bdtInteger), Text("x"), Float(0), NullOf(bdtString)}},
        {&some, {Int(5), Text("five")}},
        {&some, {Int(6), NullOf(bdtString)}},
        {&all, {Int(7), Text("seven"), Float(7.25), NullOf(bdtString)}},
        {&some, {Int(8), Text(memo + "8")}},
    };
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE("run " + std::to_string(i));
        EXPECT_EQ(RunKept(*db_, *runs[i].sql, runs[i].values), "written 1");
    }
    EXPECT_EQ(Query("SELECT ID, A, S, F, N, M FROM T ORDER BY ID"),
              (Rows{{"1", "1", "abc", "2.5", "7", "first memo"},
                    {"2", "2", "NULL", "NULL", "7", "NULL"},
                    {"3", "3", "abcdef", "-4", "7", memo},
                    {"4", "NULL", "x", "0", "7", "NULL"},
                    {"5", "5", "dflt", "1.5", "7", "five"},
                    {"6", "6", "dflt", "1.5", "7", "NULL"},
                    {"7", "7", "seven", "7.25", "7", "NULL"},
                    {"8", "8", "dflt", "1.5", "7", memo + "8"}}));
}

// Inserts refused by the primary key and by a unique index, among good
// ones, in ascending and in falling key order: the refused rows leave no
// record and no entry in any index, and every index lists exactly the rows
// written, in its order.
TEST_P(InsertKeptRowsTest, KeyViolationsLeaveEveryIndexAsItWas) {
    Exec("CREATE TABLE T (ID INTEGER, CODE VARCHAR(8), NAME VARCHAR(20), M MEMO, PRIMARY KEY (ID))");
    Exec("CREATE UNIQUE INDEX UX_CODE ON T (CODE)");
    Exec("CREATE INDEX IX_NAME ON T (NAME)");
    const std::string sql = "INSERT INTO T VALUES (?, ?, ?, ?)";
    struct Case {
        int32_t id;
        std::string code;
        std::string outcome;
    };
    // Names fall as the ids rise; codes are unique unless the case repeats
    // one. Ascending ids first (the shortcut of appended keys), then ids
    // below and between them.
    const std::vector<Case> cases = {
        {10, "c10", "written 1"}, {20, "c20", "written 1"}, {30, "c30", "written 1"},
        {30, "c31", "error"},     {40, "c10", "error"},     {40, "c40", "written 1"},
        {50, "c50", "written 1"}, {50, "c50", "error"},     {60, "c60", "written 1"},
        {5, "c05", "written 1"},  {5, "c99", "error"},      {25, "c20", "error"},
        {25, "c25", "written 1"}, {60, "c61", "error"},     {70, "c70", "written 1"},
    };
    std::vector<Case> written;
    for (const Case& c : cases) {
        SCOPED_TRACE("id " + std::to_string(c.id) + " code " + c.code);
        const std::string name = "N" + std::to_string(1000 - c.id);
        const std::string memo = c.id % 20 == 0 ? std::string(3000, static_cast<char>('a' + c.id % 26)) : "";
        const std::string outcome =
            RunKept(*db_, sql, {Int(c.id), Text(c.code), Text(name), memo.empty() ? NullOf(bdtString) : Text(memo)});
        EXPECT_EQ(outcome.substr(0, c.outcome.size()), c.outcome) << outcome;
        if (c.outcome == "written 1") written.push_back(c);
    }
    auto rowOf = [](const Case& c) {
        const std::string memo = c.id % 20 == 0 ? std::string(3000, static_cast<char>('a' + c.id % 26)) : "NULL";
        return std::vector<std::string>{std::to_string(c.id), c.code, "N" + std::to_string(1000 - c.id), memo};
    };
    auto expectOrder = [&](const std::string& index, const std::function<bool(const Case&, const Case&)>& before) {
        SCOPED_TRACE(index);
        std::vector<Case> sorted = written;
        std::sort(sorted.begin(), sorted.end(), before);
        Rows expected;
        for (const Case& c : sorted) expected.push_back(rowOf(c));
        EXPECT_EQ(InIndexOrder(*db_, "T", index), expected);
    };
    expectOrder("C_PK$ID", [](const Case& a, const Case& b) { return a.id < b.id; });
    expectOrder("UX_CODE", [](const Case& a, const Case& b) { return a.code < b.code; });
    expectOrder("IX_NAME", [](const Case& a, const Case& b) { return a.id > b.id; });
    // The keys of the refused rows are free for good rows afterwards only
    // where no written row holds them.
    EXPECT_EQ(RunKept(*db_, sql, {Int(31), Text("c31"), Text("N969"), NullOf(bdtString)}), "written 1");
    EXPECT_EQ(RunKept(*db_, sql, {Int(99), Text("c70"), Text("N901"), NullOf(bdtString)}).substr(0, 5), "error");
    EXPECT_EQ(Query("SELECT ID FROM T WHERE CODE = 'c31'"), (Rows{{"31"}}));
    EXPECT_EQ(Query("SELECT COUNT(*) FROM T"), (Rows{{std::to_string(written.size() + 1)}}));
}

INSTANTIATE_TEST_SUITE_P(Engines, InsertKeptRowsTest, ::testing::Values(DmlEngine::Memory, DmlEngine::Disk),
                         DmlEngineName);

// Two connections of one process share a database file; the first runs
// the same INSERT again and again while the second changes the table's
// structure between the runs.
class InsertKeptRowsSharedTest : public ::testing::Test {
protected:
    InsertKeptRowsSharedTest() {
        CreateDmlDatabaseFile(files_, kPath, clock_);
        first_ = std::make_unique<DmlConnection>(DmlEngine::Disk, files_, kPath, clock_, true);
        second_ = std::make_unique<DmlConnection>(DmlEngine::Disk, files_, kPath, clock_, true);
    }

    static constexpr const char* kPath = "/db/kept_rows.zdb";
    platform::ManualClock clock_;
    platform::ScopedClock scopedClock_{clock_};
    platform::MemoryFileSystem files_;
    std::unique_ptr<DmlConnection> first_;
    std::unique_ptr<DmlConnection> second_;
};

// Columns dropped in front of the written ones, added, and changed in type
// and size: each run writes its values into the table as it is then (the
// longer text fits only the changed column).
TEST_F(InsertKeptRowsSharedTest, RunsAfterAnotherConnectionRestructuredTheTable) {
    first_->Exec("CREATE TABLE T (X INTEGER, Y VARCHAR(30), A INTEGER, S VARCHAR(10), D FLOAT, PRIMARY KEY (A))");
    const std::string sql = "INSERT INTO T (A, S, D) VALUES (?, ?, ?)";
    EXPECT_EQ(RunKept(*first_, sql, {Int(1), Text("one"), Float(1)}), "written 1");
    EXPECT_EQ(RunKept(*first_, sql, {Int(2), Text("two"), Float(2)}), "written 1");
    second_->Exec("ALTER TABLE T DROP (X, Y)");
    EXPECT_EQ(RunKept(*first_, sql, {Int(3), Text("three"), Float(3)}), "written 1");
    second_->Exec("ALTER TABLE T ADD (Z INTEGER DEFAULT 9)");
    EXPECT_EQ(RunKept(*first_, sql, {Int(4), Text("four"), Float(4)}), "written 1");
    second_->Exec("ALTER TABLE T MODIFY (S VARCHAR(25), D INTEGER)");
    EXPECT_EQ(RunKept(*first_, sql, {Int(5), Text("a text longer than ten"), Float(5)}), "written 1");
    EXPECT_EQ(RunKept(*first_, sql, {Int(6), NullOf(bdtString), Float(6)}), "written 1");
    const Rows expected = {{"1", "one", "1", "9"},   {"2", "two", "2", "9"},
                           {"3", "three", "3", "9"}, {"4", "four", "4", "9"},
                           {"5", "a text longer than ten", "5", "9"}, {"6", "NULL", "6", "9"}};
    EXPECT_EQ(first_->Query("SELECT A, S, D, Z FROM T ORDER BY A"), expected);
    EXPECT_EQ(second_->Query("SELECT A, S, D, Z FROM T ORDER BY A"), expected);
    // The other connection's rows and the first's meet in one primary key.
    EXPECT_EQ(second_->Exec("INSERT INTO T (A, S, D) VALUES (7, 'sev', 7)"), 1);
    EXPECT_EQ(RunKept(*first_, sql, {Int(7), Text("dup"), Float(7)}).substr(0, 5), "error");
    EXPECT_EQ(RunKept(*first_, sql, {Int(8), Text("eig"), Float(8)}), "written 1");
    EXPECT_EQ(second_->Query("SELECT A, S FROM T WHERE A >= 7 ORDER BY A"), (Rows{{"7", "sev"}, {"8", "eig"}}));
}

} // namespace
} // namespace insert_kept_rows_test
} // namespace zod::testing
