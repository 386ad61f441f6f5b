// TDataSet: life cycle (open, close), states, data events and the data
// sources that hear them, disabling controls, and the filter properties.
#include "platform/dataset/data_set.h"

#include "platform/dataset/data_link.h"
#include "platform/dataset/field.h"
#include "platform/variant/variant.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace platform {

// Runs a data set's life cycle and passes its events on to the data sources. SetActive wraps
// OpenCursor and CloseCursor in the before and after events, and SetState turns each lasting state
// change into a deUpdateState event. DataEvent is the hub: it first handles field changes itself,
// then either forwards the event through NotifyDataSources or, while disableCount_ is above zero,
// holds it back. EnableControls later makes up for held events from disableState_ and
// enableEvent_.
TDataSet::TDataSet(TComponent* owner) : TComponent(owner), fieldDefs_(this), indexDefs_(this) {}

TDataSet::~TDataSet() {
    // The descendant has closed the data set in its own destructor; the
    // base can only let go of what links to it.
    for (TDataSource* source : std::vector<TDataSource*>(dataSources_)) {
        // The pointer is cleared first, so that UpdateState already finds the source without a
        // data set.
        source->dataSet_ = nullptr;
        source->UpdateState();
    }
    dataSources_.clear();
    for (const auto& field : fields_) field->dataSet_ = nullptr;
}

void TDataSet::CheckActive() const {
    if (state_ == dsInactive) DatabaseError(db_text::kDataSetClosed, this);
}

void TDataSet::CheckInactive() const {
    if (state_ != dsInactive && state_ != dsOpening) DatabaseError(db_text::kDataSetOpen, this);
}

void TDataSet::CheckCanModify() const {
    if (!CanModify()) DatabaseError(db_text::kDataSetReadOnly, this);
}

// ---- Opening and closing ----------------------------------------------------

void TDataSet::SetActive(bool value) {
    // A data set in dsOpening does not count as active, so a Close during the open returns here.
    if (Active() == value) return;
    if (value) {
        // Outside the try: an exception from BeforeOpen aborts before there is a cursor to undo.
        DoBeforeOpen();
        try {
            OpenCursor(false);
        } catch (...) {
            // A failed open leaves nothing half open behind.
            state_ = dsInactive;
            try {
                // This also runs when InternalOpen itself failed, so a descendant's InternalClose
                // must cope with a cursor that is only partly open.
                CloseCursor();
            } catch (...) {
                // The open's own error is the one to report.
            }
            throw;
        }
        SetState(dsBrowse);
        DoAfterOpen();
        if (!IsEmpty()) DoAfterScroll();
    } else {
        DoBeforeClose();
        // Links hear of the close while the cursor and its buffers still exist; CloseCursor
        // releases them afterwards.
        SetState(dsInactive);
        CloseCursor();
        DoAfterClose();
    }
}

void TDataSet::OpenCursor(bool infoQuery) {
    if (infoQuery)
        InternalInitFieldDefs();
    else
        DoInternalOpen();
}

void TDataSet::DoInternalOpen() {
    internalOpenComplete_ = false;
    InternalOpen();
    internalOpenComplete_ = true;
    ClearBuffers();
    UpdateBufferCount();
    bof_ = true;
}

void TDataSet::CloseCursor() {
    if (IsCursorOpen()) {
        // The buffers go before InternalClose, while the descendant's cursor is still open.
        ClearBuffers();
        SetBufferCount(0);
    }
    internalOpenComplete_ = false;
    InternalClose();
}

void TDataSet::InitFieldDefs() {
    if (IsCursorOpen()) {
        InternalInitFieldDefs();
    } else {
        // Opens the cursor only to read its columns.
        try {
            OpenCursor(true);
        } catch (...) {
            try {
                CloseCursor();
            } catch (...) {
                // The open's own error is the one to report.
            }
            throw;
        }
        CloseCursor();
    }
    fieldDefs_.SetUpdated(true);
}

// ---- States -----------------------------------------------------------------

void TDataSet::SetState(TDataSetState value) {
    if (state_ == value) return;
    state_ = value;
    // Reset before the event, so listeners see the new state with Modified already false.
    modified_ = false;
    DataEvent(deUpdateState, 0);
}

TDataSetState TDataSet::SetTempState(TDataSetState value) {
    const TDataSetState old = state_;
    state_ = value;
    return old;
}

// ---- Data events ------------------------------------------------------------

void TDataSet::DataEvent(TDataEvent event, intptr_t info) {
    if (event == deFieldChange) {
        auto* field = reinterpret_cast<TField*>(info);
        if (field->FieldKind() == fkData || field->FieldKind() == fkInternalCalc) modified_ = true;
        // Calculated fields are brought up to date before Change, so that its handlers read values
        // matching the new field data.
        UpdateCalcFields();
        field->Change();
    }
    if (disableCount_ == 0) {
        NotifyDataSources(event, info);
    } else if ((event == deUpdateState && state_ == dsInactive) || event == deLayoutChange) {
        // Replaces the weaker deDataSetChange and stays until the next outermost DisableControls.
        // A data set closed and reopened while disabled is back in dsBrowse, so no state change is
        // sent, but the links still get a layout change.
        enableEvent_ = deLayoutChange;
    }
}

void TDataSet::NotifyDataSources(TDataEvent event, intptr_t info) {
    // A handler may detach sources while the event is going round, so the loop walks a copy and
    // skips those no longer in dataSources_.
    const std::vector<TDataSource*> sources(dataSources_);
    for (TDataSource* source : sources)
        if (std::find(dataSources_.begin(), dataSources_.end(), source) != dataSources_.end())
            source->DataEvent(event, info);
}

void TDataSet::UpdateCalcFields() {
    // Recalculates the record being edited after each field change.
    if (state_ != dsSetKey && autoCalcFields_ && calcFieldsSize_ > 0 && ActiveBuffer() != nullptr)
        GetCalcFields(ActiveBuffer());
}

void TDataSet::RecalculateFields() {
    if ((state_ != dsEdit && state_ != dsInsert) || calcFieldsSize_ == 0 || ActiveBuffer() == nullptr) return;
    std::vector<std::pair<TField*, Variant>> before;
    for (const auto& field : fields_)
        if (field->FieldKind() == fkCalculated || field->FieldKind() == fkLookup)
            before.emplace_back(field.get(), field->AsVariant());
    GetCalcFields(ActiveBuffer());
    if (disableCount_ != 0) return;
    // Goes straight to the sources instead of through DataEvent, so Modified stays as it was and
    // Change is not called.
    for (const auto& [field, value] : before)
        if (!(field->AsVariant() == value)) NotifyDataSources(deFieldChange, reinterpret_cast<intptr_t>(field));
}

void TDataSet::DisableControls() {
    // Calls nest: only the outermost records the state, and two calls need two EnableControls
    // before links hear anything.
    if (disableCount_ == 0) {
        disableState_ = state_;
        enableEvent_ = deDataSetChange;
    }
    ++disableCount_;
}

void TDataSet::EnableControls() {
    if (disableCount_ == 0) return;
    if (--disableCount_ > 0) return;
    if (disableState_ != state_) DataEvent(deUpdateState, 0);
    // Needs an open data set at both ends: one opened or closed in between sends only the state
    // change above.
    if (disableState_ != dsInactive && state_ != dsInactive) DataEvent(enableEvent_, 0);
}

bool TDataSet::IsLinkedTo(const TDataSource* source) const {
    // Walks the chain of masters: this data set's master source, that
    // source's data set's master, and so on.
    const TDataSet* current = this;
    // The depth limit ends the walk if the masters already form a loop that does not contain the
    // source.
    for (int depth = 0; current != nullptr && depth < 1000; ++depth) {
        const TDataSource* master = current->GetDataSource();
        if (master == nullptr) return false;
        if (master == source) return true;
        current = master->DataSet();
    }
    return false;
}

void TDataSet::AddDataSource(TDataSource& source) { dataSources_.push_back(&source); }

void TDataSet::RemoveDataSource(TDataSource& source) {
    dataSources_.erase(std::remove(dataSources_.begin(), dataSources_.end(), &source), dataSources_.end());
}

// ---- Filter properties --------------------------------------------------------

void TDataSet::SetFilterText(std::string text) { filterText_ = std::move(text); }
void TDataSet::SetFiltered(bool value) { filtered_ = value; }
void TDataSet::SetFilterOptions(TFilterOptions options) { filterOptions_ = options; }
void TDataSet::SetOnFilterRecord(TFilterRecordEvent handler) { onFilterRecord_ = std::move(handler); }

} // namespace platform
