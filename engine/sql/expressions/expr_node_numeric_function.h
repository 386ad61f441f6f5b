// TZODExprNodeNumericFunction: the numeric functions, arithmetic nodes with
// operator codes 50 to 65 (ABS, ACOS, ASIN, ATAN, CEIL, COS, EXP, FLOOR,
// LOG, POWER, RAND, ROUND, SIGN, SIN, SQR, SQRT in this order). Operands:
// the argument; POWER a second (the exponent); ROUND optionally the digits
// and a constant holding the rounding-mode keyword's code (kwHALFEVEN ...
// kwRNDUP of reserved_words.h).
//
// The argument is read as a FLOAT except where stated. A NULL argument (or
// a NULL exponent, digit count or RAND bound) gives NULL of the result
// type. Results are never wrapped or left as NaN or infinity:
//  - CEIL, FLOOR and one-argument ROUND give INTEGER; a result outside
//    -2147483648..2147483647 raises 30507 "Integer overflow in numeric
//    operator '%s'" with the function's name;
//  - ABS and SQR keep the argument's type; for an integer type, ABS of its
//    most negative value and SQR whose square leaves the type raise 30507;
//  - a floating-point function whose result is not a finite number raises
//    the platform's error: EZeroDivide for a pole (LOG(0), POWER(0, -1)),
//    EOverflow for a result too large (EXP(1000)), EInvalidOp for an
//    argument outside the domain (SQRT(-1), ACOS(2), LOG(-1)).
// RAND(n) draws from a per-thread Mersenne twister seeded once from the
// system's entropy source; n (read as INTEGER) of 0 or less gives 0.
// Not thread-safe: a tree is used by one thread at a time.
#pragma once

#include "engine/sql/expressions/expr_node_arithmetic.h"

#include <memory>
#include <string_view>

namespace zod {

class TZODExprNodeNumericFunction : public TZODExprNodeArithmetic {
public:
    using TZODExprNodeArithmetic::TZODExprNodeArithmetic;

    // The rounding mode ROUND uses when no mode keyword is given.
    static constexpr uint8_t kDefaultRoundingMode = 1; // HALFEVEN

    // The function's name for messages ("ABS" ... "SQRT"); "unknown" for any
    // other operator. Never raises.
    static std::string_view FunctionName(uint8_t op) noexcept;

    // Whether keyword `keyword` is one of HALFEVEN ... RNDUP; its rounding
    // mode number (1..9) then is RoundingModeOfKeyword.
    static bool IsRoundingModeKeyword(int32_t keyword) noexcept;
    static uint8_t RoundingModeOfKeyword(int32_t keyword) noexcept;

protected:
    // Operators 50 to 65 as described above; any other raises 30121
    // "Unknown operator: '%s'".
    TZODVariant& GetFunctionValue(TZODEvalState* state) override;
    // The functions but RAND (which draws from the process's generator).
    bool KeepsStateApart() const override {
        return Operator >= eoAbs && Operator <= eoSqrt && Operator != eoRand;
    }
    // ABS and SQR: the argument's type; CEIL, FLOOR, RAND, SIGN: INTEGER;
    // ROUND: INTEGER with one operand, else FLOAT; the others FLOAT. Any
    // other operator: the base rule.
    uint8_t GetFunctionDataType() override;

private:
    TZODVariant& Round(TZODEvalState* state);
    TZODVariant& Square(TZODEvalState* state, const TZODVariant& argument);
    TZODVariant& Absolute(TZODEvalState* state, const TZODVariant& argument);
    // Stores `value` as an INTEGER; 30507 when it is out of range.
    TZODVariant& SetIntegerResult(TZODEvalState* state, long double value);
    // Stores `value` as a FLOAT. A NaN raises platform::EInvalidOp; an
    // infinity EZeroDivide when `pole` (a finite argument at a pole of the
    // function), else EOverflow.
    TZODVariant& SetFloatResult(TZODEvalState* state, double value, bool pole = false);
};

} // namespace zod
