// TZODIndex: one open index of a table, as the index manager and record
// navigation use it. The B-tree record index is the only implementation;
// the manager makes one object per index definition it opens, and the
// object keeps its own copy of the definition.
//
// Positions in an index are key paths (key_path.h): the page and entry of
// every level from the root down to a leaf entry. A range scan keeps its
// state in a TZODIndexScanPosition.
//
// Thread safety: none of its own; callers hold the table's lock.
#pragma once

#include "engine/foundation/arrays/index_position_cache.h"
#include "engine/foundation/arrays/key_path.h"
#include "engine/foundation/arrays/record_id.h"
#include "engine/foundation/arrays/scan_search_condition.h"
#include "engine/storage/metadata/index_def.h"
#include "engine/storage/table/record_manager.h"

#include <cstdint>
#include <memory>

namespace zod {

class TZODBaseIndexManager;
class TZODCursor;
class TZODRecordBitmap;

// The state of one range scan along an index.
struct TZODIndexScanPosition {
    // The direction of the scan, set by its first successful step.
    bool Forward = false;
    // False until the first step succeeded.
    bool Started = false;
    // The last position the scan may reach, or nullptr.
    std::unique_ptr<TZODKeyPath> EndKeyPath;
    // The end is still to be sought (a scan bounded by its start condition
    // seeks its end at its second step).
    bool EndPending = false;
    // The current position.
    std::unique_ptr<TZODKeyPath> KeyPath = std::make_unique<TZODKeyPath>();
};

class TZODIndex {
public:
    // An index object of `manager` (not owned; it owns this object) with an
    // empty definition until CreateIndex or OpenIndex.
    explicit TZODIndex(TZODBaseIndexManager& manager) : IndexManager(manager) {}
    virtual ~TZODIndex() = default;
    TZODIndex(const TZODIndex&) = delete;
    TZODIndex& operator=(const TZODIndex&) = delete;

    // Allocates the index's storage (the root page number goes into
    // `indexDef`, which then also replaces the object's own copy) and, with
    // a cursor, adds a key for every record of the table in the cursor's
    // session. The base only copies `indexDef` (nothing when it is the own
    // copy).
    virtual void CreateIndex(TZODCursor* cursor, TZODIndexDef& indexDef);
    // Frees all storage of the index.
    virtual void DropIndex(int32_t sessionID) = 0;
    // Removes every key, leaving empty storage.
    virtual void EmptyIndex(int32_t sessionID) = 0;
    // Attaches to existing storage described by `indexDef` (copied). The
    // base only copies it.
    virtual void OpenIndex(const TZODIndexDef& indexDef);
    // DropIndex in the cursor's session, then CreateIndex(cursor, own copy).
    virtual void RebuildIndex(TZODCursor& cursor) = 0;
    // Moves next or prior along the index from the current record of the
    // request (record_manager.h). `cache` (may be nullptr) holds the key
    // path of the last position so that the next step needs no search; it
    // is valid only for the same index, record and `changeCounter`.
    virtual void GetRecord(int32_t sessionID, TZODNavigation& navigation, TZODIndexPositionCache* cache,
                           int32_t changeCounter) = 0;
    // The same when the current record no longer exists: the step starts
    // from the key of the record image still in the request's buffer.
    virtual void GetRecordNearKey(int32_t sessionID, TZODNavigation& navigation, TZODIndexPositionCache* cache,
                                  int32_t changeCounter) = 0;
    // A new empty key path (FreeKeyPath is its destruction).
    virtual std::unique_ptr<TZODKeyPath> CreateKeyPath() = 0;
    // The key path of record `recordID` whose record image is `buffer`;
    // false when the index has no such entry.
    virtual bool FindRecordPosition(int32_t sessionID, const TZODRecordID& recordID, const uint8_t* buffer,
                                    TZODKeyPath& keyPath) = 0;
    // Order of two positions: -1, 0, 1.
    virtual int CompareKeyPaths(const TZODKeyPath* a, const TZODKeyPath* b) = 0;
    // 1-based position of the record in index order; -1 when not found.
    virtual int64_t GetRecNo(int32_t sessionID, const TZODRecordID& recordID, const uint8_t* buffer) = 0;
    // The record at 1-based position `recNo`.
    virtual void SetRecNo(int32_t sessionID, TZODRecordID& recordID, int64_t recNo) = 0;
    // Clears, in an index-mode bitmap, every set key-path bit whose record
    // repeats the first `fieldCount` key columns of the previous kept one.
    virtual void ApplyDistinct(int32_t sessionID, TZODRecordBitmap* bitmap, int32_t fieldCount) = 0;
    // State of a range scan (FreeScanPosition is its destruction).
    virtual std::unique_ptr<TZODIndexScanPosition> CreateScanPosition() = 0;
    // The next key satisfying `start` (on restart: the first) and not past
    // `end`, in the given direction; false when there is none. Either
    // condition may be nullptr.
    virtual bool ScanStep(int32_t sessionID, bool restart, bool forward, const TZODScanSearchCondition* start,
                          const TZODScanSearchCondition* end, const uint8_t* recordBuffer, TZODRecordID& recordID,
                          TZODIndexScanPosition* position) = 0;
    // Compares the index keys of two record-layout buffers over the first
    // `fieldCount` columns: -1, 0, 1.
    virtual int CompareRecordKeys(const uint8_t* buffer1, const uint8_t* buffer2, int32_t fieldCount) = 0;
    // -1 for condition types 3 and 5, +1 for 2 and 4, 0 otherwise.
    virtual int GetConditionBound(const TZODScanSearchCondition& condition) const = 0;
    // Number of keys between the two conditions, estimated from the tree.
    virtual int64_t EstimateRecordCount(int32_t sessionID, const TZODScanSearchCondition* condition1,
                                        int64_t totalRecords, const TZODScanSearchCondition* condition2) = 0;
    // True when the index is neither unique nor primary, or no key equal to
    // the buffer's exists.
    virtual bool IsKeyFree(int32_t sessionID, const uint8_t* buffer) = 0;
    // True when the two buffers' keys are equal; else IsKeyFree(newBuffer).
    virtual bool IsKeyFreeForUpdate(int32_t sessionID, const uint8_t* oldBuffer, const uint8_t* newBuffer) = 0;
    // Adds the key of the cursor's RecordBuffer with the cursor's RecordID.
    virtual void InsertKey(TZODCursor& cursor) = 0;
    // Removes the key of the cursor's current record (RecordBuffer).
    virtual void DeleteKey(TZODCursor& cursor) = 0;
    // Called twice around a record update: with `before` true while the old
    // record (OldRecordBuffer) is still stored, then false after the new one
    // (RecordBuffer) is written.
    virtual void UpdateKey(TZODCursor& cursor, bool before) = 0;
    // The most entries a full inner page holds: the radix of key-path
    // ordinals.
    virtual int32_t GetKeyPathRadix() = 0;
    // The record ID stored at a position.
    virtual void GetRecordIDByKeyPath(int32_t sessionID, const TZODKeyPath& keyPath, TZODRecordID& recordID) = 0;

    // The object's own copy of its definition.
    TZODIndexDef IndexDef;
    // The manager that owns this object.
    TZODBaseIndexManager& IndexManager;
};

} // namespace zod
