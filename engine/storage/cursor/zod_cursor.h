// TZODCursor: the engine-side object behind every open data set. It names
// one table of one database, holds the current record buffer and the
// table's field, index and constraint definitions, its position, filter,
// range and distinct settings, and the routines that work on record
// buffers. The storage engine's table operations receive it and read and
// write its fields; the data-set layer drives it through its virtual
// operations, which the local cursor of the access layer implements (the
// base raises 30339 for those that need a table, see RaiseNotProvided).
//
// Classes the cursor refers to without knowing them: the session
// (TZODBaseSession), the table and database objects (TZODTableData,
// TZODDatabaseData) and the BLOB stream list (TZODBlobStreams) are opaque;
// the record bitmap and expressions are seen through the interfaces of
// cursor_record_bitmap.h and storage_expression.h, which the table layer
// and the SQL engine implement; the SQL engine's operator columns
// (TZODAOColumns) are only passed on. The cursor holds pointers to them and
// owns none but FilterExpression; the descendant that creates a bitmap or a
// BLOB stream list frees it.
//
// Record buffer (offsets from the buffer start):
//   0                    NullFlagsSize bytes: field i is NULL when bit
//                        i mod 8 (least significant first) of byte i div 8
//                        is set
//   NullFlagsSize        the fields at their MemoryOffset (field_defs.h)
//   RecordDataSize       6 bytes: the record ID (TZODRecordID)
//   RecordDataSize + 6   1 byte: the data set's bookmark flag
// A key buffer is the record data part followed by a 6-byte trailer: one
// byte for the table component, one Exclusive byte and a 32-bit key field
// count (0: all fields of the index).
// A saved position is an 8-byte block of the memory manager:
//   0  1 byte   IsBOF (1 or 0)
//   1  1 byte   IsEOF (1 or 0)
//   2  6 bytes  RecordID
//
// Thread safety: a cursor is used by one thread at a time; its work on a
// table runs inside the table's lock (Lock/Unlock).
#pragma once

#include "engine/foundation/arrays/index_position_cache.h"
#include "engine/foundation/arrays/record_id.h"
#include "engine/foundation/core/memory_manager.h"
#include "engine/foundation/types/zod_variant.h"
#include "engine/storage/metadata/constraint_defs.h"
#include "engine/storage/cursor/cursor_record_bitmap.h"
#include "engine/storage/metadata/field_defs.h"
#include "engine/storage/metadata/index_defs.h"
#include "engine/storage/metadata/storage_expression.h"
#include "engine/storage/metadata/string_list.h"
#include "platform/variant/variant.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace zod {

class TZODBaseSession;
class TZODBlobStreams;
class TZODDatabaseData;
class TZODStream;
class TZODTableData;

// Modes of GetRecord.
enum TZODGetRecordMode : uint8_t { gmCurrent = 0, gmNext = 1, gmPrior = 2 };
// Results of GetRecord.
enum TZODGetRecordResult : uint8_t { grOK = 0, grBOF = 1, grEOF = 2, grNotFound = 3 };

// The data set's record filter: true keeps the record in `buffer`; `data`
// is the pointer registered with it (the data set).
using TZODFilterRecordEvent = bool (*)(const uint8_t* buffer, void* data);

// State the table layer keeps for a cursor between two of its calls (the
// plan and position of the last restricted step); opaque to the cursor.
class TZODCursorScanState {
public:
    virtual ~TZODCursorScanState() = default;
};

class TZODCursor {
public:
    // Bytes after the record data in a record buffer: record ID and
    // bookmark flag; in a key buffer: the key trailer.
    static constexpr int32_t kRecordTrailerSize = 7;
    static constexpr int32_t kKeyTrailerSize = 6;
    static constexpr int32_t kPositionSize = 8;

    // A closed cursor: no table, IndexID -1, nothing allocated but the
    // position cache.
    TZODCursor() = default;
    // Descendants close their table in their own destructor; the base frees
    // only what it owns.
    virtual ~TZODCursor() = default;
    TZODCursor(const TZODCursor&) = delete;
    TZODCursor& operator=(const TZODCursor&) = delete;

    // The class's name, for messages.
    virtual const char* ClassName() const { return "TZODCursor"; }

    // ---- Virtual operations, in slot order. Where the base has no
    // behaviour of its own it raises EZODException 30339 "The method '%s'
    // not overrided in class '%s'" with the operation's name and
    // ClassName().

    // 0..6: structure, opening and closing.
    virtual void CreateTable(TZODFieldDefs& fieldDefs, TZODIndexDefs& indexDefs, TZODConstraintDefs& constraintDefs);
    virtual void DeleteTable();
    virtual void EmptyTable();
    virtual void RenameTable(std::string_view newName);
    virtual void InitFieldDefs();
    // The definitions are those of a table to create at design time; they
    // may be nullptr otherwise.
    virtual void OpenTable(TZODFieldDefs* fieldDefs, TZODIndexDefs* indexDefs, TZODConstraintDefs* constraintDefs);
    virtual void CloseTable();

    // 7..10: the table's lock and table locks. LockTable takes the lock
    // type, the number of tries, the delay between tries in milliseconds and
    // the caller's flag; answers whether the lock was taken.
    virtual void Lock();
    virtual void Unlock();
    virtual bool LockTable(uint8_t lockType, int32_t retries, int32_t delayMs, bool flag);
    virtual bool UnlockTable(uint8_t lockType, bool flag);

    // 11: renames field `oldName` of FieldDefs to `newName`. The base
    // raises 30345 "Field '%s' not found" with oldName when there is no such
    // field, and 30346 "Cannot rename field '%s'. Field '%s' already exists"
    // with both names when another field has the new name (a change of
    // letter case alone is allowed).
    virtual void RenameField(std::string_view oldName, std::string_view newName);

    // 12..17: indexes.
    virtual TZODIndexDefs& GetIndexDefs();
    virtual void AddIndex(TZODIndexDef& indexDef);
    virtual void DeleteIndex(std::string_view indexName);
    virtual void DeleteAllIndexes();
    virtual void GetIndexForFields(const TZODStringList& fieldNames, const TZODStringList& descFields,
                                   const TZODStringList& caseInsFields, std::string& indexName, bool& created);
    virtual bool HasIndexForFields(const TZODStringList& fieldNames, const TZODStringList& descFields,
                                   const TZODStringList& caseInsFields);

    // 18: copies field `fieldNo` of RecordBuffer (a table field number when
    // `tableFieldNo`, else a visible one) into visible field
    // `targetFieldNo` of `target`'s RecordBuffer. A NULL source sets the
    // target NULL; fields of the same base type and buffer size are copied
    // byte for byte; other fields through a typed value, converted to the
    // target's type. Raises "Invalid field number - FieldNo = %d,
    // FieldCount = %d" 10501 for the source and 10502 for the target
    // number, 10597 "Nil pointer occured" when either cursor has no
    // RecordBuffer, and the conversion errors of record_fields.h. The base
    // raises 30339 for BLOB fields, whose data only the table layer moves.
    virtual void CopyFieldFromCursor(int32_t fieldNo, bool tableFieldNo, TZODCursor& target, int32_t targetFieldNo);

    // 19: sets every null-flag byte of `buffer` to 255 (all fields NULL)
    // and zero-fills the field data up to RecordDataSize. The local cursor
    // then applies the table's defaults when `applyDefaults` is set. 10597
    // "Nil pointer occured" for a nullptr buffer.
    virtual void InitRecordBuffer(uint8_t* buffer, bool applyDefaults);
    // 20: frees a buffer of AllocRecordBuffer and sets it to nullptr
    // (nullptr is ignored); the local cursor first releases the BLOB data
    // the table cached for it. Raises the memory manager's errors for a
    // foreign or overrun block.
    virtual void FreeRecordBuffer(uint8_t*& buffer);

    // 21..27: counting and navigation. GetRecord reads the current, next or
    // prior record (TZODGetRecordMode) into RecordBuffer and answers a
    // TZODGetRecordResult. CompareBookmarks answers -1, 0 or 1.
    virtual int64_t GetRecordCount();
    virtual uint8_t GetRecord(uint8_t getMode);
    virtual void SetRecNo(int64_t recNo);
    virtual int64_t GetRecNo();
    virtual int32_t CompareBookmarks(const uint8_t* bookmark1, const uint8_t* bookmark2);
    // Before the first record: IsBOF true, IsEOF false.
    virtual void SetToBegin();
    // After the last record: IsBOF false, IsEOF true.
    virtual void SetToEnd();

    // 28..33: record changes. The base InsertRecord does nothing (a record
    // is written when it is posted).
    virtual void InsertRecord();
    virtual void EditRecord();
    virtual void CancelRecord(bool inserting);
    virtual void PostRecord(bool inserting);
    virtual void DeleteRecord();
    virtual bool IsRecordLocked();

    // 34..39: order, filters and searches. ClearFilter frees
    // FilterExpression and clears the record bitmap (base behaviour).
    virtual void SetIndexByFields(const TZODStringList& fieldNames, const TZODStringList& descFields,
                                  const TZODStringList& caseInsFields);
    virtual void SetFilter(std::string_view filterText, bool caseInsensitive, bool partialCompare);
    virtual void ClearFilter();
    // One key value per field of `keyFields` (";"-separated).
    virtual bool Locate(std::string_view keyFields, std::span<const platform::Variant> keyValues,
                        bool caseInsensitive, bool partialKey);
    virtual bool GotoKey(uint8_t searchMode);
    virtual bool LocateByComparison(std::string_view fieldName, uint8_t compareOperator, const TZODVariant& value);

    // 40..47: BLOB streams, auto-increment, auto-commit and constraints.
    // OpenBlob answers a stream kept in BLOBStreams (not the caller's), or
    // nullptr.
    virtual TZODStream* OpenBlob(bool inserting, bool editing, bool browsing, uint8_t mode, int32_t fieldNo);
    virtual void CloseBlob(int32_t fieldNo);
    virtual void FreeBlobs(bool onlyWritable);
    virtual int64_t GetLastAutoIncValue(int32_t fieldNo);
    virtual void StartAutoCommit();
    virtual void CommitAutoCommit();
    virtual void RollbackAutoCommit();
    virtual bool CheckConstraints(bool inserting);

    // Not a data-set slot: reads the whole value of BLOB field `fieldNo` (a
    // table field number; MEMO or WIDEMEMO) of `buffer`, a record of this
    // cursor's table, into `bytes`, for expressions over BLOB text. The
    // cursor's RecordBuffer is the same afterwards and the BLOB data the
    // read cached for `buffer` is released. The table layer's cursor reads
    // the table's BLOB stream; the base raises 30339.
    virtual void ReadBlobField(uint8_t* buffer, int32_t fieldNo, std::string& bytes);

    // Not a data-set slot: the table's own last value of autoincrement
    // field `fieldNo`, raised to `value` when it is below, as a change of
    // the cursor's session; answers the value as it was. The table layer's
    // cursor asks its table (TZODTableData::RaiseLastAutoIncValue); the
    // base raises 30339.
    virtual int64_t RaiseLastAutoIncValue(int32_t fieldNo, int64_t value);

    // ---- Non-virtual operations.

    // Stores `name` as IndexName and sets IndexID to the ObjectID of the
    // index of that name in IndexDefs (case-insensitive), -1 when none.
    void SetIndexName(std::string_view name);

    // Reads field `fieldNo` of RecordBuffer into `value` (an owned copy): by
    // table field number when `tableField`, else by visible field number
    // mapped to its table field. A NULL field gives a NULL of the field's
    // type. Raises "Invalid field number - FieldNo = %d, FieldCount = %d"
    // 20191 (table field) or 10317 (visible field), 10597 "Nil pointer
    // occured" without a RecordBuffer, and the errors of ReadRecordField.
    void GetFieldValue(TZODVariant& value, int32_t fieldNo, bool tableField) const;

    // Writes `value` into field `fieldNo` of `buffer` (RecordBuffer when
    // nullptr), numbered as in GetFieldValue: a NULL value sets the null
    // flag only; any other value clears it and is stored converted to the
    // field's type. Raises "Invalid field number - FieldNo = %d, FieldCount
    // = %d" 20192 (table field) or 20193 (visible field), 10597 without a
    // buffer, and the errors of WriteRecordField.
    void SetFieldValue(const TZODVariant& value, int32_t fieldNo, uint8_t* buffer, bool tableField);

    // Zero-fills the unused bytes of the text fields of `buffer` (see
    // record_fields.h), so that equal records have equal bytes.
    void ClearUnusedBytes(uint8_t* buffer) const;

    // A zero-filled block of RecordBufferSize (KeyBufferSize) bytes from the
    // engine's memory manager, freed with FreeRecordBuffer. Raises the
    // memory manager's errors (30286 while the sizes are 0).
    uint8_t* AllocRecordBuffer() const;
    uint8_t* AllocKeyBuffer() const;
    // Zero-fills a key buffer (KeyBufferSize bytes) and initialises its
    // record part with InitRecordBuffer(buffer, false).
    void InitKeyBuffer(uint8_t* buffer);

    // An 8-byte snapshot of IsBOF, IsEOF and RecordID (layout above);
    // RestorePosition puts it back (10597 "Nil pointer occured" for an
    // empty snapshot); FreePosition releases it.
    ZODBuffer SavePosition() const;
    void RestorePosition(const ZODBuffer& position);
    static void FreePosition(ZODBuffer& position) { position.reset(); }

    // Empties RecordBitmap (when there is one) and drops ScanState; called
    // whenever the filter, range, index or distinct count changes. Never
    // raises.
    void ClearBitmap();

    // Makes the visible fields the table fields `fieldNames`, in that
    // order, each named after its alias when the alias is not empty (a name
    // a visible field already has becomes the first free of alias + "_1",
    // "_2", ...), and sets ProjectionSet. Raises "Error - different list
    // lengths. L1 = %d, L2 = %d" 10321, "No fields were specified while
    // setting projection" 10322 for no names, "Cannot find field %s" 10323
    // for a name that is no table field (the visible fields are then left
    // partly built).
    void SetProjection(const TZODStringList& fieldNames, const TZODStringList& aliases);

    // The sizes of an open table, from FieldDefs (whose offsets this
    // computes first): NullFlagsSize; FirstFieldOffset, the first field's
    // MemoryOffset (NullFlagsSize without fields); RecordDataSize, the last
    // field's MemoryOffset plus its MemoryDataSize (0 without fields);
    // KeyBufferSize = RecordDataSize + 6; RecordBufferSize = RecordDataSize
    // + 7. Raises the errors of CalculateOffsets. `offsetsLaidOut` skips
    // CalculateOffsets for definitions known to be laid out already (what
    // it would find unchanged).
    void CalculateRecordSizes(bool offsetsLaidOut = false);
    // Unless ProjectionSet: VisibleFieldDefs becomes a copy of FieldDefs and
    // visible field i shows table field i. Raises the errors of Assign.
    void CopyVisibleFieldDefs();
    // CopyVisibleFieldDefs right after FieldDefs was filled by Assign, whose
    // check already made its names distinct: the copy skips that check.
    void CopyVisibleFieldDefsOfCheckedDefs();

    // State tests used by the table layer.
    bool IsIndexed() const { return IndexID != -1; }
    bool HasIndexFieldCount() const { return DistinctFieldCount > 0; }
    bool HasFilter() const { return FilterExpression != nullptr || OnFilterRecord != nullptr || WhereExpression != nullptr; }
    bool HasRange() const { return RangeStartKey != nullptr || RangeEndKey != nullptr; }
    // Filter, range or distinct count: record counts and numbers then come
    // from the record bitmap.
    bool IsRestricted() const { return HasFilter() || HasRange() || DistinctFieldCount > 0; }

    // Sets (CancelRange removes) the range keys, held but not owned, and
    // clears the record bitmap.
    void SetRange(uint8_t* startKey, uint8_t* endKey, bool startExclusive, bool endExclusive,
                  int32_t startFieldCount, int32_t endFieldCount);
    void CancelRange();

    // Binds `expression` (not owned; nullptr removes it) to this cursor,
    // with the outer operator and outer cursor of a correlated condition
    // (either may be nullptr), stores it as WhereExpression and clears the
    // record bitmap. Raises the binding errors (WhereExpression is then
    // unchanged).
    void SetWhereExpression(TZODStorageExpression* expression, TZODAOColumns* outerOperator,
                            TZODCursor* outerCursor);

    // Orders two record IDs: the 32-bit parts as signed numbers, then the
    // 16-bit parts as unsigned numbers; -1, 0 or 1.
    static int32_t CompareRecordIDs(const TZODRecordID& a, const TZODRecordID& b);

    // ---- State. Fields the table layer reads and writes directly.

    TZODBaseSession* Session = nullptr;
    std::string TableName;
    std::string IndexName;
    int32_t IndexID = -1;

    // Open options, set before OpenTable.
    bool ReadOnly = false;
    bool Exclusive = false;
    bool InMemory = false;
    bool Temporary = false;
    // Work data of the table stays in memory (the table's InMemoryBLOBs).
    bool NoTempFiles = false;
    bool RepairMode = false;
    // Lets an in-memory or temporary table be created when missing and
    // dropped when closed; never set at run time.
    bool DesignTime = false;

    bool Opened = false;
    TZODTableData* TableData = nullptr;
    TZODDatabaseData* DatabaseData = nullptr;
    // The cursor holds a table lock (set by the disk table when the cursor
    // connects, cleared when it disconnects).
    bool TableLocked = false;

    // Buffers of the data set (not owned): the current record, the record
    // as editing began, the key of a key search, the distinct step's key.
    uint8_t* RecordBuffer = nullptr;
    uint8_t* OldRecordBuffer = nullptr;
    uint8_t* KeyBuffer = nullptr;
    int32_t KeyFieldCount = 0;
    uint8_t* DistinctKeyBuffer = nullptr;

    // The table's fields in table order, the fields the data set sees, and
    // the table's index and constraint definitions.
    TZODFieldDefs FieldDefs;
    TZODFieldDefs VisibleFieldDefs;
    TZODIndexDefs IndexDefs;
    TZODConstraintDefs ConstraintDefs;
    // VisibleFieldDefs came from SetProjection and survive CloseTable.
    bool ProjectionSet = false;

    TZODBlobStreams* BLOBStreams = nullptr;
    // The table layer's bitmap of the visible records (not owned).
    TZODCursorRecordBitmap* RecordBitmap = nullptr;
    bool RecordBitmapInUse = false;
    TZODIndexPositionCache PositionCache;
    // The table layer's kept scan (owned; see ClearBitmap), or nullptr.
    std::unique_ptr<TZODCursorScanState> ScanState;
    // Counts ClearBitmap calls, so that whatever was worked out under the
    // cursor's filter, range or index (a multi-user read batch) can tell
    // that they may have changed since.
    uint64_t RestrictionChanges = 0;

    bool AutoCommitPending = false;
    // Set by a caller that positions the cursor itself before its next use
    // (a DELETE statement's loop over the rows it saved): a record delete
    // then leaves the cursor before the first record (IsBOF) instead of
    // looking for the deleted record's neighbour to stand on.
    bool SkipNeighbourOnDelete = false;
    int32_t ErrorCode = 0;
    std::string ErrorText;

    // Sizes of the open table (CalculateRecordSizes).
    int32_t NullFlagsSize = 0;
    int32_t FirstFieldOffset = 0;
    int32_t RecordDataSize = 0;
    int32_t KeyBufferSize = 0;
    int32_t RecordBufferSize = 0;

    // Filter (owned), the data set's record filter with its data pointer,
    // and the condition the SQL engine pushed down (not owned).
    TZODExpressionPtr FilterExpression;
    TZODFilterRecordEvent OnFilterRecord = nullptr;
    void* OnFilterRecordData = nullptr;
    TZODStorageExpression* WhereExpression = nullptr;

    // Range keys in the key-buffer layout (not owned), or nullptr.
    uint8_t* RangeStartKey = nullptr;
    uint8_t* RangeEndKey = nullptr;
    bool RangeStartExclusive = false;
    bool RangeEndExclusive = false;
    int32_t RangeStartFieldCount = 0;
    int32_t RangeEndFieldCount = 0;

    // The number of leading index fields whose repeats are skipped (the
    // field count of the last SetIndexByFields); 0 for none.
    int32_t DistinctFieldCount = 0;

    TZODRecordID RecordID;
    bool IsBOF = false;
    bool IsEOF = false;

protected:
    // Raises EZODException 30339 "The method '%s' not overrided in class
    // '%s'" with `method` and ClassName().
    [[noreturn]] void RaiseNotProvided(const char* method) const;

private:
    // The table field that table or visible field `fieldNo` stands for;
    // `code` with the invalid-field-number message otherwise.
    const TZODFieldDef& FieldFor(int32_t fieldNo, bool tableField, int32_t code, int32_t& tableFieldNo) const;
};

} // namespace zod
