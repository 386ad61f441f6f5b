// TZODDataSet: field data between the cursor's record buffers and the
// fields' stored forms, engine values by field number, and BLOB streams
// (TZODBLOBStream).
#include "engine/access/data_set.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/types/data_types.h"
#include "engine/storage/metadata/record_fields.h"
#include "platform/dataset/binary_fields.h"
#include "platform/dataset/field.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zod {

namespace {

// Moves field values between the active record buffer, the stored form a platform field works
// with, and TZODVariant, which the engine uses for conversion. Reads run from GetFieldData to
// ReadDataField, which copies bytes directly where both layouts agree and otherwise goes through a
// variant; writes run from SetFieldData through a variant into the cursor. GetActiveRecordBuffer
// chooses the buffer from the dataset state, so that state must be right before a value is read or
// written. BLOB content takes its own path: TZODBLOBStream opens an engine stream with OpenBlob,
// forwards calls to it and closes it in its destructor.
constexpr double kMSecsPerDayValue = 86400000.0;

// Being noreturn, it lets a caller use a pointer straight after the failed-check branch without a
// return there.
[[noreturn]] void RaiseFieldsError(int32_t code, std::string_view message) { throw EZODException(code, message); }

// Restores the cursor's current buffer when it goes out of scope.
class CurrentBufferScope {
public:
    // The old pointer is saved in the initializer list, before the body replaces it. The scope
    // owns neither buffer, and the new one may be null.
    CurrentBufferScope(TZODCursor& cursor, uint8_t* buffer) : cursor_(cursor), saved_(cursor.RecordBuffer) {
        cursor.RecordBuffer = buffer;
    }
    ~CurrentBufferScope() { cursor_.RecordBuffer = saved_; }
    // A copy would restore the same saved pointer a second time, possibly over a buffer set in
    // between.
    CurrentBufferScope(const CurrentBufferScope&) = delete;
    CurrentBufferScope& operator=(const CurrentBufferScope&) = delete;

private:
    TZODCursor& cursor_;
    uint8_t* saved_;
};

} // namespace

// Maps a platform field to its engine definition in two steps. FieldNo counts from 1 and the
// visible list from 0, so FieldNo 3 reads visible entry 2, whose TableFieldNo then selects the
// definition in FieldDefs.
const TZODFieldDef& TZODDataSet::EngineField(const platform::TField& field) const {
    const TZODCursor& cursor = RequireCursor();
    const int32_t visible = field.FieldNo() - 1;
    // A FieldNo of 0 or less gives a negative index and is rejected here, before either list is
    // indexed.
    if (visible < 0 || visible >= cursor.VisibleFieldDefs.Count())
        throw EZODException::CreateFmt(10317, "Invalid field number - FieldNo = %d, FieldCount = %d", visible,
                                       cursor.VisibleFieldDefs.Count());
    return cursor.FieldDefs.GetFieldDef(cursor.VisibleFieldDefs.GetFieldDef(visible).TableFieldNo);
}

// Writes a variant in the field's stored form. The caller provides room for the whole form and
// handles null first, as ReadDataField does; a field type without a case leaves the output
// untouched. Numbers are copied with memcpy because the output address need not be aligned.
void TZODDataSet::ValueToStored(const TZODVariant& value, const platform::TField& field, void* out) {
    using namespace platform;
    switch (field.DataType()) {
    case ftString:
    case ftFixedChar:
    case ftGuid: {
        const std::string text = value.GetAsString();
        // DataSize includes the terminator: with a DataSize of 11, at most 10 characters are kept
        // and the zero lands at index 10 or earlier.
        const size_t n = std::min(text.size(), static_cast<size_t>(std::max(field.DataSize() - 1, 0)));
        std::memcpy(out, text.data(), n);
        static_cast<char*>(out)[n] = '\0';
        return;
    }
    case ftWideString: {
        const std::u16string text = value.GetAsWideString();
        // Size counts characters here, not bytes. A Size of 10 allows 20 bytes of text plus 2 for
        // the terminator, so the output needs Size + 1 characters.
        const size_t n = std::min(text.size(), static_cast<size_t>(field.Size()));
        std::memcpy(out, text.data(), n * sizeof(char16_t));
        static_cast<char16_t*>(out)[n] = u'\0';
        return;
    }
    case ftSmallint: { const int16_t v = value.GetAsSmallInt(); std::memcpy(out, &v, 2); return; }
    case ftWord: { const uint16_t v = value.GetAsWord(); std::memcpy(out, &v, 2); return; }
    case ftInteger:
    case ftAutoInc: { const int32_t v = value.GetAsInteger(); std::memcpy(out, &v, 4); return; }
    case ftLargeint: { const int64_t v = value.GetAsLargeInt(); std::memcpy(out, &v, 8); return; }
    case ftFloat:
    case ftCurrency: { const double v = value.GetAsDouble(); std::memcpy(out, &v, 8); return; }
    case ftBCD: {
        // The stored form is an integer scaled by 10000, rounded to the nearest unit: 12.34567
        // becomes 123457, which StoredToValue reads back as 12.3457.
        const auto v = static_cast<int64_t>(std::llround(value.GetAsDouble() * 10000.0));
        std::memcpy(out, &v, 8);
        return;
    }
    // A boolean is stored in two bytes, so both directions must copy an int16_t rather than a
    // bool.
    case ftBoolean: { const int16_t v = value.GetAsBoolean() ? 1 : 0; std::memcpy(out, &v, 2); return; }
    case ftDate: { const int32_t v = value.GetAsDate(); std::memcpy(out, &v, 4); return; }
    case ftTime: { const int32_t v = value.GetAsTime(); std::memcpy(out, &v, 4); return; }
    case ftDateTime:
    case ftTimeStamp: {
        const TZODTimeStamp ts = value.GetAsDateTime();
        // Day and time become one count of milliseconds: day 2 with time 1000 gives 172801000. The
        // product is computed in double because it would overflow 32 bits after a few weeks of
        // days.
        const double v = static_cast<double>(ts.Date) * kMSecsPerDayValue + ts.Time;
        std::memcpy(out, &v, 8);
        return;
    }
    case ftBytes: {
        // Clearing the whole field first pads a shorter value with zeros, so no earlier bytes
        // remain behind it.
        std::memset(out, 0, static_cast<size_t>(field.DataSize()));
        std::memcpy(out, value.Data(), static_cast<size_t>(std::min(value.DataSize(), field.DataSize())));
        return;
    }
    case ftVarBytes: {
        // The form is a two-byte length followed by the data, which needs Size + 2 bytes. Five
        // bytes going into a field of Size 3 are stored as length 3 and the first three bytes.
        const auto n = static_cast<uint16_t>(std::min(value.DataSize(), field.Size()));
        std::memcpy(out, &n, 2);
        std::memcpy(static_cast<uint8_t*>(out) + 2, value.Data(), n);
        return;
    }
    default: return;
    }
}

// The inverse of ValueToStored; the two switches must agree on the layout of each type. The input
// must not be null, and a type without a case leaves the variant as the caller passed it.
void TZODDataSet::StoredToValue(const void* in, const platform::TField& field, TZODVariant& value) {
    using namespace platform;
    switch (field.DataType()) {
    case ftString:
    case ftFixedChar:
    case ftGuid: {
        const auto* text = static_cast<const char*>(in);
        // The scan is bounded by DataSize, so text that fills the buffer without a terminator
        // still ends there.
        value.SetAsString(std::string_view(text, strnlen(text, static_cast<size_t>(field.DataSize()))));
        return;
    }
    case ftWideString: {
        const auto* text = static_cast<const char16_t*>(in);
        // Counts characters up to the terminator, looking at no more than Size + 1 of them, which
        // is the room ValueToStored uses.
        size_t n = 0;
        while (n <= static_cast<size_t>(field.Size()) && text[n] != u'\0') ++n;
        value.SetAsWideString(std::u16string_view(text, n));
        return;
    }
    case ftSmallint: { int16_t v; std::memcpy(&v, in, 2); value.SetAsSmallInt(v); return; }
    case ftWord: { uint16_t v; std::memcpy(&v, in, 2); value.SetAsWord(v); return; }
    case ftInteger:
    case ftAutoInc: { int32_t v; std::memcpy(&v, in, 4); value.SetAsInteger(v); return; }
    case ftLargeint: { int64_t v; std::memcpy(&v, in, 8); value.SetAsLargeInt(v); return; }
    case ftFloat: { double v; std::memcpy(&v, in, 8); value.SetAsDouble(v); return; }
    case ftCurrency: { double v; std::memcpy(&v, in, 8); value.SetAsCurrency(v); return; }
    case ftBCD: { int64_t v; std::memcpy(&v, in, 8); value.SetAsCurrency(static_cast<double>(v) / 10000.0); return; }
    case ftBoolean: { int16_t v; std::memcpy(&v, in, 2); value.SetAsBoolean(v != 0); return; }
    case ftDate: { int32_t v; std::memcpy(&v, in, 4); value.SetAsDate(v); return; }
    case ftTime: { int32_t v; std::memcpy(&v, in, 4); value.SetAsTime(v); return; }
    case ftDateTime:
    case ftTimeStamp: {
        double v;
        std::memcpy(&v, in, 8);
        // Rounding down, not toward zero, keeps the time part from going negative for values
        // before day 0: -1 ms becomes day -1 with time 86399999.
        const double days = std::floor(v / kMSecsPerDayValue);
        TZODTimeStamp ts{static_cast<int32_t>(days), static_cast<int32_t>(std::llround(v - days * kMSecsPerDayValue))};
        // Rounding the remainder can reach a full day: 86399999.6 gives day 0 and time 86400000,
        // which is carried over to day 1, time 0.
        if (ts.Time >= 86400000) {
            ts.Time -= 86400000;
            ++ts.Date;
        }
        value.SetAsDateTime(ts);
        return;
    }
    case ftBytes: value.SetData(in, field.DataSize(), bdtBytes); return;
    case ftVarBytes: {
        // The prefix alone tells how many bytes follow, in the layout ValueToStored writes.
        uint16_t n;
        std::memcpy(&n, in, 2);
        value.SetData(static_cast<const uint8_t*>(in) + 2, n, bdtVarBytes);
        return;
    }
    default: return;
    }
}

platform::TRecordBuffer TZODDataSet::GetActiveRecordBuffer() {
    switch (State()) {
    case platform::dsSetKey: return editedKeyBuffer_;
    // Without a separate old buffer the active record serves as the old value, so the old and
    // current values then read the same.
    case platform::dsOldValue: return oldRecordBuffer_ != nullptr ? oldRecordBuffer_ : ActiveBuffer();
    default: return platform::TDataSet::GetActiveRecordBuffer();
    }
}

// Returns whether the field has a value and, if a buffer is given, fills it. A null buffer only
// asks that question. The cursor pointer is used unchecked, so the caller must make sure it is
// open, as GetFieldData does with RequireCursor.
bool TZODDataSet::ReadDataField(const platform::TField& field, uint8_t* record, void* buffer) {
    TZODCursor& cursor = *cursor_;
    const int32_t visible = field.FieldNo() - 1;
    if (visible < 0 || visible >= cursor.VisibleFieldDefs.Count())
        throw EZODException::CreateFmt(10317, "Invalid field number - FieldNo = %d, FieldCount = %d", visible,
                                       cursor.VisibleFieldDefs.Count());
    const int32_t tableNo = cursor.VisibleFieldDefs.GetFieldDef(visible).TableFieldNo;
    // Tested before any copy, so a null field leaves the caller's buffer as it was.
    if (IsFieldNull(record, tableNo)) return false;
    const TZODFieldDef& def = cursor.FieldDefs.GetFieldDef(tableNo);
    // For a BLOB only its presence is reported and the buffer stays untouched; the content is read
    // through a stream.
    if (IsBlobBaseType(def.BaseType)) return true;
    // Fast paths: stored forms that equal the engine's bytes.
    const uint8_t* at = record + def.MemoryOffset;
    switch (def.BaseType) {
    case bdtInteger:
        // The shortcut needs matching types on both sides. An engine integer shown through an
        // ftFloat field, for example, leaves the switch and is converted through a variant below.
        if (field.DataType() == platform::ftInteger || field.DataType() == platform::ftAutoInc) {
            if (buffer != nullptr) std::memcpy(buffer, at, 4);
            return true;
        }
        break;
    case bdtLargeInt:
        if (field.DataType() == platform::ftLargeint) {
            if (buffer != nullptr) std::memcpy(buffer, at, 8);
            return true;
        }
        break;
    case bdtFloat:
    case bdtCurrency:
        // Both types hold an eight-byte double on both sides, so all four pairings can be copied
        // as they are.
        if (field.DataType() == platform::ftFloat || field.DataType() == platform::ftCurrency) {
            if (buffer != nullptr) std::memcpy(buffer, at, 8);
            return true;
        }
        break;
    case bdtDate:
    case bdtTime:
        if (buffer != nullptr) std::memcpy(buffer, at, 4);
        return true;
    case bdtString:
    case bdtChar:
        if (field.DataType() == platform::ftString || field.DataType() == platform::ftFixedChar) {
            if (buffer != nullptr) {
                // The copy is limited by the engine's size and by the room in the output: with a
                // MemoryDataSize of 21 and a DataSize of 11, at most 10 characters are copied
                // before the terminator.
                const size_t n = strnlen(reinterpret_cast<const char*>(at),
                                         static_cast<size_t>(std::min(def.MemoryDataSize, field.DataSize() - 1)));
                std::memcpy(buffer, at, n);
                static_cast<char*>(buffer)[n] = '\0';
            }
            return true;
        }
        break;
    default: break;
    }
    // Null was ruled out above, so a caller that only asks for presence is spared the conversion.
    if (buffer == nullptr) return true;
    TZODVariant value;
    ReadRecordField(def, tableNo, record, value, false);
    if (value.IsNull()) return false;
    ValueToStored(value, field, buffer);
    return true;
}

bool TZODDataSet::GetFieldData(platform::TField& field, void* buffer) {
    // The opening state is let through because fields may be read before the dataset counts as
    // active.
    if (!Active() && State() != platform::dsOpening) return false;
    const platform::TRecordBuffer record = GetActiveRecordBuffer();
    if (record == nullptr) return false;
    // Called only for its check; ReadDataField relies on it when it uses the cursor pointer
    // directly.
    RequireCursor();
    if (field.FieldKind() != platform::fkData) {
        // Fields that are not data fields live in a separate area of the same buffer. Each slot is
        // one flag byte, zero for null, followed by the value, hence the copy from at + 1.
        const uint8_t* at = record + CalcAreaOffset() + field.Offset();
        if (at[0] == 0) return false;
        if (buffer != nullptr) std::memcpy(buffer, at + 1, static_cast<size_t>(field.DataSize()));
        return true;
    }
    return ReadDataField(field, record, buffer);
}

void TZODDataSet::SetFieldData(platform::TField& field, const void* buffer) {
    using namespace platform;
    const TDataSetState state = State();
    // Besides editing, these states let calculated fields, filters, key buffers and new values be
    // written; any other state raises.
    if (state != dsEdit && state != dsInsert && state != dsSetKey && state != dsCalcFields && state != dsFilter &&
        state != dsNewValue && state != dsInternalCalc)
        RaiseFieldsError(dataset_error::kNotInEditMode, "Dataset not in edit or insert mode");
    // A key buffer takes only fields of the current index. When indexFieldCount_ is 0 the index
    // test is skipped, but FieldNo must still be positive.
    if (state == dsSetKey && (field.FieldNo() <= 0 || (indexFieldCount_ > 0 && !GetIsIndexField(field))))
        throw EZODException::CreateFmt(dataset_error::kFieldNotInIndex, "Field %s is not in the current index",
                                       field.FieldName());
    TZODCursor& cursor = RequireCursor();
    const TRecordBuffer record = GetActiveRecordBuffer();
    if (record == nullptr) RaiseFieldsError(dataset_error::kNilBuffer, "Nil pointer occured");
    if (field.FieldKind() != fkData) {
        uint8_t* at = record + CalcAreaOffset() + field.Offset();
        // Clearing such a field resets only the flag. The old bytes stay in place, and
        // GetFieldData does not look at them while the flag is 0.
        at[0] = buffer != nullptr ? 1 : 0;
        if (buffer != nullptr) std::memcpy(at + 1, buffer, static_cast<size_t>(field.DataSize()));
    } else {
        // Runs before the record is touched, so an exception thrown here leaves the old value in
        // place.
        field.Validate(buffer);
        TZODVariant value;
        // With a null buffer the conversion is skipped and the cursor receives the
        // default-constructed variant.
        if (buffer != nullptr) StoredToValue(buffer, field, value);
        const int32_t visible = field.FieldNo() - 1;
        cursor.SetFieldValue(value, visible, record, false);
    }
    // No change event is sent for writes made while calculating, filtering or setting new values.
    // Otherwise the event carries the field's address as its integer argument.
    if (state != dsCalcFields && state != dsFilter && state != dsNewValue)
        DataEvent(deFieldChange, reinterpret_cast<intptr_t>(&field));
}

void TZODDataSet::DataConvert(platform::TField& field, const void* source, void* dest, bool toNative) {
    if (field.DataType() == platform::ftWideString && toNative) {
        // A text longer than the field keeps Size - 1 characters.
        const auto& text = *static_cast<const std::u16string*>(source);
        const auto size = static_cast<size_t>(field.Size());
        // With a Size of 10, a text of 10 characters is kept whole and one of 11 is cut to 9. The
        // destination needs room for Size + 1 characters because of the terminator.
        const size_t n = text.size() <= size ? text.size() : (size > 0 ? size - 1 : 0);
        auto* out = static_cast<char16_t*>(dest);
        std::memcpy(out, text.data(), n * sizeof(char16_t));
        out[n] = u'\0';
        return;
    }
    platform::TDataSet::DataConvert(field, source, dest, toNative);
}

// ---- Engine values by number -------------------------------------------------------------

void TZODDataSet::GetFieldValue(TZODVariant& value, int32_t fieldNo, bool byTableFieldNo) {
    TZODCursor& cursor = RequireCursor();
    const platform::TRecordBuffer record = GetActiveRecordBuffer();
    if (record == nullptr) RaiseFieldsError(dataset_error::kNilBuffer, "Nil pointer occured");
    int32_t tableNo = fieldNo;
    // The table number found here serves the BLOB test only; the cursor call at the end gets the
    // caller's fieldNo and flag unchanged.
    if (!byTableFieldNo && fieldNo >= 0 && fieldNo < cursor.VisibleFieldDefs.Count())
        tableNo = cursor.VisibleFieldDefs.GetFieldDef(fieldNo).TableFieldNo;
    if (tableNo >= 0 && tableNo < cursor.FieldDefs.Count()) {
        const TZODFieldDef& def = cursor.FieldDefs.GetFieldDef(tableNo);
        if (IsBlobBaseType(def.BaseType)) {
            // Cleared to the BLOB type first, so a null or empty BLOB returns a variant of the
            // right type without data.
            value.Clear(def.BaseType);
            if (IsFieldNull(record, tableNo)) return;
            CurrentBufferScope scope(cursor, record);
            std::string bytes;
            cursor.ReadBlobField(record, tableNo, bytes);
            if (bytes.empty()) return;
            value.SetData(bytes.data(), static_cast<int32_t>(bytes.size()), def.BaseType);
            return;
        }
    }
    // The cursor reads from its current buffer, so it is pointed at the active record for this
    // call and set back afterwards, even on an exception.
    CurrentBufferScope scope(cursor, record);
    cursor.GetFieldValue(value, fieldNo, byTableFieldNo);
}

void TZODDataSet::SetFieldValue(const TZODVariant& value, int32_t index, bool byTableFieldNo) {
    TZODCursor& cursor = RequireCursor();
    const platform::TRecordBuffer record = GetActiveRecordBuffer();
    if (record == nullptr) RaiseFieldsError(dataset_error::kNilBuffer, "Nil pointer occured");
    int32_t visible = index;
    if (byTableFieldNo) {
        // Looks up the visible position of a table field number. It stays -1 for a field that is
        // not visible; the field search is then skipped and the value goes straight to the cursor.
        visible = -1;
        for (int32_t i = 0; i < cursor.VisibleFieldDefs.Count(); ++i)
            if (cursor.VisibleFieldDefs.GetFieldDef(i).TableFieldNo == index) visible = i;
    }
    platform::TField* field = nullptr;
    for (int i = 0; i < FieldCount() && visible >= 0; ++i)
        if (Fields()[i].FieldNo() == visible + 1) field = &Fields()[i];
    // A BLOB value goes through a stream, whose destructor closes it and sends the change event.
    // Null BLOBs and all other values are set by the cursor.
    if (field != nullptr && field->IsBlob() && !value.IsNull()) {
        TZODBLOBStream stream(*field, platform::bmWrite);
        stream.Write(value.Data(), value.DataSize());
        return;
    }
    cursor.SetFieldValue(value, index, record, byTableFieldNo);
}

void TZODDataSet::CopyFieldValue(int32_t fieldNo, int32_t sourceFieldNo, TZODDataSet& source, bool byTableFieldNo) {
    TZODCursor& cursor = RequireCursor();
    TZODCursor& from = source.RequireCursor();
    CurrentBufferScope targetScope(cursor, GetActiveRecordBuffer());
    // Scopes unwind in reverse order, which matters when both datasets are the same: this one
    // saves the buffer just set by the first and restores it, then the first restores the
    // original.
    CurrentBufferScope sourceScope(from, source.GetActiveRecordBuffer());
    from.CopyFieldFromCursor(sourceFieldNo, byTableFieldNo, cursor, fieldNo);
}

// ---- BLOB streams --------------------------------------------------------------------------

platform::TDataSetState TZODDataSet::RecordStateOf(const uint8_t* record) const {
    using namespace platform;
    switch (State()) {
    case dsInsert:
    case dsEdit: return State();
    case dsCalcFields:
    case dsInternalCalc:
    case dsNewValue:
        // Calculated fields and new values of the record being inserted or
        // edited read its buffer, not a stored record.
        return record != nullptr && record == ActiveBuffer() ? editingState_ : dsBrowse;
    // States such as dsFilter and dsOldValue count as browsing here, so OpenBlob positions the
    // cursor on the stored record.
    default: return dsBrowse;
    }
}

TZODStream* TZODDataSet::OpenBlob(platform::TField& field, platform::TBlobStreamMode mode) {
    TZODCursor& cursor = RequireCursor();
    if (mode != platform::bmRead && State() != platform::dsInsert && State() != platform::dsEdit)
        RaiseFieldsError(dataset_error::kOpenBlobNotEditing, "Dataset not in edit or insert mode");
    // Translates the platform mode to the engine's number: read is 1, write is 0, and the
    // remaining read-write mode is 2.
    const uint8_t engineMode = mode == platform::bmRead ? 1 : (mode == platform::bmWrite ? 0 : 2);
    const platform::TRecordBuffer record = GetActiveRecordBuffer();
    // The buffer of a record being inserted or edited holds its BLOB values
    // (stored, or assigned since): it is neither positioned on nor read
    // again from the table, which has no such record yet (a new record's id
    // names none, or the record it was inserted before) or still holds the
    // values from before the edit.
    const platform::TDataSetState recordState = RecordStateOf(record);
    const bool inserting = recordState == platform::dsInsert;
    const bool editing = recordState == platform::dsEdit;
    CurrentBufferScope scope(cursor, record);
    // Without a record there is nothing to position on, so the BLOB is opened with the same flags
    // as for an insert.
    if (record == nullptr) return cursor.OpenBlob(true, false, false, engineMode, field.FieldNo() - 1);
    // Opening may move the cursor, so its position is saved first and restored on both the normal
    // and the exception path.
    ZODBuffer saved = cursor.SavePosition();
    TZODStream* stream = nullptr;
    try {
        // Only an insert skips the move; for an edited record the cursor is positioned too, and
        // the flags below tell it which case applies.
        if (!inserting) InternalSetToRecord(record);
        // Exactly one of the three flags is true: inserting, editing, or neither of them.
        stream = cursor.OpenBlob(inserting, editing, !inserting && !editing, engineMode, field.FieldNo() - 1);
    } catch (...) {
        cursor.RestorePosition(saved);
        throw;
    }
    cursor.RestorePosition(saved);
    return stream;
}

void TZODDataSet::CloseBlob(platform::TField& field) {
    // A stream may be destroyed after the cursor is gone; nothing is left to close then.
    if (cursor_ == nullptr) return;
    // Uses the buffer that is active now, not the one from opening, so the dataset should still be
    // on the same record when a stream is closed.
    CurrentBufferScope scope(*cursor_, GetActiveRecordBuffer());
    cursor_->CloseBlob(field.FieldNo() - 1);
}

std::unique_ptr<platform::TStream> TZODDataSet::CreateBlobStream(platform::TField& field,
                                                                 platform::TBlobStreamMode mode) {
    if (mode != platform::bmRead && readOnly_)
        RaiseFieldsError(dataset_error::kCreateBlobReadOnly, "Dataset is in read only mode");
    auto stream = std::make_unique<TZODBLOBStream>(field, mode);
    // The flag stops recursion: Refresh may cause BLOB streams to be created again, and an
    // unlinked one among them must not start another refresh. The unlinked stream is still
    // returned and reads as empty.
    if (!stream->Linked() && !refreshing_ && State() == platform::dsBrowse) {
        // The record is not readable any more: show what is stored now.
        refreshing_ = true;
        try {
            Refresh();
        } catch (...) {
            // Were the flag left set after a failure, later unlinked streams would no longer
            // trigger a refresh.
            refreshing_ = false;
            throw;
        }
        refreshing_ = false;
    }
    return stream;
}

TZODBLOBStream::TZODBLOBStream(platform::TField& field, platform::TBlobStreamMode mode)
    : field_(field), dataSet_(dynamic_cast<TZODDataSet*>(field.DataSet())) {
    // The cast also gives null for a field that belongs to another kind of dataset, so such fields
    // are rejected here.
    if (dataSet_ == nullptr) throw EZODException(dataset_error::kNilCursor, "Nil pointer occured");
    if (mode != platform::bmRead && dataSet_->GetReadOnly())
        throw EZODException(dataset_error::kBlobStreamReadOnly, "Dataset is in read only mode");
    // The engine stream is not deleted by this class but handed back through CloseBlob. A null
    // result leaves this stream unlinked: its size is 0, and reads and writes return 0.
    stream_ = dataSet_->OpenBlob(field, mode);
    if (stream_ != nullptr) {
        SetBlockSize(stream_->BlockSize());
        if (mode == platform::bmWrite) {
            // Write mode replaces the content, so the old data is dropped at once. Marking the
            // stream modified here makes the change count even if nothing is written afterwards.
            stream_->SetSize(0);
            stream_->SetModified(true);
        }
    }
}

TZODBLOBStream::~TZODBLOBStream() {
    if (stream_ == nullptr) return;
    // Read before CloseBlob, because the engine stream must not be used once it has been closed.
    const bool modified = stream_->Modified();
    stream_ = nullptr;
    try {
        dataSet_->CloseBlob(field_);
        if (modified) {
            if (auto* blob = dynamic_cast<platform::TBlobField*>(&field_)) blob->SetModified(true);
            // Sent after closing, so listeners that read the field do so when this stream is
            // finished.
            dataSet_->DataEvent(platform::deFieldChange, reinterpret_cast<intptr_t>(&field_));
        }
    } catch (...) {
        // An exception leaving a destructor would end the program, so it is passed to the
        // dataset's handler instead.
        dataSet_->InternalHandleException();
    }
}

int64_t TZODBLOBStream::GetSize() { return stream_ != nullptr ? stream_->GetSize() : 0; }

void TZODBLOBStream::SetSize(int64_t newSize) {
    if (stream_ == nullptr) return;
    stream_->SetSize(newSize);
    // The stream is marked modified only if it really has the requested size afterwards.
    if (stream_->GetSize() == newSize) stream_->SetModified(true);
}

int32_t TZODBLOBStream::Read(void* buffer, int32_t count) { return stream_ != nullptr ? stream_->Read(buffer, count) : 0; }

int32_t TZODBLOBStream::Write(const void* buffer, int32_t count) {
    if (stream_ == nullptr) return 0;
    const int32_t written = stream_->Write(buffer, count);
    // A write that stores no bytes does not mark the BLOB as modified.
    if (written > 0) stream_->SetModified(true);
    return written;
}

int64_t TZODBLOBStream::Seek(int64_t offset, int origin) { return stream_ != nullptr ? stream_->Seek(offset, origin) : 0; }

} // namespace zod
