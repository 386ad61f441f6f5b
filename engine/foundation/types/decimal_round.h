// Decimal rounding of floating-point values to a number of decimal places
// under one of ten rounding modes, with a relative tolerance so that values
// meant to lie on a half (2.675 held as 2.67499999...) round as their decimal
// notation suggests. The SQL function ROUND and its mode keywords (HALFEVEN
// ... RNDUP) use it. Pure functions; safe from any thread.
// Precondition for every routine: the floating-point rounding mode is the
// default (round to nearest).
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <string_view>

namespace zod {

// The rounding modes, numbered as stored and as the SQL keywords name them.
enum class TZODRoundingMode : uint8_t {
    None = 0,
    HalfEven = 1,
    HalfPos = 2,
    HalfNeg = 3,
    HalfDown = 4,
    HalfUp = 5,
    RndNeg = 6,
    RndPos = 7,
    RndDown = 8,
    RndUp = 9
};

// Name and description of one rounding mode.
struct TZODRoundingModeInfo {
    std::string_view Name;
    std::string_view Description;
};

// Indexed by mode number 0..9.
inline constexpr std::array<TZODRoundingModeInfo, 10> RoundingModeTable = {{
    {"None", "No rounding."},
    {"HalfEven", "Round to nearest or to even whole number (a.k.a Bankers) "},
    {"HalfPos", "Round to nearest or toward positive"},
    {"HalfNeg", "Round to nearest or toward negative"},
    {"HalfDown", "Round to nearest or toward zero"},
    {"HalfUp", "Round to nearest or away from zero"},
    {"RndNeg", "Round toward negative. (a.k.a. Floor) "},
    {"RndPos", "Round toward positive. (a.k.a. Ceil ) "},
    {"RndDown", "Round toward zero. (a.k.a. Trunc) "},
    {"RndUp", "Round away from zero."},
}};

// The relative tolerance DecimalRound applies: 5.481726184209375e-16.
inline constexpr double DecimalRoundMaxRelErr = std::bit_cast<double>(uint64_t{0x3CC3C0000001E5ED});

// Returns `value` rounded to `digits` decimal places under `mode`; negative
// digits round to the left of the point (−2 rounds to hundreds). `maxRelErr`
// is the relative tolerance within which a value counts as lying on a tie.
// Returns `value` unchanged when it is an infinity or a NaN, or when mode is
// None. Where the tolerance (|value × maxRelErr| at the scale of the rounding
// unit) reaches half a unit, it is dropped and the value is rounded exactly as
// the mode says, so that large whole numbers stay whole. A mode number
// outside 0..9 rounds to nearest, ties to even, without tolerance.
// Raises platform::EOverflow when 10^|digits| or the scaled value overflows
// extended precision, and platform::EInvalidOp when the scaled value does not
// fit a signed 64-bit integer (|value × 10^digits| about 9.2e18 or more).
long double DecimalRoundExt(int digits, TZODRoundingMode mode, double maxRelErr, long double value);

// Returns DecimalRoundExt(digits, mode, DecimalRoundMaxRelErr, value).
long double DecimalRound(int digits, TZODRoundingMode mode, double value);

} // namespace zod
