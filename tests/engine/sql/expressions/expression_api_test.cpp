// TZODExpression beyond the grammar: Locate conditions and comparisons the
// cursor builds, evaluation through the root (NULL conditions count as
// False), tree inspection and combination, default-value expressions and
// the storage layer's view of expressions (default parser, pushed-down
// conditions, MEMO fields read through the cursor).
#include "engine/sql/expressions/expression.h"

#include "engine/sql/expressions/expr_node_boolean.h"
#include "engine/sql/expressions/expr_node_const.h"
#include "engine/sql/expressions/expr_node_field.h"
#include "engine/sql/expressions/default_value_parser.h"
#include "engine/storage/metadata/field_defs.h"
#include "platform/datetime/date_time.h"
#include "tests/engine/sql/expressions/expr_test_table.h"
#include "tests/support/engine_error.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zod {
namespace expression_api_test {
namespace {

using testing::Dump;
using testing::Show;
using testing::TestTable;
using zod::testing::EngineErrorCode;
using zod::testing::EngineErrorMessage;

// Checks TZODExpression through the trees it builds, the values it yields and the engine errors it
// raises. Condition parses text with no query, environment or cursor, which is enough for
// inspecting trees and for evaluating constants. Tests that need field values load a row into a
// TestTable and let the call under test tie the tree to that table's cursor; loading another row
// then changes the result without rebuilding the tree. Trees are compared as Dump text, and
// failures by native error code or whole message.
std::unique_ptr<TZODExpression> Condition(std::string_view text) {
    TVADAdodi lexer(text, false, nullptr);
    lexer.NextCommand();
    auto expression = std::make_unique<TZODExpression>();
    expression->ParseCondition(nullptr, lexer);
    return expression;
}

TEST(LocateExpression, SingleKey) {
    TestTable table;
    struct Case {
        const char* names;
        platform::Variant key;
        bool partial;
        bool caseInsensitive;
        // A function rather than a row, so the table can name FullRow or NullRow and the loop
        // builds the row when it loads it.
        testing::TestRow (*row)();
        bool found;
    };
    // The second case spells the field "name" and raises no error, so field names match in any
    // case; it fails on the key, since "abc" differs from "Abc". The key "Ab" finds "Abc" with
    // partial compare and misses it without.
    const Case cases[] = {
        {"Name", platform::Variant::FromString("Abc"), false, false, testing::FullRow, true},
        {"name", platform::Variant::FromString("abc"), false, false, testing::FullRow, false},
        {"Name", platform::Variant::FromString("abc"), false, true, testing::FullRow, true},
        {"Name", platform::Variant::FromString("Ab"), true, false, testing::FullRow, true},
        {"Name", platform::Variant::FromString("Ab"), false, false, testing::FullRow, false},
        // A NULL key finds a NULL field.
        {"Qty", platform::Variant::Null(), false, false, testing::NullRow, true},
        {"Qty", platform::Variant::Null(), false, false, testing::FullRow, false},
        {"Qty", platform::Variant::FromInteger(3), false, false, testing::FullRow, true},
        // Numbers given for a date field are read as date-times.
        {"Born", platform::Variant::FromDouble(platform::EncodeDate(2024, 7, 15)), false, false, testing::FullRow,
         true},
        {"Born", platform::Variant::FromInteger(static_cast<int32_t>(platform::EncodeDate(2024, 7, 15))), false,
         false, testing::FullRow, true},
    };
    for (const Case& c : cases) {
        table.Load(c.row());
        TZODExpression expression;
        expression.BuildLocateExpression(&table.Cursor, c.names, c.partial, c.caseInsensitive, c.key);
        EXPECT_EQ(expression.GetBooleanResult(), c.found) << c.names << " " << Dump(expression.Root());
    }
}

TEST(LocateExpression, KeyArrays) {
    TestTable table;
    table.Load(testing::FullRow());
    TZODExpression expression;
    const std::vector<platform::Variant> keys{platform::Variant::FromInteger(1), platform::Variant::FromString("Abc")};
    expression.BuildLocateExpression(&table.Cursor, "ID;Name", false, false, keys);
    // Names and keys pair up by position under one AND, and the field names come out in upper
    // case. The {n} mark means strict NULL compare is off, which is what lets a NULL key find a
    // NULL field.
    EXPECT_EQ(Dump(expression.Root()), "AND(={n}(ID,1),={n}(NAME,'Abc'))");
    EXPECT_TRUE(expression.GetBooleanResult());

    // A single key counts as one value against two names. Neither A nor B is a field of the table,
    // yet the count error is raised, so the counts are checked before the names are looked up.
    EXPECT_EQ(EngineErrorMessage([&] {
                  expression.BuildLocateExpression(&table.Cursor, "A;B", false, false, platform::Variant::FromInteger(1));
              }),
              "Count of FieldNames (2) not equal counts of KeyValues (1) - Native error: 30112");
    // The mismatch the other way round: one name with two keys gives the same error.
    EXPECT_EQ(EngineErrorCode([&] { expression.BuildLocateExpression(&table.Cursor, "ID", false, false, keys); }),
              30112);
    // One name and one key pass the count check, so the unknown field is what raises this time.
    EXPECT_EQ(EngineErrorCode([&] { expression.BuildLocateExpression(&table.Cursor, "Nope", false, false, keys[0]); }),
              30115);
}

TEST(ComparisonExpression, RanksNullBelowEveryValue) {
    TestTable table;
    TZODVariant five;
    five.SetAsInteger(5);
    struct Case {
        uint8_t op;
        bool withThree; // Qty 3 (FullRow) ...
        bool withNull;  // ... and Qty NULL (NullRow)
    };
    // With the constant 5, Qty 3 and a NULL Qty give the same answers: both are less than 5 and
    // not equal to it. So "<", "<=" and "<>" hold on both rows, while "=", ">" and ">=" fail.
    const Case cases[] = {
        {eoEqual, false, false}, {eoNotEqual, true, true},        {eoGreater, false, false},
        {eoLess, true, true},    {eoGreaterOrEqual, false, false}, {eoLessOrEqual, true, true},
    };
    for (const Case& c : cases) {
        TZODExpression expression;
        table.Load(testing::FullRow());
        // Built once per operator and evaluated on two rows; the second Load changes the record
        // under the same tree.
        expression.BuildComparison(&table.Cursor, "Qty", five, c.op);
        EXPECT_EQ(expression.GetBooleanResult(), c.withThree) << OperatorName(c.op);
        table.Load(testing::NullRow());
        EXPECT_EQ(expression.GetBooleanResult(), c.withNull) << OperatorName(c.op);
    }
}

TEST(ExpressionResult, NullConditionsCountAsFalse) {
    TZODExpression empty;
    // An empty expression returns no variant at all, so callers must test the pointer; asking it
    // for a Boolean raises an error instead.
    EXPECT_EQ(empty.GetValue(false), nullptr);
    EXPECT_EQ(EngineErrorMessage([&] { empty.GetBooleanResult(); }), "Value is Null - Native error: 30110");
    EXPECT_EQ(empty.GetDataType(), 0);
    EXPECT_EQ(empty.GetDataSize(), 0);
    EXPECT_FALSE(empty.HasAggregate());
    // With no fields in the tree, the condition holds for whatever list is given.
    EXPECT_TRUE(empty.UsesOnlyFields("A"));

    // NULL AND TRUE is NULL in three-valued logic. GetValue(true) keeps that NULL, whereas
    // GetValue(false) and GetBooleanResult turn it into False.
    std::unique_ptr<TZODExpression> unknown = Condition("NULL AND TRUE");
    EXPECT_TRUE(unknown->GetValue(true)->IsNull());
    EXPECT_FALSE(unknown->GetBooleanResult());
    EXPECT_EQ(Show(*unknown->GetValue(false)), "FALSE");
}

TEST(ExpressionTree, InspectionAndCombination) {
    TZODExpression empty;
    EXPECT_TRUE(empty.IsEmpty());
    // A root node is present here, but an AND without operands still counts as empty.
    TZODExpression emptyAnd(std::make_unique<TZODExprNodeBoolean>(eoAnd));
    EXPECT_TRUE(emptyAnd.IsEmpty());

    std::unique_ptr<TZODExpression> field = Condition("T.Amount");
    EXPECT_TRUE(field->IsField());
    EXPECT_TRUE(field->RefersToField());
    std::string qualifier, name;
    field->GetFieldName(qualifier, name);
    EXPECT_EQ(qualifier, "T");
    EXPECT_EQ(name, "Amount");

    // The root is a comparison, so IsField is false and GetFieldName raises; RefersToField also
    // looks below the root and finds Amount.
    std::unique_ptr<TZODExpression> comparison = Condition("Amount > 1");
    EXPECT_FALSE(comparison->IsField());
    EXPECT_TRUE(comparison->RefersToField());
    EXPECT_EQ(EngineErrorMessage([&] { comparison->GetFieldName(qualifier, name); }),
              "Node is not a field - Native error: 30198");
    EXPECT_FALSE(Condition("1 = 1")->RefersToField());

    // AndWith takes the other's root; conjunctions come out flat.
    TZODExpression combined;
    // The temporary expression dies at the end of this statement, but its root now belongs to
    // combined. As combined was empty, it takes that root as it is, without an AND around it.
    combined.AndWith(*Condition("a = 1"));
    EXPECT_EQ(Dump(combined.Root()), "=(a,1)");
    // The incoming AND is spliced in rather than nested, so its two operands join the existing
    // one, and the next call brings the count to four.
    combined.AndWith(*Condition("b = 2 AND c = 3"));
    combined.AndWith(*Condition("d = 4"));
    EXPECT_EQ(Dump(combined.Root()), "AND(=(a,1),=(b,2),=(c,3),=(d,4))");
    TZODExpression nothing;
    // Combining with an empty expression adds no operand.
    combined.AndWith(nothing);
    EXPECT_EQ(combined.Root()->OperandCount(), 4);

    // Together with the next statement this builds AND(AND(x,AND(y,z)),w), two levels deeper than
    // a flat conjunction.
    auto inner = std::make_unique<TZODExprNodeBoolean>(eoAnd, std::make_unique<TZODExprNodeField>(nullptr, "", "x"),
                                                       std::make_unique<TZODExprNodeBoolean>(
                                                           eoAnd, std::make_unique<TZODExprNodeField>(nullptr, "", "y"),
                                                           std::make_unique<TZODExprNodeField>(nullptr, "", "z")));
    TZODExpression nested(std::make_unique<TZODExprNodeBoolean>(eoAnd, std::move(inner),
                                                                std::make_unique<TZODExprNodeField>(nullptr, "", "w")));
    nested.FlattenConjunction();
    // The direct operand w stays first and the operands lifted from the nested nodes follow it, so
    // flattening can change the order of evaluation.
    EXPECT_EQ(Dump(nested.Root()), "AND(w,x,y,z)");
}

TEST(ExpressionTree, ScanRootIsHandedOverAndBack) {
    std::unique_ptr<TZODExpression> expression = Condition("a = 1");
    // This pointer does not own the node; ReplaceScanRoot is the call that hands ownership over,
    // and the expression is empty afterwards.
    TZODScanNode* root = expression->GetScanRoot();
    std::unique_ptr<TZODScanNode> taken = expression->ReplaceScanRoot(nullptr);
    EXPECT_EQ(taken.get(), root);
    EXPECT_TRUE(expression->IsEmpty());
    // Nothing was in place when the root is put back, so the call returns null.
    EXPECT_EQ(expression->ReplaceScanRoot(std::move(taken)), nullptr);
    EXPECT_EQ(Dump(expression->Root()), "=(a,1)");

    // Operands go the same way through the node.
    std::unique_ptr<TZODExpression> conjunction = Condition("a = 1 AND b = 2");
    TZODScanNode* scanRoot = conjunction->GetScanRoot();
    // Detaching passes ownership to the caller. The AND keeps its place even with one operand
    // left, as the dump below shows.
    std::unique_ptr<TZODScanNode> first = scanRoot->DetachOperand(scanRoot->GetOperand(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(scanRoot->DetachOperand(first.get()), nullptr) << "no longer an operand";
    EXPECT_EQ(Dump(conjunction->Root()), "AND(=(b,2))");
    // Appending puts the operand last, so detaching and returning the first one reverses the pair.
    scanRoot->AppendOperand(std::move(first));
    EXPECT_EQ(Dump(conjunction->Root()), "AND(=(b,2),=(a,1))");

    // An empty operand slot is not handed over, and stays.
    TZODExprNodeBoolean withGap(eoAnd, std::make_unique<TZODExprNodeField>(nullptr, "", "x"), nullptr);
    // A null argument must not match the empty slot: nothing is returned and the operand count
    // stays at 2.
    EXPECT_EQ(withGap.DetachOperand(nullptr), nullptr);
    EXPECT_EQ(withGap.OperandCount(), 2);
}

TEST(DefaultValues, ExpressionOrLiteral) {
    struct Case {
        const char* text; // nullptr: a NULL value
        bool expression;
    };
    // Quoted text and constant operations count as expressions, while a bare number or word is a
    // literal. Text that refers to a field, has tokens left over or does not parse is also a
    // literal, and the failed parse of "(" raises nothing here.
    const Case cases[] = {
        {"1+1", true},         {"'ABC'", true},  {"CURRENT_DATE", true}, {"123", false},
        {"ABC", false},        {"Name || 'x'", false}, {"1 2 3", false},  {"", false},
        {nullptr, false},      {"'it''s'", true}, {"(", false},
    };
    for (const Case& c : cases) {
        // Without the SetAsString call the variant remains a NULL of string type, which covers the
        // nullptr case.
        TZODVariant value(bdtString);
        if (c.text != nullptr) value.SetAsString(c.text);
        EXPECT_EQ(IsDefaultValueExpression(value), c.expression) << (c.text ? c.text : "NULL");
    }
    TZODVariant number;
    number.SetAsInteger(5);
    EXPECT_FALSE(IsDefaultValueExpression(number));
}

// Field definitions made with the SQL engine's default parser keep the
// expression, and free it through the storage layer's base class.
TEST(StorageExpressions, FieldDefaultExpressions) {
    // The definitions are given a pointer to the parser, so it is declared first and outlives
    // them.
    const TZODDefaultValueParser parser;
    TZODFieldDefs defs(&parser);
    TZODFieldDef& def = defs.AddFieldDef();
    def.SetDataType(adtInteger, 0);
    def.DefaultValue.SetAsString("1+1");
    def.PrepareDefaultExpression();
    // The definition holds the expression through a storage base class; the cast shows that the
    // parser made a TZODExpression.
    auto* expression = dynamic_cast<TZODExpression*>(def.DefaultExpression.get());
    ASSERT_NE(expression, nullptr);
    EXPECT_EQ(Show(*expression->GetValue(true)), "2");

    def.DefaultValue.Clear(bdtString);
    def.DefaultValue.SetAsString("abc");
    // Preparing again with a plain literal drops the expression made for "1+1" instead of leaving
    // it behind.
    def.PrepareDefaultExpression();
    EXPECT_EQ(def.DefaultExpression, nullptr);
}

TEST(StorageExpressions, CursorBindsWhereExpression) {
    TestTable table;
    table.Load(testing::FullRow());
    std::unique_ptr<TZODExpression> where = Condition("Qty = 3 AND Name LIKE 'A%'");
    // Binds the tree to the cursor's fields. The cursor keeps a plain pointer and the unique_ptr
    // remains the owner, so the expression must live as long as it is set.
    table.Cursor.SetWhereExpression(where.get(), nullptr, nullptr);
    EXPECT_EQ(table.Cursor.WhereExpression, where.get());
    EXPECT_TRUE(where->GetBooleanResult());
    table.Load(testing::EdgeRow());
    // The same bound tree now reads Qty 0, so the first comparison fails and the AND is False.
    EXPECT_FALSE(where->GetBooleanResult());
    table.Cursor.SetWhereExpression(nullptr, nullptr, nullptr);

    std::unique_ptr<TZODExpression> unknown = Condition("Nope = 1");
    // The field name is resolved during binding, so the call raises and the cursor is left without
    // a where expression.
    EXPECT_EQ(EngineErrorCode([&] { table.Cursor.SetWhereExpression(unknown.get(), nullptr, nullptr); }), 30115);
    EXPECT_EQ(table.Cursor.WhereExpression, nullptr);
}

// MEMO fields are read by the cursor they are bound to; a cursor without a
// table behind it says so.
TEST(StorageExpressions, MemoFieldsAreReadThroughTheBoundCursor) {
    TestTable table;
    table.Load(testing::FullRow());
    EXPECT_EQ(testing::EvalValue(table, "Note"), "memo text");
    EXPECT_EQ(testing::EvalFilter(table, "Note = 'memo text'"), "TRUE");

    TZODCursor plain;
    // Copying the definitions and computing the sizes gives the plain cursor the same record
    // layout, so it can read the table's buffer.
    plain.FieldDefs.Assign(table.Cursor.FieldDefs);
    plain.CalculateRecordSizes();
    plain.CopyVisibleFieldDefs();
    // The buffer is borrowed: the TestTable allocated it and frees it.
    plain.RecordBuffer = table.Buffer;
    TZODExpression filter;
    filter.ParseFilter(&plain, "Note = 'memo text'", false, false);
    // Parsing the filter succeeded; the error comes when evaluation asks the cursor for the MEMO
    // bytes and reaches the base class method.
    EXPECT_EQ(EngineErrorMessage([&] { filter.GetBooleanResult(); }),
              "The method 'ReadBlobField' not overrided in class 'TZODCursor' - Native error: 30339");
}

} // namespace
} // namespace expression_api_test
} // namespace zod
