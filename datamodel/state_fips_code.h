// The two-digit FIPS code of a state or territory, read from the shared
// table STATES on the data module's work query. The state code reaches the
// statement only as the bound parameter :ID, so a code holding quotes or
// SQL can neither break nor change the statement. The FIRE writer's
// Wisconsin special data and the wage files' state records read it.
//
// User-interface thread only (the work query is the data module's).
#pragma once

#include <string>
#include <string_view>

namespace datamodel {

class TQLDM;

// The FIPSCode of the STATES row whose Id is `stateCode`; empty when there
// is no such row. The work query's SQL is replaced and the query is closed
// again; the engine's errors pass on.
std::string StateFipsCode(TQLDM& dataModule, std::string_view stateCode);

} // namespace datamodel
