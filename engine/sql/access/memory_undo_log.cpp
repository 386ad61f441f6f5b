// TZODMemoryUndoLog: the record changes of "MEMORY" tables and their undo
// (see memory_undo_log.h).
#include "engine/sql/access/memory_undo_log.h"

#include "engine/foundation/types/data_types.h"
#include "engine/sql/access/local_cursor.h"
#include "engine/storage/metadata/record_fields.h"
#include "engine/storage/table/field_manager.h"
#include "platform/text/ansi_case.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <utility>

namespace zod {

namespace {

using UndoRecordKey = std::pair<const TZODTableData*, std::array<uint8_t, 6>>;

// Makes the record `recordID` the cursor's current record; false when the
// table has no such record.
bool UndoPosition(TZODLocalCursor& cursor, const TZODRecordID& recordID) {
    // The ID must be set before the read, because gmCurrent fetches the record it names. It stays
    // set even when the read fails.
    cursor.RecordID = recordID;
    cursor.IsBOF = false;
    cursor.IsEOF = false;
    return cursor.TableData->GetRecord(cursor, gmCurrent) == grOK;
}

// Puts `image` into the cursor's record buffer, its BLOB values written
// anew as blocks of the table (the blocks the image named are gone or
// belong to the record as it is now).
void UndoRestoreImage(TZODLocalCursor& cursor, const TZODMemoryUndoLog::TImage& image) {
    uint8_t* buffer = cursor.RecordBuffer;
    // Copies the smaller of the two sizes, so neither buffer is overrun: a 120-byte image and a
    // 100-byte buffer give 100 bytes.
    std::memcpy(buffer, image.Buffer.data(),
                std::min(image.Buffer.size(), static_cast<size_t>(cursor.RecordBufferSize)));
    const TZODFieldDefs& fields = cursor.FieldDefs;
    for (int32_t i = 0; i < fields.Count(); ++i) {
        const TZODFieldDef& def = fields.GetFieldDef(i);
        if (!IsBlobBaseType(def.BaseType)) continue;
        // Clears the stale block references that came with the copied bytes before new BLOBs are
        // written. Fields with a saved value are filled again below; the ones that were NULL have
        // no saved entry and stay NULL.
        std::memset(buffer + def.MemoryOffset, 0, static_cast<size_t>(def.MemoryDataSize));
        SetFieldNull(buffer, i, true);
    }
    for (const TZODMemoryUndoLog::TImage::TBlob& blob : image.Blobs)
        cursor.TableData->SetBLOBData(cursor, blob.FieldNo, blob.Data, blob.Descriptor, buffer);
}

} // namespace

TZODMemoryUndoLog::TImage TZODMemoryUndoLog::Capture(TZODCursor& cursor, const uint8_t* stored) {
    TImage image;
    // `stored` must hold at least RecordBufferSize bytes. The copy is made first because the BLOB
    // reads below work on the image's buffer, not on the caller's.
    image.Buffer.assign(stored, stored + cursor.RecordBufferSize);
    const TZODFieldDefs& fields = cursor.FieldDefs;
    for (int32_t i = 0; i < fields.Count(); ++i) {
        if (!IsBlobBaseType(fields.GetFieldDef(i).BaseType) || IsFieldNull(stored, i)) continue;
        TImage::TBlob blob;
        blob.FieldNo = i;
        cursor.TableData->GetBLOBData(cursor, i, blob.Data, blob.Descriptor, image.Buffer.data());
        image.Blobs.push_back(std::move(blob));
    }
    return image;
}

void TZODMemoryUndoLog::WatchTable(TZODCursor& cursor) {
    // The first watched table fixes the log's database until Clear.
    if (database_ == nullptr) database_ = cursor.DatabaseData;
    // An early return keeps the oldest values: if the counter stood at 10 on the first call and is
    // 12 now, the log still holds 10.
    for (const TTableState& state : tables_)
        if (state.Table == cursor.TableData) return;
    tables_.push_back(
        TTableState{cursor.TableData, cursor.TableData->TableName, cursor.TableData->FieldManager->LastAutoIncValues});
}

void TZODMemoryUndoLog::NoteInsert(TZODCursor& cursor) {
    WatchTable(cursor);
    // Takes the ID from the cursor, so the call must come before the cursor moves off the new
    // record.
    entries_.push_back(TEntry{TKind::Insert, cursor.TableData, cursor.RecordID, {}});
}

void TZODMemoryUndoLog::NoteUpdate(TZODCursor& cursor, const TZODRecordID& recordID, TImage before) {
    WatchTable(cursor);
    entries_.push_back(TEntry{TKind::Update, cursor.TableData, recordID, std::move(before)});
}

void TZODMemoryUndoLog::NoteDelete(TZODCursor& cursor, const TZODRecordID& recordID, TImage before) {
    WatchTable(cursor);
    entries_.push_back(TEntry{TKind::Delete, cursor.TableData, recordID, std::move(before)});
}

void TZODMemoryUndoLog::Clear() {
    entries_.clear();
    tables_.clear();
    database_ = nullptr;
}

void TZODMemoryUndoLog::Undo(TZODBaseSession& session) {
    try {
        UndoEntries(session);
    } catch (...) {
        // Emptied on failure too, so a half-undone list cannot be played back a second time.
        Clear();
        throw;
    }
    Clear();
}

void TZODMemoryUndoLog::UndoEntries(TZODBaseSession& session) {
    if (database_ == nullptr) return;
    TZODDatabaseData& database = *database_;
    TZODDatabaseLock lock(database);

    // The tables still there under the name they had (a table dropped since
    // is passed over); one cursor each, opened on first use.
    std::map<const TZODTableData*, const TTableState*> live;
    // The stored pointer may dangle, so it is first compared with the database's tables and
    // dereferenced only when found. The name is compared as well, because a new table can occupy a
    // freed one's address; a renamed table is passed over too.
    for (const TTableState& state : tables_) {
        const bool present = std::any_of(database.TableDatas.begin(), database.TableDatas.end(),
                                         [&](const auto& table) { return table.get() == state.Table; });
        if (present && platform::AnsiSameText(state.Table->TableName, state.Name)) live[state.Table] = &state;
    }
    std::map<const TZODTableData*, std::unique_ptr<TZODLocalCursor>> cursors;
    auto cursorFor = [&](TZODTableData* table) -> TZODLocalCursor& {
        std::unique_ptr<TZODLocalCursor>& cursor = cursors[table];
        if (!cursor) {
            cursor = std::make_unique<TZODLocalCursor>(database, session, table->TableName);
            cursor->OpenTable(nullptr, nullptr, nullptr);
        }
        return *cursor;
    };

    // Record IDs of deleted records inserted again, by their old IDs.
    std::map<UndoRecordKey, TZODRecordID> moved;
    // Example: record A is inserted, updated and deleted. Going backwards, the delete inserts it
    // again as B and notes A to B, the update then overwrites B, and the insert deletes B.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        TEntry& entry = *it;
        if (live.find(entry.Table) == live.end()) continue;
        TZODLocalCursor& cursor = cursorFor(entry.Table);
        const UndoRecordKey key{entry.Table, entry.RecordID.Bytes};
        TZODRecordID recordID = entry.RecordID;
        if (auto found = moved.find(key); found != moved.end()) recordID = found->second;
        switch (entry.Kind) {
        case TKind::Insert:
            if (UndoPosition(cursor, recordID)) entry.Table->DeleteRecord(cursor);
            // Older entries with this ID concern an earlier record that had the same ID, so the
            // mapping must not reach them.
            moved.erase(key);
            break;
        case TKind::Update:
            if (!UndoPosition(cursor, recordID)) break;
            // Keeps the record as it stands now before the image overwrites RecordBuffer, so that
            // UpdateRecord has both versions.
            std::memcpy(cursor.OldRecordBuffer, cursor.RecordBuffer, static_cast<size_t>(cursor.RecordBufferSize));
            UndoRestoreImage(cursor, entry.Before);
            cursor.RecordID = recordID;
            entry.Table->UpdateRecord(cursor);
            break;
        case TKind::Delete:
            UndoRestoreImage(cursor, entry.Before);
            // A refused insert leaves no mapping; earlier changes of that record then look for the
            // old ID and are skipped if it is not found.
            if (entry.Table->InsertRecord(cursor)) moved[key] = cursor.RecordID;
            break;
        }
    }
    // Comes last because inserting records again could move the counters. An error above skips it.
    for (const auto& [table, state] : live) table->FieldManager->LastAutoIncValues = state->AutoIncValues;
}

} // namespace zod
