// The index manager: index definitions, open index objects, temporary
// indexes and key maintenance around record changes (see index_manager.h).
#include "engine/storage/table/index_manager.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/table/table_data.h"
#include "engine/storage/table/table_errors.h"
#include "platform/guid/guid.h"
#include "platform/text/ansi_case.h"

#include <algorithm>

namespace zod {

TZODBaseIndexManager::TZODBaseIndexManager(TZODTableData& tableData, TZODPageManager* temporaryPageManager)
    : TableData(tableData), PageManager(tableData.PageManager), TemporaryPageManager(temporaryPageManager) {}

TZODBaseIndexManager::~TZODBaseIndexManager() {
    while (!OpenIndexes.empty()) OpenIndexes.erase(OpenIndexes.begin());
}

void TZODBaseIndexManager::LoadFromStream(platform::TStream& stream) { IndexDefs.LoadFromStream(stream); }

void TZODBaseIndexManager::SaveToStream(platform::TStream& stream) const { IndexDefs.SaveToStream(stream); }

void TZODBaseIndexManager::AssignIndexDefs(const TZODIndexDefs& indexDefs) { IndexDefs.Assign(indexDefs); }

TZODPageManager* TZODBaseIndexManager::GetPageManager(const TZODIndexDef& indexDef) const {
    return indexDef.Temporary ? TemporaryPageManager : PageManager;
}

bool TZODBaseIndexManager::HasIndexForFields(const TZODStringList& fieldNames, const TZODStringList& descFields,
                                             const TZODStringList& caseInsFields, const TZODFieldDefs* fieldDefs,
                                             int32_t sessionID) const {
    return IndexDefs.HasIndexForFields(&fieldNames, &descFields, &caseInsFields, fieldDefs, sessionID);
}

int32_t TZODBaseIndexManager::FindIndexForFields(const TZODStringList& fieldNames, const TZODStringList& descFields,
                                                 const TZODStringList& caseInsFields, const TZODFieldDefs* fieldDefs,
                                                 int32_t sessionID) const {
    return IndexDefs.FindIndexForFields(&fieldNames, &descFields, &caseInsFields, fieldDefs, sessionID);
}

int32_t TZODBaseIndexManager::GetIndexForFields(TZODCursor& cursor, const TZODStringList& fieldNames, bool& created,
                                                const TZODStringList& descFields,
                                                const TZODStringList& caseInsFields) {
    const int32_t found =
        FindIndexForFields(fieldNames, descFields, caseInsFields, &cursor.FieldDefs, CursorSessionID(&cursor));
    created = found == -1;
    return created ? CreateTemporaryIndex(cursor, fieldNames, descFields, caseInsFields) : found;
}

int32_t TZODBaseIndexManager::CreateTemporaryIndex(TZODCursor& cursor, const TZODStringList& fieldNames,
                                                   const TZODStringList& descFields,
                                                   const TZODStringList& caseInsFields) {
    TZODIndexDef def;
    def.AssignColumns(fieldNames, descFields, caseInsFields);
    do {
        def.Name = std::string(kTemporaryIndexPrefix) + platform::GuidToString(platform::CreateGuid());
    } while (IndexDefs.IndexOfName(def.Name) != -1);
    def.Unique = false;
    def.Primary = false;
    def.Temporary = true;
    def.OwnerSessionID = CursorSessionID(&cursor);
    def.CreationStamp = TableData.RecordManager ? TableData.RecordManager->ChangeCounter : 0;
    return AddIndex(&cursor, def);
}

int32_t TZODBaseIndexManager::AddIndex(TZODCursor* cursor, TZODIndexDef& indexDef) {
    indexDef.ObjectID = TableData.DatabaseData.GetNextObjectID();
    auto copy = std::make_unique<TZODIndexDef>();
    copy->Assign(indexDef);
    IndexDefs.Add(std::move(copy));
    CreateIndexStorage(cursor, indexDef);
    return indexDef.ObjectID;
}

void TZODBaseIndexManager::CreateIndexStorage(TZODCursor* cursor, TZODIndexDef& indexDef) {
    const int32_t indexID = indexDef.ObjectID;
    try {
        std::unique_ptr<TZODIndex> index = NewIndexObject();
        index->CreateIndex(cursor, indexDef);
    } catch (...) {
        const int32_t position = IndexDefs.IndexOfID(indexID);
        if (position != -1) IndexDefs.Delete(position);
        throw;
    }
    TZODIndexDef* stored = IndexDefs.GetByID(indexID);
    if (stored != nullptr && stored != &indexDef) stored->Assign(indexDef);
}

void TZODBaseIndexManager::CreateAllIndexes(TZODCursor* cursor) {
    for (int32_t i = 0; i < IndexDefs.Count(); ++i) CreateIndexStorage(cursor, IndexDefs.GetItem(i));
}

TZODIndex& TZODBaseIndexManager::GetIndex(int32_t indexID) {
    for (const auto& index : OpenIndexes)
        if (index->IndexDef.ObjectID == indexID) return *index;
    return OpenIndexObject(indexID);
}

TZODIndex& TZODBaseIndexManager::OpenIndexObject(int32_t indexID) {
    const TZODIndexDef* def = IndexDefs.GetByID(indexID);
    if (def == nullptr) throw EZODException(kErrIndexNotFound, "Index not found");
    std::unique_ptr<TZODIndex> index = NewIndexObject();
    index->OpenIndex(*def);
    OpenIndexes.push_back(std::move(index));
    return *OpenIndexes.back();
}

void TZODBaseIndexManager::CloseIndex(int32_t indexID) {
    auto it = std::find_if(OpenIndexes.begin(), OpenIndexes.end(),
                           [indexID](const auto& index) { return index->IndexDef.ObjectID == indexID; });
    if (it != OpenIndexes.end()) OpenIndexes.erase(it);
}

void TZODBaseIndexManager::DeleteIndex(int32_t sessionID, int32_t indexID) {
    GetIndex(indexID).DropIndex(sessionID);
    CloseIndex(indexID);
    const int32_t position = IndexDefs.IndexOfID(indexID);
    if (position != -1) IndexDefs.Delete(position);
}

void TZODBaseIndexManager::EmptyIndex(int32_t sessionID, int32_t indexID) {
    GetIndex(indexID).EmptyIndex(sessionID);
    CloseIndex(indexID);
}

void TZODBaseIndexManager::EmptyAllIndexes(int32_t sessionID) {
    for (int32_t i = 0; i < IndexDefs.Count(); ++i) EmptyIndex(sessionID, IndexDefs.GetItem(i).ObjectID);
}

void TZODBaseIndexManager::TouchAllDefinitions() {
    for (int32_t i = 0; i < IndexDefs.Count(); ++i) ++IndexDefs.GetItem(i).CreationStamp;
}

void TZODBaseIndexManager::InsertKeys(TZODCursor& cursor) {
    for (int32_t i = 0; i < IndexDefs.Count(); ++i) {
        TZODIndexDef& def = IndexDefs.GetItem(i);
        TZODIndex& index = GetIndex(def.ObjectID);
        index.InsertKey(cursor);
        ++def.CreationStamp;
        if (index.IndexDef.RootPageNo != def.RootPageNo) def.RootPageNo = index.IndexDef.RootPageNo;
    }
}

void TZODBaseIndexManager::UpdateKeys(TZODCursor& cursor, bool before) {
    for (int32_t i = 0; i < IndexDefs.Count(); ++i) GetIndex(IndexDefs.GetItem(i).ObjectID).UpdateKey(cursor, before);
    if (!before) TouchAllDefinitions();
}

void TZODBaseIndexManager::DeleteKeys(TZODCursor& cursor) {
    TZODNavigation current;
    current.Mode = nmCurrent;
    current.RecordID = cursor.RecordID;
    current.Buffer = cursor.RecordBuffer;
    TableData.RecordManager->GetRecord(CursorSessionID(&cursor), current);
    if (current.Result == nrRecordNotFound) return;
    DeleteKeysOfReadRecord(cursor);
}

void TZODBaseIndexManager::DeleteKeysOfReadRecord(TZODCursor& cursor) {
    for (int32_t i = 0; i < IndexDefs.Count(); ++i) GetIndex(IndexDefs.GetItem(i).ObjectID).DeleteKey(cursor);
    TouchAllDefinitions();
}

void TZODBaseIndexManager::GetRecordByIndex(int32_t sessionID, TZODNavigation& navigation,
                                            TZODIndexPositionCache* cache, int32_t changeCounter) {
    TZODIndex& index = GetIndex(navigation.IndexID);
    if (!navigation.IsBOF && !navigation.IsEOF) {
        TZODNavigation current = navigation;
        current.Mode = nmCurrent;
        current.Result = nrFound;
        TableData.RecordManager->GetRecord(sessionID, current);
        if (current.Result == nrRecordNotFound) {
            index.GetRecordNearKey(sessionID, navigation, cache, changeCounter);
            return;
        }
    }
    index.GetRecord(sessionID, navigation, cache, changeCounter);
}

bool TZODBaseIndexManager::RefreshTemporaryIndexes(TZODCursor& cursor) {
    if (Refreshing || !TableData.RecordManager) return false;
    const int32_t counter = TableData.RecordManager->ChangeCounter;
    bool changed = false;
    for (int32_t i = 0; i < IndexDefs.Count(); ++i) {
        TZODIndexDef& def = IndexDefs.GetItem(i);
        if (!def.Temporary || def.CreationStamp == counter) continue;
        Refreshing = true;
        try {
            TZODIndex& index = GetIndex(def.ObjectID);
            index.RebuildIndex(cursor);
            def.RootPageNo = index.IndexDef.RootPageNo;
        } catch (...) {
            Refreshing = false;
            throw;
        }
        Refreshing = false;
        def.CreationStamp = counter;
        changed = true;
    }
    return changed;
}

void TZODBaseIndexManager::RenameIndexColumns(std::string_view oldName, std::string_view newName) {
    for (int32_t i = 0; i < IndexDefs.Count(); ++i)
        for (TZODIndexColumn& column : IndexDefs.GetItem(i).Columns)
            if (platform::AnsiSameText(column.FieldName, oldName)) column.FieldName = std::string(newName);
}

} // namespace zod
