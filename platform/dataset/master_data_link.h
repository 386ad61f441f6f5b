// TMasterDataLink: the link of a detail data set to its master. It keeps
// the master's fields named by FieldNames (";"-separated) and calls
// OnMasterChange when the master moves or one of those fields changes, and
// OnMasterDisable when the master closes or has no such fields. The detail
// owns the link; one thread.
#pragma once

#include "platform/dataset/data_link.h"

#include <functional>
#include <string>
#include <vector>

namespace platform {

class TMasterDataLink : public TDataLink {
public:
    // `detail` is the data set that follows the master.
    explicit TMasterDataLink(TDataSet& detail) : detail_(detail) {}

    const std::string& FieldNames() const { return fieldNames_; }
    // Re-reads the master's fields when active (raises "Field 'X' not
    // found" for a name the master lacks).
    void SetFieldNames(std::string names);
    // The master's fields, in the order of FieldNames.
    const std::vector<TField*>& Fields() const { return fields_; }
    TDataSet& Detail() const { return detail_; }

    std::function<void()> OnMasterChange;
    std::function<void()> OnMasterDisable;

protected:
    void ActiveChanged() override;
    void CheckBrowseMode() override;
    void LayoutChanged() override;
    void RecordChanged(TField* field) override;

private:
    TDataSet& detail_;
    std::string fieldNames_;
    std::vector<TField*> fields_;
};

} // namespace platform
