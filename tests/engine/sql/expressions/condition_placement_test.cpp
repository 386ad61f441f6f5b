// Placing SQL conditions on an operator tree: join keys taken out of a
// condition (field = field between the two inputs), conjuncts pushed down
// to the operators that can compute them (outer joins, outer references of
// correlated subqueries, aggregates), select-list aliases resolved to their
// columns, and the GROUP BY check that a condition uses only given fields.
// The operators are fakes that answer column look-ups.
#include "engine/sql/expressions/expr_node_field.h"
#include "engine/sql/expressions/select_list_fields.h"
#include "tests/engine/sql/expressions/condition_test_support.h"
#include "tests/support/engine_error.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace zod {
namespace condition_placement_test {
namespace {

using zod::testing::ConditionTable;
using zod::testing::EngineErrorMessage;
using zod::testing::FakeOperator;
using zod::testing::Infix;
using zod::testing::ParseSqlCondition;

std::string Rest(const TZODExpression& expression) { return expression.IsEmpty() ? "" : Infix(expression.Root()); }

std::string Keys(const TZODFields& fields) {
    std::string text;
    for (const TZODSelectListItem& item : fields.Items()) {
        if (!text.empty()) text += ",";
        text += item.TableName.empty() ? item.FieldName : item.TableName + "." + item.FieldName;
    }
    return text;
}

// ---- Join keys: T1 (X, K) and T2 (Y, K).

struct JoinCase {
    const char* condition;
    int32_t extracted;
    const char* leftKeys;
    const char* rightKeys;
    const char* rest;
};

void PrintTo(const JoinCase& c, std::ostream* os) { *os << '"' << c.condition << '"'; }

class JoinConditionCases : public ::testing::TestWithParam<JoinCase> {};

TEST_P(JoinConditionCases, ExtractsKeyPairs) {
    const JoinCase& c = GetParam();
    FakeOperator t1("T1", {"X", "K"});
    FakeOperator t2("T2", {"Y", "K"});
    auto expression = ParseSqlCondition(c.condition);
    TZODFields left;
    TZODFields right;
    EXPECT_EQ(expression->ExtractJoinConditions(&t1, &t2, left, right), c.extracted);
    EXPECT_EQ(Keys(left), c.leftKeys);
    EXPECT_EQ(Keys(right), c.rightKeys);
    EXPECT_EQ(Rest(*expression), c.rest);
}

INSTANTIATE_TEST_SUITE_P(
    Conditions, JoinConditionCases,
    ::testing::Values(JoinCase{"T1.X = T2.Y", 1, "T1.X", "T2.Y", ""},
                      // The left list takes the left input's column whichever
                      // side of the = it stands on.
                      JoinCase{"T2.Y = T1.X", 1, "T1.X", "T2.Y", ""},
                      JoinCase{"X = Y", 1, "X", "Y", ""},
                      JoinCase{"T1.X = T2.Y AND T1.K = 5 AND T2.K = T1.K", 2, "T1.X,T1.K", "T2.Y,T2.K",
                               "T1.K = 5"},
                      JoinCase{"T1.X = T1.K", 0, "", "", "T1.X = T1.K"},
                      JoinCase{"T1.X > T2.Y", 0, "", "", "T1.X > T2.Y"},
                      JoinCase{"T1.X = 5", 0, "", "", "T1.X = 5"},
                      JoinCase{"T1.X = T2.Q", 0, "", "", "T1.X = T2.Q"},
                      JoinCase{"UPPER(T1.X) = T2.Y", 0, "", "", "UPPER(T1.X) = T2.Y"},
                      JoinCase{"T1.X = T2.Y OR T1.K = T2.K", 0, "", "", "(T1.X = T2.Y OR T1.K = T2.K)"}));

TEST(JoinConditionTest, AmbiguousFieldRaises) {
    FakeOperator t1("T1", {"X", "K"});
    FakeOperator t2("T2", {"Y", "K"});
    TZODFields left;
    TZODFields right;
    auto first = ParseSqlCondition("K = Y");
    EXPECT_EQ(EngineErrorMessage([&] { first->ExtractJoinConditions(&t1, &t2, left, right); }),
              "Ambiguous field reference to 'K' - Native error: 10404");
    auto second = ParseSqlCondition("X = K");
    EXPECT_EQ(EngineErrorMessage([&] { second->ExtractJoinConditions(&t1, &t2, left, right); }),
              "Ambiguous field reference to 'K' - Native error: 10405");
}

// ---- Push-down over a join of T1 (X, K) and T2 (Y, K); the outer query's
// operator O has (Z, Y).

struct PushCase {
    const char* condition;
    bool outerJoin;
    bool recurse;
    const char* onT1;
    const char* onT2;
    const char* onJoin;
    const char* rest;
};

void PrintTo(const PushCase& c, std::ostream* os) {
    *os << '"' << c.condition << '"' << (c.outerJoin ? " outer" : "") << (c.recurse ? " recursing" : "");
}

class PushDownCases : public ::testing::TestWithParam<PushCase> {};

TEST_P(PushDownCases, PlacesConjuncts) {
    const PushCase& c = GetParam();
    FakeOperator join(std::make_unique<FakeOperator>("T1", std::vector<std::string>{"X", "K"}),
                      std::make_unique<FakeOperator>("T2", std::vector<std::string>{"Y", "K"}), c.outerJoin, false);
    FakeOperator outer("O", {"Z", "Y"});
    auto expression = ParseSqlCondition(c.condition);
    expression->DistributeToJoins(&join, &outer, false, c.recurse, nullptr);
    EXPECT_EQ(join.Left().Conditions(), c.onT1);
    EXPECT_EQ(join.Right().Conditions(), c.onT2);
    EXPECT_EQ(join.Conditions(), c.onJoin);
    EXPECT_EQ(Rest(*expression), c.rest);
}

INSTANTIATE_TEST_SUITE_P(
    Conditions, PushDownCases,
    ::testing::Values(
        PushCase{"T1.X = 5 AND T1.K = T2.K AND T2.Y > 3", false, true, "T1.X = 5", "T2.Y > 3", "T1.K = T2.K", ""},
        PushCase{"T1.X = 5 AND T1.K = T2.K AND T2.Y > 3", false, false, "", "",
                 "T1.X = 5 AND T1.K = T2.K AND T2.Y > 3", ""},
        // Nothing goes into the inputs of an outer join.
        PushCase{"T2.Y = 1 AND T1.X = 2", true, true, "", "", "T2.Y = 1 AND T1.X = 2", ""},
        PushCase{"T1.X = 1", false, true, "T1.X = 1", "", "", ""},
        // Several conjuncts for one operator become one AND, in order.
        PushCase{"X = 1 AND T2.Y = 2 AND X = 3", false, true, "X = 1 AND X = 3", "T2.Y = 2", "", ""},
        PushCase{"(T1.X = 1 OR T2.Y = 2)", false, true, "", "", "(T1.X = 1 OR T2.Y = 2)", ""},
        PushCase{"Q = 1 AND X = 2", false, true, "X = 2", "", "", "Q = 1"},
        // Fields of the outer query are fixed while this one runs.
        PushCase{"T1.X = Z", false, true, "T1.X = Z", "", "", ""},
        PushCase{"Z = 1", false, true, "Z = 1", "", "", ""},
        // Y is a column of this query (T2) as well as of the outer one: it
        // is T2's, and the conjunct must not land on T1 as an outer
        // reference.
        PushCase{"Y = 1", false, true, "", "Y = 1", "", ""},
        PushCase{"X = Y", false, true, "", "", "X = Y", ""}));

TEST(PushDownTest, FieldsOfTheOuterCursorAreOuterReferences) {
    ConditionTable table; // Id, Seq, ...
    FakeOperator t1("T1", {"X"});
    auto expression = ParseSqlCondition("T1.X = Seq AND Id = 3 AND Other = 1");
    expression->DistributeToJoins(&t1, nullptr, false, true, &table.Cursor);
    EXPECT_EQ(t1.Conditions(), "T1.X = Seq AND Id = 3");
    EXPECT_EQ(Rest(*expression), "Other = 1");
}

TEST(PushDownTest, ComputabilityMarksOuterReferences) {
    FakeOperator t1("T1", {"X"});
    FakeOperator outer("O", {"Z"});
    auto expression = ParseSqlCondition("X = Z");
    TZODExprNode* root = expression->Root();
    ASSERT_TRUE(root->IsComputableIn(&t1, &outer, true, nullptr));
    const auto* x = dynamic_cast<const TZODExprNodeField*>(root->Operand(0));
    const auto* z = dynamic_cast<const TZODExprNodeField*>(root->Operand(1));
    ASSERT_TRUE(x != nullptr && z != nullptr);
    EXPECT_FALSE(x->OuterReference);
    EXPECT_TRUE(z->OuterReference);
    EXPECT_TRUE(z->MatchFlag);
    // The roles swap with the operators.
    ASSERT_TRUE(root->IsComputableIn(&outer, &t1, false, nullptr));
    EXPECT_TRUE(x->OuterReference);
    EXPECT_FALSE(z->OuterReference);
    // Without the outer operator Z is nowhere.
    EXPECT_FALSE(root->IsComputableIn(&t1, nullptr, false, nullptr));
}

// HAVING: aggregates are computed by the grouping operator only.
TEST(PushDownTest, AggregatesStayWithTheGroupingOperator) {
    FakeOperator group(std::make_unique<FakeOperator>("T1", std::vector<std::string>{"X"}), nullptr, false, true);
    auto expression = ParseSqlCondition("COUNT(*) > 1 AND T1.X = 2 AND SUM(X) < 10");
    expression->DistributeToJoins(&group, nullptr, true, true, nullptr);
    EXPECT_EQ(group.Left().Conditions(), "T1.X = 2");
    EXPECT_EQ(group.Conditions(), "COUNT(*) > 1 AND SUM(X) < 10");
    EXPECT_EQ(Rest(*expression), "");
}

// ---- Select-list aliases.

struct AliasCase {
    const char* condition;
    const char* resolved;
};

void PrintTo(const AliasCase& c, std::ostream* os) { *os << '"' << c.condition << '"'; }

class AliasCases : public ::testing::TestWithParam<AliasCase> {};

TEST_P(AliasCases, ResolvesToColumns) {
    std::vector<TZODSelectListItem> items(4);
    items[0].TableName = "T1";
    items[0].FieldName = "X";
    items[0].Alias = "A";
    items[1].FieldName = "Y";
    items[1].Alias = "B";
    items[1].IsExpression = true;
    items[2].TableName = "T2";
    items[2].FieldName = "K";
    items[2].Alias = "C";
    items[3].TableName = "T2";
    items[3].FieldName = "Y";
    items[3].Alias = "C";
    auto expression = ParseSqlCondition(GetParam().condition);
    expression->ResolveSelectListAliases(items);
    EXPECT_EQ(Infix(expression->Root()), GetParam().resolved);
}

INSTANTIATE_TEST_SUITE_P(Conditions, AliasCases,
                         ::testing::Values(AliasCase{"A = 1", "T1.X = 1"}, AliasCase{"t1.a = 1", "T1.X = 1"},
                                           AliasCase{"T2.A = 1", "T2.A = 1"},
                                           // An expression entry names no column.
                                           AliasCase{"B = 1", "B = 1"},
                                           // The later of two entries with one alias wins.
                                           AliasCase{"C = 1", "T2.Y = 1"},
                                           AliasCase{"a > 1 AND UPPER(c) = 'X'", "T1.X > 1 AND UPPER(T2.Y) = 'X'"}));

// ---- GROUP BY: only the grouped fields (aggregates and constants aside).

TEST(UsesOnlyFieldsTest, ChecksEveryField) {
    const struct {
        const char* condition;
        bool expected;
    } cases[] = {
        {"X > 1 AND Y < 2", true}, {"x = y", true},           {"X > Z", false},
        {"COUNT(Z) > 1", true},    {"1 = 1", true},           {"UPPER(X) = 'A' OR Z = 1", false},
        {"T9.X = 1", true},        {"X + Z * 2 = 1", false},
    };
    for (const auto& c : cases) {
        auto expression = ParseSqlCondition(c.condition);
        EXPECT_EQ(expression->UsesOnlyFields(" X ; y;"), c.expected) << c.condition;
    }
    TZODExpression empty;
    EXPECT_TRUE(empty.UsesOnlyFields("X"));
}

} // namespace
} // namespace condition_placement_test
} // namespace zod
