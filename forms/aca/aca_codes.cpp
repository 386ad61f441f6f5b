// The code sets' membership tests (see aca_codes.h).
#include "forms/aca/aca_codes.h"

#include <algorithm>

namespace forms::aca {

bool IsIn(std::span<const std::string_view> set, std::string_view code) noexcept {
    return std::find(set.begin(), set.end(), code) != set.end();
}

bool PartTwoApplies(std::string_view origin) noexcept { return IsIn(kPartTwoOrigins, origin); }

} // namespace forms::aca
