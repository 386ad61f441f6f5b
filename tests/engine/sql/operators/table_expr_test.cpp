// The pass-through operator with a column list of its own: computed
// columns, conditions evaluated row by row, DISTINCT, ORDER BY (its own and
// the one taken from a table scan without index), materialisation into
// "TEMP", BLOB and MEMO values carried through, result column types, and
// the temporary tables deleted with the tree.
#include "engine/foundation/core/ezod_exception.h"
#include "engine/sql/operators/ao_table_expr.h"
#include "engine/sql/operators/operator_errors.h"
#include "tests/engine/sql/operators/operator_fixture.h"

#include <algorithm>

namespace zod::testing {
namespace {

// Pins down what a pass-through node does between its input and the rows it stores. A test puts a
// node over a scan, or over another node, gives it columns and perhaps a condition or an order,
// then calls Run and reads the stored result back. Googletest builds a new fixture object per
// test, so table names and "TEMP" counts start afresh. The nodes are locals of the test body and
// are therefore freed before the fixture's databases, which their result tables live in.
class TableExprTest : public OperatorTest {
protected:
    void SetUp() override {
        // No index is declared, so no order asked of this table can be served by one. Qty and
        // Price are each NULL in a different row, and "bolt" and "nut" occur twice, which makes
        // NULL arithmetic and ties in a sort visible.
        MakeTable("Items", {{"ID", adtInteger}, {"Name", adtString, 10}, {"Qty", adtInteger}, {"Price", adtFloat}},
                  {{"1", "bolt", "10", "0.5"},
                   {"2", "nut", std::nullopt, "0.25"},
                   {"3", "bolt", "4", "0.5"},
                   {"4", "gear", "2", "7"},
                   {"5", "nut", "8", std::nullopt}});
    }
    std::unique_ptr<TZODAOTableExpr> Over(const std::string& table) {
        return std::make_unique<TZODAOTableExpr>(Scan(table));
    }
};

TEST_F(TableExprTest, ComputedColumnsAreMaterialisedIntoTemp) {
    auto node = Over("Items");
    // The third entry has no alias, so its column gets a generated name, of which only the "Expr{"
    // prefix can be checked.
    SelectList(*node, {Col("Name"), Expr("Qty * 2", "Twice"), Expr("Price + 1")});
    EXPECT_TRUE(node->HasExpressionFields);
    EXPECT_FALSE(node->IsMaterialized);
    Run(*node);
    EXPECT_TRUE(node->IsMaterialized);
    // Once its rows are stored the node drops its input, so pointers into the input tree are
    // invalid after Run.
    EXPECT_EQ(node->Left, nullptr);
    EXPECT_EQ(TempTableCount(), 1);
    EXPECT_TRUE(node->ResultTable->TableName.starts_with("TEMPORARY_TABLE_{"));
    const std::vector<std::string> columns = Columns(*node);
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[0], "Name");
    EXPECT_EQ(columns[1], "Twice");
    EXPECT_TRUE(columns[2].starts_with("Expr{")) << columns[2];
    // An operand of NULL makes only its own column NULL: the second row has no Qty but still gives
    // 0.25 + 1 = 1.25, and the last has no Price but gives 8 * 2 = 16.
    EXPECT_EQ(Rows(*node), (RowTable{{"bolt", "20", "1.5"},
                                     {"nut", "NULL", "1.25"},
                                     {"bolt", "8", "1.5"},
                                     {"gear", "4", "8"},
                                     {"nut", "16", "NULL"}}));
    // Relinked to the result table, the columns read the stored rows.
    EXPECT_EQ(OperatorRows(*node).at(3), (std::vector<std::string>{"gear", "4", "8"}));
}

TEST_F(TableExprTest, TextExpressionsKeepTheirWholeValues) {
    auto node = Over("Items");
    SelectList(*node, {Expr("Name || '-' || Name", "Twice"), Expr("UPPER(Name)", "Loud"), Expr("CAST(ID AS VARCHAR(3))")});
    Run(*node);
    const RowTable rows = Rows(*node);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[3], (std::vector<std::string>{"gear-gear", "GEAR", "4"}));
}

TEST_F(TableExprTest, ExpressionEntryBecomesAPlainColumnForTheOperatorAbove) {
    auto node = Over("Items");
    std::vector<SelectEntry> entries{Expr("ID + 100", "Big")};
    std::vector<TZODSelectListItem> items{entries[0].Item};
    // Ownership leaves the entry before the call, because SetSelectList takes the expression over;
    // otherwise it would be deleted twice. The fixture's SelectList helper is bypassed because it
    // keeps its item list to itself, and the rewritten item is what is checked here.
    items[0].Expression = entries[0].Expression->release();
    node->SetSelectList(items, false);
    EXPECT_EQ(items[0].Expression, nullptr);
    EXPECT_FALSE(items[0].IsExpression);
    EXPECT_EQ(items[0].FieldName, "Big");
}

TEST_F(TableExprTest, ConditionIsEvaluatedPerRow) {
    auto node = Over("Items");
    // Qty and Price are not selected, yet the condition can read them. The products are 5, NULL,
    // 2, 14 and NULL; a comparison with NULL is not true, so only IDs 1 and 4 pass.
    node->AddCondition(ParseCondition("Qty * Price > 3"));
    SelectList(*node, {Col("ID")});
    Run(*node);
    EXPECT_EQ(Rows(*node), (RowTable{{"1"}, {"4"}}));
}

TEST_F(TableExprTest, DistinctDropsAdjacentAndScatteredDuplicatesNullsEqual) {
    MakeTable("Dup", {{"A", adtString, 5}, {"B", adtInteger}},
              {{"x", "1"},
               {"x", "1"},
               {std::nullopt, "2"},
               {"y", "1"},
               {"x", "1"},
               {std::nullopt, "2"},
               {"y", std::nullopt},
               {"y", std::nullopt}});
    auto node = Over("Dup");
    SelectList(*node, {Col("A"), Col("B")}, true);
    EXPECT_TRUE(node->IsDistinct);
    EXPECT_EQ(node->DistinctFieldNames, "A;B");
    Run(*node);
    // Each combination stays where it first occurred, so the result is not sorted. NULL counts as
    // equal to NULL here, which is why the second {NULL, 2} and the second {y, NULL} disappear.
    EXPECT_EQ(Rows(*node), (RowTable{{"x", "1"}, {"NULL", "2"}, {"y", "1"}, {"y", "NULL"}}));
}

TEST_F(TableExprTest, OrderByAnAliasSortsByTheAliasedColumn) {
    auto node = Over("Items");
    SelectList(*node, {Col("Name", "Label"), Col("ID")});
    // The first argument lists the sort columns, the second those that run descending: labels
    // ascend, and within "bolt" ID 3 comes before ID 1.
    node->SetOrderBy("Label;ID", "ID", "");
    Run(*node);
    EXPECT_EQ(Columns(*node), (std::vector<std::string>{"Label", "ID"}));
    EXPECT_EQ(Rows(*node), (RowTable{{"bolt", "3"}, {"bolt", "1"}, {"gear", "4"}, {"nut", "5"}, {"nut", "2"}}));
}

// Without an index for the order on the stored table, the order moves to
// the pass-through node and the stored table gains no index.
TEST_F(TableExprTest, OrderOfAnUnindexedScanIsTakenOver) {
    auto scan = Scan("Items");
    SelectList(*scan, {Col("ID"), Col("Name")});
    // Qty is in neither select list, so the node must sort by a column that its result does not
    // show. Descending quantities are 10, 8, 4, 2 and then NULL, giving IDs 1, 5, 3, 4, 2.
    scan->SetOrderBy("Qty", "Qty", "");
    auto node = std::make_unique<TZODAOTableExpr>(std::move(scan));
    SelectList(*node, {Col("ID"), Col("Name")});
    Run(*node);
    EXPECT_EQ(Columns(*node), (std::vector<std::string>{"ID", "Name"}));
    EXPECT_EQ(Rows(*node), (RowTable{{"1", "bolt"}, {"5", "nut"}, {"3", "bolt"}, {"4", "gear"}, {"2", "nut"}}));
    EXPECT_EQ(MemoryTableData("Items")->IndexManager->IndexDefs.Count(), 0);
}

TEST_F(TableExprTest, OrderOfAnIndexedScanStaysWithTheScan) {
    MakeTable("Keyed", {{"K", adtInteger}, {"V", adtString, 4}}, {{"2", "b"}, {"1", "a"}, {"3", "c"}}, {"K"});
    auto scan = Scan("Keyed");
    SelectList(*scan, {Col("K"), Col("V")});
    scan->SetOrderBy("K", "", "");
    // The scan is about to be moved into the node, so a raw pointer is kept for looking at it. It
    // may be used only until Open, since the node frees its input while storing the rows.
    TZODAOTable* leaf = scan.get();
    auto node = std::make_unique<TZODAOTableExpr>(std::move(scan));
    SelectList(*node, {Col("V")});
    node->OrderFields = nullptr;
    // The steps are called singly instead of through Run, because the scan has to be inspected
    // after OpenTables and before Open.
    ASSERT_TRUE(node->OpenTables());
    // The scan keeps its ORDER BY: its table's own index serves it.
    EXPECT_NE(leaf->OrderFields, nullptr);
    node->Open(true, nullptr, nullptr);
    // Stored order would give b, a, c; the sequence a, b, c shows that the scan delivered its rows
    // by K, although K is not selected.
    EXPECT_EQ(Rows(*node), (RowTable{{"a"}, {"b"}, {"c"}}));
    EXPECT_EQ(MemoryTableData("Keyed")->IndexManager->IndexDefs.Count(), 1);
}

TEST_F(TableExprTest, BlobAndMemoValuesAreCarriedThrough) {
    const std::string big(5000, 'z');
    MakeTable("Docs", {{"ID", adtInteger}, {"Note", adtMemo}, {"Data", adtBlob}},
              {{"1", "short note", big}, {"2", std::nullopt, std::nullopt}, {"3", big + "!", "b"}});
    auto node = Over("Docs");
    SelectList(*node, {Col("ID"), Col("Note"), Col("Data")});
    // Row 3 fails the first test and survives only through LIKE, so the condition has to read the
    // content of a 5001-character MEMO. Row 2 passes on its ID, although its Note is NULL.
    node->AddCondition(ParseCondition("ID <> 3 OR Note LIKE 'zz%'"));
    Run(*node);
    EXPECT_EQ(Rows(*node), (RowTable{{"1", "short note", big}, {"2", "NULL", "NULL"}, {"3", big + "!", "b"}}));
}

TEST_F(TableExprTest, AutoincColumnsBecomePlainTypes) {
    MakeTable("Auto", {{"A", adtAutoInc}, {"S", adtAutoIncSmallInt}, {"Name", adtString, 4}}, {{std::nullopt, std::nullopt, "x"}});
    struct Case {
        bool WithSelectList;
        uint8_t A;
        uint8_t S;
    };
    // A becomes adtInteger either way. S keeps its auto-increment type when the node has a select
    // list of its own, and turns into adtSmallInt when it has none.
    for (const Case c : {Case{true, adtInteger, adtAutoIncSmallInt}, Case{false, adtInteger, adtSmallInt}}) {
        SCOPED_TRACE(c.WithSelectList);
        auto scan = Scan("Auto");
        SelectList(*scan, {Col("A"), Col("S"), Col("Name")});
        auto node = std::make_unique<TZODAOTableExpr>(std::move(scan));
        if (c.WithSelectList) SelectList(*node, {Col("A"), Col("S")});
        Run(*node);
        EXPECT_EQ(node->ResultTable->FieldDataType(0), c.A);
        EXPECT_EQ(node->ResultTable->FieldDataType(1), c.S);
        // The row was inserted with NULL in A, so the "1" is the number assigned on insertion,
        // carried over as a plain value.
        EXPECT_EQ(Rows(*node).at(0).at(0), "1");
    }
}

TEST_F(TableExprTest, FreeingTheTreeDeletesItsTemporaryTables) {
    {
        auto inner = Over("Items");
        SelectList(*inner, {Col("ID"), Col("Name")});
        // Both nodes have a select list and store a result, so a second temporary table exists
        // while the tree is being opened.
        auto outer = std::make_unique<TZODAOTableExpr>(std::move(inner));
        SelectList(*outer, {Col("Name")});
        Run(*outer);
        // The inner result table went with the inner node.
        EXPECT_EQ(TempTableCount(), 1);
        EXPECT_EQ(Rows(*outer).size(), 5u);
    }
    EXPECT_EQ(TempTableCount(), 0);
}

TEST_F(TableExprTest, FailedFillLeavesTheTreeToBeFreed) {
    {
        auto node = Over("Items");
        // 'bolt' is no integer, so the error comes from evaluating a row, when the result table
        // already exists.
        SelectList(*node, {Col("ID"), Expr("CAST(Name AS INTEGER)", "Bad")});
        EXPECT_THROW(Run(*node), EZODException);
        // The partly filled table still belongs to the node, and only freeing the node removes it.
        EXPECT_EQ(TempTableCount(), 1);
    }
    EXPECT_EQ(TempTableCount(), 0);
}

TEST_F(TableExprTest, HiddenColumnInTheSelectListIsRefusedAtMaterialisation) {
    auto node = Over("Items");
    SelectList(*node, {Col("ID"), Col("Name")});
    // VisibleFields holds positions in Fields, so the second visible column must be looked up
    // through it. The flag is set after SelectList has accepted the column, which leaves the
    // refusal to Run.
    node->Fields[static_cast<size_t>(node->VisibleFields[1])].Hidden = true;
    try {
        Run(*node);
        // FAIL records a failure and returns from the test; it throws nothing, so the handler
        // below cannot swallow it.
        FAIL() << "no error";
    } catch (const EZODException& error) {
        EXPECT_EQ(error.NativeError(), kErrAOHiddenFieldCreate);
        EXPECT_NE(std::string(error.what()).find("Cannot access hidden field: table name = , field name = Name, "
                                                 "display name = Name, FieldNo = 1"),
                  std::string::npos)
            << error.what();
    }
}

TEST_F(TableExprTest, IntoTargetWithImmediateMakesANamedTable) {
    auto node = Over("Items");
    SelectList(*node, {Col("ID")});
    node->SetResultTarget(true, true, "MEMORY", "Copied");
    Run(*node);
    EXPECT_FALSE(node->ResultTable->Temporary());
    EXPECT_EQ(TempTableCount(), 0);
    // The tree is freed first, so that the rows read below can come only from the named table.
    node.reset();
    // The named table outlives the tree.
    TZODSQLTable copied(Databases());
    copied.InMemory = true;
    copied.TableName = "Copied";
    copied.Open();
    EXPECT_EQ(ReadRows(copied).size(), 5u);
}

TEST_F(TableExprTest, EmptyInputGivesAnEmptyResult) {
    MakeTable("None", {{"A", adtInteger}, {"B", adtString, 4}, {"M", adtMemo}}, {});
    auto node = Over("None");
    SelectList(*node, {Col("B"), Expr("A + 1", "N"), Col("M")});
    Run(*node);
    EXPECT_EQ(Rows(*node), RowTable{});
    EXPECT_EQ(node->RecordCount(), 0);
    // DISTINCT is tried on its own tree, as it has to cope with there being no first row to
    // compare with.
    auto distinct = Over("None");
    SelectList(*distinct, {Col("B")}, true);
    Run(*distinct);
    EXPECT_EQ(Rows(*distinct), RowTable{});
}

} // namespace
} // namespace zod::testing
