// TZODBTreeRecordIndex: the engine's record index, the one implementation of
// TZODIndex. It keeps a B+ tree (btree_page.h) whose leaf entries map the
// key of every record of the table (record_key_ref.h) to the record's
// 6-byte TZODRecordID. Equal keys are ordered by record ID, so every entry
// is unique even in a non-unique index. The index manager makes one object
// per index definition it opens and calls it to keep the tree in step with
// record inserts, updates and deletes, to check uniqueness, to move cursors
// in index order, to seek by key conditions, to convert between positions
// and record numbers, to estimate range sizes and to drop repeats for
// distinct cursors.
//
// Storage: every page of the tree is a B-tree page (type 12) of the page
// manager the index manager gives for the definition (GetPageManager: the
// temporary one for a temporary index). The root's page number is
// IndexDef.RootPageNo (-1: no tree); it is set by CreateIndex and never
// changes afterwards, since the root keeps its number through splits and
// collapses. Views of pages live only within one operation and are given
// back before it returns, also after a failure.
//
// Keys: the key reference is built from the definition, the table's field
// definitions and its record manager (OpenIndex, CreateIndex); comparisons
// of truncated text columns read records through that record manager in
// the session of the operation. Operations that narrow the compared columns
// or set partial compare lengths restore them before they return.
//
// Errors: the codes are in table_errors.h; errors of the tree, of the keys
// and of the page cache pass through unchanged.
//
// Thread safety: none; the table layer calls it inside the database's
// critical section, and pages are taken per session through the page cache.
#pragma once

#include "engine/foundation/arrays/condition_type.h"
#include "engine/storage/pages/page_manager.h"
#include "engine/storage/table/index.h"
#include "engine/storage/table/record_key_ref.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zod {

class TZODBTreePage;

class TZODBTreeRecordIndex final : public TZODIndex {
public:
    // An index object of `manager` (not owned; it owns this object) without
    // a tree or a key layout until CreateIndex or OpenIndex.
    explicit TZODBTreeRecordIndex(TZODBaseIndexManager& manager);
    ~TZODBTreeRecordIndex() override;

    // ---- Storage.

    // After the base: builds the key layout (see OpenIndex), allocates the
    // root page as an empty root leaf in the cursor's session (-2 without a
    // cursor) and stores its page number in `indexDef` and the own copy.
    // With a cursor the index is filled from every record of the table,
    // read through the record manager in the cursor's session. Raises
    // OpenIndex's errors, the page cache's and, while filling, those of
    // InsertKey; 30339 when the table has no record manager to fill from.
    void CreateIndex(TZODCursor* cursor, TZODIndexDef& indexDef) override;
    // Frees every page of the tree, the root included; the definitions keep
    // their RootPageNo (the caller resets it). Raises 20119 "Invalid page
    // number" without a root.
    void DropIndex(int32_t sessionID) override;
    // Frees every page but the root, which becomes an empty leaf. Raises
    // 20120 "Invalid page number" without a root.
    void EmptyIndex(int32_t sessionID) override;
    // After the base: builds the key layout of the definition over the
    // table's fields. Touches no page. Raises 20044 "Pointer is nil" when
    // the table has no field manager, and the key reference's Init errors
    // (20043, 20295, 20042 for a key that is too large).
    void OpenIndex(const TZODIndexDef& indexDef) override;
    // DropIndex in the cursor's session, then CreateIndex(cursor, own copy).
    void RebuildIndex(TZODCursor& cursor) override;

    // ---- Navigation.

    // Moves from the request's position (BOF: to the first entry, EOF: to
    // the last one; else from the record's entry, found through `cache`
    // when it matches, else searched) to the next (mode 1) or prior (mode 2)
    // entry, and reads its record into the request's buffer through the
    // record manager. Result nrFound (BOF and EOF cleared, RecordID set,
    // `cache` filled); nrEOF with IsEOF / nrBOF with IsBOF when the move
    // runs off the end / start, also for next at EOF and prior at BOF;
    // nrRecordNotFound when the record has no entry or the index is empty.
    // Raises 20053 "Invalid 'get record' mode for index: grmCurrent" for
    // mode 0, 20123 "Invalid page number" without a root.
    void GetRecord(int32_t sessionID, TZODNavigation& navigation, TZODIndexPositionCache* cache,
                   int32_t changeCounter) override;
    // For a request whose current record is gone: the entry that follows
    // (mode 1) or precedes (otherwise) where the record's entry stood, that
    // is its key built from the request's buffer and its record ID among
    // equal keys; then as GetRecord. Raises 20293 "Invalid page number"
    // without a root.
    void GetRecordNearKey(int32_t sessionID, TZODNavigation& navigation, TZODIndexPositionCache* cache,
                          int32_t changeCounter) override;
    std::unique_ptr<TZODKeyPath> CreateKeyPath() override;
    // Clears `keyPath`, then the path of the entry (key of `buffer`,
    // `recordID`). Raises 20124 "Invalid page number" without a root.
    bool FindRecordPosition(int32_t sessionID, const TZODRecordID& recordID, const uint8_t* buffer,
                            TZODKeyPath& keyPath) override;
    // TZODKeyPath::Compare; raises 10384 / 10385 "Nil pointer occured" for
    // a nullptr `a` / `b`, and 20051 / 20052 for paths of different trees.
    int CompareKeyPaths(const TZODKeyPath* a, const TZODKeyPath* b) override;
    // The exact 1-based position, counting the entries of every leaf to the
    // left of the record's. Raises FindRecordPosition's errors and 20036
    // "Index is damaged: circular leaf links. PageNo=%d" for a leaf chain
    // longer than the storage has pages.
    int64_t GetRecNo(int32_t sessionID, const TZODRecordID& recordID, const uint8_t* buffer) override;
    // Walks the leaves from the first. A `recNo` below 1 counts as 1.
    // Raises 20121 "Invalid page number" without a root, 20074 "Cannot
    // retrieve record from empty index", 20075 "Cannot set RecNo greater
    // than RecordCount", 20036 as GetRecNo.
    void SetRecNo(int32_t sessionID, TZODRecordID& recordID, int64_t recNo) override;
    // Visits every entry in order; of the entries whose key-path bit is set
    // in `bitmap`, each one whose first `fieldCount` columns equal those of
    // the last one kept loses its bit (records are read for truncated
    // columns). Raises 20076 "Pointer is nil" for a nullptr bitmap, 20121
    // without a root.
    void ApplyDistinct(int32_t sessionID, TZODRecordBitmap* bitmap, int32_t fieldCount) override;

    // ---- Range scans.

    std::unique_ptr<TZODIndexScanPosition> CreateScanPosition() override;
    // One step of a range scan in the direction `forward`. The first step
    // (with `restart`: from the start of the range; else from the record
    // `recordID` whose image is `recordBuffer`) positions at the first entry
    // satisfying `start` (no start: the first entry of the index, or the
    // record's entry) and prepares the end: the last entry satisfying `end`
    // (no end: `start`), sought in the opposite direction. Later steps move
    // one entry. Each condition compares its FieldCount leading columns of
    // its KeyBuffer (a record image), partially when PartialKey. Answers
    // false, leaving `recordID`, when the range is empty or done; else sets
    // `recordID`. Raises 20077 "Pointer is nil" for a nullptr position,
    // 20078 "Index error: invalid params" for a restart of a started scan,
    // 20121 / 20122 "Invalid page number" without a root.
    bool ScanStep(int32_t sessionID, bool restart, bool forward, const TZODScanSearchCondition* start,
                  const TZODScanSearchCondition* end, const uint8_t* recordBuffer, TZODRecordID& recordID,
                  TZODIndexScanPosition* position) override;

    // ---- Keys.

    // Compares the full keys of two record-layout buffers over the first
    // `fieldCount` columns (all for 0 or more than the index has).
    int CompareRecordKeys(const uint8_t* buffer1, const uint8_t* buffer2, int32_t fieldCount) override;
    int GetConditionBound(const TZODScanSearchCondition& condition) const override;
    // (P2 - P1) x totalRecords rounded, within 0 .. totalRecords, where P1
    // is the relative position of the first entry above the lower bound and
    // P2 that of the last entry below the upper one (condition1 is the lower
    // bound when GetConditionBound says so, else the upper). A missing
    // condition leaves that side open; 0 when a bound has no entry. Raises
    // 20125 "Invalid page number" without a root.
    int64_t EstimateRecordCount(int32_t sessionID, const TZODScanSearchCondition* condition1, int64_t totalRecords,
                                const TZODScanSearchCondition* condition2) override;
    // True at once for an index that is neither unique nor primary; else
    // whether no entry's key equals the key of `buffer` over all columns.
    // Raises 20126 "Invalid page number" without a root.
    bool IsKeyFree(int32_t sessionID, const uint8_t* buffer) override;
    bool IsKeyFreeForUpdate(int32_t sessionID, const uint8_t* oldBuffer, const uint8_t* newBuffer) override;

    // ---- Key maintenance (in the cursor's session).

    // Raises 20127 "Invalid page number" without a root.
    void InsertKey(TZODCursor& cursor) override;
    // Raises 20027 "Index error: cannot delete entry. Entry not found" when
    // the entry (also: the tree) does not exist.
    void DeleteKey(TZODCursor& cursor) override;
    // Nothing when the full keys of OldRecordBuffer and RecordBuffer are
    // equal; else `before` deletes the old entry (20250 with DeleteKey's
    // message when it is missing) and !before inserts the new one.
    void UpdateKey(TZODCursor& cursor, bool before) override;

    // The page data size of the index's page manager div (KeySize + 4).
    int32_t GetKeyPathRadix() override;
    // Descends from the root by the item numbers of `keyPath` alone (its
    // page numbers are not used, so ordinals resolve) to a leaf payload.
    // Raises 20068 "Index error: invalid position" for an empty path, one
    // whose item numbers lie outside their pages or whose depth is not the
    // tree's, or an index without root.
    void GetRecordIDByKeyPath(int32_t sessionID, const TZODKeyPath& keyPath, TZODRecordID& recordID) override;

    // ---- Non-virtual operations.

    // Clear the path, then the path of the first / last entry; false for an
    // empty index. Raise 20121 / 20122 "Invalid page number" without a root.
    bool First(int32_t sessionID, TZODKeyPath& keyPath);
    bool Last(int32_t sessionID, TZODKeyPath& keyPath);
    // The neighbouring entry along the leaves; false, the path unchanged, at
    // the end. Raise 20069 "Index error: invalid position" for an empty
    // path, 20070 (next) / 20071 (prior) "Index error: invalid page number"
    // for a missing neighbour page.
    bool Next(int32_t sessionID, TZODKeyPath& keyPath);
    bool Prior(int32_t sessionID, TZODKeyPath& keyPath);
    // With `restart`: First (forward) or Last; else Next or Prior.
    bool Step(int32_t sessionID, bool restart, bool forward, TZODKeyPath& keyPath);
    // The record ID of the entry the path's last level names. Raises 20068
    // "Index error: invalid position" for an empty path or an entry that is
    // no longer on its page.
    void GetRecordIDAtPath(int32_t sessionID, const TZODKeyPath& keyPath, TZODRecordID& recordID);

    // The key layout (valid after CreateIndex or OpenIndex).
    TZODRecordKeyRef& KeyRef() { return keyRef_; }

private:
    // The page manager holding the tree; 30339 when the manager has none.
    TZODPageManager& Pages() const;
    // A view of the root page taken for `sessionID`; `noRootCode` "Invalid
    // page number" when the definition has no root.
    void OpenRoot(TZODBTreePage& root, int32_t sessionID, int32_t noRootCode);
    // Builds the key reference from the own definition and the table.
    void InitKeyRef();
    // Inserts (key of `buffer`, recordID); shared by InsertKey and filling.
    void InsertEntry(int32_t sessionID, const uint8_t* buffer, const TZODRecordID& recordID);
    // Deletes (key of `buffer`, recordID); `missingCode` when it is absent.
    void DeleteEntry(int32_t sessionID, const uint8_t* buffer, const TZODRecordID& recordID, int32_t missingCode);
    // Adds the entry of every record of the table to the empty tree
    // (CreateIndex): sorted in tree order and loaded bottom-up
    // (btree_bulk_load.h) while they take at most kBulkLoadLimit bytes,
    // else inserted one at a time. Either way the leaves hold the same
    // entries in the same order.
    void FillFromTable(int32_t sessionID);
    static constexpr uint64_t kBulkLoadLimit = uint64_t{256} << 20;
    // Seeks from the root, into a cleared `keyPath`, the first (forward) or
    // last entry satisfying `condition` (nullptr: any entry) over its
    // FieldCount leading columns, partially when `partial`. The compared
    // columns and compare lengths are restored afterwards.
    bool SeekCondition(int32_t sessionID, bool forward, const TZODScanSearchCondition* condition, bool partial,
                       TZODKeyPath& keyPath, int32_t noRootCode);
    // Seeks the key in key_ with `mode` over the columns currently compared.
    bool SeekKey(int32_t sessionID, bool forward, TZODConditionType mode, TZODKeyPath& keyPath, int32_t noRootCode);
    // Fills the request with the record at `keyPath` (nrFound) and the
    // cache, as GetRecord's success does.
    void ReadRecordAt(int32_t sessionID, const TZODKeyPath& keyPath, TZODNavigation& navigation,
                      TZODIndexPositionCache* cache, int32_t changeCounter);
    // The result of a move that ran off the end (next) or start (prior).
    static void RanOff(TZODNavigation& navigation, bool forward);
    // Whether the entry at `keyPath` (its key copied into entryKey_) lies at
    // or before the place of (the key in key_, built from the record image
    // in CurrentRecord; `recordID`) in the direction of travel.
    bool NotPastRecord(int32_t sessionID, const TZODKeyPath& keyPath, const TZODRecordID& recordID, bool forward);
    // Whether the entry at `keyPath` lies past every entry equal to the key
    // of `bound` (an equality over its FieldCount leading columns) in the
    // direction of travel: what comparing `keyPath` with the bound's last
    // equal entry, sought from the other side, would tell.
    bool PastEqualBound(int32_t sessionID, const TZODScanSearchCondition& bound, const TZODKeyPath& keyPath,
                        bool forward);
    // Calls `visit`(leaf view) for every leaf from `pageNo` along the chain
    // to the right or left until it answers false. Raises 20036 for a chain
    // longer than the storage has pages.
    template <typename Visit>
    void WalkLeaves(int32_t sessionID, int32_t pageNo, bool right, Visit visit);

    TZODRecordKeyRef keyRef_;
    // Work buffers of one operation: a stored key, the key of an entry and
    // two full keys.
    std::vector<uint8_t> key_;
    std::vector<uint8_t> entryKey_;
    std::vector<uint8_t> fullKey1_;
    std::vector<uint8_t> fullKey2_;
};

} // namespace zod
