// Conversion of floating values to the fixed-point money value.
#include "platform/base/currency.h"

#include "platform/base/exception.h"

#include <cmath>
#include <cstdint>

namespace platform {

Currency Currency::FromDouble(double value) {
    if (std::isnan(value)) throw EInvalidOp();
    const double scaled = value * static_cast<double>(kScale);
    // Below 2^52 the whole part and the rest are exact in integers and
    // doubles, so the rounding needs no library call: to the nearest, exact
    // halves to the even neighbour. From 2^52 on every double is whole.
    constexpr double kEveryDoubleWhole = 4503599627370496.0; // 2^52
    if (scaled < kEveryDoubleWhole && scaled > -kEveryDoubleWhole) {
        int64_t rounded = static_cast<int64_t>(scaled); // toward zero
        const double rest = scaled - static_cast<double>(rounded);
        const bool odd = (rounded & 1) != 0;
        if (rest > 0.5 || (rest == 0.5 && odd))
            ++rounded;
        else if (rest < -0.5 || (rest == -0.5 && odd))
            --rounded;
        return Currency(rounded);
    }
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    constexpr double kLimit = 9223372036854775808.0;
    if (!(scaled < kLimit && scaled >= -kLimit)) throw EOverflow();
    return Currency(static_cast<int64_t>(scaled));
}

} // namespace platform
