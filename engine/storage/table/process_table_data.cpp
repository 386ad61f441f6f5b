// The shared operations of the tables of the process's own databases (see
// process_table_data.h).
#include "engine/storage/table/process_table_data.h"

namespace zod {

void TZODProcessTableData::DeleteTable(TZODCursor* cursor, bool force) {
    TZODDatabaseData& database = DatabaseData;
    TZODDatabaseLock lock(database);
    TZODTableData::DeleteTable(cursor, force);
    if (!force || Cursors.empty()) database.FreeTableData(this); // `this` is gone
}

void TZODProcessTableData::ConnectCursor(TZODCursor& cursor) {
    TZODDatabaseLock lock(DatabaseData);
    TableName = cursor.TableName;
    TZODTableData::ConnectCursor(cursor);
}

int32_t TZODProcessTableData::AddIndex(TZODIndexDef& indexDef, TZODCursor* cursor) {
    TZODDatabaseLock lock(DatabaseData);
    const int32_t indexID = TZODTableData::AddIndex(indexDef, cursor);
    ApplyChanges(CursorSessionID(cursor), CursorInTransaction(cursor));
    return indexID;
}

void TZODProcessTableData::DeleteIndex(int32_t indexID, TZODCursor* cursor) {
    TZODDatabaseLock lock(DatabaseData);
    TZODTableData::DeleteIndex(indexID, cursor);
    ApplyChanges(CursorSessionID(cursor), CursorInTransaction(cursor));
}

} // namespace zod
