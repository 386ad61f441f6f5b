// Aggregate nodes: SUM, AVG, MIN, MAX, COUNT and COUNT(*) over a group.
#include "engine/sql/expressions/expr_node_aggregated.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/types/value_compare.h"
#include "engine/sql/expressions/expression_bindings.h"

namespace zod {
namespace {

[[noreturn]] void RaiseUnknown(uint8_t op) {
    throw EZODException::CreateFmt(30134, "Unknown operator: '%s'", OperatorName(op));
}

bool IsIntegerBaseType(uint8_t t) { return (t >= bdtShortInt && t <= bdtCardinal); }

} // namespace

TZODExprNodeAggregated::TZODExprNodeAggregated(uint8_t op, std::unique_ptr<TZODExprNode> operand, bool distinct)
    : Distinct(distinct) {
    Operator = op;
    if (operand) AddOperand(std::move(operand));
}

void TZODExprNodeAggregated::ResetAggregate() {
    Count = 0;
    Value.Clear(Value.DataType());
    RunningSum.Clear(RunningSum.DataType());
}

void TZODExprNodeAggregated::Accumulate() {
    if (Operator == eoAggCountAll) {
        ++Count;
        return;
    }
    if (Operator < eoAggSum || Operator > eoAggCount) RaiseUnknown(Operator);
    if (OperandCount() < 1 || Operand(0) == nullptr) RaiseUnknown(Operator);
    const TZODVariant& operand = Operand(0)->GetValue();
    switch (Operator) {
    case eoAggSum:
        if (operand.IsNull()) return;
        if (!operand.IsNumeric())
            throw EZODException::CreateFmt(30132, "Not numeric argument in numeric operator '%s'", "SUM");
        if (Value.IsNull()) {
            Value.Assign(operand, true);
            // Integer sums are kept in 64 bits, the type SUM reports.
            if (IsIntegerBaseType(Value.DataType())) Value.ConvertToType(bdtLargeInt);
            return;
        }
        if (Value.DataType() == bdtLargeInt && IsIntegerBaseType(operand.DataType())) {
            int64_t sum = 0;
            if (__builtin_add_overflow(Value.GetAsLargeInt(), operand.GetAsLargeInt(), &sum))
                throw EZODException::CreateFmt(30135, "Integer overflow in numeric operator '%s'", "SUM");
            Value.SetAsLargeInt(sum);
            return;
        }
        Value.Add(operand);
        return;
    case eoAggAvg:
        if (operand.IsNull()) return;
        if (!operand.IsNumeric())
            throw EZODException::CreateFmt(30133, "Not numeric argument in numeric operator '%s'", "AVG");
        if (RunningSum.IsNull()) {
            RunningSum.Assign(operand, true);
            if (RunningSum.DataType() != bdtFloat) RunningSum.ConvertToType(bdtFloat);
        } else {
            RunningSum.Add(operand);
        }
        ++Count;
        return;
    case eoAggMin:
        if (Value.IsNull()) {
            Value.Assign(operand, true);
        } else if (!operand.IsNull() && operand.Compare(Value, true, false, true) == crLess) {
            Value.Assign(operand, true);
        }
        return;
    case eoAggMax:
        if (Value.IsNull() || (!operand.IsNull() && operand.Compare(Value, true, false, true) == crGreater))
            Value.Assign(operand, true);
        return;
    case eoAggCount:
        if (!operand.IsNull()) ++Count;
        return;
    default: RaiseUnknown(Operator);
    }
}

TZODVariant& TZODExprNodeAggregated::GetValue() {
    switch (Operator) {
    case eoAggCount:
    case eoAggCountAll:
        if (Value.DataType() != bdtInteger || Value.BufferBorrowed()) Value.Clear(bdtInteger);
        Value.SetAsInteger(Count);
        return Value;
    case eoAggAvg: {
        Value.Assign(RunningSum, true);
        if (Value.IsNull()) {
            Value.Clear(bdtFloat);
            return Value;
        }
        TZODVariant count(bdtFloat);
        count.SetAsDouble(static_cast<double>(Count));
        Value.Divide(count);
        return Value;
    }
    case eoAggSum:
    case eoAggMin:
    case eoAggMax: return Value;
    default: RaiseUnknown(Operator);
    }
}

uint8_t TZODExprNodeAggregated::GetDataType() {
    switch (Operator) {
    case eoAggSum: {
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

bool TZODExprNodeAggregated::IsComputableIn(TZODAOColumns* op, TZODAOColumns* otherOp, bool flag,
                                            TZODCursor* cursor) {
    if (op == nullptr || !op->IsGrouping()) return false;
    return TZODExprNode::IsComputableIn(op, otherOp, flag, cursor);
}

bool TZODExprNodeAggregated::UsesOnlyFields(std::string_view) { return true; }

} // namespace zod
