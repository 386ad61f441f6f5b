// The filer's state identification number of a return's state, as the
// return tables' PayerState1Number / PayerState2Number fields and the
// control reports show it: the StateID of the client's row of the CSID
// table for that state.
//
// User-interface thread only (it reads the data module's CSID table).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {
class TDataSet;
} // namespace platform

namespace formkit {

// The StateID of `stateIds`' row (the CSID table, keyed "ClientID;State")
// for client `clientId` and state `state` (trimmed, any case); empty when
// the state is blank, the table is not open or it has no such row. Lets
// the table's errors through (a table without those columns raises).
std::string FilerStateNumber(platform::TDataSet& stateIds, std::string_view clientId, std::string_view state);

// The StateID of each of client `clientId`'s rows in table order, blank
// ones left out; empty when the table is not open or not browsing. The
// table is back on its row afterwards.
std::vector<std::string> FilerStateNumbers(platform::TDataSet& stateIds, std::string_view clientId);

// Whether that row is marked taxable (its StateIndicator); false when the
// state is blank, the table is not open or it has no such row.
bool FilerStateTaxable(platform::TDataSet& stateIds, std::string_view clientId, std::string_view state);

} // namespace formkit
