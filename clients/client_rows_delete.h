// Removal of one client's rows from a shared table (CSID, ALEGROUP, TW3C,
// T94C) through the data module's work query. The client id reaches the
// statement only as the bound parameter :ID, never as text of the SQL, so
// that no id, whatever it holds, can change what the statement does. The
// client deletion and the filer edit window's cancel both run it.
//
// User-interface thread only (the work query is the data module's).
#pragma once

#include <string_view>

namespace datamodel {
class TQLDM;
} // namespace datamodel

namespace clients {

// Runs "DELETE FROM <table> WHERE <column>=:ID" with :ID bound to
// `clientId` on the data module's work query (its SQL is replaced).
// `table` and `column` are the program's own names, never user input. The
// engine's errors pass on.
void DeleteClientRows(datamodel::TQLDM& dataModule, std::string_view table, std::string_view column,
                      std::string_view clientId);

} // namespace clients
