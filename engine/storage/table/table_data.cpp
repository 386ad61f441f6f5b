// The table and database layer: table objects of a database, the table's
// managers, structure changes (create, empty, rename, delete, fields,
// indexes) and the record change sequences every record-keeping engine
// shares. Navigation is in table_navigation.cpp.
#include "engine/storage/table/table_data.h"

#include "engine/foundation/core/exact_cast.h"
#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/types/data_types.h"
#include "engine/storage/table/base_session.h"
#include "engine/storage/table/record_bitmap.h"
#include "engine/storage/table/table_errors.h"
#include "platform/text/ansi_case.h"

#include <algorithm>

namespace zod {
namespace {

// Declared as never returning, so callers can test a pointer, call this and then use the pointer
// without another branch.
[[noreturn]] void RaiseNil(int32_t code) { throw EZODException(code, "Nil pointer occured"); }

// The table layer's bitmap of a cursor, when it has one.
TZODRecordBitmap* BitmapOf(TZODCursor& cursor) { return ExactCast<TZODRecordBitmap>(cursor.RecordBitmap); }

// Runs `work` and, whatever happens, puts the cursor's saved position back.
template <typename Work>
void KeepingPosition(TZODCursor* cursor, Work work) {
    if (cursor == nullptr) {
        work();
        return;
    }
    // The position is saved before any work runs, and the same saved copy serves both exits. An
    // exception from the work goes on to the caller once the cursor is back in place.
    ZODBuffer position = cursor->SavePosition();
    try {
        work();
    } catch (...) {
        cursor->RestorePosition(position);
        throw;
    }
    cursor->RestorePosition(position);
}

} // namespace

// Structure changes may run without a cursor, or with one that has no session. Both cases give
// kNoParticularSession, so callers can pass the result on without testing for null themselves.
int32_t CursorSessionID(const TZODCursor* cursor) {
    if (cursor == nullptr || cursor->Session == nullptr) return kNoParticularSession;
    return cursor->Session->SessionID;
}

bool CursorInTransaction(const TZODCursor* cursor) {
    return cursor != nullptr && cursor->Session != nullptr && cursor->Session->InTransaction;
}

// ---- TZODDatabaseData ------------------------------------------------------

TZODDatabaseData::TZODDatabaseData(std::string databaseName) : DatabaseName(std::move(databaseName)) {}

TZODDatabaseData::~TZODDatabaseData() {
    // Tables go from the last: a table may refer to the database while it
    // is destroyed, never to another table.
    while (!TableDatas.empty()) TableDatas.pop_back();
}

// Registering the same session twice keeps one entry in Sessions, yet still resets its SessionID
// to 0 and points it at this database.
void TZODDatabaseData::RegisterSession(TZODBaseSession& session) {
    TZODDatabaseLock lock(*this);
    if (std::find(Sessions.begin(), Sessions.end(), &session) == Sessions.end()) Sessions.push_back(&session);
    session.SessionID = 0;
    session.DatabaseData = this;
}

void TZODDatabaseData::UnregisterSession(TZODBaseSession& session) {
    TZODDatabaseLock lock(*this);
    std::erase(Sessions, &session);
}

// Nothing is closed or freed here: the result only tells the caller whether the last session has
// gone.
bool TZODDatabaseData::Close() {
    TZODDatabaseLock lock(*this);
    return Sessions.empty();
}

// Names are appended to whatever the list already holds, so a caller that wants only this
// database's tables passes an empty list.
void TZODDatabaseData::GetTablesList(TZODStringList& list) {
    TZODDatabaseLock lock(*this);
    for (const auto& table : TableDatas) list.push_back(table->TableName);
}

void TZODDatabaseData::CreateDatabase() {}

// Names are compared without regard to case, so a cursor on "ORDERS" finds the table "Orders".
// GetTableData calls this while holding the database lock, so the lock has to be re-entrant for
// its thread.
TZODTableData* TZODDatabaseData::FindTableData(const TZODCursor& cursor) {
    TZODDatabaseLock lock(*this);
    for (const auto& table : TableDatas)
        if (platform::AnsiSameText(table->TableName, cursor.TableName)) return table.get();
    return nullptr;
}

// One lock covers both the search and the creation. If it were released in between, two threads
// could each miss the table and create it twice.
TZODTableData* TZODDatabaseData::GetTableData(TZODCursor& cursor) {
    TZODDatabaseLock lock(*this);
    if (TZODTableData* table = FindTableData(cursor)) return table;
    return CreateTableData(cursor);
}

void TZODDatabaseData::Commit(int32_t sessionID, bool) {
    TZODDatabaseLock lock(*this);
    if (PageManager != nullptr) PageManager->ApplyChanges(sessionID);
}

void TZODDatabaseData::Rollback(int32_t sessionID) {
    TZODDatabaseLock lock(*this);
    if (PageManager != nullptr) PageManager->CancelChanges(sessionID);
    // The tables are told after the page changes are cancelled, so what they refresh is built on
    // the rolled-back state. This runs even when the database has no page manager of its own.
    for (const auto& table : TableDatas) table->AfterRollback(sessionID);
}

void TZODDatabaseData::Flush() {}

bool TZODDatabaseData::TableExists(std::string_view name) {
    TZODDatabaseLock lock(*this);
    TZODStringList list;
    GetTablesList(list);
    return std::any_of(list.begin(), list.end(), [&](const std::string& n) { return platform::AnsiSameText(n, name); });
}

void TZODDatabaseData::FreeTableData(TZODTableData* table) {
    TZODDatabaseLock lock(*this);
    auto it = std::find_if(TableDatas.begin(), TableDatas.end(), [&](const auto& held) { return held.get() == table; });
    // A pointer that this database does not hold is ignored. The search compares addresses only
    // and never reads through `table`.
    if (it == TableDatas.end()) return;
    // Out of the list first, so that the table's destructor sees a
    // consistent database.
    std::unique_ptr<TZODTableData> gone = std::move(*it);
    // `gone` is declared after the lock and is therefore destroyed before it, so the table's
    // destructor still runs under the database lock.
    TableDatas.erase(it);
}

// The returned pointer is borrowed, as TableDatas keeps the ownership. It survives later
// additions, because growing the list moves the owning pointers and not the tables, and ends with
// FreeTableData or the database.
TZODTableData* TZODDatabaseData::AddTableData(std::unique_ptr<TZODTableData> table) {
    TZODDatabaseLock lock(*this);
    TableDatas.push_back(std::move(table));
    return TableDatas.back().get();
}

// ---- TZODTableData: managers and structure --------------------------------

TZODTableData::TZODTableData(TZODDatabaseData& database, std::string tableName)
    : DatabaseData(database), TableName(std::move(tableName)) {}

// The managers go in a fixed order, whatever the order of their declarations, and the record
// manager goes last, so it still exists while the others are destroyed.
TZODTableData::~TZODTableData() {
    FieldManager.reset();
    IndexManager.reset();
    ConstraintManager.reset();
    RecordManager.reset();
}

void TZODTableData::CreateFieldManager(TZODFieldDefs& fieldDefs) {
    if (!FieldManager) FieldManager = std::make_unique<TZODBaseFieldManager>(DatabaseData.DefaultExpressionParser);
    // The IDs are written into the caller's definitions before they are copied, so the caller's
    // set and the manager's copy carry the same ones.
    AssignObjectIDs(fieldDefs);
    FieldManager->NamesDistinct = false;
    FieldManager->FieldDefs.Assign(fieldDefs);
    // Assign raised for a repeated name: those copied are distinct.
    FieldManager->NamesDistinct = true;
    // The offsets must be in place before InitCursorRecordLayout runs, because it reads the first
    // field's MemoryOffset.
    FieldManager->CalculateOffsets();
    FieldManager->ResetAutoIncValues();
}

void TZODTableData::CreateIndexManager(TZODIndexDefs& indexDefs) {
    if (!IndexManager) IndexManager = std::make_unique<TZODBaseIndexManager>(*this, PageManager);
    AssignObjectIDs(indexDefs);
    IndexManager->AssignIndexDefs(indexDefs);
}

void TZODTableData::CreateConstraintManager(TZODConstraintDefs& constraintDefs) {
    // All kinds are checked before any ID is drawn or the present manager is replaced, so a
    // refused kind changes nothing. Kinds 0, 2, 3 and 4 pass; a 1 raises.
    for (int32_t i = 0; i < constraintDefs.Count(); ++i) {
        const uint8_t kind = constraintDefs.GetItem(i).ConstraintType;
        if (kind != 0 && kind != 2 && kind != 3 && kind != 4)
            throw EZODException(ConstraintKindNotImplementedCode(), "Not implemented yet");
    }
    AssignObjectIDs(constraintDefs);
    for (int32_t i = 0; i < constraintDefs.Count(); ++i) constraintDefs.GetItem(i).TableName = TableName;
    // The definitions are copied into a separate manager first, so an error while copying leaves
    // the table with the manager it had. From ResolveAll on, the new manager is the table's.
    auto manager = std::make_unique<TZODBaseConstraintManager>(*this);
    manager->ConstraintDefs.Assign(constraintDefs);
    ConstraintManager = std::move(manager);
    ConstraintManager->ResolveAll();
    ConstraintManager->NameConstraints();
}

void TZODTableData::InitCursorRecordLayout(TZODCursor& cursor) {
    const TZODFieldDefs& fields = FieldManager->FieldDefs;
    // The null flags fill the record from its start up to the first field, so that field's offset
    // is also their size. With a first offset of 2 and a record of 42 bytes, NullFlagsSize and
    // FirstFieldOffset are 2 and RecordDataSize is 42; the key and record buffers add their own
    // trailers to the 42.
    cursor.NullFlagsSize = fields.Count() > 0 ? fields.GetFieldDef(0).MemoryOffset : 0;
    cursor.FirstFieldOffset = cursor.NullFlagsSize;
    cursor.RecordDataSize = GetRecordBufferSize();
    cursor.KeyBufferSize = cursor.RecordDataSize + TZODCursor::kKeyTrailerSize;
    cursor.RecordBufferSize = cursor.RecordDataSize + TZODCursor::kRecordTrailerSize;
}

// Inside a transaction this does nothing: the changes stay pending until the transaction is
// committed or rolled back. CancelChanges follows the same rule.
void TZODTableData::ApplyChanges(int32_t sessionID, bool inTransaction) {
    if (!inTransaction && PageManager != nullptr) PageManager->ApplyChanges(sessionID);
}

void TZODTableData::CancelChanges(int32_t sessionID, bool inTransaction) {
    if (!inTransaction && PageManager != nullptr) PageManager->CancelChanges(sessionID);
}

void TZODTableData::RunCreateTable(TZODCursor* cursor, TZODFieldDefs& fieldDefs, TZODIndexDefs& indexDefs,
                                   TZODConstraintDefs& constraintDefs, int32_t noFieldsCode) {
    // Tested first, so that a call without fields leaves the table's name and managers untouched.
    if (fieldDefs.Count() == 0)
        throw EZODException(noFieldsCode, "Error creating table - no fields were specified");
    if (cursor != nullptr) TableName = cursor->TableName;
    // The order is fixed by what each step needs. The cursor's layout needs the field offsets, and
    // creating the indexes needs the index manager and comes after the record manager and the
    // cursor's layout are ready.
    CreateFieldManager(fieldDefs);
    CreateIndexManager(indexDefs);
    CreateConstraintManager(constraintDefs);
    CreateRecordManager();
    if (cursor != nullptr) InitCursorRecordLayout(*cursor);
    IndexManager->CreateAllIndexes(cursor);
    if (!CursorInTransaction(cursor)) ApplyChanges(CursorSessionID(cursor), false);
}

// This level only refuses: an open table raises unless `force` is set, and nothing is removed
// here.
void TZODTableData::DeleteTable(TZODCursor*, bool force) {
    if (!force && !Cursors.empty())
        throw EZODException::CreateFmt(kErrTableOpenDelete, "Cannot delete table '%s'. Table is open by another dataset",
                                       TableName.c_str());
}

// Works on the counters and the indexes only; no records are removed at this level. Either manager
// may still be missing, in which case its step is skipped.
void TZODTableData::EmptyTable(TZODCursor* cursor) {
    if (FieldManager) FieldManager->ResetAutoIncValues();
    if (IndexManager) EmptyAllIndexes(CursorSessionID(cursor));
}

void TZODTableData::RenameTable(std::string_view newName, TZODCursor*) {
    if (!Cursors.empty())
        throw EZODException::CreateFmt(kErrTableOpenRename, "Cannot rename table '%s'. Table is open by another dataset",
                                       TableName.c_str());
    TableName = std::string(newName);
}

// A cursor is listed once however often it connects, so a single DisconnectCursor takes it out.
// DeleteTable and RenameTable treat a non-empty list as an open table.
void TZODTableData::ConnectCursor(TZODCursor& cursor) {
    if (std::find(Cursors.begin(), Cursors.end(), &cursor) == Cursors.end()) Cursors.push_back(&cursor);
}

void TZODTableData::DisconnectCursor(TZODCursor& cursor) { std::erase(Cursors, &cursor); }

void TZODTableData::RenameField(std::string_view oldName, std::string_view newName) {
    TZODFieldDefs& fields = FieldManager->FieldDefs;
    const int32_t index = fields.IndexOfName(oldName);
    if (index < 0)
        throw EZODException::CreateFmt(kErrRenameFieldNotFound, "Field '%s' not found", std::string(oldName).c_str());
    const int32_t other = fields.IndexOfName(newName);
    // Finding the new name on the very field being renamed is no conflict, so a field may be given
    // the name it already has.
    if (other >= 0 && other != index)
        throw EZODException::CreateFmt(kErrRenameFieldExists, "Cannot rename field '%s'. Field '%s' already exists",
                                       std::string(oldName).c_str(), std::string(newName).c_str());
    std::string name(newName.substr(0, TZODSessionNamedObject::kMaxNameLength));
    // The name is checked before it is cut to the longest name: the next
    // cursor to open checks the names again.
    FieldManager->NamesDistinct = false;
    fields.GetFieldDef(index).Name = name;
    // The cut name is passed, not `newName`, so that the index columns match the name the field
    // really got.
    if (IndexManager) IndexManager->RenameIndexColumns(oldName, name);
}

// A constraint is added only for a lasting index: neither the index nor the cursor may be
// temporary, and without a cursor none is added. The cursor keeps its position even when the index
// cannot be built.
int32_t TZODTableData::AddIndex(TZODIndexDef& indexDef, TZODCursor* cursor) {
    int32_t indexID = -1;
    KeepingPosition(cursor, [&] {
        indexID = IndexManager->AddIndex(cursor, indexDef);
        if (!indexDef.Temporary && cursor != nullptr && !cursor->Temporary)
            ConstraintManager->AddConstraintForIndex(indexDef);
    });
    return indexID;
}

void TZODTableData::DeleteIndex(int32_t indexID, TZODCursor* cursor) {
    if (cursor != nullptr) {
        // The definition is looked up and its constraint removed while the index still exists,
        // since DeleteIndex below is what takes the index away. An unknown ID skips this step and
        // is left to the index manager.
        const TZODIndexDef* def = IndexManager->IndexDefs.GetByID(indexID);
        if (def != nullptr && !def->Temporary && !cursor->Temporary)
            ConstraintManager->RemoveConstraintForIndex(indexID);
    }
    IndexManager->DeleteIndex(CursorSessionID(cursor), indexID);
}

void TZODTableData::FreeRecordBLOBs(uint8_t*) {}

bool TZODTableData::ReadBLOBValue(TZODCursor&, int32_t, std::string&) { return false; }

void TZODTableData::FreeBLOB(uint8_t*, int32_t) {}

void TZODTableData::CancelBLOBs(uint8_t* buffer) {
    if (!FieldManager || !FieldManager->HasBLOBFields()) return;
    const TZODFieldDefs& fields = FieldManager->FieldDefs;
    // FreeBLOB is called once for each BLOB field, with the field's position in the definitions
    // and not its object ID.
    for (int32_t i = 0; i < fields.Count(); ++i)
        if (IsBlobBaseType(fields.GetFieldDef(i).BaseType)) FreeBLOB(buffer, i);
}

int64_t TZODTableData::GetLastAutoIncValue(int32_t, TZODBaseSession*) { return 0; }

int64_t TZODTableData::RaiseLastAutoIncValue(TZODCursor&, int32_t fieldNo, int64_t value) {
    TZODDatabaseLock lock(DatabaseData);
    if (!FieldManager) return 0;
    return FieldManager->RaiseLastValue(fieldNo, value);
}

void TZODTableData::AfterRollback(int32_t sessionID) {
    if (!IndexManager) return;
    // Only cursors of the session that rolled back are refreshed; those of other sessions keep
    // their temporary indexes as they are.
    for (TZODCursor* cursor : Cursors)
        if (CursorSessionID(cursor) == sessionID) IndexManager->RefreshTemporaryIndexes(*cursor);
}

// Without a field manager the size is 0, but a manager that holds no fields raises, so a table
// without fields is never given a layout.
int32_t TZODTableData::GetRecordBufferSize() const {
    if (!FieldManager) return 0;
    if (FieldManager->FieldDefs.Count() == 0)
        throw EZODException(kErrTableNoFields, "Error creating table - no fields were specified");
    return FieldManager->FieldDefs.GetRecordBufferSize();
}

// Every definition gets a fresh ID from the database, replacing any it came with. Code that kept
// an earlier ID has to read it again.
void TZODTableData::AssignObjectIDs(TZODMetaObjectDefs& defs) {
    for (int32_t i = 0; i < defs.Count(); ++i) defs.GetMetaItem(i).ObjectID = DatabaseData.GetNextObjectID();
}

// Item 0 is taken each time because the list shrinks as indexes go; counting upwards would skip
// entries. Going through DeleteIndex also removes the constraints tied to them.
void TZODTableData::DeleteAllIndexes(TZODCursor* cursor) {
    while (IndexManager->IndexDefs.Count() > 0) DeleteIndex(IndexManager->IndexDefs.GetItem(0).ObjectID, cursor);
}

void TZODTableData::EmptyAllIndexes(int32_t sessionID) { IndexManager->EmptyAllIndexes(sessionID); }

int32_t TZODTableData::GetIndexForFields(TZODCursor& cursor, const TZODStringList& fieldNames, bool& created,
                                         const TZODStringList& descFields, const TZODStringList& caseInsFields) {
    // The lock is taken by hand here, so every way out has to release it: the catch block does so
    // before rethrowing, and the normal path before returning.
    Lock();
    const int32_t sessionID = CursorSessionID(&cursor);
    const bool inTransaction = CursorInTransaction(&cursor);
    int32_t indexID = -1;
    try {
        KeepingPosition(&cursor, [&] {
            indexID = IndexManager->GetIndexForFields(cursor, fieldNames, created, descFields, caseInsFields);
            if (IndexManager->IndexDefs.GetByID(indexID) == nullptr)
                throw EZODException::CreateFmt(kErrIndexIDNotFound, "Cannot find index by ID = %d", indexID);
            // The changes are applied while the position is still saved, so if this fails the
            // cursor is put back first and the catch block below then cancels them.
            ApplyChanges(sessionID, inTransaction);
        });
    } catch (...) {
        try {
            CancelChanges(sessionID, inTransaction);
        } catch (...) {
            // The first error is the one to report.
        }
        Unlock();
        throw;
    }
    Unlock();
    return indexID;
}

// Only asks whether a fitting index exists. GetIndexForFields is the call that may create one, as
// its `created` argument reports.
bool TZODTableData::HasIndexForFields(TZODCursor& cursor, const TZODStringList& fieldNames,
                                      const TZODStringList& descFields, const TZODStringList& caseInsFields) {
    TZODDatabaseLock lock(DatabaseData);
    return IndexManager->HasIndexForFields(fieldNames, descFields, caseInsFields, &cursor.FieldDefs,
                                           CursorSessionID(&cursor));
}

// ---- TZODTableData: record changes -----------------------------------------

bool TZODTableData::InsertRecord(TZODCursor& cursor) {
    TZODDatabaseLock lock(DatabaseData);
    if (!RecordManager) RaiseNil(kErrInsertNoRecordManager);
    if (cursor.RecordBuffer == nullptr) RaiseNil(kErrInsertNoBuffer);
    const int32_t sessionID = CursorSessionID(&cursor);
    // The record is stored before the bitmap and the indexes are touched, because both work with
    // cursor.RecordID. When the record manager refuses, neither has changed and nothing needs
    // undoing.
    if (!RecordManager->InsertRecord(sessionID, cursor.RecordBuffer, cursor.RecordID)) return false;
    // A built bitmap is kept in step here instead of being rebuilt: the bit is set if the new
    // record meets the cursor's conditions and cleared if not.
    if (TZODRecordBitmap* bitmap = BitmapOf(cursor); bitmap != nullptr && bitmap->Built) {
        if (RecordMatchesCursor(cursor))
            bitmap->SetRecord(cursor.RecordID);
        else
            bitmap->ClearRecord(cursor.RecordID);
    }
    IndexManager->InsertKeys(cursor);
    cursor.IsBOF = false;
    cursor.IsEOF = false;
    // With AutoCommitPending set, the changes are left unapplied here and applying them falls to
    // whoever set the flag.
    if (!cursor.AutoCommitPending) ApplyChanges(sessionID, CursorInTransaction(&cursor));
    return true;
}

// With records 1, 2 and 3 in order, deleting 2 gives 3, while deleting 3 finds no next record and
// gives 2. A lone record gives false and leaves `neighbour` untouched.
bool TZODTableData::FindDeleteNeighbour(TZODCursor& cursor, TZODRecordID& neighbour) {
    // The steps read into a scratch buffer so that the record to delete
    // stays in the cursor's; the cursor's position and buffer are restored
    // on every path.
    bool hasNeighbour = false;
    ZODBuffer position = cursor.SavePosition();
    uint8_t* ownBuffer = cursor.RecordBuffer;
    uint8_t* scratch = cursor.AllocRecordBuffer();
    auto restore = [&] {
        cursor.RecordBuffer = ownBuffer;
        cursor.RestorePosition(position);
        cursor.FreeRecordBuffer(scratch);
    };
    try {
        cursor.RecordBuffer = scratch;
        if (GetRecord(cursor, gmNext) == grOK) {
            hasNeighbour = true;
        } else {
            // The failed step forward may have moved the cursor, so it goes back to the record
            // being deleted before stepping the other way.
            cursor.RestorePosition(position);
            hasNeighbour = GetRecord(cursor, gmPrior) == grOK;
        }
        // Has to be read before restore() runs, which puts the cursor back on the record to
        // delete.
        if (hasNeighbour) neighbour = cursor.RecordID;
    } catch (...) {
        restore();
        throw;
    }
    restore();
    return hasNeighbour;
}

bool TZODTableData::DeleteRecord(TZODCursor& cursor) {
    TZODDatabaseLock lock(DatabaseData);
    if (!RecordManager) RaiseNil(kErrDeleteNoRecordManager);
    const int32_t sessionID = CursorSessionID(&cursor);
    TZODRecordID deleted = cursor.RecordID;

    // Where the cursor goes afterwards: the next record in its order, else
    // the prior one, else BOF.
    TZODRecordID neighbour;
    // The neighbour must be found while the record and its keys still exist, since the steps start
    // from that record.
    const bool hasNeighbour = !cursor.SkipNeighbourOnDelete && FindDeleteNeighbour(cursor, neighbour);

    // BLOBs and keys are released from the record still in the cursor's buffer, before the record
    // itself is deleted.
    CancelBLOBs(cursor.RecordBuffer);
    IndexManager->DeleteKeys(cursor);
    const int32_t counterBefore = RecordManager->ChangeCounter;
    if (!RecordManager->DeleteRecord(sessionID, deleted)) return false;
    if (!cursor.AutoCommitPending) ApplyChanges(sessionID, CursorInTransaction(&cursor));
    if (TZODRecordBitmap* bitmap = BitmapOf(cursor); bitmap != nullptr && bitmap->Built) {
        bitmap->ClearRecord(cursor.RecordID);
        // The bitmap is carried over to the new counter only if it was current before this delete.
        // With a counter of 7 that becomes 8, a saved 7 moves to 8 and the bitmap stays valid, but
        // a saved 5 stays 5 and the bitmap remains out of date.
        if (bitmap->Built && bitmap->SavedChangeCounter == counterBefore && !cursor.HasIndexFieldCount())
            bitmap->SavedChangeCounter = RecordManager->ChangeCounter;
    }
    if (hasNeighbour) {
        cursor.RecordID = neighbour;
        cursor.IsBOF = false;
        cursor.IsEOF = false;
    } else {
        // Reached when the last record has gone, and also when SkipNeighbourOnDelete kept the
        // search from running.
        cursor.IsBOF = true;
        cursor.IsEOF = false;
    }
    return true;
}

bool TZODTableData::UpdateRecord(TZODCursor& cursor) {
    TZODDatabaseLock lock(DatabaseData);
    if (!RecordManager) RaiseNil(kErrUpdateNoRecordManager);
    if (cursor.RecordBuffer == nullptr) RaiseNil(kErrUpdateNoBuffer);
    const int32_t sessionID = CursorSessionID(&cursor);
    // Keys change in two passes around the write: this one with `true` before the record is
    // stored, and another with `false` once it is.
    IndexManager->UpdateKeys(cursor, true);
    if (!RecordManager->UpdateRecord(sessionID, cursor.RecordBuffer, cursor.RecordID)) {
        // The record was not written: its old keys go back, so that the
        // indexes keep describing the stored record.
        if (cursor.OldRecordBuffer != nullptr) {
            // UpdateKeys works from the cursor's buffers, so the old record is swapped in as the
            // current one while its keys are put back. Both exits swap again, so the caller finds
            // its edited record where it left it.
            std::swap(cursor.RecordBuffer, cursor.OldRecordBuffer);
            try {
                IndexManager->UpdateKeys(cursor, false);
            } catch (...) {
                std::swap(cursor.RecordBuffer, cursor.OldRecordBuffer);
                throw;
            }
            std::swap(cursor.RecordBuffer, cursor.OldRecordBuffer);
        }
        return false;
    }
    IndexManager->UpdateKeys(cursor, false);
    // An edit can move a record into or out of the cursor's conditions, so its bit is worked out
    // anew from the new values.
    if (TZODRecordBitmap* bitmap = BitmapOf(cursor); bitmap != nullptr && bitmap->Built) {
        if (RecordMatchesCursor(cursor))
            bitmap->SetRecord(cursor.RecordID);
        else
            bitmap->ClearRecord(cursor.RecordID);
    }
    if (!cursor.AutoCommitPending) ApplyChanges(sessionID, CursorInTransaction(&cursor));
    return true;
}

} // namespace zod
