// Queries with BETWEEN on text columns whose index minds case, on a
// multi-user database file. BETWEEN compares texts ignoring case; the index
// range from the lowest case form of the lower bound to the highest case
// form of the upper one holds exactly its rows when the keys keep the
// whole text, and more when they keep only the first characters. Every
// case runs on a table with the indexes and on a twin table without any
// (read by a full scan): both must give the same rows, values and order,
// for select lists in another order than the table's, with a column twice,
// with expressions and MEMO columns, with NULLs. A query run again by
// another connection sees the rows the first one committed in between.
#include "tests/engine/sql/statements/dml_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace zod::testing {
namespace select_text_between_test {
namespace {

constexpr const char* kPath = "/db/between.zdb";

// Names differing in case at and inside the bounds the cases use, a name
// with a case-less first character, an empty name (stored as NULL) and a
// NULL one; CODE values share their first 20 characters (the keys of its
// index keep only those) and differ in case after them.
constexpr const char* kRows[] = {
    "(1, 'apple', 'aaaaaaaaaaaaaaaaaaaaX', 1.5, 'one')",
    "(2, 'Apple', 'aaaaaaaaaaaaaaaaaaaax', 2.5, NULL)",
    "(3, 'APPLE', 'aaaaaaaaaaaaaaaaaaaaY', NULL, 'three')",
    "(4, 'apples', 'aaaaaaaaaaaaaaaaaaaay', 4.5, 'four')",
    "(5, 'b', 'aaaaaaaaaaaaaaaaaaaaZ', 5.5, NULL)",
    "(6, 'B', 'aaaaaaaaaaaaaaaaaaaaz', 6.5, 'six')",
    "(7, 'banana', 'aaaaaaaaaaaaaaaaaaaa', 7.5, 'seven')",
    "(8, 'Banana', 'AAAAAAAAAAAAAAAAAAAA', 8.5, 'eight')",
    "(9, 'bAnAnA', 'b', 9.5, NULL)",
    "(10, 'Cherry', NULL, 10.5, 'ten')",
    "(11, 'cherry', 'c', 11.5, 'eleven')",
    "(12, 'ab', 'AB', 12.5, 'twelve')",
    "(13, 'AB', 'ab', 13.5, NULL)",
    "(14, 'aB', 'aB', 14.5, 'fourteen')",
    "(15, '-x', '-x', 15.5, 'fifteen')",
    "(16, NULL, 'n', 16.5, 'sixteen')",
    "(17, '', '', 17.5, NULL)",
    "(18, 'B', 'B', 18.5, 'eighteen')",
};

class SelectTextBetween : public ::testing::Test {
protected:
    SelectTextBetween() {
        CreateDmlDatabaseFile(files_, kPath, clock_);
        writer_ = std::make_unique<DmlConnection>(DmlEngine::Disk, files_, kPath, clock_, true);
        reader_ = std::make_unique<DmlConnection>(DmlEngine::Disk, files_, kPath, clock_, true);
        for (const char* table : {"R", "P"}) {
            writer_->Exec(std::string("CREATE TABLE ") + table +
                          " (ID INTEGER, NAME VARCHAR(12), CODE VARCHAR(40), AMT MONEY, M MEMO)");
            std::string insert = std::string("INSERT INTO ") + table + " VALUES ";
            for (const char* row : kRows) insert += std::string(row) + (row == kRows[std::size(kRows) - 1] ? "" : ", ");
            writer_->Exec(insert);
        }
        // R alone has indexes: an ascending and a descending one on NAME
        // (whole texts) and one on CODE, whose keys keep 20 characters.
        writer_->Exec("CREATE INDEX IX_NAME ON R (NAME)");
        writer_->Exec("CREATE INDEX IX_NAME_DESC ON R (NAME DESC)");
        writer_->Exec("CREATE INDEX IX_CODE ON R (CODE)");
    }

    // `select` with its "{T}" replaced by `table`.
    static std::string OnTable(const std::string& select, const char* table) {
        std::string sql = select;
        const size_t at = sql.find("{T}");
        return sql.replace(at, 3, table);
    }

    platform::ManualClock clock_;
    platform::ScopedClock scopedClock_{clock_};
    platform::MemoryFileSystem files_;
    std::unique_ptr<DmlConnection> writer_;
    std::unique_ptr<DmlConnection> reader_;
};

TEST_F(SelectTextBetween, IndexedTableGivesTheRowsOfAFullScan) {
    const char* const wheres[] = {
        "NAME BETWEEN 'b' AND 'B'",
        "NAME BETWEEN 'apple' AND 'BANANA'",
        "NAME BETWEEN 'ab' AND 'AB'",
        "NAME BETWEEN 'AB' AND 'ab'",
        "NAME BETWEEN '-' AND 'a'",
        "NAME BETWEEN 'Cherry' AND 'apple'",
        "NAME BETWEEN 'x' AND 'z'",
        "NAME BETWEEN 'a' AND 'c' AND NAME <> 'Banana'",
        "NAME BETWEEN 'a' AND 'c' AND ID > 6",
        "NAME BETWEEN 'a' AND 'c' AND NAME BETWEEN 'B' AND 'z'",
        "NAME BETWEEN 'a' AND 'c' AND NAME >= 'b'",
        "NAME BETWEEN 'a' AND 'c' AND NAME < 'B'",
        "NAME BETWEEN 'a' AND 'c' OR ID = 10",
        "NAME NOT BETWEEN 'a' AND 'c'",
        "NOT (NAME BETWEEN 'a' AND 'b')",
        "CODE BETWEEN 'aaaaaaaaaaaaaaaaaaaax' AND 'AAAAAAAAAAAAAAAAAAAAX'",
        "CODE BETWEEN 'aaaaaaaaaaaaaaaaaaaa' AND 'aaaaaaaaaaaaaaaaaaaaY'",
        "CODE BETWEEN 'a' AND 'b'",
        "CODE BETWEEN 'a' AND 'b' AND NAME BETWEEN 'A' AND 'B'",
    };
    const char* const selects[] = {
        "SELECT ID, NAME FROM {T} WHERE ",
        "SELECT M, NAME, ID, NAME, AMT FROM {T} WHERE ",
        "SELECT ID + 100, NAME, AMT * 2, CODE FROM {T} WHERE ",
        "SELECT * FROM {T} WHERE ",
    };
    for (const char* where : wheres) {
        for (const char* select : selects) {
            const std::string sql = std::string(select) + where;
            SCOPED_TRACE(sql);
            const Rows expected = reader_->Sorted(OnTable(sql, "P"));
            EXPECT_EQ(reader_->Sorted(OnTable(sql, "R")), expected);
        }
        // In the order of the index and against it.
        for (const char* order : {" ORDER BY NAME, ID", " ORDER BY NAME DESC, ID DESC"}) {
            const std::string sql = std::string("SELECT NAME, ID FROM {T} WHERE ") + where + order;
            SCOPED_TRACE(sql);
            EXPECT_EQ(reader_->Query(OnTable(sql, "R")), reader_->Query(OnTable(sql, "P")));
        }
    }
    // What BETWEEN accepts, spelled out: the full scan is right too.
    EXPECT_EQ(reader_->Sorted("SELECT ID FROM R WHERE NAME BETWEEN 'b' AND 'B'"), (Rows{{"18"}, {"5"}, {"6"}}));
    EXPECT_EQ(reader_->Sorted("SELECT ID FROM R WHERE NAME BETWEEN 'ab' AND 'AB'"), (Rows{{"12"}, {"13"}, {"14"}}));
    EXPECT_EQ(reader_->Sorted("SELECT ID FROM R WHERE CODE BETWEEN 'aaaaaaaaaaaaaaaaaaaax' AND "
                              "'AAAAAAAAAAAAAAAAAAAAX'"),
              (Rows{{"1"}, {"2"}}));
}

// The same query text run again by one connection after another connection
// committed changes that move rows into, out of and inside its range (also
// to case forms of the bounds themselves).
TEST_F(SelectTextBetween, RunAgainAfterAnotherConnectionsCommitSeesItsChanges) {
    const std::string sql = "SELECT ID, NAME, M FROM R WHERE NAME BETWEEN 'b' AND 'banana'";
    const std::string twin = "SELECT ID, NAME, M FROM P WHERE NAME BETWEEN 'b' AND 'banana'";
    EXPECT_EQ(reader_->Sorted(sql), reader_->Sorted(twin));
    const char* const changes[] = {
        "UPDATE {T} SET NAME = 'Zed' WHERE ID = 8",
        "UPDATE {T} SET NAME = 'BANANA', M = 'moved in' WHERE ID = 1",
        "INSERT INTO {T} VALUES (30, 'BA', 'x', 1.0, 'new')",
        "DELETE FROM {T} WHERE ID = 5",
        "UPDATE {T} SET NAME = NULL WHERE ID = 6",
        "UPDATE {T} SET NAME = 'bananas' WHERE ID = 7",
    };
    for (const char* change : changes) {
        SCOPED_TRACE(change);
        writer_->Exec(OnTable(change, "R"));
        writer_->Exec(OnTable(change, "P"));
        const Rows rows = reader_->Sorted(sql);
        EXPECT_EQ(rows, reader_->Sorted(twin));
        EXPECT_EQ(rows, writer_->Sorted(sql));
    }
    EXPECT_EQ(reader_->Sorted(sql), (Rows{{"1", "BANANA", "moved in"},
                                          {"18", "B", "eighteen"},
                                          {"30", "BA", "new"},
                                          {"9", "bAnAnA", "NULL"}}));
}

} // namespace
} // namespace select_text_between_test
} // namespace zod::testing
