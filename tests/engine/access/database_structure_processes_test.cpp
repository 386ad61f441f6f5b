// SQL statements of a process whose tables keep their storage between
// statements, while a second process changes the structure of a table
// between two of them (a column renamed, an index added, a column added,
// the table renamed and another created under its name): each statement of
// the first process sees the tables as the second left them.
#include "tests/engine/access/process_turns.h"

#include <string>
#include <vector>

namespace zod::testing {
namespace database_structure_processes_test {
namespace {

using Rows = std::vector<std::string>;

class DatabaseStructureProcessesTest : public AccessTest {};

TEST_F(DatabaseStructureProcessesTest, EachStatementSeesTheOtherProcesssLatestStructure) {
    CreateFile(File("shared.zod"));
    const std::string file = File("shared.zod");
    const std::vector<ProcessTurn> turns = {
        {"column renamed",
         {"ALTER TABLE T RENAME COLUMN NAME TO TITLE"},
         [](ComponentSQL& sql) {
             EXPECT_NE(NativeErrorOf([&] { sql.Column("SELECT NAME FROM T"); }), 0);
             EXPECT_EQ(sql.Column("SELECT TITLE FROM T ORDER BY ID"), (Rows{"a", "b"}));
         }},
        {"index added, record inserted",
         {"CREATE INDEX BYTITLE ON T (TITLE)", "INSERT INTO T VALUES (3, 'c')"},
         [](ComponentSQL& sql) {
             EXPECT_EQ(sql.Column("SELECT TITLE FROM T WHERE TITLE >= 'b' ORDER BY TITLE"), (Rows{"b", "c"}));
             EXPECT_EQ(sql.Column("SELECT ID FROM T ORDER BY ID"), (Rows{"1", "2", "3"}));
         }},
        {"column added",
         {"ALTER TABLE T ADD (EXTRA VARCHAR(10))", "UPDATE T SET EXTRA = 'x'"},
         [](ComponentSQL& sql) {
             EXPECT_EQ(sql.Column("SELECT EXTRA FROM T ORDER BY ID"), (Rows{"x", "x", "x"}));
             EXPECT_EQ(sql.Column("SELECT TITLE FROM T ORDER BY ID"), (Rows{"a", "b", "c"}));
         }},
        {"table renamed",
         {"ALTER TABLE T RENAME TO U"},
         [](ComponentSQL& sql) {
             EXPECT_NE(NativeErrorOf([&] { sql.Column("SELECT TITLE FROM T"); }), 0);
             EXPECT_EQ(sql.Column("SELECT EXTRA FROM U ORDER BY ID"), (Rows{"x", "x", "x"}));
         }},
        {"table created under the old name",
         {"CREATE TABLE T (CODE VARCHAR(5), QTY INTEGER)", "INSERT INTO T VALUES ('z', 9)"},
         [](ComponentSQL& sql) {
             EXPECT_EQ(sql.Column("SELECT CODE FROM T"), (Rows{"z"}));
             EXPECT_EQ(sql.Column("SELECT QTY FROM T"), (Rows{"9"}));
             EXPECT_EQ(sql.Column("SELECT TITLE FROM U ORDER BY ID"), (Rows{"a", "b", "c"}));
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
} // namespace database_structure_processes_test
} // namespace zod::testing
