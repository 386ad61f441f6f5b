// TZODTable: editing, deleting, field lookup by name and importing a table
// (the data changes of zod_table.h).
#include "engine/sql/access/zod_table.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/sql/access/access_change_errors.h"
#include "engine/sql/access/access_errors.h"
#include "engine/storage/table/table_data.h"
#include "platform/text/ansi_case.h"

namespace zod {

// Changes records through the table's cursor while keeping inserting_, editing_, bof_ and eof_ in
// step with it, and fills a new table from another one. An edit runs from Edit through either
// PostEdit or CancelEdit, and starting an edit or a delete first cancels a pending change. The
// import builds on the same state: it defines, creates and opens this table, then inserts and
// posts one record per source row.
void TZODTable::Edit() {
    TZODSQLCursor& cursor = RequireCursor();
    if (inserting_ || editing_) Cancel();
    // Checked after Cancel, because cancelling an edit can itself set eof_ when the stored record
    // cannot be read back.
    if (eof_) throw EZODException(kErrAccessNoCurrentRecord, "No current record");
    cursor.EditRecord();
    editing_ = true;
}

void TZODTable::PostEdit() {
    TZODSQLCursor& cursor = RequireCursor();
    cursor.PostRecord(false);
    // Reached only when PostRecord returns; if it throws, editing_ stays true and the edit is
    // still pending.
    editing_ = false;
    bof_ = eof_ = false;
}

void TZODTable::CancelEdit() {
    TZODSQLCursor& cursor = RequireCursor();
    editing_ = false;
    cursor.CancelRecord(false);
    // The buffer held the changed values; the stored record comes back.
    if (!eof_ && cursor.GetRecord(gmCurrent) != grOK) eof_ = true;
}

void TZODTable::Delete() {
    TZODSQLCursor& cursor = RequireCursor();
    if (inserting_ || editing_) Cancel();
    if (eof_) throw EZODException(kErrAccessNoCurrentRecord, "No current record");
    cursor.DeleteRecord();
    // The cursor stands on the record after the deleted one, else on the
    // one before it, else before the first of an empty table.
    if (cursor.IsBOF && !cursor.IsEOF) {
        bof_ = eof_ = true;
        return;
    }
    const bool read = cursor.GetRecord(gmCurrent) == grOK;
    bof_ = false;
    eof_ = !read;
}

// Returns the first match ignoring case, or -1. With a cursor the number indexes its visible
// fields, otherwise the table's own definitions, so a number found before opening need not fit
// afterwards.
int32_t TZODTable::FindField(std::string_view name) const {
    const TZODFieldDefs& defs = cursor_ ? cursor_->VisibleFieldDefs : fieldDefs_;
    for (int32_t i = 0; i < defs.Count(); ++i)
        if (platform::AnsiSameText(defs.GetFieldDef(i).Name, name)) return i;
    return -1;
}

int32_t TZODTable::FieldByName(std::string_view name) const {
    const int32_t fieldNo = FindField(name);
    if (fieldNo < 0) throw EZODException::CreateFmt(kErrAccessFieldNotFound, "Field '%s' not found", std::string(name));
    return fieldNo;
}

bool TZODTable::ImportTable(TZODTable& source, std::string& errorText) {
    try {
        // Tested before the definitions are cleared, so a refused import leaves them as they were.
        if (Active()) throw EZODException(kErrAccessTableOpen, "Cannot perform this operation on an open table");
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
            // One index serves both sides because the definitions were added in the order of
            // shown.
            for (int32_t i = 0; i < shown.Count(); ++i) source.CopyFieldValue(i, false, *this, i);
            Post();
        }
        return true;
    } catch (const EZODException& error) {
        // A failure between Insert and Post leaves an unposted record, which is dropped here.
        if (Active() && inserting_) Cancel();
        errorText = error.what();
        return false;
    }
}

} // namespace zod
