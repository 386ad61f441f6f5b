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
// True; tables of database files are not served here yet.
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

    // Inserting only: autoincrement values, the constraints (not for
    // tables of "TEMP"; their errors pass), then the insert. Raises 30768
    // "Cannot insert record into table '%s'" when the table refuses.
    void PostRecord(bool inserting) override;
    // Releases the BLOB values written into the record buffer.
    void CancelRecord(bool inserting) override;
    // Whether the record buffer passes the table's constraints, key
    // constraints included; answers instead of raising.
    bool CheckConstraints(bool inserting) override;

    void ReadBlobField(uint8_t* buffer, int32_t fieldNo, std::string& bytes) override;

    // The value of BLOB table field `fieldNo` of the record buffer.
    std::string ReadBlob(int32_t fieldNo);
    // Replaces BLOB table field `fieldNo` of the record buffer by `bytes`.
    void WriteBlob(int32_t fieldNo, std::string_view bytes);

private:
    std::vector<uint8_t> record_;
    std::vector<uint8_t> old_;
    std::unique_ptr<TZODRecordBitmap> bitmap_;
};

} // namespace zod
