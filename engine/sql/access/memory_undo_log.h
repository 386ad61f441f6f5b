// TZODMemoryUndoLog: the record changes made to tables of the in-memory
// database "MEMORY" by one statement (or one transaction), kept so that
// they can be taken back: the memory engine changes its records, indexes
// and BLOB blocks in place and has no page-level rollback.
//
// What is kept, per change, in the order the changes were made:
//   insert  the new record's ID;
//   update  the record's ID and its stored image before the update, with
//           the bytes of every BLOB value it held;
//   delete  the same for the deleted record.
// and, per table, its last autoincrement values as the first change found
// them. Undo works backwards through the list with cursors of its own:
// an insert is deleted, an update is overwritten by its old image, a
// deleted record is inserted again (it gets a new record ID, which the
// earlier changes of that record follow; it comes last in the table's
// record order); BLOB values are written anew; every index follows the
// table layer's record operations. Then the autoincrement values go back.
// A table that no longer exists (dropped since) is passed over, and so is
// a change whose record is gone.
//
// The cursors that note changes are the local cursors (TZODLocalCursor); one
// log serves the tables of one database. Not thread-safe: the database's
// lock covers its use.
#pragma once

#include "engine/foundation/arrays/record_id.h"
#include "engine/storage/table/table_data.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zod {

class TZODBaseSession;
class TZODCursor;
class TZODDatabaseData;

class TZODMemoryUndoLog {
public:
    // A stored record with its BLOB values, read before it changes.
    struct TImage {
        struct TBlob {
            int32_t FieldNo = 0;
            std::vector<uint8_t> Data;
            TZODBLOBDataDescriptor Descriptor;
        };
        std::vector<uint8_t> Buffer;
        std::vector<TBlob> Blobs;
    };

    TZODMemoryUndoLog() = default;
    TZODMemoryUndoLog(TZODMemoryUndoLog&&) noexcept = default;
    TZODMemoryUndoLog& operator=(TZODMemoryUndoLog&&) noexcept = default;
    TZODMemoryUndoLog(const TZODMemoryUndoLog&) = delete;
    TZODMemoryUndoLog& operator=(const TZODMemoryUndoLog&) = delete;

    bool Empty() const { return entries_.empty(); }
    int32_t Count() const { return static_cast<int32_t>(entries_.size()); }

    // The stored record `stored` (a record buffer of the cursor's table) as
    // a log image: its bytes and the bytes of its non-NULL BLOB values.
    // Raises the table's BLOB errors.
    static TImage Capture(TZODCursor& cursor, const uint8_t* stored);

    // Keeps the autoincrement values of the cursor's table as they are now,
    // unless the log kept them already; undo puts them back. Called before
    // the table's first change (an insert draws its values before it is
    // stored, and keeps them when it fails).
    void WatchTable(TZODCursor& cursor);
    // Notes, after the change succeeded: the cursor inserted the record at
    // its RecordID; it updated / deleted record `recordID`, whose image
    // before the change was `before`. Each watches the table first.
    void NoteInsert(TZODCursor& cursor);
    void NoteUpdate(TZODCursor& cursor, const TZODRecordID& recordID, TImage before);
    void NoteDelete(TZODCursor& cursor, const TZODRecordID& recordID, TImage before);

    // Takes every noted change back, the last first, in `session` of the
    // log's database, then empties the log. An error stops the undo and
    // passes on (the log is emptied all the same).
    void Undo(TZODBaseSession& session);
    // Forgets every change.
    void Clear();

private:
    enum class TKind : uint8_t { Insert, Update, Delete };
    struct TEntry {
        TKind Kind = TKind::Insert;
        TZODTableData* Table = nullptr;
        TZODRecordID RecordID;
        TImage Before;
    };
    struct TTableState {
        TZODTableData* Table = nullptr;
        std::string Name;
        std::vector<int64_t> AutoIncValues;
    };

    void UndoEntries(TZODBaseSession& session);

    TZODDatabaseData* database_ = nullptr;
    std::vector<TTableState> tables_;
    std::vector<TEntry> entries_;
};

} // namespace zod
