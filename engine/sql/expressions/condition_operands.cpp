// Operand classification and key writing shared by the condition-analysis
// operations of comparisons and IS [NOT] NULL nodes (see
// condition_analysis_internal.h).
#include "engine/sql/expressions/condition_analysis_internal.h"

#include "engine/foundation/core/exact_cast.h"
#include "engine/foundation/types/value_compare.h"
#include "engine/foundation/types/wide_string_utils.h"
#include "engine/sql/expressions/expr_node_comparison.h"
#include "engine/sql/expressions/expr_node_const.h"
#include "engine/sql/expressions/expr_node_field.h"
#include "engine/foundation/types/value_failures.h"
#include "engine/storage/cursor/zod_cursor.h"
#include "engine/storage/metadata/index_def.h"
#include "platform/text/ansi_case.h"

#include <utility>

namespace zod {
namespace {

// Whether `value` is a text that UPPER (LOWER) leaves as it is.
bool IsCaseInvariantText(const TZODVariant& value, uint8_t caseFunction) {
    if (value.IsNull() || !value.IsString()) return false;
    if (value.IsWideString()) {
        const std::u16string text = value.GetAsWideString();
        return text == (caseFunction == eoUpper ? UpperCaseWide(text) : LowerCaseWide(text));
    }
    const std::string text = value.GetAsString();
    return text == (caseFunction == eoUpper ? platform::AnsiUpperCase(text) : platform::AnsiLowerCase(text));
}

} // namespace

TZODExprNodeField* IndexableField(TZODExprNode* node, uint8_t& caseFunction) {
    caseFunction = 0;
    if (node == nullptr) return nullptr;
    // The node classes are final: their exact type decides, as cheaply as
    // the index look-ups of every statement need (each index asks).
    if (auto* field = ExactCast<TZODExprNodeField>(node)) return field->OuterReference ? nullptr : field;
    if ((node->Operator == eoUpper || node->Operator == eoLower) && node->OperandCount() == 1) {
        auto* field = ExactCast<TZODExprNodeField>(node->Operand(0));
        if (field != nullptr && !field->OuterReference) {
            caseFunction = node->Operator;
            return field;
        }
    }
    return nullptr;
}

bool IsSearchValue(const TZODExprNode* node) {
    if (node == nullptr) return false;
    if (ExactCast<TZODExprNodeConst>(node) != nullptr) return true;
    const auto* field = ExactCast<TZODExprNodeField>(node);
    return field != nullptr && field->OuterReference;
}

bool FindComparisonOperands(TZODExprNodeComparison& comparison, TZODConditionOperands& operands) {
    operands = TZODConditionOperands{};
    if (comparison.Quantifier != TZODExprNodeComparison::kQuantifierNone || comparison.OperandCount() != 2)
        return false;
    TZODExprNode* first = comparison.Operand(0);
    TZODExprNode* second = comparison.Operand(1);
    TZODExprNode* value = IsSearchValue(second) ? second : (IsSearchValue(first) ? first : nullptr);
    uint8_t caseFunction = 0;
    TZODExprNodeField* field = IndexableField(second, caseFunction);
    const bool fieldIsSecond = field != nullptr;
    if (field == nullptr) field = IndexableField(first, caseFunction);
    if (value == nullptr || field == nullptr) return false;
    // The two classifications never meet in one operand; a field compared
    // with itself has no value to search for.
    if ((value == second) == fieldIsSecond) return false;
    if (caseFunction != 0) {
        // UPPER(Amount) compares texts where the index orders numbers.
        if (!IsStringBaseType(field->BaseType)) return false;
        if (!IsCaseInvariantText(value->GetValue(), caseFunction)) return false;
        comparison.CaseInsensitive = true;
    }
    operands.Field = field;
    operands.Value = value;
    operands.FieldIsSecond = fieldIsSecond;
    return true;
}

const TZODIndexDef* AsIndexDef(const TZODScanIndexDef& indexDef) {
    return ExactCast<TZODIndexDef>(&indexDef);
}

std::string_view IndexedFieldName(const TZODExprNodeField& field) {
    if (field.Cursor != nullptr && field.FieldIndex >= 0 && field.FieldIndex < field.Cursor->FieldDefs.Count())
        return std::as_const(field.Cursor->FieldDefs).GetFieldDef(field.FieldIndex).Name;
    return field.FieldName;
}

bool FieldMatchesIndexColumn(const TZODExprNodeField& field, int32_t column, int32_t sessionID,
                             const TZODIndexDef& indexDef) {
    if (column < 0 || column >= indexDef.GetColumnCount()) return false;
    if (!platform::AnsiSameText(IndexedFieldName(field), indexDef.GetColumn(column).FieldName)) return false;
    // A temporary index serves only the session that made it.
    return column != 0 || !indexDef.Temporary || indexDef.OwnerSessionID == sessionID;
}

namespace {

// Base types whose values the comparison and the index order alike.
int TypeFamily(uint8_t baseType) {
    if (IsStringBaseType(baseType)) return 1;
    if (IsNumericBaseType(baseType)) return 2;
    if (IsDateTimeBaseType(baseType)) return 3;
    return 10 + baseType;
}

// ValueFitsField without the NULL case; raises what the conversion and
// the comparison raise.
bool ValueFitsFieldType(const TZODVariant& value, const TZODExprNodeField& field, bool valueFirst) {
    // The comparison must compare in the field's own terms: a number
    // field compared with a text compares texts ('10' < '5'), which
    // the index of numbers does not order that way.
    const uint8_t common = valueFirst ? GetTypeCompatibility(value.DataType(), field.BaseType, true)
                                      : GetTypeCompatibility(field.BaseType, value.DataType(), true);
    if (common == 0 || TypeFamily(common) != TypeFamily(field.BaseType)) return false;
    // The key holds the value in the field's type: a value that changes
    // on the way (5.5 into an integer, 300 into a byte, a text longer
    // than the field) would make the index find other records than the
    // comparison accepts.
    TZODVariant converted;
    converted.Assign(value, true);
    converted.CastTo(field.BaseType);
    if (converted.IsNull()) return false;
    if (IsStringBaseType(field.BaseType) && converted.GetStringLength() > field.DataSize) return false;
    return value.Compare(converted, false, false, false) == crEqual;
}

} // namespace

bool ValueFitsField(const TZODVariant& value, const TZODExprNodeField& field, bool valueFirst) {
    if (value.IsNull()) return true;
    // A value that raises on the way (a text that is no number, a number
    // too large for the field) cannot stand in a key.
    bool fits = false;
    RunUnlessValueFailure([&] { fits = ValueFitsFieldType(value, field, valueFirst); });
    return fits;
}

void AppendKeyValue(TZODScanSearchCondition& condition, TZODExprNodeField& field, const TZODVariant& value,
                    TZODScanExpression& owner, TZODScanNode& node) {
    TZODCursor* cursor = field.Cursor;
    if (cursor == nullptr || condition.KeyBuffer == nullptr || condition.KeyBufferSize != cursor->RecordBufferSize)
        return;
    if (field.FieldIndex < 0 || field.FieldIndex >= cursor->FieldDefs.Count()) return;
    cursor->SetFieldValue(value, field.FieldIndex, condition.KeyBuffer, true);
    ++condition.FieldCount;
    condition.Expressions.push_back(&owner);
    condition.Nodes.push_back(&node);
}

void StartKeyCondition(TZODScanSearchCondition& condition, TZODExprNodeField& field, const TZODScanIndexDef& indexDef,
                       uint8_t conditionType, bool partialKey) {
    condition.FreeKeyBuffer();
    condition.Expression = nullptr;
    condition.Operator = conditionType;
    condition.KeyBuffer = field.Cursor->AllocRecordBuffer();
    condition.KeyBufferSize = field.Cursor->RecordBufferSize;
    condition.FieldCount = 0;
    condition.IndexID = indexDef.GetObjectID();
    condition.Redundant = true;
    condition.PartialKey = partialKey;
}

void AppendNullKeyCondition(TZODScanSearchConditionArray& array, TZODExprNodeField& field,
                            const TZODScanIndexDef& indexDef, uint8_t conditionType, TZODScanExpression& owner,
                            TZODScanNode& node) {
    TZODScanSearchCondition condition;
    StartKeyCondition(condition, field, indexDef, conditionType, false);
    const TZODVariant nullValue;
    AppendKeyValue(condition, field, nullValue, owner, node);
    array.Add(std::move(condition));
}

} // namespace zod
