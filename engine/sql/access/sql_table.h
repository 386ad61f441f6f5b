// TZODSQLTable: the table object through which the SQL engine reads stored
// tables and creates, fills, reads back and deletes result tables. It keeps
// the names and meanings of the access layer's table component (which sits
// above the SQL engine), with only what the operators use: set SessionName, DatabaseName,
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
// record; an empty table is both); inserting (Insert to Post or Cancel);
// editing (Edit to Post or Cancel, see the data changes below).
//
// Owns its cursor; the catalog is borrowed and must outlive it. Used by
// one thread at a time.
#pragma once

#include "engine/sql/access/local_cursor.h"
#include "engine/storage/metadata/adv_field_defs.h"
#include "engine/storage/metadata/adv_index_defs.h"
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

class TZODSQLTable {
public:
    // A closed table without names, finding its database through `catalog`.
    explicit TZODSQLTable(TZODTableCatalog& catalog);
    // Closes the table (a pending insert is cancelled).
    ~TZODSQLTable();
    TZODSQLTable(const TZODSQLTable&) = delete;
    TZODSQLTable& operator=(const TZODSQLTable&) = delete;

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

public:
    // ---- Table structure (sql_table_structure.cpp). The advanced
    // definitions (adv_field_defs.h, adv_index_defs.h): CreateTable builds
    // the table from AdvFieldDefs and AdvIndexDefs when AdvFieldDefs is not
    // empty (FieldDefs and IndexDefs are then rebuilt from them; with no
    // advanced index definitions, IndexDefs gives them). Open (unless
    // SkipRestructureDefs) loads the open table's structure into the
    // restructure definitions, which the caller edits before
    // RestructureTable. Operations that change the
    // structure of an existing table are refused inside a transaction of
    // the table's session with "Cannot perform '%s' operation on a
    // database in transaction" (20182 CreateTable, 20183 DeleteTable,
    // 20181 RenameTable, 20179 RenameField, 20175 AddIndex, 20177
    // DeleteIndex).
    TZODAdvFieldDefs& AdvFieldDefs() { return advFieldDefs_; }
    TZODAdvIndexDefs& AdvIndexDefs() { return advIndexDefs_; }
    TZODAdvFieldDefs& RestructureFieldDefs() { return restructureFieldDefs_; }
    TZODAdvIndexDefs& RestructureIndexDefs() { return restructureIndexDefs_; }
    // Set by the owner of a table that is never restructured (a query's
    // temporary result, a query's source table, the target of INSERT,
    // UPDATE or DELETE): Open then leaves the restructure definitions as
    // they are instead of loading them.
    bool SkipRestructureDefs = false;
    // Parses default values that are expressions when the table is created
    // from advanced definitions (not owned; it must outlive the table's
    // definitions, which keep it). nullptr: every default is a literal.
    const TZODDefaultExpressionParser* DefaultExpressionParser = nullptr;
    // Deletes every record (no transaction check). Raises 30763 when open
    // and 20133 "Table '%s' not found".
    void EmptyTable();
    // Closes the table and deletes every record, for a temporary table that
    // is filled again (a query's result table run again): one with BLOB
    // fields keeps taking BLOB values. Raises as EmptyTable.
    void EmptyResultTable();
    // Renames the closed table and takes the new name. Raises 30763,
    // 20134 "Table '%s' not found", 30451 "Table %s already exists", 30452
    // "Cannot rename table '%s' into itself" (a change of letter case
    // alone is allowed) and the table layer's errors.
    void RenameTable(std::string_view newName);
    // Renames a field of the closed table (opened exclusively for it).
    // Raises 30763, 30345 "Field '%s' not found", 30346 "Cannot rename
    // field '%s'. Field '%s' already exists" and the table layer's errors.
    void RenameField(std::string_view oldName, std::string_view newName);
    // Deletes index `name` (and the key constraint it carries) through the
    // open cursor or one opened for it. Raises 20021 "Cannot delete index
    // '%s'. Index not found".
    void DeleteIndex(std::string_view name);
    // Builds the closed table anew from the restructure definitions: the
    // table is renamed aside, a table of its name is created, every record
    // is copied (fields matched by field ID, so renamed fields keep their
    // values, else by name; values converted to the new types; fields
    // without a source stay NULL), the copy is verified and the old table
    // deleted. Answers true when the new structure is in place; otherwise
    // false with the reasons appended to `errorText`, and the old table
    // keeps its name and records. Raises 30763 when open and the rename's
    // errors (20181 inside a transaction).
    bool RestructureTable(std::string& errorText);

private:
    // Open and OpenUnpositioned: everything but the positioning.
    void OpenCursor();
    // CreateTable from the advanced definitions.
    void CreateTableFromAdvDefs();
    // Fills the restructure definitions from the open cursor.
    void LoadRestructureDefs();
    // Raises `code` when the table's session is inside a transaction.
    void CheckNotInTransaction(int32_t code, const char* operation);
    // Copies every record of this open table into `dest` (open); false
    // with the reasons in `errorText` when a value or record fails.
    bool CopyRecordsForRestructure(TZODSQLTable& dest, std::string& errorText);
    TZODAdvFieldDefs advFieldDefs_;
    TZODAdvIndexDefs advIndexDefs_;
    TZODAdvFieldDefs restructureFieldDefs_;
    TZODAdvIndexDefs restructureIndexDefs_;
    // Open leaves the restructure field definitions as they are.
    bool keepRestructureDefs_ = false;

public:
    // ---- (end of table structure)

    // ---- Opening.

    // Opens the table: the database and session from the catalog, the
    // index of IndexName, the projection set earlier; stands on the first
    // record (unless SkipFirstRecord). Nothing when open. Raises 30762 for
    // a missing table, 30764 for a missing database.
    void Open();
    // Set by an owner that only inserts (the target of INSERT): Open then
    // leaves the cursor before the first record without reading it, and
    // the data set reads as empty (Bof and Eof) until a record is posted;
    // the cursor copies no index or constraint list
    // (TZODLocalCursor::SkipDefinitionLists). Needs IndexName empty.
    bool SkipFirstRecord = false;
    // Open without standing on a record: Eof until the caller positions
    // the table (SetWhereExpression or First), for a caller that positions
    // it anyway and would throw the first record's read away. Nothing when
    // open.
    void OpenUnpositioned();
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
    // makes it current; an edited record is updated instead. Raises 30765
    // "Table is not in insert mode" without Insert or Edit, and the table
    // layer's errors (the record stays pending).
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
    void CopyFieldValue(int32_t sourceFieldNo, bool storedNumbering, TZODSQLTable& dest, int32_t destFieldIndex);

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
    void AssignIndex(const TZODSQLTable& other);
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
    TZODLocalCursor* Cursor() const { return cursor_.get(); }

    // ---- Data changes (sql_table_changes.cpp). The data-set state gains
    // editing: browsing -> Edit -> Post (the record is updated) or Cancel
    // (the stored record becomes current again). Insert, Edit and Close
    // give up a pending edit or insert first.

    // Takes the current record into edit state (the cursor keeps the
    // stored record as editing began). Raises 30761 when closed, 30788
    // "No current record" past the last record or on an empty table, and
    // the cursor's EditRecord errors.
    void Edit();
    bool Editing() const { return editing_; }
    // Deletes the current record; the next record becomes current, else
    // the prior one, else the table is empty (Bof and Eof). Raises 30761,
    // 30788 and the cursor's DeleteRecord errors (the record stays).
    void Delete();
    // The shown field named `name` (ignoring case), or -1.
    int32_t FindField(std::string_view name) const;
    // The same; 30789 "Field '%s' not found" when there is none.
    int32_t FieldByName(std::string_view name) const;
    // Creates this table (closed, named, in its database) with the shown
    // fields of the open `source` (names, types, sizes, BLOB settings; no
    // indexes), opens it and copies every row of `source` into it, from
    // the first. Answers false with the engine error's message in
    // `errorText` when that fails (the table may then exist, partly
    // filled); errors other than engine errors pass on.
    bool ImportTable(TZODSQLTable& source, std::string& errorText);

private:
    // Post and Cancel of an edit.
    void PostEdit();
    void CancelEdit();
    bool editing_ = false;
    // ---- (end of data changes)

private:
    TZODLocalCursor& RequireCursor() const;
    // Raises the error of the cursor's last record change (its ErrorCode):
    // the engine's refusals and conflicts as EZODException 30768 / 30784 /
    // 30785 (refused), 30780 / 30782 (changed by another session), 30781 /
    // 30783 (deleted by another session), 30786 / 30787 (temporary table),
    // 30798 "Record is locked", 30799 "Table is locked"; a failure while
    // the record was prepared passes as it was raised. Nothing for 0.
    void RaiseCursorResult(const TZODLocalCursor& cursor) const;
    // Applies the projection to the open cursor; `opening` when the table
    // has just opened (the projection may then be taken again, see
    // projected_).
    void ApplyProjection(bool opening);

    TZODTableCatalog& catalog_;
    std::unique_ptr<TZODLocalCursor> cursor_;
    bool temporary_ = false;
    std::string indexName_;
    TZODFieldDefs fieldDefs_;
    TZODIndexDefs indexDefs_;
    TZODStringList projectionNames_;
    TZODStringList projectionDisplayNames_;
    // The shown definitions the projection gave the last cursor (frozen),
    // and the table's frozen field definitions it was made from (held, so
    // that no later copy takes their address): a cursor opened again on the
    // very same definitions borrows the projection instead of making it
    // anew. Dropped when the projection changes.
    TZODMetaObjectDefs::FrozenPtr projected_;
    TZODMetaObjectDefs::FrozenPtr projectedFrom_;
    // CopyFieldValue's BLOB bytes, kept from copy to copy (and from run to
    // run of a kept statement) while their storage is at most
    // kKeptBlobBytes.
    static constexpr size_t kKeptBlobBytes = size_t{1} << 20;
    std::string blobBytes_;
    bool bof_ = true;
    bool eof_ = true;
    bool inserting_ = false;
};

} // namespace zod
