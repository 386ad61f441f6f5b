// Arithmetic nodes: n-ary sum, negation, product and quotient on typed
// values, with integer overflow reported instead of wrapped.
#include "engine/sql/expressions/expr_node_arithmetic.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/types/value_buffer.h"
#include "engine/foundation/types/value_compare.h"
#include "engine/sql/expressions/expression_errors.h"

#include <limits>

namespace zod {
namespace {

// An integer value read straight from its buffer (GetAsLargeInt would
// convert through a new buffer, on every record).
int64_t IntegerOf(const TZODVariant& value) {
    int64_t result = 0;
    return LoadIntegerValue(value.Data(), value.DataType(), result) ? result : value.GetAsLargeInt();
}

// Whether `a` op `b`, both of the common type INTEGER or LARGEINT, leaves
// that type's range; other types (which the typed value handles itself,
// or which wrap by definition, such as the unsigned ones that subtraction
// passes through) are not checked.
bool IntegerOverflows(uint8_t op, const TZODVariant& a, const TZODVariant& b) {
    if (a.IsNull() || b.IsNull()) return false;
    const uint8_t common = GetTypeCompatibility(a.DataType(), b.DataType(), false);
    if (common != bdtInteger && common != bdtLargeInt) return false;
    if (!IsNumericBaseType(a.DataType()) || !IsNumericBaseType(b.DataType())) return false;
    const int64_t x = IntegerOf(a);
    const int64_t y = IntegerOf(b);
    int64_t r = 0;
    const bool overflow64 = op == eoMultiply ? __builtin_mul_overflow(x, y, &r) : __builtin_add_overflow(x, y, &r);
    if (overflow64) return true;
    if (common == bdtInteger)
        return r < std::numeric_limits<int32_t>::min() || r > std::numeric_limits<int32_t>::max();
    return false;
}

[[noreturn]] void RaiseOverflow(uint8_t op) {
    throw EZODException::CreateFmt(op == eoMultiply ? kErrProductOverflow : kErrSumOverflow,
                                   "Integer overflow in numeric operator '%s'", OperatorName(op));
}

} // namespace

TZODVariant& TZODExprNodeArithmetic::Evaluate(TZODEvalState* state) {
    TZODVariant& out = ResultFor(state);
    const int32_t count = OperandCount();
    switch (Operator) {
    case eoAdd:
    case eoNegate:
    case eoMultiply:
    case eoDivide: break;
    default: return GetFunctionValue(state);
    }
    const bool unary = Operator == eoNegate;
    if (count < (unary ? 1 : 2) && !(Operator == eoAdd && count == 1))
        throw EZODException::CreateFmt(kErrArithmeticUnknownOperator, "Unknown operator: '%s'", OperatorName(Operator));
    for (int32_t i = 0; i < count; ++i)
        if (Operand(i) == nullptr)
            throw EZODException::CreateFmt(kErrArithmeticUnknownOperator, "Unknown operator: '%s'",
                                           OperatorName(Operator));

    out.Assign(Operand(0)->Evaluate(state), true);
    switch (Operator) {
    case eoAdd:
        for (int32_t i = 1; i < count; ++i) {
            const TZODVariant& next = Operand(i)->Evaluate(state);
            if (IntegerOverflows(eoAdd, out, next)) RaiseOverflow(eoAdd);
            out.Add(next);
        }
        break;
    case eoNegate: out.Invert(); break;
    case eoMultiply: {
        const TZODVariant& next = Operand(1)->Evaluate(state);
        if (IntegerOverflows(eoMultiply, out, next)) RaiseOverflow(eoMultiply);
        out.Multiply(next);
        break;
    }
    case eoDivide: out.Divide(Operand(1)->Evaluate(state)); break;
    default: break;
    }
    return out;
}

uint8_t TZODExprNodeArithmetic::GetDataType() {
    switch (Operator) {
    case eoAdd:
    case eoNegate:
    case eoMultiply:
    case eoDivide: return TZODExprNode::GetDataType();
    default: return GetFunctionDataType();
    }
}

TZODVariant& TZODExprNodeArithmetic::GetFunctionValue(TZODEvalState* /*state*/) {
    throw EZODException::CreateFmt(kErrArithmeticUnknownOperator, "Unknown operator: '%s'", OperatorName(Operator));
}

uint8_t TZODExprNodeArithmetic::GetFunctionDataType() { return TZODExprNode::GetDataType(); }

} // namespace zod
