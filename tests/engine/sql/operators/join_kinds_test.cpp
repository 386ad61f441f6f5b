// The join kinds against a nested-loop model: inner, left, right, full and
// cross joins over small tables with NULL keys, duplicate keys and empty
// sides, with and without a residual ON condition, each read from plain
// table scans, from a right table with an index on the key and from
// materialised inputs; plus the merge's edge cases with literal results.
#include "engine/foundation/core/ezod_exception.h"
#include "engine/sql/operators/ao_join_errors.h"
#include "engine/sql/operators/ao_table_expr.h"
#include "tests/engine/sql/operators/join_test_support.h"

#include <functional>

namespace zod::testing {
namespace {

// How the inputs of a join are read.
enum class InputShape { Scans, IndexedRight, Materialised };

// Each combination runs on a fresh pair of tables. MakeModelTables has to come before JoinLR,
// because both find the table names through the same counter.
class JoinKindsTest : public OperatorTest {
protected:
    // Model tables under new names each time, scanned as "L" and "R".
    void MakeModelTables(const std::vector<ModelRow>& left, const std::vector<ModelRow>& right, bool indexRight) {
        // Counted up before the names are built, so the first pair is L1 and R1, and JoinLR later
        // finds the pair made last.
        ++tableSet_;
        MakeTable(LeftName(), {{"K", adtInteger}, {"V", adtString, 4}}, ModelTableRows(left));
        MakeTable(RightName(), {{"K", adtInteger}, {"W", adtString, 4}}, ModelTableRows(right),
                  indexRight ? std::vector<std::string>{"K"} : std::vector<std::string>{});
    }
    std::string LeftName() const { return "L" + std::to_string(tableSet_); }
    std::string RightName() const { return "R" + std::to_string(tableSet_); }
    std::unique_ptr<TZODAO> Input(const std::string& table, const std::string& alias, InputShape shape) {
        // IndexedRight is read by a plain scan just like Scans; what sets it apart is the index
        // made with the table. Materialised puts a table expression over the scan on both sides,
        // and L.K and R.K are still found through it.
        if (shape == InputShape::Materialised) return std::make_unique<TZODAOTableExpr>(Scan(table, alias));
        return Scan(table, alias);
    }
    // L join R on L.K = R.K (no keys for a cross join), with `on` as the
    // residual condition, showing L.K, L.V, R.K, R.W.
    std::unique_ptr<TZODAOJoin> JoinLR(uint8_t kind, InputShape shape, const char* on) {
        const TZODFields leftKeys = kind == TZODAOJoin::kJoinCross ? TZODFields() : JoinKeys({"L.K"});
        const TZODFields rightKeys = kind == TZODAOJoin::kJoinCross ? TZODFields() : JoinKeys({"R.K"});
        // The constructor takes the right keys before the left ones and the right input last. The
        // key lists are locals passed by address, so the join cannot go on using them after this
        // method returns.
        auto join = std::make_unique<TZODAOJoin>(Input(LeftName(), "L", shape), on == nullptr ? nullptr : ParseCondition(on),
                                                 &rightKeys, &leftKeys, false, kind, Input(RightName(), "R", shape));
        // Both inputs have a K, so the names need their table. The order is that of ModelJoin's
        // rows: left key, left text, right key, right text.
        SelectList(*join, {Col("L.K"), Col("L.V"), Col("R.K"), Col("R.W")});
        return join;
    }

private:
    int32_t tableSet_ = 0;
};

struct ModelCase {
    const char* Name;
    std::vector<ModelRow> Left;
    std::vector<ModelRow> Right;
};

// In NullsAndDuplicates the inner join gives 8 rows: three left rows times two right ones for key
// 1, and one times two for key 4. The left and right joins each add two unmatched rows, making 10,
// the full join gives 12 and the cross join 6 x 6 = 36. With the ON condition only four inner
// pairs remain: a-x, a-b, b-x and e-w.
const ModelCase kModelCases[] = {
    {"NullsAndDuplicates",
     {{"1", "a"}, {"1", "b"}, {"2", "c"}, {std::nullopt, "d"}, {"4", "e"}, {"1", std::nullopt}},
     {{"1", "x"}, {"1", "b"}, {"3", "z"}, {std::nullopt, "n"}, {"4", "w"}, {"4", "a"}}},
    {"EmptyLeft", {}, {{"1", "x"}, {std::nullopt, "n"}}},
    {"EmptyRight", {{"1", "a"}, {std::nullopt, "d"}}, {}},
    {"BothEmpty", {}, {}},
    {"NoKeyInCommon", {{"1", "a"}, {"2", "b"}}, {{"3", "c"}, {"4", "d"}}},
    {"Interleaved",
     {{"5", "a"}, {"3", "b"}, {"1", "c"}, {"3", "d"}, {std::nullopt, "e"}},
     {{"3", "x"}, {"2", "y"}, {"5", "z"}, {"5", "a"}, {std::nullopt, "n"}, {std::nullopt, "m"}, {"6", "q"}}},
    // Smaller on the right: inner and full joins read it on the left.
    {"RightSmaller", {{"1", "a"}, {"1", "b"}, {"2", "c"}, {"3", "d"}}, {{"1", "c"}, {std::nullopt, "z"}}},
    {"OnlyNullKeys", {{std::nullopt, "a"}, {std::nullopt, "b"}}, {{std::nullopt, "x"}}},
};

struct KindCase {
    const char* Name;
    uint8_t Kind;
};

const KindCase kKinds[] = {
    {"inner", TZODAOJoin::kJoinInner}, {"left", TZODAOJoin::kJoinLeft}, {"right", TZODAOJoin::kJoinRight},
    {"full", TZODAOJoin::kJoinFull},   {"cross", TZODAOJoin::kJoinCross},
};

TEST_F(JoinKindsTest, EveryKindMatchesTheModelWhateverTheInputs) {
    // A residual condition: the left text sorts before the right one; a
    // NULL text makes it NULL, which counts as false.
    const auto textBefore = [](const ModelRow& l, const ModelRow& r) {
        // The texts are single lower-case letters, so comparing bytes gives alphabetical order.
        // The comparison is strict: "b" against "b" fails, which drops that pair of key 1.
        return l.Text && r.Text && *l.Text < *r.Text;
    };
    const auto always = [](const ModelRow&, const ModelRow&) { return true; };
    for (InputShape shape : {InputShape::Scans, InputShape::IndexedRight, InputShape::Materialised}) {
        for (const ModelCase& data : kModelCases) {
            for (const KindCase& kind : kKinds) {
                for (bool withResidual : {false, true}) {
                    // The cross join runs in one variant and the other four kinds in two, which
                    // makes 9 joins per data set and shape.
                    if (withResidual && kind.Kind == TZODAOJoin::kJoinCross) continue;
                    SCOPED_TRACE(std::string(data.Name) + " " + kind.Name + " shape " +
                                 std::to_string(static_cast<int>(shape)) + (withResidual ? " with ON" : ""));
                    MakeModelTables(data.Left, data.Right, shape == InputShape::IndexedRight);
                    {
                        auto join = JoinLR(kind.Kind, shape, withResidual ? "L.V < R.W" : nullptr);
                        Run(*join);
                        // Both sides are sorted, so row order is not checked. The two lambdas have
                        // different types; the ?: compiles because neither captures anything and
                        // both convert to the same function pointer type, so adding a capture
                        // would break it.
                        EXPECT_EQ(SortedRows(*join),
                                  ModelJoin(kind.Kind, data.Left, data.Right, withResidual ? textBefore : always));
                    }
                }
            }
        }
    }
}

} // namespace
} // namespace zod::testing

namespace zod::testing {
namespace {

// Joins over small fixed tables whose results can be worked out by hand and are written as
// literals.
class JoinCasesTest : public OperatorTest {
protected:
    void SetUp() override {
        // A and B share key 1, twice on each side, and each has a key the other lacks: 3 in A and
        // 2 in B.
        MakeTable("A", {{"K", adtInteger}, {"V", adtString, 4}}, {{"1", "a1"}, {"1", "a2"}, {"3", "a3"}});
        MakeTable("B", {{"K", adtInteger}, {"W", adtString, 4}}, {{"1", "b1"}, {"1", "b2"}, {"2", "b3"}});
    }
    // Takes the left keys first and hands them on in the constructor's order, right keys first.
    // Without `on` the keys alone decide.
    std::unique_ptr<TZODAOJoin> Join(uint8_t kind, std::unique_ptr<TZODAO> left, std::unique_ptr<TZODAO> right,
                                     const TZODFields& leftKeys, const TZODFields& rightKeys,
                                     std::unique_ptr<TZODExpression> on = nullptr) {
        return std::make_unique<TZODAOJoin>(std::move(left), std::move(on), &rightKeys, &leftKeys, false, kind,
                                            std::move(right));
    }
};

TEST_F(JoinCasesTest, DuplicateKeysOnBothSidesGiveEveryCombination) {
    auto join = Join(TZODAOJoin::kJoinInner, Scan("A"), Scan("B"), JoinKeys({"A.K"}), JoinKeys({"B.K"}));
    SelectList(*join, {Col("V"), Col("W")});
    Run(*join);
    EXPECT_EQ(SortedRows(*join), (RowTable{{"a1", "b1"}, {"a1", "b2"}, {"a2", "b1"}, {"a2", "b2"}}));
}

TEST_F(JoinCasesTest, FullJoinKeepsTheUnmatchedRowsOfBothSides) {
    MakeTable("P", {{"K", adtInteger}}, {{"1"}, {"3"}});
    MakeTable("Q", {{"K", adtInteger}}, {{"2"}, {"3"}});
    auto join = Join(TZODAOJoin::kJoinFull, Scan("P"), Scan("Q"), JoinKeys({"P.K"}), JoinKeys({"Q.K"}));
    SelectList(*join, {Col("P.K", "PK"), Col("Q.K", "QK")});
    Run(*join);
    // The literals stand in text order, where "NULL" comes after digits but before lower-case
    // letters.
    EXPECT_EQ(SortedRows(*join), (RowTable{{"1", "NULL"}, {"3", "3"}, {"NULL", "2"}}));
}

TEST_F(JoinCasesTest, NullKeysNeverMatchNotEvenEachOther) {
    MakeTable("P", {{"K", adtInteger}, {"X", adtString, 2}}, {{std::nullopt, "p"}, {"1", "q"}});
    MakeTable("Q", {{"K", adtInteger}, {"Y", adtString, 2}}, {{std::nullopt, "r"}, {"1", "s"}});
    struct Case {
        uint8_t Kind;
        RowTable Expected;
    };
    // The rows with key 1 pair up in all four kinds. The NULL-key rows p and r show only where
    // their side is kept, and in the full join as two separate rows.
    const Case cases[] = {
        {TZODAOJoin::kJoinInner, {{"q", "s"}}},
        {TZODAOJoin::kJoinLeft, {{"p", "NULL"}, {"q", "s"}}},
        {TZODAOJoin::kJoinRight, {{"NULL", "r"}, {"q", "s"}}},
        {TZODAOJoin::kJoinFull, {{"NULL", "r"}, {"p", "NULL"}, {"q", "s"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Kind));
        auto join = Join(c.Kind, Scan("P"), Scan("Q"), JoinKeys({"P.K"}), JoinKeys({"Q.K"}));
        SelectList(*join, {Col("X"), Col("Y")});
        Run(*join);
        EXPECT_EQ(SortedRows(*join), c.Expected);
    }
}

// a1 meets b1 and b2 by key and fails the condition on both, yet gives one row: a left row counts
// as unmatched only after its last partner has been tested. a3 has no partner by key and comes out
// the same way.
TEST_F(JoinCasesTest, LeftRowIsKeptOnceWhenTheOnConditionFailsForItsWholeRun) {
    auto join = Join(TZODAOJoin::kJoinLeft, Scan("A"), Scan("B"), JoinKeys({"A.K"}), JoinKeys({"B.K"}),
                     ParseCondition("B.W = 'zz'"));
    SelectList(*join, {Col("V"), Col("W")});
    Run(*join);
    EXPECT_EQ(SortedRows(*join), (RowTable{{"a1", "NULL"}, {"a2", "NULL"}, {"a3", "NULL"}}));
}

// Both rows of P match by key, so the condition alone decides: NULL = 5 is NULL and leaves the
// first row unmatched, while 5 = 5 pairs the second.
TEST_F(JoinCasesTest, OnConditionThatIsNullCountsAsFalse) {
    MakeTable("P", {{"K", adtInteger}, {"X", adtInteger}}, {{"1", std::nullopt}, {"1", "5"}});
    MakeTable("Q", {{"K", adtInteger}, {"Y", adtInteger}}, {{"1", "5"}});
    auto join = Join(TZODAOJoin::kJoinLeft, Scan("P"), Scan("Q"), JoinKeys({"P.K"}), JoinKeys({"Q.K"}),
                     ParseCondition("P.X = Q.Y"));
    SelectList(*join, {Col("X"), Col("Y")});
    Run(*join);
    EXPECT_EQ(SortedRows(*join), (RowTable{{"5", "5"}, {"NULL", "NULL"}}));
}

TEST_F(JoinCasesTest, InnerJoinWithoutKeysOrConditionIsACrossJoin) {
    const TZODFields none;
    auto join = Join(TZODAOJoin::kJoinInner, Scan("A"), Scan("B"), none, none);
    EXPECT_TRUE(join->IsCross);
    EXPECT_EQ(join->JoinKind, TZODAOJoin::kJoinCross);
    // Three rows of A times three of B, asked for before the join has run.
    EXPECT_EQ(join->DoRecordCount(), 9);
    SelectList(*join, {Col("V"), Col("W")});
    Run(*join);
    EXPECT_EQ(Rows(*join).size(), 9u);
    // One empty side empties the product: 3 x 0 = 0, with no NULL-extended rows.
    MakeTable("E", {{"K", adtInteger}}, {});
    auto empty = Join(TZODAOJoin::kJoinCross, Scan("A"), Scan("E"), none, none);
    SelectList(*empty, {Col("V")});
    Run(*empty);
    EXPECT_TRUE(Rows(*empty).empty());
}

TEST_F(JoinCasesTest, KeysWithoutEqualityAreFilteredByTheOnCondition) {
    // A left join on a non-equality: every pair is tested.
    const TZODFields none;
    // a1 and a2 have key 1, which is not above 1, 1 or 2, so each is kept once with NULL. a3 has
    // key 3, above all three, and gives three rows.
    auto join = Join(TZODAOJoin::kJoinLeft, Scan("A"), Scan("B"), none, none, ParseCondition("A.K > B.K"));
    SelectList(*join, {Col("V"), Col("W")});
    Run(*join);
    EXPECT_EQ(SortedRows(*join),
              (RowTable{{"a1", "NULL"}, {"a2", "NULL"}, {"a3", "b1"}, {"a3", "b2"}, {"a3", "b3"}}));
}

TEST_F(JoinCasesTest, PairGivenTheOtherWayRoundIsSwapped) {
    auto join = Join(TZODAOJoin::kJoinInner, Scan("A"), Scan("B"), JoinKeys({"B.K"}), JoinKeys({"A.K"}));
    // LeftKeys holds column numbers of the left input, and K is column 0 of A. The result must be
    // the same 2 x 2 rows as with the keys given in order.
    EXPECT_EQ(join->LeftKeys, (std::vector<int32_t>{0}));
    SelectList(*join, {Col("V"), Col("W")});
    Run(*join);
    EXPECT_EQ(SortedRows(*join).size(), 4u);
}

TEST_F(JoinCasesTest, TwoKeyColumnsAreComparedInOrder) {
    MakeTable("P", {{"K1", adtInteger}, {"K2", adtString, 2}, {"X", adtInteger}},
              {{"1", "a", "1"}, {"1", "b", "2"}, {"2", "a", "3"}, {"1", std::nullopt, "4"}});
    MakeTable("Q", {{"K1", adtInteger}, {"K2", adtString, 2}, {"Y", adtInteger}},
              {{"1", "b", "10"}, {"2", "a", "20"}, {"2", "b", "30"}, {"1", std::nullopt, "40"}});
    // Both columns must agree: (1, b) pairs 2 with 10, and (2, a) pairs 3 with 20. A NULL in the
    // second column is enough to keep rows 4 and 40 apart, although their first columns are equal.
    auto join = Join(TZODAOJoin::kJoinFull, Scan("P"), Scan("Q"), JoinKeys({"P.K1", "P.K2"}),
                     JoinKeys({"Q.K1", "Q.K2"}));
    SelectList(*join, {Col("X"), Col("Y")});
    Run(*join);
    EXPECT_EQ(SortedRows(*join), (RowTable{{"1", "NULL"}, {"2", "10"}, {"3", "20"}, {"4", "NULL"}, {"NULL", "30"},
                                           {"NULL", "40"}}));
}

TEST_F(JoinCasesTest, ThreeTablesJoinedInTurn) {
    MakeTable("C", {{"W", adtString, 4}, {"Z", adtInteger}}, {{"b1", "100"}, {"b3", "300"}, {"b9", "900"}});
    auto inner = Join(TZODAOJoin::kJoinLeft, Scan("A"), Scan("B"), JoinKeys({"A.K"}), JoinKeys({"B.K"}));
    // The lower join is moved in and belongs to this one from here on; B.W is found through it.
    // For a3 that key is NULL, so the row drops out, and b2 has no row in C, which leaves b1 for
    // a1 and a2.
    auto outer = Join(TZODAOJoin::kJoinInner, std::move(inner), Scan("C"), JoinKeys({"B.W"}), JoinKeys({"C.W"}));
    SelectList(*outer, {Col("A.V"), Col("B.W"), Col("C.Z")});
    Run(*outer);
    EXPECT_EQ(SortedRows(*outer), (RowTable{{"a1", "b1", "100"}, {"a2", "b1", "100"}}));
}

TEST_F(JoinCasesTest, IndexedAndUnindexedInnerTablesGiveTheSameRows) {
    MakeTable("BI", {{"K", adtInteger}, {"W", adtString, 4}}, {{"1", "b1"}, {"1", "b2"}, {"2", "b3"}}, {"K"});
    RowTable results[2];
    const char* tables[] = {"B", "BI"};
    for (int i = 0; i < 2; ++i) {
        // Both tables are scanned as "B", so the same key and column names fit either.
        auto join = Join(TZODAOJoin::kJoinLeft, Scan("A"), Scan(tables[i], "B"), JoinKeys({"A.K"}),
                         JoinKeys({"B.K"}));
        TZODAO* right = join->Right.get();
        SelectList(*join, {Col("V"), Col("W")});
        ASSERT_TRUE(join->OpenTables());
        // The right input is opened by hand, after its tables, so that the index it reads through
        // can be checked before the whole join runs.
        right->Open(false, nullptr, nullptr);
        // The indexed table is read through its own index on the key.
        if (i == 1) {
            EXPECT_EQ(right->ResultTable->IndexName(), "BI_IDX0");
        }
        EXPECT_FALSE(right->ResultTable->IndexName().empty());
        Run(*join);
        results[i] = SortedRows(*join);
    }
    EXPECT_EQ(results[0], results[1]);
    // The literal rows are needed as well: two runs that go wrong in the same way would still
    // equal each other.
    EXPECT_EQ(results[0], (RowTable{{"a1", "b1"}, {"a1", "b2"}, {"a2", "b1"}, {"a2", "b2"}, {"a3", "NULL"}}));
}

TEST_F(JoinCasesTest, SmallerInputIsReadOnTheLeftOfAnInnerJoin) {
    MakeTable("S", {{"K", adtInteger}, {"X", adtString, 2}}, {{"1", "s"}});
    // S has one row against three in A. Whichever side the join reads first, the result must keep
    // the select list's order, V then X, with each text in its own column.
    auto join = Join(TZODAOJoin::kJoinInner, Scan("A"), Scan("S"), JoinKeys({"A.K"}), JoinKeys({"S.K"}));
    SelectList(*join, {Col("V"), Col("X")});
    ASSERT_TRUE(join->OpenTables());
    join->Open(true, nullptr, nullptr);
    EXPECT_EQ(Columns(*join), (std::vector<std::string>{"V", "X"}));
    EXPECT_EQ(SortedRows(*join), (RowTable{{"a1", "s"}, {"a2", "s"}}));
}

} // namespace
} // namespace zod::testing
