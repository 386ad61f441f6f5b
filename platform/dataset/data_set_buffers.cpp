// TDataSet: the ring of record buffers and navigation over it (First,
// Last, MoveBy, Resync, Refresh). See data_set.h for the ring's invariants.
#include "platform/dataset/data_set.h"

#include "platform/dataset/data_link.h"

#include <algorithm>
#include <cassert>

namespace platform {

void TDataSet::CheckBufferInvariants() const {
#ifndef NDEBUG
    if (!buffers_.empty()) assert(static_cast<int>(buffers_.size()) == bufferCount_ + 1);
    assert(recordCount_ >= 0 && recordCount_ <= bufferCount_);
    assert(activeRecord_ >= 0 && activeRecord_ < std::max(recordCount_, 1));
    assert(currentRecord_ >= -1 && currentRecord_ < std::max(recordCount_, 1));
    assert(!(bof_ && eof_) || recordCount_ == 0 || state_ == dsInsert);
#endif
}

// ---- Ring primitives ----------------------------------------------------------

void TDataSet::ClearBuffers() {
    recordCount_ = 0;
    activeRecord_ = 0;
    currentRecord_ = -1;
    bof_ = true;
    eof_ = true;
}

void TDataSet::ActivateBuffers() {
    recordCount_ = 1;
    activeRecord_ = 0;
    currentRecord_ = 0;
    bof_ = false;
    eof_ = false;
}

void TDataSet::MoveBuffer(int from, int to) {
    if (from == to) return;
    const auto first = buffers_.begin();
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else
        std::rotate(first + to, first + from, first + from + 1);
}

void TDataSet::SetCurrentRecord(int index) {
    if (currentRecord_ == index) return;
    const TRecordBuffer buffer = buffers_[static_cast<size_t>(index)];
    switch (GetBookmarkFlag(buffer)) {
    case bfCurrent:
    case bfInserted:
        InternalSetToRecord(buffer);
        break;
    case bfBOF:
        InternalFirst();
        break;
    case bfEOF:
        InternalLast();
        break;
    }
    currentRecord_ = index;
}

void TDataSet::UpdateCursorPos() {
    if (recordCount_ > 0) SetCurrentRecord(activeRecord_);
}

bool TDataSet::GetNextRecord() {
    TGetMode mode = gmNext;
    if (recordCount_ > 0) {
        SetCurrentRecord(recordCount_ - 1);
        // The cursor stands on the record that a new, unposted last row
        // precedes: that record is the next one to show.
        if (state_ == dsInsert && currentRecord_ == activeRecord_ && GetBookmarkFlag(ActiveBuffer()) == bfInserted)
            mode = gmCurrent;
    }
    const TRecordBuffer spare = buffers_[static_cast<size_t>(recordCount_)];
    if (GetRecord(spare, mode, true) != grOK) {
        CursorPosChanged();
        return false;
    }
    if (recordCount_ == 0) {
        ActivateBuffers();
    } else if (recordCount_ < bufferCount_) {
        ++recordCount_;
    } else {
        // Full: the first record leaves the ring, the rest move up a slot.
        MoveBuffer(0, recordCount_);
        activeRecord_ = std::max(activeRecord_ - 1, 0);
        --scrollShift_;
    }
    currentRecord_ = recordCount_ - 1;
    return true;
}

bool TDataSet::GetPriorRecord() {
    if (recordCount_ > 0) SetCurrentRecord(0);
    const TRecordBuffer spare = buffers_[static_cast<size_t>(recordCount_)];
    if (GetRecord(spare, gmPrior, true) != grOK) {
        CursorPosChanged();
        return false;
    }
    if (recordCount_ == 0) {
        ActivateBuffers();
    } else {
        // The record enters at the front; when full the last one leaves.
        MoveBuffer(recordCount_, 0);
        if (recordCount_ < bufferCount_) ++recordCount_;
        activeRecord_ = std::min(activeRecord_ + 1, recordCount_ - 1);
        ++scrollShift_;
    }
    currentRecord_ = 0;
    return true;
}

int TDataSet::GetNextRecords() {
    int count = 0;
    while (recordCount_ < bufferCount_ && GetNextRecord()) ++count;
    return count;
}

int TDataSet::GetPriorRecords() {
    int count = 0;
    while (recordCount_ < bufferCount_ && GetPriorRecord()) ++count;
    return count;
}

void TDataSet::SetBufferCount(int value) {
    if (value == bufferCount_ && static_cast<int>(buffers_.size()) == (value > 0 ? value + 1 : 0)) return;
    if (value < recordCount_) {
        // Keep the active record: drop records from the front first.
        const int drop = std::max(0, activeRecord_ - (value - 1));
        for (int i = 0; i < drop; ++i) MoveBuffer(0, bufferCount_);
        activeRecord_ -= drop;
        if (currentRecord_ >= 0) currentRecord_ = currentRecord_ - drop;
        recordCount_ = std::min(recordCount_ - drop, value);
        if (currentRecord_ < 0 || currentRecord_ >= recordCount_) currentRecord_ = -1;
    }
    const size_t wanted = value > 0 ? static_cast<size_t>(value) + 1 : 0;
    while (buffers_.size() > wanted) {
        TRecordBuffer buffer = buffers_.back();
        buffers_.pop_back();
        FreeRecordBuffer(buffer);
    }
    const int oldCount = bufferCount_;
    while (buffers_.size() < wanted) {
        buffers_.push_back(nullptr);
        buffers_.back() = AllocRecordBuffer();
    }
    bufferCount_ = value;
    if (value == 0) ClearBuffers();
    if (value > oldCount && recordCount_ > 0 && state_ != dsInactive) GetNextRecords();
    UpdateLinkRanges();
    CheckBufferInvariants();
    // Links showing several rows redraw with the new ring.
    if (state_ != dsInactive && value != oldCount) DataEvent(deDataSetChange, 0);
}

void TDataSet::UpdateBufferCount() {
    if (!IsCursorOpen() || !internalOpenComplete_) return;
    int count = 1;
    for (const TDataSource* source : dataSources_)
        for (const TDataLink* link : source->DataLinks()) count = std::max(count, link->BufferCount());
    const bool wasEmpty = bufferCount_ == 0;
    SetBufferCount(count);
    if (wasEmpty) GetNextRecords();
}

void TDataSet::UpdateLinkRanges() {
    for (const TDataSource* source : dataSources_)
        for (TDataLink* link : source->DataLinks()) link->UpdateRange();
}

// ---- Navigation ---------------------------------------------------------------

void TDataSet::First() {
    CheckBrowseMode();
    DoBeforeScroll();
    ClearBuffers();
    try {
        InternalFirst();
        GetNextRecord();
        GetNextRecords();
    } catch (...) {
        bof_ = true;
        DataEvent(deDataSetChange, 0);
        throw;
    }
    bof_ = true;
    DataEvent(deDataSetChange, 0);
    CheckBufferInvariants();
    DoAfterScroll();
}

void TDataSet::Last() {
    CheckBrowseMode();
    DoBeforeScroll();
    ClearBuffers();
    try {
        InternalLast();
        GetPriorRecord();
        GetPriorRecords();
    } catch (...) {
        eof_ = true;
        DataEvent(deDataSetChange, 0);
        throw;
    }
    eof_ = true;
    DataEvent(deDataSetChange, 0);
    CheckBufferInvariants();
    DoAfterScroll();
}

int TDataSet::MoveBy(int distance) {
    CheckBrowseMode();
    int moved = 0;
    DoBeforeScroll();
    if ((distance > 0 && !eof_) || (distance < 0 && !bof_)) {
        bof_ = false;
        eof_ = false;
        const int oldRecordCount = recordCount_;
        scrollShift_ = 0;
        auto notify = [&] {
            if (recordCount_ != oldRecordCount)
                DataEvent(deDataSetChange, 0);
            else
                DataEvent(deDataSetScroll, scrollShift_);
        };
        try {
            while (distance > 0) {
                if (activeRecord_ < recordCount_ - 1) {
                    ++activeRecord_;
                } else {
                    if (!GetNextRecord()) {
                        eof_ = true;
                        break;
                    }
                    activeRecord_ = recordCount_ - 1;
                }
                --distance;
                ++moved;
            }
            while (distance < 0) {
                if (activeRecord_ > 0) {
                    --activeRecord_;
                } else {
                    if (!GetPriorRecord()) {
                        bof_ = true;
                        break;
                    }
                    activeRecord_ = 0;
                }
                ++distance;
                --moved;
            }
        } catch (...) {
            notify();
            throw;
        }
        notify();
        CheckBufferInvariants();
    }
    DoAfterScroll();
    return moved;
}

void TDataSet::Resync(TResyncMode mode) {
    if (buffers_.empty()) return;
    const TRecordBuffer spare = buffers_[static_cast<size_t>(recordCount_)];
    if ((mode & rmExact) != 0) {
        CursorPosChanged();
        if (GetRecord(spare, gmCurrent, true) != grOK) DatabaseError(db_text::kRecordNotFound, this);
    } else if (GetRecord(spare, gmCurrent, false) != grOK && GetRecord(spare, gmNext, false) != grOK &&
               GetRecord(spare, gmPrior, false) != grOK) {
        ClearBuffers();
        DataEvent(deDataSetChange, 0);
        return;
    }
    int before = (mode & rmCenter) != 0 ? (bufferCount_ - 1) / 2 : activeRecord_;
    // The fetched record becomes the only one, then the ring fills around it.
    MoveBuffer(recordCount_, 0);
    ActivateBuffers();
    try {
        while (before > 0 && GetPriorRecord()) --before;
        GetNextRecords();
        // Too few records after it: fill the ring from before.
        GetPriorRecords();
    } catch (...) {
        DataEvent(deDataSetChange, 0);
        throw;
    }
    DataEvent(deDataSetChange, 0);
    CheckBufferInvariants();
}

void TDataSet::Refresh() {
    CheckBrowseMode();
    DoBeforeRefresh();
    UpdateCursorPos();
    InternalRefresh();
    Resync(0);
    DoAfterRefresh();
}

} // namespace platform
