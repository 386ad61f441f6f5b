// The bound-parameter update of a client's NAICS code.
#include "datamodel/client_naics_code.h"

#include "datamodel/data_module.h"
#include "engine/access/query.h"
#include "engine/access/table.h"

#include <string>

namespace datamodel {

void StoreClientNaicsCode(TQLDM& dataModule, std::string_view clientId, std::string_view code) {
    zod::TZODQuery& query = dataModule.ZODWorkQuery();
    query.Close();
    query.ClearSQL();
    query.SetSQL("UPDATE CLIENT SET NAICSCode = :CODE WHERE ID = :ID");
    query.ParamByName("CODE").SetAsString(std::string(code));
    query.ParamByName("ID").SetAsString(std::string(clientId));
    struct NaicsClearAfter {
        zod::TZODQuery& Query;
        ~NaicsClearAfter() { Query.ClearSQL(); }
    } clearAfter{query};
    query.ExecSQL();
    if (dataModule.Client().Active()) dataModule.Client().Refresh();
}

} // namespace datamodel
