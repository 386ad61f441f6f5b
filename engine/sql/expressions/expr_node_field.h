// TZODExprNodeField: a reference to a field, bound either to a cursor (its
// field definitions and a record buffer, for filters, Locate conditions,
// CHECK constraints and conditions pushed down to a table) or to a column
// of a relational-algebra operator (SQL statements). The value of a field
// bound to a record buffer refers to the buffer's bytes without copying,
// except BLOB fields (BLOB, GRAPHIC, MEMO, FORMATTEDMEMO, WIDEMEMO), whose
// record bytes only refer to the value: the cursor reads it whole from its
// table's BLOB stream.
//
// Binding to a cursor looks the name up among the cursor's field
// definitions, then among its visible field definitions (whose entry names
// the table field), then does both with the operator column name. An outer
// reference belongs to the outer query or outer cursor.
//
// Not thread-safe; the cursor and the operator are not owned and must
// outlive the binding.
#pragma once

#include "engine/sql/expressions/expr_node.h"

#include <string>

namespace zod {

class TZODExprNodeField final : public TZODExprNode {
public:
    // An unbound field `name` qualified by `qualifier` (may be empty). When
    // `cursor` is given, BindToCursor(cursor, nullptr, nullptr) runs at
    // once and its errors (30115) pass on.
    TZODExprNodeField(TZODCursor* cursor, std::string qualifier, std::string name);

    const char* ClassName() const override { return "TZODExprNodeField"; }

    // The field's value of the current record: NULL when its null flag is
    // set; a BLOB field read whole through the bound cursor
    // (TZODCursor::ReadBlobField, whose errors pass on) into the value
    // SetBlobFieldValue (record_fields.h) makes; any other type borrowing
    // the record's bytes.
    // Without a record buffer the bound operator's column value. Raises
    // 30196 "Dataset and AO not assigned" when neither is there.
    TZODVariant& GetValue() override { return Evaluate(nullptr); }
    // The same for an evaluation state: its record buffer of the field's
    // side when it has one, its slot for the value.
    TZODVariant& Evaluate(TZODEvalState* state) override;
    // True for a field read from a cursor's record that is no BLOB field.
    bool KeepsStateApart() const override;
    // Binds to the first of `op` and `otherOp` whose column search finds
    // the field; an outer reference not found there binds to `cursor`.
    // Raises 30197 "Field '%s' not found" (qualifier.name) otherwise.
    void BindToOperators(TZODAOColumns* op, TZODAOColumns* otherOp, TZODCursor* cursor) override;
    // Binds to `cursor` (or, for an outer reference, to `outerCursor` or
    // `op`). Raises 30202 "Value is Null" without `cursor`, 30115 "Field
    // '%s' not found" when nothing has the field.
    void BindToCursor(TZODCursor* cursor, TZODAOColumns* op, TZODCursor* outerCursor) override;
    // Takes `buffer` when `outerSide` equals the outer-reference flag.
    void SetRecordBuffer(uint8_t* buffer, bool outerSide) override;
    // The bound field definition's or operator column's advanced type;
    // 30284 "Cannot determine expression type" while unbound.
    uint8_t GetDataType() override;
    // The field's stored data size (0 while unbound).
    int32_t GetDataSize() override;
    // Whether the field is a column of `op` (or, as an outer reference, of
    // `otherOp` or `cursor`); sets the outer-reference and match flags.
    bool IsComputableIn(TZODAOColumns* op, TZODAOColumns* otherOp, bool flag, TZODCursor* cursor) override;
    // Takes the FieldName and TableName of the last non-expression item
    // whose Alias is this field's name (and whose TableName is this field's
    // qualifier, unless the field has none).
    void ResolveSelectListAliases(std::span<const TZODSelectListItem> items) override;
    // Whether the field's name is one of `names` (semicolon-separated),
    // ignoring case.
    bool UsesOnlyFields(std::string_view names) override;

    // Whether the field is bound to a cursor or an operator column.
    bool IsBound() const { return Cursor != nullptr || (AO != nullptr && FieldIndex >= 0); }

    // ---- Fields.
    TZODCursor* Cursor = nullptr;
    TZODAOColumns* AO = nullptr;
    // The record the value is read from (not owned); nullptr when unset.
    uint8_t* RecordBuffer = nullptr;
    std::string Qualifier;
    std::string FieldName;
    // The name the operator reports for the matched column.
    std::string AOColumnName;
    // Table field number (cursor) or column number (operator); -1 unbound.
    int32_t FieldIndex = -1;
    // MemoryOffset in the record buffer (0 for operator columns).
    int32_t Offset = 0;
    uint8_t AdvancedType = 0;
    uint8_t BaseType = 0;
    int32_t DataSize = 0;
    int32_t Precision = 0;
    // The field belongs to the outer query or the outer cursor.
    bool OuterReference = false;
    // The flag of the last successful IsComputableIn.
    bool MatchFlag = false;

private:
    // Looks the field up in `cursor`: its table field number, or -1.
    int32_t FindInCursor(const TZODCursor& cursor) const;
    // Looks the field up in `op`: the first matching column, or -1.
    int32_t FindInOperator(TZODAOColumns& op) const;
    void BindCursorField(TZODCursor* cursor, int32_t fieldNo);
    void BindOperatorColumn(TZODAOColumns* op, int32_t column);
    void ReadBlobValue(uint8_t* record, TZODVariant& value);
};

} // namespace zod
