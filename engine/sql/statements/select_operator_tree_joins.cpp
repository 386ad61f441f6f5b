// Joins and grouping of a SELECT tree (see select_operator_tree_internal.h).
// The join and grouping operators are not part of this build yet: building
// a tree that needs one raises 20298 "Operator '%s' is not available".
#include "engine/sql/statements/select_operator_tree_internal.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/sql/statements/statement_errors.h"

namespace zod {

namespace {

[[noreturn]] void JoinsRaiseUnavailable(const char* operatorName) {
    throw EZODException::CreateFmt(kErrOperatorUnavailable, "Operator '%s' is not available", operatorName);
}

} // namespace

std::unique_ptr<TZODAO> BuildJoinOperator(TZODTableReference&, std::unique_ptr<TZODAO>, std::unique_ptr<TZODAO>,
                                          TZODExpression*) {
    JoinsRaiseUnavailable("TZODAOJoin");
}

std::unique_ptr<TZODAO> BuildCommaJoin(std::unique_ptr<TZODAO>, std::unique_ptr<TZODAO>, TZODExpression*) {
    JoinsRaiseUnavailable("TZODAOJoin");
}

std::unique_ptr<TZODAO> BuildGroupOperator(std::unique_ptr<TZODAO>, std::span<TZODSelectListItem>, TZODFields&) {
    JoinsRaiseUnavailable("TZODAOGroupBy");
}

} // namespace zod
