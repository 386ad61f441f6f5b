// Running one SQL statement for a data set's provider: the text runs with
// the given parameters through a query of its own on the data set's
// database (same DatabaseName, SessionName and InMemory).
#pragma once

#include "platform/dataset/params.h"

#include <cstdint>
#include <string_view>

namespace zod {

class TZODDataSet;

// Runs `sql` (ExecSQL) with `params` (when not empty they replace the
// parameters parsed from the text) on the database of `dataSet`; answers the
// rows affected. The query used is freed also when the statement fails; its
// errors pass on.
int32_t PSExecuteStatement(const TZODDataSet& dataSet, std::string_view sql, const platform::TParams& params);

} // namespace zod
