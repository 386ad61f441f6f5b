// The columns and rows of one-table SELECT results: projections that take a
// subset of the columns, reorder, rename, compute or repeat them, over a
// seek by key, a range over an index and a filtered scan, with MEMO and BLOB
// columns among them; the result's column names; reading the result both
// ways; and a result read after its source rows changed, which keeps the
// rows it had when the query ran.
#include "tests/engine/sql/statements/statement_test_support.h"

#include <string>

namespace zod::testing::select_projection_test {
namespace {

class SelectProjectionTest : public StatementTest {
protected:
    void SetUp() override {
        Run("CREATE TABLE p (id INTEGER, tin CHAR(9), name VARCHAR(20), qty INTEGER, note MEMO, pic BLOB, "
            "PRIMARY KEY (id))");
        Run("CREATE INDEX bytin ON p (tin)");
        Run("INSERT INTO p VALUES (1, '111', 'Ann', 5, 'first', 'b1'), (2, '222', 'Bob', NULL, NULL, NULL), "
            "(3, '333', 'Cy', 7, 'third', 'b3'), (4, '444', 'Di', 9, '" +
            std::string(5000, 'm') + "', NULL)");
    }

    // Runs `sql` and reads its rows from the last one back to the first.
    Rows Backwards(std::string_view sql) {
        processor_.SetSQLText(sql);
        TZODCursor* cursor = processor_.Execute();
        Rows rows;
        if (cursor == nullptr) return rows;
        cursor->SetToEnd();
        while (cursor->GetRecord(gmPrior) == grOK) {
            std::vector<std::string> row;
            for (int32_t i = 0; i < cursor->VisibleFieldDefs.Count(); ++i) row.push_back(CursorCellText(*cursor, i));
            rows.insert(rows.begin(), std::move(row));
        }
        return rows;
    }

    // A second statement runner on the same databases: another statement
    // of the same program changing the rows a result came from.
    void RunElsewhere(std::string_view sql) {
        TZODLocalSQLProcessor other(&query_, factory_);
        other.SetSQLText(sql);
        other.ExecSQL();
    }
};

struct ProjectionCase {
    const char* Sql;
    std::vector<std::string> Columns;
    Rows Expected;
};

const std::string kLongNote(5000, 'm');

TEST_F(SelectProjectionTest, ProjectionsOverSeekRangeAndScan) {
    const ProjectionCase cases[] = {
        // A seek by the primary key.
        {"SELECT * FROM p WHERE id = 3",
         {"id", "tin", "name", "qty", "note", "pic"},
         {{"3", "333", "Cy", "7", "third", "b3"}}},
        {"SELECT id, tin, name, qty, note, pic FROM p WHERE id = 1",
         {"id", "tin", "name", "qty", "note", "pic"},
         {{"1", "111", "Ann", "5", "first", "b1"}}},
        {"SELECT ID, TIN, NAME, QTY, NOTE, PIC FROM p WHERE id = 1",
         {"ID", "TIN", "NAME", "QTY", "NOTE", "PIC"},
         {{"1", "111", "Ann", "5", "first", "b1"}}},
        {"SELECT pic, name FROM p WHERE id = 2", {"pic", "name"}, {{"NULL", "Bob"}}},
        {"SELECT name AS who, id AS n FROM p WHERE id = 4", {"who", "n"}, {{"Di", "4"}}},
        {"SELECT qty * 2 AS twice, name FROM p WHERE id = 3", {"twice", "name"}, {{"14", "Cy"}}},
        {"SELECT id, id FROM p WHERE id = 3", {"id", "id_1"}, {{"3", "3"}}},
        {"SELECT note FROM p WHERE id = 4", {"note"}, {{kLongNote}}},
        {"SELECT * FROM p WHERE id = 9", {"id", "tin", "name", "qty", "note", "pic"}, {}},
        // A seek and a range over a secondary index.
        {"SELECT name, tin FROM p WHERE tin = '222'", {"name", "tin"}, {{"Bob", "222"}}},
        {"SELECT id, note FROM p WHERE tin >= '200' AND tin <= '399'",
         {"id", "note"},
         {{"2", "NULL"}, {"3", "third"}}},
        {"SELECT pic, id FROM p WHERE tin BETWEEN '100' AND '250'", {"pic", "id"}, {{"NULL", "2"}, {"b1", "1"}}},
        // A scan with a filter no index serves.
        {"SELECT name FROM p WHERE qty > 5", {"name"}, {{"Cy"}, {"Di"}}},
        {"SELECT note, pic, id FROM p WHERE qty < 8",
         {"note", "pic", "id"},
         {{"first", "b1", "1"}, {"third", "b3", "3"}}},
        {"SELECT id * 10 AS ten, name FROM p WHERE qty IS NULL", {"ten", "name"}, {{"20", "Bob"}}},
        {"SELECT * FROM p WHERE qty IS NULL",
         {"id", "tin", "name", "qty", "note", "pic"},
         {{"2", "222", "Bob", "NULL", "NULL", "NULL"}}},
        // TOP, DISTINCT and a projection read for every row of an outer one.
        {"SELECT TOP 2 id, name FROM p WHERE qty > 0", {"id", "name"}, {{"1", "Ann"}, {"3", "Cy"}}},
        {"SELECT TOP 2, 2 name FROM p", {"name"}, {{"Bob"}, {"Cy"}}},
        {"SELECT DISTINCT tin FROM p WHERE id >= 3", {"tin"}, {{"333"}, {"444"}}},
        {"SELECT a.id, (SELECT b.name FROM p b WHERE b.id = a.id + 1) AS nextname FROM p a WHERE a.id <= 2",
         {"id", "nextname"},
         {{"1", "Bob"}, {"2", "Cy"}}},
    };
    for (const ProjectionCase& c : cases) {
        EXPECT_EQ(ColumnNames(c.Sql), c.Columns) << c.Sql;
        EXPECT_EQ(Sorted(c.Sql), c.Expected) << c.Sql;
        EXPECT_EQ(Backwards(c.Sql), Query(c.Sql)) << c.Sql;
    }
}

TEST_F(SelectProjectionTest, ResultColumnsKeepTheSourceTypesAndSizes) {
    processor_.SetSQLText("SELECT note, tin, id FROM p WHERE id = 1");
    TZODCursor* cursor = processor_.Execute();
    ASSERT_NE(cursor, nullptr);
    ASSERT_EQ(cursor->VisibleFieldDefs.Count(), 3);
    auto stored = [&](int32_t column) -> const TZODFieldDef& {
        return cursor->FieldDefs.GetFieldDef(cursor->VisibleFieldDefs.GetFieldDef(column).TableFieldNo);
    };
    EXPECT_TRUE(IsBlobBaseType(stored(0).BaseType));
    EXPECT_TRUE(IsStringBaseType(stored(1).BaseType));
    EXPECT_EQ(stored(1).Size, 9);
    EXPECT_FALSE(IsStringBaseType(stored(2).BaseType));
    EXPECT_TRUE(cursor->ReadOnly);
    EXPECT_EQ(cursor->GetRecordCount(), 1);
}

// The result holds the rows as they were when the query ran, whatever
// happens to the table afterwards, half-way through reading or before.
TEST_F(SelectProjectionTest, ResultReadAfterItsSourceRowsChangeKeepsItsRows) {
    struct ChangeCase {
        const char* Query;
        const char* Change;
        Rows Expected;
    };
    const ChangeCase cases[] = {
        {"SELECT id, qty FROM p WHERE qty > 0", "UPDATE p SET qty = qty + 100",
         {{"1", "5"}, {"3", "7"}, {"4", "9"}}},
        {"SELECT * FROM p WHERE id = 3", "DELETE FROM p WHERE id = 3", {{"3", "333", "Cy", "7", "third", "b3"}}},
        {"SELECT name, note FROM p WHERE tin >= '100' AND tin <= '300'", "UPDATE p SET note = 'changed', name = 'X'",
         {{"Ann", "first"}, {"Bob", "NULL"}}},
        {"SELECT pic, id FROM p WHERE id <= 2", "INSERT INTO p (id, tin, pic) VALUES (0, '000', 'b0')",
         {{"b1", "1"}, {"NULL", "2"}}},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.Query);
        // A fresh table for each case.
        Run("DROP TABLE p");
        SetUp();
        processor_.SetSQLText(c.Query);
        TZODCursor* cursor = processor_.Execute();
        ASSERT_NE(cursor, nullptr);
        ASSERT_EQ(cursor->GetRecord(gmNext), grOK);
        std::vector<std::string> first;
        for (int32_t i = 0; i < cursor->VisibleFieldDefs.Count(); ++i) first.push_back(CursorCellText(*cursor, i));
        RunElsewhere(c.Change);
        Rows rows{first};
        for (std::vector<std::string>& row : ReadCursorRows(cursor)) rows.push_back(std::move(row));
        EXPECT_EQ(rows, c.Expected);
        EXPECT_EQ(cursor->GetRecordCount(), static_cast<int64_t>(c.Expected.size()));
    }
}

} // namespace
} // namespace zod::testing::select_projection_test
