// The bound-parameter DELETE of one client's rows of a shared table.
#include "clients/client_rows_delete.h"

#include "datamodel/data_module.h"
#include "engine/access/query.h"

#include <string>

namespace clients {

void DeleteClientRows(datamodel::TQLDM& dataModule, std::string_view table, std::string_view column,
                      std::string_view clientId) {
    zod::TZODQuery& query = dataModule.ZODWorkQuery();
    query.ClearSQL();
    query.AddSQL("DELETE FROM " + std::string(table) + " WHERE " + std::string(column) + "=:ID");
    query.ParamByName("ID").SetAsString(std::string(clientId));
    query.ExecSQL();
}

} // namespace clients
