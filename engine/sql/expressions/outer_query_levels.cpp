// The enclosing query levels of a correlated subquery (see
// outer_query_levels.h).
#include "engine/sql/expressions/outer_query_levels.h"

#include "engine/foundation/arrays/integer_array.h"
#include "engine/foundation/types/data_types.h"
#include "engine/foundation/types/zod_variant.h"
#include "engine/storage/cursor/zod_cursor.h"
#include "engine/storage/metadata/record_fields.h"

namespace zod {

namespace {

// The table field of `cursor` named `name`: among its field definitions,
// then among its visible ones (whose entry names the table field); -1.
int32_t OuterLevelCursorField(const TZODCursor& cursor, std::string_view name) {
    // An empty name matches no field, so an operator column whose link name is empty gets cursor
    // field -1 in FindFields and is read through its operator.
    if (name.empty()) return -1;
    const int32_t index = cursor.FieldDefs.IndexOfName(name);
    if (index >= 0) return index;
    const int32_t visible = cursor.VisibleFieldDefs.IndexOfName(name);
    if (visible < 0) return -1;
    const int32_t tableField = cursor.VisibleFieldDefs.GetFieldDef(visible).TableFieldNo;
    // An entry whose TableFieldNo lies outside FieldDefs counts as not found, because
    // CursorFieldDef later passes the number to GetFieldDef without a check of its own.
    return tableField >= 0 && tableField < cursor.FieldDefs.Count() ? tableField : -1;
}

} // namespace

void TZODOuterQueryLevels::AddOperator(TZODAOColumns* op) {
    // A null operator adds no level, so a stored level has an operator, a cursor or both.
    // FindFields relies on this when it dereferences the cursor of a level without an operator.
    if (op != nullptr) levels_.push_back({op, nullptr});
}

void TZODOuterQueryLevels::AddCursor(TZODCursor* cursor, TZODAOColumns* columns) {
    // The cursor decides: with a null cursor nothing is added, even when columns is given.
    if (cursor != nullptr) levels_.push_back({columns, cursor});
}

int32_t TZODOuterQueryLevels::AddColumn(size_t level, int32_t operatorColumn, int32_t cursorField) {
    // The same level, operator column and cursor field give the same number again, so repeated
    // lookups do not grow the list. With two columns registered a new one becomes 2, and asking
    // again for the first gives 0. Entries are appended and not moved, so numbers already handed
    // out stay valid.
    for (size_t i = 0; i < columns_.size(); ++i) {
        const TColumn& column = columns_[i];
        if (column.Level == level && column.OperatorColumn == operatorColumn && column.CursorField == cursorField)
            return static_cast<int32_t>(i);
    }
    columns_.push_back({level, operatorColumn, cursorField});
    return static_cast<int32_t>(columns_.size() - 1);
}

const TZODOuterQueryLevels::TColumn& TZODOuterQueryLevels::ColumnAt(int32_t fieldNo) const {
    // at() throws std::out_of_range for a number beyond the list, and for a negative one too,
    // since the cast turns it into a huge index.
    return columns_.at(static_cast<size_t>(fieldNo));
}

const TZODFieldDef* TZODOuterQueryLevels::CursorFieldDef(const TColumn& column) const {
    const TZODCursor* cursor = levels_[column.Level].Cursor;
    // The second test covers a level that has both an operator and a cursor whose fields lack the
    // column's name; its value then comes from the operator. A column without an operator was
    // registered with a field number of 0 or more, so the metadata calls may dereference the
    // result for it.
    if (cursor == nullptr || column.CursorField < 0) return nullptr;
    return &cursor->FieldDefs.GetFieldDef(column.CursorField);
}

int32_t TZODOuterQueryLevels::FindFields(std::string_view fieldName, std::string_view tableName, bool skipHidden,
                                         bool keepHidden, TZODIntegerArray* found, bool makeVisible) {
    for (size_t l = 0; l < levels_.size(); ++l) {
        const TLevel& level = levels_[l];
        // Without an operator there is nothing to check a qualifier or the flags against, so
        // tableName, skipHidden, keepHidden and makeVisible have no effect here.
        if (level.Operator == nullptr) {
            const int32_t field = OuterLevelCursorField(*level.Cursor, fieldName);
            if (field < 0) continue;
            const int32_t number = AddColumn(l, -1, field);
            if (found != nullptr && !found->Contains(number)) found->Append(number);
            return 1;
        }
        // The operator reports its own column numbers, which may repeat from level to level. They
        // are collected apart and translated by AddColumn before the caller sees them.
        TZODIntegerArray columns(0, 10, 100);
        const int32_t count =
            level.Operator->FindFields(fieldName, tableName, skipHidden, keepHidden, &columns, makeVisible);
        if (count <= 0) continue;
        for (int32_t i = 0; i < columns.Count(); ++i) {
            // A cursor level's field of the column's name holds its value.
            int32_t field = -1;
            if (level.Cursor != nullptr)
                field = OuterLevelCursorField(*level.Cursor, level.Operator->GetFieldLinkName(columns[i]));
            const int32_t number = AddColumn(l, columns[i], field);
            if (found != nullptr && !found->Contains(number)) found->Append(number);
        }
        // This is the operator's count, not the number appended: a column already in found is not
        // appended twice. Returning here keeps farther levels from adding a column of the same
        // name.
        return count;
    }
    return 0;
}

void TZODOuterQueryLevels::GetFieldValue(TZODVariant& value, int32_t fieldNo, bool allowHidden) {
    const TColumn& column = ColumnAt(fieldNo);
    const TLevel& level = levels_[column.Level];
    const TZODFieldDef* def = CursorFieldDef(column);
    if (def == nullptr) {
        level.Operator->GetFieldValue(value, column.OperatorColumn, allowHidden);
        return;
    }
    // The record the enclosing query stands on now.
    TZODCursor& cursor = *level.Cursor;
    // The value is NULL before any read, so a cursor without a record buffer yields NULL instead
    // of the value left from the previous call.
    value.SetNull();
    if (cursor.RecordBuffer == nullptr || IsFieldNull(cursor.RecordBuffer, column.CursorField)) return;
    if (IsBlobBaseType(def->BaseType)) {
        std::string bytes;
        // A BLOB is fetched through the cursor, while the other types are decoded from the record
        // buffer alone.
        cursor.ReadBlobField(cursor.RecordBuffer, column.CursorField, bytes);
        SetBlobFieldValue(value, def->BaseType, bytes);
        return;
    }
    ReadRecordField(*def, column.CursorField, cursor.RecordBuffer, value, true);
}

std::string TZODOuterQueryLevels::GetFieldLinkName(int32_t fieldNo) {
    const TColumn& column = ColumnAt(fieldNo);
    // The operator describes the column whenever there is one, even if GetFieldValue takes the
    // value from the cursor. The type and size calls choose in the same way.
    if (column.OperatorColumn >= 0) return levels_[column.Level].Operator->GetFieldLinkName(column.OperatorColumn);
    return CursorFieldDef(column)->Name;
}

uint8_t TZODOuterQueryLevels::GetFieldDataType(int32_t fieldNo) {
    const TColumn& column = ColumnAt(fieldNo);
    if (column.OperatorColumn >= 0) return levels_[column.Level].Operator->GetFieldDataType(column.OperatorColumn);
    return CursorFieldDef(column)->AdvancedType;
}

int32_t TZODOuterQueryLevels::GetFieldSize(int32_t fieldNo) {
    const TColumn& column = ColumnAt(fieldNo);
    if (column.OperatorColumn >= 0) return levels_[column.Level].Operator->GetFieldSize(column.OperatorColumn);
    return CursorFieldDef(column)->Size;
}

int32_t TZODOuterQueryLevels::GetFieldPrecision(int32_t fieldNo) {
    const TColumn& column = ColumnAt(fieldNo);
    if (column.OperatorColumn >= 0) return levels_[column.Level].Operator->GetFieldPrecision(column.OperatorColumn);
    return 0;
}

} // namespace zod
