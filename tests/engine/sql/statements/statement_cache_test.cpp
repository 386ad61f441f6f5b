// A processor that runs the same SQL text again with new parameter values
// serves it from its statement cache. Each case list here runs twice from
// the same tables: through one processor (cache in use) and through a new
// processor per statement (nothing cached); every statement must give the
// same rows, column names, rows written and errors both ways, and the
// table must read the same after each. The lists change parameter types
// between runs, raise errors from cached statements and change the tables'
// structure between runs, through the same processor and through another.
#include "tests/engine/sql/statements/dml_test_support.h"
#include "tests/engine/sql/statements/statement_test_support.h"

#include "engine/sql/lexer/sql_params.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace zod::testing::statement_cache_test {
namespace {

using CacheValue = std::variant<std::monostate, int32_t, std::string, double, bool>;
const CacheValue kCacheNull{};

struct CacheStep {
    std::string Sql;
    std::vector<CacheValue> Params;
    // Run by another processor of the same process (the DDL of another
    // component, say), in both ways of running.
    bool OtherProcessor = false;
    // Names for ":name" parameters, in the order of Params (none: "?").
    std::vector<std::string> Names = {};
};

void SetCacheParams(TZODSQLParams& params, const CacheStep& step) {
    params.Clear();
    for (size_t i = 0; i < step.Params.size(); ++i) {
        TZODSQLParam& target = params.AddParam();
        if (i < step.Names.size()) target.Name = step.Names[i];
        const CacheValue& value = step.Params[i];
        if (const auto* n = std::get_if<int32_t>(&value)) {
            target.SetAsInteger(*n);
        } else if (const auto* s = std::get_if<std::string>(&value)) {
            target.SetAsString(*s);
        } else if (const auto* d = std::get_if<double>(&value)) {
            target.SetAsDouble(*d);
        } else if (const auto* b = std::get_if<bool>(&value)) {
            target.SetAsBoolean(*b);
        } else {
            target.Clear(bdtString);
        }
    }
}

// What running `step` on `processor` gave, as one line of text.
std::string RunCacheStep(TVORUDEDezuvazod& processor, const CacheStep& step) {
    SetCacheParams(processor.Params, step);
    processor.SetSQLText(step.Sql);
    return ExecuteAsLine(processor);
}

class StatementCacheTest : public StatementTest {
protected:
    // Runs `setup` (errors ignored), then `steps` through one processor
    // (`cached`) or a new one each; answers each step's outcome and the
    // contents of T after it.
    std::vector<std::string> RunSteps(const std::vector<std::string>& setup, const std::vector<CacheStep>& steps,
                                      bool cached) {
        for (const std::string& sql : setup) RunCacheStep(*NewProcessor(), CacheStep{sql, {}});
        auto one = NewProcessor();
        auto other = NewProcessor();
        std::vector<std::string> outcomes;
        for (const CacheStep& step : steps) {
            SCOPED_TRACE(step.Sql);
            std::unique_ptr<TZODLocalSQLProcessor> fresh;
            TVORUDEDezuvazod* runner = one.get();
            if (step.OtherProcessor) {
                runner = other.get();
            } else if (!cached) {
                fresh = NewProcessor();
                runner = fresh.get();
            }
            outcomes.push_back(step.Sql + " -> " + RunCacheStep(*runner, step));
            // The structure changes the lists rely on must take place.
            const bool definition =
                step.Sql.starts_with("CREATE") || step.Sql.starts_with("ALTER") || step.Sql.starts_with("DROP");
            if (definition) {
                EXPECT_EQ(outcomes.back().find(" -> error"), std::string::npos) << outcomes.back();
            }
            outcomes.push_back("T: " + RunCacheStep(*NewProcessor(), CacheStep{"SELECT * FROM T", {}}));
        }
        return outcomes;
    }

    // Expects the steps to give the same through one processor as through
    // a new processor per step.
    void ExpectSameAsFresh(const std::vector<std::string>& setup, const std::vector<CacheStep>& steps) {
        const std::vector<std::string> fresh = RunSteps(setup, steps, false);
        const std::vector<std::string> cached = RunSteps(setup, steps, true);
        ASSERT_EQ(cached.size(), fresh.size());
        for (size_t i = 0; i < fresh.size(); ++i) EXPECT_EQ(cached[i], fresh[i]) << "outcome " << i;
    }

    std::unique_ptr<TZODLocalSQLProcessor> NewProcessor() {
        return std::make_unique<TZODLocalSQLProcessor>(&query_, factory_);
    }

    const std::vector<std::string> tableT_ = {"DROP TABLE T",
                                              "CREATE TABLE T (A INTEGER, B VARCHAR(10), C FLOAT)"};
};

TEST_F(StatementCacheTest, InsertsRunAgainWithParametersOfChangingTypes) {
    const std::string positional = "INSERT INTO T (A, B) VALUES (?, ?)";
    const std::string named = "INSERT INTO T (A, C) VALUES (:A, :C)";
    const std::string mixed = "INSERT INTO T VALUES (?, 'lit', NULL)";
    const std::string twoRows = "INSERT INTO T (A, B) VALUES (?, ?), (?, 'k')";
    const std::string computed = "INSERT INTO T (A, B) VALUES (? + 1, ?)";
    ExpectSameAsFresh(tableT_, {
        {positional, {1, std::string("one")}},
        {positional, {2, kCacheNull}},
        {positional, {std::string("3"), std::string("three")}},
        {positional, {kCacheNull, std::string("n")}},
        {positional, {4.0, 5}},
        // Errors of a cached statement: a value that does not convert, a
        // value that is too long, a missing "?"; then it runs again.
        {positional, {std::string("x"), std::string("bad")}},
        {positional, {5, std::string("much too long for ten")}},
        {positional, {5}},
        {positional, {6, std::string("six")}},
        {positional, {true, false}},
        {positional, {20, true}},
        {named, {7, 1.5}, false, {"A", "C"}},
        {named, {std::string("8"), std::string("2.5")}, false, {"C", "A"}},
        {named, {9}, false, {"A"}},
        {named, {10, kCacheNull}, false, {"A", "C"}},
        {mixed, {11}},
        {mixed, {std::string("12")}},
        {twoRows, {13, std::string("a"), 14}},
        {twoRows, {kCacheNull, kCacheNull, 15}},
        {computed, {16, std::string("c")}},
        {computed, {std::string("17"), 18}},
        {positional, {19, std::string("last")}},
    });
}

TEST_F(StatementCacheTest, QueriesAndChangesRunAgainWithNewParameters) {
    const std::vector<std::string> setup = {
        "DROP TABLE T", "CREATE TABLE T (A INTEGER, B VARCHAR(10), C FLOAT)",
        "INSERT INTO T VALUES (1, 'a', 1.5), (2, 'b', 2.5), (3, 'c', NULL), (4, NULL, 4.5), (5, 'e', 5.5)"};
    const std::string above = "SELECT A, B FROM T WHERE A > ? ORDER BY A";
    const std::string byName = "SELECT A FROM T WHERE B = :B OR C = :C ORDER BY A";
    const std::string update = "UPDATE T SET B = ? WHERE A = ?";
    const std::string remove = "DELETE FROM T WHERE A = ?";
    ExpectSameAsFresh(setup, {
        {above, {2}},
        {above, {std::string("3")}},
        {above, {kCacheNull}},
        {above, {0.5}},
        {above, {std::string("nan")}},
        {above, {}},
        {byName, {std::string("b"), 5.5}, false, {"B", "C"}},
        {byName, {std::string("zz"), kCacheNull}, false, {"B", "C"}},
        {byName, {std::string("a")}, false, {"B"}},
        {update, {std::string("u"), 1}},
        {update, {kCacheNull, std::string("2")}},
        {update, {std::string("far too long text"), 3}},
        {above, {0}},
        {remove, {1}},
        {remove, {std::string("2")}},
        {remove, {kCacheNull}},
        {remove, {5}},
        {"SELECT COUNT(*) AS N, SUM(C) AS S FROM T WHERE A >= ?", {3}},
        {"SELECT COUNT(*) AS N, SUM(C) AS S FROM T WHERE A >= ?", {4}},
    });
}

TEST_F(StatementCacheTest, StructureChangedBetweenRunsIsNeverReadStale) {
    const std::string all = "SELECT * FROM T";
    const std::string insert = "INSERT INTO T VALUES (?, ?)";
    const std::string named = "INSERT INTO T (B) VALUES (?)";
    const std::string where = "SELECT * FROM T WHERE B = ?";
    for (const bool other : {false, true}) {
        SCOPED_TRACE(other ? "DDL by another processor" : "DDL by the same processor");
        ExpectSameAsFresh(tableT_, {
            {insert, {1, std::string("a")}},
            {named, {std::string("b")}},
            {all, {}},
            {where, {std::string("a")}},
            // Drop and create again with other columns.
            {"DROP TABLE T", {}, other},
            {"CREATE TABLE T (X VARCHAR(5), B INTEGER)", {}, other},
            {insert, {std::string("x"), 2}},
            {insert, {3, std::string("not a number")}},
            {named, {std::string("4")}},
            {all, {}},
            {where, {4}},
            // Add a column, then drop one that a cached text names.
            {"ALTER TABLE T ADD (Z FLOAT)", {}, other},
            {insert, {std::string("y"), 5}},
            {all, {}},
            {"ALTER TABLE T DROP COLUMN B", {}, other},
            {named, {std::string("6")}},
            {where, {4}},
            {insert, {std::string("z"), 7.5}},
            {all, {}},
            // Gone altogether.
            {"DROP TABLE T", {}, other},
            {insert, {1, 2}},
            {all, {}},
        });
    }
}

TEST_F(StatementCacheTest, CacheIsBoundedAndEmptiedByDefinitions) {
    Run("CREATE TABLE T (A INTEGER, B VARCHAR(10), C FLOAT)");
    Run("INSERT INTO T (A) VALUES (1), (2), (3)");
    const TZODSQLStatementCache& cache = processor_.StatementCache();
    const size_t capacity = cache.Capacity();
    ASSERT_GT(capacity, 0u);
    auto select = [](size_t n) { return "SELECT A FROM T WHERE A <= " + std::to_string(n); };
    for (size_t n = 0; n < capacity + 6; ++n) Query(select(n));
    // The one still running is not in the cache.
    EXPECT_EQ(cache.Size(), capacity);
    EXPECT_EQ(Query(select(2)), (Rows{{"1"}, {"2"}}));
    EXPECT_EQ(Query(select(0)), Rows{});
    EXPECT_EQ(Query(select(capacity + 5)), (Rows{{"1"}, {"2"}, {"3"}}));
    // A script of several commands is not kept; one of one command is.
    TZODLocalSQLProcessor second(&query_, factory_);
    const CacheStep script{"INSERT INTO T (A) VALUES (4); INSERT INTO T (A) VALUES (5)", {}};
    EXPECT_EQ(RunCacheStep(second, script), "written 2");
    EXPECT_EQ(RunCacheStep(second, CacheStep{"SELECT COUNT(*) AS N FROM T", {}}), "written 0 columns N [5;]");
    EXPECT_EQ(second.StatementCache().Size(), 0u);
    EXPECT_EQ(RunCacheStep(second, CacheStep{"SELECT MAX(A) AS M FROM T", {}}), "written 0 columns M [5;]");
    EXPECT_EQ(second.StatementCache().Size(), 1u);
    // A definition empties the cache.
    Run("CREATE TABLE U (A INTEGER)");
    Run("SELECT A FROM U");
    EXPECT_EQ(cache.Size(), 0u);
    EXPECT_EQ(Query("SELECT A FROM T ORDER BY A"), (Rows{{"1"}, {"2"}, {"3"}, {"4"}, {"5"}}));
}

// The differential lists above cover the statements that skip parsing only
// if such statements do skip it: an INSERT of parameters keeps its parsed
// statement from run to run, whatever the parameters' types, while a query
// is parsed again.
TEST_F(StatementCacheTest, InsertKeepsItsParseAcrossParameterValues) {
    Run("CREATE TABLE T (A INTEGER, B VARCHAR(10), C FLOAT)");
    const std::string insert = "INSERT INTO T (A, B) VALUES (?, ?)";
    const CacheValue values[][2] = {
        {1, std::string("a")}, {2, std::string("b")}, {3, kCacheNull},   {4, kCacheNull},
        {std::string("5"), kCacheNull}, {6, std::string("f")}, {kCacheNull, 7.5},
    };
    const TZODSQLCommand* first = nullptr;
    for (const auto& v : values) {
        EXPECT_EQ(RunCacheStep(processor_, CacheStep{insert, {v[0], v[1]}}), "written 1");
        if (first == nullptr) first = processor_.CurrentCommand();
        EXPECT_EQ(processor_.CurrentCommand(), first);
    }
    EXPECT_EQ(Query("SELECT A, B FROM T ORDER BY B, A"),
              (Rows{{"3", "NULL"}, {"4", "NULL"}, {"5", "NULL"}, {"NULL", "7.5"}, {"1", "a"}, {"2", "b"},
                    {"6", "f"}}));
}

// Transaction statements run between runs of a kept INSERT: the rows of a
// rolled-back transaction go, those of a committed one stay, on a table of
// "MEMORY" and of a database file.
class StatementCacheTransactionTest : public DmlTest {};

TEST_P(StatementCacheTransactionTest, KeptInsertFollowsItsTransactions) {
    MakeTable("T", {{"A", adtInteger}, {"B", adtString, 10}});
    TVORUDEDezuvazod& processor = db_->Processor();
    const std::string insert = "INSERT INTO T VALUES (?, ?)";
    const struct {
        CacheStep Step;
        std::string Outcome;
    } steps[] = {
        {{"START TRANSACTION", {}}, "written 0"},
        {{insert, {1, std::string("a")}}, "written 1"},
        {{insert, {2, kCacheNull}}, "written 1"},
        {{"SELECT COUNT(*) AS N FROM T", {}}, "written 0 columns N [2;]"},
        {{"ROLLBACK", {}}, "written 0"},
        {{insert, {3, std::string("c")}}, "written 1"},
        {{"START TRANSACTION", {}}, "written 0"},
        {{insert, {std::string("4"), std::string("d")}}, "written 1"},
        {{"COMMIT", {}}, "written 0"},
        {{"START TRANSACTION", {}}, "written 0"},
        {{insert, {5, std::string("e")}}, "written 1"},
        {{"ROLLBACK", {}}, "written 0"},
        {{insert, {6, 6.5}}, "written 1"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.Step.Sql);
        EXPECT_EQ(RunCacheStep(processor, s.Step), s.Outcome);
    }
    EXPECT_EQ(Sorted("SELECT A, B FROM T"), (Rows{{"3", "c"}, {"4", "d"}, {"6", "6.5"}}));
}

INSTANTIATE_TEST_SUITE_P(Engines, StatementCacheTransactionTest,
                         ::testing::Values(DmlEngine::Memory, DmlEngine::Disk), DmlEngineName);

} // namespace
} // namespace zod::testing::statement_cache_test
