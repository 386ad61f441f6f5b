// The set operator: UNION, INTERSECT and EXCEPT with and without ALL over
// small tables with NULLs and duplicates, column pairing by position and
// by name (CORRESPONDING [BY]), the pairing errors, column sizes, BLOB and
// MEMO values carried through, and inputs that were materialised with
// their own select lists.
#include "engine/foundation/core/ezod_exception.h"
#include "engine/sql/operators/ao_table_expr.h"
#include "engine/sql/operators/ao_union.h"
#include "engine/sql/operators/ao_union_errors.h"
#include "tests/engine/sql/operators/operator_fixture.h"

#include <string>

namespace zod::testing {
namespace {

class UnionTest : public OperatorTest {
protected:
    void SetUp() override {
        // Duplicates within each input and across them, NULL keys on both
        // sides, and a right text longer than the left column.
        MakeTable("L", {{"ID", adtInteger}, {"Name", adtString, 10}},
                  {{"1", "a"}, {"2", "b"}, {std::nullopt, "n"}, {"2", "b"}, {"1", "a"}, {std::nullopt, "n"},
                   {"5", std::nullopt}});
        MakeTable("R", {{"ID", adtInteger}, {"Name", adtString, 20}},
                  {{"3", "c"}, {std::nullopt, "n"}, {"2", "b"}, {"3", "c"}, {"5", std::nullopt},
                   {"4", "fifteen-letters"}});
        MakeTable("Empty", {{"ID", adtInteger}, {"Name", adtString, 10}}, {});
    }

    std::unique_ptr<TZODAOUnion> Union(std::unique_ptr<TZODAO> left, std::unique_ptr<TZODAO> right, uint8_t kind,
                                       bool distinct, bool corresponding = false,
                                       const TZODFields* correspondingFields = nullptr) {
        return std::make_unique<TZODAOUnion>(std::move(left), correspondingFields, distinct, corresponding, nullptr,
                                             nullptr, kind, std::move(right));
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

    static TZODFields Names(std::initializer_list<const char*> names) {
        TZODFields fields;
        for (const char* name : names) {
            TZODSelectListItem item;
            item.FieldName = name;
            fields.Add(item);
        }
        return fields;
    }
};

// Each operation with and without ALL over the same inputs. NULL keys match
// NULL keys, and without ALL equal rows (NULLs included) come out once.
TEST_F(UnionTest, EachOperationWithAndWithoutAll) {
    struct Case {
        const char* Name;
        uint8_t Kind;
        bool Distinct;
        RowTable Expected;
    };
    const Case cases[] = {
        {"UNION ALL", TZODAOUnion::kUnion, false,
         {{"1", "a"}, {"1", "a"}, {"2", "b"}, {"2", "b"}, {"2", "b"}, {"3", "c"}, {"3", "c"}, {"4", "fifteen-letters"},
          {"5", "NULL"}, {"5", "NULL"}, {"NULL", "n"}, {"NULL", "n"}, {"NULL", "n"}}},
        {"UNION", TZODAOUnion::kUnion, true,
         {{"1", "a"}, {"2", "b"}, {"3", "c"}, {"4", "fifteen-letters"}, {"5", "NULL"}, {"NULL", "n"}}},
        {"INTERSECT ALL", TZODAOUnion::kIntersect, false,
         {{"2", "b"}, {"2", "b"}, {"5", "NULL"}, {"NULL", "n"}, {"NULL", "n"}}},
        {"INTERSECT", TZODAOUnion::kIntersect, true, {{"2", "b"}, {"5", "NULL"}, {"NULL", "n"}}},
        {"EXCEPT ALL", TZODAOUnion::kExcept, false, {{"1", "a"}, {"1", "a"}}},
        {"EXCEPT", TZODAOUnion::kExcept, true, {{"1", "a"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto node = Union(Scan("L"), Scan("R"), c.Kind, c.Distinct);
        Run(*node);
        EXPECT_EQ(SortedRows(*node), c.Expected);
        EXPECT_EQ(Columns(*node), (std::vector<std::string>{"ID", "Name"}));
    }
}

// The right operand's role: EXCEPT the other way round, and an empty input
// on either side.
TEST_F(UnionTest, EmptyInputsAndReversedOperands) {
    struct Case {
        const char* Name;
        const char* Left;
        const char* Right;
        uint8_t Kind;
        bool Distinct;
        RowTable Expected;
    };
    const Case cases[] = {
        {"R EXCEPT L", "R", "L", TZODAOUnion::kExcept, true, {{"3", "c"}, {"4", "fifteen-letters"}}},
        {"R EXCEPT ALL L", "R", "L", TZODAOUnion::kExcept, false,
         {{"3", "c"}, {"3", "c"}, {"4", "fifteen-letters"}}},
        {"INTERSECT empty right", "L", "Empty", TZODAOUnion::kIntersect, false, {}},
        {"INTERSECT empty left", "Empty", "L", TZODAOUnion::kIntersect, true, {}},
        {"EXCEPT empty right", "R", "Empty", TZODAOUnion::kExcept, false,
         {{"2", "b"}, {"3", "c"}, {"3", "c"}, {"4", "fifteen-letters"}, {"5", "NULL"}, {"NULL", "n"}}},
        {"UNION ALL empty left", "Empty", "R", TZODAOUnion::kUnion, false,
         {{"2", "b"}, {"3", "c"}, {"3", "c"}, {"4", "fifteen-letters"}, {"5", "NULL"}, {"NULL", "n"}}},
        {"UNION empty left", "Empty", "R", TZODAOUnion::kUnion, true,
         {{"2", "b"}, {"3", "c"}, {"4", "fifteen-letters"}, {"5", "NULL"}, {"NULL", "n"}}},
        {"UNION empty both", "Empty", "Empty", TZODAOUnion::kUnion, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto node = Union(Scan(c.Left), Scan(c.Right), c.Kind, c.Distinct);
        Run(*node);
        EXPECT_EQ(SortedRows(*node), c.Expected);
    }
}

// UNION ALL gives all left rows first, in their order, then all right rows.
TEST_F(UnionTest, UnionAllKeepsLeftRowsFirst) {
    MakeTable("Two", {{"ID", adtInteger}}, {{"9"}, {"8"}});
    MakeTable("Three", {{"ID", adtInteger}}, {{"1"}, {"7"}, {"1"}});
    auto node = Union(Scan("Two"), Scan("Three"), TZODAOUnion::kUnion, false);
    Run(*node);
    EXPECT_EQ(Rows(*node), (RowTable{{"9"}, {"8"}, {"1"}, {"7"}, {"1"}}));
}

// Rows that differ only in a NULL among several columns are not equal;
// rows equal with NULLs in the same places are, also when the duplicates
// come from different inputs and do not meet in input order.
TEST_F(UnionTest, NullsCompareEqualAcrossSeveralColumns) {
    MakeTable("A", {{"K", adtInteger}, {"V", adtString, 5}}, {{"1", std::nullopt}, {"1", "x"}});
    MakeTable("B", {{"K", adtInteger}, {"V", adtString, 5}},
              {{"0", "z"}, {"1", std::nullopt}, {std::nullopt, std::nullopt}, {"1", std::nullopt}});
    auto node = Union(Scan("A"), Scan("B"), TZODAOUnion::kUnion, true);
    Run(*node);
    EXPECT_EQ(SortedRows(*node), (RowTable{{"0", "z"}, {"1", "NULL"}, {"1", "x"}, {"NULL", "NULL"}}));
}

// The result column is as wide as the wider input column, so right values
// are not cut to the left column's size.
TEST_F(UnionTest, ColumnSizeIsTheLargerOfThePair) {
    auto node = Union(Scan("L"), Scan("R"), TZODAOUnion::kUnion, false);
    EXPECT_EQ(node->Fields[1].Size, 20);
    Run(*node);
    EXPECT_EQ(node->ResultTable->Cursor()->VisibleFieldDefs.GetFieldDef(1).Size, 20);
}

// CORRESPONDING pairs by name ignoring case and leaves out left columns
// without a partner; CORRESPONDING BY takes the listed common names.
TEST_F(UnionTest, CorrespondingPairsColumnsByName) {
    MakeTable("A", {{"ID", adtInteger}, {"Name", adtString, 10}, {"Extra", adtInteger}},
              {{"1", "a", "7"}, {"2", "b", "8"}});
    MakeTable("B", {{"name", adtString, 10}, {"id", adtInteger}}, {{"b", "2"}, {"c", "3"}});
    struct Case {
        const char* Name;
        std::optional<TZODFields> By;
        uint8_t Kind;
        bool Distinct;
        std::vector<std::string> Columns;
        RowTable Expected;
    };
    const Case cases[] = {
        {"CORRESPONDING UNION", std::nullopt, TZODAOUnion::kUnion, true, {"ID", "Name"},
         {{"1", "a"}, {"2", "b"}, {"3", "c"}}},
        {"CORRESPONDING UNION ALL", std::nullopt, TZODAOUnion::kUnion, false, {"ID", "Name"},
         {{"1", "a"}, {"2", "b"}, {"2", "b"}, {"3", "c"}}},
        {"CORRESPONDING INTERSECT", std::nullopt, TZODAOUnion::kIntersect, true, {"ID", "Name"}, {{"2", "b"}}},
        {"CORRESPONDING EXCEPT", std::nullopt, TZODAOUnion::kExcept, false, {"ID", "Name"}, {{"1", "a"}}},
        {"CORRESPONDING BY (NAME)", Names({"NAME"}), TZODAOUnion::kUnion, true, {"Name"}, {{"a"}, {"b"}, {"c"}}},
        {"CORRESPONDING BY (Extra, id)", Names({"Extra", "id"}), TZODAOUnion::kExcept, true, {"ID"}, {{"1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto node = Union(Scan("A"), Scan("B"), c.Kind, c.Distinct, true, c.By ? &*c.By : nullptr);
        Run(*node);
        EXPECT_EQ(Columns(*node), c.Columns);
        EXPECT_EQ(SortedRows(*node), c.Expected);
    }
}

TEST_F(UnionTest, PairingErrors) {
    MakeTable("Three", {{"ID", adtInteger}, {"Name", adtString, 10}, {"Extra", adtInteger}}, {});
    MakeTable("Other", {{"X", adtInteger}}, {});
    const TZODFields none;
    const TZODFields unknown = Names({"Nope"});
    ExpectError([&] { Union(Scan("Three"), Scan("L"), TZODAOUnion::kUnion, true); }, kErrUnionColumnCounts,
                "Error - different list lengths. L1 = 3, L2 = 2");
    ExpectError([&] { Union(Scan("L"), Scan("Three"), TZODAOUnion::kExcept, false); }, kErrUnionColumnCounts,
                "L1 = 2, L2 = 3");
    ExpectError([&] { Union(Scan("L"), Scan("R"), TZODAOUnion::kUnion, true, true, &none); },
                kErrUnionEmptyCorrespondingList, "Empty field list, item count = 0");
    ExpectError([&] { Union(Scan("L"), Scan("R"), TZODAOUnion::kUnion, true, true, &unknown); },
                kErrUnionNoColumnPairs, "Empty field list, item count = 0");
    ExpectError([&] { Union(Scan("L"), Scan("Other"), TZODAOUnion::kUnion, false, true); }, kErrUnionNoColumnPairs,
                "Empty field list, item count = 0");
    ExpectError([&] { Union(Scan("L"), Scan("R"), 3, false); }, kErrUnionInvalidKind, "Invalid union type = 3");
    // The inputs a failed union had opened are freed with it.
    auto materialised = std::make_unique<TZODAOTableExpr>(Scan("L"));
    SelectList(*materialised, {Expr("ID + 1", "Next")});
    ExpectError([&] { Union(std::move(materialised), Scan("L"), TZODAOUnion::kUnion, false); }, kErrUnionColumnCounts,
                "L1 = 1, L2 = 2");
    EXPECT_EQ(TempTableCount(), 0);
}

// BLOB and MEMO columns are carried with their whole values by every
// operation; they take no part in the comparisons (rows equal elsewhere
// are duplicates, the left one kept).
TEST_F(UnionTest, BlobAndMemoValuesAreCarried) {
    const std::string longMemo(3000, 'm');
    const std::string longBlob = std::string(2500, 'b') + "end";
    MakeTable("BA", {{"ID", adtInteger}, {"Note", adtMemo}, {"Data", adtBlob}},
              {{"1", longMemo, longBlob}, {"2", "short", std::nullopt}});
    MakeTable("BB", {{"ID", adtInteger}, {"Note", adtMemo}, {"Data", adtBlob}},
              {{"2", "short", "other"}, {"3", std::nullopt, "xyz"}});
    struct Case {
        const char* Name;
        uint8_t Kind;
        bool Distinct;
        RowTable Expected;
    };
    const Case cases[] = {
        {"UNION ALL", TZODAOUnion::kUnion, false,
         {{"1", longMemo, longBlob}, {"2", "short", "NULL"}, {"2", "short", "other"}, {"3", "NULL", "xyz"}}},
        {"UNION", TZODAOUnion::kUnion, true, {{"1", longMemo, longBlob}, {"2", "short", "NULL"}, {"3", "NULL", "xyz"}}},
        {"INTERSECT", TZODAOUnion::kIntersect, true, {{"2", "short", "NULL"}}},
        {"EXCEPT ALL", TZODAOUnion::kExcept, false, {{"1", longMemo, longBlob}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto node = Union(Scan("BA"), Scan("BB"), c.Kind, c.Distinct);
        Run(*node);
        EXPECT_EQ(Columns(*node), (std::vector<std::string>{"ID", "Note", "Data"}));
        EXPECT_EQ(SortedRows(*node), c.Expected);
    }
}

// Inputs with select lists of their own (materialised, columns under
// aliases): the union pairs their shown columns, names its columns after
// the left input's and orders the inputs by their stored fields.
TEST_F(UnionTest, MaterialisedInputsWithAliases) {
    auto left = std::make_unique<TZODAOTableExpr>(Scan("L"));
    SelectList(*left, {Col("Name", "Label"), Expr("ID * 10", "Tens")});
    auto right = std::make_unique<TZODAOTableExpr>(Scan("R"));
    SelectList(*right, {Col("Name"), Expr("ID * 10", "X")});
    auto node = Union(std::move(left), std::move(right), TZODAOUnion::kIntersect, true);
    Run(*node);
    EXPECT_EQ(Columns(*node), (std::vector<std::string>{"Label", "Tens"}));
    EXPECT_EQ(SortedRows(*node), (RowTable{{"NULL", "50"}, {"b", "20"}, {"n", "NULL"}}));
}

// A union as the input of another union.
TEST_F(UnionTest, NestedSetOperations) {
    auto inner = Union(Scan("L"), Scan("R"), TZODAOUnion::kUnion, true);
    auto node = Union(std::move(inner), Scan("L"), TZODAOUnion::kExcept, true);
    Run(*node);
    EXPECT_EQ(SortedRows(*node), (RowTable{{"3", "c"}, {"4", "fifteen-letters"}}));
    EXPECT_EQ(TempTableCount(), 1);
}

} // namespace
} // namespace zod::testing
