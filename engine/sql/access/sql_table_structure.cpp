// TZODSQLTable: creating a table from the advanced definitions, the
// restructure definitions, emptying, renaming, deleting indexes and
// restructuring (see sql_table.h).
#include "engine/sql/access/sql_table.h"

#include "engine/foundation/arrays/unique_name.h"
#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/types/data_types.h"
#include "engine/foundation/types/zod_variant.h"
#include "engine/sql/access/access_errors.h"
#include "engine/sql/access/adv_defs_preparation.h"
#include "engine/sql/access/structure_errors.h"
#include "engine/sql/access/table_catalog.h"
#include "engine/storage/metadata/adv_defs_conversion.h"
#include "engine/storage/metadata/constraint_defs.h"
#include "engine/storage/table/base_session.h"
#include "engine/storage/table/table_data.h"
#include "engine/storage/temporary/temporary_table_data.h"
#include "platform/text/ansi_case.h"

#include <exception>
#include <string>
#include <vector>

namespace zod {

// Creates, empties, renames and rebuilds tables, mostly through a short-lived cursor made from the
// catalog's database and session while the table itself is closed. RestructureTable ties the steps
// together: it renames the old table aside, creates a new one from the restructure definitions,
// copies the records and deletes the old table, or tries to put it back when creating or copying
// fails. keepRestructureDefs_ links it to LoadRestructureDefs, so that opening the old table does
// not overwrite the edited field definitions.
void TZODSQLTable::CheckNotInTransaction(int32_t code, const char* operation) {
    TZODDatabaseData& database = catalog_.Database(SessionName, DatabaseName, InMemory);
    if (catalog_.Session(SessionName, database).InTransaction)
        throw EZODException::CreateFmt(code, kStructInTransactionMessage, operation);
}

void TZODSQLTable::CreateTableFromAdvDefs() {
    TZODDatabaseData& database = catalog_.Database(SessionName, DatabaseName, InMemory);
    PrepareAdvFieldDefs(advFieldDefs_, DefaultExpressionParser);
    CheckAdvFieldDefs(advFieldDefs_, TableName);
    // Plain index definitions count only when no advanced ones were given; the conversion below
    // fills indexDefs_ from the advanced set either way.
    if (advIndexDefs_.Empty()) EngineIndexDefsToAdvIndexDefs(indexDefs_, advIndexDefs_);
    NormalizeAdvIndexSizes(advIndexDefs_, advFieldDefs_);

    TZODFieldDefs fields(DefaultExpressionParser);
    TZODConstraintDefs constraints;
    AdvFieldDefsToEngineDefs(advFieldDefs_, fields, TZODIndexDefs(), temporary_, constraints);
    AdvIndexDefsToEngineIndexDefs(advIndexDefs_, fields, indexDefs_);
    for (int32_t i = 0; i < indexDefs_.Count(); ++i) AddIndexConstraint(indexDefs_.GetItem(i), constraints);
    // From here FindField on the closed table answers by the fields to be created. fieldDefs_ and
    // indexDefs_ have already changed when one of the next two checks throws.
    fieldDefs_.Assign(fields);

    CheckNotInTransaction(kErrStructCreateTableInTransaction, "CreateTable");
    if (database.TableExists(TableName))
        throw EZODException::CreateFmt(kErrAccessTableExists, "Table '%s' already exists", TableName);
    TZODLocalCursor cursor(database, catalog_.Session(SessionName, database), TableName);
    cursor.Temporary = temporary_;
    cursor.NoTempFiles = DisableTempFiles;
    cursor.Exclusive = true;
    cursor.CreateTable(fields, indexDefs_, constraints);
}

void TZODSQLTable::LoadRestructureDefs() {
    const TZODLocalCursor& cursor = *cursor_;
    if (!keepRestructureDefs_)
        EngineDefsToAdvFieldDefs(cursor.FieldDefs, cursor.FieldDefs, cursor.ConstraintDefs, restructureFieldDefs_);
    // Reloaded even while the field definitions are kept: RestructureTable has handed the edited
    // indexes to the new table before it opens the old one.
    EngineIndexDefsToAdvIndexDefs(cursor.IndexDefs, restructureIndexDefs_);
}

void TZODSQLTable::EmptyTable() {
    if (Active()) throw EZODException(kErrAccessTableOpen, "Cannot perform this operation on an open table");
    TZODDatabaseData& database = catalog_.Database(SessionName, DatabaseName, InMemory);
    TZODLocalCursor cursor(database, catalog_.Session(SessionName, database), TableName);
    cursor.InMemory = InMemory;
    cursor.Temporary = temporary_;
    cursor.EmptyTable();
}

void TZODSQLTable::EmptyResultTable() {
    // A temporary table's data outlives its cursors (only deleting the
    // table frees it): the open cursor's table is emptied once it closed.
    auto* open = cursor_ != nullptr ? dynamic_cast<TZODTemporaryTableData*>(cursor_->TableData) : nullptr;
    // EmptyTable refuses an open table, so closing comes before both ways out; the data pointer
    // had to be taken while cursor_ still existed.
    Close();
    if (open != nullptr) {
        // Emptying drops a temporary table's BLOB stream for good: the
        // table is given one again (its own, emptied, while in memory).
        open->EmptyForRefill();
        return;
    }
    EmptyTable();
    if (!temporary_) return;
    TZODDatabaseData& database = catalog_.Database(SessionName, DatabaseName, InMemory);
    TZODDatabaseLock lock(database);
    for (const std::unique_ptr<TZODTableData>& data : database.TableDatas) {
        auto* temporary = dynamic_cast<TZODTemporaryTableData*>(data.get());
        if (temporary != nullptr && temporary->TableName == TableName) temporary->RenewBLOBStream();
    }
}

void TZODSQLTable::RenameTable(std::string_view newName) {
    if (Active()) throw EZODException(kErrAccessTableOpen, "Cannot perform this operation on an open table");
    CheckNotInTransaction(kErrStructRenameTableInTransaction, "RenameTable");
    TZODDatabaseData& database = catalog_.Database(SessionName, DatabaseName, InMemory);
    TZODLocalCursor cursor(database, catalog_.Session(SessionName, database), TableName);
    cursor.InMemory = InMemory;
    cursor.Temporary = temporary_;
    cursor.RenameTable(newName);
    // Set only once the cursor has renamed the table, so after a throw TableName is still the old
    // name.
    TableName = std::string(newName);
}

void TZODSQLTable::RenameField(std::string_view oldName, std::string_view newName) {
    if (Active()) throw EZODException(kErrAccessTableOpen, "Cannot perform this operation on an open table");
    TZODDatabaseData& database = catalog_.Database(SessionName, DatabaseName, InMemory);
    TZODLocalCursor cursor(database, catalog_.Session(SessionName, database), TableName);
    cursor.Temporary = temporary_;
    cursor.Exclusive = true;
    // Opened exclusively on a cursor of its own; an error from opening is raised ahead of the
    // transaction check.
    cursor.OpenTable(nullptr, nullptr, nullptr);
    CheckNotInTransaction(kErrStructRenameFieldInTransaction, "RenameField");
    cursor.RenameField(oldName, newName);
}

void TZODSQLTable::DeleteIndex(std::string_view name) {
    CheckNotInTransaction(kErrStructDeleteIndexInTransaction, "DeleteIndex");
    if (Active()) {
        cursor_->DeleteIndex(name);
        // A name left behind would make a later Open ask for an index that is gone. First then
        // starts over, since the record order may have changed.
        if (indexName_ == name) indexName_.clear();
        First();
        return;
    }
    TZODDatabaseData& database = catalog_.Database(SessionName, DatabaseName, InMemory);
    TZODLocalCursor cursor(database, catalog_.Session(SessionName, database), TableName);
    cursor.Temporary = temporary_;
    cursor.OpenTable(nullptr, nullptr, nullptr);
    cursor.DeleteIndex(name);
}

// Needs both tables open and restructureFieldDefs_ as they were edited. The first field or record
// that fails ends the copy with false and a text; errors from moving or from Insert are not caught
// here and reach RestructureTable, which rolls back.
bool TZODSQLTable::CopyRecordsForRestructure(TZODSQLTable& dest, std::string& errorText) {
    TZODLocalCursor& source = RequireCursor();
    TZODLocalCursor& target = dest.RequireCursor();
    // Where each source field goes in the new table: the restructure field
    // of the same field ID (renamed fields keep their values), else the
    // field of the same name; -1: dropped.
    std::vector<int32_t> targets;
    for (int32_t i = 0; i < source.FieldDefs.Count(); ++i) {
        const TZODFieldDef& field = source.FieldDefs.GetFieldDef(i);
        int32_t to = -1;
        // Say the source has A with ID 1 and B with ID 2, and the restructure definitions rename 1
        // to X and leave out 2. A gets X's position; B matches neither by ID nor by name and gets
        // -1. Had a new B been added under another ID, the old values would go there by name.
        for (int32_t r = 0; r < restructureFieldDefs_.Count() && to < 0; ++r)
            if (restructureFieldDefs_.GetItem(r).FieldId == field.ObjectID)
                to = target.FieldDefs.IndexOfName(restructureFieldDefs_.GetItem(r).Name);
        if (to < 0) to = target.FieldDefs.IndexOfName(field.Name);
        targets.push_back(to);
    }
    int64_t recordNo = 1;
    for (First(); !Eof(); Next(), ++recordNo) {
        dest.Insert();
        for (int32_t i = 0; i < source.FieldDefs.Count(); ++i) {
            const int32_t to = targets[static_cast<size_t>(i)];
            // A new field that no source field maps to is not written here and keeps what Insert
            // gave it.
            if (to < 0) continue;
            const TZODFieldDef& from = source.FieldDefs.GetFieldDef(i);
            try {
                // Two BLOB fields, or two plain ones, are copied directly; when only one side is a
                // BLOB the value goes through a variant. `true` asks for stored numbering, because
                // i counts all the table's fields and not just the shown ones.
                if (IsBlobBaseType(from.BaseType) == IsBlobBaseType(target.FieldDefs.GetFieldDef(to).BaseType)) {
                    CopyFieldValue(i, true, dest, to);
                } else {
                    TZODVariant value;
                    GetFieldValue(value, i, true);
                    dest.SetFieldValue(value, to);
                }
            } catch (const EZODException& e) {
                errorText += "Error copying table \"" + TableName + "\". Record #" + std::to_string(recordNo) +
                             ", field '" + from.Name + "' was copied with Null value due to error: " + e.Message() +
                             "\r\n";
                dest.Cancel();
                return false;
            }
        }
        try {
            dest.Post();
        } catch (const EZODException& e) {
            errorText += "Error copying table \"" + TableName + "\". Record #" + std::to_string(recordNo) +
                         " was not imported due to error: " + e.Message() + "\r\n\r\n";
            dest.Cancel();
            return false;
        }
    }
    // The copy is verified by its record count.
    const int64_t copied = dest.RecordCount();
    // Catches a shortfall that raised no error: 99 copied of 100 gives a text and false, and
    // RestructureTable then rolls back.
    if (copied != RecordCount()) {
        errorText += "Error copying table \"" + TableName + "\". " + std::to_string(copied) + " of " +
                     std::to_string(RecordCount()) + " records were copied\r\n";
        return false;
    }
    return true;
}

bool TZODSQLTable::RestructureTable(std::string& errorText) {
    if (Active()) throw EZODException(kErrAccessTableOpen, "Cannot perform this operation on an open table");
    // A copy, since RenameTable changes TableName while the new table and rollBack still need the
    // original name.
    const std::string name = TableName;
    const std::string aside = MakeUniqueName("OLD_" + name + "_");

    auto makeNewTable = [&] {
        auto table = std::make_unique<TZODSQLTable>(catalog_);
        table->SessionName = SessionName;
        table->DatabaseName = DatabaseName;
        table->TableName = name;
        table->InMemory = InMemory;
        table->DisableTempFiles = DisableTempFiles;
        table->temporary_ = temporary_;
        table->DefaultExpressionParser = DefaultExpressionParser;
        return table;
    };
    // Puts the old table back under its name, the new one gone.
    auto rollBack = [&] {
        if (TableName == name) return;
        try {
            Close();
            auto table = makeNewTable();
            // The new table holds the original name, so it must be deleted before the rename can
            // take that name back. `fresh` is reset before each call of rollBack, so its cursor no
            // longer has the table open.
            if (table->Exists()) table->DeleteTable();
            RenameTable(name);
        } catch (const EZODException& e) {
            // A failed restore is only reported: the old records then stay under the aside name,
            // which TableName keeps.
            errorText += "Error restructuring table. Cannot restore table due to error: " + e.Message() + "\r\n";
        }
    };

    // Outside the try: when this is refused, in a transaction for instance, no new table exists
    // yet and the error goes straight to the caller.
    RenameTable(aside);
    std::unique_ptr<TZODSQLTable> fresh = makeNewTable();
    try {
        fresh->AdvFieldDefs().Assign(restructureFieldDefs_);
        fresh->AdvIndexDefs().Assign(restructureIndexDefs_, true);
        fresh->CreateTable();
    } catch (const EZODException& e) {
        errorText += "Error restructuring table. Cannot create table due to error: " + e.Message() + "\r\n";
        fresh.reset();
        rollBack();
        return false;
    }

    bool copied = false;
    try {
        fresh->Open();
        // Opening would otherwise reload the field definitions from the old table, and the copy
        // could no longer find where renamed fields go.
        keepRestructureDefs_ = true;
        try {
            Open();
        } catch (...) {
            keepRestructureDefs_ = false;
            throw;
        }
        keepRestructureDefs_ = false;
        copied = CopyRecordsForRestructure(*fresh, errorText);
        Close();
        fresh->Close();
    } catch (...) {
        // Unlike a failed creation, an exception here is thrown on after the rollback, so callers
        // must expect both a false result and a throw.
        keepRestructureDefs_ = false;
        Close();
        fresh.reset();
        rollBack();
        throw;
    }
    fresh.reset();

    if (!copied) {
        rollBack();
        return false;
    }
    bool result = true;
    try {
        // By now the new table is complete under the original name. If the old one cannot be
        // deleted, the result is false but the new table is kept.
        DeleteTable();
    } catch (const EZODException& e) {
        errorText += "Error restructuring table. Cannot delete table due to error: " + e.Message() + "\r\n";
        result = false;
    }
    // An assignment and not a rename: the new table already bears this name, and this object now
    // goes over to it.
    TableName = name;
    return result;
}

} // namespace zod
