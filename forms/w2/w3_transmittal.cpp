// The W-3 transmittal values (see w3_transmittal.h).
#include "forms/w2/w3_transmittal.h"

#include "formkit/description/filer_state_number.h"
#include "platform/dataset/data_set.h"
#include "platform/text/trim.h"

#include <optional>
#include <string>

namespace forms::w2 {

W3Transmittal W3TransmittalOf(platform::TDataSet& returns, bool forW3, platform::TDataSet& stateIds,
                              std::string_view clientId, std::string_view taxCode) {
    W3Transmittal transmittal;
    transmittal.values = TotalW3Returns(returns, forW3);
    const std::string jurisdiction = platform::TrimStr(taxCode).substr(0, 1);
    transmittal.box15 = ComputeBox15(transmittal.values.states, jurisdiction,
                                     [&stateIds, clientId](std::string_view state) -> std::optional<std::string> {
                                         std::string id = formkit::FilerStateNumber(stateIds, clientId, state);
                                         if (id.empty()) return std::nullopt;
                                         return platform::TrimStr(id);
                                     });
    return transmittal;
}

} // namespace forms::w2
