// A join query without parameters run again through the same processor
// keeps its operator tree (the joins, their scans and result tables) from
// run to run. These cases check that each run answers what a new
// processor answers (rows, their order, column names): after rows of
// either side were changed by the same processor, another processor and
// another connection to the database file; after the row counts of two
// inputs changed places (the join keeps the smaller one in memory); after
// a table was dropped and made again with other columns or given an
// index; and that joins the kept tree does not cover are built anew.
#include "tests/engine/sql/statements/dml_test_support.h"
#include "tests/engine/sql/statements/statement_test_support.h"

#include "engine/sql/access/sql_table.h"
#include "engine/sql/processor/sql_cursor_command.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zod::testing::select_rerun_joins_test {
namespace {

// What running `sql` on `processor` gave, as one line.
std::string RunJoinQuery(TVORUDEDezuvazod& processor, const std::string& sql) {
    processor.Params.Clear();
    processor.RequestLive = false;
    processor.SetSQLText(sql);
    return ExecuteAsLine(processor);
}

// The name of the result table the processor's last query filled; a kept
// tree fills the same one again, a tree built anew makes another.
std::string ResultTableName(TVORUDEDezuvazod& processor) {
    auto* command = dynamic_cast<TZODSQLCursorCommand*>(processor.CurrentCommand());
    if (command == nullptr || command->GetResultDataSet() == nullptr) return {};
    return command->GetResultDataSet()->TableName;
}

enum class Tree { Any, Kept, New };

struct JoinStep {
    std::string Sql;
    // Run by another processor of the process.
    bool Other = false;
    // For a query: whether it must have run on the tree its text's last run
    // through the same processor kept, or on one built anew.
    Tree Expect = Tree::Any;
};

class SelectRerunJoinsTest : public StatementTest {
protected:
    std::unique_ptr<TZODLocalSQLProcessor> NewProcessor() {
        return std::make_unique<TZODLocalSQLProcessor>(&query_, factory_);
    }

    void ExpectSameAsNewProcessor(const std::vector<JoinStep>& steps) {
        auto other = NewProcessor();
        std::map<std::string, std::string> lastResult;
        for (const JoinStep& step : steps) {
            SCOPED_TRACE(step.Sql);
            TVORUDEDezuvazod& runner = step.Other ? *other : processor_;
            const std::string got = RunJoinQuery(runner, step.Sql);
            if (!step.Sql.starts_with("SELECT")) {
                EXPECT_EQ(got.find("error"), std::string::npos) << got;
                continue;
            }
            const std::string result = ResultTableName(runner);
            auto fresh = NewProcessor();
            EXPECT_EQ(got, RunJoinQuery(*fresh, step.Sql));
            if (step.Other) continue;
            if (step.Expect == Tree::Kept) {
                EXPECT_EQ(result, lastResult[step.Sql]) << "tree not kept";
            } else if (step.Expect == Tree::New) {
                EXPECT_NE(result, lastResult[step.Sql]) << "tree kept";
            }
            lastResult[step.Sql] = result;
        }
    }

    // Tables J1 .. J8 of ten rows: ID 1..10, K = ID * 7 mod 10, V text.
    void MakeJoinTables() {
        for (int t = 1; t <= 8; ++t) {
            const std::string name = "J" + std::to_string(t);
            Run("CREATE TABLE " + name + " (ID INTEGER NOT NULL, K INTEGER, V VARCHAR(10), PRIMARY KEY (ID))");
            for (int id = 1; id <= 10; ++id)
                Run("INSERT INTO " + name + " VALUES (" + std::to_string(id) + ", " + std::to_string(id * 7 % 10) +
                    ", '" + name + "v" + std::to_string(id) + "')");
        }
    }
};

std::string StarJoin(int tables) {
    const std::string centre = "J" + std::to_string(tables);
    std::string from;
    std::string where;
    for (int t = 1; t <= tables; ++t) {
        from += (t > 1 ? ", J" : "J") + std::to_string(t);
        if (t < tables) where += (t > 1 ? " AND J" : "J") + std::to_string(t) + ".K = " + centre + ".K";
    }
    return "SELECT J1.ID, J1.V, " + centre + ".ID FROM " + from + " WHERE " + where;
}

std::string ChainJoin(int tables) {
    std::string sql = "SELECT J1.ID, J" + std::to_string(tables) + ".V FROM J1";
    for (int t = 2; t <= tables; ++t)
        sql += " JOIN J" + std::to_string(t) + " ON J" + std::to_string(t - 1) + ".K = J" + std::to_string(t) + ".K";
    return sql;
}

TEST_F(SelectRerunJoinsTest, KeptJoinSeesEveryChange) {
    MakeJoinTables();
    const std::string two = "SELECT J1.ID, J2.V FROM J1, J2 WHERE J1.K = J2.K";
    const std::string all = "SELECT * FROM J1 JOIN J2 ON J1.ID = J2.K";
    const std::string star4 = StarJoin(4);
    const std::string star8 = StarJoin(8);
    const std::string chain8 = ChainJoin(8);
    const std::vector<std::string> kept = {two, all, star4, star8, chain8};
    std::vector<JoinStep> steps;
    auto runAll = [&](Tree expect) {
        for (const std::string& sql : kept) steps.push_back({sql, false, expect});
    };
    runAll(Tree::Any);
    runAll(Tree::Kept);
    runAll(Tree::Kept);
    // Rows of either side changed by this processor and by another one.
    for (const char* change : {
             "INSERT INTO J1 VALUES (11, 3, 'new1'), (12, 3, 'new2')",
             "UPDATE J2 SET V = 'changed', K = 4 WHERE ID = 1",
             "DELETE FROM J8 WHERE ID IN (2, 5)",
             "UPDATE J4 SET K = NULL WHERE ID = 3",
         }) {
        steps.push_back({change});
        runAll(Tree::Kept);
    }
    for (const char* change : {
             "INSERT INTO J2 VALUES (11, 3, 'o1'), (12, 3, 'o2'), (13, 9, 'o3')",
             "DELETE FROM J1 WHERE ID > 9",
             "UPDATE J5 SET K = 1 WHERE ID < 4",
         }) {
        steps.push_back({change, true});
        runAll(Tree::Kept);
    }
    // The inputs' row counts change places and become equal: the join keeps
    // the smaller one in memory, and its row order follows a new build's.
    steps.push_back({"DELETE FROM J2 WHERE ID > 6", true});
    runAll(Tree::Kept);
    steps.push_back({"INSERT INTO J2 VALUES (7, 1, 'e1'), (8, 2, 'e2'), (9, 3, 'e3')", true});
    runAll(Tree::Kept);
    steps.push_back({"DELETE FROM J1"});
    runAll(Tree::Kept);
    steps.push_back({"INSERT INTO J1 VALUES (1, 1, 'back')"});
    runAll(Tree::Kept);
    // Equal counts after the last run swapped the inputs: a new build keeps
    // its inputs in the order written, and so must the kept tree.
    steps.push_back({"INSERT INTO J1 VALUES (2, 9, 'r2'), (3, 8, 'r3'), (4, 7, 'r4'), (5, 6, 'r5'), (6, 5, 'r6'), "
                     "(7, 4, 'r7'), (8, 3, 'r8'), (9, 2, 'r9')"});
    runAll(Tree::Kept);
    // An index given to one input by another processor: the tree, which
    // reads no index, is kept.
    steps.push_back({"CREATE INDEX IX_J2K ON J2 (K)", true});
    runAll(Tree::Kept);
    // A table made again with other columns: built anew, then kept again.
    steps.push_back({"DROP TABLE J2", true});
    steps.push_back({"CREATE TABLE J2 (K INTEGER, ID INTEGER, V VARCHAR(5), W INTEGER)", true});
    steps.push_back({"INSERT INTO J2 VALUES (1, 1, 'a', 10), (3, 2, 'b', 20), (3, 3, 'c', 30)", true});
    runAll(Tree::New);
    runAll(Tree::Kept);
    // Dropped: every run raises, as a new build does.
    steps.push_back({"DROP TABLE J2", true});
    runAll(Tree::Any);
    ExpectSameAsNewProcessor(steps);
}

TEST_F(SelectRerunJoinsTest, JoinsOutsideTheKeptTreeAreBuiltAnew) {
    MakeJoinTables();
    const std::string left = "SELECT J1.ID, J2.V FROM J1 LEFT JOIN J2 ON J1.K = J2.K";
    const std::string residual = "SELECT J1.ID, J2.V FROM J1 JOIN J2 ON J1.K = J2.K AND J2.ID > 3";
    const std::string filtered = "SELECT J1.ID, J2.V FROM J1, J2 WHERE J1.K = J2.K AND J1.ID < 5";
    const std::string cross = "SELECT J1.ID, J2.ID FROM J1, J2 WHERE J1.ID < 3 AND J2.ID < 3";
    const std::string natural = "SELECT * FROM J1 NATURAL JOIN J2";
    const std::string ordered = "SELECT J1.ID, J2.V FROM J1, J2 WHERE J1.K = J2.K ORDER BY J2.V";
    const std::string expression = "SELECT J1.ID + 1 AS X, J2.V FROM J1, J2 WHERE J1.K = J2.K";
    std::vector<JoinStep> steps;
    for (const std::string& sql : {left, residual, filtered, cross, natural, ordered, expression}) {
        steps.push_back({sql});
        steps.push_back({sql, false, Tree::New});
        steps.push_back({"UPDATE J2 SET V = 'u' WHERE ID = 4", true});
        steps.push_back({sql, false, Tree::New});
    }
    ExpectSameAsNewProcessor(steps);
}

TEST_F(SelectRerunJoinsTest, KeptJoinResultIsASnapshotOfItsRun) {
    MakeJoinTables();
    const std::string sql = StarJoin(4);
    auto other = NewProcessor();
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        processor_.SetSQLText(sql);
        TZODCursor* cursor = processor_.Execute();
        ASSERT_NE(cursor, nullptr);
        // Changed before the result is read: the result stays that of its
        // run.
        RunJoinQuery(*other, "UPDATE J1 SET V = 'late' WHERE ID = 1");
        RunJoinQuery(*other, "INSERT INTO J4 VALUES (" + std::to_string(20 + run) + ", 7, 'late')");
        const Rows rows = ReadCursorRows(cursor);
        EXPECT_EQ(rows.size(), static_cast<size_t>(10 + run));
        for (const auto& row : rows) EXPECT_NE(row[1], "late");
        RunJoinQuery(*other, "UPDATE J1 SET V = 'J1v1' WHERE ID = 1");
    }
}

// Two connections of two processes to one database file: the second
// changes the tables between the first one's runs of a kept join.
class SelectRerunJoinsDiskTest : public ::testing::Test {
protected:
    SelectRerunJoinsDiskTest() {
        CreateDmlDatabaseFile(files_, kPath, clock_);
        a_ = std::make_unique<DmlConnection>(DmlEngine::Disk, files_, kPath, clock_, true);
        b_ = std::make_unique<DmlConnection>(DmlEngine::Disk, files_, kPath, clock_, true);
    }
    ~SelectRerunJoinsDiskTest() override {
        a_.reset();
        b_.reset();
    }

    static constexpr const char* kPath = "/db/rerun_joins.zdb";
    platform::ManualClock clock_;
    platform::ScopedClock scopedClock_{clock_};
    platform::MemoryFileSystem files_;
    std::unique_ptr<DmlConnection> a_;
    std::unique_ptr<DmlConnection> b_;
};

TEST_F(SelectRerunJoinsDiskTest, AnotherProcessChangesEitherSideBetweenRuns) {
    a_->MakeTable("P", {{"ID", adtInteger}, {"N", adtString, 10}}, {"ID"});
    a_->MakeTable("R", {{"ID", adtInteger}, {"PID", adtInteger}}, {"ID"});
    a_->Exec("INSERT INTO P VALUES (1, 'a'), (2, 'b')");
    a_->Exec("INSERT INTO R VALUES (10, 1), (11, 2), (12, 2)");
    const std::string comma = "SELECT R.ID, P.N FROM R, P WHERE R.PID = P.ID";
    const std::string on = "SELECT P.N, R.ID FROM P JOIN R ON P.ID = R.PID";
    const struct {
        const char* Other;  // run by the second connection first
        std::string Sql;
        std::string Outcome;
    } steps[] = {
        {nullptr, comma, "written 0 columns ID N [10;a;] [11;b;] [12;b;]"},
        {nullptr, on, "written 0 columns N ID [a;10;] [b;11;] [b;12;]"},
        {"UPDATE P SET N = 'x' WHERE ID = 2", comma, "written 0 columns ID N [10;a;] [11;x;] [12;x;]"},
        {"INSERT INTO R VALUES (13, 1)", on, "written 0 columns N ID [a;10;] [x;11;] [x;12;] [a;13;]"},
        {"DELETE FROM R WHERE ID = 10", comma, "written 0 columns ID N [11;x;] [12;x;] [13;a;]"},
        {"INSERT INTO P VALUES (3, 'c'), (4, 'd'), (5, 'e')", on,
         "written 0 columns N ID [a;13;] [x;11;] [x;12;]"},
        {"DROP TABLE P", comma, "error"},
        {"CREATE TABLE P (N VARCHAR(5), ID INTEGER, M INTEGER)", comma, "written 0 columns ID N"},
        {"INSERT INTO P VALUES ('q', 2, 7)", comma, "written 0 columns ID N [11;q;] [12;q;]"},
        {"CREATE INDEX IX_PID ON R (PID)", on, "written 0 columns N ID [q;11;] [q;12;]"},
        {nullptr, on, "written 0 columns N ID [q;11;] [q;12;]"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.Sql + (step.Other != nullptr ? std::string(" after ") + step.Other : std::string()));
        if (step.Other != nullptr) b_->Exec(step.Other);
        const std::string got = RunJoinQuery(a_->Processor(), step.Sql);
        EXPECT_EQ(got.substr(0, step.Outcome.size()), step.Outcome) << got;
        // A connection opened now builds the query anew.
        DmlConnection fresh(DmlEngine::Disk, files_, kPath, clock_, true);
        EXPECT_EQ(got, RunJoinQuery(fresh.Processor(), step.Sql));
    }
}

} // namespace
} // namespace zod::testing::select_rerun_joins_test
