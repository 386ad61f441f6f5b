// The scope of a walk over a form window's data set (see
// data_set_position_keeper.h).
#include "formkit/window/data_set_position_keeper.h"

#include <exception>

namespace formkit {

DataSetPositionKeeper::DataSetPositionKeeper(platform::TDataSet& rows) : rows_(rows), bookmark_(rows.GetBookmark()) {
    rows_.DisableControls();
}

DataSetPositionKeeper::~DataSetPositionKeeper() {
    try {
        if (!bookmark_.empty() && rows_.Active() && rows_.BookmarkValid(bookmark_)) rows_.GotoBookmark(bookmark_);
    } catch (const std::exception&) {
        // The row may be gone; the data set stays where it is.
    }
    try {
        rows_.EnableControls();
    } catch (const std::exception&) {
    }
}

} // namespace formkit
