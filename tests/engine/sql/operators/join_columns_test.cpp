// The join's columns: natural joins on the common columns (each once in
// the result), key lists that name no column, an ambiguous one or two
// columns of one input, ambiguous names in join conditions, and the
// placement of WHERE conditions through the join into its inputs.
#include "engine/foundation/core/ezod_exception.h"
#include "engine/sql/operators/ao_join_errors.h"
#include "engine/sql/operators/ao_table_expr.h"
#include "tests/engine/sql/operators/join_test_support.h"

namespace zod::testing {
namespace {

// Tables A and B share the columns ID and Grp, while V and W belong to one table each and name its
// rows in the results. That makes ID and Grp the natural join keys, and either name ambiguous when
// it is used without a table.
class JoinColumnsTest : public OperatorTest {
protected:
    void SetUp() override {
        // ID 2 occurs twice in both tables with only one Grp in common. Joining on ID alone
        // therefore gives four pairs, and on ID and Grp just a2 with b1. The rows a4 and b4 agree
        // in Grp and both have a NULL ID, which shows that NULL keys do not match each other.
        MakeTable("A", {{"ID", adtInteger}, {"Grp", adtString, 2}, {"V", adtString, 4}},
                  {{"1", "x", "a1"}, {"2", "x", "a2"}, {"2", "y", "a3"}, {std::nullopt, "x", "a4"}});
        MakeTable("B", {{"ID", adtInteger}, {"Grp", adtString, 2}, {"W", adtString, 4}},
                  {{"2", "x", "b1"}, {"2", "z", "b2"}, {"3", "x", "b3"}, {std::nullopt, "x", "b4"}});
    }
    // Passes only if the action throws an EZODException with this code whose message contains the
    // text, so a test may give just the telling part of a message. ADD_FAILURE records a failure
    // without throwing, so the handler below does not see it.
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
    // Passes no key lists and sets the natural flag, which leaves the join to find the common
    // columns itself. It does so on construction: tests read HasKeys and LeftKeys before anything
    // is run. The join takes over both inputs.
    static std::unique_ptr<TZODAOJoin> Natural(uint8_t kind, std::unique_ptr<TZODAO> left,
                                               std::unique_ptr<TZODAO> right) {
        return std::make_unique<TZODAOJoin>(std::move(left), nullptr, nullptr, nullptr, true, kind,
                                            std::move(right));
    }
};

TEST_F(JoinColumnsTest, NaturalJoinComparesEveryCommonColumnAndShowsItOnce) {
    auto join = Natural(TZODAOJoin::kJoinInner, Scan("A"), Scan("B"));
    EXPECT_TRUE(join->HasKeys);
    EXPECT_EQ(join->LeftKeys.size(), 2u);
    // An empty select list stands for all columns: the common ones once, then the rest of the left
    // input, then the rest of the right.
    SelectList(*join, {});
    Run(*join);
    EXPECT_EQ(Columns(*join), (std::vector<std::string>{"ID", "Grp", "V", "W"}));
    EXPECT_EQ(SortedRows(*join), (RowTable{{"2", "x", "a2", "b1"}}));
}

// A row without a partner still shows its ID and Grp, taken from the input it came from: b2
// appears as 2, z in the right join although A has no such row. The full join has seven rows, one
// matched pair and three unmatched rows from each side, with the two NULL IDs kept as separate
// rows.
TEST_F(JoinColumnsTest, NaturalOuterJoinsFillTheCommonColumnFromTheSideThatHasTheRow) {
    struct Case {
        uint8_t Kind;
        RowTable Expected;
    };
    // The expected rows stand in the order of their texts, in which NULL comes after the digits
    // and before the small letters.
    const Case cases[] = {
        {TZODAOJoin::kJoinLeft,
         {{"1", "x", "a1", "NULL"}, {"2", "x", "a2", "b1"}, {"2", "y", "a3", "NULL"}, {"NULL", "x", "a4", "NULL"}}},
        {TZODAOJoin::kJoinRight,
         {{"2", "x", "a2", "b1"}, {"2", "z", "NULL", "b2"}, {"3", "x", "NULL", "b3"}, {"NULL", "x", "NULL", "b4"}}},
        {TZODAOJoin::kJoinFull,
         {{"1", "x", "a1", "NULL"},
          {"2", "x", "a2", "b1"},
          {"2", "y", "a3", "NULL"},
          {"2", "z", "NULL", "b2"},
          {"3", "x", "NULL", "b3"},
          {"NULL", "x", "NULL", "b4"},
          {"NULL", "x", "a4", "NULL"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Kind));
        auto join = Natural(c.Kind, Scan("A"), Scan("B"));
        SelectList(*join, {Col("ID"), Col("Grp"), Col("V"), Col("W")});
        Run(*join);
        EXPECT_EQ(SortedRows(*join), c.Expected);
    }
}

TEST_F(JoinColumnsTest, NaturalCommonColumnIsFoundUnderEitherTableName) {
    auto join = Natural(TZODAOJoin::kJoinInner, Scan("A"), Scan("B"));
    // The column shown once for both inputs also answers to B's name. Without an alias the result
    // column drops the table name, so B.Grp appears as Grp.
    SelectList(*join, {Col("B.ID", "BID"), Col("B.Grp"), Col("W")});
    Run(*join);
    EXPECT_EQ(Columns(*join), (std::vector<std::string>{"BID", "Grp", "W"}));
    EXPECT_EQ(Rows(*join), (RowTable{{"2", "x", "b1"}}));
}

TEST_F(JoinColumnsTest, NaturalJoinWithoutCommonColumnsIsACrossProduct) {
    MakeTable("C", {{"Z", adtInteger}}, {{"7"}, {"8"}});
    auto join = Natural(TZODAOJoin::kJoinInner, Scan("A"), Scan("C"));
    EXPECT_FALSE(join->HasKeys);
    SelectList(*join, {Col("V"), Col("Z")});
    Run(*join);
    // Four rows of A times two of C. With no keys nothing is compared, so the row with the NULL ID
    // takes part too.
    EXPECT_EQ(Rows(*join).size(), 8u);
}

TEST_F(JoinColumnsTest, NaturalJoinOfAMaterialisedInputUsesItsVisibleNames) {
    auto left = std::make_unique<TZODAOTableExpr>(Scan("A"));
    // Showing V under the name W makes it a common column with B, and the join must go by this new
    // name and not by the name in the table.
    SelectList(*left, {Col("ID"), Col("V", "W")});
    auto join = Natural(TZODAOJoin::kJoinInner, std::move(left), Scan("B"));
    // ID and W are common; Grp of the input is not part of its output.
    EXPECT_EQ(join->LeftKeys.size(), 2u);
    SelectList(*join, {Col("ID"), Col("W")});
    Run(*join);
    // The second key compares values such as a2 with values such as b1, which never agree, so no
    // pair is left even for ID 2.
    EXPECT_TRUE(Rows(*join).empty());
    // Without the alias, ID alone is common.
    auto plain = std::make_unique<TZODAOTableExpr>(Scan("A"));
    SelectList(*plain, {Col("ID"), Col("V")});
    auto second = Natural(TZODAOJoin::kJoinInner, std::move(plain), Scan("B"));
    EXPECT_EQ(second->LeftKeys.size(), 1u);
    SelectList(*second, {Col("V"), Col("W")});
    Run(*second);
    // Grp is not in the output of the left input and so is not compared: a3 with Grp y pairs with
    // b1 and b2 as well, giving two times two rows.
    EXPECT_EQ(SortedRows(*second), (RowTable{{"a2", "b1"}, {"a2", "b2"}, {"a3", "b1"}, {"a3", "b2"}}));
}

// Key lists are checked when the join is built, so none of these cases needs a select list or a
// run. FieldExists in the messages is the number of columns found: 0 for A.Nothing and 2 for a
// bare ID, which both inputs have. In the last case No1 and No2 are the positions of ID and Grp
// within A.
TEST_F(JoinColumnsTest, KeyListErrors) {
    struct Case {
        const char* Name;
        TZODFields LeftKeys;
        TZODFields RightKeys;
        int32_t Code;
        std::string Text;
    };
    const Case cases[] = {
        {"lengths", JoinKeys({"A.ID", "A.Grp"}), JoinKeys({"B.ID"}), kErrJoinKeyListLengths,
         "Error - different list lengths. L1 = 2, L2 = 1"},
        {"missing", JoinKeys({"A.Nothing"}), JoinKeys({"B.ID"}), kErrJoinInvalidKeyField,
         "Invalid field for join operation. Table name = 'A', FieldName = 'Nothing', i = 0, FieldExists = 0"},
        {"ambiguous", JoinKeys({"ID"}), JoinKeys({"B.ID"}), kErrJoinInvalidKeyField,
         "Invalid field for join operation. Table name = '', FieldName = 'ID', i = 0, FieldExists = 2"},
        {"same input", JoinKeys({"A.ID"}), JoinKeys({"A.Grp"}), kErrJoinKeysSameInput,
         "Both join fields are from the same table. Field1 = 'ID', Field2 = 'Grp', No1 = 0, No2 = 1."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ExpectError(
            [&] {
                // The right key list comes before the left one in the constructor. Swapping them
                // would turn the lengths in the first message around.
                TZODAOJoin join(Scan("A"), nullptr, &c.RightKeys, &c.LeftKeys, false, TZODAOJoin::kJoinInner,
                                Scan("B"));
            },
            c.Code, c.Text);
    }
}

// Unlike a bad key list, an ambiguous name in a condition is reported only by the run; building
// the join and setting its select list still succeed.
TEST_F(JoinColumnsTest, AmbiguousNameInAJoinConditionIsRefused) {
    const TZODFields left = JoinKeys({"A.ID"});
    const TZODFields right = JoinKeys({"B.ID"});
    {
        TZODAOJoin join(Scan("A"), ParseCondition("Grp = 'x'"), &right, &left, false, TZODAOJoin::kJoinLeft,
                        Scan("B"));
        SelectList(join, {Col("V")});
        ExpectError([&] { Run(join); }, kErrJoinAmbiguousField, "Ambiguous field reference to 'Grp'");
    }
    {
        // The same on the condition placed on an inner join.
        TZODAOJoin join(Scan("A"), nullptr, &right, &left, false, TZODAOJoin::kJoinInner, Scan("B"));
        // The first half is qualified and valid, so the error must come from the second half,
        // which means that each part of an AND is checked.
        join.AddCondition(ParseCondition("A.V <> 'q' AND Grp = 'x'"));
        SelectList(join, {Col("V")});
        ExpectError([&] { Run(join); }, kErrJoinAmbiguousField, "Ambiguous field reference to 'Grp'");
    }
    {
        // Qualified, the names are fine.
        TZODAOJoin join(Scan("A"), ParseCondition("B.Grp = A.Grp"), &right, &left, false, TZODAOJoin::kJoinInner,
                        Scan("B"));
        SelectList(join, {Col("V"), Col("W")});
        Run(join);
        // Of the four pairs that agree on ID 2, only a2 and b1 also have the same Grp.
        EXPECT_EQ(Rows(join), (RowTable{{"a2", "b1"}}));
    }
}

TEST_F(JoinColumnsTest, EqualitiesOfAnOnConditionBecomeTheKeys) {
    auto left = Scan("A");
    auto right = Scan("B");
    auto on = ParseCondition("A.ID = B.ID AND B.Grp = A.Grp AND A.V <> 'a3'");
    TZODFields leftKeys;
    TZODFields rightKeys;
    // Must come before the join is built, because it looks the fields up in both inputs, and these
    // are moved away on the next line. It returns the number of equalities taken as keys; the test
    // on A.V is not one and goes to the join as its condition.
    EXPECT_EQ(on->ExtractJoinConditions(left.get(), right.get(), leftKeys, rightKeys), 2);
    TZODAOJoin join(std::move(left), std::move(on), &rightKeys, &leftKeys, false, TZODAOJoin::kJoinLeft,
                    std::move(right));
    // These are column positions, ID being 0 and Grp 1 in both tables. The second equality names B
    // first, yet its fields still end up on their own sides.
    EXPECT_EQ(join.LeftKeys, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(join.RightKeys, (std::vector<int32_t>{0, 1}));
    SelectList(join, {Col("V"), Col("W")});
    Run(join);
    EXPECT_EQ(SortedRows(join), (RowTable{{"a1", "NULL"}, {"a2", "b1"}, {"a3", "NULL"}, {"a4", "NULL"}}));
}

TEST_F(JoinColumnsTest, ConditionsOnOneSideGoDownIntoThatInput) {
    const TZODFields left = JoinKeys({"A.ID"});
    const TZODFields right = JoinKeys({"B.ID"});
    TZODAOJoin join(Scan("A"), nullptr, &right, &left, false, TZODAOJoin::kJoinInner, Scan("B"));
    // One part for each possible place: the first reads only A and goes to the left input, the
    // second only B and goes to the right, and the third needs both and stays on the join. Among
    // the rows with ID 2 this leaves a2 and b2, whose Grp values x and z differ.
    auto where = ParseCondition("A.V <> 'a3' AND B.W = 'b2' AND A.Grp <> B.Grp");
    where->DistributeToJoins(&join, nullptr, false, true, nullptr);
    EXPECT_NE(join.Left->Condition, nullptr);
    EXPECT_NE(join.Right->Condition, nullptr);
    EXPECT_NE(join.Condition, nullptr);
    SelectList(join, {Col("V"), Col("W")});
    Run(join);
    EXPECT_EQ(Rows(join), (RowTable{{"a2", "b2"}}));
}

// The condition has to see the NULLs that the outer join fills in. Placed on B it would remove all
// of B's rows, since none has a NULL W, and all four rows of A would then come out unmatched
// instead of just a1 and a4.
TEST_F(JoinColumnsTest, ConditionsStayOnAnOuterJoin) {
    const TZODFields left = JoinKeys({"A.ID"});
    const TZODFields right = JoinKeys({"B.ID"});
    TZODAOJoin join(Scan("A"), nullptr, &right, &left, false, TZODAOJoin::kJoinLeft, Scan("B"));
    EXPECT_TRUE(join.IsOuterJoin());
    auto where = ParseCondition("B.W IS NULL");
    where->DistributeToJoins(&join, nullptr, false, true, nullptr);
    EXPECT_EQ(join.Right->Condition, nullptr);
    ASSERT_NE(join.Condition, nullptr);
    SelectList(join, {Col("V")});
    Run(join);
    EXPECT_EQ(SortedRows(join), (RowTable{{"a1"}, {"a4"}}));
}

TEST_F(JoinColumnsTest, DistinctHandedToTheInputsKeepsTheirKeys) {
    MakeTable("P", {{"K", adtInteger}, {"V", adtString, 2}}, {{"1", "x"}, {"2", "x"}, {"2", "x"}});
    MakeTable("Q", {{"K", adtInteger}, {"W", adtString, 2}}, {{"2", "q"}, {"2", "q"}});
    const TZODFields left = JoinKeys({"P.K"});
    const TZODFields right = JoinKeys({"Q.K"});
    TZODAOJoin join(std::make_unique<TZODAOTableExpr>(Scan("P")), nullptr, &right, &left, false,
                    TZODAOJoin::kJoinInner, std::make_unique<TZODAOTableExpr>(Scan("Q")));
    SelectList(join, {Col("V")}, true);
    // Without K, P's two rows with V = x would collapse into the one that
    // matches nothing.
    EXPECT_EQ(join.Left->DistinctFieldNames, "K;V");
    // W is not selected, so Q needs nothing but its key, and its two equal rows become one.
    EXPECT_EQ(join.Right->DistinctFieldNames, "K");
    Run(join);
    // P is reduced to (1, x) and (2, x) and Q to the single key 2, so one pair remains.
    EXPECT_EQ(Rows(join), (RowTable{{"x"}}));
}

// The condition reads V and W, which are neither selected nor keys. Inputs reduced to their
// distinct keys and selected columns could no longer supply them, so the duplicates are removed
// above the join.
TEST_F(JoinColumnsTest, DistinctStaysOnAJoinWithACondition) {
    const TZODFields left = JoinKeys({"A.ID"});
    const TZODFields right = JoinKeys({"B.ID"});
    TZODAOJoin join(std::make_unique<TZODAOTableExpr>(Scan("A")), ParseCondition("A.V <> B.W"), &right, &left,
                    false, TZODAOJoin::kJoinInner, std::make_unique<TZODAOTableExpr>(Scan("B")));
    SelectList(join, {Col("A.Grp")}, true);
    EXPECT_FALSE(join.Left->IsDistinct);
    Run(join);
    // ID 2 gives four pairs that all pass the condition, two with Grp x and two with y; DISTINCT
    // on the join leaves one of each.
    EXPECT_EQ(SortedRows(join), (RowTable{{"x"}, {"y"}}));
}

} // namespace
} // namespace zod::testing
