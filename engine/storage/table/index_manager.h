// TZODBaseIndexManager: the index definitions of one table and the index
// objects open on them. It is the only way the engine reaches an index: it
// adds, drops, empties and rebuilds indexes, keeps every index in step with
// record inserts, updates and deletes, moves cursors along an index, and
// makes the temporary indexes cursors ask for when no stored index gives
// the order they want.
//
// Temporary indexes are named "TEMPORARY_INDEX_" + a new GUID in braces,
// belong to the session of the cursor that asked for one, are seen only by
// that session, and live in TemporaryPageManager. Their CreationStamp is
// the record manager's ChangeCounter when they were last built; every key
// change made through the manager moves the stamp of every definition, so a
// temporary index whose stamp differs from the record manager's counter was
// outdated by a change made elsewhere and is rebuilt on next use
// (RefreshTemporaryIndexes).
//
// Thread safety: none of its own; callers hold the table's lock.
#pragma once

#include "engine/foundation/arrays/index_position_cache.h"
#include "engine/storage/metadata/index_defs.h"
#include "engine/storage/metadata/string_list.h"
#include "engine/storage/pages/page_manager.h"
#include "engine/storage/table/index.h"
#include "engine/storage/table/record_manager.h"
#include "platform/base/stream.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace zod {

class TZODCursor;
class TZODTableData;

class TZODBaseIndexManager {
public:
    static constexpr std::string_view kTemporaryIndexPrefix = "TEMPORARY_INDEX_";

    // Empty definitions and no open index; PageManager := the table's page
    // manager; `temporaryPageManager` holds temporary indexes. Neither the
    // table nor the page managers are owned; all must outlive the manager.
    TZODBaseIndexManager(TZODTableData& tableData, TZODPageManager* temporaryPageManager);
    // Closes every open index (first to last).
    virtual ~TZODBaseIndexManager();
    TZODBaseIndexManager(const TZODBaseIndexManager&) = delete;
    TZODBaseIndexManager& operator=(const TZODBaseIndexManager&) = delete;

    // The index definitions in their stream form (index_defs.h).
    virtual void LoadFromStream(platform::TStream& stream);
    virtual void SaveToStream(platform::TStream& stream) const;
    // Replaces the definitions by copies of `indexDefs`.
    virtual void AssignIndexDefs(const TZODIndexDefs& indexDefs);

    // TemporaryPageManager for a temporary index, else PageManager.
    TZODPageManager* GetPageManager(const TZODIndexDef& indexDef) const;

    // TZODIndexDefs::HasIndexForFields / FindIndexForFields (index ID or
    // -1) with `fieldDefs` and `sessionID`; the same errors.
    bool HasIndexForFields(const TZODStringList& fieldNames, const TZODStringList& descFields,
                           const TZODStringList& caseInsFields, const TZODFieldDefs* fieldDefs,
                           int32_t sessionID) const;
    int32_t FindIndexForFields(const TZODStringList& fieldNames, const TZODStringList& descFields,
                               const TZODStringList& caseInsFields, const TZODFieldDefs* fieldDefs,
                               int32_t sessionID) const;
    // FindIndexForFields with the cursor's field definitions and session;
    // when none fits, CreateTemporaryIndex and `created` := true.
    int32_t GetIndexForFields(TZODCursor& cursor, const TZODStringList& fieldNames, bool& created,
                              const TZODStringList& descFields, const TZODStringList& caseInsFields);
    // Builds a temporary definition over the fields (see the top) and
    // AddIndex; answers its ID.
    int32_t CreateTemporaryIndex(TZODCursor& cursor, const TZODStringList& fieldNames,
                                 const TZODStringList& descFields, const TZODStringList& caseInsFields);
    // Gives `indexDef` the database's next object ID, appends a copy to
    // IndexDefs and CreateIndexStorage; answers the ID.
    int32_t AddIndex(TZODCursor* cursor, TZODIndexDef& indexDef);
    // A new index object runs CreateIndex(cursor, indexDef) (filled from
    // the table when a cursor is given); the stored definition of that ID
    // is then overwritten by `indexDef` (now carrying its root page). The
    // object is not kept. When building fails, the definition of that ID is
    // deleted and the error passes on.
    void CreateIndexStorage(TZODCursor* cursor, TZODIndexDef& indexDef);
    // CreateIndexStorage for every definition, in order.
    void CreateAllIndexes(TZODCursor* cursor);

    // The open index object with that ID, opened when none is.
    TZODIndex& GetIndex(int32_t indexID);
    // Opens a new object on the definition of that ID and keeps it. Raises
    // 20018 "Index not found" when no definition has the ID.
    TZODIndex& OpenIndexObject(int32_t indexID);
    // Removes and frees the open object with that ID, when there is one.
    void CloseIndex(int32_t indexID);
    // GetIndex, its DropIndex, CloseIndex, then the definition is deleted.
    void DeleteIndex(int32_t sessionID, int32_t indexID);
    // GetIndex, its EmptyIndex, CloseIndex.
    void EmptyIndex(int32_t sessionID, int32_t indexID);
    void EmptyAllIndexes(int32_t sessionID);

    // Key maintenance around record changes (the table layer's insert,
    // update and delete sequences).
    // After the record is stored: InsertKey on every index, every stamp
    // moves, a moved root page number is copied into the definition.
    void InsertKeys(TZODCursor& cursor);
    // UpdateKey(cursor, before) on every index; after the second call
    // (before false) every stamp moves.
    void UpdateKeys(TZODCursor& cursor, bool before);
    // Re-reads the cursor's current record into its RecordBuffer; when it
    // is gone nothing happens, else DeleteKey on every index and every
    // stamp moves.
    void DeleteKeys(TZODCursor& cursor);
    // DeleteKeys for a cursor whose RecordBuffer holds the stored record as
    // the caller has just read it (found, nothing changed since): DeleteKey
    // on every index and every stamp moves, without reading it again.
    void DeleteKeysOfReadRecord(TZODCursor& cursor);

    // Serves a navigation request along index navigation.IndexID: when the
    // current record is gone, continues from the key of the record image in
    // the request's buffer (GetRecordNearKey), else GetRecord.
    void GetRecordByIndex(int32_t sessionID, TZODNavigation& navigation, TZODIndexPositionCache* cache,
                          int32_t changeCounter);
    // Rebuilds every outdated temporary index (see the top); answers
    // whether any was rebuilt. Does nothing while a rebuild runs.
    bool RefreshTemporaryIndexes(TZODCursor& cursor);
    // Every index column naming `oldName` (without regard to case) takes
    // `newName`.
    void RenameIndexColumns(std::string_view oldName, std::string_view newName);

    TZODTableData& TableData;
    TZODIndexDefs IndexDefs;
    std::vector<std::unique_ptr<TZODIndex>> OpenIndexes;
    TZODPageManager* PageManager;
    TZODPageManager* TemporaryPageManager;
    bool Refreshing = false;

protected:
    // A new index object of the engine's one index class (the B-tree
    // record index).
    virtual std::unique_ptr<TZODIndex> NewIndexObject();

private:
    // Moves the stamp of every definition.
    void TouchAllDefinitions();
};

} // namespace zod
