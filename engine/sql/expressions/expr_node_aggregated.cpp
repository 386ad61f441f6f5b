// Aggregate nodes: SUM, AVG, MIN, MAX, COUNT and COUNT(*) over a group.
#include "engine/sql/expressions/expr_node_aggregated.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/types/value_compare.h"
#include "engine/sql/expressions/expression_bindings.h"
#include "engine/sql/expressions/expression_errors.h"

#include <utility>

namespace zod {
namespace {

// Folds the records of a group into a running value, a running sum and a count, and turns these
// into a result when asked. They live in the evaluation state's slot for the node, or in the
// node's own fields when no slot applies, and AccumulatorFor makes that choice for the other
// methods. A group starts with ResetAggregate, takes one Accumulate per record and is read with
// Evaluate. DISTINCT adds a set of values already taken, held in the node and keyed by the same
// choice of group.
[[noreturn]] void RaiseUnknown(uint8_t op) {
    throw EZODException::CreateFmt(kErrAggregateUnknownOperator, "Unknown operator: '%s'", OperatorName(op));
}

// Relies on the integer type codes lying together between these two bounds.
bool IsIntegerBaseType(uint8_t t) { return (t >= bdtShortInt && t <= bdtCardinal); }

} // namespace

TZODExprNodeAggregated::TZODExprNodeAggregated(uint8_t op, std::unique_ptr<TZODExprNode> operand, bool distinct)
    : Distinct(distinct) {
    Operator = op;
    // COUNT(*) passes nullptr and so keeps an operand count of 0.
    if (operand) AddOperand(std::move(operand));
}

TZODExprNodeAggregated::TAccumulator TZODExprNodeAggregated::AccumulatorFor(TZODEvalState* state) {
    // A missing state, an unassigned slot or a slot beyond the state's range falls back to the
    // node's own fields. The result holds references, so writing through it changes the group
    // itself.
    if (state != nullptr && Slot >= 0 && Slot < state->SlotCount())
        return {state->SlotValue(Slot), state->SlotSum(Slot), state->SlotCounter(Slot)};
    return {Value, RunningSum, Count};
}

bool TZODExprNodeAggregated::TDistinctLess::operator()(const TZODVariant& a, const TZODVariant& b) const {
    // MIN and MAX compare ignoring case, this order does not: 'a' and 'A' are two DISTINCT values.
    return a.Compare(b, false, false, false) == crLess;
}

// Must use the same test as AccumulatorFor; otherwise the values taken and the totals would belong
// to different groups.
const TZODEvalState* TZODExprNodeAggregated::DistinctKey(TZODEvalState* state) const {
    // The same group AccumulatorFor chooses.
    return state != nullptr && Slot >= 0 && Slot < state->SlotCount() ? state : nullptr;
}

bool TZODExprNodeAggregated::TakeDistinct(TZODEvalState* state, const TZODVariant& value) {
    // The first value of a group creates its empty set here.
    TDistinctValues& seen = distinctSeen_[DistinctKey(state)];
    if (seen.find(value) != seen.end()) return false;
    // The set needs a value of its own, since the operand is evaluated again for the next record.
    TZODVariant copy;
    copy.Assign(value, true);
    seen.insert(std::move(copy));
    return true;
}

void TZODExprNodeAggregated::ResetAggregate(TZODEvalState* state) {
    // Without this, values from the previous group would be passed over in the next one.
    if (Distinct) distinctSeen_.erase(DistinctKey(state));
    TAccumulator a = AccumulatorFor(state);
    a.Count = 0;
    // Clearing to the present type leaves a NULL, which Accumulate reads as "no value yet".
    a.Value.Clear(a.Value.DataType());
    a.Sum.Clear(a.Sum.DataType());
}

void TZODExprNodeAggregated::Accumulate(TZODEvalState* state) {
    TAccumulator a = AccumulatorFor(state);
    // Handled before the operand checks because COUNT(*) has no operand; NULLs in the record make
    // no difference.
    if (Operator == eoAggCountAll) {
        ++a.Count;
        return;
    }
    // SUM to COUNT are consecutive codes, 34 to 38, so one range test rejects foreign ones before
    // the operand is evaluated.
    if (Operator < eoAggSum || Operator > eoAggCount) RaiseUnknown(Operator);
    if (OperandCount() < 1 || Operand(0) == nullptr) RaiseUnknown(Operator);
    const TZODVariant& operand = Operand(0)->Evaluate(state);
    // MIN and MAX come out the same with or without DISTINCT.
    if (Distinct && !operand.IsNull() && (Operator == eoAggSum || Operator == eoAggAvg || Operator == eoAggCount)) {
        // A non-numeric SUM or AVG value goes on to raise as without
        // DISTINCT; a value the group took already is passed over.
        const bool raisesBelow = Operator != eoAggCount && !operand.IsNumeric();
        // For 5, 5, 7 the second 5 returns here, so SUM gives 12, COUNT 2 and AVG 6. NULLs never
        // enter the set.
        if (!raisesBelow && !TakeDistinct(state, operand)) return;
    }
    switch (Operator) {
    case eoAggSum:
        if (operand.IsNull()) return;
        if (!operand.IsNumeric())
            throw EZODException::CreateFmt(kErrAggregateSumNotNumeric, "Not numeric argument in numeric operator '%s'",
                                           "SUM");
        // The first non-NULL value sets the type in which the sum goes on.
        if (a.Value.IsNull()) {
            a.Value.Assign(operand, true);
            // Integer sums are kept in 64 bits, the type SUM reports.
            if (IsIntegerBaseType(a.Value.DataType())) a.Value.ConvertToType(bdtLargeInt);
            return;
        }
        // Only a LARGEINT sum with an integer operand takes the checked path; other mixes go to
        // the typed value's Add.
        if (a.Value.DataType() == bdtLargeInt && IsIntegerBaseType(operand.DataType())) {
            int64_t sum = 0;
            // 9223372036854775807 plus 1 raises here. The total is stored only after the check, so
            // a raise leaves the old one in place.
            if (__builtin_add_overflow(a.Value.GetAsLargeInt(), operand.GetAsLargeInt(), &sum))
                throw EZODException::CreateFmt(kErrAggregateSumOverflow, "Integer overflow in numeric operator '%s'",
                                               "SUM");
            a.Value.SetAsLargeInt(sum);
            return;
        }
        a.Value.Add(operand);
        return;
    case eoAggAvg:
        if (operand.IsNull()) return;
        if (!operand.IsNumeric())
            throw EZODException::CreateFmt(kErrAggregateAvgNotNumeric, "Not numeric argument in numeric operator '%s'",
                                           "AVG");
        if (a.Sum.IsNull()) {
            a.Sum.Assign(operand, true);
            // Summing as FLOAT from the first value on keeps integer input out of integer
            // arithmetic.
            if (a.Sum.DataType() != bdtFloat) a.Sum.ConvertToType(bdtFloat);
        } else {
            a.Sum.Add(operand);
        }
        // Counts just the values added to the sum, so the divisor in Evaluate leaves NULLs out.
        ++a.Count;
        return;
    case eoAggMin:
        // A NULL operand may be assigned here too; the value then stays NULL and the next record
        // is taken in turn.
        if (a.Value.IsNull()) {
            a.Value.Assign(operand, true);
        } else if (!operand.IsNull() && operand.Compare(a.Value, true, false, true) == crLess) {
            a.Value.Assign(operand, true);
        }
        return;
    case eoAggMax:
        // Mirrors MIN: 3, NULL, 7 ends at 7, and equal values leave the first in place.
        if (a.Value.IsNull() || (!operand.IsNull() && operand.Compare(a.Value, true, false, true) == crGreater))
            a.Value.Assign(operand, true);
        return;
    case eoAggCount:
        if (!operand.IsNull()) ++a.Count;
        return;
    default: RaiseUnknown(Operator);
    }
}

TZODVariant& TZODExprNodeAggregated::Evaluate(TZODEvalState* state) {
    TAccumulator a = AccumulatorFor(state);
    switch (Operator) {
    case eoAggCount:
    case eoAggCountAll:
        // A value of another type or with a borrowed buffer is cleared to INTEGER before the count
        // is written into it.
        if (a.Value.DataType() != bdtInteger || a.Value.BufferBorrowed()) a.Value.Clear(bdtInteger);
        a.Value.SetAsInteger(a.Count);
        return a.Value;
    case eoAggAvg: {
        // Works on a copy, so the sum and count stay intact and the average can be read again or
        // accumulated further. Values 1, 2, NULL, 6 give 9 / 3 = 3.
        a.Value.Assign(a.Sum, true);
        // No values means a NULL of type FLOAT, returned before any division by a zero count.
        if (a.Value.IsNull()) {
            a.Value.Clear(bdtFloat);
            return a.Value;
        }
        TZODVariant count(bdtFloat);
        count.SetAsDouble(static_cast<double>(a.Count));
        a.Value.Divide(count);
        return a.Value;
    }
    // Returns the accumulator itself, so a later Accumulate or ResetAggregate changes what the
    // caller holds.
    case eoAggSum:
    case eoAggMin:
    case eoAggMax: return a.Value;
    default: RaiseUnknown(Operator);
    }
}

uint8_t TZODExprNodeAggregated::GetDataType() {
    switch (Operator) {
    case eoAggSum: {
        // A missing operand yields type 0, which falls through to LARGEINT.
        const uint8_t type = Operand(0) != nullptr ? Operand(0)->GetDataType() : 0;
        if (type == adtSingle || type == adtFloat || type == adtExtended || type == adtCurrency) return type;
        return adtLargeInt;
    }
    case eoAggAvg: return adtFloat;
    case eoAggMin:
    case eoAggMax:
        if (OperandCount() < 1 || Operand(0) == nullptr) RaiseUnknown(Operator);
        return Operand(0)->GetDataType();
    case eoAggCount:
    case eoAggCountAll: return adtInteger;
    default: RaiseUnknown(Operator);
    }
}

int32_t TZODExprNodeAggregated::GetDataSize() {
    if ((Operator == eoAggMin || Operator == eoAggMax) && OperandCount() > 0 && Operand(0) != nullptr)
        return Operand(0)->GetDataSize();
    return 0;
}

bool TZODExprNodeAggregated::IsComputableIn(TZODAOColumns* op, TZODAOColumns* otherOp, bool /*flag*/,
                                            TZODCursor* cursor) {
    // Without a grouping operator there is no group to accumulate over.
    if (op == nullptr || !op->IsGrouping()) return false;
    // The operand is read from every input row of the group, as a select
    // list's aggregate reads it: any input column, not only the grouped
    // columns a HAVING look-up is limited to.
    return TZODExprNode::IsComputableIn(op, otherOp, false, cursor);
}

// The names are ignored, so fields inside the operand never count against the aggregate.
bool TZODExprNodeAggregated::UsesOnlyFields(std::string_view) { return true; }

} // namespace zod
