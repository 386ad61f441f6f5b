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
// COUNT(*) has no operand, the others one. With DISTINCT (COUNT, SUM and
// AVG; MIN and MAX are the same either way) a value equal to one the group
// already took is passed over; the values taken are kept per group (per
// evaluation state, or for the node's own group), so such a node keeps
// data of its own besides its state slot.
// Not thread-safe.
#pragma once

#include "engine/sql/expressions/expr_node.h"

#include <map>
#include <set>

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
    // False for a DISTINCT aggregate, whose values taken live in the node.
    bool KeepsStateApart() const override { return !Distinct; }
    bool HasAggregate() override { return true; }
    bool IsCountAll() override { return Operator == eoAggCountAll; }
    using TZODExprNode::Accumulate;
    using TZODExprNode::ResetAggregate;
    using TZODExprNode::SetAggregateCount;
    // Count 0, value NULL, running sum NULL (in `state`'s slot, or in the
    // node's Count, Value and RunningSum without a state); a DISTINCT
    // aggregate forgets the values the group took.
    void ResetAggregate(TZODEvalState* state) override;
    // Evaluates the operand once and takes its value into the aggregate
    // (under DISTINCT only a value the group has not taken yet).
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
    // False unless `op` is a grouping operator; then the operands' answer,
    // looked up among all of its input columns (`flag` is not passed on).
    bool IsComputableIn(TZODAOColumns* op, TZODAOColumns* otherOp, bool flag, TZODCursor* cursor) override;
    // True.
    bool UsesOnlyFields(std::string_view names) override;

    int32_t Count = 0;
    // DISTINCT preceded the argument: each distinct non-NULL value counts
    // once.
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
    // Whether `value` (not NULL) is new to the group accumulated with
    // `state`; a new value is remembered.
    bool TakeDistinct(TZODEvalState* state, const TZODVariant& value);
    // The key of the group `state` accumulates in (nullptr: the node's own).
    const TZODEvalState* DistinctKey(TZODEvalState* state) const;

    // Orders values as DISTINCT compares them: case-sensitive, by the
    // typed value's comparison.
    struct TDistinctLess {
        bool operator()(const TZODVariant& a, const TZODVariant& b) const;
    };
    using TDistinctValues = std::set<TZODVariant, TDistinctLess>;
    // The values each group took, by the state it accumulates in (nullptr:
    // the node's own group).
    std::map<const TZODEvalState*, TDistinctValues> distinctSeen_;
};

} // namespace zod
