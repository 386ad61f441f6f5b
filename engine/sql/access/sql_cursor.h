// TZODSQLCursor: the engine cursor through which the SQL engine's tables
// (TZODTable, zod_table.h) read and write a table of the table layer. It
// stands in for the access layer's local cursor: it implements the cursor
// operations that the relational operators and their result tables use
// (open and close, navigation, inserting, indexes for a list of fields,
// ordering by fields with a distinct field count, constraints, BLOB fields,
// table locks) over TZODTableData, and keeps the record buffers and the
// record bitmap that the table layer works on. The full local cursor takes
// its place without changes to its callers.
//
// Table locks: "MEMORY" and "TEMP" tables need none, and LockTable answers
// True; tables of database files ask the disk table's lock manager (see
// the data changes below).
//
// Owns its record buffers and bitmap; the database and session are
// borrowed and must outlive it. Used by one thread at a time.
#pragma once

#include "engine/storage/cursor/zod_cursor.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zod {

class TZODMemoryUndoLog;
class TZODRecordBitmap;

class TZODSQLCursor final : public TZODCursor {
public:
    // A closed cursor on table `tableName` of `database`, working in
    // `session`.
    TZODSQLCursor(TZODDatabaseData& database, TZODBaseSession& session, std::string tableName);
    // Closes the table.
    ~TZODSQLCursor() override;

    const char* ClassName() const override { return "TZODSQLCursor"; }

    // Creates the table from the definitions (the database's table object
    // runs the engine's create sequence). Raises the table layer's errors.
    void CreateTable(TZODFieldDefs& fieldDefs, TZODIndexDefs& indexDefs, TZODConstraintDefs& constraintDefs) override;
    // Connects to the existing table, copies its definitions, allocates the
    // record buffers and the bitmap and stands before the first record.
    // Raises 30762 "Table '%s' does not exist" when there is no such table.
    void OpenTable(TZODFieldDefs* fieldDefs, TZODIndexDefs* indexDefs, TZODConstraintDefs* constraintDefs) override;
    // Disconnects and frees the buffers; nothing when closed.
    void CloseTable() override;

    void Lock() override;
    void Unlock() override;
    bool LockTable(uint8_t lockType, int32_t retries, int32_t delayMs, bool flag) override;
    bool UnlockTable(uint8_t lockType, bool flag) override;

    TZODIndexDefs& GetIndexDefs() override { return IndexDefs; }
    // Adds the index to the table and refreshes IndexDefs.
    void AddIndex(TZODIndexDef& indexDef) override;
    void GetIndexForFields(const TZODStringList& fieldNames, const TZODStringList& descFields,
                           const TZODStringList& caseInsFields, std::string& indexName, bool& created) override;
    bool HasIndexForFields(const TZODStringList& fieldNames, const TZODStringList& descFields,
                           const TZODStringList& caseInsFields) override;
    // Orders the cursor by the index for those fields (found or created)
    // and sets DistinctFieldCount to the number of fields; stands before
    // the first record.
    void SetIndexByFields(const TZODStringList& fieldNames, const TZODStringList& descFields,
                          const TZODStringList& caseInsFields) override;

    // The base copy, and BLOB fields through the two tables' BLOB streams
    // (the value is written anew under the target field's compression).
    void CopyFieldFromCursor(int32_t fieldNo, bool tableFieldNo, TZODCursor& target, int32_t targetFieldNo) override;
    // The base initialisation, then the table's default values when
    // `applyDefaults` is set and the cursor is not Temporary.
    void InitRecordBuffer(uint8_t* buffer, bool applyDefaults) override;

    int64_t GetRecordCount() override;
    uint8_t GetRecord(uint8_t getMode) override;

    // Inserting: autoincrement values, the constraints (not for tables of
    // "TEMP"; their errors pass), then the insert. Raises 30768 "Cannot
    // insert record into table '%s'" when the table refuses. Updating: see
    // the data changes below.
    void PostRecord(bool inserting) override;
    // Releases the BLOB values written into the record buffer (of an edit:
    // only those written since EditRecord).
    void CancelRecord(bool inserting) override;
    // Whether the record buffer passes the table's constraints, key
    // constraints included; answers instead of raising.
    bool CheckConstraints(bool inserting) override;

    void ReadBlobField(uint8_t* buffer, int32_t fieldNo, std::string& bytes) override;

    // The value of BLOB table field `fieldNo` of the record buffer.
    std::string ReadBlob(int32_t fieldNo);
    // Replaces BLOB table field `fieldNo` of the record buffer by `bytes`
    // (empty: NULL).
    void WriteBlob(int32_t fieldNo, std::string_view bytes);

    // ---- Data changes (sql_cursor_changes.cpp).
    //
    // Editing: EditRecord reads the current record again and keeps it in
    // OldRecordBuffer; PostRecord(false) reads the stored record again,
    // compares it with OldRecordBuffer (30781 "Error updating record -
    // record was deleted by other process", 30780 "Error updating record -
    // record was modified by other process"), checks the constraints and
    // updates it (30784 "Error updating record" when the table refuses).
    // DeleteRecord compares the stored record with RecordBuffer the same
    // way (30783 / 30782 "Error deleting record - record was deleted /
    // modified by other process") and deletes it (30785 "Error deleting
    // record"); the cursor then stands on the record after it, else the one
    // before it, else before the first. Tables of "TEMP" refuse both (30786
    // "Cannot update record in temporary mode", 30787 "Cannot delete record
    // in temporary mode").
    //
    // The auto-commit batch of a statement, outside a transaction of the
    // session (inside one the three do nothing): a disk table defers
    // applying its page changes from StartAutoCommit to CommitAutoCommit,
    // which commits them for the session (multi-user: with the commit's
    // table locks), while RollbackAutoCommit discards them. A table of
    // "MEMORY" has no page changes to discard: its batch keeps an undo log
    // of the records the statement inserted, updated and deleted
    // (memory_undo_log.h), which RollbackAutoCommit plays back. Inside a
    // transaction of a TZODProcessSession, the changes of a "MEMORY" table
    // go to the session's transaction log instead. Tables of "TEMP" keep
    // no batch.
    //
    // LockTable and UnlockTable: tables of database files pass the lock to
    // the disk table with the cursor's session (single-user: always
    // granted); other tables answer True.
    void EditRecord() override;
    void DeleteRecord() override;
    void StartAutoCommit() override;
    void CommitAutoCommit() override;
    void RollbackAutoCommit() override;
    // Whether the table lives in "MEMORY" / in a database file.
    bool IsMemoryTable() const;
    bool IsDiskTable() const;
    // Whether an auto-commit batch is open (StartAutoCommit to Commit or
    // Rollback).
    bool InAutoCommit() const { return autoCommit_; }

private:
    // The undo log the cursor's changes go to, or nullptr.
    TZODMemoryUndoLog* ChangeLog();
    // PostRecord(false) and CancelRecord(false).
    void PostUpdatedRecord();
    void CancelEditedRecord();
    // Reads the stored record `RecordID` into `buffer`; false when there
    // is none.
    bool ReadStoredRecord(std::vector<uint8_t>& buffer);
    std::unique_ptr<TZODMemoryUndoLog> statementLog_;
    bool autoCommit_ = false;
    // ---- (end of data changes)

public:
    // ---- Table structure (sql_cursor_structure.cpp). DeleteTable,
    // EmptyTable and RenameTable close the cursor first and need an
    // existing table of TableName ("Table '%s' not found": 20132, 20133,
    // 20134); RenameField and DeleteIndex need the cursor open (30761
    // "Nil pointer occured") and refresh its definitions afterwards.

    // Drops the session's sequence values of the table's fields, then the
    // table (the table layer's errors: a table another cursor has open).
    void DeleteTable() override;
    void EmptyTable() override;
    // 30451 "Table %s already exists" for a name another table has, 30452
    // "Cannot rename table '%s' into itself" for the same name in the same
    // case; TableName takes the new name.
    void RenameTable(std::string_view newName) override;
    // The base checks (30345, 30346), then the table renames the field.
    void RenameField(std::string_view oldName, std::string_view newName) override;
    // 20021 "Cannot delete index '%s'. Index not found"; a cursor ordered
    // by the index returns to the record order.
    void DeleteIndex(std::string_view indexName) override;

private:
    // Refreshes FieldDefs, IndexDefs, ConstraintDefs and the shown fields
    // from the table.
    void ReloadDefinitions();

public:
    // ---- (end of table structure)

private:
    std::vector<uint8_t> record_;
    std::vector<uint8_t> old_;
    std::unique_ptr<TZODRecordBitmap> bitmap_;
};

} // namespace zod
