// TZODMemoryTableData: managers, structure, record numbers and bitmap
// positions of a memory table, and the BLOB bookkeeping around the record
// sequences. The BLOB values themselves are in memory_table_blobs.cpp. See
// memory_table_data.h.
#include "engine/storage/memory/memory_table_data.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/types/data_types.h"
#include "engine/storage/memory/memory_errors.h"
#include "engine/storage/table/base_session.h"

#include <utility>

namespace zod {

// Adds to the table layer's base sequences what an in-memory table needs: its managers, the
// mapping between record slots, bitmap bits and record numbers, and the release of BLOB blocks.
// Record buffers carry only handles into blobs_, so inserts and updates let the base class do its
// work first and then mark the blocks a stored record now holds. CreateFieldManager notes the BLOB
// fields that UpdateRecord later walks. Operations that read or change records take the database
// lock before they look at a manager.
TZODMemoryTableData::TZODMemoryTableData(TZODDatabaseData& database, std::string tableName, int32_t growBy)
    : TZODProcessTableData(database, std::move(tableName)), growBy_(growBy) {
    PageManager = &pages_;
    InMemoryBLOBs = true;
}

TZODMemoryTableData::~TZODMemoryTableData() {
    // Open index objects hold pages of pages_, which goes before the base
    // class frees the managers. Records and BLOB blocks need no walk: the
    // store frees every block.
    IndexManager.reset();
    RecordManager.reset();
    PageManager = nullptr;
}

void TZODMemoryTableData::CreateRecordManager() {
    TZODDatabaseLock lock(DatabaseData);
    RecordManager = std::make_unique<TZODMemoryRecordManager>(GetRecordBufferSize(), growBy_);
}

void TZODMemoryTableData::CreateFieldManager(TZODFieldDefs& fieldDefs) {
    TZODDatabaseLock lock(DatabaseData);
    TZODTableData::CreateFieldManager(fieldDefs);
    // The list is rebuilt from nothing, so a second call leaves no field numbers of the earlier
    // structure behind. With BLOBs in fields 1 and 3 it holds 1, 3.
    blobFields_.clear();
    for (int32_t i = 0; i < FieldManager->FieldDefs.Count(); ++i)
        if (IsBlobBaseType(std::as_const(FieldManager->FieldDefs).GetFieldDef(i).BaseType)) blobFields_.push_back(i);
}

int32_t TZODMemoryTableData::ConstraintKindNotImplementedCode() const { return kErrMemoryConstraintKind; }

void TZODMemoryTableData::CreateTable(TZODCursor* cursor, TZODFieldDefs& fieldDefs, TZODIndexDefs& indexDefs,
                                      TZODConstraintDefs& constraintDefs) {
    TZODDatabaseLock lock(DatabaseData);
    RunCreateTable(cursor, fieldDefs, indexDefs, constraintDefs, kErrMemoryNoFields);
}

void TZODMemoryTableData::EmptyTable(TZODCursor* cursor) {
    TZODDatabaseLock lock(DatabaseData);
    TZODTableData::EmptyTable(cursor);
    if (!RecordManager) return;
    // The handles sit in the record images, so this walk must finish before the records are
    // removed; afterwards nothing would name the blocks to release.
    if (RecordManager->RecordCount > 0 && FieldManager->HasBLOBFields()) {
        ZODBuffer scratch = AllocZODBuffer(RecordManager->RecordBufferSize);
        TZODNavigation navigation;
        navigation.Mode = nmNext;
        // Starting at BOF makes the first nmNext step deliver the first record; the same
        // navigation object goes into each round and carries the position on.
        navigation.IsBOF = true;
        navigation.Buffer = scratch.get();
        for (;;) {
            RecordManager->GetRecord(kNoParticularSession, navigation);
            if (navigation.Result != nrFound) break;
            CancelBLOBs(scratch.get());
        }
    }
    RecordManager->EmptyTable(kNoParticularSession);
    ApplyChanges(kNoParticularSession, false);
}

int32_t TZODMemoryTableData::GetBitmapSize(int32_t) {
    TZODDatabaseLock lock(DatabaseData);
    return Records() != nullptr ? Records()->BitmapSize() : 0;
}

int32_t TZODMemoryTableData::RecordIDToBitIndex(const TZODRecordID& recordID) {
    return TZODMemoryRecordManager::RecordIDToBitIndex(recordID);
}

void TZODMemoryTableData::BitIndexToRecordID(TZODRecordID& recordID, int32_t bitIndex) {
    recordID = TZODMemoryRecordManager::BitIndexToRecordID(bitIndex);
}

bool TZODMemoryTableData::InsertRecord(TZODCursor& cursor) {
    TZODDatabaseLock lock(DatabaseData);
    const bool inserted = TZODTableData::InsertRecord(cursor);
    // Marked only after a successful insert. The new blocks of a refused one stay unmarked, so
    // replacing the field's value in the buffer can still free them.
    if (inserted) MarkStored(cursor.RecordBuffer);
    return inserted;
}

bool TZODMemoryTableData::UpdateRecord(TZODCursor& cursor) {
    TZODDatabaseLock lock(DatabaseData);
    if (blobFields_.empty() || !RecordManager || cursor.RecordBuffer == nullptr)
        return TZODTableData::UpdateRecord(cursor);
    // The stored image before the update: its blocks that the new image
    // does not hold are released once the update succeeded.
    ZODBuffer stored = AllocZODBuffer(RecordManager->RecordBufferSize);
    TZODNavigation navigation;
    navigation.Mode = nmCurrent;
    navigation.RecordID = cursor.RecordID;
    navigation.Buffer = stored.get();
    RecordManager->GetRecord(CursorSessionID(&cursor), navigation);
    const bool found = navigation.Result == nrFound;
    if (!TZODTableData::UpdateRecord(cursor)) return false;
    if (found) {
        for (const int32_t fieldNo : blobFields_) {
            const TZODFieldDef& def = std::as_const(FieldManager->FieldDefs).GetFieldDef(fieldNo);
            const uint32_t before = HandleIn(def, fieldNo, stored.get());
            // Stored handle 3 and new handle 7 release 3; 3 in both keeps it; a field that is now
            // NULL reads as 0, so 3 is released as well. A field that was NULL before has nothing
            // to release.
            if (before != 0 && before != HandleIn(def, fieldNo, cursor.RecordBuffer)) blobs_.Release(before);
        }
    }
    MarkStored(cursor.RecordBuffer);
    return true;
}

void TZODMemoryTableData::InternalSetRecNo(TZODCursor& cursor, int64_t recNo) {
    TZODDatabaseLock lock(DatabaseData);
    if (!RecordManager) throw EZODException(kErrMemoryNoRecordsSetRecNo, "Nil pointer occured");
    // recNo counts from 1 and positions from 0, so record 1 asks for position 0. The answer is a
    // slot, which can differ from the position after deletes; -1 means there is no such record,
    // and the cursor stays where it was.
    const int64_t slot = Records()->IndexOfPosition(recNo - 1);
    if (slot != -1) cursor.RecordID = TZODMemoryRecordManager::BitIndexToRecordID(static_cast<int32_t>(slot));
}

int64_t TZODMemoryTableData::InternalGetRecNo(TZODCursor& cursor) {
    TZODDatabaseLock lock(DatabaseData);
    if (!RecordManager) throw EZODException(kErrMemoryNoRecordsGetRecNo, "Nil pointer occured");
    return Records()->PositionOf(TZODMemoryRecordManager::RecordIDToBitIndex(cursor.RecordID));
}

int64_t TZODMemoryTableData::InternalGetRecordCount(TZODCursor&) {
    TZODDatabaseLock lock(DatabaseData);
    if (!RecordManager) throw EZODException(kErrMemoryNoRecordsCount, "Nil pointer occured");
    return RecordManager->RecordCount;
}

int64_t TZODMemoryTableData::GetLastAutoIncValue(int32_t fieldNo, TZODBaseSession* session) {
    TZODDatabaseLock lock(DatabaseData);
    if (!FieldManager) return TZODTableData::GetLastAutoIncValue(fieldNo, session);
    if (session != nullptr) return FieldManager->GetLastValue(*session, fieldNo);
    // A fresh local session takes the place of the absent one, because GetLastValue needs a
    // session object to refer to.
    TZODBaseSession noSession;
    return FieldManager->GetLastValue(noSession, fieldNo);
}

} // namespace zod
