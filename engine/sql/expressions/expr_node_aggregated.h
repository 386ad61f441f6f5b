// TZODExprNodeAggregated: the aggregates SUM (34), AVG (35), MIN (36), MAX
// (37), COUNT (38) and COUNT(*) (39) over the records of a group. The
// grouping operator resets them at the start of each group, lets them
// accumulate once per record and reads their values:
//   SUM  the sum of the non-NULL values (NULL when there were none);
//        integer values are summed as LARGEINT, whose overflow raises 30135
//        "Integer overflow in numeric operator '%s'" ("SUM");
//   AVG  the sum of the non-NULL values (as FLOAT) divided by their count;
//   MIN, MAX  the least and greatest non-NULL value (texts ignoring case);
//   COUNT     the number of non-NULL values; COUNT(*) of records.
// COUNT(*) has no operand, the others one.
// Not thread-safe.
#pragma once

#include "engine/sql/expressions/expr_node.h"

namespace zod {

class TZODExprNodeAggregated : public TZODExprNode {
public:
    // An aggregate `op` (34..39) over `operand` (nullptr for COUNT(*)).
    TZODExprNodeAggregated(uint8_t op, std::unique_ptr<TZODExprNode> operand, bool distinct);

    const char* ClassName() const override { return "TZODExprNodeAggregated"; }

    // COUNT and COUNT(*): the count as INTEGER; AVG: the running sum
    // divided by the count (FLOAT; NULL without values); SUM, MIN, MAX: the
    // value accumulated. Raises 30134 "Unknown operator: '%s'" for a
    // foreign code.
    TZODVariant& GetValue() override { return Evaluate(nullptr); }
    // The same for the group accumulated in `state` (its slot for the node).
    TZODVariant& Evaluate(TZODEvalState* state) override;
    bool KeepsStateApart() const override { return true; }
    bool HasAggregate() override { return true; }
    bool IsCountAll() override { return Operator == eoAggCountAll; }
    using TZODExprNode::Accumulate;
    using TZODExprNode::ResetAggregate;
    using TZODExprNode::SetAggregateCount;
    // Count 0, value NULL, running sum NULL (in `state`'s slot, or in the
    // node's Count, Value and RunningSum without a state).
    void ResetAggregate(TZODEvalState* state) override;
    // Evaluates the operand once and takes its value into the aggregate.
    // Raises 30132 (SUM) and 30133 (AVG) "Not numeric argument in numeric
    // operator '%s'" for a non-numeric value, 30134 for a foreign code,
    // 30135 for a SUM beyond the 64-bit range.
    void Accumulate(TZODEvalState* state) override;
    void SetAggregateCount(TZODEvalState* state, int32_t count) override { AccumulatorFor(state).Count = count; }
    // SUM: the operand's type when SINGLE, FLOAT, EXTENDED or CURRENCY,
    // else LARGEINT; AVG: FLOAT; MIN, MAX: the operand's type; COUNT and
    // COUNT(*): INTEGER.
    uint8_t GetDataType() override;
    // MIN and MAX: the operand's size; otherwise 0.
    int32_t GetDataSize() override;
    // False unless `op` is a grouping operator; then the operands' answer.
    bool IsComputableIn(TZODAOColumns* op, TZODAOColumns* otherOp, bool flag, TZODCursor* cursor) override;
    // True.
    bool UsesOnlyFields(std::string_view names) override;

    int32_t Count = 0;
    // DISTINCT preceded the argument (recorded, not applied).
    bool Distinct = false;
    // AVG's running sum.
    TZODVariant RunningSum;

private:
    // Where an evaluation with `state` accumulates: the state's slot for
    // the node, or the node's own fields.
    struct TAccumulator {
        TZODVariant& Value;
        TZODVariant& Sum;
        int32_t& Count;
    };
    TAccumulator AccumulatorFor(TZODEvalState* state);
};

} // namespace zod
