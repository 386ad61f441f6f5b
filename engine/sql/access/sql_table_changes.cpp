// TZODSQLTable: editing, deleting, field lookup by name and importing a table
// (the data changes of sql_table.h).
#include "engine/sql/access/sql_table.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/sql/access/access_change_errors.h"
#include "engine/sql/access/access_errors.h"
#include "engine/sql/access/local_cursor_errors.h"
#include "engine/storage/table/table_data.h"
#include "platform/text/ansi_case.h"

#include <cstring>
#include <exception>

namespace zod {

// Changes stored records through the open cursor, whose result code RaiseCursorResult turns into
// an exception, so that a refused change does not pass silently. Edit takes a snapshot of the
// stored record, and PostEdit or CancelEdit ends what it began; Delete works on the current record
// alone. These methods keep editing_, bof_ and eof_ in step with the cursor's position. Lookup by
// name and importing go by the shown fields of an open table.
void TZODSQLTable::RaiseCursorResult(const TZODLocalCursor& cursor) const {
    switch (cursor.ErrorCode) {
    case crOK:
        return;
    case crInsertRefused:
        throw EZODException::CreateFmt(kErrAccessInsertRefused, "Cannot insert record into table '%s'", TableName);
    case crUpdateRefused:
        throw EZODException(kErrAccessUpdateRefused, "Error updating record");
    case crDeleteRefused:
        throw EZODException(kErrAccessDeleteRefused, "Error deleting record");
    case crUpdateModified:
        throw EZODException(kErrAccessUpdateModified, "Error updating record - record was modified by other process");
    case crDeleteModified:
        throw EZODException(kErrAccessDeleteModified, "Error deleting record - record was modified by other process");
    case crUpdateDeleted:
        throw EZODException(kErrAccessUpdateDeleted, "Error updating record - record was deleted by other process");
    case crDeleteDeleted:
        throw EZODException(kErrAccessDeleteDeleted, "Error deleting record - record was deleted by other process");
    case crPrepareFailed:
        // The failure itself (a constraint's, an autoincrement value's).
        if (cursor.PrepareFailure()) std::rethrow_exception(cursor.PrepareFailure());
        throw EZODException(kErrAccessUpdateRefused, cursor.ErrorText);
    case crTemporaryUpdate:
        throw EZODException(kErrAccessTemporaryUpdate, "Cannot update record in temporary mode");
    case crTemporaryDelete:
        throw EZODException(kErrAccessTemporaryDelete, "Cannot delete record in temporary mode");
    case crRecordLocked:
        throw EZODException(kErrAccessRecordLocked, "Record is locked");
    // Codes without a case of their own end up here, so a new cursor code is reported as a locked
    // table until it gets one.
    default:
        throw EZODException(kErrAccessTableLocked, "Table is locked");
    }
}

void TZODSQLTable::Edit() {
    TZODLocalCursor& cursor = RequireCursor();
    if (inserting_ || editing_) Cancel();
    if (eof_) throw EZODException(kErrAccessNoCurrentRecord, "No current record");
    cursor.EditRecord();
    RaiseCursorResult(cursor);
    // The record as editing began, read again: the update compares the
    // stored record with it.
    if (cursor.GetRecord(gmCurrent) != grOK) {
        // editing_ is still false here, so nothing later would end the cursor's edit; it has to be
        // given up before the throw.
        cursor.CancelRecord(false);
        throw EZODException(kErrAccessUpdateDeleted, "Error updating record - record was deleted by other process");
    }
    std::memcpy(cursor.OldRecordBuffer, cursor.RecordBuffer, static_cast<size_t>(cursor.RecordBufferSize));
    editing_ = true;
}

void TZODSQLTable::PostEdit() {
    TZODLocalCursor& cursor = RequireCursor();
    cursor.PostRecord(false);
    // A refusal throws before editing_ is cleared: the table stays in edit, and the record can be
    // corrected and posted again, or cancelled.
    RaiseCursorResult(cursor);
    editing_ = false;
    bof_ = eof_ = false;
}

void TZODSQLTable::CancelEdit() {
    TZODLocalCursor& cursor = RequireCursor();
    editing_ = false;
    cursor.CancelRecord(false);
    // The buffer held the changed values; the stored record comes back.
    if (!eof_ && cursor.GetRecord(gmCurrent) != grOK) eof_ = true;
}

void TZODSQLTable::Delete() {
    TZODLocalCursor& cursor = RequireCursor();
    if (inserting_ || editing_) Cancel();
    // Tested after Cancel, because rereading the record when an edit is given up can itself set
    // eof_ (see CancelEdit).
    if (eof_) throw EZODException(kErrAccessNoCurrentRecord, "No current record");
    cursor.DeleteRecord();
    RaiseCursorResult(cursor);
    // The cursor stands on the record after the deleted one, else on the
    // one before it, else before the first of an empty table.
    if (cursor.IsBOF && !cursor.IsEOF) {
        bof_ = eof_ = true;
        return;
    }
    // With records 1, 2 and 3, deleting 3 leaves 2 current and eof_ false; eof_ turns true only
    // when the record cannot be read.
    const bool read = cursor.GetRecord(gmCurrent) == grOK;
    bof_ = false;
    eof_ = !read;
}

// The number returned counts the cursor's shown fields when open and the table's own definitions
// when closed, so one found before Open need not fit once a projection applies. Letter case is
// ignored, the first match wins, and -1 means no match.
int32_t TZODSQLTable::FindField(std::string_view name) const {
    const TZODFieldDefs& defs = cursor_ ? cursor_->VisibleFieldDefs : fieldDefs_;
    for (int32_t i = 0; i < defs.Count(); ++i)
        if (platform::AnsiSameText(defs.GetFieldDef(i).Name, name)) return i;
    return -1;
}

int32_t TZODSQLTable::FieldByName(std::string_view name) const {
    const int32_t fieldNo = FindField(name);
    if (fieldNo < 0) throw EZODException::CreateFmt(kErrAccessFieldNotFound, "Field '%s' not found", std::string(name));
    return fieldNo;
}

// Only an EZODException becomes false with errorText; other exceptions pass through. On success
// the table stays open and errorText is untouched. After a failure midway, the created table and
// the records already posted remain.
bool TZODSQLTable::ImportTable(TZODSQLTable& source, std::string& errorText) {
    try {
        if (Active()) throw EZODException(kErrAccessTableOpen, "Cannot perform this operation on an open table");
        // A reference into the source's cursor, so the source must stay open until the last record
        // is copied.
        const TZODFieldDefs& shown = source.RequireCursor().VisibleFieldDefs;
        fieldDefs_.Clear();
        indexDefs_.Clear();
        for (int32_t i = 0; i < shown.Count(); ++i) {
            const TZODFieldDef& from = shown.GetFieldDef(i);
            TZODFieldDef& def = fieldDefs_.AddFieldDef();
            def.Name = from.Name;
            def.SetDataType(from.AdvancedType, from.Size);
            def.BlobCompressionAlgorithm = from.BlobCompressionAlgorithm;
            def.BlobCompressionMode = from.BlobCompressionMode;
            def.BlobBlockSize = from.BlobBlockSize;
        }
        CreateTable();
        Open();
        for (source.First(); !source.Eof(); source.Next()) {
            Insert();
            // One number serves both sides because the definitions were built in shown order: a
            // source showing 2 of its 5 fields fills fields 0 and 1 here.
            for (int32_t i = 0; i < shown.Count(); ++i) source.CopyFieldValue(i, false, *this, i);
            Post();
        }
        return true;
    } catch (const EZODException& error) {
        if (Active() && inserting_) Cancel();
        errorText = error.what();
        return false;
    }
}

} // namespace zod
