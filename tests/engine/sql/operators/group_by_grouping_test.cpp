// The grouping operator: GROUP BY one and two columns over a table with
// NULL keys and NULL values, every aggregate with and without DISTINCT,
// HAVING on aggregates, aggregates without GROUP BY (one row, also over no
// rows), the COUNT(*) shortcut, GROUP BY on a select-list alias, a grouped
// union, and the errors of GROUP BY lists and select lists.
#include "engine/foundation/core/ezod_exception.h"
#include "engine/sql/operators/ao_group_by.h"
#include "engine/sql/operators/ao_group_by_errors.h"
#include "engine/sql/operators/ao_sql_top_row_count.h"
#include "engine/sql/operators/ao_table_expr.h"
#include "engine/sql/operators/ao_union.h"
#include "tests/engine/sql/operators/operator_fixture.h"

#include <string>

namespace zod::testing {
namespace {

class GroupByTest : public OperatorTest {
protected:
    void SetUp() override {
        MakeTable("S", {{"Dept", adtString, 10}, {"Kind", adtString, 10}, {"Amount", adtInteger}},
                  {{"a", "x", "1"},
                   {"b", "x", "3"},
                   {std::nullopt, "y", "5"},
                   {"a", "x", "1"},
                   {"a", "y", std::nullopt},
                   {std::nullopt, "x", "4"},
                   {"b", "y", "2"}});
        MakeTable("Empty", {{"Dept", adtString, 10}, {"Amount", adtInteger}}, {});
    }

    static TZODFields Names(std::initializer_list<const char*> names) {
        TZODFields fields;
        for (const char* name : names) {
            TZODSelectListItem item;
            item.FieldName = name;
            fields.Add(item);
        }
        return fields;
    }

    // A grouping of `input` by `groupBy` (empty: no GROUP BY list) with
    // `select`, HAVING `having` when given, opened.
    std::unique_ptr<TZODAOGroupBy> Grouped(std::unique_ptr<TZODAO> input, std::initializer_list<const char*> groupBy,
                                           std::vector<SelectEntry> select, const char* having = nullptr) {
        const TZODFields fields = Names(groupBy);
        std::vector<TZODSelectListItem> items;
        for (const SelectEntry& entry : select) {
            items.push_back(entry.Item);
            if (entry.Expression != nullptr) items.back().Expression = entry.Expression->get();
        }
        auto node = std::make_unique<TZODAOGroupBy>(std::move(input), items, &fields);
        SelectList(*node, std::move(select));
        if (having != nullptr) node->AddCondition(ParseCondition(having));
        Run(*node);
        return node;
    }

    template <typename Action>
    static void ExpectError(Action action, int32_t code, const std::string& text) {
        try {
            action();
            ADD_FAILURE() << "no error";
        } catch (const EZODException& error) {
            EXPECT_EQ(error.NativeError(), code) << error.what();
            EXPECT_NE(std::string(error.what()).find(text), std::string::npos) << error.what();
        }
    }
};

// One group per key, the NULL keys forming one group of their own; each
// aggregate skips NULL values, COUNT(*) counts rows, AVG of integers keeps
// its fraction.
TEST_F(GroupByTest, EveryAggregateByOneColumn) {
    auto node = Grouped(Scan("S"), {"Dept"},
                        {Col("Dept"), Expr("COUNT(*)", "N"), Expr("COUNT(Amount)", "C"), Expr("SUM(Amount)", "S"),
                         Expr("AVG(Amount)", "A"), Expr("MIN(Amount)", "Lo"), Expr("MAX(Amount)", "Hi")});
    EXPECT_EQ(Columns(*node), (std::vector<std::string>{"Dept", "N", "C", "S", "A", "Lo", "Hi"}));
    EXPECT_EQ(Rows(*node), (RowTable{{"NULL", "2", "2", "9", "4.5", "4", "5"},
                                     {"a", "3", "2", "2", "1", "1", "1"},
                                     {"b", "2", "2", "5", "2.5", "2", "3"}}));
}

TEST_F(GroupByTest, TwoGroupColumns) {
    auto node = Grouped(Scan("S"), {"Dept", "Kind"},
                        {Col("Kind"), Col("Dept"), Expr("COUNT(*)", "N"), Expr("SUM(Amount)", "S")});
    EXPECT_EQ(SortedRows(*node), (RowTable{{"x", "NULL", "1", "4"},
                                           {"x", "a", "2", "2"},
                                           {"x", "b", "1", "3"},
                                           {"y", "NULL", "1", "5"},
                                           {"y", "a", "1", "NULL"},
                                           {"y", "b", "1", "2"}}));
}

// DISTINCT aggregates take each non-NULL value once; MIN and MAX are the
// same with it.
TEST_F(GroupByTest, DistinctAggregatesTakeEachValueOnce) {
    MakeTable("D", {{"G", adtInteger}, {"V", adtInteger}, {"T", adtString, 5}},
              {{"1", "2", "x"}, {"1", "2", "X"}, {"1", "3", "x"}, {"1", std::nullopt, std::nullopt},
               {"2", "7", "y"}, {"2", "7", "y"}});
    auto node = Grouped(Scan("D"), {"G"},
                        {Col("G"), Expr("COUNT DISTINCT (V)", "CD"), Expr("COUNT(V)", "C"),
                         Expr("SUM DISTINCT (V)", "SD"), Expr("SUM(V)", "S"), Expr("AVG DISTINCT (V)", "AD"),
                         Expr("MAX DISTINCT (V)", "MD"), Expr("COUNT DISTINCT (T)", "CT")});
    // Texts differing in case are different values.
    EXPECT_EQ(Rows(*node), (RowTable{{"1", "2", "3", "5", "7", "2.5", "3", "2"}, {"2", "1", "2", "7", "14", "7", "7", "1"}}));
}

TEST_F(GroupByTest, HavingOnAggregates) {
    struct Case {
        const char* Having;
        RowTable Expected;
    };
    const Case cases[] = {
        {"SUM(Amount) > 4", {{"NULL", "9"}, {"b", "5"}}},
        {"COUNT(*) >= 3", {{"a", "2"}}},
        {"COUNT(Amount) = 2 AND MIN(Amount) > 1", {{"NULL", "9"}, {"b", "5"}}},
        {"COUNT DISTINCT (Amount) = 1", {{"a", "2"}}},
        {"AVG(Amount) > 100", {}},
        {"Dept = 'b'", {{"b", "5"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Having);
        auto node = Grouped(Scan("S"), {"Dept"}, {Col("Dept"), Expr("SUM(Amount)", "S")}, c.Having);
        EXPECT_EQ(Rows(*node), c.Expected);
    }
}

// Without GROUP BY all rows form one group and one row comes out, also
// over no rows: COUNT gives 0 and the other aggregates NULL.
TEST_F(GroupByTest, AggregatesWithoutGroupBy) {
    struct Case {
        const char* Table;
        RowTable Expected;
    };
    const Case cases[] = {
        {"S", {{"7", "6", "16", "1", "5", "5"}}},
        {"Empty", {{"0", "0", "NULL", "NULL", "NULL", "0"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Table);
        auto node = Grouped(Scan(c.Table), {},
                            {Expr("COUNT(*)", "N"), Expr("COUNT(Amount)", "C"), Expr("SUM(Amount)", "S"),
                             Expr("MIN(Amount)", "Lo"), Expr("MAX(Amount)", "Hi"), Expr("COUNT DISTINCT (Amount)", "CD")});
        EXPECT_EQ(Rows(*node), c.Expected);
    }
    auto average = Grouped(Scan("Empty"), {}, {Expr("AVG(Amount)", "A"), Expr("SUM DISTINCT (Amount)", "SD")});
    EXPECT_EQ(Rows(*average), (RowTable{{"NULL", "NULL"}}));
    // GROUP BY over no rows gives no groups.
    auto grouped = Grouped(Scan("Empty"), {"Dept"}, {Col("Dept"), Expr("COUNT(*)", "N")});
    EXPECT_EQ(Rows(*grouped), RowTable{});
}

// A HAVING that no group passes leaves even the one row without GROUP BY
// out.
TEST_F(GroupByTest, HavingWithoutGroupBy) {
    auto passing = Grouped(Scan("S"), {}, {Expr("COUNT(*)", "N")}, "SUM(Amount) = 16");
    EXPECT_EQ(Rows(*passing), (RowTable{{"7"}}));
    auto failing = Grouped(Scan("S"), {}, {Expr("COUNT(*)", "N")}, "COUNT(*) > 7");
    EXPECT_EQ(Rows(*failing), RowTable{});
}

// COUNT(*) alone is answered by the input's record count; two of them both
// show it, and with a scan condition the count is of the rows it passes.
TEST_F(GroupByTest, CountAllColumns) {
    auto twice = Grouped(Scan("S"), {}, {Expr("COUNT(*)", "N"), Expr("COUNT(*)", "M")});
    EXPECT_EQ(Rows(*twice), (RowTable{{"7", "7"}}));
    auto scan = Scan("S");
    scan->AddCondition(ParseCondition("Amount > 2"));
    auto filtered = Grouped(std::move(scan), {}, {Expr("COUNT(*)", "N"), Expr("SUM(Amount)", "S")});
    EXPECT_EQ(Rows(*filtered), (RowTable{{"3", "12"}}));
    auto countOnly = Scan("S");
    countOnly->AddCondition(ParseCondition("Kind = 'y'"));
    auto counted = Grouped(std::move(countOnly), {}, {Expr("COUNT(*)", "N")});
    EXPECT_EQ(Rows(*counted), (RowTable{{"3"}}));
}

// A scan condition filters the rows of both cursors the grouping reads.
TEST_F(GroupByTest, ScanConditionBelowTheGrouping) {
    auto scan = Scan("S");
    scan->AddCondition(ParseCondition("Kind = 'x'"));
    auto node = Grouped(std::move(scan), {"Dept"}, {Col("Dept"), Expr("COUNT(*)", "N"), Expr("SUM(Amount)", "S")});
    EXPECT_EQ(Rows(*node), (RowTable{{"NULL", "1", "4"}, {"a", "2", "2"}, {"b", "1", "3"}}));
}

// Expressions over group columns and aggregates; GROUP BY on the alias of
// a select-list column; grouping by a computed column of a materialised
// pass-through node below.
TEST_F(GroupByTest, ExpressionsAndAliases) {
    auto mixed = Grouped(Scan("S"), {"Dept"},
                         {Expr("UPPER(Dept)", "Loud"), Expr("SUM(Amount) * 10 + COUNT(*)", "Mix")});
    EXPECT_EQ(Rows(*mixed), (RowTable{{"NULL", "92"}, {"A", "23"}, {"B", "52"}}));

    auto aliased = Grouped(Scan("S"), {"Division"}, {Col("Dept", "Division"), Expr("COUNT(*)", "N")});
    EXPECT_EQ(Columns(*aliased), (std::vector<std::string>{"Division", "N"}));
    EXPECT_EQ(Rows(*aliased), (RowTable{{"NULL", "2"}, {"a", "3"}, {"b", "2"}}));

    auto below = std::make_unique<TZODAOTableExpr>(Scan("S"));
    SelectList(*below, {Expr("Amount * 2", "Dbl")});
    auto node = Grouped(std::move(below), {"Dbl"}, {Col("Dbl"), Expr("COUNT(*)", "N")});
    EXPECT_EQ(Rows(*node), (RowTable{{"NULL", "1"}, {"2", "2"}, {"4", "1"}, {"6", "1"}, {"8", "1"}, {"10", "1"}}));
}

// A grouping over a union (a materialised input read through its result
// table by the look-ahead cursor).
TEST_F(GroupByTest, GroupingOverAUnion) {
    auto all = std::make_unique<TZODAOUnion>(Scan("S"), nullptr, false, false, nullptr, nullptr, TZODAOUnion::kUnion,
                                             Scan("S"));
    auto node = Grouped(std::move(all), {"Kind"}, {Col("Kind"), Expr("COUNT(*)", "N"), Expr("SUM(Amount)", "S")});
    EXPECT_EQ(Rows(*node), (RowTable{{"x", "8", "18"}, {"y", "6", "14"}}));
}

// A grouping below another operator (TOP) is read through its result
// table, in group order.
TEST_F(GroupByTest, GroupingBelowTop) {
    const TZODFields byDept = Names({"Dept"});
    auto node = std::make_unique<TZODAOGroupBy>(Scan("S"), std::span<const TZODSelectListItem>{}, &byDept);
    SelectList(*node, {Expr("MAX(Amount)", "Hi"), Col("Dept")});
    auto top = std::make_unique<TZODAOSQLTopRowCount>(std::move(node));
    top->SetTopRowCount(2, 2);
    Run(*top);
    EXPECT_EQ(Rows(*top), (RowTable{{"1", "a"}, {"3", "b"}}));
}

TEST_F(GroupByTest, GroupAndSelectListErrors) {
    ExpectError([&] { Grouped(Scan("S"), {"Nope"}, {Expr("COUNT(*)", "N")}); }, kErrGroupByInvalidField,
                "Invalid field for 'GROUP BY.' Table name = '', FieldName = 'Nope', i = 0, FieldExists = 0");
    // The alias of an aggregate entry is no group column.
    ExpectError([&] { Grouped(Scan("S"), {"N"}, {Expr("COUNT(*)", "N")}); }, kErrGroupByInvalidField,
                "FieldName = 'N', i = 0, FieldExists = 1");
    ExpectError([&] { Grouped(Scan("S"), {}, {Col("Dept"), Expr("COUNT(*)", "N")}); }, kErrGroupByFieldNotGrouped,
                "Field is not included in GROUP BY list. Table name = '', Field name = 'Dept', FieldNo = 0, "
                "Found field name = 'Dept'");
    ExpectError([&] { Grouped(Scan("S"), {"Dept"}, {Col("Kind"), Expr("COUNT(*)", "N")}); },
                kErrGroupByFieldNotGrouped, "Field name = 'Kind', FieldNo = 1");
    ExpectError([&] { Grouped(Scan("S"), {"Dept"}, {Expr("Amount + 1", "P"), Expr("COUNT(*)", "N")}); },
                kErrGroupByExpression,
                "Expression (Name=\"P\", DisplayName=\"P\") cannot be used with GROUP BY. Possibly expression is "
                "not aggregate, but it uses fields not included into group fields");
    // Freeing the failed trees left no temporary table behind.
    EXPECT_EQ(TempTableCount(), 0);
}

} // namespace
} // namespace zod::testing
