// The 1098 post's own checks (see coop_entry_checks.h).
#include "forms/mortgage/coop_entry_checks.h"

#include "platform/text/trim.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace forms::mortgage {

double CoopNumber(std::string_view typed) {
    std::string text = platform::TrimStr(std::string(typed));
    text.erase(std::remove(text.begin(), text.end(), ','), text.end());
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole text must be consumed: "1,250.5" loses its comma and reads 1250.5, while "12a"
    // stops at the letter and gives 0. So does "+5", as from_chars takes no plus sign.
    if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value)) return 0;
    return value;
}

std::optional<CoopRefusal> FirstCoopRefusal(const CoopEntry& entry, const CoopBounds& bounds) {
    // The presence of both dates is tested first, so an absent one is never dereferenced and the
    // period is refused.
    const bool periodFits = entry.from && entry.to && bounds.yearStart <= *entry.from && *entry.from <= *entry.to &&
                            *entry.to <= bounds.yearEnd;
    if (!periodFits) return CoopRefusal{kPeriodRefused, "OwnedFrom"};
    const double shares = CoopNumber(entry.shares);
    // Blank or unreadable shares read 0 and pass here; a negative number does not.
    if (shares < 0 || shares > bounds.totalShares) return CoopRefusal{kSharesRefused, "TotalShares"};
    const double maintenance = CoopNumber(entry.maintenance);
    if (maintenance < 0 || maintenance > 100) return CoopRefusal{kMaintenanceRefused, "MntPaidPct"};
    return std::nullopt;
}

int32_t StoredNumProperties(int32_t typed) { return std::clamp(typed, 1, 9999); }

} // namespace forms::mortgage
