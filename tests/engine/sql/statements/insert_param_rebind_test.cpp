// A kept INSERT of parameters takes each run's values without parsing
// again when a parameter has a type and NULL state it has had before; the
// rows it writes must be exactly those a fresh parse writes. Each list
// runs on two databases alike: once through one processor (the INSERT is
// kept and re-bound) and once with a text that differs every run (parsed
// anew each time); the outcomes and the tables must agree. BLOB values
// written through a kept INSERT read back byte for byte.
#include "tests/engine/sql/statements/dml_test_support.h"
#include "tests/support/scrambled_bytes.h"

#include "engine/sql/lexer/sql_params.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zod::testing::insert_param_rebind_test {
namespace {

// One parameter value: how to set it on a parameter of the list.
struct RebindValue {
    std::string Label;
    std::function<void(TZODSQLParam&)> Set;
};

RebindValue Int(int32_t v) {
    return {"int " + std::to_string(v), [v](TZODSQLParam& p) { p.SetAsInteger(v); }};
}
RebindValue Text(std::string v) {
    return {"text " + v, [v](TZODSQLParam& p) { p.SetAsString(v); }};
}
RebindValue Float(double v) {
    return {"float " + std::to_string(v), [v](TZODSQLParam& p) { p.SetAsDouble(v); }};
}
RebindValue Bool(bool v) {
    return {v ? "true" : "false", [v](TZODSQLParam& p) { p.SetAsBoolean(v); }};
}
RebindValue Day(int32_t v) {
    return {"day " + std::to_string(v), [v](TZODSQLParam& p) { p.SetAsDate(v); }};
}
// A BLOB value as the access layer hands it over: the bytes and one
// terminating zero byte.
RebindValue Blob(std::string bytes) {
    return {"blob of " + std::to_string(bytes.size()), [bytes](TZODSQLParam& p) {
                std::string terminated = bytes;
                terminated += '\0';
                p.SetBuffer(terminated.data(), static_cast<int32_t>(terminated.size()), true, bdtBlob);
            }};
}
// NULL of a type (as a parameter set to NULL after a value of that type).
RebindValue TypedNull(uint8_t type) {
    return {"NULL of type " + std::to_string(type), [type](TZODSQLParam& p) { p.Clear(type); }};
}
// NULL without a type (a parameter that was never given one).
RebindValue Null() {
    return {"NULL", [](TZODSQLParam& p) { p.SetNull(); }};
}

using RebindRow = std::vector<RebindValue>;

class InsertParamRebindTest : public DmlTest {
protected:
    InsertParamRebindTest() {
        if (GetParam() == DmlEngine::Disk) CreateDmlDatabaseFile(files_, freshPath_, clock_);
        fresh_ = std::make_unique<DmlConnection>(GetParam(), files_, freshPath_, clock_);
    }

    // Runs `sql` with `row` on `db`: "written n" or the error.
    static std::string RunRow(DmlConnection& db, const std::string& sql, const RebindRow& row) {
        TZODSQLParams& params = db.Processor().Params;
        params.Clear();
        for (const RebindValue& value : row) value.Set(params.AddParam());
        try {
            return "written " + std::to_string(db.Exec(sql));
        } catch (const EZODException& e) {
            return "error " + std::to_string(e.NativeError()) + " " + e.what();
        }
    }

    // Creates table `name` with `columns` on both databases, runs `sql`
    // with each row on both (the kept statement on db_, a new parse each
    // time on fresh_) and expects the same outcomes and the same table.
    void ExpectKeptAsFresh(const std::string& name, const std::vector<DmlColumn>& columns, const std::string& sql,
                           const std::vector<RebindRow>& rows) {
        db_->MakeTable(name, columns);
        fresh_->MakeTable(name, columns);
        const TZODSQLCommand* kept = nullptr;
        for (size_t i = 0; i < rows.size(); ++i) {
            std::string trace = "row " + std::to_string(i) + ":";
            for (const RebindValue& value : rows[i]) trace += " " + value.Label + ";";
            SCOPED_TRACE(trace);
            // Trailing blanks make every text new to the cache.
            const std::string outcome = RunRow(*db_, sql, rows[i]);
            EXPECT_EQ(outcome, RunRow(*fresh_, sql + std::string(i + 1, ' '), rows[i]));
            if (outcome.starts_with("written")) {
                // The statement kept is the one run (a run that raised is
                // parsed again next time).
                if (kept != nullptr && rows[i].size() == rows[0].size()) {
                    EXPECT_EQ(db_->Processor().CurrentCommand(), kept);
                }
                kept = db_->Processor().CurrentCommand();
            } else {
                kept = nullptr;
            }
        }
        const std::string all = "SELECT * FROM " + name;
        EXPECT_EQ(db_->Sorted(all), fresh_->Sorted(all));
    }

    std::string freshPath_ = "/db/fresh.zdb";
    std::unique_ptr<DmlConnection> fresh_;
};

TEST_P(InsertParamRebindTest, ValuesChangingBetweenNullAndTypesWriteWhatAParseWrites) {
    const std::vector<DmlColumn> columns = {{"A", adtInteger},   {"B", adtString, 12}, {"C", adtFloat},
                                            {"D", adtLogical},   {"E", adtDate},       {"M", adtMemo},
                                            {"X", adtBlob}};
    const std::string sql = "INSERT INTO T VALUES (?, ?, ?, ?, ?, ?, ?)";
    const std::string big = ScrambledBytes(100 * 1024, 1);
    ExpectKeptAsFresh("T", columns, sql,
                      {
                          {Int(1), Text("a"), Float(1.5), Bool(true), Day(738000), Text("memo one"), Blob("b1")},
                          // NULLs of the types just given.
                          {Int(2), TypedNull(bdtString), TypedNull(bdtFloat), TypedNull(bdtLogical),
                           TypedNull(bdtDate), TypedNull(bdtString), TypedNull(bdtBlob)},
                          // Values again, of other lengths.
                          {Int(3), Text("ccc ccc"), Float(-3.25), Bool(false), Day(738100), Text("m"),
                           Blob(ScrambledBytes(3000, 2))},
                          // NULLs without a type.
                          {Int(4), Null(), Null(), Null(), Null(), Null(), Null()},
                          {Int(5), Text("e"), Float(5), Bool(true), Day(738200), Text("memo five"), Blob(big)},
                          // Other types into the columns: converted.
                          {Text("6"), Int(66), Text("6.5"), Bool(false), Day(738300), Int(6), Blob("x")},
                          {Float(7), Float(7.75), Int(7), Bool(true), Day(1), Text("seven"), TypedNull(bdtBlob)},
                          // Text that is no number, text too long: the
                          // errors of a parse.
                          {Text("x"), Text("b"), Float(8), Bool(true), Day(2), Null(), Null()},
                          {Int(9), Text("much too long for twelve"), Float(9), Bool(true), Day(3), Null(), Null()},
                          {Int(10), Text("j"), Text("not a number"), Bool(true), Day(4), Null(), Null()},
                          // And back to the first kinds.
                          {Int(11), Text("k"), Float(11), Bool(false), Day(5), Text("eleven"), Blob("b11")},
                          {TypedNull(bdtInteger), TypedNull(bdtString), Float(12), TypedNull(bdtLogical), Day(6),
                           Text("twelve"), Blob(ScrambledBytes(1, 3))},
                          {Int(13), Text("m"), Float(13), Bool(true), Day(7), TypedNull(bdtString), Blob(big)},
                          {Int(14), Null(), Null(), Null(), Null(), Text("fourteen"), Null()},
                      });
}

TEST_P(InsertParamRebindTest, RowsWithAndWithoutBlobsTakeTurns) {
    const std::vector<DmlColumn> columns = {{"ID", adtInteger}, {"N", adtString, 8}, {"M", adtMemo}};
    const std::string sql = "INSERT INTO T (ID, M, N) VALUES (?, ?, ?)";
    std::vector<RebindRow> rows;
    for (int32_t i = 1; i <= 12; ++i) {
        RebindValue memo = i % 3 == 0   ? Null()
                           : i % 3 == 1 ? Text(std::string(static_cast<size_t>(i) * 700, 'a' + static_cast<char>(i)))
                                        : TypedNull(bdtString);
        rows.push_back({Int(i), memo, i % 2 == 0 ? Text("n" + std::to_string(i)) : Null()});
    }
    ExpectKeptAsFresh("T", columns, sql, rows);
}

TEST_P(InsertParamRebindTest, BlobsReadBackByteForByte) {
    db_->MakeTable("B", {{"ID", adtInteger}, {"BODY", adtBlob}});
    const std::string sql = "INSERT INTO B VALUES (?, ?)";
    // Around the page's data size (4 KB pages), whole pages, spans of
    // several pages and a large value.
    const std::vector<size_t> sizes = {1,    2,    100,  4000,  4031, 4032,  4033,   4055,
                                       4056, 4057, 4096, 8079,  8080, 8081,  12136,  100 * 1024,
                                       0,    7,    4095, 16384, 5,    65536, 300000};
    for (size_t i = 0; i < sizes.size(); ++i) {
        SCOPED_TRACE("size " + std::to_string(sizes[i]));
        const std::string bytes = ScrambledBytes(sizes[i], static_cast<uint32_t>(i + 10));
        EXPECT_EQ(RunRow(*db_, sql, {Int(static_cast<int32_t>(i)), Blob(bytes)}), "written 1");
        // A row without a BLOB between.
        EXPECT_EQ(RunRow(*db_, sql, {Int(1000 + static_cast<int32_t>(i)), TypedNull(bdtBlob)}), "written 1");
    }
    // Twice each: the second reading may come from what the first left.
    for (int round = 0; round < 2; ++round) {
        for (size_t i = 0; i < sizes.size(); ++i) {
            SCOPED_TRACE("size " + std::to_string(sizes[i]) + ", round " + std::to_string(round));
            const Rows rows = db_->Query("SELECT BODY FROM B WHERE ID = " + std::to_string(i));
            ASSERT_EQ(rows.size(), 1u);
            // An empty value is stored as NULL.
            const std::string expected = sizes[i] == 0 ? "NULL" : ScrambledBytes(sizes[i], static_cast<uint32_t>(i + 10));
            EXPECT_EQ(rows[0][0].size(), expected.size());
            EXPECT_TRUE(rows[0][0] == expected);
            EXPECT_EQ(db_->Query("SELECT BODY FROM B WHERE ID = " + std::to_string(1000 + i)), (Rows{{"NULL"}}));
        }
    }
}

// INSERT leaves the table's first record unread; what a failed row leaves
// behind is the same as ever: nothing of the row, the table unchanged.
TEST_P(InsertParamRebindTest, FailedRowsOfAKeptInsertLeaveTheTableAsItWas) {
    db_->MakeTable("T", {{"A", adtInteger}, {"B", adtString, 4}}, {"A"});
    const std::string sql = "INSERT INTO T VALUES (?, ?)";
    EXPECT_EQ(RunRow(*db_, sql, {Int(1), Text("a")}), "written 1");
    EXPECT_EQ(RunRow(*db_, sql, {Int(2), Text("b")}), "written 1");
    // A repeated key, a number that is not one, a NULL without a value.
    EXPECT_TRUE(RunRow(*db_, sql, {Int(1), Text("c")}).starts_with("error"));
    EXPECT_TRUE(RunRow(*db_, sql, {Text("x"), Text("d")}).starts_with("error"));
    EXPECT_TRUE(RunRow(*db_, sql, {Int(2), Null()}).starts_with("error"));
    EXPECT_EQ(RunRow(*db_, sql, {Int(4), Text("d")}), "written 1");
    EXPECT_EQ(db_->Exec("INSERT INTO T SELECT A + 10, B FROM T"), 3);
    EXPECT_EQ(db_->Sorted("SELECT A, B FROM T"),
              (Rows{{"1", "a"}, {"11", "a"}, {"12", "b"}, {"14", "d"}, {"2", "b"}, {"4", "d"}}));
}

// Two connections of one database file opened multi-user write large
// BLOB values in turn, each a commit of its own, and read each other's:
// every value reads back whole from either side, and no page is given to
// two values.
TEST(InsertBlobSharedFile, ValuesWrittenInTurnReadBackFromEitherConnection) {
    platform::ManualClock clock;
    platform::ScopedClock scopedClock{clock};
    platform::MemoryFileSystem files;
    const std::string path = "/db/shared_blobs.zdb";
    CreateDmlDatabaseFile(files, path, clock);
    DmlConnection first(DmlEngine::Disk, files, path, clock, true);
    DmlConnection second(DmlEngine::Disk, files, path, clock, true);
    first.MakeTable("D", {{"ID", adtInteger}, {"BODY", adtBlob}});
    const std::string sql = "INSERT INTO D VALUES (?, ?)";
    const std::vector<size_t> sizes = {9000, 100 * 1024, 4057, 70000, 12136, 1, 250000, 8080};
    auto write = [&](DmlConnection& db, size_t i) {
        TZODSQLParams& params = db.Processor().Params;
        params.Clear();
        params.AddParam().SetAsInteger(static_cast<int32_t>(i));
        Blob(ScrambledBytes(sizes[i], static_cast<uint32_t>(i + 50))).Set(params.AddParam());
        return db.Exec(sql);
    };
    for (size_t i = 0; i < sizes.size(); ++i) EXPECT_EQ(write(i % 2 == 0 ? first : second, i), 1);
    for (DmlConnection* db : {&first, &second}) {
        const Rows rows = db->Query("SELECT ID, BODY FROM D ORDER BY ID");
        ASSERT_EQ(rows.size(), sizes.size());
        for (size_t i = 0; i < sizes.size(); ++i) {
            SCOPED_TRACE("value " + std::to_string(i));
            EXPECT_TRUE(rows[i][1] == ScrambledBytes(sizes[i], static_cast<uint32_t>(i + 50)));
        }
    }
}

// Several rows in one INSERT, a column list in another order than the
// table's, literals between the parameters and columns left out (an
// autoincrement, a MEMO, a number): every cell turns from a value to a NULL
// and back, so each takes its value now from the parameter, now from its
// constant. A row that raises is followed by good ones.
TEST_P(InsertParamRebindTest, RowsOfSeveralValueListsWithAColumnListWriteWhatAParseWrites) {
    const std::vector<DmlColumn> columns = {{"ID", adtAutoInc}, {"A", adtInteger}, {"B", adtString, 10},
                                            {"C", adtFloat},    {"M", adtMemo},    {"N", adtInteger}};
    const std::string sql = "INSERT INTO T (C, B, A) VALUES (?, ?, ?), (?, 'lit', ?), (1.5, ?, ?)";
    ExpectKeptAsFresh("T", columns, sql,
                      {
                          {Float(1), Text("one"), Int(1), Float(2), Int(2), Text("three"), Int(3)},
                          {Float(4), Text("a much longer"), Int(4), Float(5), Int(5), Text("x"), Int(6)},
                          {TypedNull(bdtFloat), TypedNull(bdtString), Int(7), Null(), Int(8), Null(), Int(9)},
                          {Float(10), Text("ten"), Int(10), Float(11), Int(11), Text("twelve"), Int(12)},
                          {Text("13.5"), Int(13), Text("13"), Float(14), Int(14), Text("f"), Text("15")},
                          // Not a number: the row raises, then a good one.
                          {Float(16), Text("p"), Text("x"), Float(17), Int(17), Text("q"), Int(18)},
                          {Float(19), Text("r"), Int(19), Float(20), Int(20), Text("s"), Int(21)},
                          {Float(22), Null(), Int(22), TypedNull(bdtFloat), TypedNull(bdtInteger), Text("t"),
                           Int(24)},
                          {Float(25), Text("u"), Int(25), Float(26), Int(26), Text("v"), Int(27)},
                      });
}

// A connection keeps its INSERT while another one changes the table's
// columns between the runs: each run writes its values into the columns
// the table has then, by name.
TEST(InsertParamRebindShared, AKeptInsertFollowsColumnsChangedByAnotherConnection) {
    platform::ManualClock clock;
    platform::ScopedClock scopedClock{clock};
    platform::MemoryFileSystem files;
    const std::string path = "/db/shared_columns.zdb";
    CreateDmlDatabaseFile(files, path, clock);
    DmlConnection writer(DmlEngine::Disk, files, path, clock, true);
    DmlConnection other(DmlEngine::Disk, files, path, clock, true);
    writer.MakeTable("T", {{"A", adtInteger}, {"B", adtString, 6}, {"C", adtInteger}});
    const std::string sql = "INSERT INTO T (C, B) VALUES (?, ?)";
    auto write = [&](int32_t c, const std::string& b) {
        TZODSQLParams& params = writer.Processor().Params;
        params.Clear();
        params.AddParam().SetAsInteger(c);
        params.AddParam().SetAsString(b);
        return writer.Exec(sql);
    };
    EXPECT_EQ(write(1, "one"), 1);
    EXPECT_EQ(write(2, "two"), 1);
    other.Exec("ALTER TABLE T DROP COLUMN A");
    EXPECT_EQ(write(3, "three"), 1);
    other.Exec("ALTER TABLE T ADD (D INTEGER DEFAULT 9)");
    EXPECT_EQ(write(4, "four"), 1);
    other.Exec("ALTER TABLE T MODIFY (B VARCHAR(12))");
    EXPECT_EQ(write(5, "five longer"), 1);
    EXPECT_EQ(other.Sorted("SELECT C, B, D FROM T"), (Rows{{"1", "one", "9"},
                                                         {"2", "two", "9"},
                                                         {"3", "three", "9"},
                                                         {"4", "four", "9"},
                                                         {"5", "five longer", "9"}}));
}

INSTANTIATE_TEST_SUITE_P(Engines, InsertParamRebindTest, ::testing::Values(DmlEngine::Memory, DmlEngine::Disk),
                         DmlEngineName);

} // namespace
} // namespace zod::testing::insert_param_rebind_test
