// Data sources and data links: the notifications from a data set to the
// controls and detail data sets that follow it.
#include "platform/dataset/data_link.h"

#include "platform/dataset/data_set.h"
#include "platform/dataset/database_error.h"

#include <algorithm>

namespace platform {

// ---- TDataSource ------------------------------------------------------------

TDataSource::TDataSource(TComponent* owner) : TComponent(owner) {}

TDataSource::~TDataSource() {
    // The links live on without their source, so their fields are reset directly; ActiveChanged
    // and EditingChanged are not called.
    for (TDataLink* link : std::vector<TDataLink*>(links_)) {
        link->dataSource_ = nullptr;
        link->active_ = false;
        link->editing_ = false;
    }
    links_.clear();
    if (dataSet_ != nullptr) dataSet_->RemoveDataSource(*this);
}

void TDataSource::SetDataSet(TDataSet* dataSet) {
    if (dataSet == dataSet_) return;
    // Checked before anything changes, so a refused data set leaves the old one attached.
    if (dataSet != nullptr && dataSet->IsLinkedTo(this)) DatabaseError(db_text::kCircularDataLink, this);
    TDataSet* old = dataSet_;
    if (old != nullptr) old->RemoveDataSource(*this);
    dataSet_ = dataSet;
    if (dataSet_ != nullptr) dataSet_->AddDataSource(*this);
    // Runs once dataSet_ is set and registered, so links told of a new state already find the new
    // data set through DataSet().
    UpdateState();
    if (old != nullptr) old->UpdateBufferCount();
    if (dataSet_ != nullptr) dataSet_->UpdateBufferCount();
}

void TDataSource::SetEnabled(bool value) {
    enabled_ = value;
    UpdateState();
}

void TDataSource::Edit() {
    // Only a browsing data set is switched to editing; one already in edit or insert state is left
    // as it is.
    if (autoEdit_ && state_ == dsBrowse && dataSet_ != nullptr) dataSet_->Edit();
}

bool TDataSource::IsLinkedTo(const TDataSet* dataSet) const {
    return dataSet != nullptr && dataSet->IsLinkedTo(this);
}

void TDataSource::UpdateState() {
    // A disabled source reports itself as inactive whatever its data set does, which turns its
    // links off by the same path as a closed data set.
    const TDataSetState state = enabled_ && dataSet_ != nullptr ? dataSet_->State() : dsInactive;
    if (state == state_) return;
    // Stored before the links are told, because each link reads State() back in its own
    // UpdateState.
    state_ = state;
    NotifyDataLinks(deUpdateState, 0);
    if (OnStateChange) OnStateChange(*this);
}

void TDataSource::DataEvent(TDataEvent event, intptr_t info) {
    if (event == deUpdateState) {
        UpdateState();
        return;
    }
    if (state_ == dsInactive) return;
    NotifyDataLinks(event, info);
    switch (event) {
    case deFieldChange:
    case deRecordChange:
        // For these two events info carries the field that changed, or null for the whole record.
        if (OnDataChange) OnDataChange(*this, reinterpret_cast<TField*>(info));
        break;
    case deDataSetChange:
    case deDataSetScroll:
    case deLayoutChange:
        // Here info is not a field (for a scroll it is a distance), so the handler gets null.
        if (OnDataChange) OnDataChange(*this, nullptr);
        break;
    case deUpdateRecord:
        if (OnUpdateData) OnUpdateData(*this);
        break;
    default:
        break;
    }
}

void TDataSource::NotifyDataLinks(TDataEvent event, intptr_t info) {
    // A link may detach itself while it is told.
    const std::vector<TDataLink*> links(links_);
    // The copy keeps the loop valid while links_ changes, and the search skips a link that an
    // earlier one removed, which may no longer exist. A link added meanwhile is not told of this
    // event.
    for (TDataLink* link : links)
        if (std::find(links_.begin(), links_.end(), link) != links_.end()) link->DataEvent(event, info);
}

void TDataSource::AddDataLink(TDataLink& link) { links_.push_back(&link); }

void TDataSource::RemoveDataLink(TDataLink& link) {
    links_.erase(std::remove(links_.begin(), links_.end(), &link), links_.end());
}

// ---- TDataLink --------------------------------------------------------------

TDataLink::~TDataLink() {
    if (dataSource_ != nullptr) {
        TDataSource* source = dataSource_;
        // The link leaves the list first, so that the data set updates its buffer count without
        // it.
        source->RemoveDataLink(*this);
        dataSource_ = nullptr;
        if (source->DataSet() != nullptr) source->DataSet()->UpdateBufferCount();
    }
}

TDataSet* TDataLink::DataSet() const { return dataSource_ == nullptr ? nullptr : dataSource_->DataSet(); }

void TDataLink::SetDataSource(TDataSource* source) {
    if (source == dataSource_) return;
    if (dataSource_ != nullptr) {
        TDataSource* old = dataSource_;
        old->RemoveDataLink(*this);
        dataSource_ = nullptr;
        if (old->DataSet() != nullptr) old->DataSet()->UpdateBufferCount();
    }
    dataSource_ = source;
    if (dataSource_ != nullptr) {
        dataSource_->AddDataLink(*this);
        if (dataSource_->DataSet() != nullptr) dataSource_->DataSet()->UpdateBufferCount();
    }
    // Comes last, since becoming active places the window from the data set's records.
    UpdateState();
}

void TDataLink::SetReadOnly(bool value) {
    readOnly_ = value;
    UpdateState();
}

void TDataLink::UpdateState() {
    const TDataSetState state = dataSource_ == nullptr ? dsInactive : dataSource_->State();
    SetActive(state != dsInactive);
    // A read-only link does not count as editing, even while its data set is being edited.
    SetEditing(!readOnly_ && (state == dsEdit || state == dsInsert || state == dsSetKey));
}

void TDataLink::SetActive(bool value) {
    if (active_ == value) return;
    active_ = value;
    if (value) {
        // The window starts again at the first slot and is moved to the active record before
        // ActiveChanged runs, so an override finds valid row numbers.
        firstRecord_ = 0;
        UpdateRange();
    }
    ActiveChanged();
}

void TDataLink::SetEditing(bool value) {
    if (editing_ == value) return;
    editing_ = value;
    EditingChanged();
}

void TDataLink::SetBufferCount(int value) {
    value = std::max(1, value);
    if (value == bufferCount_) return;
    bufferCount_ = value;
    // The data set goes first, because UpdateRange reads its record count.
    if (TDataSet* ds = DataSet()) ds->UpdateBufferCount();
    UpdateRange();
}

// Moves the window of bufferCount_ rows as little as possible to hold the active record. With 5
// rows, 20 records and active record 12, low is 8 and high is 12, so a firstRecord_ of 3 becomes
// 8. With 3 records and active record 2 both limits are 0; raising high to low keeps the clamp's
// bounds in order.
void TDataLink::UpdateRange() {
    const TDataSet* ds = DataSet();
    if (ds == nullptr) return;
    const int active = ds->activeRecord_;
    const int low = std::max(active - bufferCount_ + 1, 0);
    const int high = std::max(std::min(active, ds->recordCount_ - bufferCount_), low);
    firstRecord_ = std::clamp(firstRecord_, low, high);
}

int TDataLink::ActiveRecord() const {
    const TDataSet* ds = DataSet();
    // The active record as a row of this link's window: record 12 in a window starting at 8 is row
    // 4.
    return ds == nullptr ? 0 : ds->activeRecord_ - firstRecord_;
}

void TDataLink::SetActiveRecord(int value) {
    TDataSet* ds = DataSet();
    if (ds == nullptr || ds->recordCount_ == 0) return;
    // Sets the data set's own position, which its other links share, and sends no notification.
    ds->activeRecord_ = std::clamp(firstRecord_ + value, 0, ds->recordCount_ - 1);
}

int TDataLink::RecordCount() const {
    const TDataSet* ds = DataSet();
    // The rows that hold a record: 3 records in a 5-row window give 3, and 20 records with the
    // window at 8 give 5.
    return ds == nullptr ? 0 : std::clamp(ds->recordCount_ - firstRecord_, 0, bufferCount_);
}

bool TDataLink::Edit() {
    if (!readOnly_ && dataSource_ != nullptr) dataSource_->Edit();
    // The answer is the state reached, not the request: editing_ changes when the data set's new
    // state comes back through UpdateState.
    return editing_;
}

void TDataLink::UpdateRecord() {
    // While updating_ is set, DataEvent drops field and record changes, so the link's own writes
    // do not come back to it as RecordChanged. The flag is cleared on an exception too, or the
    // link would ignore later changes.
    if (updating_) return;
    updating_ = true;
    try {
        UpdateData();
    } catch (...) {
        updating_ = false;
        throw;
    }
    updating_ = false;
}

// By default a layout change or a scroll ends here and then in RecordChanged(nullptr), so a link
// that overrides only RecordChanged still hears of them.
void TDataLink::DataSetChanged() { RecordChanged(nullptr); }
void TDataLink::DataSetScrolled(int distance) {
    (void)distance;
    DataSetChanged();
}
void TDataLink::LayoutChanged() { DataSetChanged(); }

void TDataLink::DataEvent(TDataEvent event, intptr_t info) {
    if (event == deUpdateState) {
        UpdateState();
        return;
    }
    // State changes are handled above this test because an inactive link becomes active through
    // them.
    if (!active_) return;
    switch (event) {
    case deFieldChange:
    case deRecordChange:
        if (!updating_) RecordChanged(reinterpret_cast<TField*>(info));
        break;
    case deDataSetChange:
        UpdateRange();
        DataSetChanged();
        break;
    case deLayoutChange:
        UpdateRange();
        LayoutChanged();
        break;
    case deDataSetScroll: {
        // The ring moved its records by `info` slots; follow them, then
        // keep the active record in the window.
        const int followed = firstRecord_ + static_cast<int>(info);
        firstRecord_ = followed;
        UpdateRange();
        // Passes on how far the window moved over the records. With 5 rows, 20 records,
        // firstRecord_ 3, active record 7 and info -1, followed is 2, UpdateRange returns it to 3
        // and the distance is 1; 0 means the same records stay in view.
        DataSetScrolled(firstRecord_ - followed);
        break;
    }
    case deUpdateRecord:
        UpdateRecord();
        break;
    case deCheckBrowseMode:
        CheckBrowseMode();
        break;
    case deFocusControl:
        FocusControl(reinterpret_cast<TField*>(info));
        break;
    default:
        break;
    }
}

} // namespace platform
