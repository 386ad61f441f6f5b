// The aggregate node on its own: DISTINCT applied to COUNT, SUM and AVG
// (and harmless for MIN and MAX), the values over no rows or only NULLs,
// the fraction of AVG over integers, a reset starting a new group, and
// DISTINCT groups accumulated in two evaluation states at once.
#include "engine/sql/expressions/eval_state.h"
#include "engine/sql/expressions/expr_node_aggregated.h"
#include "engine/sql/expressions/expr_node_const.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zod {
namespace {

std::string AggregateText(const TZODVariant& value) { return value.IsNull() ? "NULL" : value.GetAsString(); }

// One aggregate over a constant operand that the test sets before each
// accumulation.
struct AggregateOverValues {
    explicit AggregateOverValues(uint8_t op, bool distinct) {
        auto source = std::make_unique<TZODExprNodeConst>();
        input = source.get();
        node = std::make_unique<TZODExprNodeAggregated>(op, std::move(source), distinct);
    }
    void Take(TZODEvalState* state, std::optional<int32_t> value) {
        input->Value.Clear(bdtInteger);
        if (value) input->Value.SetAsInteger(*value);
        node->Accumulate(state);
    }
    std::string Over(const std::vector<std::optional<int32_t>>& values) {
        node->ResetAggregate();
        for (const auto& value : values) Take(nullptr, value);
        return AggregateText(node->GetValue());
    }

    TZODExprNodeConst* input = nullptr;
    std::unique_ptr<TZODExprNodeAggregated> node;
};

TEST(AggregateNodeDistinct, EachAggregateWithAndWithoutDistinct) {
    const std::vector<std::optional<int32_t>> values = {2, 2, std::nullopt, 3, 2, std::nullopt};
    struct Case {
        uint8_t Op;
        const char* Plain;
        const char* Distinct;
    };
    const Case cases[] = {
        {eoAggCount, "4", "2"}, {eoAggSum, "9", "5"}, {eoAggAvg, "2.25", "2.5"},
        {eoAggMin, "2", "2"},   {eoAggMax, "3", "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(OperatorName(c.Op));
        EXPECT_EQ(AggregateOverValues(c.Op, false).Over(values), c.Plain);
        EXPECT_EQ(AggregateOverValues(c.Op, true).Over(values), c.Distinct);
    }
}

// Over no values or only NULLs COUNT gives 0 and the others NULL, with or
// without DISTINCT; AVG of the integers 1 and 2 is 1.5.
TEST(AggregateNodeDistinct, NoValuesAndFractions) {
    for (bool distinct : {false, true}) {
        SCOPED_TRACE(distinct);
        for (const std::vector<std::optional<int32_t>>& values :
             {std::vector<std::optional<int32_t>>{}, std::vector<std::optional<int32_t>>{std::nullopt, std::nullopt}}) {
            EXPECT_EQ(AggregateOverValues(eoAggCount, distinct).Over(values), "0");
            for (uint8_t op : {eoAggSum, eoAggAvg, eoAggMin, eoAggMax})
                EXPECT_EQ(AggregateOverValues(op, distinct).Over(values), "NULL") << OperatorName(op);
        }
        AggregateOverValues average(eoAggAvg, distinct);
        EXPECT_EQ(average.Over({1, 2}), "1.5");
        EXPECT_EQ(average.node->GetDataType(), adtFloat);
    }
}

// A reset starts a new group: values the last group took count again.
TEST(AggregateNodeDistinct, ResetForgetsTheValuesTaken) {
    AggregateOverValues count(eoAggCount, true);
    EXPECT_EQ(count.Over({1, 1, 2}), "2");
    EXPECT_EQ(count.Over({1, 2, 2, 3}), "3");
}

// Two groups accumulated through one node in two states keep their
// DISTINCT values apart, and apart from the node's own group.
TEST(AggregateNodeDistinct, StatesKeepTheirOwnValues) {
    AggregateOverValues sum(eoAggSum, true);
    EXPECT_FALSE(sum.node->KeepsStateApart());
    EXPECT_TRUE(AggregateOverValues(eoAggSum, false).node->KeepsStateApart());
    sum.node->Slot = 0;
    TZODEvalState a;
    TZODEvalState b;
    a.ReserveSlots(1);
    b.ReserveSlots(1);
    sum.node->ResetAggregate(&a);
    sum.node->ResetAggregate(&b);
    sum.node->ResetAggregate(nullptr);
    for (int32_t v : {5, 5, 7}) sum.Take(&a, v);
    for (int32_t v : {5, 1, 1}) sum.Take(&b, v);
    sum.Take(nullptr, 7);
    EXPECT_EQ(AggregateText(sum.node->Evaluate(&a)), "12");
    EXPECT_EQ(AggregateText(sum.node->Evaluate(&b)), "6");
    EXPECT_EQ(AggregateText(sum.node->GetValue()), "7");
}

} // namespace
} // namespace zod
