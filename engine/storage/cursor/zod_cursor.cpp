// The cursor base: record buffers, field values, positions, projection and
// the filter and range state (see zod_cursor.h). The base behaviour of the
// virtual operations is in zod_cursor_operations.cpp.
#include "engine/storage/cursor/zod_cursor.h"

#include "engine/foundation/core/core_errors.h"
#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/cursor/cursor_errors.h"
#include "engine/storage/metadata/record_fields.h"

#include <cstring>
#include <utility>

namespace zod {
namespace {

[[noreturn]] void RaiseInvalidFieldNo(int32_t code, int32_t fieldNo, int32_t fieldCount) {
    throw EZODException::CreateFmt(code, "Invalid field number - FieldNo = %d, FieldCount = %d", fieldNo, fieldCount);
}

[[noreturn]] void RaiseNil() { throw EZODException(kErrCursorNil, "Nil pointer occured"); }

} // namespace

void TZODCursor::RaiseNotProvided(const char* method) const {
    throw EZODException::CreateFmt(kErrMethodNotOverridden, "The method '%s' not overrided in class '%s'", method,
                                   ClassName());
}

const TZODFieldDef& TZODCursor::FieldFor(int32_t fieldNo, bool tableField, int32_t code, int32_t& tableFieldNo) const {
    tableFieldNo = fieldNo;
    if (!tableField) {
        if (fieldNo < 0 || fieldNo >= VisibleFieldDefs.Count()) RaiseInvalidFieldNo(code, fieldNo, VisibleFieldDefs.Count());
        tableFieldNo = VisibleFieldDefs.GetItemUnchecked(fieldNo).TableFieldNo;
    }
    if (tableFieldNo < 0 || tableFieldNo >= FieldDefs.Count()) RaiseInvalidFieldNo(code, tableFieldNo, FieldDefs.Count());
    // Both numbers were checked above: the unchecked inline look-ups.
    return FieldDefs.GetItemUnchecked(tableFieldNo);
}

void TZODCursor::SetIndexName(std::string_view name) {
    IndexName = std::string(name);
    const TZODIndexDef* def = IndexDefs.FindByName(name);
    IndexID = def != nullptr ? def->ObjectID : -1;
}

void TZODCursor::GetFieldValue(TZODVariant& value, int32_t fieldNo, bool tableField) const {
    int32_t tableFieldNo = 0;
    const TZODFieldDef& def = FieldFor(fieldNo, tableField, tableField ? kErrGetTableFieldNo : kErrGetVisibleFieldNo,
                                       tableFieldNo);
    if (RecordBuffer == nullptr) RaiseNil();
    ReadRecordField(def, tableFieldNo, RecordBuffer, value, true);
}

void TZODCursor::SetFieldValue(const TZODVariant& value, int32_t fieldNo, uint8_t* buffer, bool tableField) {
    int32_t tableFieldNo = 0;
    const TZODFieldDef& def = FieldFor(fieldNo, tableField, tableField ? kErrSetTableFieldNo : kErrSetVisibleFieldNo,
                                       tableFieldNo);
    uint8_t* target = buffer != nullptr ? buffer : RecordBuffer;
    if (target == nullptr) RaiseNil();
    WriteRecordField(def, tableFieldNo, target, value);
}

void TZODCursor::ClearUnusedBytes(uint8_t* buffer) const {
    if (buffer == nullptr) RaiseNil();
    zod::ClearUnusedBytes(FieldDefs, buffer);
}

uint8_t* TZODCursor::AllocRecordBuffer() const {
    return static_cast<uint8_t*>(MemoryManager().AllocMem(RecordBufferSize));
}

uint8_t* TZODCursor::AllocKeyBuffer() const { return static_cast<uint8_t*>(MemoryManager().AllocMem(KeyBufferSize)); }

void TZODCursor::InitKeyBuffer(uint8_t* buffer) {
    if (buffer == nullptr) RaiseNil();
    std::memset(buffer, 0, static_cast<size_t>(KeyBufferSize));
    InitRecordBuffer(buffer, false);
}

ZODBuffer TZODCursor::SavePosition() const {
    ZODBuffer position = AllocZODBuffer(kPositionSize);
    position.get()[0] = IsBOF ? 1 : 0;
    position.get()[1] = IsEOF ? 1 : 0;
    std::memcpy(position.get() + 2, RecordID.Bytes.data(), RecordID.Bytes.size());
    return position;
}

void TZODCursor::RestorePosition(const ZODBuffer& position) {
    if (!position) RaiseNil();
    IsBOF = position.get()[0] != 0;
    IsEOF = position.get()[1] != 0;
    std::memcpy(RecordID.Bytes.data(), position.get() + 2, RecordID.Bytes.size());
}

void TZODCursor::ClearBitmap() {
    ++RestrictionChanges;
    if (RecordBitmap != nullptr) RecordBitmap->Clear();
    ScanState.reset();
}

void TZODCursor::SetProjection(const TZODStringList& fieldNames, const TZODStringList& aliases) {
    if (fieldNames.size() != aliases.size())
        throw EZODException::CreateFmt(kErrProjectionListLengths, "Error - different list lengths. L1 = %d, L2 = %d",
                                       fieldNames.size(), aliases.size());
    if (fieldNames.empty())
        throw EZODException(kErrProjectionEmpty, "No fields were specified while setting projection");
    VisibleFieldDefs.Clear();
    for (size_t i = 0; i < fieldNames.size(); ++i) {
        const int32_t tableFieldNo = FieldDefs.IndexOfName(fieldNames[i]);
        if (tableFieldNo < 0)
            throw EZODException::CreateFmt(kErrProjectionFieldMissing, "Cannot find field %s", fieldNames[i]);
        std::string name = aliases[i];
        if (!name.empty() && VisibleFieldDefs.IndexOfName(name) != -1) {
            for (int32_t n = 1;; ++n) {
                std::string candidate = aliases[i] + "_" + std::to_string(n);
                if (VisibleFieldDefs.IndexOfName(candidate) == -1) {
                    name = std::move(candidate);
                    break;
                }
            }
        }
        TZODFieldDef& copy = VisibleFieldDefs.AddFieldDef();
        copy.Assign(std::as_const(FieldDefs).GetItem(tableFieldNo));
        copy.TableFieldNo = tableFieldNo;
        if (!name.empty()) copy.Name = std::move(name);
    }
    ProjectionSet = true;
}

void TZODCursor::CalculateRecordSizes(bool offsetsLaidOut) {
    if (!offsetsLaidOut) FieldDefs.CalculateOffsets();
    const int32_t count = FieldDefs.Count();
    NullFlagsSize = FieldDefs.GetNullFlagsSize();
    if (count == 0) {
        FirstFieldOffset = NullFlagsSize;
        RecordDataSize = 0;
    } else {
        const TZODFieldDefs& fields = FieldDefs;
        const TZODFieldDef& last = fields.GetItem(count - 1);
        FirstFieldOffset = fields.GetItem(0).MemoryOffset;
        RecordDataSize = last.MemoryOffset + last.MemoryDataSize;
    }
    KeyBufferSize = RecordDataSize + kKeyTrailerSize;
    RecordBufferSize = RecordDataSize + kRecordTrailerSize;
}

void TZODCursor::CopyVisibleFieldDefs() {
    if (ProjectionSet) return;
    VisibleFieldDefs.Assign(FieldDefs);
    for (int32_t i = 0; i < VisibleFieldDefs.Count(); ++i) VisibleFieldDefs.GetItem(i).TableFieldNo = i;
}

void TZODCursor::CopyVisibleFieldDefsOfCheckedDefs() {
    if (ProjectionSet) return;
    VisibleFieldDefs.AssignDistinct(FieldDefs);
    for (int32_t i = 0; i < VisibleFieldDefs.Count(); ++i) VisibleFieldDefs.GetItem(i).TableFieldNo = i;
}

void TZODCursor::SetRange(uint8_t* startKey, uint8_t* endKey, bool startExclusive, bool endExclusive,
                          int32_t startFieldCount, int32_t endFieldCount) {
    RangeStartKey = startKey;
    RangeEndKey = endKey;
    RangeStartExclusive = startExclusive;
    RangeEndExclusive = endExclusive;
    RangeStartFieldCount = startFieldCount;
    RangeEndFieldCount = endFieldCount;
    ClearBitmap();
}

void TZODCursor::CancelRange() {
    RangeStartKey = nullptr;
    RangeEndKey = nullptr;
    RangeStartExclusive = false;
    RangeEndExclusive = false;
    RangeStartFieldCount = 0;
    RangeEndFieldCount = 0;
    ClearBitmap();
}

void TZODCursor::SetWhereExpression(TZODStorageExpression* expression, TZODAOColumns* outerOperator,
                                    TZODCursor* outerCursor) {
    if (expression != nullptr) expression->BindToCursor(this, outerOperator, outerCursor);
    WhereExpression = expression;
    ClearBitmap();
}

int32_t TZODCursor::CompareRecordIDs(const TZODRecordID& a, const TZODRecordID& b) {
    if (a.PageNo() != b.PageNo()) return a.PageNo() < b.PageNo() ? -1 : 1;
    if (a.SlotNo() != b.SlotNo()) return a.SlotNo() < b.SlotNo() ? -1 : 1;
    return 0;
}

} // namespace zod
