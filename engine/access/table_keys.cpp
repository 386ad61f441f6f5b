// TZODTable: key buffers, key search and ranges (see table.h).
#include "engine/access/table.h"

#include "engine/foundation/core/ezod_exception.h"
#include "platform/base/format.h"
#include "platform/dataset/field.h"

#include <cstring>

namespace zod {

namespace {

// Offsets in the key trailer.
constexpr int32_t kTableKeyModifiedAt = 0;
constexpr int32_t kTableKeyExclusiveAt = 1;
// The field count is a 32-bit integer at offset 2, which is not aligned for that type, so it is
// read and written with memcpy and not through a cast pointer.
constexpr int32_t kTableKeyFieldCountAt = 2;

int32_t TableKeyFieldCount(const uint8_t* trailer) {
    int32_t count = 0;
    std::memcpy(&count, trailer + kTableKeyFieldCountAt, sizeof count);
    return count;
}

} // namespace

// `code` names the calling operation, so the exception tells which one was tried without a cursor.
TZODCursor& TZODTable::CursorFor(int32_t code) const {
    TZODCursor* cursor = Cursor();
    if (cursor == nullptr) throw EZODException(code, "Nil pointer occured");
    return *cursor;
}

// The trailer follows the record data in each key buffer. With a RecordDataSize of 120 the
// modified flag is at byte 120, the exclusive flag at 121 and the field count at 122 to 125.
uint8_t* TZODTable::KeyTrailer(uint8_t* buffer) const { return buffer + CursorFor(table_error::kNilSetKey).RecordDataSize; }

uint8_t* TZODTable::EditedKeyTrailer() const {
    // The trailer properties have a meaning only between SetKeyBuffer and EndKeyEdit. Outside that
    // state they raise an error, as there is no buffer being edited.
    if (State() != platform::dsSetKey || editedKeyBuffer_ == nullptr)
        platform::DatabaseError(platform::db_text::kNotEditing, this);
    return KeyTrailer(editedKeyBuffer_);
}

platform::TField* TZODTable::IndexField(int32_t column) const {
    const TZODCursor* cursor = Cursor();
    if (cursor == nullptr || column < 0 || column >= indexFieldCount_) return nullptr;
    // The map holds field numbers counted from 1, while TableFieldNo counts from 0. If the map has
    // 3 for a column, the definition wanted has TableFieldNo 2; should that be the second visible
    // one, the field object with FieldNo 2 is returned.
    const int32_t tableNo = indexFieldMap_[static_cast<size_t>(column)] - 1;
    for (int32_t visible = 0; visible < cursor->VisibleFieldDefs.Count(); ++visible) {
        if (cursor->VisibleFieldDefs.GetFieldDef(visible).TableFieldNo != tableNo) continue;
        for (int i = 0; i < FieldCount(); ++i) {
            platform::TField& field = const_cast<TZODTable*>(this)->Fields()[i];
            if (field.FieldKind() == platform::fkData && field.FieldNo() == visible + 1) return &field;
        }
    }
    // The column is in the index but is not visible or has no data field object. FillKeyBuffer
    // turns this into an error that names the field.
    return nullptr;
}

std::string TZODTable::IndexFieldName(int32_t column) const {
    const TZODCursor* cursor = Cursor();
    if (cursor == nullptr || column < 0 || column >= indexFieldCount_) return {};
    const int32_t tableNo = indexFieldMap_[static_cast<size_t>(column)] - 1;
    // The name comes from the full list of definitions and not the visible ones, so it can be
    // given even for a column that IndexField does not find.
    if (tableNo < 0 || tableNo >= cursor->FieldDefs.Count()) return {};
    return cursor->FieldDefs.GetFieldDef(tableNo).Name;
}

// ---- Editing a key ------------------------------------------------------------------

void TZODTable::SetKeyBuffer(TKeyIndex index, bool clear) {
    TZODCursor& cursor = CursorFor(table_error::kNilSetKey);
    CheckBrowseMode();
    editedKeyBuffer_ = keyBuffers_[index];
    // The save must come before InitKeyBuffer, because Cancel restores the key from kiSave. There
    // is one save buffer, enough for the single key edited at a time.
    std::memcpy(keyBuffers_[kiSave], editedKeyBuffer_, static_cast<size_t>(cursor.KeyBufferSize));
    if (clear) cursor.InitKeyBuffer(editedKeyBuffer_);
    SetState(platform::dsSetKey);
    // Starts from the flag stored with the key, so reopening a key with one of the Edit methods
    // and posting it unchanged does not make it look unset.
    SetModified(KeyTrailer(editedKeyBuffer_)[kTableKeyModifiedAt] != 0);
    DataEvent(platform::deDataSetChange, 0);
}

void TZODTable::EndKeyEdit(bool commit) {
    TZODCursor& cursor = CursorFor(table_error::kNilEndKey);
    // Sent while the state is still dsSetKey, so that linked controls can hand over pending input
    // before the key is stored or dropped.
    DataEvent(platform::deCheckBrowseMode, 0);
    // A commit only has to record the modified flag, as the field values are already in the
    // buffer. A cancel copies the whole saved key back.
    if (commit)
        KeyTrailer(editedKeyBuffer_)[kTableKeyModifiedAt] = Modified() ? 1 : 0;
    else
        std::memcpy(editedKeyBuffer_, keyBuffers_[kiSave], static_cast<size_t>(cursor.KeyBufferSize));
    SetState(platform::dsBrowse);
    DataEvent(platform::deDataSetChange, 0);
}

void TZODTable::Post() {
    TZODDataSet::Post();
    // If the state is still dsSetKey after the inherited call, it was a key that was being edited,
    // and it is kept. Cancel does the same but restores the saved key.
    if (State() == platform::dsSetKey) EndKeyEdit(true);
}

void TZODTable::Cancel() {
    TZODDataSet::Cancel();
    if (State() == platform::dsSetKey) EndKeyEdit(false);
}

// The Set variants start from an initialised key, while the Edit variants keep the values entered
// before.
void TZODTable::SetKey() { SetKeyBuffer(kiLookup, true); }
void TZODTable::EditKey() { SetKeyBuffer(kiLookup, false); }
void TZODTable::SetRangeStart() { SetKeyBuffer(kiRangeStart, true); }
void TZODTable::SetRangeEnd() { SetKeyBuffer(kiRangeEnd, true); }
void TZODTable::EditRangeStart() { SetKeyBuffer(kiRangeStart, false); }
void TZODTable::EditRangeEnd() { SetKeyBuffer(kiRangeEnd, false); }

bool TZODTable::GetKeyExclusive() const { return EditedKeyTrailer()[kTableKeyExclusiveAt] != 0; }

void TZODTable::SetKeyExclusive(bool value) { EditedKeyTrailer()[kTableKeyExclusiveAt] = value ? 1 : 0; }

int32_t TZODTable::GetKeyFieldCount() const { return TableKeyFieldCount(EditedKeyTrailer()); }

// A count of zero or less is later read as all columns of the index; see PassLookupKey and
// PassRangeToCursor.
void TZODTable::SetKeyFieldCount(int32_t value) {
    std::memcpy(EditedKeyTrailer() + kTableKeyFieldCountAt, &value, sizeof value);
}

void TZODTable::FillKeyBuffer(TKeyIndex index, std::span<const platform::Variant> values) {
    TZODCursor& cursor = CursorFor(table_error::kNilFillKey);
    if (!cursor.IsIndexed()) platform::DatabaseError("No index currently active", this);
    const bool savedModified = Modified();
    // Filling a key borrows the data set's edit state: the state, the edited buffer and the
    // modified flag are switched for the time being and must be put back on success and on failure
    // alike. No data events are sent from here, unlike in SetKeyBuffer.
    uint8_t* const savedEdited = editedKeyBuffer_;
    const platform::TDataSetState saved = SetTempState(platform::dsSetKey);
    try {
        editedKeyBuffer_ = keyBuffers_[index];
        cursor.InitKeyBuffer(editedKeyBuffer_);
        for (size_t i = 0; i < values.size(); ++i) {
            const auto column = static_cast<int32_t>(i);
            // More values than the index has columns is an error. Fewer are allowed and make a
            // partial key.
            if (column >= indexFieldCount_) platform::DatabaseError(platform::db_text::kFieldIndexError, this);
            platform::TField* field = IndexField(column);
            if (field == nullptr)
                platform::DatabaseError(platform::Format("Cannot access index field '%s'", IndexFieldName(column)),
                                        this);
            // The assignment lands in the key buffer and not in a record, because the state is
            // dsSetKey and editedKeyBuffer_ points at the key.
            field->SetAsVariant(values[i]);
        }
        uint8_t* trailer = KeyTrailer(editedKeyBuffer_);
        const auto count = static_cast<int32_t>(values.size());
        std::memcpy(trailer + kTableKeyFieldCountAt, &count, sizeof count);
        // PassRangeToCursor uses this flag to decide whether a bound counts at all.
        trailer[kTableKeyModifiedAt] = Modified() ? 1 : 0;
    } catch (...) {
        editedKeyBuffer_ = savedEdited;
        RestoreState(saved);
        SetModified(savedModified);
        throw;
    }
    editedKeyBuffer_ = savedEdited;
    RestoreState(saved);
    SetModified(savedModified);
}

// ---- Key search -----------------------------------------------------------------------

void TZODTable::PassLookupKey(TZODCursor& cursor) {
    uint8_t* key = keyBuffers_[kiLookup];
    const int32_t count = TableKeyFieldCount(KeyTrailer(key));
    cursor.KeyBuffer = key;
    // A key filled with two values on an index of three columns is searched by two columns; a
    // count of 0 stands for all three.
    cursor.KeyFieldCount = count > 0 ? count : indexFieldCount_;
}

void TZODTable::LockedResync(platform::TResyncMode mode) {
    TZODCursor& cursor = CursorFor(table_error::kNilGotoKey);
    // The read lock is held while the record buffers are filled again. If it cannot be had the
    // resync goes ahead without it, and only a lock that was obtained is released, on both ways
    // out.
    const bool locked = cursor.LockTable(kReadLockType, kReadLockTries, kReadLockDelayMs, true);
    try {
        Resync(mode);
    } catch (...) {
        if (locked) cursor.UnlockTable(kReadLockType, true);
        throw;
    }
    if (locked) cursor.UnlockTable(kReadLockType, true);
}

void TZODTable::LockedFirst() {
    TZODCursor& cursor = CursorFor(table_error::kNilRange);
    const bool locked = cursor.LockTable(kReadLockType, kReadLockTries, kReadLockDelayMs, true);
    try {
        First();
    } catch (...) {
        if (locked) cursor.UnlockTable(kReadLockType, true);
        throw;
    }
    if (locked) cursor.UnlockTable(kReadLockType, true);
}

bool TZODTable::FindKey(std::span<const platform::Variant> keyValues) {
    CheckBrowseMode();
    // The values are written to the same lookup buffer that SetKey and EditKey work on, so they
    // replace a key entered there.
    FillKeyBuffer(kiLookup, keyValues);
    return GotoKey();
}

void TZODTable::FindNearest(std::span<const platform::Variant> keyValues) {
    CheckBrowseMode();
    FillKeyBuffer(kiLookup, keyValues);
    GotoNearest();
}

bool TZODTable::GotoKey() {
    TZODCursor& cursor = CursorFor(table_error::kNilGotoKey);
    CheckBrowseMode();
    DoBeforeScroll();
    CursorPosChanged();
    PassLookupKey(cursor);
    // On a miss the method leaves before the resync, so the record buffers are not reloaded and
    // DoAfterScroll is not called.
    if (!cursor.GotoKey(1)) return false;
    LockedResync(platform::rmExact | platform::rmCenter);
    DoAfterScroll();
    return true;
}

void TZODTable::GotoNearest() {
    TZODCursor& cursor = CursorFor(table_error::kNilGotoNearest);
    CheckBrowseMode();
    CursorPosChanged();
    PassLookupKey(cursor);
    const bool exclusive = KeyTrailer(keyBuffers_[kiLookup])[kTableKeyExclusiveAt] != 0;
    // The exclusive flag of the lookup key selects the search mode. When the cursor finds no
    // suitable record, the table goes to its last one.
    if (!cursor.GotoKey(exclusive ? 3 : 5)) {
        Last();
        return;
    }
    LockedResync(platform::rmCenter);
}

// ---- Ranges ------------------------------------------------------------------------------

bool TZODTable::PassRangeToCursor() {
    TZODCursor& cursor = CursorFor(table_error::kNilRange);
    uint8_t* start = keyBuffers_[kiRangeStart];
    uint8_t* end = keyBuffers_[kiRangeEnd];
    uint8_t* currentStart = keyBuffers_[kiCurRangeStart];
    uint8_t* currentEnd = keyBuffers_[kiCurRangeEnd];
    // Bytes that carry no value could differ between equal keys and make the comparison below
    // report a change that is not there.
    for (uint8_t* buffer : {start, end, currentStart, currentEnd}) cursor.ClearUnusedBytes(buffer);
    const auto size = static_cast<size_t>(cursor.KeyBufferSize);
    // An unchanged range is not passed on again, and the false answer lets ApplyRange leave the
    // current record alone.
    if (std::memcmp(start, currentStart, size) == 0 && std::memcmp(end, currentEnd, size) == 0) return false;
    std::memcpy(currentStart, start, size);
    std::memcpy(currentEnd, end, size);
    // The cursor holds the current-range copies, which stay as they are
    // while the range start and end are edited again.
    const uint8_t* startTrailer = KeyTrailer(currentStart);
    const uint8_t* endTrailer = KeyTrailer(currentEnd);
    const int32_t startCount = TableKeyFieldCount(startTrailer);
    const int32_t endCount = TableKeyFieldCount(endTrailer);
    // A bound whose modified flag is off is passed as nullptr, which leaves that side open. The
    // counts follow the rule of the lookup key: 0 becomes the full number of index columns.
    cursor.SetRange(startTrailer[kTableKeyModifiedAt] != 0 ? currentStart : nullptr,
                    endTrailer[kTableKeyModifiedAt] != 0 ? currentEnd : nullptr, startTrailer[kTableKeyExclusiveAt] != 0,
                    endTrailer[kTableKeyExclusiveAt] != 0, startCount > 0 ? startCount : indexFieldCount_,
                    endCount > 0 ? endCount : indexFieldCount_);
    return true;
}

void TZODTable::ApplyRange() {
    CheckBrowseMode();
    if (PassRangeToCursor()) LockedFirst();
}

void TZODTable::CancelRange() {
    CheckBrowseMode();
    // The cursor is brought to the current record before the range is dropped, so the resync
    // starts from there. ApplyRange, by contrast, moves to the first record of the new range.
    UpdateCursorPos();
    if (ClearCursorRange()) LockedResync(0);
}

void TZODTable::SetRange(std::span<const platform::Variant> startValues, std::span<const platform::Variant> endValues) {
    CheckBrowseMode();
    FillKeyBuffer(kiRangeStart, startValues);
    FillKeyBuffer(kiRangeEnd, endValues);
    // Both bounds are filled before the range is applied, so the cursor does not see a new start
    // paired with an old end.
    ApplyRange();
}

} // namespace zod
