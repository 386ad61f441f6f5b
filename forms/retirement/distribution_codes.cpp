// Box 7's distribution codes (see distribution_codes.h).
#include "forms/retirement/distribution_codes.h"

#include "platform/text/trim.h"

#include <algorithm>
#include <string>

namespace forms::retirement {

bool IsBadDistributionCode(std::string_view code) {
    const std::string trimmed = platform::TrimStr(code);
    return !trimmed.empty() &&
           std::find(std::begin(kDistributionCodes), std::end(kDistributionCodes), trimmed) ==
               std::end(kDistributionCodes);
}

bool PrintZeroTaxable(std::string_view code, int64_t gross) {
    const std::string trimmed = platform::TrimStr(code);
    if (trimmed.empty()) return false;
    if (trimmed.find_first_of("6GHNRW") != std::string::npos) return true;
    return gross > 0 && (trimmed == "8" || trimmed == "J");
}

} // namespace forms::retirement
