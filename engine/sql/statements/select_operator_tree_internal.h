// The operators of a SELECT tree that combine inputs (joins and grouping),
// built apart from the rest of the tree so that the builder's main path
// does not depend on how each is made. Used by select_operator_tree.cpp
// only. One thread.
#pragma once

#include "engine/sql/expressions/select_list_fields.h"
#include "engine/sql/expressions/select_list_item.h"
#include "engine/sql/operators/ao_base.h"

#include <memory>
#include <span>
#include <vector>

namespace zod {

class TZODExpression;
class TZODTableReference;

// The join of `reference` (Kind join) over its built inputs: key lists from
// USING, or the equalities of its ON condition (of its child joins' when it
// has none; for an inner join also of `where`, which may be nullptr), the
// residual ON of an outer join, and the rest of an inner join's ON placed
// in the join and its inputs (20270 "ON condition for JOIN is not
// applicable" when some stays).
std::unique_ptr<TZODAO> BuildJoinOperator(TZODTableReference& reference, std::unique_ptr<TZODAO> left,
                                          std::unique_ptr<TZODAO> right, TZODExpression* where);
// Two comma-separated FROM items: an inner join on the equalities `where`
// (may be nullptr) yields between them, else a cross join.
std::unique_ptr<TZODAO> BuildCommaJoin(std::unique_ptr<TZODAO> left, std::unique_ptr<TZODAO> right,
                                       TZODExpression* where);
// The comma-separated FROM items `items` (at least one) joined left-deep:
// in their order, except that when the next item has no equality with the
// items joined so far and a later one has, the first such later item is
// joined first, so that equalities link every join they can and no cross
// product is made where a condition links the inputs. When the order
// changed, the top join's columns are put back in the items' order and
// named as that order names them, so that the result looks as if the
// items had been joined in their order.
std::unique_ptr<TZODAO> BuildCommaJoins(std::vector<std::unique_ptr<TZODAO>> items, TZODExpression* where);
// The grouping operator over `source` with the select list and the GROUP BY
// list; expressions it takes are cleared in `items`.
std::unique_ptr<TZODAO> BuildGroupOperator(std::unique_ptr<TZODAO> source, std::span<TZODSelectListItem> items,
                                           TZODFields& groupBy);

} // namespace zod
