// Shared by the condition-analysis files of this library only: how a
// comparison's operands are classified for index scans (the indexable
// field and the search value), the index-definition checks common to
// comparisons and IS [NOT] NULL, and the writing of a search value into a
// scan condition's key.
//
// Classifications:
//  - indexable field: a field node that is not an outer reference, or an
//    UPPER or LOWER node whose one operand is such a field (the field is
//    then the one inside);
//  - search value: a constant node, or a field node that is an outer
//    reference (its value is fixed while the inner records are scanned).
//
// Not thread-safe: the nodes are used by one thread at a time.
#pragma once

#include "engine/foundation/arrays/scan_interfaces.h"
#include "engine/foundation/arrays/scan_search_condition.h"
#include "engine/foundation/arrays/scan_search_condition_array.h"

#include <cstdint>
#include <string_view>

namespace zod {

class TZODExprNode;
class TZODExprNodeComparison;
class TZODExprNodeField;
class TZODIndexDef;
class TZODVariant;

// The field and the search value of a comparison.
struct TZODConditionOperands {
    TZODExprNodeField* Field = nullptr;
    TZODExprNode* Value = nullptr;
    // The field is (inside) the second operand: the operator is read from
    // the field's side with its direction turned round.
    bool FieldIsSecond = false;
};

// The indexable field of `node` (see above), or nullptr. `caseFunction`
// receives the operator code of the enclosing UPPER or LOWER node, or 0.
TZODExprNodeField* IndexableField(TZODExprNode* node, uint8_t& caseFunction);

// Whether `node` is a search value (see above).
bool IsSearchValue(const TZODExprNode* node);

// Finds the field and the value of `comparison`: the value is the second
// operand when it is a search value, else the first; the field is the
// second operand's indexable field when it has one, else the first's. A
// field inside UPPER (LOWER) is refused unless the value is a text equal to
// its own upper-case (lower-case) form; when accepted, the comparison's
// CaseInsensitive flag is set. False when either is missing. Raises the
// value's evaluation errors (an outer field read outside its record).
bool FindComparisonOperands(TZODExprNodeComparison& comparison, TZODConditionOperands& operands);

// The index definition behind the scan-planning view, or nullptr when it
// is not one of the table layer's definitions.
const TZODIndexDef* AsIndexDef(const TZODScanIndexDef& indexDef);

// The name of the table field the field node stands for: the bound
// cursor's field definition when bound to a cursor, else the node's name.
std::string_view IndexedFieldName(const TZODExprNodeField& field);

// Whether `field` names column `column` of `indexDef` (ignoring case) and,
// for column 0, a temporary index belongs to session `sessionID`. False
// for a column outside the index.
bool FieldMatchesIndexColumn(const TZODExprNodeField& field, int32_t column, int32_t sessionID,
                             const TZODIndexDef& indexDef);

// Whether `value` can stand in a key of `field` so that the index finds
// exactly what the comparison accepts: the comparison (value on the left
// when `valueFirst`) compares in the field's type family (texts, numbers,
// date-times), the value converted to the field's base type compares equal
// to itself, and a text is not longer than the field. A NULL value passes;
// a value whose conversion or comparison raises a value failure
// (value_failures.h) does not. Other exceptions pass on.
bool ValueFitsField(const TZODVariant& value, const TZODExprNodeField& field, bool valueFirst);

// Writes `value` into the key buffer of `condition` at `field`'s place
// through the field's cursor, counts one more key column, and records
// `owner` and `node` in the condition's Expressions and Nodes. Nothing is
// done when the field is not bound to a cursor or the key buffer is not a
// record buffer of that cursor. Raises the conversion errors of the
// cursor's SetFieldValue.
void AppendKeyValue(TZODScanSearchCondition& condition, TZODExprNodeField& field, const TZODVariant& value,
                    TZODScanExpression& owner, TZODScanNode& node);

// Starts a key condition on `indexDef` for `field`: no expression, the given
// condition type, a new zero-filled record buffer of the field's cursor as
// key, FieldCount 0, IndexID the definition's ID, Redundant, `partialKey`.
// Precondition: the field is bound to a cursor. Raises the memory
// manager's errors.
void StartKeyCondition(TZODScanSearchCondition& condition, TZODExprNodeField& field, const TZODScanIndexDef& indexDef,
                       uint8_t conditionType, bool partialKey);

// Appends to `array` a key condition of type `conditionType` on
// `indexDef` whose key is `field` = NULL (IS NULL, IS NOT NULL, and the
// NULL bound of a strict "less than"), holding `owner` and `node`.
// Precondition: the field is bound to a cursor. Raises the memory
// manager's errors and 10388 from the array.
void AppendNullKeyCondition(TZODScanSearchConditionArray& array, TZODExprNodeField& field,
                            const TZODScanIndexDef& indexDef, uint8_t conditionType, TZODScanExpression& owner,
                            TZODScanNode& node);

// The condition type that stands for IS NOT NULL on an index whose first
// column is ascending (NULL keys first: greater than NULL) or descending
// (NULL keys last: less than NULL).
constexpr uint8_t NotNullConditionType(bool descending) { return descending ? ctLess : ctGreater; }

} // namespace zod
