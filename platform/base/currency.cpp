// Conversion of floating values to the fixed-point money value.
#include "platform/base/currency.h"

#include "platform/base/exception.h"

#include <cmath>

namespace platform {

Currency Currency::FromDouble(double value) {
    if (std::isnan(value)) throw EInvalidOp();
    const double scaled = value * static_cast<double>(kScale);
    double rounded = std::round(scaled); // halves away from zero ...
    if (std::fabs(scaled - std::trunc(scaled)) == 0.5)
        rounded = 2.0 * std::round(scaled / 2.0); // ... except exact halves: to even
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    constexpr double kLimit = 9223372036854775808.0;
    if (!(rounded < kLimit && rounded >= -kLimit)) throw EOverflow();
    return Currency(static_cast<int64_t>(rounded));
}

} // namespace platform
