// Table scans: the stored table as result set, projections and aliases,
// qualified names, conditions pushed into the cursor (and its scan
// planner), DISTINCT and ORDER BY through the cursor's index.
#include "engine/foundation/core/ezod_exception.h"
#include "engine/sql/operators/operator_errors.h"
#include "tests/engine/sql/operators/operator_fixture.h"

namespace zod::testing {
namespace {

// Checks that a scan answers from the stored table through its cursor, without copying rows. A
// test makes a scan, optionally adds conditions, a select list or an order, calls Run, and
// compares the rows; several also require "TEMP" to stay empty. Errors in names surface earlier,
// while the scan is built or its select list is set, so those tests never reach Run.
class TableScanTest : public OperatorTest {
protected:
    void SetUp() override {
        // The IDs are stored as 3, 1, 2, 4, 5 and only ID has an index, so rows in stored order
        // can be told from rows in index order. Cities repeat and one is NULL, for the DISTINCT
        // and IS NULL tests.
        MakeTable("People", {{"ID", adtInteger}, {"Name", adtString, 10}, {"City", adtString, 10}},
                  {{"3", "Cid", "Oslo"},
                   {"1", "Ann", "Rome"},
                   {"2", "Bob", std::nullopt},
                   {"4", "Dee", "Rome"},
                   {"5", std::nullopt, "Oslo"}},
                  {"ID"});
    }
};

TEST_F(TableScanTest, StarIsTheStoredTableItself) {
    auto scan = Scan("People");
    SelectList(*scan, {Star()});
    Run(*scan);
    // A lone star does not count as a select list, so the stored table serves directly as the
    // result.
    EXPECT_FALSE(scan->HasSelectList);
    EXPECT_TRUE(scan->IsMaterialized);
    EXPECT_EQ(TempTableCount(), 0);
    EXPECT_EQ(scan->ResultTable->TableName, "People");
    EXPECT_EQ(Columns(*scan), (std::vector<std::string>{"ID", "Name", "City"}));
    EXPECT_EQ(Rows(*scan), (RowTable{{"3", "Cid", "Oslo"},
                                     {"1", "Ann", "Rome"},
                                     {"2", "Bob", "NULL"},
                                     {"4", "Dee", "Rome"},
                                     {"5", "NULL", "Oslo"}}));
}

TEST_F(TableScanTest, ProjectionShowsSelectedFieldsUnderTheirAliases) {
    auto scan = Scan("People", "P");
    // A column may be named bare, through the alias or through the table name; giving the scan an
    // alias does not rule out "People.Name". The selected order also differs from the stored field
    // order.
    SelectList(*scan, {Col("City"), Col("P.ID", "Key"), Col("People.Name")});
    Run(*scan);
    EXPECT_EQ(TempTableCount(), 0);
    EXPECT_EQ(Columns(*scan), (std::vector<std::string>{"City", "Key", "Name"}));
    EXPECT_EQ(Rows(*scan).front(), (std::vector<std::string>{"Oslo", "3", "Cid"}));
    // The operator's own columns read the same values by column number.
    EXPECT_EQ(OperatorRows(*scan).back(), (std::vector<std::string>{"Oslo", "5", "NULL"}));
    EXPECT_EQ(scan->GetVisibleFieldDisplayName(1), "Key");
}

TEST_F(TableScanTest, QualifierOfAnotherTableIsRefusedInUpperCase) {
    auto scan = Scan("People", "p");
    try {
        // The first entry is valid, so the error is due to the qualifier alone, which matches
        // neither the table name nor its alias. The message shows all three names in upper case,
        // although they were written in mixed or lower case.
        SelectList(*scan, {Col("ID"), Col("other.Name")});
        FAIL() << "no error";
    } catch (const EZODException& error) {
        EXPECT_EQ(error.NativeError(), kErrAOInvalidTableReference);
        EXPECT_NE(std::string(error.what()).find("Table name = PEOPLE, table alias = P, tname = OTHER"),
                  std::string::npos)
            << error.what();
    }
}

TEST_F(TableScanTest, UnknownColumnIsRefused) {
    auto scan = Scan("People");
    try {
        SelectList(*scan, {Col("Nope")});
        FAIL() << "no error";
    } catch (const EZODException& error) {
        EXPECT_EQ(error.NativeError(), kErrAOFieldNotFound);
        EXPECT_NE(std::string(error.what()).find("Cannot find field Nope"), std::string::npos);
    }
}

TEST_F(TableScanTest, MissingTableIsReportedWithItsName) {
    try {
        // Scan itself throws, so a missing table is noticed before any select list or Run.
        Scan("Ghost");
        FAIL() << "no error";
    } catch (const EZODException& error) {
        EXPECT_EQ(error.NativeError(), kErrAOTableOpen);
        EXPECT_NE(std::string(error.what()).find("Error on opening table \"Ghost\" (InMemory = 1) in SQL query: "),
                  std::string::npos)
            << error.what();
    }
}

// The condition is the cursor's filter: the rows come from the stored
// table, and a condition on an indexed field is served by the index.
TEST_F(TableScanTest, ConditionFiltersAtTheCursor) {
    struct Case {
        const char* Condition;
        RowTable Expected;
    };
    // Most conditions test City, which is not selected, or combine it with ID, so filtering must
    // see fields that the projection leaves out. For the fifth, ID > 1 leaves 3, 2, 4, 5, and Oslo
    // narrows that to 3 and 5.
    const Case cases[] = {
        {"ID > 3", {{"4", "Dee"}, {"5", "NULL"}}},
        {"ID = 2", {{"2", "Bob"}}},
        {"City = 'Rome'", {{"1", "Ann"}, {"4", "Dee"}}},
        {"City IS NULL", {{"2", "Bob"}}},
        {"ID > 1 AND City = 'Oslo'", {{"3", "Cid"}, {"5", "NULL"}}},
        {"ID > 99", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Condition);
        auto scan = Scan("People");
        scan->AddCondition(ParseCondition(c.Condition));
        SelectList(*scan, {Col("ID"), Col("Name")});
        Run(*scan);
        RowTable rows = Rows(*scan);
        // Rows may arrive in index or stored order depending on how the condition is served, so
        // both sides are compared sorted.
        std::sort(rows.begin(), rows.end());
        EXPECT_EQ(rows, c.Expected);
        EXPECT_EQ(TempTableCount(), 0);
    }
}

TEST_F(TableScanTest, ConditionOnIndexedFieldUsesTheScanPlanner) {
    auto scan = Scan("People");
    scan->AddCondition(ParseCondition("ID = 4"));
    // Without a select list all three stored columns are shown.
    Run(*scan);
    EXPECT_EQ(Rows(*scan), (RowTable{{"4", "Dee", "Rome"}}));
    // The strategy is recorded on the shared table object, not on the scan, so it must be read
    // before another scan of "People" replaces it.
    EXPECT_NE(MemoryTableData("People")->LastScanStrategy, TZODScanStrategy::FullScan);
}

TEST_F(TableScanTest, TwoConditionsAreCombinedWithAnd) {
    auto scan = Scan("People");
    scan->AddCondition(ParseCondition("ID > 1"));
    scan->AddCondition(ParseCondition("City = 'Rome'"));
    SelectList(*scan, {Col("Name")});
    Run(*scan);
    // ID > 1 alone would also let Cid, Bob and the unnamed row through, and Rome alone would add
    // Ann; only Dee meets both.
    EXPECT_EQ(Rows(*scan), (RowTable{{"Dee"}}));
}

TEST_F(TableScanTest, OrderByUsesAnIndexOfTheTable) {
    auto scan = Scan("People");
    SelectList(*scan, {Col("Name")});
    // ID is sorted descending without being selected, so the names follow IDs 5, 4, 3, 2, 1, and
    // the first one is NULL.
    scan->SetOrderBy("ID", "ID", "");
    Run(*scan);
    EXPECT_EQ(Rows(*scan), (RowTable{{"NULL"}, {"Dee"}, {"Cid"}, {"Bob"}, {"Ann"}}));
    // The order is handed to the cursor as an index, so nothing is left for an operator above to
    // sort.
    EXPECT_EQ(scan->OrderFields, nullptr);
    EXPECT_FALSE(scan->ResultTable->IndexName().empty());
}

TEST_F(TableScanTest, DistinctSkipsRepeatsWithoutMaterialising) {
    auto scan = Scan("People");
    SelectList(*scan, {Col("City")}, true);
    Run(*scan);
    EXPECT_EQ(TempTableCount(), 0);
    // The rows come in City order with NULL first, not in order of first occurrence, which would
    // start with Oslo.
    EXPECT_EQ(Rows(*scan), (RowTable{{"NULL"}, {"Oslo"}, {"Rome"}}));
}

TEST_F(TableScanTest, EmptyTableGivesNoRowsAndNullValues) {
    MakeTable("Empty", {{"A", adtInteger}}, {});
    auto scan = Scan("Empty");
    Run(*scan);
    EXPECT_TRUE(scan->Eof());
    EXPECT_EQ(scan->RecordCount(), 0);
    EXPECT_EQ(Rows(*scan), RowTable{});
    TZODVariant value;
    // The value starts as 7 so that the check below proves it was overwritten with NULL and not
    // merely left alone.
    value.SetAsInteger(7);
    scan->GetFieldValue(value, 0, true);
    EXPECT_TRUE(value.IsNull());
}

TEST_F(TableScanTest, LeafHelpersOpenLockAndUnlock) {
    auto scan = Scan("People");
    EXPECT_TRUE(scan->UnlockTables()); // nothing is locked yet
    EXPECT_TRUE(scan->OpenTables());
    EXPECT_TRUE(scan->LockTables());
    EXPECT_TRUE(scan->TablesLocked);
    EXPECT_TRUE(scan->UnlockTables());
    EXPECT_FALSE(scan->TablesLocked);
    // With its table closed, the scan reports a failed lock by returning false and does not throw.
    scan->ResultTable->Close();
    EXPECT_FALSE(scan->LockTables());
}

} // namespace
} // namespace zod::testing
