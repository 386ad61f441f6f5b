// The routines with which scan planning turns the comparisons of an
// expression into index key conditions and takes them out of the
// expression while a scan runs. The condition array of the storage layer
// (scan_search_condition_array.h) does the same through the scan-planning
// interfaces; these are the expression-side forms for callers that hold a
// TZODExpression.
//
// Candidate nodes: a comparison, IS NULL or IS NOT NULL node, reached from
// the root directly or through AND nodes (operands in order).
//
// Not thread-safe: used under the table lock, like the expressions.
#pragma once

#include "engine/foundation/arrays/scan_interfaces.h"
#include "engine/foundation/arrays/scan_search_condition.h"
#include "engine/foundation/arrays/scan_search_condition_array.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zod {

class TZODExprNode;
class TZODExpression;

// Offers every candidate node of `expression` to each index definition of
// `indexDefs` in order; a node whose CanUseIndexColumn(0, 0, sessionID,
// definition) is True appends its key conditions to `array`
// (AddScanConditions). Raises the nodes' errors.
void CollectNodeScanConditions(TZODExpression& expression, const TZODScanIndexDefs& indexDefs,
                               TZODScanSearchConditionArray& array, int32_t sessionID);

// Extends `condition` on `indexDef` by one key column from the first
// candidate node of `expression` that can serve it
// (CanUseIndexColumn(FieldCount, Operator, -1, indexDef), then
// AddToScanCondition). Returns whether the condition was extended; False
// at once when it already covers every column of the index.
bool CanNodeUseIndex(TZODExpression& expression, TZODScanSearchCondition& condition,
                     const TZODScanIndexDef& indexDef);

// Detaches from `expression` every node that condition `first` or `second`
// of `array` (positions 0..255 below Count; others count as no choice)
// holds for this expression: the root leaves the expression empty, an
// operand of the root leaves the root's list. The detached nodes are handed
// to the caller, in the order they were taken; it gives each back with
// AddScanConditionToNode (nodes not given back are freed with the vector).
std::vector<std::unique_ptr<TZODExprNode>> RemoveScanConditionsFromNode(TZODExpression& expression,
                                                                        const TZODScanSearchConditionArray& array,
                                                                        int32_t first, int32_t second);

// Gives a detached node back to `expression`: it becomes the root of an
// empty expression, or the last operand of a root AND node; a root of
// another kind is combined with it under a new AND node. Nothing for
// nullptr.
void AddScanConditionToNode(TZODExpression& expression, std::unique_ptr<TZODExprNode> node);

} // namespace zod
