// The W-3 transmittal values of an employer's W-2 table, as the W-3
// printers read them after one call: the count and box totals of the
// returns counted (in W-3 mode only those marked for the W-3) and box 15,
// the state and the employer's state id from the client's state-id rows
// and its tax jurisdiction.
//
// User-interface thread only (the tables').
#pragma once

#include "forms/w2/w3_totals.h"

#include <string_view>

namespace platform {
class TDataSet;
} // namespace platform

namespace forms::w2 {

struct W3Transmittal {
    W3Values values;
    W3Box15 box15;
};

// Walks `returns` from its first row (leaving it past its last) and adds
// up its W-2s; `forW3` counts only the returns marked Summary. Box 15 reads
// the rows of `stateIds` (the CSID table, keyed "ClientID;State") of
// `clientId`, whose MMREFTaxCode is `taxCode`.
W3Transmittal W3TransmittalOf(platform::TDataSet& returns, bool forW3, platform::TDataSet& stateIds,
                              std::string_view clientId, std::string_view taxCode);

} // namespace forms::w2
