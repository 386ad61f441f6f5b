// Expression nodes on their own: field binding to cursors, outer cursors and
// operator columns; the operator-code errors of each node class; result
// types and sizes; and the aggregates' accumulation.
#include "engine/sql/expressions/expr_node.h"

#include "engine/foundation/arrays/integer_array.h"
#include "engine/sql/expressions/expr_node_aggregated.h"
#include "engine/sql/expressions/expr_node_arithmetic.h"
#include "engine/sql/expressions/expr_node_boolean.h"
#include "engine/sql/expressions/expr_node_comparison.h"
#include "engine/sql/expressions/expr_node_const.h"
#include "engine/sql/expressions/expr_node_field.h"
#include "engine/sql/expressions/expr_node_string_function.h"
#include "engine/sql/expressions/expression.h"
#include "engine/sql/expressions/expression_bindings.h"
#include "platform/text/ansi_case.h"
#include "tests/engine/sql/expressions/expr_test_table.h"
#include "tests/support/engine_error.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace zod {
namespace expr_nodes_test {
namespace {

using testing::Show;
using testing::TestTable;
using zod::testing::EngineErrorCode;
using zod::testing::EngineErrorMessage;

// Output columns of a relational operator: qualifier, name, type, size,
// precision and the current row's value.
class FakeColumns : public TZODAOColumns {
public:
    // A column's index in the columns vector is the field number that FindFields appends and the
    // other look-ups take.
    struct Column {
        std::string Table;
        std::string Name;
        uint8_t Type;
        int32_t Size;
        int32_t Precision;
        TZODVariant Value;
    };

    // The value starts out as a default variant; a test that reads rows sets columns[i].Value
    // itself.
    void Add(std::string table, std::string name, uint8_t type, int32_t size, int32_t precision = 0) {
        columns.push_back(Column{std::move(table), std::move(name), type, size, precision, TZODVariant()});
    }

    // Counts the matching columns, ignoring case, and appends their indexes if a list is given. An
    // empty table name matches columns of any table. The three flags have no effect here.
    int32_t FindFields(std::string_view fieldName, std::string_view tableName, bool, bool, TZODIntegerArray* found,
                       bool) override {
        int32_t count = 0;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (platform::AnsiUpperCase(columns[i].Name) != platform::AnsiUpperCase(fieldName)) continue;
            if (!tableName.empty() && platform::AnsiUpperCase(columns[i].Table) != platform::AnsiUpperCase(tableName))
                continue;
            ++count;
            if (found != nullptr) found->Append(static_cast<int32_t>(i));
        }
        return count;
    }
    void GetFieldValue(TZODVariant& value, int32_t fieldNo, bool) override {
        value.Assign(columns[static_cast<std::size_t>(fieldNo)].Value, false);
    }
    std::string GetFieldLinkName(int32_t fieldNo) override {
        // The prefix makes the link name differ from the column name, so a test can tell which of
        // the two a node has stored.
        return "link_" + columns[static_cast<std::size_t>(fieldNo)].Name;
    }
    uint8_t GetFieldDataType(int32_t fieldNo) override { return columns[static_cast<std::size_t>(fieldNo)].Type; }
    int32_t GetFieldSize(int32_t fieldNo) override { return columns[static_cast<std::size_t>(fieldNo)].Size; }
    int32_t GetFieldPrecision(int32_t fieldNo) override { return columns[static_cast<std::size_t>(fieldNo)].Precision; }
    bool IsGrouping() const override { return grouping; }

    std::vector<Column> columns;
    bool grouping = false;
};

std::unique_ptr<TZODExprNodeConst> Int(int32_t v) {
    auto c = std::make_unique<TZODExprNodeConst>();
    c->Value.SetAsInteger(v);
    return c;
}

TEST(FieldNode, BindsToCursorFieldsAndVisibleNames) {
    TestTable table;
    table.Load(testing::FullRow());
    TZODExprNodeField qty(&table.Cursor, "", "qty"); // names ignore case
    EXPECT_EQ(qty.FieldIndex, testing::fQty);
    EXPECT_EQ(qty.GetDataType(), adtInteger);
    EXPECT_EQ(Show(qty.GetValue()), "3");
    // The value refers to the record buffer; no copy is made.
    EXPECT_TRUE(qty.GetValue().BufferBorrowed());

    // A name that only the visible field list knows (a projection alias).
    table.Cursor.VisibleFieldDefs.GetFieldDef(testing::fName).Name = "Alias";
    // Binding by the visible name has to end at the same field index, so value and size are those
    // of the underlying Name column.
    TZODExprNodeField alias(&table.Cursor, "", "Alias");
    EXPECT_EQ(alias.FieldIndex, testing::fName);
    EXPECT_EQ(Show(alias.GetValue()), "Abc");
    EXPECT_EQ(alias.GetDataSize(), 20);

    // With a cursor given, the look-up happens in the constructor, so construction itself raises
    // the error.
    EXPECT_EQ(EngineErrorMessage([&] { TZODExprNodeField missing(&table.Cursor, "", "Nope"); }),
              "Field 'Nope' not found - Native error: 30115");
}

TEST(FieldNode, UnboundFieldErrors) {
    // Without a cursor the constructor looks nothing up and succeeds. Each later use then fails
    // with an error code of its own, which tells the failing call apart.
    TZODExprNodeField field(nullptr, "", "Qty");
    EXPECT_EQ(EngineErrorCode([&] { field.GetValue(); }), 30196);
    EXPECT_EQ(EngineErrorCode([&] { field.GetDataType(); }), 30284);
    EXPECT_EQ(EngineErrorCode([&] { field.BindToCursor(nullptr, nullptr, nullptr); }), 30202);
}

TEST(FieldNode, OuterCursorAndRecordBufferSides) {
    TestTable inner, outer;
    // The rename leaves the inner table without a field of this name, so the look-up has to go on
    // to the outer cursor. It must be done before the field is bound.
    outer.Cursor.FieldDefs.GetFieldDef(testing::fCode).Name = "OuterOnly";
    inner.Load(testing::FullRow());
    outer.Load(testing::EdgeRow());
    // A field the inner cursor lacks is taken from the outer cursor.
    TZODExprNodeField field(nullptr, "", "OuterOnly");
    field.BindToCursor(&inner.Cursor, nullptr, &outer.Cursor);
    EXPECT_EQ(Show(field.GetValue()), "a%c");

    // An outer reference takes only the outer side's record buffer.
    TZODExprNodeField id(nullptr, "", "ID");
    // Both cursors have an ID field. The flag is set before binding so that the outer one is
    // chosen: the value is 2147483647 from the outer row and not 1 from the inner row.
    id.OuterReference = true;
    id.BindToCursor(&inner.Cursor, nullptr, &outer.Cursor);
    EXPECT_EQ(Show(id.GetValue()), "2147483647");
    // The second argument names the side the buffer belongs to. With false it is meant for inner
    // fields, so this outer reference keeps its old buffer and still shows 2147483647.
    id.SetRecordBuffer(inner.Buffer, false);
    EXPECT_EQ(Show(id.GetValue()), "2147483647");
    // With true the same buffer is accepted, and ID now reads 1 from the inner table's row.
    id.SetRecordBuffer(inner.Buffer, true);
    EXPECT_EQ(Show(id.GetValue()), "1");
}

TEST(FieldNode, BindsToOperatorColumns) {
    FakeColumns left, right;
    left.Add("T1", "A", adtInteger, 0);
    right.Add("T2", "B", adtString, 12, 3);
    right.columns[0].Value.SetAsString("row value");

    TZODExprNodeField field(nullptr, "T2", "b");
    field.BindToOperators(&left, &right, nullptr);
    EXPECT_EQ(field.AO, &right);
    // The index counts within the operator that was matched, not across both: B is the first
    // column of the right operator, hence 0.
    EXPECT_EQ(field.FieldIndex, 0);
    EXPECT_EQ(field.AOColumnName, "link_B");
    EXPECT_EQ(field.GetDataType(), adtString);
    EXPECT_EQ(field.GetDataSize(), 12);
    EXPECT_EQ(field.Precision, 3);
    EXPECT_EQ(Show(field.GetValue()), "row value");

    // T1 exists and so does a column B, but not together in one operator. The qualifier must match
    // along with the name, and the message shows both.
    TZODExprNodeField missing(nullptr, "T1", "B");
    EXPECT_EQ(EngineErrorMessage([&] { missing.BindToOperators(&left, &right, nullptr); }),
              "Field 'T1.B' not found - Native error: 30197");
}

TEST(FieldNode, ComputabilityMarksOuterReferences) {
    FakeColumns own, other;
    own.Add("T1", "A", adtInteger, 0);
    other.Add("T2", "B", adtInteger, 0);
    // The three fields cover the three outcomes: A belongs to the operator itself, B only to the
    // other one, and C to neither. B still counts as computable, but is marked as an outer
    // reference.
    TZODExprNodeField a(nullptr, "", "A"), b(nullptr, "", "B"), c(nullptr, "", "C");
    EXPECT_TRUE(a.IsComputableIn(&own, &other, true, nullptr));
    EXPECT_FALSE(a.OuterReference);
    EXPECT_TRUE(a.MatchFlag);
    EXPECT_TRUE(b.IsComputableIn(&own, &other, false, nullptr));
    EXPECT_TRUE(b.OuterReference);
    EXPECT_FALSE(c.IsComputableIn(&own, &other, false, nullptr));
}

TEST(ExprNodes, ForeignOperatorCodes) {
    struct Case {
        const char* name;
        // A factory is stored instead of a node, so each node is built inside the loop, just
        // before it is evaluated.
        std::function<std::unique_ptr<TZODExprNode>()> make;
        int32_t code;
        const char* message;
    };
    const Case cases[] = {
        {"comparison", [] { return std::make_unique<TZODExprNodeComparison>(eoNot, Int(1), Int(2), false, false, true); },
         30117, "Unknown operator: 'NOT' - Native error: 30117"},
        {"logical", [] { return std::make_unique<TZODExprNodeBoolean>(eoAdd, Int(1), Int(2)); }, 30116,
         "Unknown operator: '+' - Native error: 30116"},
        {"arithmetic", [] { return std::make_unique<TZODExprNodeArithmetic>(eoSysDate, Int(1)); }, 30121,
         "Unknown operator: 'unknown' - Native error: 30121"},
        {"string", [] { return std::make_unique<TZODExprNodeStringFunction>(eoUpper, Int(1)); }, 30131,
         "Unknown operator: 'UPPER' - Native error: 30131"},
        {"aggregate", [] { return std::make_unique<TZODExprNodeAggregated>(eoAdd, Int(1), false); }, 30134,
         "Unknown operator: '+' - Native error: 30134"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TZODExprNode> node = c.make();
        // Both calls are made so that one lambda serves the aggregate node, which works through
        // Accumulate, as well as the nodes evaluated by GetValue.
        const auto evaluate = [&] {
            node->Accumulate();
            node->GetValue();
        };
        EXPECT_EQ(EngineErrorCode(evaluate), c.code) << c.name;
        // This evaluates the same node a second time, so the error has to be raised again and not
        // only on first use.
        EXPECT_EQ(EngineErrorMessage(evaluate), c.message) << c.name;
    }
}

TEST(ExprNodes, OperatorNames) {
    // The list includes gaps between the known codes, such as 10, 14 and 19, and the extremes 0
    // and 255. An unknown code gives the text "unknown" and raises nothing, which lets error
    // messages name any code.
    const std::pair<uint8_t, const char*> cases[] = {
        {1, "="},     {6, "<="},           {9, "OR"},    {10, "unknown"}, {14, "unknown"}, {15, "LIKE"},
        {18, "IS NOT NULL"}, {19, "unknown"}, {21, "+"}, {25, "||"},      {30, "RTRIM"},   {31, "unknown"},
        {34, "SUM"},  {39, "COUNT(*)"},   {40, "unknown"}, {65, "unknown"}, {0, "unknown"}, {255, "unknown"},
    };
    // The cast makes a failure print the code as a number; a uint8_t would be streamed as a
    // character.
    for (const auto& [code, name] : cases) EXPECT_EQ(OperatorName(code), name) << int(code);
}

TEST(ExprNodes, ResultTypesAndSizes) {
    TestTable table;
    struct Case {
        const char* text;
        uint8_t type;
        int32_t size;
    };
    // No row is loaded, so types and sizes come from the definitions alone. Only string results
    // have a size here, and a concatenation adds those of its operands: Name with 20 and 'abc'
    // with 3 give 23.
    const Case cases[] = {
        {"Qty + 1", adtInteger, 0},
        {"Amount + Qty", adtFloat, 0},
        {"Big * 2", adtLargeInt, 0},
        {"-Qty", adtInteger, 0},
        {"Name", adtString, 20},
        {"WName", adtWideString, 10},
        {"'abc'", adtString, 3},
        {"NULL", adtInteger, 0},
        {"Name || 'abc'", adtString, 23},
        // Operands of another type are cast to the concatenation's type.
        {"'ab' || Qty", adtString, 2 + 11},
        {"Name || WName", adtWideString, 20 + 10},
        {"COUNT(*)", adtInteger, 0},
        {"SUM(Qty)", adtLargeInt, 0},
        {"SUM(Amount)", adtFloat, 0},
        {"AVG(Qty)", adtFloat, 0},
        {"MIN(Name)", adtString, 20},
    };
    for (const Case& c : cases) {
        TVADAdodi lexer(c.text, false, nullptr);
        lexer.NextCommand();
        TZODExpression expression;
        expression.ParseValueExpression(nullptr, lexer);
        // Fields know their type only once bound; asking earlier raises an error, as
        // UnboundFieldErrors shows.
        expression.BindToCursor(&table.Cursor, nullptr, nullptr);
        EXPECT_EQ(expression.GetDataType(), c.type) << c.text;
        EXPECT_EQ(expression.GetDataSize(), c.size) << c.text;
    }
    // Without operands there is nothing to derive a type from, which has its own error code.
    TZODExprNodeArithmetic empty(eoAdd);
    EXPECT_EQ(EngineErrorCode([&] { empty.GetDataType(); }), 30283);
}

// Drives one aggregate over a list of values ("NULL" for NULL) and answers
// its value.
std::string Aggregate(uint8_t op, const std::vector<std::function<void(TZODVariant&)>>& values) {
    auto source = std::make_unique<TZODExprNodeConst>();
    // The raw pointer is taken before the node receives ownership, so the input can be changed
    // between rows. For COUNT(*) the constant is not moved and stays owned by this function, so
    // the pointer is valid in both cases.
    TZODExprNodeConst* input = source.get();
    TZODExprNodeAggregated node(op, op == eoAggCountAll ? nullptr : std::move(source), false);
    node.ResetAggregate();
    for (const auto& set : values) {
        // Clearing first keeps the type and value of the previous row from carrying over into the
        // next one.
        input->Value.Clear(bdtUnknown);
        set(input->Value);
        node.Accumulate();
    }
    return Show(node.GetValue());
}

TEST(AggregateNode, Accumulation) {
    const auto i = [](int32_t v) { return [v](TZODVariant& x) { x.SetAsInteger(v); }; };
    const auto s = [](const char* v) { return [v](TZODVariant& x) { x.SetAsString(v); }; };
    // This NULL still has the integer type, so the aggregates have to look at the NULL state and
    // not just at the type.
    const auto null = [](TZODVariant& x) { x.Clear(bdtInteger); };
    EXPECT_EQ(Aggregate(eoAggSum, {i(1), null, i(2)}), "3");
    // Integer sums do not wrap at 32 bits.
    EXPECT_EQ(Aggregate(eoAggSum, {i(2147483647), i(2147483647)}), "4294967294");
    // Without a single non-NULL value, SUM and AVG give NULL while COUNT gives 0.
    EXPECT_EQ(Aggregate(eoAggSum, {null, null}), "NULL");
    EXPECT_EQ(Aggregate(eoAggCount, {null, null}), "0");
    EXPECT_EQ(Aggregate(eoAggAvg, {null, null}), "NULL");
    // The average is 3 / 2 = 1.5, so integer input must not lead to integer division.
    EXPECT_EQ(Aggregate(eoAggAvg, {i(1), i(2)}), "1.5");
    // The order ignores case: b comes before C. By character code "C" (67) would come before "b"
    // (98), and the expected minimum and maximum would change places.
    EXPECT_EQ(Aggregate(eoAggMin, {s("b"), s("C"), null}), "b");
    EXPECT_EQ(Aggregate(eoAggMax, {s("b"), s("C"), null}), "C");
    // A leading NULL must not be kept as the first minimum; 5 is taken next and then replaced by
    // 3.
    EXPECT_EQ(Aggregate(eoAggMin, {null, i(5), i(3)}), "3");
    // Of the same three rows, COUNT takes the two that are not NULL, while COUNT(*) takes all
    // three.
    EXPECT_EQ(Aggregate(eoAggCount, {i(1), null, i(2)}), "2");
    EXPECT_EQ(Aggregate(eoAggCountAll, {i(1), null, i(2)}), "3");
    EXPECT_EQ(EngineErrorCode([&] { Aggregate(eoAggSum, {s("x")}); }), 30132);
    EXPECT_EQ(EngineErrorCode([&] { Aggregate(eoAggAvg, {s("x")}); }), 30133);
    // Sums are held in 64 bits, so adding 1 to the largest value raises an error instead of
    // wrapping to a negative number.
    const auto big = [](TZODVariant& x) { x.SetAsLargeInt(INT64_MAX); };
    EXPECT_EQ(EngineErrorMessage([&] { Aggregate(eoAggSum, {big, i(1)}); }),
              "Integer overflow in numeric operator 'SUM' - Native error: 30135");
}

TEST(AggregateNode, GroupProtocol) {
    auto count = std::make_unique<TZODExprNodeAggregated>(eoAggCountAll, nullptr, false);
    TZODExprNodeAggregated* countNode = count.get();
    // The tree is COUNT(*) + 1. The group calls below are made on the addition, so they have to be
    // passed down to the aggregate inside it; countNode stays usable because sum owns the node.
    TZODExprNodeArithmetic sum(eoAdd, std::move(count), Int(1));
    EXPECT_TRUE(sum.HasAggregate());
    EXPECT_TRUE(countNode->IsCountAll());
    sum.ResetAggregate();
    sum.Accumulate();
    sum.Accumulate();
    // Two accumulated rows give 2 + 1 = 3.
    EXPECT_EQ(Show(sum.GetValue()), "3");
    sum.SetAggregateCount(0);
    sum.ResetAggregate();
    // After the reset the count is 0 again and only the constant remains: 0 + 1 = 1.
    EXPECT_EQ(Show(sum.GetValue()), "1");
    // The count is set directly on the inner node, and the addition sees it at the next GetValue:
    // 41 + 1 = 42. A result kept from the call before would still be 1.
    countNode->SetAggregateCount(41);
    EXPECT_EQ(Show(sum.GetValue()), "42");

    FakeColumns plain, grouping;
    grouping.grouping = true;
    // The tree has no field that could be missing, so the aggregate alone makes it not computable
    // in an operator that does not group.
    EXPECT_FALSE(sum.IsComputableIn(&plain, nullptr, false, nullptr));
    EXPECT_TRUE(sum.IsComputableIn(&grouping, nullptr, false, nullptr));
    // COUNT(*) names no field, so no list of allowed fields can exclude it.
    EXPECT_TRUE(countNode->UsesOnlyFields("X"));
}

TEST(StringNode, ConcatenationOfNullsAndNumbers) {
    auto nullText = std::make_unique<TZODExprNodeConst>();
    // One operand is a NULL of string type, the other a constant never given a value. With no text
    // on either side the result is NULL and not an empty string.
    nullText->Value.Clear(bdtString);
    TZODExprNodeStringFunction onlyNulls(eoConcat, std::move(nullText), std::make_unique<TZODExprNodeConst>());
    EXPECT_EQ(Show(onlyNulls.GetValue()), "NULL");
    // Numbers are turned into text before they are joined: 1 and 2 give the string "12", not the
    // sum 3.
    TZODExprNodeStringFunction numbers(eoConcat, Int(1), Int(2));
    EXPECT_EQ(Show(numbers.GetValue()), "12");
    EXPECT_EQ(numbers.GetValue().DataType(), bdtString);
}

} // namespace
} // namespace expr_nodes_test
} // namespace zod
