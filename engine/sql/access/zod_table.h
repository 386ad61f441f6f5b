// TZODTable: the table data set through which the SQL engine reads stored
// tables and creates, fills, reads back and deletes result tables. It stands
// in for the access layer's table component and keeps the names and
// meanings of its members, so that the full component takes its place
// without changes to the operators: set SessionName, DatabaseName,
// TableName, InMemory, the temporary flag (which also sets the database
// "TEMP") and DisableTempFiles while closed; define fields and indexes and
// CreateTable; Open, First, Next, Eof, Bof, RecordCount; Insert, Post,
// Cancel; read and write field values as typed values; copy a field into
// another table's record being inserted; project and rename the shown
// fields; order by an index; filter by a pushed-down condition.
//
// Field numbers: "shown" fields are those of the cursor's projection (all
// fields in table order without one); a "stored" number counts among all
// the table's fields.
//
// Data-set states: closed; browsing (Bof after First, Eof past the last
// record; an empty table is both); inserting (Insert to Post or Cancel).
//
// Owns its cursor; the catalog is borrowed and must outlive it. Used by
// one thread at a time.
#pragma once

#include "engine/sql/access/sql_cursor.h"
#include "engine/storage/metadata/field_defs.h"
#include "engine/storage/metadata/index_defs.h"
#include "engine/storage/metadata/string_list.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace zod {

class TZODAOColumns;
class TZODStorageExpression;
class TZODTableCatalog;
class TZODVariant;

class TZODTable {
public:
    // A closed table without names, finding its database through `catalog`.
    explicit TZODTable(TZODTableCatalog& catalog);
    // Closes the table (a pending insert is cancelled).
    ~TZODTable();
    TZODTable(const TZODTable&) = delete;
    TZODTable& operator=(const TZODTable&) = delete;

    // ---- Settings, read by the access layer when the table is opened.
    std::string SessionName;
    std::string DatabaseName;
    std::string TableName;
    bool InMemory = false;
    bool ReadOnly = false;
    bool DisableTempFiles = false;

    // Refuses an open table with 30763 "Cannot perform this operation on an
    // open table"; `value` true also sets DatabaseName "TEMP".
    void SetTemporary(bool value);
    bool Temporary() const { return temporary_; }

    // The index that orders the table ("" for the record order). Setting it
    // on an open table reorders it and moves to the first record.
    const std::string& IndexName() const { return indexName_; }
    void SetIndexName(std::string_view name);

    TZODTableCatalog& Catalog() const { return catalog_; }

    // ---- Structure, while closed.

    // The field and index definitions CreateTable uses (the advanced
    // definitions of the access layer); fill with AddFieldDef/AddIndexDef.
    TZODFieldDefs& FieldDefs() { return fieldDefs_; }
    TZODIndexDefs& IndexDefs() { return indexDefs_; }
    // Creates the table from FieldDefs and IndexDefs; a unique or primary
    // index brings its key constraint. Raises 30767 "Table '%s' already
    // exists", 30763 when open, and the table layer's errors.
    void CreateTable();
    // Closes the table and deletes it. Raises 30762 "Table '%s' does not
    // exist" and the table layer's errors (a table another cursor has open).
    void DeleteTable();
    // Whether the database has a table of that name.
    bool Exists();

    // ---- Opening.

    // Opens the table: the database and session from the catalog, the
    // index of IndexName, the projection set earlier; stands on the first
    // record. Nothing when open. Raises 30762 for a missing table, 30764
    // for a missing database.
    void Open();
    void Close();
    bool Active() const { return cursor_ != nullptr; }

    // ---- Navigation. Each raises 30761 "Nil pointer occured" when closed.
    void First();
    void Next();
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    int64_t RecordCount();
    // A snapshot of the current row position (the cursor's saved position
    // with the data set's Bof/Eof), and the return to one: the row is read
    // again and becomes current. Each raises 30761 when closed.
    struct Position {
        ZODBuffer CursorPosition;
        bool Bof = true;
        bool Eof = true;
    };
    Position SavePosition() const;
    void RestorePosition(const Position& position);

    // ---- Inserting.

    // A new record: every field NULL, then the defaults (not for temporary
    // tables).
    void Insert();
    // Stores it (autoincrement values, constraints, then the insert) and
    // makes it current. Raises 30765 "Table is not in insert mode" without
    // Insert, and the table layer's errors (the record stays pending).
    void Post();
    // Gives the record up.
    void Cancel();
    bool Inserting() const { return inserting_; }
    // Whether the pending record passes the table's constraints (key
    // constraints with `checkKeys`).
    bool CheckConstraints(bool checkKeys);

    // ---- Fields.

    int32_t FieldCount() const;
    // Name and advanced type of shown field `fieldNo`. Raise 30766 "Invalid
    // field number - FieldNo = %d, FieldCount = %d".
    std::string FieldName(int32_t fieldNo) const;
    uint8_t FieldDataType(int32_t fieldNo) const;
    // Field `fieldNo` of the current record into `value` (a stored number
    // with `storedNumbering`, else a shown one); BLOB fields read whole.
    // An empty data set gives NULL. Raises the cursor's field errors.
    void GetFieldValue(TZODVariant& value, int32_t fieldNo, bool storedNumbering);
    // Writes `value` into shown field `fieldIndex` of the record being
    // inserted (BLOB fields through a BLOB stream).
    void SetFieldValue(const TZODVariant& value, int32_t fieldIndex);
    // Copies field `sourceFieldNo` (numbered as in GetFieldValue) of the
    // current record into shown field `destFieldIndex` of the record that
    // `dest` is inserting. Raises 30761 when either table is closed.
    void CopyFieldValue(int32_t sourceFieldNo, bool storedNumbering, TZODTable& dest, int32_t destFieldIndex);

    // ---- Cursor requests.

    // Shows only `fieldNames`, in that order, each under its display name
    // (empty: the field's name), and moves to the first record; on failure
    // the table shows all its fields again and the error passes on. Kept
    // for the next Open when closed.
    void SetProjection(const TZODStringList& fieldNames, const TZODStringList& displayNames);
    // Hands `expression` (not owned; nullptr removes it) to the cursor as
    // its pushed-down condition, bound to the cursor with the outer
    // operator and cursor, and moves to the first record.
    void SetWhereExpression(TZODStorageExpression* expression, TZODAOColumns* outerOperator,
                            TZODCursor* outerCursor);
    // Orders the table by the index for those fields (found or created),
    // skipping records whose leading fields repeat; IndexName follows.
    void SetIndexByFields(const TZODStringList& fieldNames, const TZODStringList& descFields,
                          const TZODStringList& caseInsFields);
    // Takes over `other`'s index name and distinct field count.
    void AssignIndex(const TZODTable& other);
    bool HasIndexFieldCount() const;
    // The index for those fields, created when none exists.
    std::string GetIndexForFields(const TZODStringList& fieldNames, const TZODStringList& descFields,
                                  const TZODStringList& caseInsFields);
    bool HasIndexForFields(const TZODStringList& fieldNames, const TZODStringList& descFields,
                           const TZODStringList& caseInsFields);
    // Adds index `name` on the ";"-separated `fields` (with their
    // descending and case-insensitive subsets) to the open table; options
    // 2 make it unique.
    void AddIndex(std::string_view name, std::string_view fields, std::string_view caseInsFields,
                  std::string_view descFields, uint8_t options);
    bool LockTable(uint8_t lockType, int32_t retries, int32_t delayMs, bool flag);
    bool UnlockTable(uint8_t lockType, bool flag);

    // The open cursor, or nullptr when closed.
    TZODSQLCursor* Cursor() const { return cursor_.get(); }

private:
    TZODSQLCursor& RequireCursor() const;
    void ApplyProjection();

    TZODTableCatalog& catalog_;
    std::unique_ptr<TZODSQLCursor> cursor_;
    bool temporary_ = false;
    std::string indexName_;
    TZODFieldDefs fieldDefs_;
    TZODIndexDefs indexDefs_;
    TZODStringList projectionNames_;
    TZODStringList projectionDisplayNames_;
    bool bof_ = true;
    bool eof_ = true;
    bool inserting_ = false;
};

} // namespace zod
