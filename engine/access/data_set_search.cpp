// TZODDataSet: filters (text and OnFilterRecord, both applied inside the
// cursor), FindFirst/FindNext..., Locate and Lookup.
#include "engine/access/data_set.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/core/memory_manager.h"

#include <cstring>

namespace zod {

// ---- Filters ---------------------------------------------------------------------------

void TZODDataSet::SwitchFiltersOn() {
    TZODCursor& cursor = RequireCursor();
    // The third argument is inverted: partial comparison is on unless foNoPartialCompare is set.
    // Calling this again while filtered replaces the text filter, which is how the setters below
    // apply a change.
    if (!Filter().empty())
        cursor.SetFilter(Filter(), (FilterOptions() & platform::foCaseInsensitive) != 0,
                         (FilterOptions() & platform::foNoPartialCompare) == 0);
    else
        cursor.ClearFilter();
    if (OnFilterRecord()) {
        cursor.OnFilterRecord = &TZODDataSet::FilterCallback;
        // FilterCallback casts this pointer back to the dataset, so it must stay valid as long as
        // the callback is installed.
        cursor.OnFilterRecordData = this;
    } else {
        cursor.OnFilterRecord = nullptr;
        cursor.OnFilterRecordData = nullptr;
    }
    // Drops the filter results kept under the previous conditions.
    cursor.ClearBitmap();
    filterOn_ = true;
}

void TZODDataSet::SwitchFiltersOff() {
    TZODCursor& cursor = RequireCursor();
    cursor.ClearFilter();
    // The callback stays (it answers true while not filtered) unless there
    // is no handler at all; the bitmap is rebuilt either way.
    if (!OnFilterRecord()) {
        cursor.OnFilterRecord = nullptr;
        cursor.OnFilterRecordData = nullptr;
    }
    cursor.ClearBitmap();
    filterOn_ = false;
}

// Static because the cursor takes a plain function pointer plus a data pointer. Returns whether
// the record in the buffer passes.
bool TZODDataSet::FilterCallback(const uint8_t* buffer, void* data) {
    auto* self = static_cast<TZODDataSet*>(data);
    if (!self->filterOn_ || !self->OnFilterRecord()) return true;
    // In this state, with the filter buffer set, field reads inside the handler see the record
    // being tested instead of the visible one.
    const platform::TDataSetState saved = self->SetTempState(platform::dsFilter);
    platform::TRecordBuffer savedBuffer = self->FilterBuffer();
    self->SetFilterBuffer(const_cast<uint8_t*>(buffer));
    // A handler that does not set the flag accepts the record, and so does one that throws before
    // setting it.
    bool accept = true;
    try {
        self->OnFilterRecord()(*self, accept);
    } catch (...) {
        self->InternalHandleException();
    }
    // The previous buffer and state are put back, not reset, so a filter call made during another
    // one leaves the outer one intact.
    self->SetFilterBuffer(savedBuffer);
    self->RestoreState(saved);
    return accept;
}

void TZODDataSet::SetFilterText(std::string text) {
    if (Active()) {
        // Runs before the text is stored, so an exception here leaves the old filter in force.
        CheckBrowseMode();
        RequireCursor();
    }
    platform::TDataSet::SetFilterText(std::move(text));
    if (Active() && Filtered()) {
        SwitchFiltersOn();
        // The current record may not pass the new filter, so the dataset moves to the first one
        // that does.
        First();
    }
}

void TZODDataSet::SetFilterOptions(platform::TFilterOptions options) {
    if (Active()) {
        CheckBrowseMode();
        RequireCursor();
    }
    platform::TDataSet::SetFilterOptions(options);
    if (Active() && Filtered()) {
        SwitchFiltersOn();
        First();
    }
}

void TZODDataSet::SetFiltered(bool value) {
    // A closed dataset has no cursor to switch, so only the property is stored.
    if (!Active()) {
        platform::TDataSet::SetFiltered(value);
        return;
    }
    CheckBrowseMode();
    // Setting the same value again skips the switch, but the dataset is still repositioned or
    // refreshed below.
    if (Filtered() != value) {
        platform::TDataSet::SetFiltered(value);
        if (value)
            SwitchFiltersOn();
        else
            SwitchFiltersOff();
    }
    if (value)
        First();
    else
        Refresh();
}

void TZODDataSet::SetOnFilterRecord(platform::TFilterRecordEvent handler) {
    if (!Active()) {
        platform::TDataSet::SetOnFilterRecord(std::move(handler));
        return;
    }
    CheckBrowseMode();
    platform::TDataSet::SetOnFilterRecord(std::move(handler));
    // Done even when not filtered, so that removing the handler also removes the callback from the
    // cursor.
    if (Filtered())
        SwitchFiltersOn();
    else
        SwitchFiltersOff();
    if (Filtered()) First();
}

// ---- FindFirst / FindNext / FindPrior / FindLast ---------------------------------------------

bool TZODDataSet::FindRecord(bool restart, bool goForward) {
    CheckBrowseMode();
    DoBeforeScroll();
    bool found = false;
    TZODCursor& cursor = RequireCursor();
    // Brings the cursor to the active record, so a search without restart continues from there.
    UpdateCursorPos();
    CursorPosChanged();
    // The search honours the filter even when Filtered is off, by switching it on for the duration
    // of the call.
    const bool temporary = !Filtered();
    if (temporary) SwitchFiltersOn();
    // Records are read into a separate buffer, so the visible ones stay untouched until a match is
    // found.
    uint8_t* scratch = static_cast<uint8_t*>(MemoryManager().AllocMem(recordAllocSize_));
    platform::TGetResult result = platform::grError;
    try {
        if (goForward) {
            if (restart) InternalFirst();
            result = GetRecord(scratch, platform::gmNext, false);
        } else {
            if (restart) InternalLast();
            result = GetRecord(scratch, platform::gmPrior, false);
        }
    } catch (...) {
        // The cursor must let go of the scratch buffer before it is freed, or it would keep a
        // dangling pointer.
        cursor.RecordBuffer = nullptr;
        cursor.FreeRecordBuffer(scratch);
        if (temporary) SwitchFiltersOff();
        throw;
    }
    cursor.RecordBuffer = nullptr;
    cursor.FreeRecordBuffer(scratch);
    // Switched off before Resync, so the surrounding records are loaded without the temporary
    // filter.
    if (temporary) SwitchFiltersOff();
    if (result == platform::grOK) {
        Resync(platform::rmExact | platform::rmCenter);
        found = true;
        DoAfterScroll();
    }
    return found;
}

// ---- Locate and Lookup -----------------------------------------------------------------------

bool TZODDataSet::LocateInBuffer(std::string_view keyFields, std::span<const platform::Variant> keyValues,
                                 platform::TLocateOptions options) {
    if (cursor_ == nullptr)
        throw EZODException(dataset_error::kLocateClosed, "Cannot perform LOCATE on a closed dataset");
    CheckBrowseMode();
    CursorPosChanged();
    TZODCursor& cursor = *cursor_;
    // The state and filter buffer make field reads during the search use the temporary buffer
    // rather than the active record.
    const platform::TDataSetState saved = SetTempState(platform::dsFilter);
    SetFilterBuffer(tempBuffer_);
    cursor.RecordBuffer = tempBuffer_;
    bool found = false;
    try {
        found = cursor.Locate(keyFields, keyValues, (options & platform::loCaseInsensitive) != 0,
                              (options & platform::loPartialKey) != 0);
        // A match counts only if the record can also be read into the temporary buffer, which
        // Lookup relies on afterwards.
        if (found) found = cursor.GetRecord(gmCurrent) == grOK;
    } catch (...) {
        RestoreState(saved);
        throw;
    }
    RestoreState(saved);
    return found;
}

bool TZODDataSet::Locate(std::string_view keyFields, std::span<const platform::Variant> keyValues,
                         platform::TLocateOptions options) {
    // The before-scroll event fires even if nothing is found; the after-scroll event follows only
    // a successful search.
    DoBeforeScroll();
    const bool found = LocateInBuffer(keyFields, keyValues, options);
    if (found) {
        Resync(platform::rmExact | platform::rmCenter);
        DoAfterScroll();
    }
    return found;
}

platform::Variant TZODDataSet::Lookup(std::string_view keyFields, std::span<const platform::Variant> keyValues,
                                      std::string_view resultField) {
    platform::Variant result = platform::Variant::Null();
    // Options of 0 request a case-sensitive search on whole key values; without a match the result
    // is Null.
    if (!LocateInBuffer(keyFields, keyValues, 0)) return result;
    // The located record is in the temporary buffer; the visible record and
    // the buffer ring stay as they are.
    TZODCursor& cursor = RequireCursor();
    // The id sits directly behind the record data: with a RecordDataSize of 100 it starts at byte
    // 100.
    std::memcpy(tempBuffer_ + cursor.RecordDataSize, cursor.RecordID.Bytes.data(), kRecordIdSize);
    // Calculated and lookup result fields are computed for that record.
    ClearCalcFields(tempBuffer_);
    // Must run before the result is read, since the requested field may itself be calculated.
    GetCalcFields(tempBuffer_);
    const platform::TDataSetState saved = SetTempState(platform::dsFilter);
    try {
        SetFilterBuffer(tempBuffer_);
        // The value is read in the filter state, so it comes from the temporary buffer and not
        // from the visible record.
        result = FieldByName(resultField).AsVariant();
    } catch (...) {
        RestoreState(saved);
        throw;
    }
    RestoreState(saved);
    return result;
}

} // namespace zod
