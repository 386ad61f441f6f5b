// A query run again keeps how its result rows are copied (which columns go
// as bytes, grouped into blocks of neighbouring fields) and whether its
// result needs renaming, while the definitions they were worked out from
// stand. These cases check that every run copies what a new processor
// copies: projections that reorder, repeat, rename and leave out columns
// (whose blocks must not take in a wrong neighbour), NULL and non-NULL
// values changing places between runs, MEMO columns between fixed ones,
// and tables changed, widened, narrowed and renamed by another processor or
// another connection to the database file between runs.
#include "tests/engine/sql/statements/dml_test_support.h"
#include "tests/engine/sql/statements/statement_test_support.h"

#include "engine/sql/lexer/sql_params.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace zod::testing::select_rerun_copy_test {
namespace {

using CopyValue = std::variant<std::monostate, int32_t, std::string>;

void SetCopyParams(TZODSQLParams& params, const std::vector<CopyValue>& values) {
    params.Clear();
    for (const CopyValue& value : values) {
        TZODSQLParam& target = params.AddParam();
        if (const auto* n = std::get_if<int32_t>(&value))
            target.SetAsInteger(*n);
        else if (const auto* s = std::get_if<std::string>(&value))
            target.SetAsString(*s);
        else
            target.Clear(bdtInteger);
    }
}

std::string RunCopy(TVORUDEDezuvazod& processor, const std::string& sql, const std::vector<CopyValue>& values) {
    SetCopyParams(processor.Params, values);
    processor.SetSQLText(sql);
    return ExecuteAsLine(processor);
}

// The queries every step below runs: each by key, so that a run copies one
// row whose NULLs the steps move about. Kept: the statement keeps its tree
// from run to run (one that shows a column twice is built anew each time).
struct CopyQuery {
    std::string Sql;
    bool Kept = true;
};
const std::vector<CopyQuery> kCopyQueries = {
    {"SELECT * FROM T WHERE A = ?"},
    {"SELECT A, B, C, D FROM T WHERE A = ?"},           // a prefix: one block
    {"SELECT D, C, B, A FROM T WHERE A = ?"},           // reversed: no field follows another
    {"SELECT A, A AS A2, B, B AS B2, C FROM T WHERE A = ?", false}, // a field never follows itself
    {"SELECT A, A, B, B, C FROM T WHERE A = ?", false},
    {"SELECT B AS X, C AS Y, D FROM T WHERE A = ?"},
    {"SELECT A, C, E FROM T WHERE A = ?"},              // gaps between the fields
    {"SELECT C, M, D, N, E FROM T WHERE A = ?"},        // MEMOs between fixed fields
    {"SELECT E, D FROM T WHERE A = ? AND C IS NOT NULL"},
};

class SelectRerunCopyTest : public StatementTest {
protected:
    // Runs every query of kCopyQueries for `key` on processor_ (kept from
    // the run before once it ran, unless `tableChanged`) and on a new
    // processor: both must agree. Unless `tableChanged`, no query fails.
    void ExpectQueriesAgree(int32_t key, bool tableChanged = false) {
        for (const CopyQuery& query : kCopyQueries) {
            SCOPED_TRACE(query.Sql + " key " + std::to_string(key));
            const std::string got = RunCopy(processor_, query.Sql, {key});
            if (!tableChanged) {
                EXPECT_EQ(got.find("error"), std::string::npos) << got;
                const auto last = lastCommand_.find(query.Sql);
                if (query.Kept && last != lastCommand_.end()) {
                    EXPECT_EQ(processor_.CurrentCommand(), last->second) << "not kept";
                }
            }
            lastCommand_[query.Sql] = processor_.CurrentCommand();
            TZODLocalSQLProcessor fresh(&query_, factory_);
            EXPECT_EQ(got, RunCopy(fresh, query.Sql, {key}));
        }
    }
    // Runs a statement that is not a query on another processor.
    void RunElsewhere(const std::string& sql) {
        TZODLocalSQLProcessor other(&query_, factory_);
        const std::string got = RunCopy(other, sql, {});
        EXPECT_EQ(got.find("error"), std::string::npos) << sql << ": " << got;
    }
    std::map<std::string, const TZODSQLCommand*> lastCommand_;
};

TEST_F(SelectRerunCopyTest, EveryRunCopiesWhatANewProcessorCopies) {
    Run("CREATE TABLE T (A INTEGER, B VARCHAR(8), C FLOAT, D INTEGER, M MEMO, E VARCHAR(3), N MEMO)");
    Run("CREATE UNIQUE INDEX UX_A ON T (A)");
    Run("INSERT INTO T VALUES (1, 'bee', 1.5, 10, 'memo one', 'e1', 'n1'), "
        "(2, NULL, NULL, NULL, NULL, NULL, NULL), (3, 'c', 3.5, NULL, 'm3', 'e3', NULL)");
    // The same key after each change of its row by another processor:
    // values become NULL and NULLs become values, one field or all at once.
    const std::vector<std::string> changes = {
        "",
        "UPDATE T SET B = NULL WHERE A = 1",
        "UPDATE T SET B = 'back', C = NULL, M = NULL WHERE A = 1",
        "UPDATE T SET C = 7.25, D = NULL, E = NULL, N = 'n again' WHERE A = 1",
        "UPDATE T SET B = NULL, C = NULL, D = NULL, E = NULL, M = NULL, N = NULL WHERE A = 1",
        "UPDATE T SET B = 'all', C = 0.5, D = -4, E = 'xyz', M = 'm', N = 'n' WHERE A = 1",
    };
    for (const std::string& change : changes) {
        SCOPED_TRACE(change);
        if (!change.empty()) RunElsewhere(change);
        ExpectQueriesAgree(1);
        // Another key between two runs of the same one: a row all NULL,
        // then one with NULLs in the middle.
        ExpectQueriesAgree(2);
        ExpectQueriesAgree(3);
        ExpectQueriesAgree(1);
    }
    // A key with no row, then one with a row again.
    ExpectQueriesAgree(99);
    ExpectQueriesAgree(3);
}

TEST_F(SelectRerunCopyTest, TableChangedByAnotherProcessorIsCopiedByItsNewLayout) {
    Run("CREATE TABLE T (A INTEGER, B VARCHAR(8), C FLOAT, D INTEGER, M MEMO, E VARCHAR(3), N MEMO)");
    Run("INSERT INTO T VALUES (1, 'bee', 1.5, 10, 'memo', 'e1', NULL), (3, NULL, 3.5, 30, NULL, 'e3', 'n3')");
    ExpectQueriesAgree(1);
    ExpectQueriesAgree(3);
    // Each change moves the fields in the record, or changes their widths
    // or types; every query must follow (by a new tree or the kept one), or
    // fail as a new one fails while a column it names is missing.
    const std::vector<std::string> changes = {
        "ALTER TABLE T ADD (Z FLOAT)",
        "ALTER TABLE T DROP COLUMN Z",
        "ALTER TABLE T DROP COLUMN B",
        "ALTER TABLE T ADD (B VARCHAR(20))",
        "UPDATE T SET B = 'after' WHERE A = 1",
        "DROP TABLE T",
        "CREATE TABLE T (E VARCHAR(3), D FLOAT, C INTEGER, B VARCHAR(2), A INTEGER, N MEMO, M MEMO)",
        "INSERT INTO T VALUES ('e1', 2.5, 7, 'b', 1, 'n', NULL), (NULL, NULL, 9, NULL, 3, NULL, 'm')",
    };
    for (const std::string& change : changes) {
        SCOPED_TRACE(change);
        RunElsewhere(change);
        ExpectQueriesAgree(1, true);
        ExpectQueriesAgree(3, true);
        ExpectQueriesAgree(1, true);
    }
}

// MEMO values of every length, read one after another through the same
// kept statement (whose copies keep their bytes' storage up to a limit):
// a shorter value after a longer one, one past the limit, NULL.
TEST_F(SelectRerunCopyTest, MemoValuesOfEveryLengthCopyWhole) {
    Run("CREATE TABLE T (A INTEGER, M MEMO, B INTEGER)");
    const std::vector<size_t> lengths = {0, 5, 3000, 2, 1500000, 40, 0, 1100000, 7};
    for (size_t i = 0; i < lengths.size(); ++i) {
        const std::string value(lengths[i], static_cast<char>('a' + i));
        processor_.Params.Clear();
        processor_.Params.AddParam().SetAsInteger(static_cast<int32_t>(i));
        if (value.empty())
            processor_.Params.AddParam().Clear(bdtString);
        else
            processor_.Params.AddParam().SetAsString(value);
        processor_.SetSQLText("INSERT INTO T VALUES (?, ?, 1)");
        processor_.ExecSQL();
    }
    const std::string sql = "SELECT B, M, A FROM T WHERE A = ?";
    for (size_t i = 0; i < lengths.size(); ++i) {
        SCOPED_TRACE(i);
        const std::string got = RunCopy(processor_, sql, {static_cast<int32_t>(i)});
        TZODLocalSQLProcessor fresh(&query_, factory_);
        EXPECT_EQ(got, RunCopy(fresh, sql, {static_cast<int32_t>(i)}));
        const std::string value = lengths[i] == 0 ? "NULL" : std::string(lengths[i], static_cast<char>('a' + i));
        EXPECT_NE(got.find("[1;" + value + ";" + std::to_string(i) + ";]"), std::string::npos)
            << got.substr(0, 200);
    }
}

// Two connections of two processes to one database file: the second
// commits changes to the row and to the table's columns between the first
// one's runs of the same kept query.
class SelectRerunCopyDiskTest : public ::testing::Test {
protected:
    SelectRerunCopyDiskTest() {
        CreateDmlDatabaseFile(files_, kPath, clock_);
        a_ = std::make_unique<DmlConnection>(DmlEngine::Disk, files_, kPath, clock_, true);
        b_ = std::make_unique<DmlConnection>(DmlEngine::Disk, files_, kPath, clock_, true);
    }
    ~SelectRerunCopyDiskTest() override {
        a_.reset();
        b_.reset();
    }

    static constexpr const char* kPath = "/db/rerun_copy.zdb";
    platform::ManualClock clock_;
    platform::ScopedClock scopedClock_{clock_};
    platform::MemoryFileSystem files_;
    std::unique_ptr<DmlConnection> a_;
    std::unique_ptr<DmlConnection> b_;
};

TEST_F(SelectRerunCopyDiskTest, AnotherProcessChangesTheRowAndTheColumnsBetweenRuns) {
    a_->MakeTable("T", {{"A", adtInteger}, {"B", adtString, 10}, {"C", adtInteger}, {"D", adtString, 4}}, {"A"});
    a_->Exec("INSERT INTO T VALUES (1, 'a', 10, 'd'), (2, NULL, 20, NULL)");
    const std::string all = "SELECT * FROM T WHERE A = ?";
    const std::string some = "SELECT D, B, C FROM T WHERE A = ?";
    const struct {
        const char* Other; // committed by the second connection first
        const std::string& Sql;
        int32_t Key;
        std::string Outcome;
    } steps[] = {
        {nullptr, all, 1, "written 0 columns A B C D [1;a;10;d;]"},
        {nullptr, some, 1, "written 0 columns D B C [d;a;10;]"},
        {"UPDATE T SET B = NULL, C = NULL WHERE A = 1", all, 1, "written 0 columns A B C D [1;NULL;NULL;d;]"},
        {nullptr, some, 1, "written 0 columns D B C [d;NULL;NULL;]"},
        {"UPDATE T SET B = 'back', C = 11 WHERE A = 1", all, 1, "written 0 columns A B C D [1;back;11;d;]"},
        {nullptr, some, 2, "written 0 columns D B C [NULL;NULL;20;]"},
        {"ALTER TABLE T ADD (E INTEGER)", all, 1, "written 0 columns A B C D E [1;back;11;d;NULL;]"},
        {"UPDATE T SET E = 5 WHERE A = 1", all, 1, "written 0 columns A B C D E [1;back;11;d;5;]"},
        {nullptr, some, 1, "written 0 columns D B C [d;back;11;]"},
        {"ALTER TABLE T DROP COLUMN B", all, 1, "written 0 columns A C D E [1;11;d;5;]"},
        {"ALTER TABLE T RENAME COLUMN C TO CC", all, 1, "written 0 columns A CC D E [1;11;d;5;]"},
        {"UPDATE T SET CC = 12 WHERE A = 1", all, 1, "written 0 columns A CC D E [1;12;d;5;]"},
        {nullptr, all, 2, "written 0 columns A CC D E [2;20;NULL;NULL;]"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.Sql + (step.Other != nullptr ? std::string(" after ") + step.Other : std::string()));
        if (step.Other != nullptr) b_->Exec(step.Other);
        SetCopyParams(a_->Processor().Params, {step.Key});
        a_->Processor().SetSQLText(step.Sql);
        EXPECT_EQ(ExecuteAsLine(a_->Processor()), step.Outcome);
    }
}

} // namespace
} // namespace zod::testing::select_rerun_copy_test
