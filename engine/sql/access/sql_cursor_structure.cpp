// TZODSQLCursor: deleting, emptying and renaming tables, renaming fields
// and deleting indexes (see sql_cursor.h).
#include "engine/sql/access/sql_cursor.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/sql/access/access_errors.h"
#include "engine/sql/access/structure_errors.h"
#include "engine/storage/table/base_session.h"
#include "engine/storage/table/table_data.h"
#include "platform/text/ansi_case.h"

#include <string>

namespace zod {

namespace {

// Finds the table object by the cursor's TableName and raises the caller's own error code if there
// is none, which lets three operations share one lookup. Those operations close the cursor first
// and work on the table under the database lock. Renaming a field and deleting an index instead
// need an open cursor and reload its definitions afterwards.
TZODTableData& StructureTableOf(TZODSQLCursor& cursor, int32_t notFoundCode) {
    TZODTableData* table = cursor.DatabaseData->FindTableData(cursor);
    if (table == nullptr)
        throw EZODException::CreateFmt(notFoundCode, "Table '%s' not found", cursor.TableName);
    return *table;
}

} // namespace

void TZODSQLCursor::DeleteTable() {
    // The cursor's own connection must go first, as a table that a cursor has open cannot be
    // deleted. TableName survives the close and serves the lookup.
    CloseTable();
    TZODDatabaseLock lock(*DatabaseData);
    TZODTableData& table = StructureTableOf(*this, kErrStructDeleteTableNotFound);
    if (table.FieldManager && Session != nullptr) {
        const TZODFieldDefs& fields = table.FieldManager->FieldDefs;
        // This runs before the table is deleted because the object IDs are read from the table's
        // own field definitions.
        for (int32_t i = 0; i < fields.Count(); ++i) Session->DeleteNamedObject(fields.GetFieldDef(i).ObjectID);
    }
    table.DeleteTable(this, false);
}

void TZODSQLCursor::EmptyTable() {
    CloseTable();
    TZODDatabaseLock lock(*DatabaseData);
    StructureTableOf(*this, kErrStructEmptyTableNotFound).EmptyTable(this);
}

void TZODSQLCursor::RenameTable(std::string_view newName) {
    CloseTable();
    TZODDatabaseLock lock(*DatabaseData);
    TZODTableData& table = StructureTableOf(*this, kErrStructRenameTableNotFound);
    if (newName == TableName)
        throw EZODException::CreateFmt(kErrStructRenameTableItself, "Cannot rename table '%s' into itself", TableName);
    // Renaming "Orders" to "ORDERS" passes the exact comparison above and skips this existence
    // test, which could otherwise find the table itself and refuse the change of case.
    if (!platform::AnsiSameText(newName, TableName) && DatabaseData->TableExists(newName))
        throw EZODException::CreateFmt(kErrStructRenameTableExists, "Table %s already exists", std::string(newName));
    table.RenameTable(newName, this);
    TableName = std::string(newName);
}

void TZODSQLCursor::ReloadDefinitions() {
    FieldDefs.Assign(TableData->FieldManager->FieldDefs);
    IndexDefs.Assign(TableData->IndexManager->IndexDefs);
    ConstraintDefs.Assign(TableData->ConstraintManager->ConstraintDefs);
    // A projection that has been set keeps its own choice of visible fields.
    if (!ProjectionSet) CopyVisibleFieldDefs();
}

void TZODSQLCursor::RenameField(std::string_view oldName, std::string_view newName) {
    if (!Opened) throw EZODException(kErrAccessTableNil, "Nil pointer occured");
    TZODCursor::RenameField(oldName, newName);
    TZODDatabaseLock lock(*DatabaseData);
    try {
        TableData->RenameField(oldName, newName);
    } catch (...) {
        // Reloading on failure as well keeps the cursor's definitions in step with whatever the
        // table now holds.
        ReloadDefinitions();
        throw;
    }
    ReloadDefinitions();
}

void TZODSQLCursor::DeleteIndex(std::string_view indexName) {
    if (!Opened) throw EZODException(kErrAccessTableNil, "Nil pointer occured");
    TZODDatabaseLock lock(*DatabaseData);
    IndexDefs.Assign(TableData->IndexManager->IndexDefs);
    const TZODIndexDef* def = IndexDefs.FindByName(indexName);
    if (def == nullptr)
        throw EZODException::CreateFmt(kErrStructDeleteIndexNotFound, "Cannot delete index '%s'. Index not found",
                                       std::string(indexName));
    // The ID is copied out because def points into IndexDefs, which ReloadDefinitions assigns
    // anew.
    const int32_t indexID = def->ObjectID;
    // A cursor ordered by this index leaves it before the index is removed.
    if (IndexID == indexID) {
        SetIndexName("");
        DistinctFieldCount = 0;
        ClearBitmap();
    }
    TableData->DeleteIndex(indexID, this);
    ReloadDefinitions();
}

} // namespace zod
