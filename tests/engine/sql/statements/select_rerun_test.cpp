// A query of one table run again through the same processor with new
// parameter values keeps its operator tree and result table from run to
// run. These cases check that the kept tree answers what a new processor
// answers: after rows were inserted, updated and deleted between runs by
// the same processor, by another processor and by another connection to
// the database file; after the table was dropped and made again with other
// columns or given an index; with parameters of changing types; inside
// transactions; with MEMO columns; and that a result read after the table
// changed still shows the rows of its own run.
#include "tests/engine/sql/statements/dml_test_support.h"
#include "tests/engine/sql/statements/statement_test_support.h"

#include "engine/sql/lexer/sql_params.h"
#include "engine/storage/temporary/temporary_record_manager.h"
#include "engine/storage/temporary/temporary_table_data.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace zod::testing::select_rerun_test {
namespace {

using RerunValue = std::variant<std::monostate, int32_t, std::string, double>;
const RerunValue kRerunNull{};

struct RerunStep {
    std::string Sql;
    std::vector<RerunValue> Params = {};
    // Run by another processor of the process (a statement that is not a
    // query runs there only).
    bool Other = false;
    // A query run before with the same text through the same processor
    // that must have kept its statement.
    bool Kept = false;
    // The processor asks for a live result.
    bool Live = false;
};

void SetRerunParams(TZODSQLParams& params, const std::vector<RerunValue>& values) {
    params.Clear();
    for (const RerunValue& value : values) {
        TZODSQLParam& target = params.AddParam();
        if (const auto* n = std::get_if<int32_t>(&value)) {
            target.SetAsInteger(*n);
        } else if (const auto* s = std::get_if<std::string>(&value)) {
            target.SetAsString(*s);
        } else if (const auto* d = std::get_if<double>(&value)) {
            target.SetAsDouble(*d);
        } else {
            target.Clear(bdtString);
        }
    }
}

// What running `sql` with `values` on `processor` gave, as one line.
std::string RunRerun(TVORUDEDezuvazod& processor, const std::string& sql, const std::vector<RerunValue>& values,
                     bool live) {
    SetRerunParams(processor.Params, values);
    processor.RequestLive = live;
    processor.SetSQLText(sql);
    return ExecuteAsLine(processor);
}

class SelectRerunTest : public StatementTest {
protected:
    std::unique_ptr<TZODLocalSQLProcessor> NewProcessor() {
        return std::make_unique<TZODLocalSQLProcessor>(&query_, factory_);
    }

    // Runs `steps`: a query through processor_ (or the other processor)
    // and through a new processor must give the same; a query marked Kept
    // must have run on the statement of its text's last run.
    void ExpectSameAsNewProcessor(const std::vector<RerunStep>& steps) {
        auto other = NewProcessor();
        std::map<std::string, const TZODSQLCommand*> lastCommand;
        for (const RerunStep& step : steps) {
            SCOPED_TRACE(step.Sql);
            TVORUDEDezuvazod& runner = step.Other ? *other : processor_;
            const std::string got = RunRerun(runner, step.Sql, step.Params, step.Live);
            if (!step.Sql.starts_with("SELECT")) {
                EXPECT_EQ(got.find("error"), std::string::npos) << got;
                continue;
            }
            auto fresh = NewProcessor();
            EXPECT_EQ(got, RunRerun(*fresh, step.Sql, step.Params, step.Live));
            if (step.Other) continue;
            if (step.Kept) {
                EXPECT_EQ(processor_.CurrentCommand(), lastCommand[step.Sql]) << "not kept";
            }
            lastCommand[step.Sql] = processor_.CurrentCommand();
        }
    }

    size_t ResultTables() {
        size_t count = 0;
        for (const auto& table : databases_.Temporary().TableDatas)
            if (table->TableName.starts_with("TEMPORARY_TABLE_")) ++count;
        return count;
    }
    // The rows all result tables hold.
    int64_t ResultRows() {
        int64_t rows = 0;
        for (const auto& table : databases_.Temporary().TableDatas)
            if (auto* temporary = dynamic_cast<TZODTemporaryTableData*>(table.get());
                temporary != nullptr && temporary->TableName.starts_with("TEMPORARY_TABLE_") &&
                temporary->Records() != nullptr)
                rows += temporary->Records()->RecordCount;
        return rows;
    }
};

TEST_F(SelectRerunTest, KeptQuerySeesEveryChangeAndEveryNewValue) {
    Run("CREATE TABLE T (A INTEGER, B VARCHAR(10), C FLOAT, M MEMO)");
    Run("CREATE UNIQUE INDEX UX_A ON T (A)");
    Run("INSERT INTO T VALUES (1, 'a', 1.5, 'one'), (2, 'b', 2.5, NULL), (3, 'c', NULL, 'three')");
    const std::string byKey = "SELECT * FROM T WHERE A = ?";
    const std::string range = "SELECT B, A FROM T WHERE A BETWEEN ? AND ?";
    const std::string hidden = "SELECT B FROM T WHERE C > ?";
    const std::string alias = "SELECT A AS K, B FROM T WHERE K >= ? AND B <> ?";
    const std::string named = "SELECT A, M FROM T WHERE B = :B OR A = :A";
    const std::string all = "SELECT A, B FROM T";
    ExpectSameAsNewProcessor({
        {byKey, {1}},
        {byKey, {2}, false, true},
        {byKey, {std::string("3")}, false, true},
        {byKey, {kRerunNull}, false, true},
        {byKey, {2.0}, false, true},
        {byKey, {std::string("not a number")}},
        {byKey, {1}},
        {range, {1, 2}},
        {range, {std::string("2"), 9}, false, true},
        {range, {kRerunNull, 3}, false, true},
        {hidden, {2.0}},
        {hidden, {0}, false, true},
        {alias, {2, std::string("zz")}},
        {alias, {0, std::string("b")}, false, true},
        {named, {std::string("a"), 3}},
        {named, {std::string("b"), kRerunNull}, false, true},
        {all, {}},
        {all, {}, false, true},
        // Changes by this processor and by another one between runs.
        {"INSERT INTO T VALUES (4, 'd', 4.5, 'four')"},
        {"UPDATE T SET B = 'x', M = 'changed' WHERE A = 1"},
        {"DELETE FROM T WHERE A = 2", {}, true},
        {"INSERT INTO T VALUES (5, 'e', 5.5, NULL)", {}, true},
        {"UPDATE T SET C = 9.5 WHERE A = 3", {}, true},
        {byKey, {1}, false, true},
        {byKey, {2}, false, true},
        {byKey, {5}, false, true},
        {range, {1, 9}, false, true},
        {hidden, {5.0}, false, true},
        {alias, {0, std::string("x")}, false, true},
        {named, {std::string("d"), 3}, false, true},
        {all, {}, false, true},
        // A live result is built anew; the text runs kept again after.
        {byKey, {3}, false, false, true},
        {byKey, {4}},
        {byKey, {3}, false, true},
        // Another processor gives the table an index, then makes it again
        // with other columns, then drops it.
        {"CREATE INDEX IX_C ON T (C)", {}, true},
        {hidden, {4.0}, false, true},
        {byKey, {4}, false, true},
        {"DROP TABLE T", {}, true},
        {"CREATE TABLE T (B INTEGER, A VARCHAR(10))", {}, true},
        {"INSERT INTO T VALUES (7, '1'), (8, '2')", {}, true},
        {byKey, {std::string("1")}},
        {range, {std::string("1"), std::string("2")}},
        {all, {}},
        {hidden, {1}},
        {"DROP TABLE T", {}, true},
        {byKey, {1}},
        {all, {}},
    });
}

// A WHERE clause of comparisons between fields and parameters is parsed
// once and its constants take each run's values: every value, type change,
// NULL and LIKE pattern must give what a new processor gives.
TEST_F(SelectRerunTest, KeptConditionTakesEachRunsValues) {
    Run("CREATE TABLE T (A INTEGER, B VARCHAR(10), C FLOAT)");
    Run("CREATE INDEX IX_B ON T (B)");
    Run("INSERT INTO T VALUES (1, 'a', 1.5), (2, 'b', 2.5), (3, 'a*', NULL), (4, '', 4.5), (5, NULL, 0.5)");
    const std::string byA = "SELECT * FROM T WHERE A = ?";
    const std::string byB = "SELECT A FROM T WHERE B = ?";
    const std::string twoSided = "SELECT A, B FROM T WHERE ? < A AND T.A <= ? AND B <> ?";
    const std::string sameField = "SELECT A FROM T WHERE A >= ? AND A = ?";
    const std::string byC = "SELECT A FROM T WHERE C > ?";
    const std::string like = "SELECT A FROM T WHERE B LIKE ?";
    ExpectSameAsNewProcessor({
        {byA, {1}},
        {byA, {2}, false, true},
        {byA, {3}, false, true},
        {byA, {9}, false, true},
        {byA, {std::string("4")}, false, true},
        {byA, {std::string("5")}, false, true},
        {byA, {kRerunNull}, false, true},
        {byA, {kRerunNull}, false, true},
        {byA, {2.0}, false, true},
        {byA, {3.5}, false, true},
        {byA, {1}, false, true},
        {byB, {std::string("a")}},
        {byB, {std::string("b")}, false, true},
        {byB, {std::string("a*")}, false, true},
        {byB, {std::string("")}, false, true},
        {byB, {kRerunNull}, false, true},
        {byB, {std::string("a")}, false, true},
        {byB, {7}, false, true},
        {byB, {std::string("b")}, false, true},
        {twoSided, {0, 5, std::string("a")}},
        {twoSided, {1, 4, std::string("b")}, false, true},
        {twoSided, {2, 2, std::string("x")}, false, true},
        {twoSided, {0, 9, kRerunNull}, false, true},
        {twoSided, {0, 9, std::string("")}, false, true},
        {sameField, {1, 1}},
        {sameField, {1, 2}, false, true},
        {sameField, {3, 2}, false, true},
        {sameField, {2, 2}, false, true},
        {byC, {1.0}},
        {byC, {2.0}, false, true},
        {byC, {0}, false, true},
        {byC, {-1.0}, false, true},
        {like, {std::string("a%")}},
        {like, {std::string("%")}, false, true},
        {like, {std::string("_")}, false, true},
        {like, {std::string("a*")}, false, true},
        {like, {std::string("%b")}, false, true},
        // Changes between runs by this processor and another one: rows, an
        // index, and the table made again with other column types.
        {"INSERT INTO T VALUES (6, 'b', 6.5)"},
        {"UPDATE T SET B = 'z' WHERE A = 1", {}, true},
        {byA, {6}, false, true},
        {byB, {std::string("b")}, false, true},
        {"CREATE INDEX IX_A ON T (A)", {}, true},
        {byA, {1}, false, true},
        {byA, {6}, false, true},
        {"DELETE FROM T WHERE A = 6", {}, true},
        {byA, {6}, false, true},
        {"DROP INDEX T.IX_B", {}, true},
        {byB, {std::string("z")}, false, true},
        {byB, {std::string("a")}, false, true},
        {"DROP TABLE T", {}, true},
        {"CREATE TABLE T (A VARCHAR(5), B INTEGER, C FLOAT)", {}, true},
        {"INSERT INTO T VALUES ('1', 1, 1.0), ('2', 2, 2.0)", {}, true},
        {byA, {std::string("1")}},
        {byA, {std::string("2")}, false, true},
        {byB, {2}},
        {byB, {1}, false, true},
        {byA, {2}, false, true},
    });
}

// A kept query remembers what it found of its table's definitions (the
// columns it checked, the layout, its projection) only for as long as the
// table keeps the very same definitions: a table made again, even under
// the same column names, is read through its new definitions.
TEST_F(SelectRerunTest, KeptQueryReadsATableMadeAgainThroughItsNewDefinitions) {
    Run("CREATE TABLE T (A INTEGER, B VARCHAR(10), C FLOAT)");
    Run("CREATE INDEX IX_B ON T (B)");
    Run("INSERT INTO T VALUES (1, 'a', 1.5), (2, 'b', 2.5)");
    const std::string byKey = "SELECT * FROM T WHERE A = ?";
    const std::string shown = "SELECT C, B FROM T WHERE A = ?";
    const std::string byB = "SELECT A, C FROM T WHERE B = ?";
    ExpectSameAsNewProcessor({
        {byKey, {1}},
        {shown, {2}},
        {byB, {std::string("a")}},
        {byKey, {2}, false, true},
        {shown, {1}, false, true},
        {byB, {std::string("b")}, false, true},
        // The same columns again: the kept statements run on, over the
        // new table's rows.
        {"DROP TABLE T", {}, true},
        {"CREATE TABLE T (A INTEGER, B VARCHAR(10), C FLOAT)", {}, true},
        {"CREATE INDEX IX_B ON T (B)", {}, true},
        {"INSERT INTO T VALUES (2, 'new', 7.5), (3, 'b', NULL)", {}, true},
        {byKey, {2}, false, true},
        {shown, {2}, false, true},
        {shown, {3}, false, true},
        {byB, {std::string("b")}, false, true},
        {byB, {std::string("new")}, false, true},
        // The same names with other widths and types, then in another
        // order, then with a column more.
        {"DROP TABLE T", {}, true},
        {"CREATE TABLE T (A INTEGER, B VARCHAR(40), C INTEGER)", {}, true},
        {"INSERT INTO T VALUES (1, 'a text longer than ten', 11), (2, 'b', 22)", {}, true},
        {byKey, {1}},
        {shown, {1}},
        {byB, {std::string("a text longer than ten")}},
        {byKey, {2}, false, true},
        {shown, {2}, false, true},
        {"DROP TABLE T", {}, true},
        {"CREATE TABLE T (C FLOAT, B VARCHAR(40), A INTEGER)", {}, true},
        {"CREATE INDEX IX_B ON T (B)", {}, true},
        {"INSERT INTO T VALUES (0.5, 'a', 1), (8.5, 'b', 2)", {}, true},
        {byKey, {1}},
        {shown, {2}},
        {byB, {std::string("b")}},
        {"ALTER TABLE T ADD (D INTEGER)", {}, true},
        {"UPDATE T SET D = A * 10", {}, true},
        {byKey, {2}},
        {shown, {1}},
        {byB, {std::string("a")}},
        {byKey, {1}, false, true},
        {shown, {2}, false, true},
    });
}

TEST_F(SelectRerunTest, ResultIsASnapshotOfItsOwnRunAndResultTablesGo) {
    Run("CREATE TABLE T (A INTEGER, B VARCHAR(10))");
    Run("INSERT INTO T VALUES (1, 'a'), (2, 'b'), (3, 'c')");
    const std::string sql = "SELECT A, B FROM T WHERE A >= ?";
    auto other = NewProcessor();
    for (int32_t run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        SetRerunParams(processor_.Params, {1});
        processor_.SetSQLText(sql);
        TZODCursor* cursor = processor_.Execute();
        ASSERT_NE(cursor, nullptr);
        ASSERT_EQ(cursor->GetRecord(1), 0);
        // Changed before the rest of the result is read: the result stays
        // that of its run.
        RunRerun(*other, "UPDATE T SET B = 'u' WHERE A = 3", {}, false);
        RunRerun(*other, "INSERT INTO T VALUES (?, 'n')", {10 + run}, false);
        Rows rest = ReadCursorRows(cursor);
        EXPECT_EQ(rest.size(), static_cast<size_t>(2 + run));
        for (const auto& row : rest) {
            EXPECT_NE(row[0], std::to_string(10 + run));
            if (row[0] == "3") {
                EXPECT_EQ(row[1], "c");
            }
        }
        RunRerun(*other, "UPDATE T SET B = 'c' WHERE A = 3", {}, false);
    }
    // The runs shared one result table.
    EXPECT_EQ(ResultTables(), 1u);
    EXPECT_EQ(ResultRows(), 5);
    // Kept for a later run, a query's result table holds no rows.
    EXPECT_EQ(Query("SELECT B FROM T WHERE A = 10"), Rows{{"n"}});
    EXPECT_EQ(ResultTables(), 2u);
    EXPECT_EQ(ResultRows(), 1);
    // Each kept query holds its result table until its statement goes.
    const size_t before = ResultTables();
    {
        TZODLocalSQLProcessor scoped(&query_, factory_);
        for (int32_t n = 0; n < 3; ++n) {
            RunRerun(scoped, "SELECT A FROM T WHERE A > " + std::to_string(n), {}, false);
            RunRerun(scoped, "SELECT A FROM T WHERE A > " + std::to_string(n), {}, false);
        }
        EXPECT_EQ(ResultTables(), before + 3);
    }
    EXPECT_EQ(ResultTables(), before);
}

// A reader that gives the result table an index of its own (a sort order
// of a grid, say) leaves a unique index behind that the next run's rows
// would break: the next run gets a new result table.
TEST_F(SelectRerunTest, ResultTableChangedByItsReaderIsMadeAnew) {
    Run("CREATE TABLE T (A INTEGER, B VARCHAR(10))");
    Run("INSERT INTO T VALUES (1, 'same'), (2, 'same'), (3, 'other')");
    const std::string sql = "SELECT B FROM T WHERE A >= ?";
    SetRerunParams(processor_.Params, {3});
    processor_.SetSQLText(sql);
    TZODCursor* cursor = processor_.Execute();
    ASSERT_NE(cursor, nullptr);
    const TZODSQLCommand* first = processor_.CurrentCommand();
    TZODIndexDef index;
    index.Name = "BY_B";
    index.Unique = true;
    index.Columns.emplace_back().FieldName = "B";
    cursor->AddIndex(index);
    EXPECT_EQ(RunRerun(processor_, sql, {1}, false), "written 0 columns B [same;] [same;] [other;]");
    EXPECT_EQ(processor_.CurrentCommand(), first);
    EXPECT_EQ(RunRerun(processor_, sql, {2}, false), "written 0 columns B [same;] [other;]");
    EXPECT_EQ(ResultTables(), 1u);
}

// Two connections of two processes to one database file: the second
// changes the table and its structure between the first one's runs.
class SelectRerunDiskTest : public ::testing::Test {
protected:
    SelectRerunDiskTest() {
        CreateDmlDatabaseFile(files_, kPath, clock_);
        a_ = std::make_unique<DmlConnection>(DmlEngine::Disk, files_, kPath, clock_, true);
        b_ = std::make_unique<DmlConnection>(DmlEngine::Disk, files_, kPath, clock_, true);
    }
    ~SelectRerunDiskTest() override {
        a_.reset();
        b_.reset();
    }

    // The first connection's query, with one parameter.
    std::string RunA(const std::string& sql, const RerunValue& value) {
        return RunRerun(a_->Processor(), sql, {value}, false);
    }

    static constexpr const char* kPath = "/db/rerun.zdb";
    platform::ManualClock clock_;
    platform::ScopedClock scopedClock_{clock_};
    platform::MemoryFileSystem files_;
    std::unique_ptr<DmlConnection> a_;
    std::unique_ptr<DmlConnection> b_;
};

TEST_F(SelectRerunDiskTest, AnotherProcessChangesTheTableBetweenRuns) {
    a_->MakeTable("T", {{"A", adtInteger}, {"B", adtString, 10}}, {"A"});
    a_->Exec("INSERT INTO T VALUES (1, 'a'), (2, 'b')");
    const std::string byKey = "SELECT * FROM T WHERE A = ?";
    const std::string above = "SELECT B FROM T WHERE A > ?";
    const struct {
        const char* Other;  // run by the second connection first
        std::string Sql;
        RerunValue Value;
        std::string Outcome;
    } steps[] = {
        {nullptr, byKey, 1, "written 0 columns A B [1;a;]"},
        {nullptr, above, 0, "written 0 columns B [a;] [b;]"},
        {"INSERT INTO T VALUES (3, 'c')", byKey, 3, "written 0 columns A B [3;c;]"},
        {"UPDATE T SET B = 'x' WHERE A = 1", byKey, 1, "written 0 columns A B [1;x;]"},
        {"DELETE FROM T WHERE A = 2", above, 0, "written 0 columns B [x;] [c;]"},
        {nullptr, byKey, std::string("2"), "written 0 columns A B"},
        {"DROP TABLE T", byKey, 1, "error"},
        {"CREATE TABLE T (B VARCHAR(5), A INTEGER, C INTEGER)", byKey, 1, "written 0 columns B A C"},
        {"INSERT INTO T VALUES ('p', 1, 10), ('q', 2, 20)", byKey, 2, "written 0 columns B A C [q;2;20;]"},
        {"CREATE INDEX IX_A ON T (A)", above, 1, "written 0 columns B [q;]"},
        {nullptr, byKey, 1, "written 0 columns B A C [p;1;10;]"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.Sql + (step.Other != nullptr ? std::string(" after ") + step.Other : std::string()));
        if (step.Other != nullptr) b_->Exec(step.Other);
        const std::string got = RunA(step.Sql, step.Value);
        EXPECT_EQ(got.substr(0, step.Outcome.size()), step.Outcome) << got;
    }
}

// The kept query's cursor takes the table's index and constraint lists
// afresh at each run: indexes and keys another connection adds and drops
// between runs are used and checked from the next run on.
TEST_F(SelectRerunDiskTest, AnotherProcessChangesTheIndexesBetweenRuns) {
    a_->MakeTable("T", {{"A", adtInteger}, {"B", adtString, 10}}, {"A"});
    a_->Exec("INSERT INTO T VALUES (1, 'a'), (2, 'b'), (3, 'b')");
    const std::string byB = "SELECT A FROM T WHERE B = ?";
    const struct {
        const char* Other;  // run by the second connection first
        const char* Own;    // then by the first connection, before its query
        RerunValue Value;
        std::string Outcome;
    } steps[] = {
        {nullptr, nullptr, std::string("b"), "written 0 columns A [2;] [3;]"},
        {"CREATE INDEX IX_B ON T (B)", nullptr, std::string("b"), "written 0 columns A [2;] [3;]"},
        {"INSERT INTO T VALUES (4, 'b')", nullptr, std::string("b"), "written 0 columns A [2;] [3;] [4;]"},
        {"DROP INDEX T.IX_B", nullptr, std::string("a"), "written 0 columns A [1;]"},
        {"DELETE FROM T WHERE A > 2", nullptr, std::string("b"), "written 0 columns A [2;]"},
        // A unique key made by the other connection refuses this one's
        // repeated value from the next statement on.
        {"CREATE UNIQUE INDEX UX_B ON T (B)", "INSERT INTO T VALUES (9, 'a')", std::string("a"),
         "written 0 columns A [1;]"},
        {"DROP INDEX T.UX_B", "INSERT INTO T VALUES (9, 'a')", std::string("a"), "written 0 columns A [1;] [9;]"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.Other != nullptr ? step.Other : "");
        if (step.Other != nullptr) b_->Exec(step.Other);
        if (step.Own != nullptr) {
            try {
                a_->Exec(step.Own);
            } catch (const EZODException&) {
                // The unique key refused it; the query shows it is not there.
            }
        }
        const std::string got = RunA(byB, step.Value);
        EXPECT_EQ(got, step.Outcome);
    }
}

TEST_F(SelectRerunDiskTest, KeptQueryFollowsItsTransactions) {
    a_->MakeTable("T", {{"A", adtInteger}, {"B", adtString, 10}}, {"A"});
    a_->Exec("INSERT INTO T VALUES (1, 'a')");
    const std::string sql = "SELECT A, B FROM T WHERE A >= ?";
    EXPECT_EQ(RunA(sql, 0), "written 0 columns A B [1;a;]");
    a_->Exec("START TRANSACTION");
    a_->Exec("INSERT INTO T VALUES (2, 'b')");
    EXPECT_EQ(RunA(sql, 0), "written 0 columns A B [1;a;] [2;b;]");
    a_->Exec("ROLLBACK");
    EXPECT_EQ(RunA(sql, 0), "written 0 columns A B [1;a;]");
    a_->Exec("START TRANSACTION");
    a_->Exec("UPDATE T SET B = 'u' WHERE A = 1");
    EXPECT_EQ(RunA(sql, 1), "written 0 columns A B [1;u;]");
    a_->Exec("COMMIT");
    b_->Exec("INSERT INTO T VALUES (3, 'c')");
    EXPECT_EQ(RunA(sql, 1), "written 0 columns A B [1;u;] [3;c;]");
}

} // namespace
} // namespace zod::testing::select_rerun_test
