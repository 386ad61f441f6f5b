// TZODSQLTable: the SQL engine's table data set over TZODLocalCursor.
#include "engine/sql/access/sql_table.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/types/data_types.h"
#include "engine/foundation/types/value_buffer.h"
#include "engine/foundation/types/zod_variant.h"
#include "engine/sql/access/access_errors.h"
#include "engine/sql/access/local_cursor_errors.h"
#include "engine/storage/disk/system_files_errors.h"
#include "engine/sql/access/structure_errors.h"
#include "engine/sql/access/table_catalog.h"
#include "engine/storage/metadata/constraint_defs.h"
#include "engine/storage/metadata/record_fields.h"
#include "engine/storage/table/table_data.h"
#include "engine/storage/temporary/temporary_database_data.h"

#include <utility>

namespace zod {

namespace {

// Scans from one ';' to the next and drops empty parts, so "a;;b;" gives "a" and "b" and an empty
// text gives an empty list. Nothing is trimmed: "a; b" gives " b" with its space.
TZODStringList SplitZodTableNames(std::string_view text) {
    TZODStringList names;
    size_t start = 0;
    // `<=` allows a last pass at start == size when the text ends in ';'. For "a;" the first pass
    // finds end 1 and sets start 2; the second takes an empty part, finds no further ';' and
    // stops. Since start is at most size, substr cannot throw.
    while (start <= text.size()) {
        const size_t end = text.find(';', start);
        const std::string_view part = text.substr(start, end == std::string_view::npos ? text.npos : end - start);
        if (!part.empty()) names.emplace_back(part);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return names;
}

// The bytes a BLOB field takes from `value`: those GetAsString gives, read
// in place from a text or BLOB value (a BLOB's buffer is its bytes and one
// zero byte, a text's its characters up to the terminator), else converted
// into `holder`.
std::string_view ZodTableBlobBytes(const TZODVariant& value, std::string& holder) {
    const auto* data = reinterpret_cast<const char*>(value.Data());
    // The stored size counts the closing zero byte, so a size of 5 gives 4 bytes. A size of 0 is
    // tested first because 0 - 1 would turn into a huge length.
    if (value.DataType() == bdtBlob)
        return {data, static_cast<size_t>(value.DataSize() > 0 ? value.DataSize() - 1 : 0)};
    if (value.DataType() == bdtString) return {data, AnsiTextLength(data, value.DataSize())};
    // The view returned here points into `holder`, and in the two cases above into `value`; the
    // caller must keep both alive and unchanged while it uses the bytes.
    holder = value.GetAsString();
    return holder;
}

// Compares whole names exactly, letter case included.
bool ZodTableListHas(const TZODStringList& list, const std::string& name) {
    for (const std::string& item : list)
        if (item == name) return true;
    return false;
}

} // namespace

TZODSQLTable::TZODSQLTable(TZODTableCatalog& catalog) : catalog_(catalog) {}

TZODSQLTable::~TZODSQLTable() {
    // Close may have to cancel a pending record, which reads the current one again and can throw.
    // Destructors are noexcept by default, so an exception leaving this one would end the process.
    try {
        Close();
    } catch (...) {
        // Closing gives nothing back that could fail a destructor's caller.
    }
}

// False clears only the flag: DatabaseName keeps the value it has, "TEMP" included, until the
// caller sets another.
void TZODSQLTable::SetTemporary(bool value) {
    if (Active()) throw EZODException(kErrAccessTableOpen, "Cannot perform this operation on an open table");
    temporary_ = value;
    if (value) DatabaseName = std::string(TZODTemporaryDatabaseData::kDatabaseName);
}

void TZODSQLTable::SetIndexName(std::string_view name) {
    indexName_ = std::string(name);
    // On a closed table the name is only stored; OpenCursor hands it to the next cursor.
    if (!Active()) return;
    cursor_->SetIndexName(indexName_);
    // The distinct count goes with the index it was set for. Left in place, it would make the new
    // order skip records too; AssignIndex therefore sets its count after calling this method.
    cursor_->DistinctFieldCount = 0;
    cursor_->ClearBitmap();
    First();
}

// The common guard of the methods that need an open cursor: they raise an error instead of
// following a null pointer. It hands out a changeable cursor even from const methods, because a
// const unique_ptr does not make its target const.
TZODLocalCursor& TZODSQLTable::RequireCursor() const {
    if (cursor_ == nullptr) throw EZODException(kErrAccessTableNil, "Nil pointer occured");
    return *cursor_;
}

void TZODSQLTable::CreateTable() {
    if (Active()) throw EZODException(kErrAccessTableOpen, "Cannot perform this operation on an open table");
    // Advanced definitions take precedence: once there is one, the plain field definitions are not
    // what decides the new table.
    if (!advFieldDefs_.Empty()) {
        CreateTableFromAdvDefs();
        return;
    }
    TZODDatabaseData& database = catalog_.Database(SessionName, DatabaseName, InMemory);
    if (database.TableExists(TableName))
        throw EZODException::CreateFmt(kErrAccessTableExists, "Table '%s' already exists", TableName);
    // This cursor serves the creation only and ends with the method. cursor_ stays null, so the
    // table is still closed afterwards and needs Open before records can be inserted.
    TZODLocalCursor cursor(database, catalog_.Session(SessionName, database), TableName);
    cursor.Temporary = temporary_;
    cursor.NoTempFiles = DisableTempFiles;
    TZODConstraintDefs constraints;
    for (int32_t i = 0; i < indexDefs_.Count(); ++i) AddIndexConstraint(indexDefs_.GetItem(i), constraints);
    cursor.CreateTable(fieldDefs_, indexDefs_, constraints);
}

void TZODSQLTable::DeleteTable() {
    // Closes first, since the table's own cursor would count as a user of the table. A refusal by
    // one of the checks below therefore leaves the table closed.
    Close();
    CheckNotInTransaction(kErrStructDeleteTableInTransaction, "DeleteTable");
    TZODDatabaseData& database = catalog_.Database(SessionName, DatabaseName, InMemory);
    TZODLocalCursor cursor(database, catalog_.Session(SessionName, database), TableName);
    // Taken before the existence test and held through the deletion, so that both steps run under
    // one lock. Being declared after `cursor`, it is released before the cursor is destroyed.
    TZODDatabaseLock lock(database);
    if (!database.TableExists(TableName))
        throw EZODException::CreateFmt(kErrAccessTableNotFound, "Table '%s' does not exist", TableName);
    cursor.DeleteTable();
}

bool TZODSQLTable::Exists() { return catalog_.Database(SessionName, DatabaseName, InMemory).TableExists(TableName); }

void TZODSQLTable::Open() {
    if (Active()) return;
    OpenCursor();
    if (SkipFirstRecord) {
        // OpenTable left the cursor before the first record.
        bof_ = eof_ = true;
        return;
    }
    First();
}

void TZODSQLTable::OpenUnpositioned() {
    if (Active()) return;
    OpenCursor();
    bof_ = eof_ = true;
}

void TZODSQLTable::OpenCursor() {
    TZODDatabaseData& database = catalog_.Database(SessionName, DatabaseName, InMemory);
    // The cursor is built in a local pointer and reaches cursor_ only after OpenTable succeeds. If
    // the open throws, the local pointer frees it and Active() stays false.
    auto cursor = std::make_unique<TZODLocalCursor>(database, catalog_.Session(SessionName, database), TableName);
    cursor->Temporary = temporary_;
    cursor->ReadOnly = ReadOnly;
    cursor->NoTempFiles = DisableTempFiles;
    cursor->IndexName = indexName_;
    // A projection replaces the visible definitions right after the open:
    // marking it set now spares the open a full copy it would throw away.
    if (!projectionNames_.empty()) cursor->ProjectionSet = true;
    // An owner that only inserts reads neither list (see SkipFirstRecord).
    cursor->SkipDefinitionLists = SkipFirstRecord && indexName_.empty();
    try {
        cursor->OpenTable(nullptr, nullptr, nullptr);
    } catch (const EZODException& error) {
        // The table layers' own codes for a table that is not there.
        if (error.NativeError() == kErrCursorTableNotFound || error.NativeError() == kErrTableListFindMissing)
            throw EZODException::CreateFmt(kErrAccessTableNotFound, "Table '%s' does not exist", TableName);
        throw;
    }
    // Must come before the next two steps: both work on the cursor through the member, and
    // ApplyProjection follows cursor_ without a null test.
    cursor_ = std::move(cursor);
    if (!SkipRestructureDefs) LoadRestructureDefs();
    if (!projectionNames_.empty()) {
        try {
            ApplyProjection(true);
        } catch (...) {
            // A projection that cannot be applied makes the whole open fail, so the table must not
            // stay active. ApplyProjection has already cleared the stored names, so a following
            // Open shows all the fields.
            cursor_.reset();
            throw;
        }
    }
}

void TZODSQLTable::Close() {
    if (!Active()) return;
    // Must run while the cursor still exists, because Cancel goes through RequireCursor. The index
    // name and the projection are kept, so the next Open applies them again.
    if (inserting_ || editing_) Cancel();
    cursor_.reset();
    bof_ = eof_ = true;
}

void TZODSQLTable::First() {
    TZODLocalCursor& cursor = RequireCursor();
    // Stands before the first record; the gmNext read below then steps onto it. When that read
    // finds nothing, both flags end up true, the mark of an empty table.
    cursor.SetToBegin();
    bof_ = true;
    eof_ = cursor.GetRecord(gmNext) != grOK;
}

void TZODSQLTable::Next() {
    TZODLocalCursor& cursor = RequireCursor();
    if (eof_) return;
    // With two records, First gives Bof true and Eof false, the first Next makes both false, and
    // the second finds nothing and sets Eof. A failed step leaves bof_ as it was.
    if (cursor.GetRecord(gmNext) == grOK) {
        bof_ = false;
    } else {
        eof_ = true;
    }
}

int64_t TZODSQLTable::RecordCount() { return RequireCursor().GetRecordCount(); }

TZODSQLTable::Position TZODSQLTable::SavePosition() const {
    const TZODLocalCursor& cursor = RequireCursor();
    return Position{cursor.SavePosition(), bof_, eof_};
}

void TZODSQLTable::RestorePosition(const Position& position) {
    TZODLocalCursor& cursor = RequireCursor();
    cursor.RestorePosition(position.CursorPosition);
    bof_ = position.Bof;
    eof_ = position.Eof;
    // The cursor's position alone does not refill the record buffer, so the row is read again. If
    // it can no longer be read, the table goes to Eof; a position saved at Eof reads nothing.
    if (!eof_ && cursor.GetRecord(gmCurrent) != grOK) eof_ = true;
}

void TZODSQLTable::Insert() {
    TZODLocalCursor& cursor = RequireCursor();
    // A pending record is given up first, because the new one is built in the same record buffer.
    if (inserting_ || editing_) Cancel();
    cursor.InitRecordBuffer(cursor.RecordBuffer, true);
    // Set last: if preparing the buffer throws, the table does not count as inserting.
    inserting_ = true;
}

void TZODSQLTable::Post() {
    TZODLocalCursor& cursor = RequireCursor();
    if (editing_) {
        PostEdit();
        return;
    }
    if (!inserting_) throw EZODException(kErrAccessNotInserting, "Table is not in insert mode");
    cursor.PostRecord(true);
    // PostRecord leaves its outcome in the cursor's error code, and this call turns it into an
    // exception. It must come before inserting_ is cleared, so that a refused record stays pending
    // and can be corrected and posted again, or cancelled.
    RaiseCursorResult(cursor);
    inserting_ = false;
    // The stored record is now current. This also ends the empty look of a table opened with
    // SkipFirstRecord.
    bof_ = eof_ = false;
}

void TZODSQLTable::Cancel() {
    TZODLocalCursor& cursor = RequireCursor();
    if (editing_) {
        CancelEdit();
        return;
    }
    if (!inserting_) return;
    // Cleared before the calls below, so that an error in them does not leave the table in insert
    // state.
    inserting_ = false;
    cursor.CancelRecord(true);
    // The buffer held the new record; the current one is read again.
    if (!eof_ && cursor.GetRecord(gmCurrent) != grOK) eof_ = true;
}

bool TZODSQLTable::CheckConstraints(bool checkKeys) { return RequireCursor().CheckConstraints(checkKeys); }

// An open table counts the shown fields, a closed one the definitions meant for CreateTable. The
// same number can therefore name different fields before and after Open; FieldName and
// FieldDataType choose the same way.
int32_t TZODSQLTable::FieldCount() const { return cursor_ ? cursor_->VisibleFieldDefs.Count() : fieldDefs_.Count(); }

std::string TZODSQLTable::FieldName(int32_t fieldNo) const {
    const TZODFieldDefs& defs = cursor_ ? cursor_->VisibleFieldDefs : fieldDefs_;
    if (fieldNo < 0 || fieldNo >= defs.Count())
        throw EZODException::CreateFmt(kErrAccessFieldNo, "Invalid field number - FieldNo = %d, FieldCount = %d",
                                       fieldNo, defs.Count());
    return defs.GetFieldDef(fieldNo).Name;
}

uint8_t TZODSQLTable::FieldDataType(int32_t fieldNo) const {
    const TZODFieldDefs& defs = cursor_ ? cursor_->VisibleFieldDefs : fieldDefs_;
    if (fieldNo < 0 || fieldNo >= defs.Count())
        throw EZODException::CreateFmt(kErrAccessFieldNo, "Invalid field number - FieldNo = %d, FieldCount = %d",
                                       fieldNo, defs.Count());
    return defs.GetFieldDef(fieldNo).AdvancedType;
}

void TZODSQLTable::GetFieldValue(TZODVariant& value, int32_t fieldNo, bool storedNumbering) {
    TZODLocalCursor& cursor = RequireCursor();
    value.SetNull();
    // `inserting_` is tested too, so that a record pending in an empty table can be read back.
    if (bof_ && eof_ && !inserting_) return;
    int32_t tableNo = fieldNo;
    // With a projection showing stored fields 3 and 0, shown number 0 becomes 3. The result serves
    // only the BLOB test and read below; other fields go to the cursor with the caller's own
    // number and numbering.
    if (!storedNumbering && fieldNo >= 0 && fieldNo < cursor.VisibleFieldDefs.Count())
        tableNo = std::as_const(cursor.VisibleFieldDefs).GetFieldDef(fieldNo).TableFieldNo;
    if (tableNo >= 0 && tableNo < cursor.FieldDefs.Count()) {
        const TZODFieldDef& def = std::as_const(cursor.FieldDefs).GetFieldDef(tableNo);
        if (IsBlobBaseType(def.BaseType)) {
            if (IsFieldNull(cursor.RecordBuffer, tableNo)) {
                // The NULL is given the field's BLOB type, where the SetNull above names none.
                value.Clear(def.BaseType);
                return;
            }
            SetBlobFieldValue(value, def.BaseType, cursor.ReadBlob(tableNo));
            return;
        }
    }
    cursor.GetFieldValue(value, fieldNo, storedNumbering);
}

void TZODSQLTable::SetFieldValue(const TZODVariant& value, int32_t fieldIndex) {
    TZODLocalCursor& cursor = RequireCursor();
    if (fieldIndex >= 0 && fieldIndex < cursor.VisibleFieldDefs.Count()) {
        // fieldIndex was checked just above.
        const int32_t tableNo = std::as_const(cursor.VisibleFieldDefs).GetItemUnchecked(fieldIndex).TableFieldNo;
        const TZODFieldDef& def = std::as_const(cursor.FieldDefs).GetFieldDef(tableNo);
        if (IsBlobBaseType(def.BaseType)) {
            // Must be settled before ZodTableBlobBytes, which reads the value's buffer directly.
            if (value.IsNull()) {
                // An edited record's stored value goes when it is posted.
                if (editing_)
                    cursor.WriteBlob(tableNo, {});
                else
                    SetFieldNull(cursor.RecordBuffer, tableNo, true);
                return;
            }
            // Not NULL here: the value has its buffer.
            std::string holder;
            // `holder` is declared outside the call because the view may point into it until
            // WriteBlob has finished.
            cursor.WriteBlob(tableNo, ZodTableBlobBytes(value, holder));
            return;
        }
        // The field TZODCursor::SetFieldValue would look up again: written
        // into the record buffer at once (every row of an INSERT comes
        // here once per column). Without a buffer that call raises.
        if (cursor.RecordBuffer != nullptr) {
            WriteRecordField(def, tableNo, cursor.RecordBuffer, value);
            return;
        }
    }
    // Also reached with an index outside the shown fields, which is left to the cursor to judge.
    cursor.SetFieldValue(value, fieldIndex, nullptr, false);
}

void TZODSQLTable::CopyFieldValue(int32_t sourceFieldNo, bool storedNumbering, TZODSQLTable& dest, int32_t destFieldIndex) {
    // A BLOB value read into bytes already the process's: a fresh buffer
    // of its size for every row would be taken from, and given back to,
    // the system each time.
    struct TrimKeptBytes {
        std::string& Bytes;
        ~TrimKeptBytes() {
            // Runs in a destructor, so it also happens when the copy throws. The limit is 1 << 20
            // = 1,048,576 bytes: a capacity of 200,000 is kept, one of 3,000,000 is given up.
            // Swapping with an empty string frees the storage, which clear() need not do.
            if (Bytes.capacity() > kKeptBlobBytes) std::string().swap(Bytes);
        }
    } trim{blobBytes_};
    RequireCursor().CopyFieldFromCursor(sourceFieldNo, storedNumbering, dest.RequireCursor(), destFieldIndex,
                                        blobBytes_);
}

// Either borrows the projection made for an earlier cursor or makes a new one, and keeps that for
// later opens where it can. The caller must have set cursor_.
void TZODSQLTable::ApplyProjection(bool opening) {
    TZODLocalCursor& cursor = *cursor_;
    // Kept only for the opens of the table (a projection set on the open
    // table is made once), and only a list without a parser of its own
    // borrows (as a cursor's shown fields do when it opens).
    const bool mayBorrow = opening && cursor.VisibleFieldDefs.Parser() == nullptr;
    // The kept projection fits only while the new cursor borrows the same frozen definitions it
    // was made from; after a change of structure the test fails and the projection is made anew.
    if (mayBorrow && projected_ != nullptr && cursor.FieldDefs.IsBorrowing(projectedFrom_)) {
        cursor.VisibleFieldDefs.Borrow(projected_);
        cursor.ProjectionSet = true;
        return;
    }
    projected_.reset();
    projectedFrom_.reset();
    try {
        cursor.SetProjection(projectionNames_, projectionDisplayNames_);
    } catch (...) {
        // The names are forgotten first, or the next Open would fail on them again. Then all
        // fields are shown and the first record is read, leaving an open table usable before the
        // error passes on.
        projectionNames_.clear();
        projectionDisplayNames_.clear();
        cursor.ProjectionSet = false;
        cursor.CopyVisibleFieldDefs();
        First();
        throw;
    }
    // Without a shared frozen copy there is nothing a later open could be compared with, so
    // nothing is kept. The two pointers are set as a pair: projectedFrom_ is the key under which
    // projected_ may be used.
    if (mayBorrow && cursor.FieldDefs.BorrowedCopy() != nullptr) {
        projected_ = cursor.VisibleFieldDefs.FrozenCopy();
        projectedFrom_ = cursor.FieldDefs.BorrowedCopy();
    }
}

void TZODSQLTable::SetProjection(const TZODStringList& fieldNames, const TZODStringList& displayNames) {
    projectionNames_ = fieldNames;
    projectionDisplayNames_ = displayNames;
    // The kept projection belongs to the former names. OpenCursor does not compare names, so
    // without this the next open on the same definitions would show the old field list.
    projected_.reset();
    projectedFrom_.reset();
    if (!Active()) return;
    ApplyProjection(false);
    First();
}

void TZODSQLTable::SetWhereExpression(TZODStorageExpression* expression, TZODAOColumns* outerOperator,
                                   TZODCursor* outerCursor) {
    TZODLocalCursor& cursor = RequireCursor();
    cursor.SetWhereExpression(expression, outerOperator, outerCursor);
    First();
}

void TZODSQLTable::SetIndexByFields(const TZODStringList& fieldNames, const TZODStringList& descFields,
                                 const TZODStringList& caseInsFields) {
    TZODLocalCursor& cursor = RequireCursor();
    cursor.SetIndexByFields(fieldNames, descFields, caseInsFields);
    // Taken back from the cursor, which chose or created the index, so that a reopened table keeps
    // the order. The distinct count is not stored here and is lost with the cursor.
    indexName_ = cursor.IndexName;
    First();
}

void TZODSQLTable::AssignIndex(const TZODSQLTable& other) {
    // Read before SetIndexName, which resets the count on this table's cursor, and set again after
    // it. The second First is needed because skipping repeats can change which records are shown.
    // When this table is closed, only the name is taken over.
    const int32_t distinct = other.cursor_ ? other.cursor_->DistinctFieldCount : 0;
    SetIndexName(other.IndexName());
    if (Active() && distinct > 0) {
        cursor_->DistinctFieldCount = distinct;
        cursor_->ClearBitmap();
        First();
    }
}

bool TZODSQLTable::HasIndexFieldCount() const { return RequireCursor().HasIndexFieldCount(); }

std::string TZODSQLTable::GetIndexForFields(const TZODStringList& fieldNames, const TZODStringList& descFields,
                                         const TZODStringList& caseInsFields) {
    std::string name;
    bool created = false;
    // May create an index but does not order the table by it: indexName_ and the position flags
    // stay as they are. Whether one was created is not passed on to the caller.
    RequireCursor().GetIndexForFields(fieldNames, descFields, caseInsFields, name, created);
    return name;
}

bool TZODSQLTable::HasIndexForFields(const TZODStringList& fieldNames, const TZODStringList& descFields,
                                  const TZODStringList& caseInsFields) {
    return RequireCursor().HasIndexForFields(fieldNames, descFields, caseInsFields);
}

void TZODSQLTable::AddIndex(std::string_view name, std::string_view fields, std::string_view caseInsFields,
                         std::string_view descFields, uint8_t options) {
    TZODLocalCursor& cursor = RequireCursor();
    if (name.empty()) throw EZODException::CreateFmt(kErrStructIndexName, "Invalid index name '%s'", "");
    if (fields.empty()) throw EZODException::CreateFmt(kErrStructIndexNoFields, "Cannot find index field '%s'", "");
    CheckNotInTransaction(kErrStructAddIndexInTransaction, "AddIndex");
    const TZODStringList names = SplitZodTableNames(fields);
    const TZODStringList descNames = SplitZodTableNames(descFields);
    const TZODStringList caseNames = SplitZodTableNames(caseInsFields);
    TZODStringList directions;
    TZODStringList cases;
    // Builds two lists parallel to `names`, one entry for each field. Fields "a;b" with descending
    // "b" and case-insensitive "a" give directions ASC, DESC and cases NO_CASE, CASE. A name found
    // only in a subset list has no effect.
    for (const std::string& field : names) {
        directions.push_back(ZodTableListHas(descNames, field) ? "DESC" : "ASC");
        cases.push_back(ZodTableListHas(caseNames, field) ? "NO_CASE" : "CASE");
    }
    TZODIndexDef def;
    def.Name = std::string(name);
    def.AssignColumns(names, directions, cases);
    // Only this bit is looked at: options 3 gives 3 & 2 = 2, unique, while options 1 gives 0, not
    // unique.
    def.Unique = (options & 2) != 0;
    cursor.AddIndex(def);
}

bool TZODSQLTable::LockTable(uint8_t lockType, int32_t retries, int32_t delayMs, bool flag) {
    return RequireCursor().LockTable(lockType, retries, delayMs, flag);
}

bool TZODSQLTable::UnlockTable(uint8_t lockType, bool flag) { return RequireCursor().UnlockTable(lockType, flag); }

} // namespace zod
