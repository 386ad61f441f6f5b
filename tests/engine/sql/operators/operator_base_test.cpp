// The operator base: unique output names, column access and its errors,
// column lookup through the inputs, select-list edge cases, DISTINCT and
// ORDER BY lists, conditions combined with AND.
#include "engine/foundation/core/ezod_exception.h"
#include "engine/sql/operators/ao_table_expr.h"
#include "engine/sql/operators/operator_errors.h"
#include "engine/sql/operators/order_lists.h"
#include "tests/engine/sql/operators/operator_fixture.h"

#include <functional>

namespace zod::testing {
namespace {

// Builds small operator trees over one table T and checks how they name, find, show and read their
// columns. Some tests change Fields directly and look at the outcome; others set a select list,
// run the tree and compare the result rows, in that order because the list decides which columns
// become visible. Column numbers count all columns of an operator, hidden ones included, while
// positions in VisibleFields follow the select list. Errors are checked by code and message
// through ExpectError, and a two-input operator defined further down serves the tests that need a
// left and a right side.
class OperatorBaseTest : public OperatorTest {
protected:
    void SetUp() override {
        // The tests rely on this layout: ID, Name and Note are columns 0, 1 and 2, the first row
        // is (1, a, m1), and the Note of the second row is NULL.
        MakeTable("T", {{"ID", adtInteger}, {"Name", adtString, 8}, {"Note", adtMemo}},
                  {{"1", "a", "m1"}, {"2", "b", std::nullopt}});
    }
    // Expects `action` to raise native error `code` with `text` in its
    // message.
    template <typename Action>
    static void ExpectError(Action action, int32_t code, const std::string& text) {
        try {
            action();
            // Reached only when the action returns normally. An exception of another type is not
            // caught here and fails the test by leaving it.
            ADD_FAILURE() << "no error";
        } catch (const EZODException& error) {
            EXPECT_EQ(error.NativeError(), code) << error.what();
            // A search for a part, so a caller may give just the fixed start of a message and
            // leave out the numbers that follow.
            EXPECT_NE(std::string(error.what()).find(text), std::string::npos) << error.what();
        }
    }
};

TEST_F(OperatorBaseTest, NamesAreMadeUniqueByAppendingDigits) {
    auto node = std::make_unique<TZODAOTableExpr>(Scan("T"));
    // The passed-through columns are thrown away so that the names can be chosen freely.
    node->Fields.clear();
    for (const char* name : {"ID", "id", "ID", "Id", "Other"}) {
        TZODFieldLink link;
        link.Name = name;
        link.SourceOperator = node.get();
        // An expression column has no column below it to take a name from, unlike the
        // passed-through one in SourceNamesFollowTheTreeDown, which gets its source name back when
        // names are made unique.
        link.IsExpression = true;
        node->Fields.push_back(std::move(link));
    }
    // Turns the fifth column, added as "Other", into a hidden "ID", so the starting names are ID,
    // id, ID, Id and ID.
    node->Fields[4].Hidden = true;
    node->Fields[4].Name = "ID";
    node->MakeFieldNamesUnique();
    std::vector<std::string> names;
    for (const TZODFieldLink& link : node->Fields) names.push_back(link.Name);
    // The hidden column is made unique first (ID_1), then every column in
    // order, the hidden one again against the renamed ones before it.
    EXPECT_EQ(names, (std::vector<std::string>{"ID", "id_1", "ID_12", "Id_123", "ID_1_1"}));
}

TEST_F(OperatorBaseTest, RepeatedNamesTakeTheFirstFreeSuffix) {
    // Hidden may be shorter than Names or empty; columns beyond its end are visible.
    struct Case {
        std::vector<std::string> Names;
        std::vector<bool> Hidden;
        std::vector<std::string> Expected;
    };
    // A name is compared with the columns before it. In the first case the second X becomes X_1
    // although a later column has that name, and that later one then gives way as X_1_1. The
    // fourth X finds X_1 taken and becomes X_12; the fifth finds both taken and becomes X_123.
    const Case cases[] = {
        // Each further X tries X_1, X_12, X_123, ... from the start; a
        // column already named X_1 takes X_1_1.
        {{"X", "X", "X_1", "X", "X"}, {}, {"X", "X_1", "X_1_1", "X_12", "X_123"}},
        // A suffix a later column already has is passed over.
        {{"A", "A_12", "A", "A"}, {}, {"A", "A_12", "A_1", "A_123"}},
        // Names differing in case only are one name; each keeps its case.
        {{"n", "N", "n", "N"}, {}, {"n", "N_1", "n_12", "N_123"}},
        // Hidden columns are renamed first; then every column in order, so
        // H takes H_12 before the hidden column named H_12 comes.
        {{"H", "H", "H_1", "H", "H"},
         {false, true, false, false, true},
         {"H", "H_1", "H_1_1", "H_12", "H_12_1"}},
        {{"B", "B", "B_1", "B"}, {false, true, false, false}, {"B", "B_1", "B_1_1", "B_12"}},
    };
    for (const Case& c : cases) {
        auto node = std::make_unique<TZODAOTableExpr>(Scan("T"));
        node->Fields.clear();
        for (size_t i = 0; i < c.Names.size(); ++i) {
            TZODFieldLink link;
            link.Name = c.Names[i];
            link.SourceOperator = node.get();
            link.IsExpression = true;
            link.Hidden = i < c.Hidden.size() && c.Hidden[i];
            node->Fields.push_back(std::move(link));
        }
        node->MakeFieldNamesUnique();
        std::vector<std::string> names;
        for (const TZODFieldLink& link : node->Fields) names.push_back(link.Name);
        EXPECT_EQ(names, c.Expected) << c.Names.front() << " " << c.Names.size();
    }
}

TEST_F(OperatorBaseTest, SourceNamesFollowTheTreeDown) {
    auto scan = Scan("T");
    SelectList(*scan, {Col("ID"), Col("Name", "Label")});
    auto node = std::make_unique<TZODAOTableExpr>(std::move(scan));
    // The pass-through column is named after the input's display name ...
    EXPECT_EQ(node->Fields[1].Name, "Label");
    // ... but its source name is the stored field's.
    EXPECT_EQ(node->GetFieldName(1, false), "Name");
    EXPECT_EQ(node->GetFieldName(1, true), "Label");
    // Making names unique starts from the source name, so "Label" turns back into "Name" here.
    // Code that looks at Fields[i].Name gets different answers before and after this call.
    node->MakeFieldNamesUnique();
    EXPECT_EQ(node->Fields[1].Name, "Name");
}

TEST_F(OperatorBaseTest, ColumnAccessorsCheckTheColumnNumber) {
    auto scan = Scan("T");
    struct Case {
        std::function<void()> Action;
        int32_t Code;
    };
    TZODAO& op = *scan;
    TZODVariant value;
    // T has three columns, so 3 is the first number past the end and -1 lies just below the range.
    // Each accessor has its own error code, while the message starts the same way for all.
    const Case cases[] = {
        {[&] { op.GetFieldValue(value, 3, true); }, kErrAOFieldValueNo},
        {[&] { op.GetFieldName(-1, true); }, kErrAOFieldNameNo},
        {[&] { op.GetFieldDataType(3); }, kErrAOFieldTypeNo},
        {[&] { op.GetFieldSize(3); }, kErrAOFieldSizeNo},
        {[&] { op.GetFieldPrecision(3); }, kErrAOFieldPrecisionNo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Code);
        ExpectError(c.Action, c.Code, "Invalid field number - FieldNo = ");
    }
    ExpectError([&] { op.GetFieldValue(value, 3, true); }, kErrAOFieldValueNo,
                "Invalid field number - FieldNo = 3, FieldCount = 3");
    EXPECT_EQ(op.GetFieldDataType(1), adtString);
    EXPECT_EQ(op.GetFieldSize(1), 8);
}

TEST_F(OperatorBaseTest, HiddenAndUnlinkedColumnsAreRefused) {
    // The alias does not show in the messages below: they name the stored table, T.
    auto scan = Scan("T", "Alias");
    TZODVariant value;
    // Every column of a scan starts hidden.
    ExpectError([&] { scan->GetFieldValue(value, 1, false); }, kErrAOHiddenFieldValue,
                "Cannot access hidden field: table name = T, field name = Name, display name = , FieldNo = 1");
    // With true as the last argument the same hidden column can be read.
    scan->GetFieldValue(value, 1, true);
    EXPECT_EQ(value.GetAsString(), "a");
    // Cuts the column off from its data set. Reading it must then raise an error even though
    // hidden columns are allowed in this call.
    scan->Fields[0].SourceDataSet = nullptr;
    ExpectError([&] { scan->GetFieldValue(value, 0, true); }, kErrAOInvalidFieldLink,
                "Invalid field link: table name = T, FieldNo = 0");
}

TEST_F(OperatorBaseTest, OrderByPositionIsCheckedAgainstTheVisibleColumns) {
    auto scan = Scan("T");
    SelectList(*scan, {Col("Name", "N"), Col("ID")});
    EXPECT_EQ(scan->GetVisibleFieldDisplayName(0), "N");
    // The second visible column is ID, which is column 0 of the scan. Positions count from 0 in
    // the calls but from 1 in the error text, so asking for 2 is reported as 3.
    EXPECT_EQ(scan->GetVisibleFieldNo(1), 0);
    ExpectError([&] { scan->GetVisibleFieldDisplayName(2); }, kErrAOOrderByFieldNo,
                "Invalid field number in ORDER BY clause: 3");
    auto bare = Scan("T");
    // No select list has been set here, and the position is then the column number itself.
    EXPECT_EQ(bare->GetVisibleFieldNo(2), 2);
}

TEST_F(OperatorBaseTest, FindFieldByNameTriesNameThenDisplayNamePerColumn) {
    auto scan = Scan("T");
    SelectList(*scan, {Col("ID", "Name")});
    int32_t fieldNo = -1;
    // Column 0 (ID) shows as "Name": found before the column named Name.
    ASSERT_TRUE(scan->FindFieldByName("name", fieldNo));
    EXPECT_EQ(fieldNo, 0);
    EXPECT_FALSE(scan->FindFieldByName("nothing", fieldNo));
}

TEST_F(OperatorBaseTest, LookupGoesThroughTheInputsAndMakesMatchesVisible) {
    auto node = std::make_unique<TZODAOTableExpr>(Scan("T", "X"));
    TZODIntegerArray found(0, 10, 100);
    // Both the column name and the alias are matched without regard to case. The number of matches
    // is returned and their column numbers are added to the array, which may be null, as in the
    // call for "Y".
    EXPECT_EQ(node->FindFields("name", "x", false, true, &found, true), 1);
    ASSERT_EQ(found.Count(), 1);
    // keepHidden leaves the column hidden.
    EXPECT_TRUE(node->Fields[1].Hidden);
    EXPECT_EQ(node->FindFields("Name", "Y", false, false, nullptr, true), 0);
    TZODIntegerArray all(0, 10, 100);
    // The star matches all three columns and, without keepHidden, makes them visible, including
    // the one left hidden above.
    EXPECT_EQ(node->FindFields("*", "", false, false, &all, true), 3);
    EXPECT_FALSE(node->Fields[1].Hidden);
    // A table scan answers 0 for another table's name at once.
    EXPECT_EQ(node->Left->FindFields("*", "Other", false, false, nullptr, false), 0);
}

TEST_F(OperatorBaseTest, ColumnNamedTwiceIsKeptOnceWithItsAlias) {
    auto node = std::make_unique<TZODAOTableExpr>(Scan("T"));
    SelectList(*node, {Col("Name", "First"), Col("ID")});
    ASSERT_EQ(node->VisibleFields.Count(), 2);
    // VisibleFields holds column numbers in select-list order, so its first entry leads to Name,
    // column 1, and not to column 0.
    EXPECT_EQ(node->Fields[static_cast<size_t>(node->VisibleFields[0])].DisplayName, "First");
    Run(*node);
    EXPECT_EQ(Columns(*node), (std::vector<std::string>{"First", "ID"}));
    EXPECT_EQ(Rows(*node), (RowTable{{"a", "1"}, {"b", "2"}}));
}

TEST_F(OperatorBaseTest, EmptySelectListMeansStar) {
    auto node = std::make_unique<TZODAOTableExpr>(Scan("T"));
    SelectList(*node, {});
    EXPECT_EQ(node->VisibleFields.Count(), 3);
    Run(*node);
    EXPECT_EQ(Columns(*node), (std::vector<std::string>{"ID", "Name", "Note"}));
    EXPECT_EQ(Rows(*node), (RowTable{{"1", "a", "m1"}, {"2", "b", "NULL"}}));
}

TEST_F(OperatorBaseTest, DistinctListFollowsTheVisibleColumns) {
    auto node = std::make_unique<TZODAOTableExpr>(Scan("T"));
    SelectList(*node, {Col("Name"), Col("ID")}, true);
    EXPECT_TRUE(node->IsDistinct);
    EXPECT_EQ(node->DistinctFieldNames, "Name;ID");
    EXPECT_EQ(node->DistinctFieldCount, 2);
    // Positions are column numbers in the order of the list: Name is 1 and ID is 0.
    EXPECT_EQ(node->DistinctFieldPositions, (std::vector<int32_t>{1, 0}));
    node->SetOrderBy("ID", "", "");
    EXPECT_EQ(node->DistinctFieldCount, 2);
    // An empty list clears the columns but leaves IsDistinct set, so the flag and the count have
    // to be looked at separately.
    node->SetDistinct("");
    EXPECT_TRUE(node->IsDistinct);
    EXPECT_EQ(node->DistinctFieldCount, 0);
}

TEST_F(OperatorBaseTest, OrderListsConvertBothWays) {
    TZODStringList cases;
    TZODStringList directions;
    TZODStringList fields;
    // The second list names the descending fields and the third those compared without case. They
    // are matched to the fields regardless of case: "B" makes b descending, "c" makes C NO_CASE,
    // and "x" names no field and has no effect.
    ParseOrderLists("A;b;C", "B", "c;x", cases, directions, fields);
    EXPECT_EQ(fields, (TZODStringList{"A", "b", "C"}));
    EXPECT_EQ(directions, (TZODStringList{"ASC", "DESC", "ASC"}));
    EXPECT_EQ(cases, (TZODStringList{"CASE", "CASE", "NO_CASE"}));
    std::string names;
    std::string desc;
    std::string noCase;
    // The way back uses the spelling of the field list, so "B" returns as "b" and "c" as "C", and
    // the unmatched "x" is gone.
    JoinOrderLists(names, desc, noCase, cases, directions, fields);
    EXPECT_EQ(names, "A;b;C");
    EXPECT_EQ(desc, "b");
    EXPECT_EQ(noCase, "C");
    // The three lists still hold the earlier entries, so this shows that parsing empties them
    // first.
    ParseOrderLists("", "", "", cases, directions, fields);
    EXPECT_TRUE(fields.empty());
}

TEST_F(OperatorBaseTest, ConditionsAreCombinedWithAndOnAPassThroughNode) {
    auto node = std::make_unique<TZODAOTableExpr>(Scan("T"));
    node->AddCondition(ParseCondition("ID > 0"));
    node->AddCondition(ParseCondition("Name = 'b'"));
    // A null condition is accepted and leaves the ones added before in force. Row 1 passes ID > 0
    // but fails Name = 'b'; row 2 passes both.
    node->AddCondition(nullptr);
    SelectList(*node, {Col("ID")});
    Run(*node);
    EXPECT_EQ(Rows(*node), (RowTable{{"2"}}));
}

TEST_F(OperatorBaseTest, SetOrderIndexNeedsAResultTable) {
    auto scan = Scan("T");
    scan->ResultTable.reset();
    ExpectError([&] { scan->SetOrderIndex(true); }, kErrAOOrderIndexNoTable, "Nil pointer occured");
}

TEST_F(OperatorBaseTest, DisableTempFilesComesFromTheDatabaseAndIsPassedOn) {
    // Set before the tree is built, because the node already has the flag when its constructor
    // returns. Running the node then hands it on to the result table.
    Database().DisableTempFiles = true;
    auto node = std::make_unique<TZODAOTableExpr>(Scan("T"));
    EXPECT_TRUE(node->DisableTempFiles);
    SelectList(*node, {Col("ID")});
    Run(*node);
    EXPECT_TRUE(node->ResultTable->DisableTempFiles);
}

} // namespace
} // namespace zod::testing

namespace zod::testing {
namespace {

// Two inputs side by side, their columns passed through left then right:
// the column plumbing of the joins and set operations, without rows.
class SideBySide : public TZODAO {
public:
    SideBySide(std::unique_ptr<TZODAO> left, std::unique_ptr<TZODAO> right)
        : TZODAO(std::move(left), std::move(right), "", "") {
        IsMaterialized = false;
        // Goes through the members, since the constructor's parameters have been moved into the
        // base class and are null by now.
        for (TZODAO* input : {Left.get(), Right.get()}) {
            for (int32_t i = 0; i < input->FieldCount(); ++i) {
                TZODFieldLink link;
                link.Name = input->Fields[static_cast<size_t>(i)].Name;
                link.SourceOperator = input;
                // This is the number within the input. The column's own number on the right side
                // is higher by the left side's count: ID of U is 0 there but 3 here when T is on
                // the left.
                link.SourceFieldNo = i;
                link.Hidden = true;
                Fields.push_back(std::move(link));
            }
        }
    }
};

class TwoInputTest : public OperatorBaseTest {};

TEST_F(TwoInputTest, ColumnBothInputsHaveIsTakenFromTheLeft) {
    MakeTable("U", {{"ID", adtInteger}, {"Extra", adtString, 4}}, {{"9", "u"}});
    SideBySide both(Scan("T"), Scan("U"));
    SelectList(both, {Col("ID"), Col("Extra")});
    ASSERT_EQ(both.VisibleFields.Count(), 2);
    EXPECT_EQ(both.Fields[static_cast<size_t>(both.VisibleFields[0])].SourceOperator, both.Left.get());
    // Extra is column 1 of U and comes after the three columns of T: 3 + 1 = 4.
    EXPECT_EQ(both.VisibleFields[1], 4);
    TZODIntegerArray found(0, 10, 100);
    // Without a table name the search counts the ID of both inputs. Only the select list settles
    // on the left one; naming the table narrows the search to one match.
    EXPECT_EQ(both.FindFields("ID", "", false, true, &found, false), 2);
    EXPECT_EQ(both.FindFields("ID", "U", false, true, nullptr, false), 1);
}

TEST_F(TwoInputTest, NullExtendedSideReadsNull) {
    MakeTable("U", {{"ID", adtInteger}}, {{"9"}});
    SideBySide both(Scan("T"), Scan("U"));
    both.Left->First();
    both.Right->First();
    TZODVariant value;
    both.GetFieldValue(value, 3, true);
    EXPECT_EQ(value.GetAsInteger(), 9);
    // The flag hides the row without moving the input: column 3 turns NULL although U still stands
    // on its row, and the columns of T keep their values until LeftIsNull is set too.
    both.RightIsNull = true;
    both.GetFieldValue(value, 3, true);
    EXPECT_TRUE(value.IsNull());
    both.GetFieldValue(value, 0, true);
    EXPECT_EQ(value.GetAsInteger(), 1);
    both.LeftIsNull = true;
    both.GetFieldValue(value, 0, true);
    EXPECT_TRUE(value.IsNull());
}

TEST_F(TwoInputTest, TablesAreOpenedAndLockedLeftThenRight) {
    MakeTable("U", {{"ID", adtInteger}}, {});
    SideBySide both(Scan("T"), Scan("U"));
    EXPECT_TRUE(both.OpenTables());
    EXPECT_TRUE(both.LockTables());
    EXPECT_TRUE(both.Left->TablesLocked);
    EXPECT_TRUE(both.Right->TablesLocked);
    EXPECT_TRUE(both.UnlockTables());
    EXPECT_FALSE(both.Right->TablesLocked);
    // A closed leaf cannot be locked until the tables are opened again.
    both.Right->ResultTable->Close();
    EXPECT_FALSE(both.LockTables());
    EXPECT_TRUE(both.OpenTables());
    EXPECT_TRUE(both.Right->ResultTable->Active());
    EXPECT_TRUE(both.LockTables());
}

// Result columns are stored in column order, shown in select-list order;
// reading them by column number gives each column its own value at the
// root and below it.
TEST_F(OperatorBaseTest, ColumnsReadTheirOwnValuesAfterMaterialisation) {
    auto inner = std::make_unique<TZODAOTableExpr>(Scan("T"));
    SelectList(*inner, {Col("Name"), Col("ID")});
    auto outer = std::make_unique<TZODAOTableExpr>(std::move(inner));
    // Asks for the columns in the opposite order to the inner list, so a value picked by its
    // position in the wrong list would land in the wrong column.
    SelectList(*outer, {Col("ID"), Col("Name", "Who")});
    Run(*outer);
    EXPECT_EQ(Columns(*outer), (std::vector<std::string>{"ID", "Who"}));
    EXPECT_EQ(Rows(*outer), (RowTable{{"1", "a"}, {"2", "b"}}));
    EXPECT_EQ(OperatorRows(*outer), (RowTable{{"1", "a"}, {"2", "b"}}));

    auto root = std::make_unique<TZODAOTableExpr>(Scan("T"));
    // Shows column 2 before column 0 and leaves out column 1, so stored order and shown order
    // differ at the root as well.
    SelectList(*root, {Col("Note"), Col("ID")});
    Run(*root);
    EXPECT_EQ(OperatorRows(*root), (RowTable{{"m1", "1"}, {"NULL", "2"}}));
}

} // namespace
} // namespace zod::testing
