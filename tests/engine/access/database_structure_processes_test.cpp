// SQL statements of a process whose tables keep their storage between
// statements, while a second process changes the structure of a table
// between two of them (a column renamed, an index added, a column added,
// the table renamed and another created under its name): each statement of
// the first process sees the tables as the second left them. The child is forked before the
// parent opens anything and the two take turns through pipes.
#include "tests/engine/access/access_fixture.h"
#include "tests/engine/storage/disk/process_runner.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zod::testing {
namespace database_structure_processes_test {
namespace {

using zod::testing::ChildEnd;
using zod::testing::ForkedChild;
using zod::testing::StartGate;

using Rows = std::vector<std::string>;

struct Turn {
    const char* Label;
    std::vector<std::string> ChildStatements; // the second process's change
    std::function<void(ComponentSQL&)> Check;  // the first process's view afterwards
};

class DatabaseStructureProcessesTest : public AccessTest {};

TEST_F(DatabaseStructureProcessesTest, EachStatementSeesTheOtherProcesssLatestStructure) {
    CreateFile(File("shared.zod"));
    const std::string file = File("shared.zod");
    const std::vector<Turn> turns = {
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

    // One gate per direction and turn: the child waits for its turn, the
    // parent for the child's change.
    std::vector<std::unique_ptr<StartGate>> toChild;
    std::vector<std::unique_ptr<StartGate>> toParent;
    for (size_t i = 0; i < turns.size(); ++i) {
        toChild.push_back(std::make_unique<StartGate>());
        toParent.push_back(std::make_unique<StartGate>());
        ASSERT_TRUE(toChild.back()->Valid() && toParent.back()->Valid());
    }
    ForkedChild child([&](const std::function<void(const std::string&)>& report) {
        TZODDatabase database;
        database.SetDatabaseName("Child");
        database.SetDatabaseFileName(file);
        database.MultiUser = true;
        database.SilentMode = true;
        for (size_t i = 0; i < turns.size(); ++i) {
            toChild[i]->WaitInChild();
            if (i == 0) database.Open();
            try {
                ComponentSQL sql(database);
                for (const std::string& statement : turns[i].ChildStatements) sql.Run(statement);
            } catch (const EZODException& error) {
                report(std::string(turns[i].Label) + ": " + error.what());
                return 1;
            }
            toParent[i]->Open();
        }
        database.Close();
        return 0;
    });
    ASSERT_TRUE(child.Started());

    auto parent = Component("Main", file);
    parent->MultiUser = true;
    parent->SilentMode = true;
    parent->Open();
    {
        ComponentSQL sql(*parent);
        sql.Run("CREATE TABLE T (ID INTEGER, NAME VARCHAR(10), PRIMARY KEY (ID))");
        sql.Run("INSERT INTO T VALUES (1, 'a'), (2, 'b')");
        EXPECT_EQ(sql.Column("SELECT NAME FROM T ORDER BY ID"), (Rows{"a", "b"}));
        for (size_t i = 0; i < turns.size(); ++i) {
            SCOPED_TRACE(turns[i].Label);
            toChild[i]->Open();
            toParent[i]->WaitInChild();
            // Twice: the second time from the storage the first one kept.
            for (int round = 0; round < 2; ++round) {
                try {
                    turns[i].Check(sql);
                } catch (const EZODException& error) {
                    ADD_FAILURE() << error.what();
                }
            }
        }
    }
    parent->Close();
    const ChildEnd end = child.Wait();
    EXPECT_TRUE(end.Exited) << end.Report;
    EXPECT_EQ(end.ExitCode, 0) << end.Report;
}

} // namespace
} // namespace database_structure_processes_test
} // namespace zod::testing
