// The filer's state identification number look-up (see filer_state_number.h).
#include "formkit/filer_state_number.h"

#include "platform/dataset/data_set.h"
#include "platform/dataset/variant_values.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"
#include "platform/variant/variant.h"

#include <array>

namespace formkit {

std::string FilerStateNumber(platform::TDataSet& stateIds, std::string_view clientId, std::string_view state) {
    const std::string code = platform::AnsiUpperCase(platform::TrimStr(state));
    if (code.empty() || !stateIds.Active()) return {};
    const std::array key{platform::Variant::FromString(std::string(clientId)), platform::Variant::FromString(code)};
    const platform::Variant value = stateIds.Lookup("ClientID;State", key, "StateID");
    return value.IsNull() ? std::string() : platform::VarToText(value);
}

bool FilerStateTaxable(platform::TDataSet& stateIds, std::string_view clientId, std::string_view state) {
    const std::string code = platform::AnsiUpperCase(platform::TrimStr(state));
    if (code.empty() || !stateIds.Active()) return false;
    const std::array key{platform::Variant::FromString(std::string(clientId)), platform::Variant::FromString(code)};
    const platform::Variant value = stateIds.Lookup("ClientID;State", key, "StateIndicator");
    return !value.IsNull() && platform::VarToBool(value);
}

} // namespace formkit
