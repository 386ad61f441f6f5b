// The master link of a detail data set.
#include "platform/dataset/master_data_link.h"

#include "platform/dataset/data_set.h"

#include <algorithm>

namespace platform {

// Keeps the list of master fields in step with the master and tells an open detail to follow or
// stop following. New names, activation and layout changes go through ActiveChanged, which
// rebuilds the list before it calls a handler; RecordChanged only filters against that list.
void TMasterDataLink::SetFieldNames(std::string names) {
    fieldNames_ = std::move(names);
    ActiveChanged();
}

void TMasterDataLink::ActiveChanged() {
    // Emptied first, so no old field pointers remain if the master is closed or GetFieldList
    // raises.
    fields_.clear();
    if (Active() && DataSet() != nullptr) fields_ = DataSet()->GetFieldList(fieldNames_);
    if (!detail_.Active()) return;
    if (Active() && !fields_.empty()) {
        if (OnMasterChange) OnMasterChange();
    } else if (OnMasterDisable) {
        OnMasterDisable();
    }
}

void TMasterDataLink::CheckBrowseMode() {
    if (detail_.Active()) detail_.CheckBrowseMode();
}

void TMasterDataLink::LayoutChanged() { ActiveChanged(); }

void TMasterDataLink::RecordChanged(TField* field) {
    if (DataSource() == nullptr || DataSource()->State() == dsSetKey || !detail_.Active() || fields_.empty()) return;
    // A null field passes this filter and leads to OnMasterChange.
    if (field != nullptr && std::find(fields_.begin(), fields_.end(), field) == fields_.end()) return;
    if (OnMasterChange) OnMasterChange();
}

} // namespace platform

