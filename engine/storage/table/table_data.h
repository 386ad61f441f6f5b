// The engine-independent core of table storage.
//
// TZODDatabaseData stands for one open database: a database file, the
// process's temporary database or its in-memory database "MEMORY". It owns
// the table objects made so far and the database's lock, which is also the
// lock of every one of its tables.
//
// TZODTableData stands for one table and is shared by every cursor of every
// session of the process that opens it. It owns the table's four managers
// (fields, indexes, constraints, records), which each engine creates
// through the factory operations, and implements on top of them what does
// not depend on the engine: creating, emptying, renaming and deleting the
// table, adding and dropping indexes, and navigation (moving a cursor along
// the record order or an index, counting and numbering its visible
// records). Each engine derives one database class and one table class and
// fills in the abstract operations.
//
// Session IDs: a cursor's session's SessionID; kNoParticularSession (-2)
// stands for work without a cursor.
//
// Thread safety: one re-entrant critical section per database. Table
// operations that change or read the table take it through Lock; callers
// may hold it around several calls.
#pragma once

#include "engine/foundation/arrays/record_id.h"
#include "engine/storage/cursor/zod_cursor.h"
#include "engine/storage/metadata/constraint_defs.h"
#include "engine/storage/metadata/field_defs.h"
#include "engine/storage/metadata/index_defs.h"
#include "engine/storage/metadata/string_list.h"
#include "engine/storage/pages/page_manager.h"
#include "engine/storage/table/constraint_manager.h"
#include "engine/storage/table/field_manager.h"
#include "engine/storage/table/index_manager.h"
#include "engine/storage/table/record_manager.h"
#include "engine/storage/table/scan_strategy.h"
#include "platform/sync/critical_section.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zod {

class TZODBaseSession;
class TZODRecordBitmap;
class TZODTableBLOBStream;
class TZODTableData;

// The session ID a cursor works in: its session's SessionID, or
// kNoParticularSession without cursor or session.
int32_t CursorSessionID(const TZODCursor* cursor);
// Whether the cursor's session is in a transaction (false without one).
bool CursorInTransaction(const TZODCursor* cursor);

// Modes of OpenBLOB.
enum TZODBLOBOpenMode : uint8_t { bmWrite = 0, bmRead = 1, bmReadWrite = 2 };

// What GetBLOBData copies out of a record buffer besides the bytes.
struct TZODBLOBDataDescriptor {
    int32_t BlockCount = 0;
    int64_t UncompressedSize = 0;
    int64_t StoredSize = 0;
};

class TZODDatabaseData {
public:
    // A database named `databaseName` (a file name, "MEMORY" or "TEMP")
    // without sessions or tables.
    explicit TZODDatabaseData(std::string databaseName);
    // Frees every table object.
    virtual ~TZODDatabaseData();
    TZODDatabaseData(const TZODDatabaseData&) = delete;
    TZODDatabaseData& operator=(const TZODDatabaseData&) = delete;

    // Under the lock, adds the session to Sessions and sets its SessionID
    // to 0 and its DatabaseData to this object.
    virtual void RegisterSession(TZODBaseSession& session);
    // Under the lock, removes the session.
    virtual void UnregisterSession(TZODBaseSession& session);
    // Whether the object may be freed now: no session is registered. The
    // owner (the session layer's list of open databases) frees it then.
    virtual bool Close();
    // Under the lock, appends the TableName of every table object.
    virtual void GetTablesList(TZODStringList& list);
    // Nothing in the base; the disk database creates the file.
    virtual void CreateDatabase();
    // Creates the engine's table object named after the cursor's table and
    // appends it to TableDatas; answers it.
    virtual TZODTableData* CreateTableData(TZODCursor& cursor) = 0;
    // Under the lock, the first table object whose TableName equals the
    // cursor's (without regard to case); nullptr when none.
    virtual TZODTableData* FindTableData(const TZODCursor& cursor);
    // Under the lock, FindTableData, else CreateTableData.
    TZODTableData* GetTableData(TZODCursor& cursor);
    // A new object ID, unique within the database.
    virtual int32_t GetNextObjectID() = 0;
    // Under the lock, applies the session's pending page changes (when
    // there is a page manager); `flag` is for the disk database.
    virtual void Commit(int32_t sessionID, bool flag);
    // Under the lock, discards them, then AfterRollback on every table.
    virtual void Rollback(int32_t sessionID);
    // Nothing in the base; the disk database flushes the file.
    virtual void Flush();

    void Lock() { lock_.Enter(); }
    void Unlock() { lock_.Leave(); }
    platform::TCriticalSection& CriticalSection() { return lock_; }
    // Under the lock, whether GetTablesList holds `name` (without regard
    // to case).
    bool TableExists(std::string_view name);

    // Removes `table` from TableDatas and frees it (nothing when it is not
    // there). Used by a table object that frees itself: nothing of it may
    // be used afterwards.
    void FreeTableData(TZODTableData* table);

    std::vector<TZODBaseSession*> Sessions; // not owned
    std::vector<std::unique_ptr<TZODTableData>> TableDatas;
    std::string DatabaseName;
    // The database file's page manager (owned by the engine class);
    // nullptr for the in-memory database.
    TZODPageManager* PageManager = nullptr;
    bool ReadOnly = false;
    bool MultiUser = false;
    // Parses the default values of its tables' fields that are
    // expressions (NOW, CURRENT_DATE, ...); set by the layer above that
    // creates the database, which keeps it alive as long as the database.
    // nullptr: defaults are literals.
    const TZODDefaultExpressionParser* DefaultExpressionParser = nullptr;

protected:
    // Appends a new table object and answers it (for CreateTableData).
    TZODTableData* AddTableData(std::unique_ptr<TZODTableData> table);

private:
    platform::TCriticalSection lock_;
};

// Locks a database (or table) for a scope.
class TZODDatabaseLock {
public:
    explicit TZODDatabaseLock(TZODDatabaseData& database) : database_(database) { database_.Lock(); }
    ~TZODDatabaseLock() { database_.Unlock(); }
    TZODDatabaseLock(const TZODDatabaseLock&) = delete;
    TZODDatabaseLock& operator=(const TZODDatabaseLock&) = delete;

private:
    TZODDatabaseData& database_;
};

class TZODTableData {
public:
    // A table object of `database` (not owned; it owns this object) named
    // `tableName`, without managers.
    TZODTableData(TZODDatabaseData& database, std::string tableName);
    // Frees the field, index, constraint and record managers in that order.
    virtual ~TZODTableData();
    TZODTableData(const TZODTableData&) = delete;
    TZODTableData& operator=(const TZODTableData&) = delete;

    // ---- Managers and structure.

    // Frees any old record manager and creates the engine's one for records
    // of GetRecordBufferSize bytes.
    virtual void CreateRecordManager() = 0;
    // A plain field manager unless the engine made its own; every definition of `fieldDefs` gets a fresh
    // object ID, the definitions are copied in, the records laid out and the
    // autoincrement values reset.
    virtual void CreateFieldManager(TZODFieldDefs& fieldDefs);
    // A plain index manager (temporary indexes on PageManager too) unless
    // the engine made its own; every index definition gets a fresh object ID and is copied in.
    virtual void CreateIndexManager(TZODIndexDefs& indexDefs);
    // Gives every constraint definition a fresh object ID; refuses kinds
    // other than 0, 2, 3, 4 with 30058 "Not implemented yet"; writes
    // TableName into each; copies them into a new constraint manager,
    // which resolves and names them.
    virtual void CreateConstraintManager(TZODConstraintDefs& constraintDefs);
    // The cursor's NullFlagsSize := the first field's memory offset (0
    // without fields) and RecordBufferSize := GetRecordBufferSize.
    virtual void InitCursorRecordLayout(TZODCursor& cursor);
    // Outside a transaction, applies (discards) the session's pending page
    // changes.
    virtual void ApplyChanges(int32_t sessionID, bool inTransaction);
    virtual void CancelChanges(int32_t sessionID, bool inTransaction);
    virtual void CreateTable(TZODCursor* cursor, TZODFieldDefs& fieldDefs, TZODIndexDefs& indexDefs,
                             TZODConstraintDefs& constraintDefs) = 0;
    // Raises 20017 "Cannot delete table '%s'. Table is open by another
    // dataset" when !force and cursors are connected; the engines then
    // remove the storage (and memory tables free the object).
    virtual void DeleteTable(TZODCursor* cursor, bool force);
    // Resets the autoincrement values, empties every index for the cursor's
    // session and closes the open index objects; the engines then empty the
    // record store.
    virtual void EmptyTable(TZODCursor* cursor);
    // Raises 10150 "Cannot rename table '%s'. Table is open by another
    // dataset" when any cursor is connected; else TableName := newName.
    virtual void RenameTable(std::string_view newName, TZODCursor* cursor);
    virtual void ConnectCursor(TZODCursor& cursor);
    virtual void DisconnectCursor(TZODCursor& cursor);
    // Raises 30343 "Field '%s' not found" and 30344 "Cannot rename field
    // '%s'. Field '%s' already exists"; renames the field (cut to 255
    // characters) and every index column naming it.
    virtual void RenameField(std::string_view oldName, std::string_view newName);
    // Adds the index (index manager) and, for a permanent index and a
    // cursor that is not Temporary, the key constraint it carries; the
    // cursor's position is restored in every case. Answers the index ID.
    virtual int32_t AddIndex(TZODIndexDef& indexDef, TZODCursor* cursor);
    // With a cursor: for a permanent index and a cursor that is not
    // Temporary, removes the constraint bound to the index. Then drops the
    // index's storage and definition.
    virtual void DeleteIndex(int32_t indexID, TZODCursor* cursor);

    // ---- Record bitmap positions.
    virtual int32_t GetBitmapSize(int32_t sessionID) = 0;
    virtual int32_t RecordIDToBitIndex(const TZODRecordID& recordID) = 0;
    virtual void BitIndexToRecordID(TZODRecordID& recordID, int32_t bitIndex) = 0;

    // ---- BLOBs.
    // Nothing in the base; engines release BLOB data held in a buffer.
    virtual void FreeRecordBLOBs(uint8_t* buffer);
    virtual void CloseBLOB(TZODCursor& cursor, int32_t fieldNo, TZODTableBLOBStream& stream) = 0;
    // Nothing in the base; engines release one field's BLOB data.
    virtual void FreeBLOB(uint8_t* buffer, int32_t fieldNo);
    // FreeBLOB for every BLOB field, when the table has any.
    virtual void CancelBLOBs(uint8_t* buffer);
    // A BLOB stream on field `fieldNo` of the cursor's record (mode: see
    // TZODBLOBOpenMode).
    virtual std::unique_ptr<TZODTableBLOBStream> OpenBLOB(TZODCursor& cursor, bool newRecord, uint8_t mode,
                                                          int32_t fieldNo) = 0;
    // Reads the whole value of field `fieldNo` of the cursor's record into
    // `bytes` (reusing its storage) without a stream in between, when the
    // engine can: an uncompressed value whose stored bytes are at hand.
    // False, with `bytes` untouched, when the value needs OpenBLOB (the
    // base always answers false); the read must give exactly what reading
    // the whole of OpenBLOB's stream gives.
    virtual bool ReadBLOBValue(TZODCursor& cursor, int32_t fieldNo, std::string& bytes);
    // Copies a BLOB field's stored bytes and descriptor out of `buffer`
    // (the cursor's RecordBuffer when nullptr); stores them into one.
    virtual void GetBLOBData(TZODCursor& cursor, int32_t fieldNo, std::vector<uint8_t>& data,
                             TZODBLOBDataDescriptor& descriptor, uint8_t* buffer) = 0;
    virtual void SetBLOBData(TZODCursor& cursor, int32_t fieldNo, const std::vector<uint8_t>& data,
                             const TZODBLOBDataDescriptor& descriptor, uint8_t* buffer) = 0;

    // ---- Records. The engines that keep records for good (disk and
    // memory) share these sequences; each answers false when the record
    // manager refuses. All run under the table lock and raise 10010 /
    // 10013 / 10014 "Nil pointer occured" without a record manager, 10018
    // / 10017 without a record buffer (insert / update).
    // Stores the cursor's RecordBuffer; the cursor's RecordID becomes the
    // new record's; its bitmap bit follows RecordMatchesCursor when the
    // bitmap is built; InsertKeys; BOF and EOF cleared; ApplyChanges unless
    // in a transaction or an auto-commit batch.
    virtual bool InsertRecord(TZODCursor& cursor);
    // Removes the cursor's current record (its keys first) and moves the
    // cursor to the next record, else the prior one, else BOF. A built
    // bitmap loses the record's bit and stays valid when it was.
    virtual bool DeleteRecord(TZODCursor& cursor);
    // Writes the RecordBuffer over the current record; the keys move from
    // OldRecordBuffer's to RecordBuffer's.
    virtual bool UpdateRecord(TZODCursor& cursor);
    // A run of row changes by one statement, under the cursor's lock: a
    // table that keeps a stored header of its counts may write it once at
    // EndChangeRun (or whenever something reads or commits it first)
    // instead of after every row. The base does nothing. EndChangeRun
    // raises what the header write raises.
    virtual void BeginChangeRun() {}
    virtual void EndChangeRun() {}
    // Position an unrestricted, unindexed cursor at a 1-based record
    // number; its 1-based number; the table's record count.
    virtual void InternalSetRecNo(TZODCursor& cursor, int64_t recNo) = 0;
    virtual int64_t InternalGetRecNo(TZODCursor& cursor) = 0;
    virtual int64_t InternalGetRecordCount(TZODCursor& cursor) = 0;
    // 0 in the base; the engines answer the field manager's last value.
    virtual int64_t GetLastAutoIncValue(int32_t fieldNo, TZODBaseSession* session);
    // The table's own last value of autoincrement field `fieldNo`, raised
    // to `value` when it is below (TZODBaseFieldManager::RaiseLastValue)
    // as a change of `cursor`'s session; answers the last value as it was.
    // The base works on the field manager under the database's lock (0
    // without one); the disk table re-reads and writes its header.
    virtual int64_t RaiseLastAutoIncValue(TZODCursor& cursor, int32_t fieldNo, int64_t value);
    // Rebuilds the temporary indexes of every connected cursor of that
    // session whose table changed.
    virtual void AfterRollback(int32_t sessionID);

    // ---- Navigation (see table_navigation.cpp).
    // Reads the current, next or prior record (TZODGetRecordMode) into the
    // cursor's RecordBuffer; answers a TZODGetRecordResult.
    virtual uint8_t GetRecord(TZODCursor& cursor, uint8_t mode);
    // The first record, in the cursor's order, that satisfies `expression`
    // and the cursor's restrictions becomes current. Raises 10272 "Nil
    // pointer occured" without an expression.
    virtual bool Locate(TZODCursor& cursor, TZODStorageExpression* expression);
    // The first record whose key in the current index satisfies
    // `searchType` (condition types 1..5) against the cursor's KeyBuffer.
    virtual bool FindKey(TZODCursor& cursor, uint8_t searchType);
    virtual void SetRecNo(TZODCursor& cursor, int64_t recNo);
    virtual int64_t GetRecNo(TZODCursor& cursor);
    int64_t GetRecordCount(TZODCursor& cursor);
    // The record in the cursor's buffer lies within its range.
    bool RecordInRange(TZODCursor& cursor) { return RecordInRange(cursor, cursor.RecordBuffer); }
    // The record in `buffer` (of the cursor's layout) lies within the
    // cursor's range.
    bool RecordInRange(TZODCursor& cursor, const uint8_t* buffer);
    // The record in the cursor's buffer passes range, filter expression,
    // pushed-down condition and filter callback.
    bool RecordMatchesCursor(TZODCursor& cursor);
    // Fills the cursor's bitmap with every visible record.
    void BuildBitmap(TZODCursor& cursor);
    // Rebuilds the bitmap when built and outdated, or when not built while
    // the cursor is restricted.
    void EnsureBitmap(TZODCursor& cursor);
    // Serves a navigation request: along an index when it names one and
    // moves, else through the record manager. Raises "Nil pointer occured"
    // 10015 (no record manager), 10380 (no index manager), 10016 (no
    // buffer).
    void DispatchGetRecord(int32_t sessionID, TZODNavigation& navigation, TZODIndexPositionCache* cache,
                           int32_t changeCounter);

    // ---- Non-virtual operations.
    void Lock() { DatabaseData.Lock(); }
    void Unlock() { DatabaseData.Unlock(); }
    // The field manager's record buffer size (0 without field manager).
    int32_t GetRecordBufferSize() const;
    // Gives every definition of `defs` a fresh object ID.
    void AssignObjectIDs(TZODMetaObjectDefs& defs);
    // Deletes every index (DeleteIndex with the cursor) from the last.
    void DeleteAllIndexes(TZODCursor* cursor);
    void EmptyAllIndexes(int32_t sessionID);
    // The index giving the cursor the order of `fieldNames` (a temporary one
    // made when none fits, `created` then true); the cursor stays on its
    // record, also when this fails (the session's pending page changes are
    // then discarded). Raises 10324 "Cannot find index by ID = %d" when the
    // index has no definition afterwards.
    int32_t GetIndexForFields(TZODCursor& cursor, const TZODStringList& fieldNames, bool& created,
                              const TZODStringList& descFields, const TZODStringList& caseInsFields);
    bool HasIndexForFields(TZODCursor& cursor, const TZODStringList& fieldNames, const TZODStringList& descFields,
                           const TZODStringList& caseInsFields);

    // ---- Fields.
    uint8_t OpenFlag = 0;
    // The pages of the table's indexes (and records, BLOBs on disk); not
    // owned here.
    TZODPageManager* PageManager = nullptr;
    TZODDatabaseData& DatabaseData;
    std::string TableName;
    std::unique_ptr<TZODBaseFieldManager> FieldManager;
    std::unique_ptr<TZODBaseConstraintManager> ConstraintManager;
    std::unique_ptr<TZODBaseIndexManager> IndexManager;
    std::unique_ptr<TZODBaseRecordManager> RecordManager;
    std::vector<TZODCursor*> Cursors; // not owned
    bool InMemoryBLOBs = false;
    // Test hook of scan planning (scan_planner.h): Planner lets FindRecord
    // choose; another strategy makes it run that one whenever the scan's
    // conditions allow it (else a full scan). LastScanStrategy reports what
    // the last FindRecord ran.
    TZODScanStrategy ScanStrategyOverride = TZODScanStrategy::Planner;
    TZODScanStrategy LastScanStrategy = TZODScanStrategy::Planner;

protected:
    // The creation sequence every engine's CreateTable runs: 10131 "Error
    // creating table - no fields were specified" for no fields; TableName
    // from the cursor; the field, index and constraint managers, the record
    // manager; InitCursorRecordLayout; the storage of every index;
    // ApplyChanges unless the cursor's session is in a transaction.
    // `noFieldsCode` is the engine's code for the missing fields.
    void RunCreateTable(TZODCursor* cursor, TZODFieldDefs& fieldDefs, TZODIndexDefs& indexDefs,
                        TZODConstraintDefs& constraintDefs, int32_t noFieldsCode = 10131);

    // The record a cursor moves to when its current record is deleted: the
    // next one in its order, else the prior one. Answers false when there is
    // neither. The cursor's position and record buffer are left as they were.
    bool FindDeleteNeighbour(TZODCursor& cursor, TZODRecordID& neighbour);

    // The native code of "Not implemented yet" for a constraint kind
    // CreateConstraintManager refuses (engines differ).
    virtual int32_t ConstraintKindNotImplementedCode() const { return 30058; }

    // The restricted search of navigation, Locate, FindKey and bitmap
    // building (scan_planner.cpp): from the cursor's position (or the start,
    // or the end) in the direction given, the first record that passes the
    // cursor's restrictions, `expression` and `keyCondition` (either may be
    // nullptr); with `fillBitmap`, every visible record is set in `bitmap`
    // instead and the answer is false. A built `bitmap` answers by itself.
    // Raises 20258 for a key condition without an index.
    virtual bool FindRecord(TZODCursor& cursor, TZODStorageExpression* expression, bool fillBitmap,
                            TZODRecordBitmap* bitmap, TZODRecordID* recordID, bool forward, bool fromStart,
                            const TZODScanSearchCondition* keyCondition = nullptr);

private:
    uint8_t GetRecordInternal(TZODCursor& cursor, uint8_t mode, bool fillBitmap);
    // The cursor's index, or nullptr when it has none.
    TZODIndex* CursorIndex(TZODCursor& cursor);
};

} // namespace zod
