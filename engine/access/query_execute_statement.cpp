// A provider's one-off SQL statement on a data set's database (see
// query_execute_statement.h).
#include "engine/access/query_execute_statement.h"

#include "engine/access/query.h"

namespace zod {

int32_t PSExecuteStatement(const TZODDataSet& dataSet, std::string_view sql, const platform::TParams& params) {
    TZODQuery query;
    query.SetDatabaseName(dataSet.GetDatabaseName());
    query.SetSessionName(dataSet.GetSessionName());
    if (dataSet.GetInMemory()) query.SetInMemory(true);
    query.SetSQL(sql);
    if (params.Count() > 0) query.Params().Assign(params);
    query.ExecSQL();
    return query.GetRowsAffected();
}

} // namespace zod
