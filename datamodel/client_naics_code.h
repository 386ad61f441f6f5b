// The update of a client's NAICS (business activity) code, which the
// Maryland wage file's reconciliation may change. The code and the client
// id reach the statement only as the bound parameters :CODE and :ID, never
// as text of the SQL, so that nothing typed can change what it does.
//
// User-interface thread only (the work query is the data module's).
#pragma once

#include <string_view>

namespace datamodel {

class TQLDM;

// Runs "UPDATE CLIENT SET NAICSCode = :CODE WHERE ID = :ID" on the data
// module's work query, clears its SQL and refreshes the open Client table.
// The engine's errors pass on (the SQL is cleared all the same).
void StoreClientNaicsCode(TQLDM& dataModule, std::string_view clientId, std::string_view code);

} // namespace datamodel
