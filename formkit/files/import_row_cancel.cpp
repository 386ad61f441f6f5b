// The drop of a pending row after a failed one (see import_row_cancel.h).
#include "formkit/files/import_row_cancel.h"

#include "platform/dataset/data_set.h"

namespace formkit {

void ImportCancelQuietly(platform::TDataSet& dataSet) noexcept {
    try {
        dataSet.Cancel();
    } catch (...) {
        // The row is dropped either way.
    }
}

} // namespace formkit
