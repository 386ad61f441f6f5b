// The property lines of the 1098 control report (see property_lines.h).
#include "forms/mortgage/property_lines.h"

#include "platform/text/trim.h"

namespace forms::mortgage {

std::vector<std::string> PropertyLines(bool sameAsPayer, const std::array<std::string, 5>& box8) {
    if (sameAsPayer) return {std::string(kSameAsPayer)};
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < box8.size(); ++i) {
        if (platform::TrimStr(box8[i]).empty()) continue;
        if (i >= 3 && lines.size() >= 3) continue;
        lines.push_back(box8[i]);
    }
    if (lines.empty()) lines.emplace_back(kPropertyMissing);
    return lines;
}

} // namespace forms::mortgage
