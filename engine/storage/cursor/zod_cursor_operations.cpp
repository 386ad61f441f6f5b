// The base behaviour of the cursor's virtual operations (see zod_cursor.h):
// the few that work on the cursor's own state, and for the rest the error
// that tells a descendant has not provided them.
#include "engine/storage/cursor/zod_cursor.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/cursor/cursor_errors.h"
#include "engine/storage/metadata/record_fields.h"

#include <cstring>
#include <utility>

namespace zod {

void TZODCursor::CreateTable(TZODFieldDefs&, TZODIndexDefs&, TZODConstraintDefs&) { RaiseNotProvided("CreateTable"); }
void TZODCursor::DeleteTable() { RaiseNotProvided("DeleteTable"); }
void TZODCursor::EmptyTable() { RaiseNotProvided("EmptyTable"); }
void TZODCursor::RenameTable(std::string_view) { RaiseNotProvided("RenameTable"); }
void TZODCursor::InitFieldDefs() { RaiseNotProvided("InitFieldDefs"); }
void TZODCursor::OpenTable(TZODFieldDefs*, TZODIndexDefs*, TZODConstraintDefs*) { RaiseNotProvided("OpenTable"); }
void TZODCursor::CloseTable() { RaiseNotProvided("CloseTable"); }
void TZODCursor::Lock() { RaiseNotProvided("Lock"); }
void TZODCursor::Unlock() { RaiseNotProvided("Unlock"); }
bool TZODCursor::LockTable(uint8_t, int32_t, int32_t, bool) { RaiseNotProvided("LockTable"); }
bool TZODCursor::UnlockTable(uint8_t, bool) { RaiseNotProvided("UnlockTable"); }

void TZODCursor::RenameField(std::string_view oldName, std::string_view newName) {
    TZODFieldDef* field = FieldDefs.FindByName(oldName);
    if (field == nullptr) throw EZODException::CreateFmt(kErrRenameFieldMissing, "Field '%s' not found", oldName);
    const TZODFieldDef* holder = FieldDefs.FindByName(newName);
    if (holder != nullptr && holder != field)
        throw EZODException::CreateFmt(kErrRenameFieldExists, "Cannot rename field '%s'. Field '%s' already exists", oldName, newName);
    field->Name = std::string(newName);
}

TZODIndexDefs& TZODCursor::GetIndexDefs() { RaiseNotProvided("GetIndexDefs"); }
void TZODCursor::AddIndex(TZODIndexDef&) { RaiseNotProvided("AddIndex"); }
void TZODCursor::DeleteIndex(std::string_view) { RaiseNotProvided("DeleteIndex"); }
void TZODCursor::DeleteAllIndexes() { RaiseNotProvided("DeleteAllIndexes"); }
void TZODCursor::GetIndexForFields(const TZODStringList&, const TZODStringList&, const TZODStringList&, std::string&,
                                   bool&) {
    RaiseNotProvided("GetIndexForFields");
}
bool TZODCursor::HasIndexForFields(const TZODStringList&, const TZODStringList&, const TZODStringList&) {
    RaiseNotProvided("HasIndexForFields");
}

void TZODCursor::CopyFieldFromCursor(int32_t fieldNo, bool tableFieldNo, TZODCursor& target, int32_t targetFieldNo) {
    auto invalid = [](int32_t code, int32_t number, int32_t count) {
        return EZODException::CreateFmt(code, "Invalid field number - FieldNo = %d, FieldCount = %d", number, count);
    };
    // Runs for every column of every row copied into a result: each list is
    // counted once, and a definition is read unchecked once its number has
    // passed the check (the checks and their order are those of GetItem).
    const TZODFieldDefs& sourceFields = std::as_const(FieldDefs);
    const TZODFieldDefs& sourceList = tableFieldNo ? sourceFields : std::as_const(VisibleFieldDefs);
    const int32_t sourceListCount = sourceList.Count();
    if (fieldNo < 0 || fieldNo >= sourceListCount) throw invalid(kErrInvalidSourceFieldNo, fieldNo, sourceListCount);
    const int32_t sourceNo = tableFieldNo ? fieldNo : sourceList.FieldDefAt(fieldNo).TableFieldNo;
    const int32_t sourceCount = sourceFields.Count();
    if (sourceNo < 0 || sourceNo >= sourceCount) throw invalid(kErrInvalidSourceFieldNo, sourceNo, sourceCount);
    const TZODFieldDefs& targetVisible = std::as_const(target.VisibleFieldDefs);
    const int32_t targetVisibleCount = targetVisible.Count();
    if (targetFieldNo < 0 || targetFieldNo >= targetVisibleCount)
        throw invalid(kErrInvalidTargetFieldNo, targetFieldNo, targetVisibleCount);
    const int32_t targetNo = targetVisible.FieldDefAt(targetFieldNo).TableFieldNo;
    const TZODFieldDefs& targetFields = std::as_const(target.FieldDefs);
    const int32_t targetCount = targetFields.Count();
    if (targetNo < 0 || targetNo >= targetCount) throw invalid(kErrInvalidTargetFieldNo, targetNo, targetCount);
    if (RecordBuffer == nullptr || target.RecordBuffer == nullptr) throw EZODException(kErrCursorNil, "Nil pointer occured");

    const TZODFieldDef& source = sourceFields.FieldDefAt(sourceNo);
    const TZODFieldDef& dest = targetFields.FieldDefAt(targetNo);
    if (IsFieldNull(RecordBuffer, sourceNo)) {
        SetFieldNull(target.RecordBuffer, targetNo, true);
        return;
    }
    if (IsBlobBaseType(source.BaseType) || IsBlobBaseType(dest.BaseType)) RaiseNotProvided("CopyFieldFromCursor");
    if (source.BaseType == dest.BaseType && source.MemoryDataSize == dest.MemoryDataSize) {
        std::memmove(target.RecordBuffer + dest.MemoryOffset, RecordBuffer + source.MemoryOffset,
                     static_cast<size_t>(source.MemoryDataSize));
        SetFieldNull(target.RecordBuffer, targetNo, false);
        return;
    }
    TZODVariant value;
    ReadRecordField(source, sourceNo, RecordBuffer, value, false);
    WriteRecordField(dest, targetNo, target.RecordBuffer, value);
}

void TZODCursor::InitRecordBuffer(uint8_t* buffer, bool) {
    if (buffer == nullptr) throw EZODException(kErrCursorNil, "Nil pointer occured");
    std::memset(buffer, 0xFF, static_cast<size_t>(NullFlagsSize));
    if (RecordDataSize > NullFlagsSize)
        std::memset(buffer + NullFlagsSize, 0, static_cast<size_t>(RecordDataSize - NullFlagsSize));
}

void TZODCursor::FreeRecordBuffer(uint8_t*& buffer) {
    if (buffer != nullptr) MemoryManager().FreeAndNillMem(buffer);
}

int64_t TZODCursor::GetRecordCount() { RaiseNotProvided("GetRecordCount"); }
uint8_t TZODCursor::GetRecord(uint8_t) { RaiseNotProvided("GetRecord"); }
void TZODCursor::SetRecNo(int64_t) { RaiseNotProvided("SetRecNo"); }
int64_t TZODCursor::GetRecNo() { RaiseNotProvided("GetRecNo"); }
int32_t TZODCursor::CompareBookmarks(const uint8_t*, const uint8_t*) { RaiseNotProvided("CompareBookmarks"); }

void TZODCursor::SetToBegin() {
    IsBOF = true;
    IsEOF = false;
}

void TZODCursor::SetToEnd() {
    IsBOF = false;
    IsEOF = true;
}

void TZODCursor::InsertRecord() {}
void TZODCursor::EditRecord() { RaiseNotProvided("EditRecord"); }
void TZODCursor::CancelRecord(bool) { RaiseNotProvided("CancelRecord"); }
void TZODCursor::PostRecord(bool) { RaiseNotProvided("PostRecord"); }
void TZODCursor::DeleteRecord() { RaiseNotProvided("DeleteRecord"); }
bool TZODCursor::IsRecordLocked() { RaiseNotProvided("IsRecordLocked"); }

void TZODCursor::SetIndexByFields(const TZODStringList&, const TZODStringList&, const TZODStringList&) {
    RaiseNotProvided("SetIndexByFields");
}
void TZODCursor::SetFilter(std::string_view, bool, bool) { RaiseNotProvided("SetFilter"); }

void TZODCursor::ClearFilter() {
    FilterExpression.reset();
    ClearBitmap();
}

bool TZODCursor::Locate(std::string_view, std::span<const platform::Variant>, bool, bool) {
    RaiseNotProvided("Locate");
}
bool TZODCursor::GotoKey(uint8_t) { RaiseNotProvided("GotoKey"); }
bool TZODCursor::LocateByComparison(std::string_view, uint8_t, const TZODVariant&) {
    RaiseNotProvided("LocateByComparison");
}

TZODStream* TZODCursor::OpenBlob(bool, bool, bool, uint8_t, int32_t) { RaiseNotProvided("OpenBlob"); }
void TZODCursor::CloseBlob(int32_t) { RaiseNotProvided("CloseBlob"); }
void TZODCursor::FreeBlobs(bool) { RaiseNotProvided("FreeBlobs"); }
int64_t TZODCursor::GetLastAutoIncValue(int32_t) { RaiseNotProvided("GetLastAutoIncValue"); }
void TZODCursor::StartAutoCommit() { RaiseNotProvided("StartAutoCommit"); }
void TZODCursor::CommitAutoCommit() { RaiseNotProvided("CommitAutoCommit"); }
void TZODCursor::RollbackAutoCommit() { RaiseNotProvided("RollbackAutoCommit"); }
bool TZODCursor::CheckConstraints(bool) { RaiseNotProvided("CheckConstraints"); }

void TZODCursor::ReadBlobField(uint8_t*, int32_t, std::string&) { RaiseNotProvided("ReadBlobField"); }
int64_t TZODCursor::RaiseLastAutoIncValue(int32_t, int64_t) { RaiseNotProvided("RaiseLastAutoIncValue"); }

} // namespace zod
