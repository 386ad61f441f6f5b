// The numeric functions ABS ... SQRT (operators 50 to 65).
#include "engine/sql/expressions/expr_node_numeric_function.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/types/decimal_round.h"
#include "engine/sql/expressions/expression_errors.h"
#include "engine/sql/expressions/function_values_internal.h"
#include "engine/sql/lexer/reserved_words.h"
#include "platform/base/exception.h"

#include <array>
#include <cmath>
#include <limits>
#include <random>

namespace zod {

namespace {

using function_values::PrepareResult;
using function_values::SetNullResult;

// The order must follow the operator codes, because FunctionName uses the distance from eoAbs as
// the index. ROUND, for example, is code 61 and so entry 11.
constexpr std::array<std::string_view, 16> kFunctionNames = {
    "ABS", "ACOS", "ASIN", "ATAN", "CEIL", "COS", "EXP", "FLOOR",
    "LOG", "POWER", "RAND", "ROUND", "SIGN", "SIN", "SQR", "SQRT"};

[[noreturn]] void RaiseNumericFunctionOverflow(uint8_t op) {
    throw EZODException::CreateFmt(kErrNumericFunctionOverflow, "Integer overflow in numeric operator '%s'",
                                   TZODExprNodeNumericFunction::FunctionName(op));
}

// The range of the integer base types (and of DATE and TIME, which hold
// 32-bit integers) that SQR and ABS keep their results in.
bool IntegerRange(uint8_t base, int64_t& low, int64_t& high) {
    // For any other type `low` and `high` are left untouched, so a caller may use them only after
    // a true result.
    switch (base) {
    case bdtShortInt: low = INT8_MIN; high = INT8_MAX; return true;
    case bdtSmallInt: low = INT16_MIN; high = INT16_MAX; return true;
    case bdtInteger:
    case bdtDate:
    case bdtTime: low = INT32_MIN; high = INT32_MAX; return true;
    case bdtLargeInt: low = INT64_MIN; high = INT64_MAX; return true;
    case bdtByte: low = 0; high = UINT8_MAX; return true;
    case bdtWord: low = 0; high = UINT16_MAX; return true;
    case bdtCardinal: low = 0; high = UINT32_MAX; return true;
    default: return false;
    }
}

bool IsFloatBase(uint8_t base) {
    return base == bdtSingle || base == bdtFloat || base == bdtExtended || base == bdtCurrency;
}

// The generator behind RAND: one per thread, seeded once from the system's
// entropy source.
int32_t RandomBelow(int32_t bound) {
    // A generator per thread needs no lock.
    thread_local std::mt19937 generator{std::random_device{}()};
    // Both limits of the distribution are inclusive, hence the minus one: a bound of 6 gives 0 to
    // 5. The bound must be at least 1, which GetFunctionValue ensures by answering 0 itself for
    // anything lower.
    return std::uniform_int_distribution<int32_t>(0, bound - 1)(generator);
}

} // namespace

std::string_view TZODExprNodeNumericFunction::FunctionName(uint8_t op) noexcept {
    if (op < eoAbs || op > eoSqrt) return "unknown";
    return kFunctionNames[static_cast<std::size_t>(op - eoAbs)];
}

bool TZODExprNodeNumericFunction::IsRoundingModeKeyword(int32_t keyword) noexcept {
    // This range test and the subtraction in RoundingModeOfKeyword need the keyword codes from
    // kwHALFEVEN to kwRNDUP to stay consecutive and in the order of the rounding modes.
    return keyword >= kwHALFEVEN && keyword <= kwRNDUP;
}

uint8_t TZODExprNodeNumericFunction::RoundingModeOfKeyword(int32_t keyword) noexcept {
    if (!IsRoundingModeKeyword(keyword)) return kDefaultRoundingMode;
    // HALFEVEN becomes 1 and RNDUP 9. Round casts the number straight to TZODRoundingMode, so the
    // two numberings must agree.
    return static_cast<uint8_t>(keyword - kwHALFEVEN + 1);
}

TZODVariant& TZODExprNodeNumericFunction::SetIntegerResult(TZODEvalState* state, long double value) {
    TZODVariant& out = ResultFor(state);
    // The test is written as a negation so that a NaN, which fails both comparisons, raises as
    // well. It must come before the cast, since converting a value outside the INTEGER range is
    // undefined in C++.
    if (!(value >= static_cast<long double>(INT32_MIN) && value <= static_cast<long double>(INT32_MAX)))
        RaiseNumericFunctionOverflow(Operator);
    PrepareResult(out, bdtInteger);
    out.SetAsInteger(static_cast<int32_t>(value));
    return out;
}

TZODVariant& TZODExprNodeNumericFunction::SetFloatResult(TZODEvalState* state, double value, bool pole) {
    TZODVariant& out = ResultFor(state);
    // The checks come before PrepareResult, so a bad value raises without being stored. `pole`
    // matters only for an infinity: POWER(10, 400) has a base other than zero and raises
    // EOverflow, while POWER(0, -1) raises EZeroDivide.
    if (std::isnan(value)) throw platform::EInvalidOp();
    if (std::isinf(value)) {
        if (pole) throw platform::EZeroDivide();
        throw platform::EOverflow();
    }
    PrepareResult(out, bdtFloat);
    out.SetAsDouble(value);
    return out;
}

TZODVariant& TZODExprNodeNumericFunction::Absolute(TZODEvalState* state, const TZODVariant& argument) {
    TZODVariant& out = ResultFor(state);
    if (argument.IsNull()) {
        SetNullResult(out, function_values::BaseTypeOf(argument, *Operand(0)));
        return out;
    }
    out.Assign(argument, true);
    int64_t low = 0, high = 0;
    if (IntegerRange(out.DataType(), low, high)) {
        const int64_t v = out.GetAsLargeInt();
        // For SHORTINT, -127 becomes 127 but -128 equals `low` and raises. Unsigned types do not
        // enter this branch, as their values are not below zero.
        if (v < 0) {
            // The most negative value has no positive counterpart in its type.
            if (v == low) RaiseNumericFunctionOverflow(Operator);
            out.Invert();
        }
        return out;
    }
    TZODVariant zero(bdtInteger);
    zero.SetAsInteger(0);
    if (out.Compare(zero, false, false, false) == 1) out.Invert();
    return out;
}

TZODVariant& TZODExprNodeNumericFunction::Square(TZODEvalState* state, const TZODVariant& argument) {
    TZODVariant& out = ResultFor(state);
    if (argument.IsNull()) {
        SetNullResult(out, function_values::BaseTypeOf(argument, *Operand(0)));
        return out;
    }
    out.Assign(argument, true);
    int64_t low = 0, high = 0;
    if (IntegerRange(out.DataType(), low, high)) {
        const int64_t v = out.DataType() == bdtDate   ? out.GetAsDate()
                          : out.DataType() == bdtTime ? out.GetAsTime()
                                                        : out.GetAsLargeInt();
        int64_t square = 0;
        // The 64-bit overflow test comes first because `square` is meaningless when it fails, and
        // for LARGEINT it is the only test that can catch anything. For a BYTE, 15 gives 225 and
        // passes, while 16 gives 256 and raises. All this happens before Multiply, so the typed
        // product stays in range.
        if (__builtin_mul_overflow(v, v, &square) || square < low || square > high) RaiseNumericFunctionOverflow(Operator);
    }
    out.Multiply(argument);
    // Floating-point types have no range check beforehand, so their overflow is seen afterwards as
    // a product that is not finite.
    if (IsFloatBase(out.DataType()) && !out.IsNull() && !std::isfinite(out.GetAsExtended()))
        throw platform::EOverflow();
    return out;
}

TZODVariant& TZODExprNodeNumericFunction::Round(TZODEvalState* state) {
    TZODVariant& out = ResultFor(state);
    const TZODVariant& x = Operand(0)->Evaluate(state);
    if (OperandCount() == 1) {
        if (x.IsNull()) {
            SetNullResult(out, bdtInteger);
            return out;
        }
        // Half-even rounding sends ROUND(2.5) to 2 and ROUND(3.5) to 4. SetIntegerResult then
        // checks the INTEGER range.
        return SetIntegerResult(state, DecimalRound(0, TZODRoundingMode::HalfEven, x.GetAsDouble()));
    }
    // The 0 for a NULL number is a filler that does not reach the result, because the test after
    // the digits are evaluated returns NULL.
    const double number = x.IsNull() ? 0 : x.GetAsDouble();
    const TZODVariant& digitsValue = Operand(1)->Evaluate(state);
    if (x.IsNull() || digitsValue.IsNull()) {
        SetNullResult(out, bdtFloat);
        return out;
    }
    const int32_t digits = digitsValue.GetAsInteger();
    uint8_t mode = kDefaultRoundingMode;
    // A missing third operand leaves HALFEVEN in force, and so does a code that is no
    // rounding-mode keyword.
    if (OperandCount() > 2 && Operand(2)) mode = RoundingModeOfKeyword(Operand(2)->Evaluate(state).GetAsInteger());

    // Where the number scaled to the rounding unit lies beyond 2^62, the
    // rounding moves it by less than half a unit of the double's last
    // place: the double is already its own rounded value. Returning it
    // spares the decimal rounding its 64-bit overflow (ROUND(1.5, 20)).
    const long double scaled = static_cast<long double>(number) * std::pow(10.0L, static_cast<long double>(digits));
    // ROUND(1.5, 20) scales to 1.5e20, above 2^62 (about 4.6e18), and returns 1.5 as it is.
    // ROUND(1.25, 1) scales to 12.5 and goes on to the decimal rounding. The negated comparison
    // also catches a NaN, which arises when a zero is multiplied by an infinite power of ten; the
    // zero is then returned.
    if (std::isfinite(number) && !(std::fabs(scaled) < 0x1p62L)) return SetFloatResult(state, number);
    return SetFloatResult(state, static_cast<double>(DecimalRound(digits, static_cast<TZODRoundingMode>(mode), number)));
}

TZODVariant& TZODExprNodeNumericFunction::GetFunctionValue(TZODEvalState* state) {
    TZODVariant& out = ResultFor(state);
    if (Operator < eoAbs || Operator > eoSqrt) return TZODExprNodeArithmetic::GetFunctionValue(state);
    // Round evaluates its operands itself, so it branches off before the shared evaluation of the
    // first operand below; otherwise that operand would be evaluated twice.
    if (Operator == eoRound) return Round(state);

    const TZODVariant& argument = Operand(0)->Evaluate(state);
    switch (Operator) {
    case eoAbs: return Absolute(state, argument);
    case eoSqr: return Square(state, argument);
    case eoRand: {
        if (argument.IsNull()) {
            SetNullResult(out, bdtInteger);
            return out;
        }
        const int32_t bound = argument.GetAsInteger();
        PrepareResult(out, bdtInteger);
        out.SetAsInteger(bound <= 0 ? 0 : RandomBelow(bound));
        return out;
    }
    case eoPower: {
        const TZODVariant& exponent = Operand(1)->Evaluate(state);
        if (argument.IsNull() || exponent.IsNull()) {
            SetNullResult(out, bdtFloat);
            return out;
        }
        const double base = argument.GetAsDouble();
        // A negative base with a fractional exponent makes std::pow return NaN, which
        // SetFloatResult turns into EInvalidOp.
        return SetFloatResult(state, std::pow(base, exponent.GetAsDouble()), base == 0);
    }
    default: break;
    }

    // A NULL result still needs a type, and it has to be the one GetFunctionDataType announces for
    // the operator.
    const bool integerResult = Operator == eoCeil || Operator == eoFloor || Operator == eoSign;
    if (argument.IsNull()) {
        SetNullResult(out, integerResult ? bdtInteger : bdtFloat);
        return out;
    }
    const double x = argument.GetAsDouble();
    switch (Operator) {
    case eoAcos: return SetFloatResult(state, std::acos(x));
    case eoAsin: return SetFloatResult(state, std::asin(x));
    case eoAtan: return SetFloatResult(state, std::atan(x));
    // The rounded value is what gets range-checked: CEIL(2147483647.5) is 2147483648 and raises,
    // while FLOOR of the same number is 2147483647 and passes.
    case eoCeil: return SetIntegerResult(state, std::ceil(static_cast<long double>(x)));
    case eoCos: return SetFloatResult(state, std::cos(x));
    case eoExp: return SetFloatResult(state, std::exp(x));
    case eoFloor: return SetIntegerResult(state, std::floor(static_cast<long double>(x)));
    case eoLog: return SetFloatResult(state, std::log(x), x == 0);
    case eoSign: return SetIntegerResult(state, x > 0 ? 1 : x < 0 ? -1 : 0);
    case eoSin: return SetFloatResult(state, std::sin(x));
    // ABS, SQR, RAND, POWER and ROUND have returned earlier, which leaves SQRT. A new operator
    // inside the code range would need its own case, or it would end up here.
    default: return SetFloatResult(state, std::sqrt(x)); // eoSqrt
    }
}

// These types must stay in step with what GetFunctionValue stores, NULL results included, because
// callers learn the type here without evaluating anything.
uint8_t TZODExprNodeNumericFunction::GetFunctionDataType() {
    switch (Operator) {
    case eoAbs:
    case eoSqr: return Operand(0)->GetDataType();
    case eoCeil:
    case eoFloor:
    case eoRand:
    case eoSign: return adtInteger;
    case eoRound: return OperandCount() == 1 ? adtInteger : adtFloat;
    case eoAcos:
    case eoAsin:
    case eoAtan:
    case eoCos:
    case eoExp:
    case eoLog:
    case eoPower:
    case eoSin:
    case eoSqrt: return adtFloat;
    default: return TZODExprNodeArithmetic::GetFunctionDataType();
    }
}

} // namespace zod
