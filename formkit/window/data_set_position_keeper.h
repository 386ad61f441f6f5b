// DataSetPositionKeeper: the scope of a run that walks a form window's
// data set from its first row (the export, the per-form backup, the
// print-and-mail file). Made, it remembers the current row and disables
// the data-aware controls; destroyed, it puts the data set back on that row
// and enables the controls again, also when the run raised.
//
// User-interface thread (the data set's).
#pragma once

#include "platform/dataset/data_set.h"

namespace formkit {

class DataSetPositionKeeper {
public:
    explicit DataSetPositionKeeper(platform::TDataSet& rows);
    // Never raises: a row that is gone leaves the data set where it is (the
    // run's own outcome is what the user hears about).
    ~DataSetPositionKeeper();
    DataSetPositionKeeper(const DataSetPositionKeeper&) = delete;
    DataSetPositionKeeper& operator=(const DataSetPositionKeeper&) = delete;

private:
    platform::TDataSet& rows_;
    platform::TBookmark bookmark_;
};

} // namespace formkit
