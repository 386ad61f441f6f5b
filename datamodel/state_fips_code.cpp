// The bound-parameter look-up of a state's FIPS code in STATES.
#include "datamodel/state_fips_code.h"

#include "datamodel/data_module.h"
#include "engine/access/query.h"

#include <string>

namespace datamodel {

std::string StateFipsCode(TQLDM& dataModule, std::string_view stateCode) {
    zod::TZODQuery& query = dataModule.ZODWorkQuery();
    query.Close();
    query.ClearSQL();
    query.SetSQL("SELECT FIPSCode FROM STATES WHERE ID = :ID");
    query.ParamByName("ID").SetAsString(std::string(stateCode));
    struct CloseAfter {
        zod::TZODQuery& Query;
        ~CloseAfter() { Query.Close(); }
    } closeAfter{query};
    query.Open();
    if (query.Eof()) return {};
    return query.FieldByName("FIPSCode").AsString();
}

} // namespace datamodel
