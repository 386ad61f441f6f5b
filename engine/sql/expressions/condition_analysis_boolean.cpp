// Condition analysis of the logical predicates IS NULL, IS NOT NULL and
// BETWEEN: an indexed field tested for NULL becomes a key condition against
// a NULL key (NULL keys lie below every value in an ascending column and
// above every value in a descending one); an indexed field BETWEEN two
// search values becomes a lower and an upper bound on the index.
//
// The BETWEEN bounds hold no node: BETWEEN stays in the filter and is
// checked on each record the index range yields. The planner may choose
// only one of the two bounds, or replace one by a tighter bound of another
// condition, and a node taken out of the filter must be wholly enforced by
// the chosen conditions. The range only has to hold every record BETWEEN
// accepts: the bounds are non-NULL (NULL keys fall outside), and a text
// bound needs a column that ignores case, as BETWEEN compares texts
// ignoring case.
//
// On a single-byte text column that minds case, BETWEEN still offers
// bounding conditions (AddBoundingScanConditions, asked for by the table
// layer's planner): the lowest case form of the lower bound and the
// highest case form of the upper one (ansi_case_forms.h). The collation
// weighs case at its third level only, so every text BETWEEN accepts lies
// between those two forms in the column's order, and bounds in reverse
// order ignoring case stay in reverse order (a contradiction: no rows, as
// BETWEEN gives). Conversely every text between the two forms is one
// BETWEEN accepts: an order ignoring case is never the reverse of the order
// minding case (case decides only after both other levels tie), and each
// form equals its bound ignoring case. So the two bounds name the BETWEEN
// node as their exact range (ExactRangeNode): a scan bounded by both of them,
// and by nothing else of the node, skips the node's test on each record. A
// wide text column that minds case offers nothing.
//
// The other logical predicates (NOT BETWEEN among them) take no part in
// key conditions; AND nodes are walked by the callers.
#include "engine/foundation/arrays/scan_search_condition_array.h"
#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/types/ansi_case_forms.h"
#include "engine/sql/expressions/condition_analysis_internal.h"
#include "engine/sql/expressions/expr_node_boolean.h"
#include "engine/sql/expressions/expr_node_field.h"
#include "engine/sql/expressions/expression_errors.h"
#include "engine/storage/cursor/zod_cursor.h"
#include "engine/storage/metadata/index_def.h"

#include <utility>

namespace zod {
namespace {

bool IsNullTest(uint8_t op) { return op == eoIsNull || op == eoIsNotNull; }

// The plain indexed field of `field BETWEEN low AND high` whose bounds are
// search values, or nullptr.
TZODExprNodeField* BetweenField(TZODExprNode& node) {
    if (node.Operator != eoBetween || node.OperandCount() != 3) return nullptr;
    uint8_t caseFunction = 0;
    TZODExprNodeField* field = IndexableField(node.Operand(0), caseFunction);
    if (field == nullptr || caseFunction != 0) return nullptr;
    return IsSearchValue(node.Operand(1)) && IsSearchValue(node.Operand(2)) ? field : nullptr;
}

// How the bounds of a BETWEEN can bound an index column.
enum class BetweenColumnUse : uint8_t {
    None,      // not at all
    AsGiven,   // as they are
    CaseForms, // in their case forms (a single-byte text column minding case)
};

// How BETWEEN `node` on its field can bound column `column` of `def`,
// before its bounds are looked at.
BetweenColumnUse BetweenColumnUseOf(TZODExprNode& node, int32_t column, int32_t sessionID, const TZODIndexDef& def) {
    TZODExprNodeField* field = BetweenField(node);
    if (field == nullptr || column != 0) return BetweenColumnUse::None;
    if (!FieldMatchesIndexColumn(*field, column, sessionID, def)) return BetweenColumnUse::None;
    if (IsBlobBaseType(field->BaseType)) return BetweenColumnUse::None;
    if (IsStringBaseType(field->BaseType) && !def.GetColumn(column).CaseInsensitive)
        return IsWideStringBaseType(field->BaseType) ? BetweenColumnUse::None : BetweenColumnUse::CaseForms;
    return BetweenColumnUse::AsGiven;
}

// Whether both bounds of BETWEEN `node` are non-NULL values fitting its field.
bool BetweenBoundsFit(TZODExprNode& node) {
    TZODExprNodeField* field = BetweenField(node);
    if (field == nullptr) return false;
    for (int32_t bound = 1; bound <= 2; ++bound) {
        const TZODVariant& value = node.Operand(bound)->GetValue();
        if (value.IsNull() || !ValueFitsField(value, *field, false)) return false;
    }
    return true;
}

bool BetweenUsesIndexColumn(TZODExprNode& node, int32_t column, int32_t sessionID, const TZODIndexDef& def) {
    return BetweenColumnUseOf(node, column, sessionID, def) == BetweenColumnUse::AsGiven && BetweenBoundsFit(node);
}

// Which case form a text bound takes in the key.
enum class BetweenBoundCase : uint8_t { AsGiven, Lowest, Highest };

// Rewrites the text `field` holds in the key of `condition` to its
// `form` (see above).
void ToBetweenCaseForm(TZODScanSearchCondition& condition, const TZODExprNodeField& field, BetweenBoundCase form) {
    if (form == BetweenBoundCase::AsGiven || condition.FieldCount == 0) return;
    const TZODFieldDef& def = std::as_const(field.Cursor->FieldDefs).GetFieldDef(field.FieldIndex);
    uint8_t* text = condition.KeyBuffer + def.MemoryOffset;
    const auto limit = static_cast<std::size_t>(def.MemoryDataSize);
    if (form == BetweenBoundCase::Lowest)
        ToLowestCaseForm(text, limit);
    else
        ToHighestCaseForm(text, limit);
}

// Whether the keys of `indexDef` keep the whole text of `field` in their
// first column: a column keeping only the first characters orders texts
// that share them as equal, so its range holds more than BETWEEN accepts.
bool KeepsWholeTexts(const TZODExprNodeField& field, const TZODScanIndexDef& indexDef) {
    const TZODIndexDef* def = AsIndexDef(indexDef);
    if (def == nullptr || def->GetColumnCount() < 1) return false;
    const int32_t kept = def->GetColumn(0).MaxIndexedSize;
    return kept <= 0 || kept >= std::as_const(field.Cursor->FieldDefs).GetFieldDef(field.FieldIndex).MemoryDataSize;
}

// Appends the key condition "field `conditionType` value" holding no node
// (see above), its text in case form `form`.
void AppendBetweenBound(TZODScanSearchConditionArray& array, TZODExprNodeField& field, const TZODScanIndexDef& indexDef,
                        uint8_t conditionType, const TZODVariant& value, BetweenBoundCase form,
                        TZODScanExpression& owner, TZODScanNode& node) {
    TZODScanSearchCondition condition;
    StartKeyCondition(condition, field, indexDef, conditionType, false);
    AppendKeyValue(condition, field, value, owner, node);
    ToBetweenCaseForm(condition, field, form);
    condition.Expressions.clear();
    condition.Nodes.clear();
    if (form != BetweenBoundCase::AsGiven && KeepsWholeTexts(field, indexDef)) {
        // The case forms bound exactly the texts BETWEEN accepts (see the
        // top of this file): a scan on both of them needs no test of it.
        condition.ExactRangeNode = &node;
        condition.ExactRangeExpression = &owner;
    }
    array.Add(std::move(condition));
}

// Appends both bounds of BETWEEN `node`, each in its case form when
// `caseForms`. Raises as AddScanConditions.
void AppendBetweenBounds(TZODScanSearchConditionArray& array, TZODExprNode& node, const TZODScanIndexDef& indexDef,
                         bool caseForms, TZODScanExpression& owner) {
    TZODExprNodeField* field = BetweenField(node);
    if (field == nullptr || field->Cursor == nullptr) throw EZODException(kErrNullTestFieldUnbound, "Pointer is nil");
    if (indexDef.GetColumnCount() < 1) throw EZODException(kErrNullTestIndexEmpty, "Invalid index for search");
    const TZODIndexDef* def = AsIndexDef(indexDef);
    const bool descending = def != nullptr && def->GetColumn(0).Descending;
    AppendBetweenBound(array, *field, indexDef, descending ? ctLessOrEqual : ctGreaterOrEqual,
                       node.Operand(1)->GetValue(), caseForms ? BetweenBoundCase::Lowest : BetweenBoundCase::AsGiven,
                       owner, node);
    AppendBetweenBound(array, *field, indexDef, descending ? ctGreaterOrEqual : ctLessOrEqual,
                       node.Operand(2)->GetValue(), caseForms ? BetweenBoundCase::Highest : BetweenBoundCase::AsGiven,
                       owner, node);
}

// The indexable field the NULL test looks at, or nullptr.
TZODExprNodeField* TestedField(TZODExprNode& node) {
    if (!IsNullTest(node.Operator) || node.OperandCount() != 1) return nullptr;
    uint8_t caseFunction = 0;
    return IndexableField(node.Operand(0), caseFunction);
}

} // namespace

bool TZODExprNodeBoolean::CanUseIndexColumn(int32_t column, uint8_t conditionOperator, int32_t sessionID,
                                            const TZODScanIndexDef& indexDef) {
    const TZODIndexDef* def = AsIndexDef(indexDef);
    if (def == nullptr) return false;
    if (Operator == eoBetween) return BetweenUsesIndexColumn(*this, column, sessionID, *def);
    TZODExprNodeField* field = TestedField(*this);
    if (field == nullptr) return false;
    if (!FieldMatchesIndexColumn(*field, column, sessionID, *def)) return false;
    if (IsBlobBaseType(field->BaseType)) return false;
    // After the first column only an equality extends the key.
    return column == 0 || (Operator == eoIsNull && conditionOperator == ctEqual);
}

void TZODExprNodeBoolean::AddScanConditions(TZODScanSearchConditionArray& array, const TZODScanIndexDef& indexDef,
                                            TZODScanExpression& owner) {
    if (Operator == eoBetween) {
        AppendBetweenBounds(array, *this, indexDef, false, owner);
        return;
    }
    if (!IsNullTest(Operator)) return;
    TZODExprNodeField* field = TestedField(*this);
    if (field == nullptr || field->Cursor == nullptr) throw EZODException(kErrNullTestFieldUnbound, "Pointer is nil");
    if (indexDef.GetColumnCount() < 1) throw EZODException(kErrNullTestIndexEmpty, "Invalid index for search");

    const TZODIndexDef* def = AsIndexDef(indexDef);
    const bool descending = def != nullptr && def->GetColumn(0).Descending;
    const uint8_t conditionType =
        Operator == eoIsNull ? static_cast<uint8_t>(ctEqual) : NotNullConditionType(descending);
    AppendNullKeyCondition(array, *field, indexDef, conditionType, owner, *this);
}

void TZODExprNodeBoolean::AddBoundingScanConditions(TZODScanSearchConditionArray& array, int32_t sessionID,
                                                    const TZODScanIndexDef& indexDef, TZODScanExpression& owner) {
    if (Operator != eoBetween) return;
    const TZODIndexDef* def = AsIndexDef(indexDef);
    if (def == nullptr || BetweenColumnUseOf(*this, 0, sessionID, *def) != BetweenColumnUse::CaseForms ||
        !BetweenBoundsFit(*this))
        return;
    AppendBetweenBounds(array, *this, indexDef, true, owner);
}

void TZODExprNodeBoolean::AddToScanCondition(TZODScanSearchCondition& condition, const TZODScanIndexDef&,
                                             TZODScanExpression& owner) {
    // Only IS NULL extends a key (an equality with NULL); IS NOT NULL can
    // only start one.
    if (Operator != eoIsNull) return;
    TZODExprNodeField* field = TestedField(*this);
    if (field == nullptr) return;
    const TZODVariant nullValue;
    AppendKeyValue(condition, *field, nullValue, owner, *this);
}

} // namespace zod
