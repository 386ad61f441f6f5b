// Share counts in their pictures (see share_count_text.h).
#include "forms/stockoption/share_count_text.h"

#include "platform/base/currency.h"

#include <cmath>

namespace forms::stockoption {

bool IsWholeShareCount(double shares) { return std::floor(shares) == shares; }

std::string ShareCountPicture(const SharePictures& pictures, double shares) {
    return formkit::FormatAmountPicture(IsWholeShareCount(shares) ? pictures.whole : pictures.fraction,
                                        platform::Currency::FromDouble(shares));
}

std::string ShareCountText(const formkit::AmountZeroRules& rules, const SharePictures& pictures, double shares) {
    return formkit::FormatAmount(rules, IsWholeShareCount(shares) ? pictures.whole : pictures.fraction,
                                 platform::Currency::FromDouble(shares));
}

} // namespace forms::stockoption
