// Turning filter comparisons into index key conditions: which conjuncts an
// index of the table can answer, the condition type and key values they
// give, how conditions on the leading columns are extended by equalities on
// the following ones, and what is left for the record filter once the
// chosen condition's nodes are taken out of the expression (and that they
// come back unchanged). Also the errors of the node operations and the
// expression-side scan routines.
#include "engine/sql/expressions/expr_node_boolean.h"
#include "engine/sql/expressions/expr_node_comparison.h"
#include "engine/sql/expressions/expr_node_const.h"
#include "engine/sql/expressions/expr_node_field.h"
#include "engine/sql/expressions/scan_condition_routines.h"
#include "tests/engine/sql/expressions/condition_test_support.h"
#include "tests/support/engine_error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace zod {
namespace scan_conditions_test {
namespace {

using zod::testing::ConditionTable;
using zod::testing::EngineErrorCode;
using zod::testing::EngineErrorMessage;
using zod::testing::Infix;

std::vector<std::string> SplitIndexes(std::string_view specs) {
    std::vector<std::string> result;
    std::size_t start = 0;
    while (start < specs.size()) {
        std::size_t end = specs.find(" | ", start);
        if (end == std::string_view::npos) end = specs.size();
        result.emplace_back(specs.substr(start, end - start));
        start = end + 3;
    }
    return result;
}

// The conjuncts of an expression in infix form, sorted (reattached nodes
// come back at the end of the root's list).
std::vector<std::string> Conjuncts(const TZODExpression& expression) {
    std::vector<std::string> result;
    const TZODExprNode* root = expression.Root();
    if (root == nullptr) return result;
    if (root->Operator == eoAnd) {
        for (int32_t i = 0; i < root->OperandCount(); ++i) result.push_back(Infix(root->Operand(i)));
    } else {
        result.push_back(Infix(root));
    }
    std::sort(result.begin(), result.end());
    return result;
}

struct ScanCase {
    const char* filter;
    const char* indexes; // index specs separated by " | "
    const char* keys;    // key conditions produced ("" for none)
    const char* rest;    // filter left once the first key condition is taken out
    bool partialCompare = false;
    bool caseInsensitive = false;
};

void PrintTo(const ScanCase& c, std::ostream* os) { *os << '"' << c.filter << "\" on " << c.indexes; }

class ScanConditionCases : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScanConditionCases, KeyConditionsAndRemainder) {
    const ScanCase& c = GetParam();
    ConditionTable table;
    for (const std::string& spec : SplitIndexes(c.indexes)) table.AddIndex(spec);
    TZODExpression expression;
    expression.ParseFilter(&table.Cursor, c.filter, c.partialCompare, c.caseInsensitive);
    const std::vector<std::string> before = Conjuncts(expression);

    TZODScanSearchConditionArray array;
    array.AddNodeCondition(&expression);
    array.AssignIndexes(table.Cursor.IndexDefs, 0);
    EXPECT_EQ(table.DescribeKeyConditions(array), c.keys);

    int32_t first = -1;
    for (int32_t i = 0; i < array.Count() && first < 0; ++i)
        if (array[i].Expression == nullptr) first = i;
    array.DetachFromNodes(first, -1);
    EXPECT_EQ(expression.IsEmpty() ? "" : Infix(expression.Root()), c.rest);
    array.ReattachToNodes(first, -1);
    EXPECT_EQ(Conjuncts(expression), before);
}

INSTANTIATE_TEST_SUITE_P(
    Conditions, ScanConditionCases,
    ::testing::Values(
        // Direction of the comparison and of the index column.
        ScanCase{"Amount > 5", "Amount", "Amount > 5", ""},
        ScanCase{"Amount >= 5", "Amount", "Amount >= 5", ""},
        ScanCase{"Amount = 5", "Amount/desc", "Amount/desc = 5", ""},
        ScanCase{"Amount > 5", "Amount/desc", "Amount/desc < 5", ""},
        ScanCase{"Amount >= 5", "Amount/desc", "Amount/desc <= 5", ""},
        ScanCase{"5 < Amount", "Amount", "Amount > 5", ""},
        // A strict "less than" would take in the NULL keys below every value
        // (the comparison is False for a NULL Amount): a NULL bound comes
        // with it.
        ScanCase{"5 > Amount", "Amount", "Amount < 5; Amount > NULL", ""},
        ScanCase{"Amount <= 5", "Amount", "Amount <= 5; Amount > NULL", ""},
        ScanCase{"Amount < 5", "Amount/desc", "Amount/desc > 5; Amount/desc < NULL", ""},
        ScanCase{"Amount >= 5 AND Amount < 9", "Amount",
                 "Amount >= 5; Amount < 9; Amount > NULL", "Amount < 9"},
        // Without strict NULL compare (a text constant) NULL ranks below
        // every value in the comparison as in the index.
        ScanCase{"Name < 'k'", "Name", "Name < k", ""},
        ScanCase{"Amount = NULL", "Amount", "Amount = NULL", ""},
        // Several columns: equalities extend a condition column by column.
        ScanCase{"Id = 1 AND Seq = 2", "Id,Seq", "Id,Seq = 1,2", ""},
        ScanCase{"Seq = 2 AND Id = 1", "Id,Seq", "Id,Seq = 1,2", ""},
        ScanCase{"Id > 1 AND Seq = 2", "Id,Seq", "Id,Seq > 1", "Seq = 2"},
        ScanCase{"Id = 1 AND Seq > 2", "Id,Seq", "Id,Seq = 1", "Seq > 2"},
        ScanCase{"Seq = 2", "Id,Seq", "", "Seq = 2"},
        ScanCase{"Id = 1 AND Seq = 2", "Id | Seq", "Id = 1; Seq = 2", "Seq = 2"},
        ScanCase{"Id = 1 AND Amount > 3 AND Seq = 2", "Id,Seq", "Id,Seq = 1,2", "Amount > 3"},
        // NULL tests.
        ScanCase{"Name IS NULL", "Name", "Name = NULL", ""},
        ScanCase{"Name = ''", "Name", "Name = NULL", ""},
        ScanCase{"Name IS NOT NULL", "Name", "Name > NULL", ""},
        ScanCase{"Name IS NOT NULL", "Name/desc", "Name/desc < NULL", ""},
        ScanCase{"Id = 1 AND Seq IS NULL", "Id,Seq", "Id,Seq = 1,NULL", ""},
        ScanCase{"Id = 1 AND Seq IS NOT NULL", "Id,Seq", "Id,Seq = 1", "Seq IS NOT NULL"},
        ScanCase{"Id IS NOT NULL AND Seq IS NULL", "Id,Seq", "Id,Seq > NULL", "Seq IS NULL"},
        // Case: the comparison's case rule must be the index column's.
        ScanCase{"Name = 'abc'", "Name", "Name = abc", ""},
        ScanCase{"Name = 'abc'", "Name/ci", "", "Name = 'abc'"},
        ScanCase{"Name = 'abc'", "Name/ci", "Name/ci = abc", "", false, true},
        ScanCase{"UPPER(Name) = 'ABC'", "Name/ci", "Name/ci = ABC", ""},
        ScanCase{"UPPER(Name) = 'ABC'", "Name", "", "UPPER(Name) = 'ABC'"},
        ScanCase{"UPPER(Name) = 'abc'", "Name/ci", "", "UPPER(Name) = 'abc'"},
        ScanCase{"LOWER(Name) = 'abc'", "Name/ci", "Name/ci = abc", ""},
        ScanCase{"'ABC' = UPPER(Name)", "Name/ci", "Name/ci = ABC", ""},
        // Prefix compare and <> never use an index.
        ScanCase{"Name = 'A*'", "Name", "", "Name = 'A'", true},
        ScanCase{"Name LIKE 'Ab%'", "Name", "", "Name = 'Ab'"},
        ScanCase{"Name <> 'A'", "Name", "", "Name <> 'A'"},
        // The key must hold the search value unchanged.
        ScanCase{"Name = 'abcdefghij'", "Name", "Name = abcdefghij", ""},
        ScanCase{"Name = 'abcdefghijk'", "Name", "", "Name = 'abcdefghijk'"},
        ScanCase{"Id = 5.0", "Id", "Id = 5", ""},
        ScanCase{"Id >= 5.5", "Id", "", "Id >= 5.5"},
        ScanCase{"Tiny = 100", "Tiny", "Tiny = 100", ""},
        ScanCase{"Born = DATE '2024-01-05'", "Born", "Born = 01/05/24", ""},
        ScanCase{"Tiny = 300", "Tiny", "", "Tiny = 300"},
        // A number compared with a text compares texts, which an index of
        // numbers does not order.
        ScanCase{"Id > '5'", "Id", "", "Id > '5'"},
        ScanCase{"Name > 5", "Name", "Name > 5", ""},
        // BETWEEN bounds the index range from both sides and stays in the
        // filter (its bounds hold no node), so that either bound may be
        // chosen alone. NULL, inexact or non-constant bounds, texts on a
        // column that minds case (BETWEEN ignores case) and NOT BETWEEN use
        // no index.
        ScanCase{"Amount BETWEEN 5 AND 9", "Amount", "Amount >= 5; Amount <= 9", "Amount BETWEEN 5 AND 9"},
        ScanCase{"Amount BETWEEN 5 AND 9", "Amount/desc", "Amount/desc <= 5; Amount/desc >= 9",
                 "Amount BETWEEN 5 AND 9"},
        ScanCase{"Id BETWEEN 5.0 AND 9", "Id", "Id >= 5; Id <= 9", "Id BETWEEN 5 AND 9"},
        ScanCase{"Id BETWEEN 5.5 AND 9", "Id", "", "Id BETWEEN 5.5 AND 9"},
        ScanCase{"Amount BETWEEN NULL AND 9", "Amount", "", "Amount BETWEEN NULL AND 9"},
        ScanCase{"Amount BETWEEN 5 AND Tiny", "Amount", "", "Amount BETWEEN 5 AND Tiny"},
        ScanCase{"Amount + 1 BETWEEN 5 AND 9", "Amount", "", "+(Amount, 1) BETWEEN 5 AND 9"},
        ScanCase{"Amount NOT BETWEEN 5 AND 9", "Amount", "", "Amount NOT BETWEEN 5 AND 9"},
        ScanCase{"Name BETWEEN 'a' AND 'c'", "Name", "", "Name BETWEEN 'a' AND 'c'"},
        ScanCase{"Name BETWEEN 'a' AND 'c'", "Name/ci", "Name/ci >= a; Name/ci <= c", "Name BETWEEN 'a' AND 'c'"},
        ScanCase{"Id = 1 AND Seq BETWEEN 1 AND 2", "Id,Seq", "Id,Seq = 1", "Seq BETWEEN 1 AND 2"},
        ScanCase{"Id BETWEEN 1 AND 2 AND Seq = 2", "Id,Seq", "Id,Seq >= 1; Id,Seq <= 2",
                 "Id BETWEEN 1 AND 2 AND Seq = 2"},
        // Nodes that offer nothing.
        ScanCase{"Id = 1 OR Seq = 2", "Id | Seq", "", "(Id = 1 OR Seq = 2)"},
        ScanCase{"NOT (Id = 1)", "Id", "", "NOT(Id = 1)"},
        ScanCase{"Id = Seq", "Id | Seq", "", "Id = Seq"},
        ScanCase{"Id + 1 = 2", "Id", "", "+(Id, 1) = 2"},
        ScanCase{"Note = 'x'", "Note", "", "Note = 'x'"},
        // A temporary index serves only its own session (planning runs for
        // session 0 here).
        ScanCase{"Id = 1", "Id@7", "", "Id = 1"},
        ScanCase{"Id = 1", "Id@0", "Id@0 = 1", ""}));

// A table with a record, for the node operations built by hand.
class ScanNodeTest : public ::testing::Test {
protected:
    std::unique_ptr<TZODExprNodeField> Field(const char* name) {
        return std::make_unique<TZODExprNodeField>(&table_.Cursor, "", name);
    }
    static std::unique_ptr<TZODExprNodeConst> Constant(int32_t v) {
        TZODVariant value;
        value.SetAsInteger(v);
        return std::make_unique<TZODExprNodeConst>(value);
    }

    ConditionTable table_;
};

// With strict NULL compare a comparison with a NULL value is always False;
// a key of NULL would find the NULL records.
TEST_F(ScanNodeTest, StrictComparisonWithNullValueUsesNoIndex) {
    const TZODIndexDef& index = table_.AddIndex("Id");
    TZODExprNodeComparison strict(eoEqual, Field("Id"), std::make_unique<TZODExprNodeConst>(), false, false, true);
    EXPECT_FALSE(strict.CanUseIndexColumn(0, 0, 0, index));
    TZODExprNodeComparison locate(eoEqual, Field("Id"), std::make_unique<TZODExprNodeConst>(), false, false, false);
    EXPECT_TRUE(locate.CanUseIndexColumn(0, 0, 0, index));
}

// An outer reference is a search value, not an indexed field.
TEST_F(ScanNodeTest, OuterReferenceIsSearchValue) {
    const TZODIndexDef& index = table_.AddIndex("Id");
    table_.AddIndex("Seq");
    auto outer = Field("Seq");
    outer->OuterReference = true;
    TZODVariant seven;
    seven.SetAsInteger(7);
    table_.Cursor.SetFieldValue(seven, 1, table_.Buffer, true);
    outer->SetRecordBuffer(table_.Buffer, true);

    TZODExpression expression(std::make_unique<TZODExprNodeComparison>(eoEqual, std::move(outer), Field("Id"),
                                                                       false, false, true));
    EXPECT_TRUE(expression.Root()->CanUseIndexColumn(0, 0, 0, index));
    TZODScanSearchConditionArray array;
    array.AddNodeCondition(&expression);
    array.AssignIndexes(table_.Cursor.IndexDefs, 0);
    EXPECT_EQ(table_.DescribeKeyConditions(array), "Id = 7");
}

TEST_F(ScanNodeTest, AddScanConditionsErrors) {
    const TZODIndexDef& index = table_.AddIndex("Id");
    TZODIndexDef& empty = table_.AddIndex("Id");
    empty.Columns.clear();
    TZODScanSearchConditionArray array;
    TZODExpression owner;

    TZODExprNodeComparison noValue(eoEqual, Field("Id"), Field("Seq"), false, false, true);
    EXPECT_EQ(EngineErrorMessage([&] { noValue.AddScanConditions(array, index, owner); }),
              "Pointer is nil - Native error: 20055");
    TZODExprNodeComparison unbound(eoEqual, std::make_unique<TZODExprNodeField>(nullptr, "", "Id"), Constant(1),
                                   false, false, true);
    EXPECT_EQ(EngineErrorCode([&] { unbound.AddScanConditions(array, index, owner); }), 20054);
    TZODExprNodeComparison good(eoEqual, Field("Id"), Constant(1), false, false, true);
    EXPECT_EQ(EngineErrorMessage([&] { good.AddScanConditions(array, empty, owner); }),
              "Invalid index for search - Native error: 20057");

    TZODExprNodeBoolean unboundNull(eoIsNull, std::make_unique<TZODExprNodeField>(nullptr, "", "Id"));
    EXPECT_EQ(EngineErrorMessage([&] { unboundNull.AddScanConditions(array, index, owner); }),
              "Pointer is nil - Native error: 20254");
    TZODExprNodeBoolean isNull(eoIsNull, Field("Id"));
    EXPECT_EQ(EngineErrorMessage([&] { isNull.AddScanConditions(array, empty, owner); }),
              "Invalid index for search - Native error: 20255");
    EXPECT_EQ(array.Count(), 0);
}

// After the first column only = (on an equality condition) and IS NULL
// extend a key.
TEST_F(ScanNodeTest, LaterColumnsTakeOnlyEqualities) {
    const TZODIndexDef& index = table_.AddIndex("Id,Seq");
    TZODExprNodeComparison equal(eoEqual, Field("Seq"), Constant(2), false, false, true);
    TZODExprNodeComparison greater(eoGreater, Field("Seq"), Constant(2), false, false, true);
    TZODExprNodeBoolean isNull(eoIsNull, Field("Seq"));
    TZODExprNodeBoolean notNull(eoIsNotNull, Field("Seq"));
    EXPECT_TRUE(equal.CanUseIndexColumn(1, ctEqual, -1, index));
    EXPECT_FALSE(equal.CanUseIndexColumn(1, ctGreater, -1, index));
    EXPECT_FALSE(greater.CanUseIndexColumn(1, ctEqual, -1, index));
    EXPECT_TRUE(isNull.CanUseIndexColumn(1, ctEqual, -1, index));
    EXPECT_FALSE(isNull.CanUseIndexColumn(1, ctLess, -1, index));
    EXPECT_FALSE(notNull.CanUseIndexColumn(1, ctEqual, -1, index));
    EXPECT_FALSE(equal.CanUseIndexColumn(2, ctEqual, -1, index));
}

// The expression-side routines: collect, extend, detach and give back.
TEST_F(ScanNodeTest, ExpressionRoutinesRoundTrip) {
    const TZODIndexDef& index = table_.AddIndex("Id,Seq");
    TZODExpression expression;
    expression.ParseFilter(&table_.Cursor, "Id = 1 AND Amount > 2 AND Seq = 3", false, false);

    TZODScanSearchConditionArray array;
    CollectNodeScanConditions(expression, table_.Cursor.IndexDefs, array, 0);
    ASSERT_EQ(array.Count(), 1);
    EXPECT_TRUE(CanNodeUseIndex(expression, array[0], index));
    EXPECT_FALSE(CanNodeUseIndex(expression, array[0], index)); // both columns covered
    EXPECT_EQ(table_.DescribeKeyConditions(array), "Id,Seq = 1,3");

    std::vector<std::unique_ptr<TZODExprNode>> taken = RemoveScanConditionsFromNode(expression, array, 0, 300);
    EXPECT_EQ(Infix(expression.Root()), "Amount > 2");
    ASSERT_EQ(taken.size(), array[0].Nodes.size());
    for (std::size_t i = 0; i < taken.size(); ++i) EXPECT_EQ(taken[i].get(), array[0].Nodes[i]);
    for (auto& node : taken) AddScanConditionToNode(expression, std::move(node));
    EXPECT_EQ(Infix(expression.Root()), "Amount > 2 AND Id = 1 AND Seq = 3");
}

TEST_F(ScanNodeTest, DetachedRootComesBackAsRoot) {
    table_.AddIndex("Id");
    TZODExpression expression;
    expression.ParseFilter(&table_.Cursor, "Id = 4", false, false);
    TZODScanSearchConditionArray array;
    CollectNodeScanConditions(expression, table_.Cursor.IndexDefs, array, 0);
    ASSERT_EQ(array.Count(), 1);
    std::vector<std::unique_ptr<TZODExprNode>> taken = RemoveScanConditionsFromNode(expression, array, 0, 0);
    EXPECT_EQ(expression.Root(), nullptr);
    ASSERT_EQ(taken.size(), 1u);
    AddScanConditionToNode(expression, std::move(taken[0]));
    EXPECT_EQ(Infix(expression.Root()), "Id = 4");
}

} // namespace
} // namespace scan_conditions_test
} // namespace zod
