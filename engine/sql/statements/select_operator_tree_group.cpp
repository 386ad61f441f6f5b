// The grouping operator of a SELECT tree (see
// select_operator_tree_internal.h). The grouping operator is not part of
// this build yet: a tree that needs it raises 20298 "Operator '%s' is not
// available".
#include "engine/sql/statements/select_operator_tree_internal.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/sql/statements/statement_errors.h"

namespace zod {

std::unique_ptr<TZODAO> BuildGroupOperator(std::unique_ptr<TZODAO>, std::span<TZODSelectListItem>, TZODFields&) {
    throw EZODException::CreateFmt(kErrOperatorUnavailable, "Operator '%s' is not available", "TZODAOGroupBy");
}

} // namespace zod
