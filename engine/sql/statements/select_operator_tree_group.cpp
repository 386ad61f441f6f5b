// The grouping operator of a SELECT tree (see
// select_operator_tree_internal.h).
#include "engine/sql/operators/ao_group_by.h"
#include "engine/sql/statements/select_operator_tree_internal.h"

#include <utility>

namespace zod {

std::unique_ptr<TZODAO> BuildGroupOperator(std::unique_ptr<TZODAO> source, std::span<TZODSelectListItem> items,
                                           TZODFields& groupBy) {
    return std::make_unique<TZODAOGroupBy>(std::move(source), items, &groupBy);
}

} // namespace zod
