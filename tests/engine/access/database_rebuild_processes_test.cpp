// SQL statements of a process that keeps reading a table while a second
// process rebuilds it again and again between two of them (a column added,
// then dropped; the table dropped and created anew, twice, the second time
// with the first structure): the rebuilt tables take pages the old ones
// freed, and each statement of the first process must see exactly the
// columns and records the second committed, never a page it cached before
// the rebuild, also when the new table has as many records as the old one.
#include "tests/engine/access/process_turns.h"

#include <string>
#include <vector>

namespace zod::testing {
namespace database_rebuild_processes_test {
namespace {

using Rows = std::vector<std::string>;

class DatabaseRebuildProcessesTest : public AccessTest {};

TEST_F(DatabaseRebuildProcessesTest, ReadsSeeEachRebuildOfTheOtherProcess) {
    CreateFile(File("rebuilt.zod"));
    const std::string file = File("rebuilt.zod");
    const std::vector<ProcessTurn> turns = {
        {"column added",
         {"ALTER TABLE T ADD (EXTRA VARCHAR(10))", "UPDATE T SET EXTRA = 'x'"},
         [](ComponentSQL& sql) {
             EXPECT_EQ(sql.Column("SELECT EXTRA FROM T ORDER BY ID"), (Rows{"x", "x"}));
             EXPECT_EQ(sql.Column("SELECT NAME FROM T ORDER BY ID"), (Rows{"a", "b"}));
         }},
        {"column dropped, record inserted",
         {"ALTER TABLE T DROP COLUMN EXTRA", "INSERT INTO T VALUES (3, 'c')"},
         [](ComponentSQL& sql) {
             EXPECT_NE(NativeErrorOf([&] { sql.Column("SELECT EXTRA FROM T"); }), 0);
             EXPECT_EQ(sql.Column("SELECT NAME FROM T ORDER BY ID"), (Rows{"a", "b", "c"}));
         }},
        {"table dropped and created with other columns",
         {"DROP TABLE T", "CREATE TABLE T (CODE VARCHAR(5), QTY INTEGER)",
          "INSERT INTO T VALUES ('z', 9), ('y', 8)"},
         [](ComponentSQL& sql) {
             EXPECT_NE(NativeErrorOf([&] { sql.Column("SELECT NAME FROM T"); }), 0);
             EXPECT_EQ(sql.Column("SELECT CODE FROM T ORDER BY CODE"), (Rows{"y", "z"}));
             EXPECT_EQ(sql.Column("SELECT QTY FROM T ORDER BY QTY"), (Rows{"8", "9"}));
         }},
        {"table dropped and created with the first columns",
         {"DROP TABLE T", "CREATE TABLE T (ID INTEGER, NAME VARCHAR(10), PRIMARY KEY (ID))",
          "INSERT INTO T VALUES (7, 'q'), (8, 'r')"},
         [](ComponentSQL& sql) {
             EXPECT_NE(NativeErrorOf([&] { sql.Column("SELECT CODE FROM T"); }), 0);
             EXPECT_EQ(sql.Column("SELECT NAME FROM T ORDER BY ID"), (Rows{"q", "r"}));
             EXPECT_EQ(sql.Column("SELECT ID FROM T WHERE ID >= 1"), (Rows{"7", "8"}));
         }},
        {"column dropped from the new table",
         {"ALTER TABLE T DROP COLUMN NAME"},
         [](ComponentSQL& sql) {
             EXPECT_NE(NativeErrorOf([&] { sql.Column("SELECT NAME FROM T"); }), 0);
             EXPECT_EQ(sql.Column("SELECT ID FROM T ORDER BY ID"), (Rows{"7", "8"}));
         }},
        {"column added to the new table",
         {"ALTER TABLE T ADD (EXTRA VARCHAR(10))", "UPDATE T SET EXTRA = 'w'", "INSERT INTO T VALUES (9, 'v')"},
         [](ComponentSQL& sql) {
             EXPECT_EQ(sql.Column("SELECT EXTRA FROM T ORDER BY ID"), (Rows{"w", "w", "v"}));
             EXPECT_EQ(sql.Column("SELECT ID FROM T ORDER BY ID"), (Rows{"7", "8", "9"}));
         }},
    };

    RunProcessTurns(file, Component("Main", file),
                    [](ComponentSQL& sql) {
                        sql.Run("CREATE TABLE T (ID INTEGER, NAME VARCHAR(10), PRIMARY KEY (ID))");
                        sql.Run("INSERT INTO T VALUES (1, 'a'), (2, 'b')");
                        EXPECT_EQ(sql.Column("SELECT NAME FROM T ORDER BY ID"), (Rows{"a", "b"}));
                    },
                    turns);
}

} // namespace
} // namespace database_rebuild_processes_test
} // namespace zod::testing
