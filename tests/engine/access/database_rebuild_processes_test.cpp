// SQL statements of a process that keeps reading a table while a second
// process rebuilds it again and again between two of them (a column added,
// then dropped; the table dropped and created anew, twice, the second time
// with the first structure): the rebuilt tables take pages the old ones
// freed, and each statement of the first process must see exactly the
// columns and records the second committed, never a page it cached before
// the rebuild, also when the new table has as many records as the old one. The child is forked before the parent opens anything and the
// two take turns through pipes.
#include "tests/engine/access/access_fixture.h"
#include "tests/engine/storage/disk/process_runner.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zod::testing {
namespace database_rebuild_processes_test {
namespace {

using zod::testing::ChildEnd;
using zod::testing::ForkedChild;
using zod::testing::StartGate;

using Rows = std::vector<std::string>;

struct RebuildTurn {
    const char* Label;
    std::vector<std::string> ChildStatements; // the second process's rebuild
    std::function<void(ComponentSQL&)> Check;  // the first process's view afterwards
};

class DatabaseRebuildProcessesTest : public AccessTest {};

TEST_F(DatabaseRebuildProcessesTest, ReadsSeeEachRebuildOfTheOtherProcess) {
    CreateFile(File("rebuilt.zod"));
    const std::string file = File("rebuilt.zod");
    const std::vector<RebuildTurn> turns = {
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
} // namespace database_rebuild_processes_test
} // namespace zod::testing
