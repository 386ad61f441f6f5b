// Decimal rounding under the ten rounding modes (see decimal_round.h).
// All arithmetic is in extended precision (x87 80-bit long double); the
// integer step rounds to nearest with ties to even, as the processor does
// under the default rounding mode.
#include "engine/foundation/types/decimal_round.h"

#include "platform/base/exception.h"

#include <cmath>

namespace zod {

namespace {

// Rounds x to a signed 64-bit integer, ties to even. A result outside the
// 64-bit range (or a NaN) is an invalid operation, as the processor's integer
// store reports it.
int64_t RoundToInt64(long double x) {
    const long double r = std::rint(x);
    if (!(r >= -0x1p63L && r < 0x1p63L)) {
        throw platform::EInvalidOp();
    }
    return static_cast<int64_t>(r);
}

// 10^n, multiplied up one factor at a time in extended precision.
long double PowerOfTen(uint32_t n) {
    long double p = 1;
    for (uint32_t i = 0; i < n; ++i) {
        p *= 10;
        if (std::isinf(p)) {
            throw platform::EOverflow();
        }
    }
    return p;
}

} // namespace

long double DecimalRoundExt(int digits, TZODRoundingMode mode, double maxRelErr, long double value) {
    if (!std::isfinite(value) || mode == TZODRoundingMode::None) {
        return value;
    }
    const uint32_t places = digits < 0 ? 0u - static_cast<uint32_t>(digits) : static_cast<uint32_t>(digits);
    const long double p = PowerOfTen(places);
    const long double tolerance = std::fabs(value * maxRelErr);
    long double y;
    long double e;
    if (digits >= 0) {
        y = value * p;
        e = tolerance * p;
    } else {
        y = value / p;
        e = tolerance / p;
    }
    if (std::isinf(y) || std::isinf(e)) {
        throw platform::EOverflow();
    }
    // From |Y| of about 9e14 on, the tolerance reaches half a unit: every
    // value, whole numbers included, would lie "on a tie", and 1e16 would
    // round to 10000000000000005 under HalfUp. There the tolerance is dropped
    // and Y is rounded exactly as the mode says (ties included).
    const bool exact = e >= 0.5L;
    const long double a = std::fabs(y);

    int64_t r;
    bool magnitude = false; // the mode worked on |Y|
    switch (mode) {
    case TZODRoundingMode::HalfEven:
        if (exact) {
            r = RoundToInt64(y);
        } else {
            r = RoundToInt64(y - e);
            if (r % 2 != 0) {
                r = RoundToInt64(y + e);
            }
        }
        break;
    case TZODRoundingMode::HalfPos:
        r = RoundToInt64(exact ? std::floor(y + 0.5L) : y + e);
        break;
    case TZODRoundingMode::HalfNeg:
        r = RoundToInt64(exact ? std::ceil(y - 0.5L) : y - e);
        break;
    case TZODRoundingMode::HalfDown:
        r = RoundToInt64(exact ? std::ceil(a - 0.5L) : a - e);
        magnitude = true;
        break;
    case TZODRoundingMode::HalfUp:
        r = RoundToInt64(exact ? std::floor(a + 0.5L) : a + e);
        magnitude = true;
        break;
    case TZODRoundingMode::RndNeg:
        r = RoundToInt64(exact ? std::floor(y) : y + e - 0.5L);
        break;
    case TZODRoundingMode::RndPos:
        r = RoundToInt64(exact ? std::ceil(y) : y - e + 0.5L);
        break;
    case TZODRoundingMode::RndDown:
        r = RoundToInt64(exact ? std::trunc(a) : a + e - 0.5L);
        magnitude = true;
        break;
    case TZODRoundingMode::RndUp:
        r = RoundToInt64(exact ? std::ceil(a) : a - e + 0.5L);
        magnitude = true;
        break;
    default:
        r = RoundToInt64(y);
        break;
    }

    long double result = digits >= 0 ? static_cast<long double>(r) / p : static_cast<long double>(r) * p;
    if (magnitude && value < 0) {
        result = -result;
    }
    return result;
}

long double DecimalRound(int digits, TZODRoundingMode mode, double value) {
    return DecimalRoundExt(digits, mode, DecimalRoundMaxRelErr, value);
}

} // namespace zod
