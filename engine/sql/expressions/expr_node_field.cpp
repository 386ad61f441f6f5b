// Field references: binding to a cursor or to operator columns, and reading
// the field's value from the bound record buffer or operator row.
#include "engine/sql/expressions/expr_node_field.h"

#include "engine/foundation/arrays/integer_array.h"
#include "engine/foundation/core/ezod_exception.h"
#include "engine/sql/expressions/expression.h"
#include "engine/sql/expressions/expression_bindings.h"
#include "engine/sql/expressions/expression_errors.h"
#include "engine/storage/cursor/zod_cursor.h"
#include "engine/storage/metadata/record_fields.h"
#include "platform/text/ansi_case.h"

#include <utility>

namespace zod {
namespace {

// Table field number of `name` in `cursor`: its field definitions first,
// then its visible field definitions (whose entry names the table field).
int32_t FindNameInCursor(const TZODCursor& cursor, std::string_view name) {
    // AOColumnName stays empty until an operator column has been bound, so FindInCursor may well
    // pass an empty name here. It counts as not found instead of being looked up in the
    // definitions.
    if (name.empty()) return -1;
    int32_t index = cursor.FieldDefs.IndexOfName(name);
    if (index >= 0) return index;
    index = cursor.VisibleFieldDefs.IndexOfName(name);
    if (index >= 0) {
        // The index found here is a position in the visible list, not a table field number. If the
        // second visible entry has TableFieldNo 4, the result is 4, not 1. A number outside
        // FieldDefs is dropped, because callers use the result to index FieldDefs without checking
        // it again.
        const int32_t tableField = cursor.VisibleFieldDefs.GetFieldDef(index).TableFieldNo;
        if (tableField >= 0 && tableField < cursor.FieldDefs.Count()) return tableField;
    }
    return -1;
}

} // namespace

TZODExprNodeField::TZODExprNodeField(TZODCursor* cursor, std::string qualifier, std::string name)
    : Qualifier(std::move(qualifier)), FieldName(std::move(name)) {
    if (cursor != nullptr) BindToCursor(cursor, nullptr, nullptr);
}

// FieldName goes through both definition lists before AOColumnName is tried. The second name lets
// a node that was once bound to an operator column be bound again to a cursor that knows the
// column under the operator's name.
int32_t TZODExprNodeField::FindInCursor(const TZODCursor& cursor) const {
    const int32_t index = FindNameInCursor(cursor, FieldName);
    return index >= 0 ? index : FindNameInCursor(cursor, AOColumnName);
}

int32_t TZODExprNodeField::FindInOperator(TZODAOColumns& op) const {
    TZODIntegerArray found(0, 10, 100);
    // MatchFlag holds what the last successful IsComputableIn stored, so that call has to come
    // before binding for the flag to apply here. A positive count with an empty list also means
    // not found, which keeps found[0] from reading past the end. With several matches the first
    // one is taken.
    if (op.FindFields(FieldName, Qualifier, MatchFlag, true, &found, !MatchFlag) <= 0 || found.Count() == 0)
        return -1;
    return found[0];
}

// The type, size and offset are copied out of the definition, so a later change to the cursor's
// definitions needs a new binding. Clearing AO keeps the node tied to one source at a time.
void TZODExprNodeField::BindCursorField(TZODCursor* cursor, int32_t fieldNo) {
    Cursor = cursor;
    AO = nullptr;
    const TZODFieldDef& def = std::as_const(cursor->FieldDefs).GetFieldDef(fieldNo);
    FieldIndex = fieldNo;
    Offset = def.MemoryOffset;
    AdvancedType = def.AdvancedType;
    BaseType = AdvancedTypeToBaseType(def.AdvancedType);
    DataSize = def.Size;
    Precision = 0;
    // Passing the node's own OuterReference makes the side test in SetRecordBuffer succeed, so the
    // cursor's current buffer is taken whichever side the field is on.
    SetRecordBuffer(cursor->RecordBuffer, OuterReference);
}

void TZODExprNodeField::BindOperatorColumn(TZODAOColumns* op, int32_t column) {
    AO = op;
    Cursor = nullptr;
    // A buffer left from an earlier cursor binding must not survive here, since it belongs to a
    // record that has nothing to do with the operator's row.
    RecordBuffer = nullptr;
    FieldIndex = column;
    AOColumnName = op->GetFieldLinkName(column);
    AdvancedType = op->GetFieldDataType(column);
    BaseType = AdvancedTypeToBaseType(AdvancedType);
    DataSize = op->GetFieldSize(column);
    Precision = op->GetFieldPrecision(column);
    Offset = 0;
}

void TZODExprNodeField::BindToCursor(TZODCursor* cursor, TZODAOColumns* op, TZODCursor* outerCursor) {
    if (cursor == nullptr) throw EZODException(kErrFieldBindWithoutCursor, "Value is Null");
    // An outer reference keeps its earlier operator or cursor when no replacement is passed in, so
    // these two are cleared only on condition. A field of the inner side has both cleared further
    // down in any case.
    if (op != nullptr) AO = nullptr;
    if (outerCursor != nullptr) Cursor = nullptr;
    if (OuterReference) {
        if (outerCursor != nullptr) {
            const int32_t index = FindInCursor(*outerCursor);
            if (index >= 0) {
                BindCursorField(outerCursor, index);
                return;
            }
        }
        if (op != nullptr) {
            const int32_t column = FindInOperator(*op);
            if (column >= 0) BindOperatorColumn(op, column);
        }
        return;
    }
    // Everything is reset before the lookup, so a failed search leaves the node unbound: IsBound
    // gives false and Evaluate raises instead of reading through a stale cursor.
    Cursor = nullptr;
    AO = nullptr;
    RecordBuffer = nullptr;
    FieldIndex = -1;
    int32_t index = FindInCursor(*cursor);
    if (index >= 0) {
        BindCursorField(cursor, index);
        return;
    }
    if (outerCursor != nullptr) {
        index = FindInCursor(*outerCursor);
        if (index >= 0) {
            BindCursorField(outerCursor, index);
            return;
        }
    }
    throw EZODException::CreateFmt(kErrFieldNotInCursor, "Field '%s' not found", FieldName);
}

void TZODExprNodeField::BindToOperators(TZODAOColumns* op, TZODAOColumns* otherOp, TZODCursor* cursor) {
    Cursor = nullptr;
    RecordBuffer = nullptr;
    for (TZODAOColumns* candidate : {op, otherOp}) {
        if (candidate == nullptr) continue;
        const int32_t column = FindInOperator(*candidate);
        if (column >= 0) {
            BindOperatorColumn(candidate, column);
            return;
        }
    }
    if (OuterReference) {
        // The outer branch of BindToCursor searches its third argument and not its first, which is
        // only tested for null. The same cursor is therefore passed as both.
        BindToCursor(cursor, otherOp, cursor);
        return;
    }
    // AO is not cleared at the start as Cursor and RecordBuffer are. A node bound to an operator
    // earlier thus keeps that column when neither candidate has the field, and the error is raised
    // only when there was no such binding.
    if (AO == nullptr)
        throw EZODException::CreateFmt(kErrFieldNotInOperators, "Field '%s' not found", Qualifier + "." + FieldName);
}

void TZODExprNodeField::SetRecordBuffer(uint8_t* buffer, bool outerSide) {
    if (outerSide == OuterReference) RecordBuffer = buffer;
}

void TZODExprNodeField::ReadBlobValue(uint8_t* record, TZODVariant& value) {
    std::string bytes;
    Cursor->ReadBlobField(record, FieldIndex, bytes);
    SetBlobFieldValue(value, BaseType, bytes);
}

TZODVariant& TZODExprNodeField::Evaluate(TZODEvalState* state) {
    TZODVariant& value = ResultFor(state);
    uint8_t* record = RecordBuffer;
    // The state's buffer wins over the node's own, so one bound node can read different records
    // for different states without being bound again.
    if (state != nullptr && state->RecordBuffer(OuterReference) != nullptr)
        record = const_cast<uint8_t*>(state->RecordBuffer(OuterReference)); // read only
    value.SetNull();
    // A buffer alone is not enough: a field bound to an operator has no Cursor, so it reads the
    // operator's column even when the state carries a record.
    if (record == nullptr || Cursor == nullptr) {
        if (AO == nullptr || FieldIndex < 0) throw EZODException(kErrFieldNotBound, "Dataset and AO not assigned");
        AO->GetFieldValue(value, FieldIndex, true);
        return value;
    }
    if (IsFieldNull(record, FieldIndex)) return value;
    // A BLOB field's record bytes only refer to its value in the table.
    if (IsBlobBaseType(BaseType)) {
        ReadBlobValue(record, value);
        return value;
    }
    // The value borrows bytes from the record, so it holds good only while that buffer stays
    // unchanged.
    ReadRecordField(Cursor->FieldDefs.GetFieldDef(FieldIndex), FieldIndex, record, value, false);
    return value;
}

bool TZODExprNodeField::KeepsStateApart() const {
    // Operator columns are the operator's current row; BLOB values are read
    // through the cursor's BLOB stream.
    return Cursor != nullptr && AO == nullptr && !IsBlobBaseType(BaseType);
}

uint8_t TZODExprNodeField::GetDataType() {
    if (!IsBound()) throw EZODException(kErrFieldTypeUnbound, "Cannot determine expression type");
    return AdvancedType;
}

int32_t TZODExprNodeField::GetDataSize() { return DataSize; }

// This decides which side the field is on, and FindInOperator, BindToCursor and SetRecordBuffer
// rely on the flags it leaves, so it has to run before binding. OuterReference is reset even when
// the answer is false, while MatchFlag then keeps its old value.
bool TZODExprNodeField::IsComputableIn(TZODAOColumns* op, TZODAOColumns* otherOp, bool flag, TZODCursor* cursor) {
    OuterReference = false;
    bool computable = false;
    // Operators count their own columns only into a found list, so each
    // lookup gets one even though only the count is used here.
    TZODIntegerArray found(0, 10, 100);
    TZODIntegerArray otherFound(0, 10, 100);
    // Exactly one match is required. A name that fits two columns of `op` gives 2, and the search
    // moves on to `otherOp` and then to the cursor.
    if (op != nullptr && op->FindFields(FieldName, Qualifier, false, flag, &found, false) == 1) {
        computable = true;
    } else if (otherOp != nullptr && otherOp->FindFields(FieldName, Qualifier, false, flag, &otherFound, false) == 1) {
        computable = true;
        OuterReference = true;
    } else if (cursor != nullptr && FindInCursor(*cursor) >= 0) {
        computable = true;
        OuterReference = true;
    }
    if (computable) MatchFlag = flag;
    return computable;
}

void TZODExprNodeField::ResolveSelectListAliases(std::span<const TZODSelectListItem> items) {
    // Later items override earlier ones: compare against the name as it was
    // before this call.
    const std::string name = FieldName;
    const std::string qualifier = Qualifier;
    for (const TZODSelectListItem& item : items) {
        if (item.IsExpression || !platform::AnsiSameText(name, item.Alias)) continue;
        if (!qualifier.empty() && !platform::AnsiSameText(qualifier, item.TableName)) continue;
        // With items "b AS a, c AS b", an unqualified field `a` becomes `b` at the first item. The
        // second item is still compared with the saved name `a`, so the field does not go on to
        // become `c`.
        FieldName = item.FieldName;
        Qualifier = item.TableName;
    }
}

bool TZODExprNodeField::UsesOnlyFields(std::string_view names) {
    TZODStringList list;
    SplitFieldNames(names, list);
    // The comparison below is exact and only this side is upper-cased here, so ignoring case
    // depends on SplitFieldNames delivering upper-case names.
    const std::string upper = platform::AnsiUpperCase(FieldName);
    for (const std::string& name : list)
        if (name == upper) return true;
    return false;
}

} // namespace zod
