// The FIPS codes of one run's states (see state_fips_lookup.h).
#include "formkit/window/state_fips_lookup.h"

#include "datamodel/state_fips_code.h"
#include "platform/text/trim.h"

#include <utility>

namespace formkit {

const std::string& StateFipsLookup::Of(const std::string& state) {
    if (const auto found = codes_.find(state); found != codes_.end()) return found->second;
    std::string code = state.empty() ? std::string() : platform::TrimStr(datamodel::StateFipsCode(module_, state));
    return codes_.emplace(state, std::move(code)).first->second;
}

} // namespace formkit
