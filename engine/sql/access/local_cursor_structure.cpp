// TZODLocalCursor: creating, deleting, emptying and renaming tables,
// renaming fields and deleting indexes (see local_cursor.h).
#include "engine/sql/access/local_cursor.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/sql/access/access_errors.h"
#include "engine/sql/access/structure_errors.h"
#include "engine/storage/disk/disk_database_data.h"
#include "engine/storage/disk/disk_table_data.h"
#include "engine/storage/disk/system_files_errors.h"
#include "engine/storage/table/base_session.h"
#include "engine/storage/table/table_data.h"
#include "platform/text/ansi_case.h"

#include <optional>
#include <string>

namespace zod {

// Creates, replaces, deletes, empties and renames tables by the cursor's TableName, and renames
// fields or deletes indexes of the table it has open. Whole-table operations lock the database,
// close the cursor, fetch the table object and give it the work; afterwards the object goes to
// ReleaseUnusedTable, except when an in-memory table was deleted. RenameField and DeleteIndex need
// an opened cursor and end by copying the table's definitions back through ReloadDefinitions.
// StructureTable checks that the table exists and raises the caller's own error code if not.
TZODTableData& TZODLocalCursor::StructureTable(int32_t notFoundCode) {
    if (!DatabaseData->TableExists(TableName))
        throw EZODException::CreateFmt(notFoundCode, "Table '%s' not found", TableName);
    return *DatabaseData->GetTableData(*this);
}

void TZODLocalCursor::CreateTable(TZODFieldDefs& fieldDefs, TZODIndexDefs& indexDefs,
                                  TZODConstraintDefs& constraintDefs) {
    // Held over both the deletion and the creation. DeleteTable takes the same lock again, so the
    // lock has to allow nesting within a thread.
    TZODDatabaseLock lock(*DatabaseData);
    CloseTable();
    try {
        // A table of that name is replaced. In a database file the old
        // table's deletion and the new table's creation are one commit: a
        // replacement that fails at any step leaves the old table as it was.
        std::optional<TZODDiskStructureChange> change;
        if (DatabaseData->TableExists(TableName)) {
            // Has to be set up before DeleteTable so that the deletion belongs to the change. For
            // a database that is not a disk database `change` stays empty, and the final Commit is
            // skipped.
            if (auto* disk = dynamic_cast<TZODDiskDatabaseData*>(DatabaseData)) change.emplace(*disk);
            DeleteTable();
        }
        TZODTableData* table = DatabaseData->GetTableData(*this);
        try {
            table->CreateTable(this, fieldDefs, indexDefs, constraintDefs);
        } catch (...) {
            ReleaseUnusedTable(table);
            throw;
        }
        ReleaseUnusedTable(table);
        // Reached only when creation succeeded; an exception on the way leaves the scope with the
        // change uncommitted.
        if (change) change->Commit();
    } catch (...) {
        CloseTable();
        throw;
    }
    CloseTable();
}

// Answers true only when this call made the table. An existing table, or one that appeared in the
// meantime, gives false without an error.
bool TZODLocalCursor::CreateTableIfMissing(TZODFieldDefs& fieldDefs, TZODIndexDefs& indexDefs,
                                           TZODConstraintDefs& constraintDefs) {
    TZODDatabaseLock lock(*DatabaseData);
    CloseTable();
    bool created = false;
    try {
        if (!DatabaseData->TableExists(TableName)) {
            TZODTableData* table = DatabaseData->GetTableData(*this);
            try {
                table->CreateTable(this, fieldDefs, indexDefs, constraintDefs);
                created = true;
            } catch (const EZODException& error) {
                ReleaseUnusedTable(table);
                // Another process added the name between our look and the
                // tables lock: its table stays and is the one to use.
                if (error.NativeError() != kErrTableListDuplicate) throw;
            } catch (...) {
                ReleaseUnusedTable(table);
                throw;
            }
            // After a duplicate-name error the handler has already released the table and
            // `created` is still false, so this test prevents a second release.
            if (created) ReleaseUnusedTable(table);
        }
    } catch (...) {
        CloseTable();
        throw;
    }
    CloseTable();
    return created;
}

void TZODLocalCursor::DeleteTable() {
    TZODDatabaseLock lock(*DatabaseData);
    CloseTable();
    TZODTableData& table = StructureTable(kErrStructDeleteTableNotFound);
    // The session's named objects are removed while the table still has its field definitions,
    // since their IDs are read from there.
    if (table.FieldManager && Session != nullptr) {
        const TZODFieldDefs& fields = table.FieldManager->FieldDefs;
        for (int32_t i = 0; i < fields.Count(); ++i) Session->DeleteNamedObject(fields.GetFieldDef(i).ObjectID);
    }
    // A table of the in-memory databases frees its object here; one of a
    // database file stays until nobody uses it.
    const bool disk = dynamic_cast<TZODDiskTableData*>(&table) != nullptr;
    // `table` may refer to a freed object after this call, which is why `disk` is worked out
    // before it.
    table.DeleteTable(this, false);
    if (disk) ReleaseUnusedTable(&table);
    CloseTable();
}

void TZODLocalCursor::EmptyTable() {
    TZODDatabaseLock lock(*DatabaseData);
    CloseTable();
    TZODTableData& table = StructureTable(kErrStructEmptyTableNotFound);
    try {
        table.EmptyTable(this);
    } catch (...) {
        ReleaseUnusedTable(&table);
        throw;
    }
    ReleaseUnusedTable(&table);
    CloseTable();
}

void TZODLocalCursor::RenameTable(std::string_view newName) {
    TZODDatabaseLock lock(*DatabaseData);
    CloseTable();
    TZODTableData& table = StructureTable(kErrStructRenameTableNotFound);
    try {
        // This test is case-sensitive and the next is not. Renaming "Orders" to "Orders" raises,
        // "Orders" to "ORDERS" passes without the existence check, and "Orders" to "Items" raises
        // only if "Items" exists.
        if (newName == TableName)
            throw EZODException::CreateFmt(kErrStructRenameTableItself, "Cannot rename table '%s' into itself",
                                           TableName);
        if (!platform::AnsiSameText(newName, TableName) && DatabaseData->TableExists(newName))
            throw EZODException::CreateFmt(kErrStructRenameTableExists, "Table %s already exists",
                                           std::string(newName));
        table.RenameTable(newName, this);
    } catch (...) {
        ReleaseUnusedTable(&table);
        throw;
    }
    ReleaseUnusedTable(&table);
    // Changed only after the table's own rename succeeded, so a failed rename leaves the cursor
    // with the old name.
    TableName = std::string(newName);
    CloseTable();
}

// Overwrites the cursor's field, index and constraint definitions with the table's, so TableData
// must be set. The visible fields are rebuilt only when no projection is set, which keeps a chosen
// projection intact.
void TZODLocalCursor::ReloadDefinitions() {
    CopyTableFieldDefs();
    IndexDefs.Assign(TableData->IndexManager->IndexDefs);
    ConstraintDefs.Assign(TableData->ConstraintManager->ConstraintDefs);
    if (!ProjectionSet) CopyVisibleFieldDefsOfCheckedDefs();
}

void TZODLocalCursor::RenameField(std::string_view oldName, std::string_view newName) {
    if (!Opened) throw EZODException(kErrAccessTableNil, "Nil pointer occured");
    // The base class goes first, before the lock. If the table then refuses the rename, the reload
    // in the handler brings the cursor's definitions back in line with the table.
    TZODCursor::RenameField(oldName, newName);
    TZODDatabaseLock lock(*DatabaseData);
    try {
        TableData->RenameField(oldName, newName);
    } catch (...) {
        ReloadDefinitions();
        throw;
    }
    ReloadDefinitions();
}

void TZODLocalCursor::DeleteIndex(std::string_view indexName) {
    if (!Opened) throw EZODException(kErrAccessTableNil, "Nil pointer occured");
    TZODDatabaseLock lock(*DatabaseData);
    // Refreshes the cursor's copy first, so the name is looked up among the indexes the table has
    // now.
    IndexDefs.Assign(TableData->IndexManager->IndexDefs);
    const TZODIndexDef* def = IndexDefs.FindByName(indexName);
    if (def == nullptr)
        throw EZODException::CreateFmt(kErrStructDeleteIndexNotFound, "Cannot delete index '%s'. Index not found",
                                       std::string(indexName));
    // `def` points into IndexDefs, so the ID is copied out and the later steps do not depend on
    // that pointer.
    const int32_t indexID = def->ObjectID;
    // If the cursor is using this very index, its index name, distinct count and bitmap are reset
    // before the table drops the index.
    if (IndexID == indexID) {
        SetIndexName("");
        DistinctFieldCount = 0;
        ClearBitmap();
    }
    TableData->DeleteIndex(indexID, this);
    ReloadDefinitions();
}

} // namespace zod
